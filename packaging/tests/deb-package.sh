#!/usr/bin/env bash
# Installs the Debian package that deb-build.sh made with apt, checks the
# installed game's hardening, starts /usr/games/pellamo as a new player would
# under a private Xvfb, then removes the package and checks nothing of it is
# left. Needs root and apt; installs into the real system, so it runs alone.
#   deb-package.sh DEB_DIR PROJECT_VERSION
set -euo pipefail
debs=$1 version=$2
skip() { printf 'SKIPPED: %s\n' "$*"; exit 77; }

[[ $(id -u) -eq 0 ]] || skip "installing a package needs root"
command -v apt-get >/dev/null && command -v dpkg >/dev/null || skip "this machine has no apt and dpkg"
command -v hardening-check >/dev/null || skip "hardening-check is missing; scripts/install-deps.sh test installs it"
deb="$debs/pellamo_${version}_$(dpkg --print-architecture).deb"
[[ -f "$deb" ]] || skip "no $deb: the package build (packaging.deb_builds_clean_hardened_reproducible) did not run"
# A player's own installed copy is not ours to replace and then remove.
status=$(dpkg-query -W -f='${Status}' pellamo 2>/dev/null || true)
case "$status" in
  "" | *not-installed | *config-files) ;;
  *) skip "pellamo is already on this machine ($status); remove it to run this test" ;;
esac
. "$(dirname "$0")/lib.sh"
# ctest stops this test at 300 s without letting it clean up; stopping
# ourselves at this many seconds still removes the package.
deadline=280

# Debian's layout for games: the command in /usr/games, the game itself and
# its sounds where a plain install puts them.
command_path=/usr/games/pellamo
game_path="/usr/$PELLAMO_LIBEXECDIR/pellamo/pellamo"
sounds_path="/usr/$PELLAMO_DATADIR/pellamo/sounds"

# What of the package's paths the system already has, folders mostly: those
# stay after removal, everything else must go.
dpkg-deb -c "$deb" | awk '{ print $NF }' | sed 's|^\./|/|; s|/$||' | grep -v '^$' | sort -u >"$work/package-paths"
while read -r path; do
  if [[ -e "$path" || -L "$path" ]]; then printf '%s\n' "$path"; fi
done <"$work/package-paths" >"$work/there-before"

export DEBIAN_FRONTEND=noninteractive
# apt is never cut short, as that could leave dpkg half done; instead the
# package goes in only while there is time to run it and take it out again.
apt_get() { apt-get -o DPkg::Lock::Timeout=60 "$@"; }
((deadline - SECONDS >= 120)) || fail "too little time is left to install, run and remove the package"
on_exit 'dpkg-query -W pellamo >/dev/null 2>&1 && dpkg --purge pellamo >/dev/null 2>&1'
if ! apt_get install -y "$deb" >"$work/apt-install.log" 2>&1; then
  cat "$work/apt-install.log" >&2
  fail "apt-get install -y $deb failed"
fi
[[ "$(dpkg-query -W -f='${Status}' pellamo)" == "install ok installed" ]] || fail "pellamo is not installed after apt-get install"
checked "apt-get install -y ./$(basename "$deb") installed pellamo"

[[ -x "$command_path" ]] || fail "no command at $command_path"
check_hardening "$game_path" "the installed $game_path"

# A new player starts the game from the menu: a fresh home, no XDG_DATA_HOME.
use_test_display
home="$work/player"
mkdir -p "$home"
folder="$home/.local/share/pellamo"
before=$(snapshot_sounds "$folder")
start_game "$command_path" "$home" ""
wait_for_game_window "$game_pid" "$game_log"
check_game_folder "$folder" "$game_path" "$sounds_path" "$before"
stop_game "$game_pid"
checked "$command_path opened its window on $display, made ~/.local/share/pellamo," \
        "seeded the four sounds and wrote rec.bin 00 00 00 and speed.bin 03 00 00"

if ! apt_get remove -y pellamo >"$work/apt-remove.log" 2>&1; then
  cat "$work/apt-remove.log" >&2
  fail "apt-get remove -y pellamo failed"
fi
if dpkg -L pellamo >/dev/null 2>&1; then fail "dpkg -L pellamo still lists files after removal"; fi
left=0
while read -r path; do
  if [[ -e "$path" || -L "$path" ]] && ! grep -qxF "$path" "$work/there-before"; then
    printf 'left behind: %s\n' "$path" >&2
    left=1
  fi
done <"$work/package-paths"
[[ "$left" == 0 ]] || fail "apt-get remove left the package's own paths behind"
checked "apt-get remove -y pellamo: dpkg -L pellamo fails and none of its" \
        "$(($(wc -l <"$work/package-paths") - $(wc -l <"$work/there-before"))) own paths remain"
