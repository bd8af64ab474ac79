#!/usr/bin/env bash
# Pellamo's benchmarks in one command. Builds the Release game and the bench
# programs in their own folder, starts a private Xvfb, measures every figure
# several times and prints the machine and a Markdown table of median, min
# and max against each target (also saved as bench-report.md in the build
# folder). See bench/README.md for what each figure means.
#
#   bench/run.sh [--runs N] [--quick] [--only start] [--build-dir DIR]
#
#   --runs N        runs per wall-clock figure (default 7)
#   --quick         fewer runs and firings, shorter idling: a rough look (~15 minutes here)
#   --only start    only the start-up section (start-section.sh): the game
#                   beside the floor program, warm, first and cold, and idle
#   --build-dir DIR build folder (default: build-bench/ beside bench/)
set -euo pipefail

bench_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source_dir=$(dirname "$bench_dir")
build_dir=$source_dir/build-bench
all_options=("$@")  # for the run again on Xvfb, after the loop below shifts them away
runs=7
timer_runs=3
timer_firings=100  # per speed and run: 25 rounds of the four timers
round_timer_rounds=20  # per speed and run, won and lost in turn
idle_ms=10000
wake_runs=3  # per program, of wake_idle_ms each
wake_idle_ms=30000
only=""
malloc_runs=5
input_runs=3
input_rounds=12
while [[ $# -gt 0 ]]; do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    --quick) runs=3; timer_runs=1; timer_firings=40; round_timer_rounds=6; idle_ms=3000; wake_runs=1; wake_idle_ms=10000
      malloc_runs=2; input_runs=1; input_rounds=6; shift ;;
    --only)
      [[ ${2:-} == start ]] || { echo "--only takes start" >&2; exit 2; }
      only=$2; shift 2 ;;
    --build-dir) build_dir=$2; shift 2 ;;
    -h|--help) sed -n '2,14p' "$0"; exit 0 ;;
    *) echo "unknown option $1 (try --help)" >&2; exit 2 ;;
  esac
done

source "$bench_dir/stats.sh"
source "$bench_dir/start-section.sh"

say() { echo "== $*" >&2; }

if [[ -z ${PELLAMO_BENCH_ON_XVFB:-} ]]; then
  say "Building the Release game and the bench programs in $build_dir"
  cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DPELLAMO_BENCH=ON -DPELLAMO_TESTS=OFF >/dev/null
  cmake --build "$build_dir" -j "$(nproc)" --target pellamo_bench >/dev/null
  # The rest runs again on a private Xvfb, started the way the tests start theirs.
  PELLAMO_BENCH_ON_XVFB=1 exec "$build_dir/tests/support/pellamo_with_xvfb" "$0" "${all_options[@]}"
fi

game=$build_dir/app/pellamo
programs=$build_dir/bench
work=$(mktemp -d /tmp/pellamo-bench.XXXXXX)
cleanup() { rm -rf "$work"; }
trap cleanup EXIT
load_before=$(cut -d' ' -f1-3 /proc/loadavg)

# fresh_folders NAME: a new game folder and lock folder for one run, so runs
# never share records or the single-instance lock.
fresh_folders() {
  run_folder=$work/$1
  mkdir -p "$run_folder/game" "$run_folder/runtime"
  chmod 700 "$run_folder/runtime"
}

# report_heading: the machine and the table's head.
report_heading() {
  echo "### Pellamo benchmarks"
  echo
  echo "Machine: $(nproc) cores, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)," \
    "Debian $(cat /etc/debian_version), Linux $(uname -r); load average $load_before before," \
    "$load_after after. Audio: SDL's dummy driver."
  echo
  echo "| figure | median | min | max | runs | target | met |"
  echo "|---|---|---|---|---|---|---|"
}

# finish REPORT...: the heading and each REPORT's rows, printed and saved as
# bench-report.md, and the raw figures kept for a closer look (one file per
# figure, one run a line) in bench-data/.
finish() {
  { report_heading; for part in "$@"; do "$part"; done; } | tee "$build_dir/bench-report.md"
  rm -rf "$build_dir/bench-data"
  mkdir -p "$build_dir/bench-data"
  find "$work" -maxdepth 1 -type f ! -name 'pellamo.stripped' -exec cp {} "$build_dir/bench-data/" \;
  [[ -d $work/callgrind1 ]] && cp -r "$work"/callgrind1 "$build_dir/bench-data/"
  say "Raw figures: $build_dir/bench-data; this table: $build_dir/bench-report.md"
}

