# The stages of the suite, each runnable alone (scripts/stage.sh NAME).
# Sourced after setup.sh and chroot.sh, not run.

# What ./test.sh runs, each stage also alone.
STAGES=(release asan tsan plain "${STACKS[@]}" "${CROSS_ARCHITECTURES[@]}")

stage_banner() {
    echo "== $1 ($(date -u +%H:%M:%S))"
}

# Where a stage runs, as its failure names it.
stage_place() {
    case $1 in
    release | asan | tsan) echo "this machine" ;;
    plain) echo "Debian 12 with the build dependencies alone" ;;
    *) echo "${STACK_NAMES[$1]:-$1, cross-built in Debian 12}" ;;
    esac
}

# run_stage NAME: its workflow preset on this machine, or in the chroot it needs.
run_stage() {
    local stage=$1
    case " ${STAGES[*]} " in
    *" $stage "*) ;;
    *) echo "no stage $stage; the stages are: ${STAGES[*]}" >&2; return 2 ;;
    esac
    stage_banner "$stage"
    case $stage in
    release | asan | tsan)
        cmake --workflow --preset "$stage"
        ;;
    plain)
        ensure_chroot plain bookworm amd64 "${PLAIN_PACKAGES[@]}" &&
            in_chroot plain sh -c 'cmake -S . -B build-plain && cmake --build build-plain && ctest --test-dir build-plain'
        ;;
    trixie | forky)
        ensure_chroot "$stage" "$stage" amd64 "${STACK_PACKAGES[@]}" &&
            in_chroot "$stage" cmake --workflow --preset "$stage"
        ;;
    *)
        ensure_chroot cross bookworm "amd64,$(IFS=,; echo "${CROSS_ARCHITECTURES[*]}")" "${CROSS_PACKAGES[@]}" &&
            in_chroot cross cmake --workflow --preset "$stage"
        ;;
    esac || { echo "FAILED: the $stage stage, on $(stage_place "$stage")" >&2; return 1; }
}
