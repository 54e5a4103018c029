# SPDX-FileCopyrightText: 2026 The Solar system developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Cross-building on Debian for another of its architectures, named by
# SOLAR_DEBIAN_ARCH (arm64, armhf, s390x, i386...): that architecture's cross
# compiler and libraries (installed beside the build machine's through
# multiarch), the build machine's own Qt tools (moc, uic), and qemu to run
# what is built (i386 too: not every amd64 kernel runs 32-bit programs).
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SOLAR_DEBIAN_ARCH)
if(NOT SOLAR_DEBIAN_ARCH)
  message(FATAL_ERROR "Name the Debian architecture to build for: -DSOLAR_DEBIAN_ARCH=arm64")
endif()

function(solar_dpkg_architecture out variable)
  execute_process(COMMAND dpkg-architecture -a${SOLAR_DEBIAN_ARCH} -q${variable}
    OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET COMMAND_ERROR_IS_FATAL ANY)
  set(${out} ${value} PARENT_SCOPE)
endfunction()
solar_dpkg_architecture(target_type DEB_HOST_GNU_TYPE)
solar_dpkg_architecture(target_cpu DEB_HOST_GNU_CPU)
solar_dpkg_architecture(target_multiarch DEB_HOST_MULTIARCH)
solar_dpkg_architecture(build_multiarch DEB_BUILD_MULTIARCH)

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${target_cpu})
set(CMAKE_C_COMPILER ${target_type}-gcc)
set(CMAKE_CXX_COMPILER ${target_type}-g++)
set(CMAKE_STRIP /usr/bin/${target_type}-strip)
set(CMAKE_LIBRARY_ARCHITECTURE ${target_multiarch})
string(REGEX REPLACE "^i[3-6]86$" "i386" qemu_cpu ${target_cpu})
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-${qemu_cpu})
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${build_multiarch}/cmake)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${target_multiarch}/pkgconfig:/usr/share/pkgconfig)
