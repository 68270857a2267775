#!/usr/bin/env bash
# Checks delivery from the build of a configure preset: `cmake --install` into a scratch
# prefix, then the Debian package from `cpack -G DEB`: its fields and contents, the programs
# unpacked from it, what lintian says of it, and that a second build of the same sources
# from another folder, configured from the same preset, packs to the same bytes (nothing is
# installed into this machine).
# Usage: scripts/check-package.sh [preset]   (default release; its build is build/PRESET)
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-release}
build=$(cd "build/$preset" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
problem() { echo "check-package: $*" >&2; status=1; }

delivered=(bin/setupgen bin/numecho bin/setupfind share/man/man1/setupgen.1.gz
           share/man/man1/numecho.1.gz share/man/man1/setupfind.1.gz
           share/doc/orvatools/README.md share/doc/orvatools/docs/coverage.svg
           share/doc/orvatools/copyright
           share/doc/orvatools/changelog.gz)

# The pedantic (P:) and informational (I:) lintian findings that may stand, each as lintian
# words it after the package's name and with its reason in a comment above it. Errors,
# warnings and hardening tags never may.
allowed=(
    # Not text: lintian's spelling check reads all of a program, and in numecho's machine
    # code the bytes 09 77 54 48 (cmp $9; ja; add) spell "wTH".
    "spelling-error-in-binary wTH with [usr/bin/numecho]"
)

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
# The installed README's links and images lead to files installed beside it, or to its own
# sections.
doc=$work/prefix/share/doc/orvatools
while read -r target; do
    [[ $target == *://* || $target == \#* ]] || [ -e "$doc/$target" ] || problem "install: README links to $target"
done < <(grep -o '](\([^)]*\))\|<img src="[^"]*"' "$doc/README.md" | sed 's/^](\(.*\))$/\1/; s/^<img src="\(.*\)"$/\1/')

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
others=$(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/^ *//; s/[ (].*//' | grep -Evx 'libc6|liberfa1' || true)
[ -z "$others" ] || problem "package: depends on more than the C library and ERFA:" $others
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
while read -r severity _ finding; do
    case $severity in
    E: | W:) problem "lintian: $severity $finding" ;;
    P: | I:)
        allowed_here=false
        for a in "${allowed[@]}"; do
            [ "$finding" = "$a" ] && allowed_here=true
        done
        [[ $finding != hardening-* ]] && $allowed_here ||
            problem "lintian: $severity $finding is not allowed"
        ;;
    esac
done <"$work/lintian"

echo "== reproducible"
# The same sources in another folder, configured from the same preset (without the tests,
# which the package does not hold), packed again.
other=$work/elsewhere/orvatools
mkdir -p "$other"
git ls-files -z | while IFS= read -r -d '' f; do
    [ -e "$f" ] && cp --parents -- "$f" "$other"
done
(cd "$other" && cmake --preset "$preset" -DBUILD_TESTING=OFF >/dev/null)
cmake --build "$other/build/$preset" --parallel 4 >/dev/null
(cd "$other/build/$preset" && cpack -G DEB >/dev/null)
cmp "$deb" "$other/build/$preset/$(basename "$deb")" ||
    problem "package: a build from $other packs to other bytes"

[ $status -ne 0 ] || echo "check-package: $(basename "$deb") installs, runs, passes lintian and is reproducible"
exit $status
