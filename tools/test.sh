#!/usr/bin/env bash
# Sets everything up and runs every test: the sanitized unit, pixel and
# whole-program tests; the toolkit's unit tests and a few application suites
# once more in a plain Release build, where freed memory is handed out again
# at once (the sanitizer holds it back, which hides a test that counts on an
# address staying unused); the thread-sanitized stress tests and threaded unit
# tests (message queues and timers, host back ends, device contexts, stock
# pictures); every source file parsed on its own, as a build without unity
# batches compiles it (beside the sanitized tests, which leave processor time
# over while they wait on the X display); and a short run of each fuzz target
# over its seed corpus.
#
# Each tree compiles only what it runs: the sanitized tree the toolkit, the
# application, all tests and the benchmarks (built, not run, so they keep
# compiling), the thread-sanitized tree what the threaded tests need, the
# fuzz tree the readers its targets fuzz. Every phase prints its elapsed time and the CPU time of its
# processes; a summary follows at the end.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
jobs=$(nproc)

timings=()
tick=$(getconf CLK_TCK)
total_start=${EPOCHREALTIME/[.,]/}

# CPU time of this script's finished child processes, in clock ticks.
child_cpu() {
  local stat
  stat=$(</proc/$$/stat)
  stat=${stat##*) }
  local fields=($stat)
  echo $((fields[13] + fields[14]))
}

# seconds <microseconds> -> "12.3"
seconds() { printf '%d.%d' $(($1 / 1000000)) $(($1 / 100000 % 10)); }

# phase <name> <command...>: runs one phase and notes its times.
phase() {
  local name=$1
  shift
  local start=${EPOCHREALTIME/[.,]/} cpu_start
  cpu_start=$(child_cpu)
  local status=0
  "$@" || status=$?
  local wall=$((${EPOCHREALTIME/[.,]/} - start))
  local cpu=$((($(child_cpu) - cpu_start) * 1000000 / tick))
  note_phase "$name" "$wall" "$cpu" "$status" ""
}

# note_phase <name> <wall us> <cpu us> <status> <suffix>: notes a phase's
# times and stops the script when it failed.
note_phase() {
  local line
  line=$(printf '%-20s %7s s  (cpu %7s s)' "$1" "$(seconds "$2")" "$(seconds "$3")")
  timings+=("$line$5")
  echo "-- $line"
  if (($4)); then
    echo "== $1 failed (status $4)" >&2
    exit "$4"
  fi
}

# beside <name> <command...>: starts a phase in the background, at the lowest
# priority, its output held until it is awaited; await_beside reports it.
beside_name= beside_pid= beside_start= beside_log=
beside() {
  beside_name=$1
  shift
  beside_log=$(mktemp)
  beside_start=${EPOCHREALTIME/[.,]/}
  (
    status=0
    nice -n 19 "$@" || status=$?
    # The CPU time of its processes: the second line of `times`, which must
    # run in this shell, not in a pipe's.
    times >"$beside_log.times"
    echo "$status $(tail -n 1 "$beside_log.times")" >"$beside_log.status"
  ) >"$beside_log" 2>&1 &
  beside_pid=$!
}

# A phase beside the others stops with the script.
stop_beside() {
  [[ -n $beside_pid ]] || return 0
  pkill -P "$beside_pid" 2>/dev/null || true
  kill "$beside_pid" 2>/dev/null || true
}

# Waits for the phase beside; its elapsed time runs from its start.
await_beside() {
  wait "$beside_pid" || true
  beside_pid=
  cat "$beside_log"
  local status user sys
  read -r status user sys <"$beside_log.status"
  rm -f "$beside_log" "$beside_log.status" "$beside_log.times"
  local wall=$((${EPOCHREALTIME/[.,]/} - beside_start))
  local cpu
  cpu=$(awk -v u="$user" -v s="$sys" 'function sec(t) { split(t, p, "m"); return p[1] * 60 + p[2] }
    BEGIN { printf "%d", (sec(u) + sec(s)) * 1000000 }')
  note_phase "$beside_name" "$wall" "$cpu" "$status" " (beside)"
}

summary() {
  echo "== times (elapsed, and CPU time of the phase's processes)"
  printf '%s\n' "${timings[@]}"
  printf '%-20s %7s s\n' total "$(seconds $((${EPOCHREALTIME/[.,]/} - total_start)))"
}

# Every tree builds with Ninja, which starts a target's compiles before the
# libraries it links are done; a tree made with another generator is made
# again.
configure() {
  local dir=$1
  shift
  if [[ -f $dir/CMakeCache.txt ]] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$dir/CMakeCache.txt"; then
    rm -rf "$dir"
  fi
  cmake -G Ninja -S . -B "$dir" "$@" >/dev/null
}

echo "== setup"
phase setup tools/setup.sh
source tools/xvfb.sh
start_xvfb
trap 'stop_beside; kill "$XVFB_PID" 2>/dev/null || true' EXIT

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$top/tests/tsan.supp

# The sanitized tree builds with clang, which compiles the test programs in
# half the time GCC takes; the thread-sanitized tree builds the toolkit and
# the application with GCC, so both compilers' warnings stay errors.
echo "== sanitized tests (ASan + UBSan, clang); benchmarks built"
CC=clang CXX=clang++ phase "asan configure" configure build-test -DLUMGUI_SANITIZE=ON -DLUMGUI_WERROR=ON -DLUMGUI_BENCH=ON
phase "asan build" cmake --build build-test -j"$jobs"

# The unity batches let a file use what a neighbour in its batch includes;
# this tree compiles file by file, and each file is only parsed (no code is
# made), with the tests' precompiled header as that build uses it. The parse
# runs beside the sanitized tests, at the lowest priority: those wait on the X
# display much of the time, and it takes the processor time they leave.
echo "== sanitized tests, and beside them every source file on its own (clang, syntax only)"
CC=clang CXX=clang++ phase "files configure" configure build-files -DLUMGUI_UNITY=OFF -DLUMGUI_BENCH=ON \
  -DLUMGUI_WERROR=ON -DLUMGUI_CCACHE=OFF
phase "files header" cmake --build build-files --target tests/CMakeFiles/lumtestsupport.dir/cmake_pch.hxx.pch
beside "files parse" tools/check_each_file.py build-files "$jobs"
phase "asan ctest" ctest --test-dir build-test -j"$jobs" --output-on-failure --timeout 300
await_beside

echo "== unit tests in a plain Release build (clang)"
# The toolkit's own suites and the application suites that hold windows'
# handles across a close; the other application suites, the whole-program
# tests and the benchmarks would double the build for little more.
release_areas=(base bitmap blit charset config controls desktop draw font frame gal gdi host icon image ime
  input keyboard layout lists menu message pagefit paint region resources skin startup sysres text tip window
  record system maint)
CC=clang CXX=clang++ phase "release configure" configure build-release -DCMAKE_BUILD_TYPE=Release -DLUMGUI_WERROR=ON
# The host suite runs the screenshot tool, which no test target builds.
phase "release build" cmake --build build-release -j"$jobs" --target "${release_areas[@]/#/test_}" xshot
release_tests=$(IFS='|'; echo "^(${release_areas[*]})(_display)?\$")
phase "release ctest" ctest --test-dir build-release -j"$jobs" --output-on-failure --timeout 300 -R "$release_tests"

echo "== threaded tests and stress tests (TSan, GCC)"
phase "tsan configure" configure build-tsan -DLUMGUI_TSAN=ON -DLUMGUI_WERROR=ON
phase "tsan build" cmake --build build-tsan -j"$jobs"
phase "tsan ctest" ctest --test-dir build-tsan -j"$jobs" --output-on-failure --timeout 300

echo "== fuzz targets (libFuzzer)"
CC=clang CXX=clang++ phase "fuzz configure" configure build-fuzz -DLUMGUI_FUZZ=ON -DLUMGUI_TESTS=OFF -DLUMGUI_WERROR=ON
phase "fuzz build" cmake --build build-fuzz -j"$jobs"
phase "fuzz ctest" ctest --test-dir build-fuzz -j"$jobs" --output-on-failure --timeout 300

summary
echo "All tests passed."