# ---- start-up, memory and idle CPU, from outside the game, beside the floor ----
measure_start
if [[ $only == start ]]; then
  load_after=$(cut -d' ' -f1-3 /proc/loadavg)
  finish report_start
  exit 0
fi

# ---- idle CPU with a gamepad connected and the window focused ----
# An evdev pad; a PlayStation pad read through hidraw, which reports every
# 4 ms; SDL's pair of Joy-Cons, which has no node of its own (PadNodeOption.h).
pad_nodes=(evdev hidraw joycons)
say "Idle CPU with a gamepad (${pad_nodes[*]}): $runs runs of $((idle_ms / 1000 + 2)) s each"
for node in "${pad_nodes[@]}"; do
  for ((i = 1; i <= runs; i++)); do
    fresh_folders "padidle_$node$i"
    out=$run_folder/out
    timeout 60 "$programs/bench_start_probe" --game "$game" --work "$run_folder/game" \
      --runtime "$run_folder/runtime" --idle-ms "$idle_ms" --pad 1 --pad-node "$node" >"$out"
    value idle_ticks "$out" >>"$work/idle_pad_$node"
  done
done

# ---- a key beside a gamepad: to the round screen, the lit answer, its sound ----
say "Key and gamepad (${pad_nodes[*]}) to screen and sound: $input_runs runs of $input_rounds rounds each"
# Also a key with a desktop screen saver service that answers 600 ms late, as
# a busy desktop shell does: the round must not wait for it.
for input in key "${pad_nodes[@]/#/pad_}" key_slowsaver; do
  for ((i = 1; i <= input_runs; i++)); do
    fresh_folders "input_$input$i"
    cp "$source_dir"/sound/default/[1-4].wav "$run_folder/game/"
    printf '\0\0\0' >"$run_folder/game/speed.bin"  # speed 0 keeps the rounds short
    out=$run_folder/out
    pad_options=()
    [[ $input == pad_* ]] && pad_options=(--pad-node "${input#pad_}")
    [[ $input == key_slowsaver ]] && pad_options=(--screensaver-delay-ms 600)
    timeout 300 "$programs/bench_input_latency" --game "$game" --work "$run_folder/game" \
      --runtime "$run_folder/runtime" --input "${input%%_*}" "${pad_options[@]}" --rounds "$input_rounds" >"$out"
    for figure in to_round_screen_ms to_answer_lit_ms to_answer_sound_ms; do
      awk -v key=$figure '$1 == key { print $2 }' "$out" >"$out.$figure"
      summarize "$out.$figure" | cut -d' ' -f1 >>"$work/${input}_$figure"
    done
  done
done

# ---- start-up and memory on a desktop that draws at 2x (Xft.dpi 192) ----
say "Start-up and memory at 2x (Xft.dpi 192), records present: 1 warm-up run (dropped) + $runs runs"
xrdb -nocpp -merge <<<"Xft.dpi: 192"
for ((i = 0; i <= runs; i++)); do
  fresh_folders "start2x$i"
  write_records "$run_folder/game"
  out=$run_folder/out
  timeout 60 "$programs/bench_start_probe" --game "$game" --work "$run_folder/game" \
    --runtime "$run_folder/runtime" --cache-home "$work/game-cache" --idle-ms 0 --scale 2 >"$out"
  ((i == 0)) && continue
  value first_frame_ms "$out" >>"$work/first_frame_2x"
  awk '{ printf "%.2f\n", $1 / 1024 }' <<<"$(value vm_hwm_kib "$out")" >>"$work/hwm_2x"
done
xrdb -remove

# ---- start-up as a user whose home cannot be written (nobody) ----
# Such a user once waited 3 s for dbus-launch; the folders are handed to it.
if [[ $(id -u) -eq 0 ]] && getent passwd nobody >/dev/null; then
  say "Start-up as nobody (HOME $(getent passwd nobody | cut -d: -f6)), records present: 1 warm-up run (dropped) + $runs runs"
  chmod 711 "$work"
  for ((i = 0; i <= runs; i++)); do
    fresh_folders "nobody$i"
    write_records "$run_folder/game"
    chmod 711 "$run_folder"
    chown -R nobody: "$run_folder/game" "$run_folder/runtime"
    out=$run_folder/out
    timeout 60 "$programs/bench_start_probe" --game "$game" --work "$run_folder/game" \
      --runtime "$run_folder/runtime" --user nobody --settle-ms 0 --idle-ms 0 >"$out"
    ((i == 0)) && continue
    value first_frame_ms "$out" >>"$work/first_frame_nobody"
  done
