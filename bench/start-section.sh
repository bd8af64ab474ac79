# Sourced by run.sh (its start-up section) and compare-start.sh: the kinds of
# start a player meets, the floor program beside the game, and their rows.
# Expects stats.sh sourced, and from the caller: work (a temporary folder),
# programs (the bench programs' folder), say, and for measure_start and
# report_start also game, runs, idle_ms, wake_runs, wake_idle_ms and
# fresh_folders NAME (which sets run_folder).

# write_records FOLDER: the two records a player's folder holds after the
# first start: best level 0, speed 3.
write_records() {
  printf '\0\0\0' >"$1/rec.bin"
  printf '\3\0\0' >"$1/speed.bin"
}

# drop_page_cache: every file read from disk again on the next start, as
# after a reboot or a long idle. Fails without root.
drop_page_cache() {
  sync
  echo 3 >/proc/sys/vm/drop_caches
}

# can_drop_page_cache: whether drop_page_cache works here (it drops once).
can_drop_page_cache() { [[ $(id -u) -eq 0 ]] && (drop_page_cache) 2>/dev/null; }

# floor_font: the font file the floor program opens by its path, the one
# fontconfig gives the game for its labels' family.
floor_font() { fc-match -f '%{file}' IPAGothic; }

# probe_start PROGRAM KIND IDLE_MS OUT [PROBE_OPTION...]: one start of
# PROGRAM (a game binary, or "floor") in $run_folder, of KIND: warm (records
# present), first (empty folder) or cold (records present, page cache
# dropped just before). Its figures go to OUT.
probe_start() {
  local program=$1 kind=$2 idle=$3 out=$4
  shift 4
  # The game's cache (the label font fontconfig found) is kept between its
  # starts as a player's is, made by the dropped warm-up run; a first start
  # has none yet.
  local cache=$work/game-cache
  [[ $kind == first ]] && cache=$run_folder/cache
  local target=(--game "$program" --cache-home "$cache")
  [[ $program == floor ]] && target=(--floor "$programs/bench_floor" --font "$(floor_font)")
  [[ $kind == first ]] || write_records "$run_folder/game"
  [[ $kind == cold ]] && drop_page_cache
  timeout 60 "$programs/bench_start_probe" "${target[@]}" --work "$run_folder/game" \
    --runtime "$run_folder/runtime" --idle-ms "$idle" "$@" >"$out"
}

# keep_start_figures NAME OUT: OUT's figures appended to $work/NAME.FIGURE,
# one run a line.
keep_start_figures() {
  local name=$1 out=$2
  value first_frame_ms "$out" >>"$work/$name.first_frame"
  value first_frame_on_cpu_ms "$out" >>"$work/$name.cpu"
  value first_frame_waiting_for_cpu_ms "$out" >>"$work/$name.wait"
  awk '{ printf "%.2f\n", $1 / 1024 }' <<<"$(value vm_hwm_kib "$out")" >>"$work/$name.hwm"
  value idle_ticks "$out" >>"$work/$name.idle"
  value idle_context_switches "$out" >>"$work/$name.switches"
}

# The kinds measure_start took, in order; cold only where the page cache can
# be dropped.
start_kinds=()

