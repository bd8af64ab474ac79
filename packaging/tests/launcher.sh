#!/usr/bin/env bash
# Runs the installed launcher for real, under a private Xvfb, once per kind of
# player folder: it must make the folder, copy in the default sounds that are
# missing, keep the player's own, and start the installed game inside it.
#   launcher.sh BUILD_DIR
set -euo pipefail
build=$1
. "$(dirname "$0")/lib.sh"

prefix="$work/prefix"
install_build "$build" "" "$prefix"
prefix=$(readlink -f "$prefix")
launcher="$prefix/$PELLAMO_BINDIR/pellamo"
binary="$prefix/$PELLAMO_LIBEXECDIR/pellamo/pellamo"
defaults="$prefix/$PELLAMO_DATADIR/pellamo/sounds"
use_test_display
say "Xvfb on $display; game installed under $prefix"

# How each case readies the player's folder before the launcher runs.
prepare_nothing() { :; }
prepare_own_sound() {
  mkdir -p "$1"
  printf 'the player recorded this' >"$1/2.wav"
}
prepare_own_links() {
  mkdir -p "$1" "$home/music"
  printf 'a sound kept elsewhere' >"$home/music/up.wav"
  ln -s "$home/music/up.wav" "$1/1.wav"
  # Even a link whose target is gone for now stays the player's choice.
  ln -s "$home/music/not-yet-there.wav" "$1/4.wav"
}

# name | XDG_DATA_HOME (relative to HOME; "-" leaves it unset) | preparation
cases=(
  "fresh-folder         data            prepare_nothing"
  "default-data-home    -               prepare_nothing"
  "own-sound-kept       data            prepare_own_sound"
  "own-links-kept       deep/er/data    prepare_own_links"
)

for entry in "${cases[@]}"; do
  read -r name data_home prepare <<<"$entry"
  home="$work/$name/home"
  mkdir -p "$home"
  if [[ "$data_home" == - ]]; then
    data_home="" folder="$home/.local/share/pellamo"
  else
    data_home="$home/$data_home"
    folder="$data_home/pellamo"
  fi
  "$prepare" "$folder"
  before=$(snapshot_sounds "$folder")

  start_game "$launcher" "$home" "$data_home"
  wait_for_game_window "$game_pid" "$game_log"
  check_game_folder "$folder" "$binary" "$defaults" "$before"
  stop_game "$game_pid"
  checked "$name: the game ran in ${folder#"$work/"} with its window up," \
          "sounds before [$(awk '{print $1 "=" $2}' <<<"$before" | paste -sd' ')]" \
          "-> missing ones seeded, own ones kept; rec.bin 00 00 00, speed.bin 03 00 00"
done

# A default sound that cannot be copied (here: missing from the install) is
# left to the game's own tone; the launcher still starts the game, and no
# half-made file is left to pass for the player's own sound.
home="$work/default-missing/home"
folder="$home/.local/share/pellamo"
mkdir -p "$home"
mv "$defaults/3.wav" "$work/3.wav.aside"
start_game "$launcher" "$home" ""
wait_for_game_window "$game_pid" "$game_log"
stop_game "$game_pid"
mv "$work/3.wav.aside" "$defaults/3.wav"
[[ ! -e "$folder/3.wav" && ! -e "$folder/3.wav.part" ]] || fail "default-missing: a 3.wav or 3.wav.part was left in the game folder"
for sound in 1 2 4; do
  cmp -s "$defaults/$sound.wav" "$folder/$sound.wav" || fail "default-missing: $sound.wav was not seeded"
done
checked "default-missing: the game started without 3.wav; the other sounds were seeded, nothing half-made left"
