#!/usr/bin/env bash
# Installs what is missing, builds the game twice (plain, and with the address
# and undefined-behaviour sanitizers) and runs the whole test suite on each.
#   scripts/test.sh [all|plain|sanitized]   both builds (the default), or one
set -euo pipefail
cd "$(dirname "$0")/.."

builds=${1:-all}
case "$builds" in
  all | plain | sanitized) ;;
  *)
    echo "test.sh: unknown builds '$builds' (all, plain or sanitized)" >&2
    exit 2
    ;;
esac

scripts/install-deps.sh test

jobs=$(nproc)
run_suite() {
  local folder=$1; shift
  cmake -S . -B "$folder" -DPELLAMO_TESTS=ON "$@" >/dev/null
  cmake --build "$folder" -j "$jobs"
  ctest --test-dir "$folder" -j "$jobs" --output-on-failure --timeout 600
}

if [[ $builds != sanitized ]]; then
  echo "== Build and test =="
  run_suite build -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
if [[ $builds != plain ]]; then
  echo "== Build and test with -fsanitize=address,undefined =="
  run_suite build-sanitize -DCMAKE_BUILD_TYPE=Debug -DPELLAMO_SANITIZE=ON
fi
