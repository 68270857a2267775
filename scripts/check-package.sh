#!/usr/bin/env bash
# Checks delivery from a configured and built tree: `cmake --install` into a scratch prefix,
# then the Debian package from `cpack -G DEB`: its fields and contents, the programs
# unpacked from it, what lintian says of it, and that a second build of the same sources
# from another folder packs to the same bytes (nothing is installed into this machine).
# Usage: scripts/check-package.sh [build-dir]   (default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build/release}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
problem() { echo "check-package: $*" >&2; status=1; }

delivered=(bin/setupgen bin/numecho bin/setupfind share/man/man1/setupgen.1.gz
           share/man/man1/numecho.1.gz share/man/man1/setupfind.1.gz
           share/doc/orvatools/README.md share/doc/orvatools/copyright
           share/doc/orvatools/changelog.gz)

# The pedantic (P:) and informational (I:) lintian tags that may stand, each with its reason
# in a comment above it; none does today. Errors, warnings and hardening tags never may.
allowed_tags=()

# Both packings use one timestamp, so that only the sources and the build decide the bytes.
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || echo 0)}

# Runs the programs from folder $1/bin and compares them with the built ones.
check_programs() {
    cmp -s <("$1/bin/setupgen") <("$build/setupgen/setupgen") || problem "$1: setupgen differs"
    local want got
    want=$(printf '4.1865\n4.1865\n' | "$build/numecho/numecho")
    got=$(printf '4.1865\n4.1865\n' | "$1/bin/numecho") || problem "$1: numecho failed"
    [ "$got" = "$want" ] || problem "$1: numecho differs"
    cmp -s <("$1/bin/setupfind" 86243) <("$build/setupfind/setupfind" 86243) ||
        problem "$1: setupfind differs"
}

echo "== install"
cmake --install "$build" --prefix "$work/prefix" >/dev/null
for f in "${delivered[@]}"; do
    [ -f "$work/prefix/$f" ] || problem "install: no $f"
done
check_programs "$work/prefix"

echo "== Debian package"
(cd "$build" && rm -f ./*.deb && cpack -G DEB >/dev/null)
deb=$(ls "$build"/*.deb)
dpkg-deb -c "$deb" >"$work/contents"
cat "$work/contents"
for f in "${delivered[@]}"; do
    grep -q " \./usr/$f\$" "$work/contents" || problem "package: no /usr/$f"
done
if grep -v ' \./usr/' "$work/contents" | grep -q .; then
    problem "package: files outside /usr"
fi
version=$(sed -n 's/^project(orvatools VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ "$(dpkg-deb -f "$deb" Package)" = orvatools ] || problem "package: wrong name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || problem "package: version is not $version"
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || problem "package: no maintainer"
dpkg-deb -f "$deb" Depends | grep -q 'libc6' || problem "package: no shared-library dependencies"
! dpkg-deb -f "$deb" Depends | grep -Eq 'lib(stdc|c)\+\+' || problem "package: depends on a C++ runtime"
dpkg-deb -f "$deb" Package Version Maintainer Depends Description

dpkg-deb -x "$deb" "$work/unpacked"
check_programs "$work/unpacked/usr"
MANWIDTH=80 man -P cat -l "$work/unpacked/usr/share/man/man1/setupgen.1.gz" | grep -q '^SYNOPSIS$' \
    || problem "package: setupgen.1.gz does not show"

[ "$(zcat "$work/unpacked/usr/share/doc/orvatools/changelog.gz" | head -n 1)" = \
  "orvatools ($version) unstable; urgency=medium" ] || problem "package: changelog lacks $version"

echo "== lintian"
lintian -I --pedantic "$deb" >"$work/lintian" 2>/dev/null || true
cat "$work/lintian"
while read -r severity _ tag _; do
    case $severity in
    E: | W:) problem "lintian: $severity $tag" ;;
    P: | I:)
        [[ $tag != hardening-* && " ${allowed_tags[*]} " == *" $tag "* ]] ||
            problem "lintian: $severity $tag is not allowed"
        ;;
    esac
done <"$work/lintian"

echo "== reproducible"
# The same sources in another folder, configured as the build given, packed again.
cache() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
type=$(cache CMAKE_BUILD_TYPE)
other=$work/elsewhere/orvatools
mkdir -p "$other"
git ls-files -z | while IFS= read -r -d '' f; do
    [ -e "$f" ] && cp --parents -- "$f" "$other"
done
cmake -S "$other" -B "$other/build" -DBUILD_TESTING=OFF \
      -DCMAKE_CXX_COMPILER="$(cache CMAKE_CXX_COMPILER)" -DCMAKE_BUILD_TYPE="$type" \
      -DCMAKE_CXX_FLAGS="$(cache CMAKE_CXX_FLAGS)" \
      -DCMAKE_CXX_FLAGS_"${type^^}"="$(cache "CMAKE_CXX_FLAGS_${type^^}")" \
      -DCMAKE_EXE_LINKER_FLAGS="$(cache CMAKE_EXE_LINKER_FLAGS)" \
      -DORVA_HARDENING="$(cache ORVA_HARDENING)" \
      -DORVA_PACKAGE_MAINTAINER="$(cache ORVA_PACKAGE_MAINTAINER)" >/dev/null
cmake --build "$other/build" --parallel >/dev/null
(cd "$other/build" && cpack -G DEB >/dev/null)
cmp "$deb" "$other/build/$(basename "$deb")" ||
    problem "package: a build from $other packs to other bytes"

[ $status -ne 0 ] || echo "check-package: $(basename "$deb") installs, runs, passes lintian and is reproducible"
exit $status
