#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the unit and widget tests with AddressSanitizer and UndefinedBehaviorSanitizer and runs
# them; any report fails the run. Slower than scripts/test.sh; run it before a change that
# touches memory or arithmetic lands.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-dependencies.sh
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DTOMELARK_WERROR=ON \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags"
for folder in tests/unit tests/widgets; do
    make -C build-sanitize/$folder -j"$(nproc)"
done
cd build-sanitize
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1
ctest --output-on-failure --timeout 600 -LE 'e2e|fuzz'
