#!/bin/sh
# Runs the given test on Qt's Wayland plugin against a headless Weston of its
# own: a private runtime folder and socket, no X display to fall back on.
set -eu
runtime=$(mktemp -d)
trap 'kill $weston 2>/dev/null; wait $weston 2>/dev/null; rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR=$runtime
# --debug lets weston-screenshooter take the compositor's pictures.
weston --backend=headless-backend.so --use-pixman --width=1280 --height=1024 --socket=solar \
    --idle-time=0 --debug --log="$runtime/weston.log" &
weston=$!
for _ in $(seq 200); do
    [ -S "$runtime/solar" ] && break
    sleep 0.1
done
[ -S "$runtime/solar" ] || { cat "$runtime/weston.log" >&2; exit 1; }
unset DISPLAY
# Headless Weston has no seat, and Qt's Wayland input method dereferences the
# missing seat on the synthetic keys the test sends: no input method.
WAYLAND_DISPLAY=solar QT_QPA_PLATFORM=wayland QT_IM_MODULE=none "$@"
