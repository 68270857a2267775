#!/usr/bin/env bash
# The whole check that CI runs: the README's test command (release build), the install
# rules and the Debian package, formatting and clang-tidy, then the suite under
# AddressSanitizer and UndefinedBehaviorSanitizer (clang++),
# the fuzzers for a bounded time, the sweep of the fixed-point field over every float of a
# range against an exact reference (two minutes on two cores), the suite built by clang++
# with LLVM's libc++, and last
# the suite built by g++ -O3 -march=native, whose catalogue is compared byte for byte with
# the other builds', then the suite cross-built for arm64, armhf, s390x, i386, armel,
# mips64el, mipsel and ppc64el and run under qemu-user, each with its catalogue compared
# with the release build's, and last the suite built for wasm32 by emscripten and run under
# node, its catalogue and setupfind's answers compared with the release build's.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --workflow --preset release
scripts/check-package.sh release

echo "== formatting"
mapfile -t sources < <(git ls-files '*.cpp' '*.hpp')
clang-format --dry-run --Werror "${sources[@]}"

echo "== clang-tidy"
mapfile -t units < <(git ls-files '*.cpp' | grep -v '^fuzz/')
run-clang-tidy -p build/release -quiet "${units[@]}" >build/release/clang-tidy.log 2>&1 || {
    grep -E 'warning:|error:' build/release/clang-tidy.log >&2 || cat build/release/clang-tidy.log >&2
    echo "clang-tidy found problems" >&2
    exit 1
}

cmake --workflow --preset asan
cmake --workflow --preset fuzz
cmake --workflow --preset exhaustive
cmake --workflow --preset libcxx
cmake --workflow --preset native
for arch in arm64 armhf s390x i386 armel mips64el mipsel ppc64el; do
    cmake --workflow --preset cross-$arch
done
cmake --workflow --preset web
