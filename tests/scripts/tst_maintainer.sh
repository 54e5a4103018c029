#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Solar system developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Who the package names as its maintainer: the one given, else DEBFULLNAME and
# DEBEMAIL as Debian's tools read them; with neither, configure says so and
# cpack refuses before it builds anything.
set -uo pipefail
project=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# configure NAME [VAR=VALUE...] [-- CMAKE_ARGS...]: a lean build dir, its output in NAME.log.
configure() {
    local name=$1 settings=()
    shift
    while [ $# -gt 0 ] && [ "$1" != -- ]; do settings+=("$1"); shift; done
    [ $# -gt 0 ] && shift
    env -u DEBFULLNAME -u DEBEMAIL "${settings[@]}" cmake -S "$project" -B "$work/$name" \
        -DBUILD_TESTING=OFF "$@" >"$work/$name.log" 2>&1
}

expect_contact() {
    local name=$1 contact=$2 got
    got=$(sed -n 's/^set(CPACK_PACKAGE_CONTACT "\(.*\)")$/\1/p' "$work/$name/CPackConfig.cmake")
    [ "$got" = "$contact" ] || { echo "$name: the package's contact is '$got', not '$contact'"; failed=1; }
}

configure given -- "-DSOLAR_MAINTAINER=Ann Packager <ann@debian.invalid>"
expect_contact given "Ann Packager <ann@debian.invalid>"
configure from_env DEBFULLNAME="Bo Builder" DEBEMAIL=bo@debian.invalid
expect_contact from_env "Bo Builder <bo@debian.invalid>"
configure whole_debemail "DEBEMAIL=Cy Maker <cy@debian.invalid>"
expect_contact whole_debemail "Cy Maker <cy@debian.invalid>"

configure none
grep -q 'No package maintainer' "$work/none.log" || { echo "configure said nothing of the missing maintainer"; failed=1; }
if (cd "$work/none" && cpack -G DEB >"$work/cpack.log" 2>&1); then
    echo "cpack made a package with no maintainer"; failed=1
fi
grep -q 'SOLAR_MAINTAINER' "$work/cpack.log" || { echo "cpack's refusal names no way to give one:"; cat "$work/cpack.log"; failed=1; }
exit $failed
