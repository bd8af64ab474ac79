#!/usr/bin/env bash
# Builds the Debian package from the committed source with dpkg-buildpackage,
# twice in two different folders, and checks the result: both builds give the
# same bytes, lintian --pedantic finds no error or warning, the game binary
# has Debian's hardening, the control fields and files are what a player
# needs. Leaves the packages in OUT_DIR for the install test.
#   deb-build.sh SOURCE_DIR OUT_DIR PROJECT_VERSION
set -euo pipefail
source=$1 out=$2 version=$3
skip() { printf 'SKIPPED: %s\n' "$*"; exit 77; }
for tool in dpkg-buildpackage dh lintian hardening-check; do
  command -v "$tool" >/dev/null || skip "$tool is missing; scripts/install-deps.sh test installs it"
done
. "$(dirname "$0")/lib.sh"
# ctest stops this test at 1500 s without letting it clean up.
deadline=1440
rm -rf "$out"

# The committed source, as a release would be made from it; only where the
# source is no git checkout, the folder as it is, less its build folders.
# dpkg-buildpackage writes its results beside the source folder, so each
# build gets a folder of its own.
export_source() {
  local into=$1
  mkdir -p "$into"
  if git -c safe.directory='*' -C "$source" rev-parse --verify -q HEAD >/dev/null 2>&1; then
    git -c safe.directory='*' -C "$source" archive --format=tar HEAD | tar -x -C "$into"
  else
    tar -C "$source" --exclude='./build*' --exclude=./.git --exclude='./obj-*' -cf - . | tar -x -C "$into"
  fi
}
if git -c safe.directory='*' -C "$source" rev-parse --verify -q HEAD >/dev/null 2>&1; then
  say "building the package from commit $(git -c safe.directory='*' -C "$source" rev-parse --short HEAD)"
else
  say "$source is no git checkout; building the package from the folder as it is"
fi

# The second build runs in another folder, at another time and umask, so
# that nothing of the build's surroundings may leak into the package.
build_package() {
  local folder=$1 log=$1/build.log
  export_source "$folder/pellamo-$version"
  if ! (cd "$folder/pellamo-$version" &&
        DEB_BUILD_OPTIONS="parallel=$(nproc)" run_within_deadline dpkg-buildpackage -us -uc -b) >"$log" 2>&1; then
    tail -n 60 "$log" >&2
    fail "dpkg-buildpackage -us -uc -b failed in $folder (log above)"
  fi
}
build_package "$work/first"
checked "dpkg-buildpackage -us -uc -b built $(cd "$work/first" && ls ./*.deb | sed 's|^\./||' | paste -sd' ')"
(umask 077 && build_package "$work/second-build-elsewhere")
checked "a second build in another folder under umask 077 is done"

architecture=$(dpkg --print-architecture)
deb="$work/first/pellamo_${version}_${architecture}.deb"
dbgsym="$work/first/pellamo-dbgsym_${version}_${architecture}.deb"
for package in "$deb" "$dbgsym"; do
  [[ -f "$package" ]] || fail "the build made no $(basename "$package")"
  again="$work/second-build-elsewhere/$(basename "$package")"
  if ! cmp -s "$package" "$again"; then
    diff <(dpkg-deb -c "$package") <(dpkg-deb -c "$again") >&2 || true
    diff <(dpkg-deb -I "$package") <(dpkg-deb -I "$again") >&2 || true
    fail "$(basename "$package") differs between the two builds"
  fi