else
  say "Start-up as nobody: skipped (needs root and a user nobody)"
fi

# timer_samples FILE SPEEDS PROGRAM ARGS...: PROGRAM's samples at each of the
# SPEEDS (one word, space-separated), appended to FILE.
timer_samples() {
  local file=$1 speeds=$2 program=$3
  shift 3
  for speed in $speeds; do
    timeout 300 "$programs/$program" --speed "$speed" "$@" --samples "$file" >/dev/null
  done
}
# median_and_p99 SAMPLES NAME: one run's median and p99, appended to the
# figures NAME_median and NAME_p99.
median_and_p99() {
  summarize "$1" | cut -d' ' -f1 >>"$work/$2_median"
  percentile 99 "$1" >>"$work/$2_p99"
}

# ---- timer lateness, in-process through the toolkit ----
say "Timer lateness: $timer_runs runs of $timer_firings firings at speed 0 and at speed 9"
for ((i = 1; i <= timer_runs; i++)); do
  samples=$work/timer$i
  timer_samples "$samples" "0 9" bench_timer_lateness --firings "$timer_firings"
  awk '{ print $2 }' "$samples" >"$samples.own"
  median_and_p99 "$samples" late
  median_and_p99 "$samples.own" own
done

# ---- each timer's frame in the real game window ----
say "Timer to frame in the game window: $timer_runs runs of $round_timer_rounds rounds at speed 0 and at speed 6"
for ((i = 1; i <= timer_runs; i++)); do
  samples=$work/frames$i
  timer_samples "$samples" "0 6" bench_round_timers --rounds "$round_timer_rounds" --sounds "$source_dir/sound/default"
  awk '$2 == "round_end" { print $1 }' "$samples" >"$samples.end"
  awk '$2 != "round_end" { print $1 }' "$samples" >"$samples.others"
  median_and_p99 "$samples.end" frame_end
  median_and_p99 "$samples.others" frame_others
done

# ---- input to sound, in-process through the sound room ----
say "Input to sound: $runs runs of 12 plays on SDL's dummy audio driver"
mkdir -p "$work/sounds"
cp "$source_dir"/sound/default/[1-4].wav "$work/sounds/"
for ((i = 1; i <= runs; i++)); do
  out=$work/sound$i
  SDL_AUDIODRIVER=dummy timeout 60 "$programs/bench_sound_latency" --sounds "$work/sounds" --plays 12 >"$out"
  value input_to_sound_median_ms "$out" >>"$work/sound"
  awk -v b="$(value buffer_ms "$out")" '{ printf "%.3f\n", $1 + b }' <<<"$(value play_to_first_buffer_max_ms "$out")" \
    >>"$work/sound_worst"
done
sound_buffer_ms=$(value buffer_ms "$out")
sound_buffer_frames=$(value buffer_frames "$out")

# ---- input to sound through real sound servers, which the bench starts ----
# server, driver, and PipeWire's graph step forced in frames (0: the graph's
# own choice; 1024 and 2048 as a Bluetooth headset runs it, up to PipeWire's
# longest, 8192)
server_sound_cases=("pulseaudio default 0" "pipewire default 0" "pipewire pipewire 0"
  "pipewire default 1024" "pipewire pipewire 1024" "pipewire default 2048" "pipewire pipewire 2048"
  "pipewire default 4096" "pipewire pipewire 4096" "pipewire default 8192" "pipewire pipewire 8192")
say "Input to sound through PulseAudio and PipeWire: $runs runs of 24 plays each"
for case in "${server_sound_cases[@]}"; do
  read -r server driver step <<<"$case"
  driver_option=()
  [[ $driver == default ]] || driver_option=(--driver "$driver")
  for ((i = 1; i <= runs; i++)); do
    out=$work/server_sound_${server}_${driver}_$step$i
    timeout 120 "$programs/bench_server_sound_latency" --server "$server" "${driver_option[@]}" --step "$step" \
      --plays 24 >"$out"
    value input_to_sound_median_ms "$out" >>"$work/server_sound_${server}_${driver}_$step"
    value input_to_sound_max_ms "$out" >>"$work/server_sound_${server}_${driver}_${step}_worst"
  done
