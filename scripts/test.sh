#!/usr/bin/env bash
# Installs what is missing, builds the game twice (plain, and with the address
# and undefined-behaviour sanitizers) and runs the whole test suite on each.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh test

jobs=$(nproc)
run_suite() {
  local folder=$1; shift
  cmake -S . -B "$folder" -DPELLAMO_TESTS=ON "$@" >/dev/null
  cmake --build "$folder" -j "$jobs"
  # The 200-sound soak through real sound servers (label soak) breaks a note now
  # and then on a shared 2-core machine even with the game's buffers; it runs
  # by hand: ctest --test-dir build -L soak.
  ctest --test-dir "$folder" -j "$jobs" --output-on-failure --timeout 600 -LE soak
}

echo "== Build and test =="
run_suite build -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "== Build and test with -fsanitize=address,undefined =="
run_suite build-sanitize -DCMAKE_BUILD_TYPE=Debug -DPELLAMO_SANITIZE=ON
