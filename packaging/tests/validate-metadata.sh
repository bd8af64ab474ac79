#!/usr/bin/env bash
# Validates the installed desktop entry and AppStream data with the desktop's
# own tools, and checks that they agree with each other, with the installed
# icons and command, and with the project's version.
#   validate-metadata.sh BUILD_DIR PROJECT_VERSION
set -euo pipefail
build=$1 version=$2
. "$(dirname "$0")/lib.sh"

root="$work/root"
install_build "$build" "$root" /usr
data="$root/usr/$PELLAMO_DATADIR"
desktop_file="$data/applications/$PELLAMO_APP_ID.desktop"
metainfo="$data/metainfo/$PELLAMO_APP_ID.metainfo.xml"

# desktop-file-utils before 0.27 does not know the SingleMainWindow key of
# the desktop entry format 1.5 and calls it an error; that one complaint is
# forgiven there, every other one fails.
validator_version=$(dpkg-query -W -f='${Version}' desktop-file-utils 2>/dev/null || echo unknown)
forgiven='^$'
if dpkg --compare-versions "$validator_version" lt 0.27 2>/dev/null; then
  forgiven='file contains key "SingleMainWindow" in group "Desktop Entry", but keys extending the format should start with "X-"$'
fi
desktop-file-validate "$desktop_file" >"$work/desktop-validate.log" 2>&1 || true
complaints=$(grep -v -e "$forgiven" "$work/desktop-validate.log" || true)
if [[ -n "$complaints" ]]; then
  printf '%s\n' "$complaints" >&2
  fail "desktop-file-validate rejects $desktop_file"
fi
checked "desktop-file-validate $validator_version accepts the installed desktop entry"

if ! appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1; then
  cat "$work/appstream.log" >&2
  fail "appstreamcli validate --no-net rejects $metainfo"
fi
checked "appstreamcli validate --no-net accepts the installed metainfo"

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
expect_key SingleMainWindow true
checked "the desktop entry names Pellamo, a memory game started by 'pellamo' in Game;LogicGame;"

exec_command=$(desktop_key "$desktop_file" Exec)
[[ -x "$root/usr/$PELLAMO_BINDIR/$exec_command" ]] \
  || fail "Exec=$exec_command is not an installed command"
icon_name=$(desktop_key "$desktop_file" Icon)
for size in "${icon_sizes[@]}"; do
  [[ -f "$data/icons/hicolor/${size}x${size}/apps/$icon_name.png" ]] \
    || fail "Icon=$icon_name has no ${size}x${size} picture in the hicolor theme"
done
checked "Exec=$exec_command is installed and Icon=$icon_name is in hicolor at ${icon_sizes[*]}"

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
