# Set-up shared by run.sh, test.sh and bench.sh: packages and the build.
# Sourced, not run.

BUILD_PACKAGES=(cmake make g++ qt6-base-dev qt6-base-dev-tools librsvg2-bin pkgconf libxcb-damage0-dev
    libxcb-xtest0-dev)
TEST_PACKAGES=(xvfb xauth xdotool imagemagick x11-utils desktop-file-utils appstream lintian dpkg-dev file
    clang-format openbox weston qt6-wayland dbus-daemon at-spi2-core python3-pyatspi kwin-wayland mutter
    python3-dbus)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs whichever of the named Debian packages are missing.
ensure_packages() {
    local missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# arm64 beside this machine's own architecture: the cross compiler, Qt for
# arm64 through multiarch, and qemu to run what is built.
ARM64_PACKAGES=(g++-aarch64-linux-gnu qemu-user-static qt6-base-dev:arm64)

ensure_arm64_cross() {
    if ! dpkg --print-foreign-architectures | grep -qx arm64; then
        as_root dpkg --add-architecture arm64
        as_root apt-get update -qq
    fi
    ensure_packages "${ARM64_PACKAGES[@]}"
}

# Configures and builds the program as built for use, into build/ (CMakePresets.json).
build_release() {
    cmake --preset release
    cmake --build --preset release --parallel "$(nproc)"
}
