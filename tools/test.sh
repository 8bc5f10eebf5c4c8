#!/usr/bin/env bash
# Sets everything up and runs every test: the sanitized unit, pixel and
# whole-program tests, the thread-sanitized stress tests, and a short run of
# each fuzz target over its seed corpus.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
jobs=$(nproc)

tools/setup.sh
source tools/xvfb.sh
start_xvfb

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1

echo "== sanitized tests (ASan + UBSan)"
cmake -S . -B build-test -DLUMGUI_SANITIZE=ON -DLUMGUI_WERROR=ON -DLUMGUI_BENCH=ON >/dev/null
cmake --build build-test -j"$jobs"
ctest --test-dir build-test -j"$jobs" --output-on-failure --timeout 300

echo "== stress tests (TSan)"
cmake -S . -B build-tsan -DLUMGUI_TSAN=ON -DLUMGUI_WERROR=ON >/dev/null
cmake --build build-tsan -j"$jobs"
ctest --test-dir build-tsan -j"$jobs" --output-on-failure --timeout 300 --no-tests=ignore

echo "== fuzz targets (libFuzzer)"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DLUMGUI_FUZZ=ON -DLUMGUI_TESTS=OFF >/dev/null
cmake --build build-fuzz -j"$jobs"
ctest --test-dir build-fuzz -j"$jobs" --output-on-failure --timeout 300 --no-tests=ignore

echo "All tests passed."
