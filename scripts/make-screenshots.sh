#!/usr/bin/env bash
# Makes the screenshots that software centres show from the AppStream data:
# docs/appstream-title.png (the title screen) and docs/appstream-round.png (a
# round with the Up pad lit while its note plays). The game built in BUILD_DIR
# runs under its own Xvfb with icewm drawing the frame, at 4x on a 1280 x 720
# desktop: 16:9 and wide enough for GNOME Software, KDE Discover and Flathub,
# with every pixel of the game a crisp 4 x 4 block.
#   scripts/make-screenshots.sh [BUILD_DIR]   (default: the repository's build)
# Two runs on one machine give byte-identical pictures.
set -euo pipefail

# A build folder given by the caller is taken from where they are.
build=$(realpath -m -- "${1:-$(dirname "${BASH_SOURCE[0]}")/../build}")
cd "$(dirname "${BASH_SOURCE[0]}")/.."
game="$build/app/pellamo"
[[ -x "$game" ]] || {
  echo "make-screenshots.sh: no game at $game; build it first (cmake --build ${1:-build} --target pellamo)" >&2
  exit 1
}
scripts/install-deps.sh screenshots

# 4x is the largest whole scale at which the framed window (580 x 580 and
# icewm's 23-pixel title and borders) fits 720 rows with a margin around it.
readonly scale=4 screen_width=1280 screen_height=720
# A plain slate blue: calm, and far enough from the game's white and purple
# that the window stands out.
readonly desktop_colour='#4a5570'
# The Up pad's place in the window's own 145 x 145 layout (window/Layout.h:
# Image2 at 56, 8), probed 4 design pixels in from its corner, inside the
# frame and beside the arrow, where only the pad's ground colour shows.
readonly up_probe_x=$(((56 + 4) * scale)) up_probe_y=$(((8 + 4) * scale))
readonly lit_ground='210 210 255' resting_ground='255 255 255'

work='' xvfb_pid='' wm_pid='' game_pid=''