done

# ---- instructions per handler, under callgrind ----
say "Instructions per handler: callgrind, 3 runs"
# change LABEL FILE: percent change of a handler's instructions from level 0 to 500.
change() {
  awk -v a="L0 $1" -v b="L500 $1" -F'\t' '$1 == a { x = $2 } $1 == b { y = $2 }
    END { printf "%.1f\n", (y - x) * 100 / x }' "$2"
}
# largest_change FILE LABEL...: the largest absolute change among the handlers.
largest_change() {
  local file=$1; shift
  for label in "$@"; do change "$label" "$file"; done |
    awk '{ v = $1 < 0 ? -$1 : $1; if (NR == 1 || v > m) { m = v; s = $1 } } END { print s }'
}
note_handlers=("Timer1Timer first" "Timer2Timer first" "Timer1Timer last" "Timer2Timer last"
  "Timer1Timer to PLAY" "Answer first" "Timer3Timer first" "Answer last" "Answer wrong")
for ((i = 1; i <= 3; i++)); do
  folder=$work/callgrind$i
  mkdir -p "$folder"
  (cd "$folder" && valgrind --tool=callgrind --callgrind-out-file="$folder/cg" \
    "$programs/bench_handler_cost" >"$folder/out" 2>"$folder/valgrind.log")
  # One dump per measured call: its label and its instruction total.
  for dump in "$folder"/cg.*; do
    label=$(sed -n 's/^desc: Trigger: Client Request: //p' "$dump")
    [[ -n $label ]] && printf '%s\t%s\n' "$label" "$(awk '$1 == "totals:" { print $2 }' "$dump")"
  done | sort >"$folder/costs"
  largest_change "$folder/costs" "${note_handlers[@]}" >>"$work/cost_note"
  largest_change "$folder/costs" "Timer3Timer last" "Timer4Timer" >>"$work/cost_end"
  change StartRound "$folder/costs" >>"$work/cost_start"
  # The whole round's instructions per event, at each level.
  events0=$(awk '$1 == "events" && $2 == "L0" { print $3 }' "$folder/out")
  events500=$(awk '$1 == "events" && $2 == "L500" { print $3 }' "$folder/out")
  awk -F'\t' -v e0="$events0" -v e500="$events500" \
    '$1 == "L0 whole round" { x = $2 / e0 } $1 == "L500 whole round" { y = $2 / e500 }
     END { printf "%.1f\n", (y - x) * 100 / x }' "$folder/costs" >>"$work/cost_round"
done
costs=$work/callgrind1/costs

# ---- allocations during a round ----
say "Allocations: the game's handlers (3 runs), the whole game under Xvfb ($malloc_runs runs)"
for ((i = 1; i <= 3; i++)); do
  out=$work/alloc$i
  "$programs/bench_round_allocations" >"$out"
  value handler_allocations_level0 "$out" >>"$work/alloc0"
  value handler_allocations_level500 "$out" >>"$work/alloc500"
