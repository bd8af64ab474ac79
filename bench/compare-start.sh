#!/usr/bin/env bash
# Start-up of this tree's game beside another commit's, in alternating runs
# under one private Xvfb, so that both meet the same machine load: first
# frame, peak memory, CPU and wake-ups while idle, from bench_start_probe,
# for the usual start (records present) and for the first start (an empty
# folder) apart. For a change
# that adds to start-up (the gamepad layer did), the rows to put beside the
# full table of run.sh.
#
#   bench/compare-start.sh [--base REV] [--runs N] [--idle-ms MS] [--build-dir DIR]
#
#   --base REV      the commit to compare with (default main)
#   --runs N        runs of each game and kind of start (default 7), after one
#                   dropped warm-up run each
#   --idle-ms MS    idling time for the CPU figure (default 10000)
#   --build-dir DIR build folder (default: build-bench/ beside bench/); the
#                   base commit is built in DIR/base-build from DIR/base-src
set -euo pipefail

bench_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source_dir=$(dirname "$bench_dir")
build_dir=$source_dir/build-bench
all_options=("$@")
base=main
runs=7
idle_ms=10000
while [[ $# -gt 0 ]]; do
  case $1 in
    --base) base=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --idle-ms) idle_ms=$2; shift 2 ;;
    --build-dir) build_dir=$2; shift 2 ;;
    -h|--help) sed -n '2,17p' "$0"; exit 0 ;;
    *) echo "unknown option $1 (try --help)" >&2; exit 2 ;;
  esac
done

source "$bench_dir/stats.sh"
source "$bench_dir/start-section.sh"

say() { echo "== $*" >&2; }

base_build=$build_dir/base-build
if [[ -z ${PELLAMO_BENCH_ON_XVFB:-} ]]; then
  base_commit=$(git -C "$source_dir" rev-parse --short "$base")
  # A commit's game does not change: built once, it is kept for the next run.
  if [[ ! -x $base_build/app/pellamo || $(cat "$build_dir/base-commit" 2>/dev/null) != "$base_commit" ]]; then
    say "Building the Release game of $base in $base_build"
    base_source=$build_dir/base-src
    rm -rf "$base_source" "$base_build"
    mkdir -p "$base_source"
    git -C "$source_dir" archive "$base" | tar -x -C "$base_source"
    cmake -S "$base_source" -B "$base_build" -DCMAKE_BUILD_TYPE=Release -DPELLAMO_TESTS=OFF >/dev/null
    cmake --build "$base_build" -j "$(nproc)" --target pellamo >/dev/null
    echo "$base_commit" >"$build_dir/base-commit"
  fi
  say "Building this tree's Release game and the probe in $build_dir"
  cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DPELLAMO_BENCH=ON -DPELLAMO_TESTS=OFF >/dev/null
  cmake --build "$build_dir" -j "$(nproc)" --target pellamo bench_start_probe pellamo_with_xvfb >/dev/null
  PELLAMO_BENCH_ON_XVFB=1 exec "$build_dir/tests/support/pellamo_with_xvfb" "$0" "${all_options[@]}"
fi

work=$(mktemp -d /tmp/pellamo-compare.XXXXXX)
cleanup() { rm -rf "$work"; }
trap cleanup EXIT
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
base_commit=$(cat "$build_dir/base-commit")
this_commit=$(git -C "$source_dir" rev-parse --short HEAD)$(git -C "$source_dir" diff --quiet HEAD || echo "+changes")

programs=$build_dir/bench
# The usual start first, after a dropped warm-up run of each game that fills
# the page cache; then the first start, which writes both records.
for kind in warm first; do
  first_run=1
  [[ $kind == warm ]] && first_run=0
  say "Start-up, $kind: $((runs + 1 - first_run)) runs of each, alternating$(
    [[ $kind == warm ]] && echo ' (the first of each dropped)')"
  for ((i = first_run; i <= runs; i++)); do
    for which in base this; do
      game=$build_dir/app/pellamo
      [[ $which == base ]] && game=$base_build/app/pellamo
      run_folder=$work/$kind$which$i
      mkdir -p "$run_folder/game" "$run_folder/runtime"
      chmod 700 "$run_folder/runtime"
      idle=0
      [[ $kind == warm ]] && idle=$idle_ms
      probe_start "$game" "$kind" "$idle" "$run_folder/out"
      ((i == 0)) && continue
      keep_start_figures "${kind}_$which" "$run_folder/out"
    done
  done
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

median() { summarize "$1" | cut -d' ' -f1; }

report() {
  echo "### Start-up, $this_commit beside $base_commit"
  echo
  echo "Machine: $(nproc) cores, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)," \
    "Debian $(cat /etc/debian_version); load average $load_before before, $load_after after."
  echo
  echo "| figure | median | min | max | runs | target | met |"
  echo "|---|---|---|---|---|---|---|"
  local frame_limit first_limit hwm_limit
  frame_limit=$(awk -v m="$(median "$work/warm_base.first_frame")" 'BEGIN { print 1.05 * m }')
  first_limit=$(awk -v m="$(median "$work/first_base.first_frame")" 'BEGIN { print 1.05 * m }')
  hwm_limit=$(awk -v m="$(median "$work/warm_base.hwm")" 'BEGIN { print m + 1 }')
  row "start to first frame, warm, records present, $base_commit (ms)" "$work/warm_base.first_frame" "%.1f" "" none
  row "start to first frame, warm, records present, $this_commit (ms)" "$work/warm_this.first_frame" "%.1f" \
    "≤ 1.05 × the above" le "$frame_limit"
  row "… of which $base_commit ran on a CPU (ms)" "$work/warm_base.cpu" "%.1f" "" none
  row "… of which $this_commit ran on a CPU (ms)" "$work/warm_this.cpu" "%.1f" "" none
  row "memory after a warm start, VmHWM, $base_commit (MiB)" "$work/warm_base.hwm" "%.2f" "" none
  row "memory after a warm start, VmHWM, $this_commit (MiB)" "$work/warm_this.hwm" "%.2f" "≤ the above + 1" le \
    "$hwm_limit"
  row "CPU while idle ($((idle_ms / 1000)) s, ticks), $base_commit" "$work/warm_base.idle" "%d" "0" le 0
  row "CPU while idle ($((idle_ms / 1000)) s, ticks), $this_commit" "$work/warm_this.idle" "%d" "0" le 0
  row "context switches while idle ($((idle_ms / 1000)) s, all threads), $base_commit" "$work/warm_base.switches" \
    "%d" "" none
  row "context switches while idle ($((idle_ms / 1000)) s, all threads), $this_commit" "$work/warm_this.switches" \
    "%d" "0" le 0
  row "start to first frame, first start, empty folder, $base_commit (ms)" "$work/first_base.first_frame" "%.1f" "" none
  row "start to first frame, first start, empty folder, $this_commit (ms)" "$work/first_this.first_frame" "%.1f" \
    "≤ 1.05 × the above" le "$first_limit"
}

report | tee "$build_dir/compare-start-report.md"
say "This table: $build_dir/compare-start-report.md"
