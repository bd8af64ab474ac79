#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it in the player's
# game folder (${XDG_DATA_HOME:-~/.local/share}/pellamo).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh play
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DPELLAMO_TESTS=OFF >/dev/null
cmake --build build-release -j "$(nproc)" --target pellamo pellamo-launcher
exec build-release/pellamo-launcher
