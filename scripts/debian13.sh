#!/usr/bin/env bash
# Runs stages of scripts/check.sh on Debian 13 (trixie) from this machine, as root: in a chroot
# that debootstrap makes from the Debian archive this machine's apt uses, with the machine's
# certificate settings, holding a copy of this clone's files (tracked and untracked, not
# ignored) at /root/orvatools. There .ci/install installs what those stages need and fetches
# ERFA's source, and then scripts/check.sh runs them (all of them when none is named).
# The chroot mounts /proc, /sys and /dev, and they are unmounted when this ends, also on
# failure; a chroot this made is then deleted.
# Usage: scripts/debian13.sh [--root DIR] [--prepare] [STAGE...]
#   --root DIR  use the chroot in DIR, making it there if DIR holds none, and keep it, so that
#               a second run needs neither debootstrap nor the packages again; its copy keeps
#               its build/ folder between runs
#   --prepare   only make the chroot and install what the stages need
#   e.g. scripts/debian13.sh --root /var/tmp/trixie format tidy
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
suite=trixie

root= keep= prepare=
while [ $# -gt 0 ]; do
    case $1 in
    --root) root=$(realpath -m "$2") keep=1 && shift 2 ;;
    --prepare) prepare=1 && shift ;;
    *) break ;;
    esac
done
if [ "$(id -u)" != 0 ]; then
    echo "debian13.sh: run as root (it makes a chroot and mounts in it)" >&2
    exit 1
fi
if [ -z "$root" ]; then
    root=$(mktemp -d "${TMPDIR:-/var/tmp}/orvatools-debian13.XXXXXX")
fi
case "$root/" in
"$repo"/*)
    # .ci/run deletes build/ first: no chroot, with its mounts, may live in the clone.
    echo "debian13.sh: the chroot must be outside the clone: $root" >&2
    exit 1
    ;;
esac

# Mount points under the chroot, deepest first.
mounts_under() {
    awk -v root="$root" '$5 == root || index($5, root "/") == 1 { print $5 }' /proc/self/mountinfo |
        sort -r
}

unmount_all() {
    local point
    for point in $(mounts_under); do
        umount "$point" 2>/dev/null || umount -l "$point"
    done
}

finish() {
    local status=$?
    unmount_all
    if [ -n "$(mounts_under)" ]; then
        echo "debian13.sh: still mounted under $root; not deleting it" >&2
        status=1
    elif [ -z "$keep" ]; then
        rm -rf --one-file-system "$root"
    fi
    exit $status
}
trap finish EXIT

# The URI that this machine's apt fetches suite $1 from (either form of sources list).
archive_uri() {
    apt-get indextargets --format '$(TARGET_OF) $(RELEASE) $(REPO_URI)' |
        awk -v suite="$1" '$1 == "deb" && $2 == suite { print $3; exit }'
}

make_chroot() {
    local codename mirror
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    mirror=$(archive_uri "$codename")
    if [ -z "$mirror" ]; then
        echo "debian13.sh: apt has no archive for $codename to take $suite from" >&2
        exit 1
    fi
    echo "== debootstrap $suite from $mirror into $root"
    debootstrap --variant=minbase --include=ca-certificates "$suite" "$root" "$mirror" \
        >"$root.debootstrap.log" 2>&1 || {
        tail -n 20 "$root.debootstrap.log" >&2
        exit 1
    }
    rm -f "$root.debootstrap.log"
    # One-line sources, as debootstrap writes them. Every architecture's libc6 must have one
    # version, and the security archive's packages of some architectures could not always be
    # fetched: the release and its updates only.
    printf 'deb %s %s main\n' "$mirror" "$suite" "$mirror" "$suite-updates" >"$root/etc/apt/sources.list"
    # debconf's preconfiguration reads every package before the install, minutes for the
    # chroot's thousand; noninteractive, the questions are answered at configure time anyway.
    echo '#clear DPkg::Pre-Install-Pkgs;' >"$root/etc/apt/apt.conf.d/99orvatools-no-preconfigure"
}

# The machine's certificate settings: its own certificate authorities, the apt settings that
# no package installed (such as how old a Release file may be) and npm's global settings. The
# environment (NODE_EXTRA_CA_CERTS and the like) passes into the chroot as it is.
copy_settings() {
    local file
    if [ -d /usr/local/share/ca-certificates ]; then
        mkdir -p "$root/usr/local/share/ca-certificates"
        cp -a /usr/local/share/ca-certificates/. "$root/usr/local/share/ca-certificates/"
    fi
    for file in /etc/apt/apt.conf.d/*; do
        [ -f "$file" ] && ! dpkg -S "$file" >/dev/null 2>&1 || continue
        cp "$file" "$root/etc/apt/apt.conf.d/"
    done
    for file in /etc/npmrc /usr/etc/npmrc; do
        [ ! -f "$file" ] || { mkdir -p "$root${file%/*}" && cp "$file" "$root$file"; }
    done
    cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
}

# The clone's files as they stand in its working tree, in a git repository of their own.
copy_sources() {
    local dest=$root/root/orvatools
    mkdir -p "$dest"
    find "$dest" -mindepth 1 -maxdepth 1 ! -name build -exec rm -rf --one-file-system {} +
    git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' file; do
            [ ! -e "$file" ] || printf '%s\0' "$file"
        done |
        tar --null -T - -cf - | tar -C "$dest" -xf -
    git -C "$dest" init -q
    git -C "$dest" add -A
    # The copy's commit has the clone's time, which the package takes as SOURCE_DATE_EPOCH.
    GIT_AUTHOR_DATE="@$(git log -1 --format=%ct 2>/dev/null || echo 0)" \
        GIT_COMMITTER_DATE="@$(git log -1 --format=%ct 2>/dev/null || echo 0)" \
        git -C "$dest" -c user.name=copy -c user.email=copy@localhost commit -q -m copy
}

fresh=
[ -f "$root/etc/debian_version" ] || { make_chroot; fresh=1; }
copy_settings
mount -t proc proc "$root/proc"
mount -t sysfs sysfs "$root/sys"
mount --rbind /dev "$root/dev"
mount --make-rslave "$root/dev"  # so that unmounting it leaves the machine's /dev alone
copy_sources

in_chroot() {
    chroot "$root" /usr/bin/env -C /root/orvatools HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin \
        DEBIAN_FRONTEND=noninteractive "$@"
}
in_chroot update-ca-certificates >/dev/null
if [ -n "$fresh" ]; then
    # debootstrap takes the release's own packages; its updates, the C library's included,
    # are what the multiarch libraries are built against.
    in_chroot apt-get -q update >/dev/null
    in_chroot apt-get -q -y dist-upgrade >/dev/null
fi
in_chroot .ci/install "$@"
[ -n "$prepare" ] || in_chroot scripts/check.sh "$@"
