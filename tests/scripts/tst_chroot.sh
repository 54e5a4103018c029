#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Solar system developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The chroot cache of ./test.sh: a making that fails caches nothing and fails
# its stage; a made chroot is used again; one of a moving suite is made anew
# after a week. mmdebstrap is a stand-in that records its calls.
set -uo pipefail
project=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
cat >"$work/bin/mmdebstrap" <<'STUB'
#!/bin/sh
for target; do :; done
case $target in deb*) target=$(eval echo \${$(($# - 1))}) ;; esac
echo call >>"$STUB_CALLS"
mkdir -p "$target/etc" && touch "$target/etc/half-made"
exit "$STUB_EXIT"
STUB
chmod +x "$work/bin/mmdebstrap"
export PATH="$work/bin:$PATH" STUB_CALLS=$work/calls SOLAR_CHROOT_CACHE=$work/cache
source "$project/scripts/setup.sh"
source "$project/scripts/chroot.sh"
as_root() { "$@"; } # the stand-in needs no root, and sudo would not find it
debian_archive() { :; }

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
calls() { wc -l <"$STUB_CALLS" 2>/dev/null || echo 0; }

# A failed making: an error, and neither the tree nor its half is kept.
STUB_EXIT=1 ensure_chroot broken bookworm amd64 hello >/dev/null 2>&1 && fail "a failed making succeeded"
[ -e "$SOLAR_CHROOT_CACHE/broken" ] && fail "a failed making was cached"
[ -e "$SOLAR_CHROOT_CACHE/broken.new" ] && fail "a failed making left its half-made tree"
rm -f "$STUB_CALLS"
STUB_EXIT=1 ensure_chroot broken bookworm amd64 hello >/dev/null 2>&1
[ "$(calls)" -eq 1 ] || fail "a failed making was not tried again"

# suite, age of its stamp in days, makings expected on the second call
while read -r suite age expected; do
    rm -f "$STUB_CALLS"
    name=$suite-$age
    STUB_EXIT=0 ensure_chroot "$name" "$suite" amd64 hello >/dev/null || fail "$name: the making failed"
    [ -f "$SOLAR_CHROOT_CACHE/$name/.solar-stamp" ] || fail "$name: no stamp after making"
    touch -d "$age days ago" "$SOLAR_CHROOT_CACHE/$name/.solar-stamp"
    STUB_EXIT=0 ensure_chroot "$name" "$suite" amd64 hello >/dev/null || fail "$name: the second call failed"
    [ "$(($(calls) - 1))" -eq "$expected" ] || fail "$suite, $age days old: made $(($(calls) - 1)) times again, not $expected"
done <<'CASES'
bookworm 30 0
forky 2 0
forky 8 1
CASES

# Other packages: made anew.
rm -f "$STUB_CALLS"
STUB_EXIT=0 ensure_chroot bookworm-30 bookworm amd64 hello other >/dev/null
[ "$(calls)" -eq 1 ] || fail "a changed package list did not make the chroot anew"

[ "$failures" -eq 0 ] && echo "PASS"
exit $((failures > 0))
