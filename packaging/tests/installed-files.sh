#!/usr/bin/env bash
# Installs the build twice, staged for /usr (as the package is made) and into
# a plain folder, and checks that each holds exactly the expected files, with
# the right modes and contents, and a launcher that points into its own prefix.
#   installed-files.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1 source=$2
. "$(dirname "$0")/lib.sh"

# Staged for /usr: what the Debian package will hold.
root="$work/root"
install_build "$build" "$root" /usr
desktop_file="$root/usr/$PELLAMO_DATADIR/applications/$PELLAMO_APP_ID.desktop"
[[ -f "$desktop_file" ]] || fail "no desktop entry at $desktop_file"
icon_name=$(desktop_key "$desktop_file" Icon)
[[ -n "$icon_name" ]] || fail "the desktop entry names no icon"

expected_install_files "$icon_name" | sed 's|^|usr/|' | sort >"$work/expected"
(cd "$root" && find . -type f -o -type l) | sed 's|^\./||' | sort >"$work/installed"
if ! diff -u "$work/expected" "$work/installed"; then
  fail "the install holds other files than expected (- missing, + unexpected)"
fi
checked "the install holds exactly these $(wc -l <"$work/expected") files:"
sed 's/^/  /' "$work/expected"

# Programs are executable by everyone, data is readable by everyone.
while read -r path; do
  mode=$(stat -c %a "$root/$path")
  case "$path" in
    "usr/$PELLAMO_BINDIR/pellamo" | "usr/$PELLAMO_LIBEXECDIR/pellamo/pellamo") want=755 ;;
    *) want=644 ;;
  esac
  [[ "$mode" == "$want" ]] || fail "$path has mode $mode, expected $want"
done <"$work/expected"
checked "modes: 755 for the launcher and the game, 644 for the rest"

launcher="$root/usr/$PELLAMO_BINDIR/pellamo"
sh -n "$launcher" || fail "the installed launcher is not a valid shell script"
! grep -n '@[A-Z_]*@' "$launcher" || fail "the installed launcher has unfilled placeholders"
grep -q "exec \"/usr/$PELLAMO_LIBEXECDIR/pellamo/pellamo\"" "$launcher" \
  || fail "the launcher does not start /usr/$PELLAMO_LIBEXECDIR/pellamo/pellamo"
grep -q "\"/usr/$PELLAMO_DATADIR/pellamo/sounds/" "$launcher" \
  || fail "the launcher does not copy sounds from /usr/$PELLAMO_DATADIR/pellamo/sounds"
checked "the launcher starts /usr/$PELLAMO_LIBEXECDIR/pellamo/pellamo with sounds from /usr/$PELLAMO_DATADIR/pellamo/sounds"

for sound in 1 2 3 4; do
  cmp "$source/sound/default/$sound.wav" "$root/usr/$PELLAMO_DATADIR/pellamo/sounds/$sound.wav" \
    || fail "installed $sound.wav differs from sound/default/$sound.wav"
done
checked "the four sounds are the committed defaults"

cmp "$source/LICENSE" "$root/usr/$PELLAMO_DOCDIR/copyright" || fail "the installed copyright is not LICENSE"
checked "the licence is installed as /usr/$PELLAMO_DOCDIR/copyright"

# Each icon is a PNG as large as the folder it sits in says.
for size in "${icon_sizes[@]}"; do
  icon="$root/usr/$PELLAMO_DATADIR/icons/hicolor/${size}x${size}/apps/$icon_name.png"
  header=$(od -An -tx1 -N24 -v "$icon" | tr -d ' \n')
  [[ "${header:0:16}" == 89504e470d0a1a0a ]] || fail "$icon is not a PNG"
  width=$((16#${header:32:8})) height=$((16#${header:40:8}))
  [[ "$width" == "$size" && "$height" == "$size" ]] \
    || fail "$icon is ${width}x${height}, expected ${size}x${size}"
done
checked "icon '$icon_name' is a PNG of the right size in each of ${icon_sizes[*]}"

scalable="$root/usr/$PELLAMO_DATADIR/icons/hicolor/scalable/apps/$icon_name.svg"
[[ "$(head -c 200 "$scalable")" == *'<svg '* ]] || fail "$scalable is not an SVG picture"
icon_bytes=$(find "$root/usr/$PELLAMO_DATADIR/icons" -type f -printf '%s\n' | awk '{ total += $1 } END { print total }')
((icon_bytes < 40000)) || fail "the installed icons take $icon_bytes bytes, more than 40 kB"
checked "the scalable icon is an SVG; all icons together take $icon_bytes bytes"

man_page="$root/usr/$PELLAMO_MANDIR/man6/pellamo.6.gz"
gzip -t "$man_page" || fail "the manual page is not valid gzip"
warnings=$(gzip -dc "$man_page" | LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z 2>&1)
[[ -z "$warnings" ]] || fail "groff warns about the manual page: $warnings"
checked "the manual page decompresses and formats without warnings"
[[ "$(gzip -dc "$man_page" | head -n1)" == *"\"Pellamo $PELLAMO_VERSION\""* ]] \
  || fail "the manual page's header does not name version $PELLAMO_VERSION: $(gzip -dc "$man_page" | head -n1)"
checked "the manual page's header names version $PELLAMO_VERSION"

# A plain install elsewhere: the launcher must follow the prefix it is
# installed under, not the one the build was configured with.
prefix="$work/elsewhere"
install_build "$build" "" "$prefix"
launcher="$prefix/$PELLAMO_BINDIR/pellamo"
[[ -x "$launcher" ]] || fail "no launcher at $launcher"
grep -q "exec \"$prefix/$PELLAMO_LIBEXECDIR/pellamo/pellamo\"" "$launcher" \
  || fail "the launcher installed under $prefix does not start the game installed there"
grep -q "\"$prefix/$PELLAMO_DATADIR/pellamo/sounds/" "$launcher" \
  || fail "the launcher installed under $prefix does not take the sounds installed there"
[[ -x "$prefix/$PELLAMO_LIBEXECDIR/pellamo/pellamo" ]] || fail "no game under $prefix"
checked "an install under $prefix has a launcher pointing into that prefix"
