#!/usr/bin/env bash
# Builds the core tests and the core fuzz-corpus replays with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-asan/ and runs them (ctest -L core, no display).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSANITIZE=ON -DBUILD_BENCH=OFF >/dev/null
cmake --build build-asan --parallel "$(nproc)" --target core_tests
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}
cd build-asan
env -u DISPLAY ctest -L core --output-on-failure --parallel "$(nproc)" --timeout 600
