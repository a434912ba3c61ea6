#!/usr/bin/env bash
# Builds the fuzz targets in build-fuzz and runs one for a while.
#   scripts/fuzz.sh <target> [seconds]     e.g. scripts/fuzz.sh fuzz_receiver 60
# The target's seed corpus is fuzz/corpus/<name without "fuzz_">/; new inputs
# go to build-fuzz/corpus/<name>/, crashes to build-fuzz/artifacts/.
set -euo pipefail

target=${1:?usage: scripts/fuzz.sh <target> [seconds]}
seconds=${2:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"
seeds="$root/fuzz/corpus/${target#fuzz_}"
work="$build/corpus/${target#fuzz_}"

CXX=${CXX:-clang++} CC=${CC:-clang} cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHARLO_FUZZ=ON -DHARLO_CORE_ONLY=ON \
  -DHARLO_BUILD_TESTS=OFF -DHARLO_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target "$target"

mkdir -p "$work" "$build/artifacts"
"$build/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 \
  -artifact_prefix="$build/artifacts/" "$work" "$seeds"