stop() {
  local pid=$1
  [[ -n "$pid" ]] || return 0
  kill -TERM "$pid" 2>/dev/null || return 0
  # A process that ignores SIGTERM for 5 s is killed outright.
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}
cleanup() {
  stop "$game_pid"
  stop "$wm_pid"
  stop "$xvfb_pid"
  [[ -z "$work" ]] || rm -rf -- "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP
work=$(mktemp -d "${TMPDIR:-/tmp}/pellamo-screenshots.XXXXXX")

fail() {
  echo "make-screenshots.sh: $*" >&2
  exit 1
}

# Asks `check` every 50 ms until it succeeds; fails with `what` after `seconds`.
wait_for() {
  local what=$1 seconds=$2
  shift 2
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    ((SECONDS < deadline)) || fail "gave up after ${seconds} s waiting for $what"
    sleep 0.05
  done
}

# Everything started here gets a home, runtime folder and session of its own,
# so nothing is written outside $work and the player's own game (its lock,
# its session bus) is never met.
mkdir -m 700 "$work/home" "$work/runtime"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime"
export XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache" XDG_DATA_HOME="$work/home/.local/share"
unset DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY GDK_SCALE
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy

# Xvfb says its display number on the -displayfd pipe once it listens. Each
# child dies with this script (--pdeathsig), even where it is killed outright.
mkfifo "$work/display"
setpriv --pdeathsig KILL -- Xvfb -displayfd 3 -screen 0 "${screen_width}x${screen_height}x24" -fp built-ins \
  -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
display_number=''
read -r -t 10 display_number <"$work/display" || true
[[ -n "$display_number" ]] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$display_number"
xsetroot -solid "$desktop_colour"

# icewm as it comes, without its task bar (the bar's clock would make every
# run differ) and without the "Workspace: 1" box it shows for 0.7 s at start.
mkdir "$work/icewm"
printf '%s\n' ShowTaskBar=0 ShowWorkspaceStatus=0 >"$work/icewm/preferences"
ICEWM_PRIVCFG="$work/icewm" setpriv --pdeathsig KILL -- icewm >"$work/icewm.log" 2>&1 &
wm_pid=$!
wm_runs() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wait_for "icewm to manage the screen" 10 wm_runs

# Captures the whole screen as a binary PPM of 8-bit colours (xwdtopnm
# writes 16-bit ones).
capture() { xwd -root -silent | xwdtopnm -quiet | pamdepth 255 >"$1"; }
# The colour at (x, y) of a PPM as "R G B".
pixel() {
  pamcut -left "$2" -top "$3" -width 1 -height 1 "$1" | tail -c 3 | od -An -tu1 | xargs
}
# Writes a PPM as a small PNG: a palette where it fits, no time stamp. It is
# made in $work, so an interrupted run leaves no half-written picture in docs/.
save_png() {
  pnmtopng -compression 9 "$1" >"$work/picture.png"
  optipng -quiet -o2 -strip all "$work/picture.png"
  mv -f -- "$work/picture.png" "$2"
}

window='' client_x=0 client_y=0
# Starts the game in an empty game folder of its own (where it writes its
# records) and centres its framed window on the screen. An argument is the
# speed to start at, written as the game keeps it: speed.bin is the speed as
# one byte and two zero bytes.
start_game() {
  local folder="$work/game"
  rm -rf -- "$folder"
  mkdir "$folder"
  (($# == 0)) || printf '%b\0\0' "\\0$(printf %03o "$1")" >"$folder/speed.bin"
  (cd "$folder" && GDK_SCALE=$scale exec setpriv --pdeathsig KILL -- "$game" >"$work/game.log" 2>&1) &
  game_pid=$!
  find_window() {
    window=$(xdotool search --onlyvisible --name '^Pellamo$' 2>/dev/null | head -n 1) && [[ -n "$window" ]]
  }
  wait_for "the game's window" 10 find_window
  local geometry
  geometry=$(xwininfo -id "$window")
  local width height
  width=$(sed -n 's/^ *Width: //p' <<<"$geometry")
  height=$(sed -n 's/^ *Height: //p' <<<"$geometry")
  [[ "$width" == $((145 * scale)) && "$height" == $((145 * scale)) ]] \
    || fail "the game's window is ${width}x${height}, not drawn at ${scale}x: $(cat "$work/game.log")"
  # icewm's frame around the window: left, right, top, bottom.
  frame_known() { xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | grep -q ' = '; }
  wait_for "icewm to frame the game's window" 10 frame_known
  local left right top bottom
  IFS=', ' read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.* = //')
  local frame_x=$(((screen_width - left - width - right) / 2))
  local frame_y=$(((screen_height - top - height - bottom) / 2))
  client_x=$((frame_x + left)) client_y=$((frame_y + top))
  # icewm places the frame's corner where a window asks to go (the window's
  # gravity is the default, north-west).
  xdotool windowmove "$window" "$frame_x" "$frame_y"
  at_place() {
    local place
    place=$(xwininfo -id "$window" | sed -n 's/^ *Absolute upper-left [XY]: *//p' | xargs)
    [[ "$place" == "$client_x $client_y" ]]
  }
  wait_for "the game's window to move to the middle" 10 at_place
  # The pointer waits in the corner, away from the window and its frame.
  xdotool mousemove 0 0
  focused() { [[ "$(xdotool getwindowfocus 2>/dev/null)" == "$window" ]]; }
  wait_for "icewm to give the game's window the keyboard" 10 focused
}

stop_game() {
  stop "$game_pid"
  game_pid=''
}

up_pad() { pixel "$1" $((client_x + up_probe_x)) $((client_y + up_probe_y)); }

# The title screen, once drawn and settled: the Up pad rests and two
# captures 0.2 s apart agree.
start_game
title_settled() {
  capture "$work/title.ppm"
  [[ "$(up_pad "$work/title.ppm")" == "$resting_ground" ]] || return 1
  sleep 0.2
  capture "$work/again.ppm"
  cmp -s "$work/title.ppm" "$work/again.ppm"
}
wait_for "the title screen" 10 title_settled
save_png "$work/title.ppm" docs/appstream-title.png
stop_game

# A round picks its notes at random, so the game is started afresh until its
# tune lights the Up pad, and the screen is captured while it is lit. At the
# slowest speed (9) a note is lit for 275 ms, which several captures see; the
# round screen does not show the speed. A level-0 tune of two notes holds the
# Up pad at 7 starts in 16, so 40 starts fail once in 10^10.
lit=''
for _ in $(seq 40); do
  start_game 9
  xdotool key Return
  deadline=$((SECONDS + 3))
  while ((SECONDS < deadline)); do
    capture "$work/round.ppm"
    if [[ "$(up_pad "$work/round.ppm")" == "$lit_ground" ]]; then
      lit=yes
      break
    fi
  done
  stop_game
  [[ -z "$lit" ]] || break
done
[[ -n "$lit" ]] || fail "no round in 40 lit the Up pad"
save_png "$work/round.ppm" docs/appstream-round.png

for picture in docs/appstream-title.png docs/appstream-round.png; do
  echo "$picture: $(file -b "$picture")"
done
