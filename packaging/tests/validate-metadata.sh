#!/usr/bin/env bash
# Validates the installed desktop entry and AppStream data with the desktop's
# own tools, and checks that they agree with each other, with the installed
# icons and command, and with the project's version.
#   validate-metadata.sh BUILD_DIR PROJECT_VERSION SOURCE_DIR
set -euo pipefail
build=$1 version=$2 source=$3
. "$(dirname "$0")/lib.sh"

root="$work/root"
install_build "$build" "$root" /usr
data="$root/usr/$PELLAMO_DATADIR"
desktop_file="$data/applications/$PELLAMO_APP_ID.desktop"
metainfo="$data/metainfo/$PELLAMO_APP_ID.metainfo.xml"

# Debian 12's desktop-file-validate, with nothing forgiven: not even a hint.
validator_version=$(dpkg-query -W -f='${Version}' desktop-file-utils 2>/dev/null || echo unknown)
if ! desktop-file-validate "$desktop_file" >"$work/desktop-validate.log" 2>&1; then
  cat "$work/desktop-validate.log" >&2
  fail "desktop-file-validate rejects $desktop_file"
fi
if [[ -s "$work/desktop-validate.log" ]]; then
  cat "$work/desktop-validate.log" >&2
  fail "desktop-file-validate has remarks on $desktop_file"
fi
checked "desktop-file-validate $validator_version accepts the installed desktop entry"

if ! appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1; then
  cat "$work/appstream.log" >&2
  fail "appstreamcli validate --no-net rejects $metainfo"
fi
checked "appstreamcli validate --no-net accepts the installed metainfo"

# What software centres show beside the description: the screenshots that
# scripts/make-screenshots.sh makes, the controls the game takes, the notes of
# the newest release.

# "WIDTH HEIGHT" of a PNG, from its IHDR chunk (the first, right after the
# 8-byte signature); fails for anything that is not a PNG.
png_size() {
  [[ "$(od -An -tx1 -N8 "$1" | tr -d ' \n')" == 89504e470d0a1a0a ]] || return 1
  [[ "$(od -An -c -j12 -N4 "$1" | tr -d ' \n')" == IHDR ]] || return 1
  od -An -tu1 -j16 -N8 "$1" \
    | awk '{ print (($1 * 256 + $2) * 256 + $3) * 256 + $4, (($5 * 256 + $6) * 256 + $7) * 256 + $8 }'
}
# Every picture the metainfo shows, as "WIDTH HEIGHT PATH" with the path in
# the repository; a picture written any other way is not read, and fails below.
repository_file='https://raw.githubusercontent.com/pellamo/pellamo/main/'
image_pattern="<image type=\"source\" width=\"\([0-9]*\)\" height=\"\([0-9]*\)\">$repository_file\([^<]*\)</image>"
listed=$(sed -n "s|.*$image_pattern.*|\1 \2 \3|p" "$metainfo")
images=$(grep -c '<image' "$metainfo" || true)
[[ -n "$listed" && $(wc -l <<<"$listed") -eq $images ]] \
  || fail "not all $images images in the metainfo are source images with a size and an address in the repository"
while read -r width height path; do
  [[ -f "$source/$path" ]] || fail "the metainfo shows $path, which the repository lacks"
  size=$(png_size "$source/$path") || fail "the metainfo shows $path, which is not a PNG"
  [[ "$size" == "$width $height" ]] || fail "the metainfo gives $path as $width x $height; it is ${size/ / x }"
  ((width >= 620)) || fail "$path is $width pixels wide; software centres want 620 or more"
  ((width * 9 == height * 16)) || fail "$path is $width x $height, not 16:9"
done <<<"$listed"
for screenshot in appstream-title appstream-round; do
  grep -q " docs/$screenshot.png\$" <<<"$listed" || fail "the metainfo does not show docs/$screenshot.png"
done
default=$(sed -n '/<screenshot type="default">/,/<\/screenshot>/p' "$metainfo" \
  | sed -n 's|.*<image[^>]*>[^<]*/\(docs/[^<]*\)</image>.*|\1|p')
[[ "$default" == docs/appstream-title.png ]] \
  || fail "the default screenshot is '$default', not the title screen docs/appstream-title.png"
for control in keyboard pointing gamepad; do
  grep -q "<control>$control</control>" "$metainfo" || fail "the metainfo does not say the game supports $control"
done
grep -q '<url type="homepage">https://' "$metainfo" || fail "the metainfo has no homepage"
release_notes=$(sed -n "/<release version=\"$version\"/,/<\/release>/p" "$metainfo" | grep -c '<li>\|<p>' || true)
((release_notes > 0)) || fail "release $version has no notes in the metainfo"
checked "the metainfo shows the title screen first, then a round, each a 16:9 PNG at least 620 wide" \
  "of the size it says: $(cut -d' ' -f3 <<<"$listed" | xargs)"
checked "the metainfo supports keyboard, pointing and gamepad, has a homepage and notes for $version"

# The desktop entry as the menu reads it.
expect_key() {
  local actual
  actual=$(desktop_key "$desktop_file" "$1")
  [[ "$actual" == "$2" ]] || fail "the desktop entry has $1='$actual', expected '$2'"
}
expect_key Name Pellamo
expect_key GenericName "Memory Game"
expect_key Exec pellamo
expect_key Terminal false
expect_key Type Application
expect_key Categories "Game;LogicGame;"
expect_key X-GNOME-SingleWindow true
checked "the desktop entry names Pellamo, a memory game started by 'pellamo' in Game;LogicGame;"

exec_command=$(desktop_key "$desktop_file" Exec)
[[ -x "$root/usr/$PELLAMO_BINDIR/$exec_command" ]] \
  || fail "Exec=$exec_command is not an installed command"
icon_name=$(desktop_key "$desktop_file" Icon)
for size in "${icon_sizes[@]}"; do
  [[ -f "$data/icons/hicolor/${size}x${size}/apps/$icon_name.png" ]] \
    || fail "Icon=$icon_name has no ${size}x${size} picture in the hicolor theme"
done
[[ -f "$data/icons/hicolor/scalable/apps/$icon_name.svg" ]] || fail "Icon=$icon_name has no scalable picture in hicolor"
checked "Exec=$exec_command is installed and Icon=$icon_name is in hicolor at ${icon_sizes[*]} and scalable"

# The text of the first one-line element TAG in the metainfo.
xml_text() { sed -n "s|.*<$1[^>]*>\(.*\)</$1>.*|\1|p" "$metainfo" | sed -n 1p; }
[[ "$(xml_text id)" == "$PELLAMO_APP_ID" ]] || fail "the metainfo id is '$(xml_text id)', expected $PELLAMO_APP_ID"
[[ "$(xml_text launchable)" == "$PELLAMO_APP_ID.desktop" ]] \
  || fail "the metainfo launches '$(xml_text launchable)', not the installed $PELLAMO_APP_ID.desktop"
[[ "$(xml_text binary)" == "$exec_command" ]] \
  || fail "the metainfo provides binary '$(xml_text binary)', the desktop entry runs '$exec_command'"
newest_release=$(sed -n 's|.*<release [^>]*version="\([^"]*\)".*|\1|p' "$metainfo" | sed -n 1p)
[[ "$newest_release" == "$version" ]] \
  || fail "the newest release in the metainfo is '$newest_release', the project is $version"
checked "the metainfo launches $PELLAMO_APP_ID.desktop, provides '$exec_command' and lists release $version first"
