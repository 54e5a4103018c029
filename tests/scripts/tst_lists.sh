#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2027 The Solar system developers
# SPDX-License-Identifier: GPL-3.0-or-later

# What the tree's own lists name is what the tree holds: every file of the
# platform layer listed by CMake and named (NAME or NAME.ext) in
# docs/architecture.md, every platform/ path that a comment, CMake or the
# docs name found, and every stage of STAGES in docs/testing.md's table of
# stages.
set -uo pipefail
cd "$(dirname "$0")/../.."
failed=0
say() { echo "$*"; failed=1; }

while IFS= read -r file; do
    path=${file#src/}
    grep -qF "$path" src/CMakeLists.txt || say "$file: not listed in src/CMakeLists.txt"
    name=$(basename "$file")
    grep -qw -- "${name%.*}" docs/architecture.md || say "$file: not named in docs/architecture.md"
done < <(find src/platform -type f | sort)

# Paths such as platform/linux/WakeUp_linux.cpp or platform/wayland/, as written.
while IFS=: read -r where path; do
    [ -e "src/$path" ] || [ -e "tests/$path" ] || say "$where names $path, which neither src/ nor tests/ holds"
done < <(grep -rhoE --include='*.cpp' --include='*.h' --include=CMakeLists.txt --include='*.md' \
    --with-filename 'platform/[A-Za-z0-9_/]+(\.[a-z]+)?' src tests bench docs README.md | sort -u)

stages=$(bash -c 'source scripts/setup.sh && source scripts/stages.sh && echo "${STAGES[*]}"')
for stage in $stages; do
    grep -qE "^\| ([^|]*, )?\`$stage\`" docs/testing.md || say "stage $stage: no row in docs/testing.md's table"
done
exit $failed
