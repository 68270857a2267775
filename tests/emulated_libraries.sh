#!/usr/bin/env bash
# Fails unless a program run under the emulator loads its C library from the cross C
# library's folder, and never one from the architecture's multiarch folder, where Debian's
# multiarch libraries bring a libc6 of their own (ERFA may come from there).
# Usage: emulated_libraries.sh CROSS_LIBDIR MULTIARCH_LIBDIR EMULATOR... PROGRAM [ARG...]
#   The command must print the loader's LD_DEBUG=libs lines on stderr.
set -euo pipefail
cross=$1 multiarch=$2
shift 2
loaded=$("$@" 2>&1 >/dev/null | sed -n 's/.*calling init: //p')
status=0
grep -qx "$cross/libc\.so\.[0-9]*" <<<"$loaded" || {
    echo "the C library was not loaded from $cross" >&2
    status=1
}
if grep -v '/liberfa\.so\.[0-9]*$' <<<"$loaded" | grep -Eq "^(/usr)?/lib/${multiarch##*/}/"; then
    echo "a library other than ERFA came from the multiarch folder $multiarch" >&2
    status=1
fi
echo "loaded:" $loaded
exit $status
