#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Solar system developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The desktop integration checked with the ecosystem's own validators, then the
# Debian package unpacked into a scratch root and its program run from there.
# Usage: check-package.sh SOURCE_DIR BUILD_DIR APP_ID
set -euo pipefail
source_dir=$1 build_dir=$2 app_id=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

desktop-file-validate "$source_dir/data/$app_id.desktop"
# Errors and warnings fail, but for a missing home page while the project has
# none (AppStream 1.0 warns of it; 0.16 does not).
metainfo=$build_dir/data/$app_id.metainfo.xml
report=$(appstreamcli validate --no-net "$metainfo" 2>&1) || true
allowed='^$'
grep -q '<url type="homepage">' "$metainfo" || allowed='url-homepage-missing'
if grep -E '^[EW]:' <<<"$report" | grep -vqE "$allowed"; then
    echo "$report"
    exit 1
fi

(cd "$build_dir" && cpack -G DEB -B "$scratch/out" >/dev/null)
deb=$(ls "$scratch"/out/*.deb)
echo "package: $(basename "$deb")"
dpkg-deb --field "$deb" Depends Recommends
lintian --fail-on error --suppress-tags unstripped-binary-or-object "$deb"

root=$scratch/root
dpkg-deb -x "$deb" "$root"
for file in usr/bin/solar-system \
    "usr/share/applications/$app_id.desktop" "usr/share/metainfo/$app_id.metainfo.xml" \
    "usr/share/icons/hicolor/scalable/apps/$app_id.svg" "usr/share/icons/hicolor/48x48/apps/$app_id.png" \
    usr/share/man/man1/solar-system.1.gz usr/share/doc/solar-system/copyright; do
    [ -f "$root/$file" ] || { echo "missing from the package: $file"; exit 1; }
done

# Anyone may take it: the licence stated where Debian and software centres
# read it, and no address that leads nowhere.
grep -qx 'License: GPL-3.0-or-later' "$root/usr/share/doc/solar-system/copyright" ||
    { echo "the package's copyright names no GPL-3.0-or-later"; exit 1; }
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$root/usr/share/metainfo/$app_id.metainfo.xml" ||
    { echo "the metadata states another licence"; exit 1; }
examples='example\.(org|com|net)'
dpkg-deb --info "$deb" | grep -E "$examples" && { echo "the package's control names an example address"; exit 1; }
while IFS= read -r -d '' file; do
    zcat -f "$file" | grep -qIE "$examples" && { echo "an example address in ${file#"$root"}"; exit 1; }
done < <(find "$root" -type f -print0)

# Every option the installed program's --help names has its place in the manual.
manual=$(zcat "$root/usr/share/man/man1/solar-system.1.gz")
for option in $("$root/usr/bin/solar-system" --help | grep -oE '^ +(-[a-z], )?-?-[a-z]+' | grep -oE '\-?-[a-z]+$'); do
    grep -qF -- "$(echo "$option" | sed 's/-/\\-/g')" <<<"$manual" || { echo "the manual lacks $option"; exit 1; }
done

# The installed program under its own X server: its window class is the one the
# desktop entry names, and "Exit" from its menu ends it with 0.
export XDG_RUNTIME_DIR=$scratch/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
wm_class=$(sed -n 's/^StartupWMClass=//p' "$root/usr/share/applications/$app_id.desktop")
support=$(cd "$(dirname "$0")/../support" && pwd)
"$support/on-xvfb.sh" bash -c '
    "$1/usr/bin/solar-system" & program=$!
    window=$("$3/find-window.sh" "Solar system") || { echo "no window"; kill $program; exit 1; }
    xprop -id "$window" WM_CLASS | grep -q "\"$2\"" || { echo "window class is not $2"; xprop -id "$window" WM_CLASS; kill $program; exit 1; }
    xdotool windowfocus --sync "$window" key --delay 80 alt+p e
    wait $program' check "$root" "$wm_class" "$support"
echo "installed program started and ended with 0"