done
for ((i = 1; i <= malloc_runs; i++)); do
  fresh_folders "malloc$i"
  cp "$work"/sounds/*.wav "$run_folder/game/"
  # Speed 0, the fastest, keeps the round short; the allocations do not depend on it.
  printf '\0\0\0' >"$run_folder/game/speed.bin"
  out=$run_folder/out
  SDL_AUDIODRIVER=dummy timeout 120 "$programs/bench_round_malloc_probe" --game "$game" \
    --shim "$programs/libpellamo_malloc_count.so" --work "$run_folder/game" --runtime "$run_folder/runtime" >"$out"
  value round_allocations "$out" >>"$work/malloc"
  value round_allocated_kib "$out" >>"$work/malloc_kib"
done

# ---- memory of a round with hostile pad sounds ----
# write_wav FILE RATE CHANNELS BITS DATA_BYTES: a PCM WAV header claiming that
# layout, followed by DATA_BYTES of noise.
write_wav() { "$programs/bench_write_wave" "$@"; }
say "Memory of a round with hostile pad sounds: $malloc_runs runs"
for ((i = 1; i <= malloc_runs; i++)); do
  fresh_folders "hostile$i"
  write_wav "$run_folder/game/1.wav" 1 1 16 4800                    # 1 Hz: 40 minutes, once 2 GB
  write_wav "$run_folder/game/2.wav" 44100 9 16 $((9 * 2 * 4410))   # nine channels
  write_wav "$run_folder/game/3.wav" 8000 1 16 $((2 * 8000 * 11))   # 11 s
  write_wav "$run_folder/game/4.wav" 44100 1 16 $((4 * 1024 * 1024 - 44))  # the largest file read: 47 s
  printf '\0\0\0' >"$run_folder/game/speed.bin"
  out=$run_folder/out
  SDL_AUDIODRIVER=dummy timeout 120 "$programs/bench_round_malloc_probe" --game "$game" \
    --shim "$programs/libpellamo_malloc_count.so" --work "$run_folder/game" --runtime "$run_folder/runtime" >"$out"
  awk '{ printf "%.2f\n", $1 / 1024 }' <<<"$(value vm_hwm_kib "$out")" >>"$work/hwm_hostile"
done

# ---- binary size ----
say "Binary size"
strip -o "$work/pellamo.stripped" "$game"
stat -c %s "$work/pellamo.stripped" | awk '{ printf "%.1f\n", $1 / 1000 }' >"$work/size"
art_object=$(find "$build_dir/window/art" -name 'EmbeddedFiles.cpp.o' | head -n 1)
size -A "$art_object" | awk '$1 ~ /^\.rodata/ { s += $2 } END { printf "%.1f\n", s / 1000 }' >"$work/size_art"

load_after=$(cut -d' ' -f1-3 /proc/loadavg)

# ---- the report ----
# report_rest: every figure after the start-up section's.
report_rest() {
  if [[ -s $work/first_frame_nobody ]]; then
    read -r normal_ms _ < <(summarize "$work/warm_game.first_frame")
    row "start to first frame as nobody, HOME not writable, records present (ms)" "$work/first_frame_nobody" "%.1f" \
      "≤ 2 × the game's warm start" le "$(awk -v m="$normal_ms" 'BEGIN { print 2 * m }')"
  fi
  row "start to first frame at 2x, Xft.dpi 192, records present (ms)" "$work/first_frame_2x" "%.1f" "≤ 70" le 70
  row "memory after start at 2x, VmHWM (MiB)" "$work/hwm_2x" "%.2f" "≤ 16" le 16
  row "memory after a round with hostile pad sounds, VmHWM (MiB)" "$work/hwm_hostile" "%.2f" "≤ 32" le 32
  row "CPU while idle with a gamepad connected, window focused (ticks)" "$work/idle_pad_evdev" "%d" "0" le 0
  row "… with a PlayStation pad read through hidraw, reporting every 4 ms (ticks)" "$work/idle_pad_hidraw" "%d" "0" le 0
  row "… with SDL's pair of Joy-Cons, no node of its own (ticks)" "$work/idle_pad_joycons" "%d" "0" le 0
  for figure in "to_round_screen_ms:Return / A on the title screen to the round screen on screen" \
    "to_answer_lit_ms:arrow key / D-pad in PLAY to the lit pad on screen" \
    "to_answer_sound_ms:arrow key / D-pad in PLAY to its first sound out of the game"; do
    name=${figure%%:*}
    read -r key_ms _ < <(summarize "$work/key_$name")
    row "${figure#*:}, key, median of $input_rounds (ms)" "$work/key_$name" "%.2f" "" none
    [[ $name == to_round_screen_ms ]] &&
      row "… key, with a screen saver service answering 600 ms late (ms)" "$work/key_slowsaver_$name" "%.2f" \
        "≤ key + 2" le "$(awk -v k="$key_ms" 'BEGIN { print k + 2 }')"
    for node in "${pad_nodes[@]}"; do
      row "… gamepad, $node (ms)" "$work/pad_${node}_$name" "%.2f" "≤ key + 2" le \
        "$(awk -v k="$key_ms" 'BEGIN { print k + 2 }')"
    done
  done
  row "timer lateness, median of $((2 * timer_firings)) firings (ms)" "$work/late_median" "%.3f" "≤ 0.5" le 0.5
  row "timer lateness, p99 (ms)" "$work/late_p99" "%.3f" "≤ 1" le 1
  row "… less the time spent waiting for a CPU, median (ms)" "$work/own_median" "%.3f" "" none
  row "… less the time spent waiting for a CPU, p99 (ms)" "$work/own_p99" "%.3f" "" none
  row "round-ending timer (Timer3 last, Timer4) to title screen on screen, median (ms)" "$work/frame_end_median" "%.3f" "≤ 1" le 1
  row "… p99 (ms)" "$work/frame_end_p99" "%.3f" "" none
  row "every other timer to its frame on screen, median (ms)" "$work/frame_others_median" "%.3f" "≤ 1" le 1
  row "… p99 (ms)" "$work/frame_others_p99" "%.3f" "" none
  row "input to sound, median of 12 plays (ms; ${sound_buffer_frames}-frame buffer = ${sound_buffer_ms} ms)" \
    "$work/sound" "%.2f" "≤ 12" le 12
  row "input to sound, worst play of a run (ms)" "$work/sound_worst" "%.2f" "" none
  for case in "${server_sound_cases[@]}"; do
    read -r server driver step <<<"$case"
    if ((step == 0)); then
      row "input to sound through $server, $driver driver, to the null sink's monitor, median of 24 (ms)" \
        "$work/server_sound_${server}_${driver}_0" "%.2f" "≤ 20" le 20
    else
      # PipeWire alone takes a few of its steps to the monitor, so the only
      # target is that SDL's own driver is no slower than the PulseAudio
      # service but for its buffer, rounded up to a power of two at 44.1 kHz
      # (up to 3.8 ms at a step of 2048, 15 ms at 8192): 5 ms a 2048 frames.
      figure="… in steps of $step frames (as a Bluetooth headset), $driver driver, median of 24 (ms)"
      if [[ $driver == default ]]; then
        row "$figure" "$work/server_sound_${server}_default_$step" "%.2f" "" none
      else
        read -r service_ms _ < <(summarize "$work/server_sound_${server}_default_$step")
        allowance=$((5 * step / 2048 > 5 ? 5 * step / 2048 : 5))
        row "$figure" "$work/server_sound_${server}_${driver}_$step" "%.2f" "≤ default driver's + $allowance" le \
          "$(awk -v d="$service_ms" -v a="$allowance" 'BEGIN { print d + a }')"
      fi
    fi
    row "… worst play of a run (ms)" "$work/server_sound_${server}_${driver}_${step}_worst" "%.2f" "" none
  done
  row "instructions per note/answer handler, level 500 vs 0 (largest change, %)" "$work/cost_note" "%+.1f" "± 5" abs_le 5
  row "instructions per round-ending handler (Timer3 last, Timer4), 500 vs 0 (%)" "$work/cost_end" "%+.1f" "± 5" abs_le 5
  row "instructions of StartRound, 500 vs 0 (%)" "$work/cost_start" "%+.1f" "± 5" abs_le 5
  row "instructions per event over a whole round, 500 vs 0 (%)" "$work/cost_round" "%+.1f" "± 5" abs_le 5
  row "allocations by the handlers, won + lost round at level 0" "$work/alloc0" "%d" "0" le 0
  row "allocations by the handlers, won + lost round at level 500" "$work/alloc500" "%d" "0" le 0
  row "allocations by the whole game, one won level-0 round" "$work/malloc" "%d" "0" le 0
  row "… bytes allocated in that round (KiB)" "$work/malloc_kib" "%.1f" "" none
  row "binary size, stripped (kB)" "$work/size" "%.1f" "≤ 400" le 400
  row "… of which the embedded pictures (kB)" "$work/size_art" "%.1f" "" none
  echo
  echo "Instructions per handler call (callgrind, do-nothing host):"
  echo
  echo "| handler | level 0 | level 500 | change |"
  echo "|---|---|---|---|"
  awk -F'\t' '{ split($1, p, " "); level = p[1]; sub(/^L[0-9]+ /, "", $1); n[$1] = 1; c[level, $1] = $2 }
    END { for (h in n) if (h != "whole round")
      printf "| %s | %d | %d | %+.1f %% |\n", h, c["L0", h], c["L500", h], (c["L500", h] - c["L0", h]) * 100 / c["L0", h] }' \
    "$costs" | sort
  awk -F'\t' -v e0="$events0" -v e500="$events500" '$1 == "L0 whole round" { x = $2 / e0 }
    $1 == "L500 whole round" { y = $2 / e500 }
    END { printf "| whole round, per event (%d and %d events) | %.1f | %.1f | %+.1f %% |\n", e0, e500, x, y, (y - x) * 100 / x }' \
    "$costs"
}

finish report_start report_rest
