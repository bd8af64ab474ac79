# Helpers shared by the packaging tests: messages, a scratch folder cleaned up
# on exit, the private display, and waiting for the game's window.
# Sourced, not run; every test script runs under `set -euo pipefail`.

say() { printf '%s\n' "$*"; }
checked() { printf 'ok [%ss]: %s\n' "$SECONDS" "$*"; }
fail() {
  printf 'FAIL: %s\n' "$*" >&2
  exit 1
}

# Commands the tests run on exit, last registered first.
cleanup_steps=()
on_exit() { cleanup_steps=("$1" "${cleanup_steps[@]}"); }
run_cleanup() {
  local status=$? step
  for step in "${cleanup_steps[@]}"; do eval "$step" || true; done
  exit "$status"
}
trap run_cleanup EXIT
# Any command that stops a test through `set -e`, in a function too, says
# which one it was.
set -E
trap 'fail "line $LINENO of $(basename "$0"): \`$BASH_COMMAND\` failed"' ERR

# A test may set `deadline` (seconds since it started) a little inside its
# ctest TIMEOUT, since ctest's kill skips the cleanup above; this runs a
# command that must end by then.
run_within_deadline() {
  local left=$((deadline - SECONDS))
  ((left > 0)) || fail "out of time before: $*"
  timeout --kill-after=5 "$left" "$@"
}

work=$(mktemp -d "${TMPDIR:-/tmp}/pellamo-packaging.XXXXXX")
on_exit 'rm -rf "$work"'

# Installs the build into a fresh folder: `install_build BUILD ROOT PREFIX`
# stages into ROOT with DESTDIR when ROOT is given, else installs at PREFIX.
install_build() {
  local build=$1 root=$2 prefix=$3 log="$work/install.log"
  if ! DESTDIR="$root" cmake --install "$build" --prefix "$prefix" >"$log" 2>&1; then
    cat "$log" >&2
    fail "cmake --install $build --prefix $prefix (DESTDIR='$root') failed"
  fi
}

# The display the test runs on: ctest starts each script under
# pellamo_with_xvfb, which gives it a private Xvfb started the way every
# other test starts one, and stops that server when the script ends.
use_test_display() {
  [[ -n ${DISPLAY:-} ]] || fail "DISPLAY is not set: run this under tests/support's pellamo_with_xvfb"
  display=$DISPLAY
}

# Waits until a top-level window titled Pellamo is on `display`, while the
# process `pid` is still alive; the game's own output is in `log`.
wait_for_game_window() {
  local pid=$1 log=$2 tries windows state
  for ((tries = 0; tries < 600; tries++)); do
    # Read in full before matching: under pipefail, grep -q leaving early
    # would fail the pipe with xwininfo's broken write.
    windows=$(DISPLAY="$display" xwininfo -root -tree 2>/dev/null || true)
    if grep -q '"Pellamo"' <<<"$windows"; then
      # The window exists, hidden, before the game has read or made its
      # records; it is shown once they are done.
      state=$(DISPLAY="$display" xwininfo -name Pellamo 2>/dev/null || true)
      if [[ "$state" == *"Map State: IsViewable"* ]]; then
        return 0
      fi
    fi
    if ! kill -0 "$pid" 2>/dev/null; then
      cat "$log" >&2
      fail "the game exited before its window appeared"
    fi
    if [[ -n "${deadline:-}" ]] && ((SECONDS >= deadline)); then break; fi
    sleep 0.1
  done
  cat "$log" >&2
  describe_stuck_game "$pid"
  fail "no window titled Pellamo appeared"
}

# What a game that never showed its window was doing, for the failure report.
describe_stuck_game() {
  local pid=$1
  {
    echo "--- the game process:"
    ps -o pid,stat,wchan:32,etime,args -p "$pid" || true
    echo "--- its working folder: $(readlink "/proc/$pid/cwd" || true)"
    ls -la "/proc/$pid/cwd/" || true
    echo "--- windows on $display:"
    DISPLAY="$display" xwininfo -root -tree || true
  } >&2 2>&1
}

