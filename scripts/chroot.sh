# SPDX-FileCopyrightText: 2026 The Solar system developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Debian chroots for the stages that need another system than this machine's:
# made with mmdebstrap from Debian's archive, kept in a cache folder between
# runs, and made anew when their suite, architectures or packages change, or,
# for a suite that moves (testing), when they are older than a week. Commands
# run in them in a mount namespace of their own, so nothing stays mounted on
# this machine. Sourced after setup.sh, not run; what needs root goes through
# as_root.

CHROOT_CACHE=${SOLAR_CHROOT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/solar-system/chroots}
# Suites whose packages change from one day to the next.
MOVING_SUITES=(forky testing sid unstable)
CHROOT_MAX_AGE_DAYS=7

# The Debian archive as this machine's apt reaches it; empty lets mmdebstrap
# choose. The suite alone, no updates: every architecture's libraries in one
# version, as multiarch needs them.
debian_archive() {
    apt-get indextargets --format '$(REPO_URI)' 'Label: Debian' 2>/dev/null | head -n 1
}

# chroot_is_current ROOT SUITE STAMP: made for this stamp, and not stale.
chroot_is_current() {
    local root=$1 suite=$2 stamp=$3
    [ "$(cat "$root/.solar-stamp" 2>/dev/null)" = "$stamp" ] || return 1
    case " ${MOVING_SUITES[*]} " in
    *" $suite "*) [ -z "$(find "$root/.solar-stamp" -mtime "+$((CHROOT_MAX_AGE_DAYS - 1))")" ] ;;
    esac
}

# Takes away a tree being made or cached, with whatever a making cut short
# left mounted in it, never crossing into other file systems.
remove_chroot_tree() {
    as_root umount --recursive --lazy "$1/proc" "$1/sys" "$1/dev" 2>/dev/null || true
    as_root rm -rf --one-file-system "$1"
}

# ensure_chroot NAME SUITE ARCHITECTURES PACKAGE...: fails, caching nothing,
# when the making fails.
ensure_chroot() {
    local name=$1 suite=$2 architectures=$3
    shift 3
    local root=$CHROOT_CACHE/$name stamp archive
    stamp=$(printf '%s\n' "$suite" "$architectures" "$@" | sha256sum | cut -c 1-16)
    chroot_is_current "$root" "$suite" "$stamp" && return 0
    echo "Making the chroot $name (Debian $suite, $architectures) in $root: $*"
    archive=$(debian_archive)
    remove_chroot_tree "$root.new"
    remove_chroot_tree "$root"
    mkdir -p "$CHROOT_CACHE"
    if ! as_root mmdebstrap --quiet --variant=apt --architectures="$architectures" \
        --include="$(IFS=,; echo "$*")" \
        --aptopt='APT::Install-Recommends "false"' --aptopt='Acquire::Check-Valid-Until "false"' \
        "$suite" "$root.new" ${archive:+"deb $archive $suite main"}; then
        echo "Making the chroot $name failed; nothing is cached." >&2
        remove_chroot_tree "$root.new"
        return 1
    fi
    echo "$stamp" | as_root tee "$root.new/.solar-stamp" >/dev/null && as_root mv "$root.new" "$root"
}

# in_chroot NAME COMMAND...: runs the command in the chroot, in this project's
# folder (mounted at the same path), with the kernel's file systems that
# display servers and D-Bus need.
in_chroot() {
    local root=$CHROOT_CACHE/$1 project
    shift
    project=$(pwd)
    as_root unshare --mount --propagation private -- sh -euc '
        root=$1 project=$2
        shift 2
        mount -t proc proc "$root/proc"
        mount --rbind /sys "$root/sys"
        mount --rbind /dev "$root/dev"
        mount -t tmpfs tmpfs "$root/dev/shm"
        mount -t tmpfs tmpfs "$root/tmp"
        mkdir -p "$root$project"
        mount --bind "$project" "$root$project"
        # The certificates this machine trusts, so that a proxy it trusts is
        # trusted there too (npm).
        [ -f /etc/ssl/certs/ca-certificates.crt ] && [ -f "$root/etc/ssl/certs/ca-certificates.crt" ] &&
            mount --bind -o ro /etc/ssl/certs/ca-certificates.crt "$root/etc/ssl/certs/ca-certificates.crt"
        exec chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
            NODE_EXTRA_CA_CERTS=/etc/ssl/certs/ca-certificates.crt \
            CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" \
            CTEST_PARALLEL_LEVEL="${CTEST_PARALLEL_LEVEL:-$(nproc)}" \
            sh -c "cd \"\$0\" && exec \"\$@\"" "$project" "$@"' in_chroot "$root" "$project" "$@"
}