done
[[ $(cd "$work/first" && ls ./*.deb | wc -l) == 2 ]] || fail "the build made other packages than pellamo and its -dbgsym"
checked "both builds give byte-identical $(basename "$deb") and $(basename "$dbgsym")"

# lintian on everything the build made; errors and warnings fail, the rest
# is shown. It warns on stderr when run as root, which is no finding.
changes="$work/first/pellamo_${version}_${architecture}.changes"
lintian --pedantic --display-info --display-experimental "$changes" >"$work/lintian.log" 2>"$work/lintian.err" || true
grep -v '^running with root privileges is not recommended!$' "$work/lintian.err" >&2 || true
sed 's/^/  lintian: /' "$work/lintian.log"
if grep -q '^[EW]: ' "$work/lintian.log"; then
  fail "lintian --pedantic reports errors or warnings (above)"
fi
checked "lintian --pedantic --display-info: no E or W tag ($(grep -c '^[IPX]: ' "$work/lintian.log" || true) I/P/X tags)"

dpkg-deb -x "$deb" "$work/unpacked"
game="$work/unpacked/usr/$PELLAMO_LIBEXECDIR/pellamo/pellamo"
check_hardening "$game" "the packed game"

# The debug symbols of exactly this binary are in the -dbgsym package.
build_id=$(readelf -n "$game" | sed -n 's/.*Build ID: \([0-9a-f]*\).*/\1/p')
[[ -n "$build_id" ]] || fail "the packed game has no build ID"
# Read in full before matching: grep -q leaving early would break dpkg-deb's pipe.
debug_files=$(dpkg-deb -c "$dbgsym")
grep -q "/usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug$" <<<"$debug_files" \
  || fail "pellamo-dbgsym holds no debug file for build ID $build_id"
checked "pellamo-dbgsym holds the debug symbols of the game (build ID $build_id)"

# Every unit of the game is compiled with the protections Debian's flags give
# on this release, those the binary cannot show too (control-flow protection,
# stack clash probes): the compiler records its flags in the debug symbols.
wanted_flags=()
for flag in $(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CXXFLAGS); do
  case $flag in -fstack-protector* | -fstack-clash-protection | -fcf-protection*) wanted_flags+=("$flag") ;; esac
done
dpkg-deb -x "$dbgsym" "$work/dbgsym"
debug_file="$work/dbgsym/usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug"
producers=$(readelf --debug-dump=info "$debug_file" 2>/dev/null | sed -n 's/.*DW_AT_producer.*: \(GNU C.*\)/\1/p' | sort -u)
[[ -n "$producers" ]] || fail "the game's debug symbols name no compiler flags"
while IFS= read -r producer; do
  for flag in "${wanted_flags[@]}"; do
    # GCC records -fcf-protection with the level it chose (=full).
    [[ " $producer " == *" $flag "* || " $producer " == *" $flag="* ]] ||
      fail "a unit of the game was compiled without $flag: $producer"
  done
done <<<"$producers"
checked "every unit of the game was compiled with ${wanted_flags[*]} ($(wc -l <<<"$producers") sets of compiler flags seen)"

field() { dpkg-deb -f "$deb" "$1"; }
expect_field() {
  [[ "$(field "$1")" == "$2" ]] || fail "the package's $1 is '$(field "$1")', expected '$2'"
}
expect_field Package pellamo
expect_field Version "$version"
expect_field Architecture "$architecture"
expect_field Section games
expect_field Maintainer "Pellamo developers <maintainer@pellamo.invalid>"
# A synopsis line, then a body that does not just say it again.
description=$(field Description)
synopsis=$(sed -n 1p <<<"$description")
body=$(sed -n '2,$p' <<<"$description")
[[ -n "$synopsis" && -n "$body" ]] || fail "the package's description lacks a synopsis or a body: '$description'"
[[ "$(sed -n 1p <<<"$body")" != " $synopsis" ]] || fail "the description's body repeats its synopsis"
checked "control: pellamo $version $architecture, section games, maintainer and description set"

# Depends names the font and the package of every library the game links;
# the game draws its error box itself, so it needs no X core fonts.
depends=$(field Depends)
depends_on() { tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/[ (].*//' | grep -x "$1" >/dev/null; }
depends_on fonts-ipafont-gothic || fail "Depends ($depends) lacks fonts-ipafont-gothic"
[[ -z "$(field Recommends)" ]] || fail "the package recommends $(field Recommends); the game needs no more than it depends on"
libraries=$(readelf -d "$game" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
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
checked "Depends: $depends; nothing recommended"
checked "Depends names the packages of all the libraries the game links: ${library_packages[*]}"

# Exactly the files of an install, the command in /usr/games as Debian's games
# have it, plus what debhelper adds: the changelog and the DEP-5 copyright.
icon_name=$(desktop_key "$work/unpacked/usr/$PELLAMO_DATADIR/applications/$PELLAMO_APP_ID.desktop" Icon)
{
  PELLAMO_BINDIR=games expected_install_files "$icon_name" | sed 's|^|/usr/|'
  printf '%s\n' "/usr/$PELLAMO_DOCDIR/changelog.gz"
} | sort >"$work/expected"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $NF }' | sed 's|^\./|/|' | sort >"$work/packed"
diff -u "$work/expected" "$work/packed" || fail "the package holds other files than an install (- missing, + extra)"
checked "the package holds the $(wc -l <"$work/expected") installed files, the command as /usr/games/pellamo"

copyright="$work/unpacked/usr/$PELLAMO_DOCDIR/copyright"
[[ "$(head -n1 "$copyright")" == 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ]] \
  || fail "the packed copyright is not in the machine-readable format"
for covered in 'window/art/pictures/\*' 'sound/default/\*'; do
  grep -q "^Files: $covered\$" "$copyright" || fail "the packed copyright does not cover $covered"
done
checked "the copyright is machine-readable (DEP-5) and covers the pictures and the sounds"

icon_bytes=$(find "$work/unpacked/usr/$PELLAMO_DATADIR/icons" -type f -printf '%s\n' | awk '{ total += $1 } END { print total }')
((icon_bytes < 40000)) || fail "the installed icons take $icon_bytes bytes, more than 40 kB"
checked "the $(find "$work/unpacked/usr/$PELLAMO_DATADIR/icons" -type f | wc -l) icon files take $icon_bytes bytes"

mkdir -p "$out"
cp "$deb" "$dbgsym" "$out/"
checked "the packages are in $out for the install test"
