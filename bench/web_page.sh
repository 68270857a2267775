#!/usr/bin/env bash
# Times the page in headless Chromium, opened as a file from the web build's site folder: how
# soon it is ready and shows its first answer, the README's semester plan run through the page
# 20 times, as the page reports a run (a new instance of the program and its main) and from
# the click to the picture (the table's run and the picture's); then lists of 1,000, 10,000
# and 100,000 lines in the box, lookup and plan, from the click to the table and to the
# picture, each as a ratio to the native setupfind's runs for them, and the picture's bytes.
# Usage: bench/web_page.sh [build-dir]   (default build/web, built by the web preset, whose
# release programs are the native ones; needs chromium, or ORVA_CHROMIUM, and npm or the
# packages the browser test installed)
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build/web}
site=$build/site
[ -f "$site/setupfind.js" ] || { echo "no $site/setupfind.js: build the web preset first" >&2; exit 1; }
node_dir=$build/web/node
if [ ! -d "$node_dir/node_modules/puppeteer-core" ]; then
    mkdir -p "$node_dir"
    cp "$top/web/package.json" "$top/web/package-lock.json" "$node_dir"
    (cd "$node_dir" && npm ci --no-audit --no-fund --loglevel=error)
fi
echo "site: $(du -cb "$site"/* | tail -n 1 | cut -f 1) bytes"
# The web build's own release programs, or those of the release build it was given.
native=$build/release/setupfind/setupfind
[ -x "$native" ] || native=$(sed -n 's/^ORVA_RELEASE_BUILD:[A-Z]*=//p' "$build/CMakeCache.txt")/setupfind/setupfind
[ -x "$native" ] || native=$top/build/release/setupfind/setupfind
[ -x "$native" ] || { echo "no native setupfind: build the release preset" >&2; exit 1; }
NODE_PATH=$node_dir/node_modules node "$top/bench/web_page.cjs" "$site" "$top/docs/orion-kl-3mm.lines" "$native"
