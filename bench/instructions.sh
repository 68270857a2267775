#!/usr/bin/env bash
# Counts the instructions each program executes (valgrind's callgrind) against a floor:
# a C++ program that only writes the same bytes with std::cout.write. Both built by g++ -O2.
# Usage: bench/instructions.sh [build-dir]   (needs g++, cmake and valgrind)
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build-bench}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake -S "$top" -B "$build" -DCMAKE_CXX_COMPILER=g++ -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_CXX_FLAGS_RELEASE=-O2 -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" >/dev/null

# Writes a floor program that emits the bytes of file $1 with one std::cout.write.
make_floor() {
    {
        echo '#include <iostream>'
        echo 'static const unsigned char text[] = {'
        od -An -v -tu1 "$1" | sed -e 's/  */,/g' -e 's/^,//' -e 's/$/,/'
        echo '};'
        echo 'int main() { std::cout.write(reinterpret_cast<const char*>(text), sizeof text); }'
    } > "$2.cpp"
    g++ -O2 -std=c++20 -o "$2" "$2.cpp"
}

# Prints the instructions a command executes; standard input from $2.
count() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" <"$2" >/dev/null 2>"$work/log"
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$work/log"
}

report() {
    local name=$1 program=$2 input=$3
    "$program" <"$input" >"$work/$name.out"
    make_floor "$work/$name.out" "$work/$name-floor"
    local ours floor
    ours=$(count "$program" "$input")
    floor=$(count "$work/$name-floor" /dev/null)
    local writes="?"
    if command -v strace >/dev/null; then
        strace -f -e trace=write -o "$work/trace" "$program" <"$input" >/dev/null
        writes=$(grep -c '^[0-9]* *write(1,' "$work/trace" || true)
    fi
    awk -v n="$name" -v a="$ours" -v b="$floor" -v w="$writes" \
        'BEGIN { printf "%-9s %10d instructions, floor %10d, ratio %.3f, %s writes to stdout\n", n, a, b, a / b, w }'
}

: >"$work/empty"
report setupgen "$build/setupgen/setupgen" "$work/empty"
printf '1234567.8901234\n1234567.8901234\n' >"$work/numbers"
report numecho "$build/numecho/numecho" "$work/numbers"
