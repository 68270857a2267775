#!/usr/bin/env bash
# `cmake --install` of the web build: the site, as built, under share/orvatools/web, and no
# program: the build's programs run only under node with the build's own options.
# Usage: install_test.sh BUILD_DIR SITE_DIR SCRATCH_DIR
set -euo pipefail
build=$1 site=$2 prefix=$3/prefix
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
status=0
diff -r "$site" "$prefix/share/orvatools/web" || { echo "install_test: the installed site differs from $site" >&2; status=1; }
programs=$(find "$prefix" -type f -perm /111)
if [ -n "$programs" ]; then
    echo "install_test: installs programs that cannot run here:" $programs >&2
    status=1
fi
exit $status
