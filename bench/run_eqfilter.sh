#!/bin/sh
# Runs bench_eqfilter and the numpy reference on the same image and prints
# the ratios. Builds the benchmark in Release first.
#   bench/run_eqfilter.sh [build dir, default build-release]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${1:-"$root/build-release"}
python=${PYTHON:-/usr/bin/python3}   # Debian's python3-numpy lives here

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHARLO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target bench_eqfilter >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/bench_eqfilter" --eq_dump="$work/eq" \
    --benchmark_out="$work/cpp.json" --benchmark_out_format=json --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true
echo
"$python" "$here/eqfilter_numpy.py" "$work/eq" "$work/cpp.json"
