#!/usr/bin/env bash
# Builds one libFuzzer target in build-fuzz/ (clang, ASan + UBSan, core only)
# and runs it for the given number of seconds on its seeds in
# fuzz/corpus/<target>/. New inputs go to build-fuzz/corpus/<target>/, crashes
# to build-fuzz/artifacts/<target>/; the committed seeds are not changed.
# Each target runs in its own folder build-fuzz/work/<target>/, which also
# takes libFuzzer's logs (fuzz-N.log with -jobs), so two targets can run side
# by side. Further arguments go to libFuzzer.
#   scripts/fuzz.sh fuzz_presetfile 60
#   scripts/fuzz.sh fuzz_presetfile 600 -jobs=4
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh

if [ $# -lt 2 ]; then
  echo "usage: $0 <target> <seconds> [libFuzzer options...]" >&2
  exit 2
fi
target=$1
seconds=$2
shift 2
seeds=fuzz/corpus/$target
if [ ! -d "$seeds" ]; then
  echo "error: no seed folder $seeds" >&2
  exit 2
fi

# Installing, configuring and building hold a lock: two targets started at
# once build one after the other and then run side by side.
mkdir -p build-fuzz
exec 9>build-fuzz/.build-lock
flock 9
ensure_packages "${BUILD_PACKAGES[@]}" clang libclang-rt-14-dev

if [ ! -f build-fuzz/CMakeCache.txt ]; then
  say "Configure (build-fuzz/)"
  CXX=clang++ CC=clang cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DHARLO_FUZZ=ON -DHARLO_CORE_ONLY=ON -DHARLO_BUILD_TESTS=OFF -DHARLO_BUILD_BENCH=OFF
fi
say "Build $target"
cmake --build build-fuzz -j "$JOBS" --target "$target"
exec 9>&-

top=$PWD
corpus=$top/build-fuzz/corpus/$target
artifacts=$top/build-fuzz/artifacts/$target
rundir=$top/build-fuzz/work/$target
mkdir -p "$corpus" "$artifacts" "$rundir"
say "Fuzz $target for ${seconds}s (logs in $rundir)"
cd "$rundir"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
LSAN_OPTIONS=suppressions=$top/fuzz/lsan.supp:print_suppressions=0 \
  "$top/build-fuzz/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 \
  -artifact_prefix="$artifacts/" "$@" "$corpus" "$top/$seeds"