# Ends a game started in the background and reaps it.
stop_game() {
  local pid=$1
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

# Fails unless FILE holds exactly the bytes given as hex pairs.
expect_bytes() {
  local file=$1 expected=$2 actual
  [[ -f "$file" ]] || fail "$file is missing"
  actual=$(od -An -tx1 -v "$file" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//')
  [[ "$actual" == "$expected" ]] || fail "$file holds '$actual', expected '$expected'"
}

# A fresh private runtime folder, as a login session would have.
make_runtime_dir() {
  local dir
  dir=$(mktemp -d "$work/runtime.XXXXXX")
  chmod 0700 "$dir"
  printf '%s' "$dir"
}

# Every file an install puts under its prefix, relative to it, given the icon
# name the desktop entry uses. The folders come from the build's
# GNUInstallDirs through the test's environment.
icon_sizes=(16 24 32 48 64 128 256)
expected_install_files() {
  local icon_name=$1 sound size
  printf '%s\n' "$PELLAMO_BINDIR/pellamo" "$PELLAMO_LIBEXECDIR/pellamo/pellamo"
  for sound in 1 2 3 4; do printf '%s\n' "$PELLAMO_DATADIR/pellamo/sounds/$sound.wav"; done
  printf '%s\n' "$PELLAMO_DATADIR/applications/$PELLAMO_APP_ID.desktop" \
                "$PELLAMO_DATADIR/metainfo/$PELLAMO_APP_ID.metainfo.xml" \
                "$PELLAMO_MANDIR/man6/pellamo.6.gz" \
                "$PELLAMO_DOCDIR/copyright"
  for size in "${icon_sizes[@]}"; do
    printf '%s\n' "$PELLAMO_DATADIR/icons/hicolor/${size}x${size}/apps/$icon_name.png"
  done
  printf '%s\n' "$PELLAMO_DATADIR/icons/hicolor/scalable/apps/$icon_name.svg"
}

# The value of KEY in a desktop entry's main group.
desktop_key() {
  sed -n "/^\[Desktop Entry\]/,/^\[/s/^$2=//p" "$1" | sed -n 1p
}

# Starts LAUNCHER in the background as a desktop would, with nothing of this
# shell's environment but a fresh HOME, the given XDG_DATA_HOME (left unset
# when empty), a fresh runtime folder, our display and no sound device.
# Sets game_pid (the launcher execs the game, so it is the game's pid too)
# and game_log.
start_game() {
  local launcher=$1 home=$2 data_home=$3 runtime
  runtime=$(make_runtime_dir)
  local env_vars=(PATH=/usr/bin:/bin HOME="$home" XDG_RUNTIME_DIR="$runtime"
                  DISPLAY="$display" SDL_AUDIODRIVER=dummy LANG=C.UTF-8)
  [[ -z "$data_home" ]] || env_vars+=(XDG_DATA_HOME="$data_home")
  game_log=$(mktemp "$work/game.XXXXXX")
  env -i "${env_vars[@]}" "$launcher" >"$game_log" 2>&1 &
  game_pid=$!
  on_exit "kill $game_pid 2>/dev/null"
}

# Records how each pad sound in FOLDER looks before a run: "absent", or
# "file" or "link" (with its target) and the checksum of what it holds, as
# copying over a link would change the file it points to.
snapshot_sounds() {
  local folder=$1 sound content
  for sound in 1 2 3 4; do
    content=none
    if [[ -e "$folder/$sound.wav" ]]; then
      content=$(sha256sum <"$folder/$sound.wav" | cut -d' ' -f1)
    fi
    if [[ -L "$folder/$sound.wav" ]]; then
      printf '%s link %s %s\n' "$sound" "$(readlink "$folder/$sound.wav")" "$content"
    elif [[ -e "$folder/$sound.wav" ]]; then
      printf '%s file %s\n' "$sound" "$content"
    else
      printf '%s absent\n' "$sound"
    fi
  done
}

# Checks a running game started by the launcher: it is BINARY, it runs in
# FOLDER, the sounds that were absent (per the snapshot BEFORE) are copies
# from DEFAULTS and the others are untouched, and the records are written.
check_game_folder() {
  local folder=$1 binary=$2 defaults=$3 before=$4 sound kind rest exe cwd
  exe=$(readlink "/proc/$game_pid/exe") || fail "the game process is gone"
  [[ "$exe" == "$binary" ]] || fail "the launcher started $exe, expected $binary"
  cwd=$(readlink "/proc/$game_pid/cwd")
  [[ "$cwd" == "$folder" ]] || fail "the game runs in $cwd, expected $folder"
  while read -r sound kind rest; do
    if [[ "$kind" == absent ]]; then
      cmp -s "$defaults/$sound.wav" "$folder/$sound.wav" \
        || fail "$folder/$sound.wav was not seeded from $defaults"
    else
      [[ "$(snapshot_sounds "$folder" | grep "^$sound ")" == "$sound $kind $rest" ]] \
        || fail "the player's own $sound.wav ($kind) was replaced"
    fi
  done <<<"$before"
  expect_bytes "$folder/rec.bin" "00 00 00"
  expect_bytes "$folder/speed.bin" "03 00 00"
}

# hardening-check on a binary of the package, asking for every protection
# this machine's toolchain can give a program: `check_hardening BINARY WHAT`.
# Control-flow protection (x86's IBT and SHSTK) is marked on a program only
# when every object linked into it carries the mark, the C library's start
# files included; Debian 12's and 13's carry none, so it is asked for only
# where they do. hardening-check's "Branch Protection" is AArch64's BTI and
# PAC, asked for on arm64 alone. Stack clash protection shows only in
# functions with a frame over a page, so "unknown" passes.
check_hardening() {
  local binary=$1 what=$2 options=() start_files help
  start_files=$(gcc -print-file-name=Scrt1.o)
  if ! readelf -n "$start_files" 2>/dev/null | grep -q 'x86 feature: IBT, SHSTK'; then
    options+=(--nocfprotection)
  fi
  # Read in full before matching: grep -q leaving early would break the pipe.
  help=$(hardening-check --help 2>&1 || true)
  if [[ $(dpkg --print-architecture) != arm64 && $help == *--nobranchprotection* ]]; then
    options+=(--nobranchprotection)
  fi
  if ! hardening-check "${options[@]}" "$binary" >"$work/hardening.log" 2>&1; then
    cat "$work/hardening.log" >&2
    fail "hardening-check ${options[*]} finds $what unprotected"
  fi
  sed 's/^/  /' "$work/hardening.log"
  checked "hardening-check ${options[*]} passes on $what"
}
