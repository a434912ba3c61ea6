#!/usr/bin/env bash
# Installs the missing test dependencies, builds and runs every test headless.
# Stages run in order; a failing build stops at once, failing tests are
# reported at the end and make the script exit non-zero.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh

export QT_QPA_PLATFORM=offscreen
export CTEST_OUTPUT_ON_FAILURE=1
FAILED=()

FAILED_TESTS=()

# run_tests NAME JOBS CTEST-ARGS...: one ctest run; a failure is remembered,
# with the names of the failed tests for the summary (a CI log may keep
# only its end).
run_tests() {
  local name=$1 jobs=$2
  shift 2
  if ! ctest "$@" -j "$jobs" --output-on-failure --no-tests=error; then
    FAILED+=("$name")
    remember_failed_tests "$name" "$@"
  fi
}

# remember_failed_tests NAME CTEST-ARGS...: reads ctest's list of the last
# run's failures in the --test-dir the arguments name.
remember_failed_tests() {
  local name=$1 dir=. line
  shift
  while [ $# -gt 0 ]; do
    [ "$1" = --test-dir ] && [ $# -gt 1 ] && dir=$2
    shift
  done
  [ -f "$dir/Testing/Temporary/LastTestsFailed.log" ] || return 0
  while IFS= read -r line; do
    FAILED_TESTS+=("$name: ${line#*:}")
  done <"$dir/Testing/Temporary/LastTestsFailed.log"
}

stage_packages() {
  say "Packages"
  ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
}

# One build of everything (program, tests, benchmarks) with AddressSanitizer
# and UndefinedBehaviorSanitizer; every test runs in it, offscreen and under
# Xvfb. scripts/run.sh builds the plain tree build/ for itself.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Only Qt's offscreen plugin leak, by its frames (see the file).
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan-qt.supp:print_suppressions=0

stage_build() {
  say "Build (build-asan/, ASan + UBSan)"
  build_tree build-asan all -DHARLO_SANITIZE=ON -DHARLO_CORE_ONLY=OFF -DHARLO_BUILD_TESTS=ON \
    -DHARLO_BUILD_BENCH=ON -DCMAKE_BUILD_TYPE=Debug
}

# The Xvfb tests run beside the offscreen ones: one after another they take
# 7 minutes but less than half a core, and both runs together keep two
# cores busy. The Xvfb run reads the same tests through build-asan/x11-run/,
# which keeps its logs and list of failures apart; its output follows the
# offscreen run's. No window draws with OpenGL: Qt's GLX integration leaks
# inside Mesa's libraries, which are unloaded before LeakSanitizer could
# name them for a suppression.
stage_tests() {
  say "Tests (offscreen, and Xvfb beside them, ASan + UBSan)"
  local x11=build-asan/x11-run x11_pid
  mkdir -p "$x11"
  echo 'subdirs("..")' >"$x11/CTestTestfile.cmake"
  xvfb-run -a -s "-screen 0 2560x1440x24" \
    env -u QT_QPA_PLATFORM QT_XCB_GL_INTEGRATION=none \
    ctest --test-dir "$x11" -L x11 --output-on-failure --no-tests=error >"$x11/output.log" 2>&1 &
  x11_pid=$!
  # The window and link tests spend most of their time waiting on the
  # simulated link's cycle and on timers: twice as many runs as cores keep
  # the cores busy (on two cores 7 minutes instead of 12).
  run_tests tests $((JOBS * 2)) --test-dir build-asan -LE x11
  say "Tests (Xvfb, ASan + UBSan)"
  local x11_status=0
  wait "$x11_pid" || x11_status=$?
  cat "$x11/output.log"
  if [ "$x11_status" -ne 0 ]; then
    FAILED+=(x11-tests)
    remember_failed_tests x11-tests --test-dir "$x11"
  fi
}

# The install step into a temporary DESTDIR (scripts/check_install.sh).
stage_install() {
  say "Install (build-asan/ into a temporary DESTDIR)"
  scripts/check_install.sh build-asan || FAILED+=(install)
}

# The link tests (worker thread against the simulator) under ThreadSanitizer, core only.
stage_tsan() {
  say "Build (build-tsan/, TSan, core only)"
  build_tree build-tsan all -DHARLO_TSAN=ON -DHARLO_CORE_ONLY=ON -DHARLO_BUILD_TESTS=ON -DHARLO_BUILD_BENCH=OFF \
    -DCMAKE_BUILD_TYPE=Debug
  say "Tests (TSan, link)"
  TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/tests/tsan-qt.supp" \
    run_tests tsan-tests "$JOBS" --test-dir build-tsan -L link
}

# Short smoke runs of the libFuzzer targets (clang, ASan + UBSan). A fuzzer
# is one process: the targets run side by side, each for the whole time,
# and their output is shown one after the other.
FUZZ_TARGETS=(fuzz_receiver fuzz_presetfile)
FUZZ_SECONDS=${FUZZ_SECONDS:-60}
stage_fuzz() {
  local target pids=() i=0
  mkdir -p build-fuzz
  for target in "${FUZZ_TARGETS[@]}"; do
    scripts/fuzz.sh "$target" "$FUZZ_SECONDS" >"build-fuzz/smoke-$target.log" 2>&1 &
    pids+=($!)
  done
  for target in "${FUZZ_TARGETS[@]}"; do
    say "Fuzz smoke run: $target (${FUZZ_SECONDS} s)"
    if ! wait "${pids[i]}"; then
      FAILED+=("$target")
    fi
    cat "build-fuzz/smoke-$target.log"
    i=$((i + 1))
  done
}

main() {
  stage_packages
  stage_build
  stage_tests
  stage_install
  stage_tsan
  stage_fuzz
  say "Summary"
  if [ ${#FAILED[@]} -ne 0 ]; then
    echo "FAILED: ${FAILED[*]}"
    local t
    for t in "${FAILED_TESTS[@]}"; do
      echo "  $t"
    done
    exit 1
  fi
  echo "All test stages passed."
}

main "$@"
