#!/usr/bin/env bash
# Checks delivery from a configured and built tree: `cmake --install` into a scratch prefix,
# then the Debian package from `cpack -G DEB`, its fields and contents, and the programs
# unpacked from it (nothing is installed into this machine).
# Usage: scripts/check-package.sh [build-dir]   (default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build/release}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
problem() { echo "check-package: $*" >&2; status=1; }

delivered=(bin/setupgen bin/numecho share/man/man1/setupgen.1.gz share/man/man1/numecho.1.gz
           share/doc/orvatools/README.md)

# Runs both programs from folder $1/bin and compares them with the built ones.
check_programs() {
    cmp -s <("$1/bin/setupgen") <("$build/setupgen/setupgen") || problem "$1: setupgen differs"
    local want got
    want=$(printf '4.1865\n4.1865\n' | "$build/numecho/numecho")
    got=$(printf '4.1865\n4.1865\n' | "$1/bin/numecho") || problem "$1: numecho failed"
    [ "$got" = "$want" ] || problem "$1: numecho differs"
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
dpkg-deb -f "$deb" Package Version Maintainer Depends Description

dpkg-deb -x "$deb" "$work/unpacked"
check_programs "$work/unpacked/usr"
MANWIDTH=80 man -P cat -l "$work/unpacked/usr/share/man/man1/setupgen.1.gz" | grep -q '^SYNOPSIS$' \
    || problem "package: setupgen.1.gz does not show"

[ $status -ne 0 ] || echo "check-package: $(basename "$deb") installs and runs"
exit $status
