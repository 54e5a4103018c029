#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Solar system developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The Windows installer and portable .zip made in the build folder (the
# end-to-end test under Wine installs the one made here), then the .zip read:
# the program with everything it loads and nothing else, a program of
# Windows' GUI, with its icon, version information and manifest; every file
# stripped, and the downloads no larger than their targets; the installer
# with the program's icon and version information of its own.
# Usage: check-windows-package.sh BUILD_DIR
set -euo pipefail
build_dir=$1
cd "$build_dir"
rm -f solar-system-*-windows-x64.exe solar-system-*-windows-x64.zip
cpack -G "NSIS64;ZIP" >/dev/null
ls solar-system-*-windows-x64.exe >/dev/null
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
unzip -q solar-system-*-windows-x64.zip -d "$scratch"
root=$(echo "$scratch"/*)

wanted='COPYING.txt Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll libgcc_s_seh-1.dll libstdc++-6.dll libwinpthread-1.dll
platforms/qwindows.dll solar-system.exe styles/qwindowsvistastyle.dll'
found=$(cd "$root" && find . -type f | sed 's|^\./||' | LC_ALL=C sort | tr '\n' ' ')
[ "$found" = "$(echo $wanted | tr ' ' '\n' | LC_ALL=C sort | tr '\n' ' ')" ] ||
    { echo "the .zip holds: $found; wanted: $wanted"; exit 1; }

# Every DLL that a file in it imports is in it or is Windows' own.
windows_own='^(kernel32|user32|gdi32|advapi32|shell32|ole32|oleaut32|ws2_32|winmm|imm32|uxtheme|dwmapi|shlwapi|uuid|comdlg32|winspool\.drv|mpr|userenv|netapi32|version|wtsapi32|shcore|d3d9|d3d11|dxgi|setupapi|msvcrt|api-ms-win-[a-z0-9-]+|authz|crypt32|bcrypt|ntdll|secur32|cfgmgr32|dwrite|runtimeobject|psapi|uiautomationcore)\.dll$'
for file in "$root"/*.exe "$root"/*.dll "$root"/*/*.dll; do
    x86_64-w64-mingw32-objdump -p "$file" | sed -n 's/^\tDLL Name: //p' | while read -r dll; do
        [ -f "$root/$dll" ] || grep -qiE "$windows_own" <<<"$dll" ||
            { echo "$(basename "$file") loads $dll, which the .zip lacks"; exit 1; }
    done
done

# What the download weighs: the symbols and debug sections of the DLLs were
# two thirds of it.
for file in "$root"/*.exe "$root"/*.dll "$root"/*/*.dll; do
    ! x86_64-w64-mingw32-objdump -th "$file" | grep -qE '^\[ *[0-9]+\]| \.debug_' ||
        { echo "$(basename "$file") keeps its symbols or debug sections"; exit 1; }
done
# at_most FILE MB: the file is no larger than that many million bytes.
at_most() {
    local size
    size=$(stat -c %s "$1")
    [ "$size" -le $(($2 * 1000 * 1000)) ] || { echo "$1: $size bytes, more than $2 MB"; exit 1; }
}
at_most solar-system-*-windows-x64.zip 11
at_most solar-system-*-windows-x64.exe 9

program=$root/solar-system.exe
headers=$(x86_64-w64-mingw32-objdump -p "$program")
grep -q "^Subsystem.*(Windows GUI)" <<<"$headers" ||
    { echo "solar-system.exe is not a GUI program: it would open a console"; exit 1; }
resources=$(x86_64-w64-mingw32-windres -i "$program" -O rc)
for resource in '"IDI_ICON1" 14 /* RT_GROUP_ICON */' 'VALUE "ProductName", "Solar system"' \
    'VALUE "FileVersion", "1.0"' \
    'VALUE "LegalCopyright", "Copyright (C) 2026 The Solar system developers. GPL-3.0-or-later."'; do
    grep -qF "$resource" <<<"$resources" || { echo "solar-system.exe lacks $resource"; exit 1; }
done
# The installer as Explorer's Properties show it: the program's icon (as many
# images as the program's own) and version information of its own.
installer=$(x86_64-w64-mingw32-windres -i solar-system-*-windows-x64.exe -O rc)
for resource in 'VALUE "ProductName", "Solar system"' 'VALUE "FileDescription", "Solar system installer"' \
    'VALUE "FileVersion", "1.0"'; do
    grep -qF "$resource" <<<"$installer" || { echo "the installer lacks $resource"; exit 1; }
done
images() { grep -c '^[0-9]* 3 /\* RT_ICON \*/' <<<"$1"; }
[ "$(images "$installer")" = "$(images "$resources")" ] ||
    { echo "the installer's icon has $(images "$installer") images, the program's $(images "$resources")"; exit 1; }
# windres shows the manifest as quoted pieces of its text.
tr -d '\n" ' <<<"$resources" | grep -qF '<dpiAwareness' ||
    { echo "solar-system.exe has no manifest that makes it aware of each monitor's scale"; exit 1; }
echo "installer and .zip made; the .zip holds what the program loads and no more"