measure_start() {
  [[ -f $(floor_font) ]] || { echo "no font file for IPAGothic (fc-match); the floor needs one" >&2; exit 1; }
  start_kinds=(warm first)
  if can_drop_page_cache; then
    start_kinds+=(cold)
  else
    say "Cold start: skipped (dropping the page cache needs root and a writable /proc/sys/vm/drop_caches)"
  fi
  local kind program i first_run idle
  local -A binary=([game]=$game [floor]=floor)
  for kind in "${start_kinds[@]}"; do
    # Only the warm start has a warm-up, dropped: it fills the page cache, as
    # a player's earlier start did. The other kinds come after it.
    first_run=1
    [[ $kind == warm ]] && first_run=0
    say "Start-up, $kind: $((runs + 1 - first_run)) runs each of the game and the floor, alternating$(
      [[ $kind == warm ]] && echo ' (the first of each dropped)')"
    for ((i = first_run; i <= runs; i++)); do
      for program in game floor; do
        fresh_folders "start_${kind}_$program$i"
        idle=0
        [[ $kind == warm && $program == game ]] && idle=$idle_ms
        probe_start "${binary[$program]}" "$kind" "$idle" "$run_folder/out"
        ((i == 0)) && continue
        keep_start_figures "${kind}_$program" "$run_folder/out"
      done
    done
  done
  say "Wake-ups while idle: $wake_runs runs each of the game and the floor, $((wake_idle_ms / 1000)) s idle each"
  for ((i = 1; i <= wake_runs; i++)); do
    for program in game floor; do
      fresh_folders "wake_$program$i"
      probe_start "${binary[$program]}" warm "$wake_idle_ms" "$run_folder/out"
      value idle_context_switches "$run_folder/out" >>"$work/wake_$program"
    done
  done
  # A pad plugged into the sleeping game, told of as udev tells of it, in a
  # network namespace of the game's own (needs root).
  pad_arrival_measured=0
  if [[ $(id -u) -eq 0 ]]; then
    say "A pad plugged into the sleeping game: $runs runs"
    for ((i = 1; i <= runs; i++)); do
      fresh_folders "pad_arrival$i"
      write_records "$run_folder/game"
      timeout 60 "$programs/bench_pad_arrival" --game "$game" --work "$run_folder/game" \
        --runtime "$run_folder/runtime" --cache-home "$work/game-cache" >"$run_folder/out"
      value pad_found_ms "$run_folder/out" >>"$work/pad_found"
    done
    pad_arrival_measured=1
  else
    say "A pad plugged into the sleeping game: skipped (a network namespace of the game's own needs root)"
  fi
}

# One line per figure of measure_start, for run.sh's table.
report_start() {
  local kind what
  row "start to first frame, warm, records present: the game (ms)" "$work/warm_game.first_frame" "%.1f" "≤ 70" le 70
  row "… the floor, SDL2 + SDL2_ttf with the font by its path (ms)" "$work/warm_floor.first_frame" "%.1f" "" none
  ratio_row "… the game's over the floor's, median ÷ median" "$work/warm_game.first_frame" \
    "$work/warm_floor.first_frame" "≤ 1.2" 1.2
  row "… of which the game ran on a CPU (ms)" "$work/warm_game.cpu" "%.1f" "" none
  row "… of which the floor ran on a CPU (ms)" "$work/warm_floor.cpu" "%.1f" "" none
  row "… of which the game waited for a busy CPU (ms)" "$work/warm_game.wait" "%.1f" "" none
  row "memory after a warm start, VmHWM: the game (MiB)" "$work/warm_game.hwm" "%.2f" "≤ 13.5" le 13.5
  row "… the floor (MiB)" "$work/warm_floor.hwm" "%.2f" "" none
  for kind in "${start_kinds[@]:1}"; do
    case $kind in
      first) what="first start, empty folder (the game writes both records)" ;;
      cold) what="cold start, page cache dropped, records present" ;;
    esac
    if [[ $kind == first ]]; then
      row "start to first frame, $what: the game (ms)" "$work/${kind}_game.first_frame" "%.1f" "≤ 70" le 70
    else
      row "start to first frame, $what: the game (ms)" "$work/${kind}_game.first_frame" "%.1f" "" none
    fi
    row "… the floor (ms)" "$work/${kind}_floor.first_frame" "%.1f" "" none
    row "… of which the game ran on a CPU (ms)" "$work/${kind}_game.cpu" "%.1f" "" none
    row "… of which the floor ran on a CPU (ms)" "$work/${kind}_floor.cpu" "%.1f" "" none
    row "… memory after it, VmHWM: the game (MiB)" "$work/${kind}_game.hwm" "%.2f" "" none
    row "… the floor (MiB)" "$work/${kind}_floor.hwm" "%.2f" "" none
  done
  row "CPU while idle on the title screen ($((idle_ms / 1000)) s, ticks)" "$work/warm_game.idle" "%d" "0" le 0
  row "wake-ups while idle on the title screen, no pad: context switches in $((wake_idle_ms / 1000)) s, the game" \
    "$work/wake_game" "%d" "0" le 0
  row "… the floor" "$work/wake_floor" "%d" "" none
  if ((pad_arrival_measured)); then
    row "a pad plugged in while the game sleeps: udev's news to the pad open (ms)" "$work/pad_found" "%.2f" \
      "≤ 200" le 200
  fi
}
