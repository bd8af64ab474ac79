#!/usr/bin/env bash
# Installs what is missing, builds the game twice (plain, and with the address
# and undefined-behaviour sanitizers) and runs the whole test suite on each.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh test

jobs=$(nproc)
run_suite() {
  local folder=$1 ctest_options=$2; shift 2
  cmake -S . -B "$folder" -DPELLAMO_TESTS=ON "$@" >/dev/null
  cmake --build "$folder" -j "$jobs"
  ctest --test-dir "$folder" -j "$jobs" --output-on-failure --timeout 600 $ctest_options
}

echo "== Build and test =="
run_suite build "" -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "== Build and test with -fsanitize=address,undefined =="
# The 200-sound runs through real sound servers (label soak) time the audio
# thread against the server's clock; the sanitized Debug build's timing is
# not the player's, so they run in the plain build only.
run_suite build-sanitize "-LE soak" -DCMAKE_BUILD_TYPE=Debug -DPELLAMO_SANITIZE=ON
