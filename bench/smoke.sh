#!/usr/bin/env bash
# CTest's quick check that every bench program still builds and runs: one
# short iteration each, under a private Xvfb. It checks that they work, not
# how fast; bench/run.sh does the measuring.
#   smoke.sh PROGRAM_FOLDER GAME_BINARY SOUND_FOLDER WITH_XVFB
set -euo pipefail
programs=$1 game=$2 sounds=$3 with_xvfb=$4
# The script runs again under pellamo_with_xvfb, which starts the Xvfb the
# way the tests start theirs.
[[ -n ${PELLAMO_BENCH_ON_XVFB:-} ]] || PELLAMO_BENCH_ON_XVFB=1 exec "$with_xvfb" "$0" "$@"

work=$(mktemp -d /tmp/pellamo-bench-smoke.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/game" "$work/runtime" "$work/round/game" "$work/round/runtime"
chmod 700 "$work/runtime" "$work/round/runtime"
cp "$sounds"/[1-4].wav "$work/round/game/"
printf '\0\0\0' >"$work/round/game/speed.bin"

# expect KEY FILE: fails the test when the program did not report KEY.
expect() { grep -q "^$1 " "$2" || { echo "missing '$1' in:"; cat "$2"; exit 1; }; }

"$programs/bench_start_probe" --game "$game" --work "$work/game" --runtime "$work/runtime" \
  --settle-ms 0 --idle-ms 200 >"$work/start"
expect first_frame_ms "$work/start"
expect idle_ticks "$work/start"
expect idle_context_switches "$work/start"

# The floor program, through the same probe, with its font by path.
mkdir -p "$work/floor/game" "$work/floor/runtime"
chmod 700 "$work/floor/runtime"
"$programs/bench_start_probe" --floor "$programs/bench_floor" --font "$(fc-match -f '%{file}' IPAGothic)" \
  --work "$work/floor/game" --runtime "$work/floor/runtime" --settle-ms 0 --idle-ms 200 >"$work/floor/out"
expect first_frame_ms "$work/floor/out"
expect idle_context_switches "$work/floor/out"
# A game's option is refused rather than ignored: the figure would not be one.
status=0
"$programs/bench_start_probe" --floor "$programs/bench_floor" --font /nonexistent --pad 1 \
  --work "$work/floor/game" --runtime "$work/floor/runtime" 2>/dev/null || status=$?
((status == 2)) || { echo "bench_start_probe --floor took --pad 1 (status $status)"; exit 1; }
# It writes no records: nothing of the game's runs in it.
[[ -z $(ls -A "$work/floor/game") ]] || { echo "the floor program wrote into its folder:"; ls -A "$work/floor/game"; exit 1; }

mkdir -p "$work/pad/game" "$work/pad/runtime"
chmod 700 "$work/pad/runtime"
cp "$sounds"/[1-4].wav "$work/pad/game/"
printf '\0\0\0' >"$work/pad/game/speed.bin"
"$programs/bench_input_latency" --game "$game" --work "$work/pad/game" --runtime "$work/pad/runtime" \
  --input pad --rounds 1 >"$work/pad/out"
expect to_answer_sound_ms "$work/pad/out"

"$programs/bench_timer_lateness" --speed 0 --firings 8 >"$work/timer"
expect lateness_p99_ms "$work/timer"

SDL_AUDIODRIVER=dummy "$programs/bench_round_timers" --speed 0 --rounds 2 --sounds "$sounds" >"$work/frames"
expect round_end_median_ms "$work/frames"

SDL_AUDIODRIVER=dummy "$programs/bench_sound_latency" --sounds "$sounds" --plays 1 >"$work/sound"
expect input_to_sound_median_ms "$work/sound"

"$programs/bench_server_sound_latency" --server pulseaudio --plays 2 >"$work/server_sound"
expect input_to_sound_median_ms "$work/server_sound"

"$programs/bench_handler_cost" >"$work/cost"
expect "handler_cost" "$work/cost"

"$programs/bench_round_allocations" >"$work/alloc"
expect handler_allocations_level500 "$work/alloc"

SDL_AUDIODRIVER=dummy "$programs/bench_round_malloc_probe" --game "$game" \
  --shim "$programs/libpellamo_malloc_count.so" --work "$work/round/game" --runtime "$work/round/runtime" >"$work/round/out"
expect round_allocations "$work/round/out"

echo "all bench programs ran"
