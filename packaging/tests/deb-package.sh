#!/usr/bin/env bash
# Builds the Debian package with CPack, checks its control fields and files,
# installs it with apt, starts the installed game as a new player would under
# a private Xvfb, then removes the package and checks nothing of it is left.
# Needs root and apt; installs into the real system, so it runs alone.
#   deb-package.sh BUILD_DIR PROJECT_VERSION
set -euo pipefail
build=$1 version=$2
skip() { printf 'SKIPPED: %s\n' "$*"; exit 77; }

[[ $(id -u) -eq 0 ]] || skip "installing a package needs root"
command -v apt-get >/dev/null && command -v dpkg >/dev/null || skip "this machine has no apt and dpkg"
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

# The package, made as a release would make it.
say "cpack -G DEB in $build"
if ! (cd "$build" && run_within_deadline cpack -G DEB -B "$work/cpack") >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  fail "cpack -G DEB failed"
fi
architecture=$(dpkg --print-architecture)
deb="$work/cpack/pellamo_${version}_${architecture}.deb"
[[ -f "$deb" ]] || fail "cpack made no $(basename "$deb"): $(ls "$work/cpack")"
checked "cpack made $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
expect_field() {
  [[ "$(field "$1")" == "$2" ]] || fail "the package's $1 is '$(field "$1")', expected '$2'"
}
expect_field Package pellamo
expect_field Version "$version"
expect_field Architecture "$architecture"
expect_field Section games
expect_field Maintainer "Pellamo developers <pellamo@example.org>"
# A synopsis line, then a body that does not just say it again.
description=$(field Description)
synopsis=$(sed -n 1p <<<"$description")
body=$(sed -n '2,$p' <<<"$description")
[[ -n "$synopsis" && -n "$body" ]] || fail "the package's description lacks a synopsis or a body: '$description'"
[[ "$(sed -n 1p <<<"$body")" != " $synopsis" ]] || fail "the description's body repeats its synopsis"
checked "control: pellamo $version $architecture, section games, maintainer and description set"

# Depends names the font and the package of every library the game links.
depends=$(field Depends)
depends_on() { tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/[ (].*//' | grep -x "$1" >/dev/null; }
depends_on fonts-ipafont-gothic || fail "Depends ($depends) lacks fonts-ipafont-gothic"
dpkg-deb -x "$deb" "$work/unpacked"
game_binary="usr/$PELLAMO_LIBEXECDIR/pellamo/pellamo"
libraries=$(readelf -d "$work/unpacked/$game_binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
[[ -n "$libraries" ]] || fail "the packed game links no libraries"
# The package that ships a library, whichever of its names (the link or the
# real file, with or without the /usr that merged-/usr systems add) dpkg knows.
package_owning() {
  local real candidate
  real=$(readlink -f "$1")
  for candidate in "$1" "$real" "${1#/usr}" "${real#/usr}"; do
    dpkg -S "$candidate" 2>/dev/null && return 0
  done
  return 0
}
library_cache=$(ldconfig -p)
library_packages=()
for library in $libraries; do
  path=$(awk -v lib="$library" '$1 == lib { print $NF }' <<<"$library_cache" | sed -n 1p)
  [[ -n "$path" ]] || fail "$library, linked by the game, is not on this machine"
  owner=$(package_owning "$path")
  owner=${owner%%:*}
  [[ -n "$owner" ]] || fail "no package owns $path, which the game links as $library"
  depends_on "$owner" || fail "Depends ($depends) lacks $owner, which has $library"
  library_packages+=("$owner")
done
checked "Depends: $depends"
checked "Depends names the packages of all the libraries the game links: ${library_packages[*]}"

# Exactly the files of an install, nothing else.
icon_name=$(desktop_key "$work/unpacked/usr/$PELLAMO_DATADIR/applications/$PELLAMO_APP_ID.desktop" Icon)
expected_install_files "$icon_name" | sed 's|^|/usr/|' | sort >"$work/expected"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $NF }' | sed 's|^\./|/|' | sort >"$work/packed"
diff -u "$work/expected" "$work/packed" || fail "the package holds other files than an install (- missing, + extra)"
checked "the package holds the $(wc -l <"$work/expected") installed files"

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

# A new player starts the game from the menu: a fresh home, no XDG_DATA_HOME.
start_xvfb
home="$work/player"
mkdir -p "$home"
folder="$home/.local/share/pellamo"
before=$(snapshot_sounds "$folder")
start_game "/usr/$PELLAMO_BINDIR/pellamo" "$home" ""
wait_for_game_window "$game_pid" "$game_log"
check_game_folder "$folder" "/usr/$PELLAMO_LIBEXECDIR/pellamo/pellamo" "/usr/$PELLAMO_DATADIR/pellamo/sounds" "$before"
stop_game "$game_pid"
checked "/usr/$PELLAMO_BINDIR/pellamo opened its window on $display, made ~/.local/share/pellamo," \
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
