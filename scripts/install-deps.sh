#!/usr/bin/env bash
# Installs the Debian packages the game needs that are not there yet.
#   install-deps.sh play   what building and playing need
#   install-deps.sh test   that, plus what the test suite needs
#   install-deps.sh screenshots   the play set, plus what scripts/make-screenshots.sh needs
set -euo pipefail

play_packages=(
  cmake g++ make pkg-config
  libsdl2-dev libsdl2-ttf-dev libfontconfig-dev
  libx11-dev libxss-dev libdbus-1-dev
  fonts-ipafont-gothic
  libpng-dev
)
test_packages=(
  googletest libgtest-dev libgmock-dev
  xvfb libx11-dev libxtst-dev libxss-dev x11-utils x11-xserver-utils
  openbox icewm weston
  clang clang-format libclang-rt-dev valgrind
  desktop-file-utils appstream dpkg-dev file groff
  dbus-x11 libdbus-1-dev
  pulseaudio pulseaudio-utils pipewire pipewire-pulse wireplumber dbus-daemon
  build-essential debhelper lintian devscripts git librsvg2-bin
  at-spi2-core libglib2.0-bin python3-gi python3-pyatspi gir1.2-atspi-2.0 orca
  espeak-ng
)

# The AppStream screenshots: the game under Xvfb and icewm, driven by
# xdotool, captured with xwd and written as PNG by netpbm and optipng.
screenshot_packages=(
  xvfb icewm x11-apps x11-utils x11-xserver-utils xdotool netpbm optipng file
)

wanted=("${play_packages[@]}")
case "${1:-play}" in
  test) wanted+=("${test_packages[@]}") ;;
  screenshots) wanted+=("${screenshot_packages[@]}") ;;
esac

missing=()
for package in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
# Downloads are retried, so one dropped connection does not end the set-up,
# and apt waits for another package manager (an unattended upgrade) to finish.
apt_options=(-o Acquire::Retries=5 -o DPkg::Lock::Timeout=600)
"${sudo_cmd[@]}" apt-get "${apt_options[@]}" update -qq
"${sudo_cmd[@]}" apt-get "${apt_options[@]}" install -y -qq --no-install-recommends "${missing[@]}"
