# Debian chroots for the stages that need another system than this machine's:
# made with mmdebstrap from Debian's archive, kept in a cache folder between
# runs, and made anew when their suite, architectures or packages change.
# Commands run in them in a mount namespace of their own, so nothing stays
# mounted on this machine. Sourced, not run; needs root.

CHROOT_CACHE=${SOLAR_CHROOT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/solar-system/chroots}

# The Debian archive as this machine's apt reaches it; empty lets mmdebstrap
# choose. The suite alone, no updates: every architecture's libraries in one
# version, as multiarch needs them.
debian_archive() {
    apt-get indextargets --format '$(REPO_URI)' 'Label: Debian' 2>/dev/null | head -n 1
}

# ensure_chroot NAME SUITE ARCHITECTURES PACKAGE...
ensure_chroot() {
    local name=$1 suite=$2 architectures=$3
    shift 3
    local root=$CHROOT_CACHE/$name stamp archive
    stamp=$(printf '%s\n' "$suite" "$architectures" "$@" | sha256sum | cut -c 1-16)
    [ "$(cat "$root/.solar-stamp" 2>/dev/null)" = "$stamp" ] && return 0
    echo "Making the chroot $name (Debian $suite, $architectures) in $root: $*"
    archive=$(debian_archive)
    # A making that was cut short can leave the kernel's file systems mounted.
    umount --recursive --lazy "$root.new/proc" "$root.new/sys" "$root.new/dev" 2>/dev/null || true
    rm -rf --one-file-system "$root" "$root.new"
    mkdir -p "$CHROOT_CACHE"
    mmdebstrap --quiet --variant=apt --architectures="$architectures" --include="$(IFS=,; echo "$*")" \
        --aptopt='APT::Install-Recommends "false"' --aptopt='Acquire::Check-Valid-Until "false"' \
        "$suite" "$root.new" ${archive:+"deb $archive $suite main"}
    echo "$stamp" >"$root.new/.solar-stamp"
    mv "$root.new" "$root"
}

# in_chroot NAME COMMAND...: runs the command in the chroot, in this project's
# folder (mounted at the same path), with the kernel's file systems that
# display servers and D-Bus need.
in_chroot() {
    local root=$CHROOT_CACHE/$1 project
    shift
    project=$(pwd)
    unshare --mount --propagation private -- sh -euc '
        root=$1 project=$2
        shift 2
        mount -t proc proc "$root/proc"
        mount --rbind /sys "$root/sys"
        mount --rbind /dev "$root/dev"
        mount -t tmpfs tmpfs "$root/dev/shm"
        mount -t tmpfs tmpfs "$root/tmp"
        mkdir -p "$root$project"
        mount --bind "$project" "$root$project"
        exec chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
            CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" \
            CTEST_PARALLEL_LEVEL="${CTEST_PARALLEL_LEVEL:-$(nproc)}" \
            sh -c "cd \"\$0\" && exec \"\$@\"" "$project" "$@"' in_chroot "$root" "$project" "$@"
}
