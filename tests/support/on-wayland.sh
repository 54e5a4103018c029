#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Solar system developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs a command on Qt's Wayland plugin against a headless compositor of its
# own: on-wayland.sh weston|weston-gl|kwin|mutter|sway|labwc COMMAND...
# A private runtime folder and socket, no X display to fall back on. KWin and
# mutter want a session bus: run them inside dbus-run-session. The command
# finds the compositor's process in SOLAR_COMPOSITOR_PID and what it printed in
# SOLAR_COMPOSITOR_LOG. KWin's output is SOLAR_KWIN_SIZE, 1280x800 unless set.
set -eu
compositor=$1
shift
runtime=$(mktemp -d)
export XDG_RUNTIME_DIR="$runtime"
log="$runtime/compositor.log"
socket=solar
case $compositor in
weston | weston-gl)
    # --debug lets weston-screenshooter take the compositor's pictures. The
    # renderer: pixman, a software compositor's, which holds the buffer last
    # shown until the next comes; or GL, here on Mesa's software GL, as a GPU
    # desktop's, which uploads a buffer and lets it go at once. Chosen by
    # --renderer where Weston has it (12 on), by --use-pixman or --use-gl before.
    kind=pixman
    [ "$compositor" = weston ] || kind=gl
    renderer=--use-$kind
    weston --help 2>&1 | grep -q -- '--renderer' && renderer=--renderer=$kind
    weston --backend=headless-backend.so $renderer --width=1280 --height=1024 --socket=solar \
        --idle-time=0 --debug --log="$log" &
    ;;
kwin)
    # Debian's binary carries a file capability that some sandboxes refuse to
    # execute; a plain copy runs.
    cp /usr/bin/kwin_wayland "$runtime/kwin_wayland"
    size=${SOLAR_KWIN_SIZE:-1280x800}
    KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 "$runtime/kwin_wayland" --virtual --width "${size%x*}" --height "${size#*x}" \
        --socket solar --no-lockscreen >"$log" 2>&1 &
    ;;
mutter)
    # A test's key is a tap, never held: with repeat on, a program that stalls
    # between a key's press and its release would take it for a held key and
    # repeat it (Qt repeats keys itself on Wayland). mutter reads the setting
    # through GSettings, here from a file of its own.
    mkdir -p "$runtime/config/glib-2.0/settings"
    printf '[org/gnome/desktop/peripherals/keyboard]\nrepeat=false\n' >"$runtime/config/glib-2.0/settings/keyfile"
    # Faster than 60 Hz, so that frames paced by anything but the compositor show.
    GSETTINGS_BACKEND=keyfile XDG_CONFIG_HOME="$runtime/config" mutter --headless --wayland --no-x11 --virtual-monitor 1280x800@144 --wayland-display=solar >"$log" 2>&1 &
    ;;
sway)
    # sway refuses to run as root: as root, it and the command run as nobody,
    # with copies of the command's files and preloads nobody cannot read.
    # No Xwayland: run as nobody, sway would make /tmp/.X11-unix nobody's,
    # and a labwc started beside it, as root, then refuses that folder, finds
    # no X display to take and never comes up.
    printf 'output HEADLESS-1 resolution 1280x800\nxwayland disable\n' >"$runtime/sway.config"
    as_user=""
    if [ "$(id -u)" -eq 0 ]; then
        as_user="setpriv --reuid=nobody --regid=nogroup --clear-groups"
        mkdir "$runtime/lent"
        lent() { # PATH: where nobody can read it
            if [ ! -f "$1" ] || $as_user test -r "$1"; then
                echo "$1"
                return
            fi
            cp "$1" "$runtime/lent/"
            case $1 in *.py) cp "$(dirname "$1")"/*.py "$runtime/lent/" ;; esac
            echo "$runtime/lent/$(basename "$1")"
        }
        count=$#
        for argument; do set -- "$@" "$(lent "$argument")"; done
        shift "$count"
        preloads=""
        for library in ${LD_PRELOAD:-}; do preloads="$preloads $(lent "$library")"; done
        [ -z "${LD_PRELOAD:-}" ] || export LD_PRELOAD="${preloads# }"
        chown -R nobody "$runtime"
    fi
    export HOME="$runtime"
    socket=wayland-1 # sway names its own: the first free one, in a folder of its own
    WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 WAYLAND_DISPLAY= \
        $as_user sway -c "$runtime/sway.config" >"$log" 2>&1 &
    ;;
labwc)
    # Two desktops, changed by Super+1 and Super+2, and Alt+F4 to close a
    # window; no other bindings.
    mkdir "$runtime/labwc"
    cat >"$runtime/labwc/rc.xml" <<'RC'
<?xml version="1.0"?>
<labwc_config>
  <desktops number="2" />
  <keyboard>
    <keybind key="W-1"><action name="GoToDesktop" to="1" /></keybind>
    <keybind key="W-2"><action name="GoToDesktop" to="2" /></keybind>
    <keybind key="A-F4"><action name="Close" /></keybind>
  </keyboard>
</labwc_config>
RC
    socket=wayland-0 # labwc names its own: the first free one
    WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 WAYLAND_DISPLAY= \
        labwc -C "$runtime/labwc" >"$log" 2>&1 &
    ;;
*)
    echo "on-wayland.sh: no compositor $compositor" >&2
    exit 2
    ;;
esac
pid=$!
trap 'kill -CONT $pid 2>/dev/null; kill $pid 2>/dev/null; wait $pid 2>/dev/null || true; rm -rf "$runtime"' EXIT
for _ in $(seq 300); do
    [ -S "$runtime/$socket" ] && break
    sleep 0.1
done
[ -S "$runtime/$socket" ] || { cat "$log" >&2; exit 1; }
if [ "$compositor" = sway ]; then
    # Its IPC socket is how a test drives it.
    for _ in $(seq 300); do
        SWAYSOCK=$(ls "$runtime"/sway-ipc.*.sock 2>/dev/null) && break
        sleep 0.1
    done
    export SWAYSOCK
fi
[ -S "$runtime/solar" ] || ln -s "$socket" "$runtime/solar"
unset DISPLAY
export SOLAR_COMPOSITOR_PID=$pid SOLAR_COMPOSITOR_LOG="$log"
# Headless compositors have no seat here, and Qt's Wayland input method
# dereferences the missing seat on the synthetic keys a test sends: none.
WAYLAND_DISPLAY=solar QT_QPA_PLATFORM=wayland QT_IM_MODULE=none ${as_user:-} "$@"
