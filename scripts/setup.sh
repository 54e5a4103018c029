# SPDX-FileCopyrightText: 2026 The Solar system developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Set-up shared by run.sh, test.sh and bench.sh: packages and the build.
# Sourced, not run.

BUILD_PACKAGES=(cmake make g++ qt6-base-dev qt6-base-dev-tools librsvg2-bin pkgconf libxcb-damage0-dev
    libxcb-xtest0-dev)
TEST_PACKAGES=(xvfb xauth xdotool imagemagick x11-utils desktop-file-utils appstream lintian dpkg-dev file
    clang-format openbox weston qt6-wayland dbus-daemon at-spi2-core python3-pyatspi kwin-wayland mutter
    python3-dbus reuse sway grim i3-wm)
# What makes the chroots of the stages that need another system.
CHROOT_TOOLS=(mmdebstrap)

# The newer Debian suites whose whole ci suite runs in a chroot of its own:
# the same packages, a font (this machine comes with one), labwc, which Debian
# has from 13 on, and kscreen-doctor as KWin 6 takes it (Debian 12's speaks
# Qt 5's Wayland and needs KWin 5.27 to scale a virtual output it crashes on).
STACKS=(trixie forky)
declare -A STACK_NAMES=([trixie]="Debian 13 (trixie)" [forky]="Debian testing (forky)")
STACK_PACKAGES=("${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" fonts-dejavu-core dbus-bin labwc libkscreen-bin)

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

# The other architectures are built in a chroot of their own, so that this
# machine's dpkg architectures and binary-format handlers stay as they are:
# Debian 12 with the cross compilers, Qt for each architecture through
# multiarch, and qemu (without its binfmt registration) to run what is built.
CROSS_ARCHITECTURES=(arm64 armhf s390x i386)
CROSS_PACKAGES=(cmake make pkgconf dpkg-dev file lintian librsvg2-bin qt6-base-dev-tools qemu-user
    g++-aarch64-linux-gnu g++-arm-linux-gnueabihf g++-s390x-linux-gnu g++-i686-linux-gnu
    qt6-base-dev:arm64 qt6-base-dev:armhf qt6-base-dev:s390x qt6-base-dev:i386)

# 64-bit Windows, cross-built in a Debian 12 chroot of its own: MinGW-w64 and
# the build machine's Qt tools, Qt's source and what it builds with (Qt for
# Windows is built from it there, scripts/windows-qt.sh), Wine (its wrapper
# and 64-bit half, with its fonts) on Xvfb with Openbox to run what is built,
# xdotool and ImageMagick to use and read it, rsvg-convert and ImageMagick
# for the icon, NSIS and zip for the installer and the portable folder.
WINDOWS_PACKAGES=(cmake make ninja-build pkgconf dpkg-dev xz-utils file g++-mingw-w64-x86-64-posix
    qt6-base-dev qt6-base-dev-tools librsvg2-bin imagemagick nsis zip unzip wine wine64 fonts-wine
    xvfb xauth xdotool openbox python3)

# The browser, built in a Debian 13 chroot of its own: emscripten and Qt's
# source with what it builds with (Qt for WebAssembly is built from it there,
# scripts/web-qt.sh), the build machine's Qt tools of the same version,
# rsvg-convert for the page's icon, gzip and brotli for the served copies,
# and Chromium driven by Node's playwright-core to run the page.
WEB_PACKAGES=(cmake ninja-build pkgconf dpkg-dev xz-utils python3 emscripten qt6-base-dev qt6-base-dev-tools
    librsvg2-bin brotli chromium nodejs npm fonts-dejavu-core)

# What a distribution declares to build the program and run its own tests.
PLAIN_PACKAGES=(cmake make g++ qt6-base-dev)

# build_preset NAME: configures and builds as the preset of CMakePresets.json
# says: release (the program as a packager builds it, into build/) or ci
# (everything the tests and the benchmark need, into build-ci/), say.
build_preset() {
    cmake --preset "$1"
    cmake --build --preset "$1" --parallel "$(nproc)"
}
