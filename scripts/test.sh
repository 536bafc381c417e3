#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds everything with warnings as errors and runs every test
# headless: unit and widget tests offscreen, end-to-end tests on their own Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-dependencies.sh
git ls-files -- '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
unlicensed=$(git ls-files -- '*.cpp' '*.h' | xargs grep -L 'SPDX-License-Identifier: GPL-3.0-or-later' || true)
[ -z "$unlicensed" ] || { echo "Sources without the licence line: $unlicensed" >&2; exit 1; }
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOMELARK_WERROR=ON
cmake --build build-test -j"$(nproc)"
cd build-test
# Every real text the install brings is there: a test of one must not pass by being skipped.
export TOMELARK_REAL_TEXTS=required
ctest --output-on-failure --timeout 300
