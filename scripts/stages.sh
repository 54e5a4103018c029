# SPDX-FileCopyrightText: 2026 The Solar system developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The stages of the suite, each runnable alone (scripts/stage.sh NAME).
# Sourced after setup.sh and chroot.sh, not run.

# What ./test.sh runs, each stage also alone.
STAGES=(ci asan tsan plain "${STACKS[@]}" "${CROSS_ARCHITECTURES[@]}" windows web)

stage_banner() {
    echo "== $1 ($(date -u +%H:%M:%S))"
}

# Where a stage runs, as its failure names it.
stage_place() {
    case $1 in
    ci | asan | tsan) echo "this machine" ;;
    plain) echo "Debian 12 with the build dependencies alone" ;;
    windows) echo "64-bit Windows, cross-built in Debian 12 and run under Wine" ;;
    web) echo "the browser, built in Debian 13 for WebAssembly and run in Chromium" ;;
    *) echo "${STACK_NAMES[$1]:-$1, cross-built in Debian 12}" ;;
    esac
}

# Configures, builds and tests as the presets named by $0 say, here or in a chroot.
PRESET_STEPS='cmake --preset "$0" && cmake --build --preset "$0" && ctest --preset "$0"'

# run_stage NAME: its presets on this machine, or in the chroot it needs.
run_stage() {
    local stage=$1
    case " ${STAGES[*]} " in
    *" $stage "*) ;;
    *) echo "no stage $stage; the stages are: ${STAGES[*]}" >&2; return 2 ;;
    esac
    stage_banner "$stage"
    case $stage in
    ci | asan | tsan)
        sh -c "$PRESET_STEPS" "$stage"
        ;;
    plain)
        ensure_chroot plain bookworm amd64 "${PLAIN_PACKAGES[@]}" &&
            in_chroot plain sh -c 'cmake -S . -B build-plain && cmake --build build-plain && ctest --test-dir build-plain'
        ;;
    trixie | forky)
        ensure_chroot "$stage" "$stage" amd64 "${STACK_PACKAGES[@]}" &&
            in_chroot "$stage" sh -c "$PRESET_STEPS" "$stage"
        ;;
    windows)
        ensure_chroot windows bookworm amd64 "${WINDOWS_PACKAGES[@]}" &&
            in_chroot windows sh -c "scripts/windows-qt.sh && cmake --preset windows && cmake --build --preset windows &&
                tests/support/on-wine.sh ctest --preset windows"
        ;;
    web)
        ensure_chroot web trixie amd64 "${WEB_PACKAGES[@]}" &&
            in_chroot web sh -c "scripts/web-qt.sh && $PRESET_STEPS" wasm
        ;;
    *)
        ensure_chroot cross bookworm "amd64,$(IFS=,; echo "${CROSS_ARCHITECTURES[*]}")" "${CROSS_PACKAGES[@]}" &&
            in_chroot cross sh -c "$PRESET_STEPS" "$stage"
        ;;
    esac || { echo "FAILED: the $stage stage, on $(stage_place "$stage")" >&2; return 1; }
}
