#!/usr/bin/env bash
# Runs the README's test command (scripts/test.sh) on a fresh Debian, the way
# a new player or developer would: a clean root made with mmdebstrap, a clone
# of the committed checkout, and nothing installed but what the scripts
# install themselves. Needs root (chroot, mounts, namespaces).
#
#   scripts/test-fresh.sh [RELEASE [BUILDS]]
#     RELEASE  trixie (Debian 13, the default) or bookworm (Debian 12)
#     BUILDS   all (the default), plain or sanitized, as scripts/test.sh takes
#   The log goes to build-fresh/test-RELEASE.log.
#
# The untouched base root is cached as a tarball in /var/cache/pellamo-fresh
# (remade after a week); the game's packages are installed afresh each run,
# from downloads apt keeps in that folder and checks against the package lists.
set -euo pipefail

if [[ "${1:-}" == --inside ]]; then
  # Second stage: PID 1 of private mount and PID namespaces. Every mount made
  # here vanishes with the namespace, and every process left in the root
  # (a stray Xvfb, say) is killed when this one ends.
  root=$2 apt_archives=$3 builds=$4
  mount -t proc proc "$root/proc"
  mount -t sysfs sysfs "$root/sys"
  mount --rbind /dev "$root/dev"
  mount --make-rslave "$root/dev"
  mount -t tmpfs -o mode=1777,size=8g tmpfs "$root/tmp"
  mount --bind "$apt_archives" "$root/var/cache/apt/archives"
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  exec env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    LANG=C.UTF-8 TERM=dumb chroot "$root" /bin/bash -c 'cd /root/pellamo && scripts/test.sh "$1"' test.sh "$builds"
fi

release=${1:-trixie}
builds=${2:-all}
case "$release" in
  trixie) release_name="Debian 13" ;;
  bookworm) release_name="Debian 12" ;;
  *)
    echo "test-fresh.sh: unknown release '$release' (trixie or bookworm)" >&2
    exit 2
    ;;
esac
case "$builds" in
  all | plain | sanitized) ;;
  *)
    echo "test-fresh.sh: unknown builds '$builds' (all, plain or sanitized)" >&2
    exit 2
    ;;
esac

if [[ $(id -u) -ne 0 ]]; then
  echo "test-fresh.sh needs root: it builds a Debian root and runs the suite inside it" >&2
  exit 2
fi

top=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
if [[ -n $(git -C "$top" status --porcelain --untracked-files=no) ]]; then
  echo "note: only committed work is tested; the uncommitted changes are left out" >&2
fi
cache=/var/cache/pellamo-fresh
base="$cache/$release-apt.tar"
# mmdebstrap tells the output format from the name, so this one ends in .tar too.
partial_base="$cache/$release-apt.partial.tar"
log_dir="$top/build-fresh"
# Each release keeps its own downloads: the two share package names, not files.
archives="$cache/archives-$release"
log="$log_dir/test-$release.log"
mkdir -p "$archives/partial" "$log_dir"

work=
cleanup() {
  rm -rf --one-file-system ${work:+"$work"} "$partial_base"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

retry() {
  local attempt
  for attempt in 1 2 3; do
    "$@" && return 0
    echo "attempt $attempt of 3 failed: $*" >&2
    sleep $((attempt * 10))
  done
  return 1
}

if ! command -v mmdebstrap >/dev/null; then
  retry apt-get update -qq
  retry apt-get install -y -qq --no-install-recommends mmdebstrap
fi

if [[ ! -s "$base" ]] || [[ -n $(find "$base" -mtime +7) ]]; then
  echo "== Making a fresh $release_name base root =="
  retry mmdebstrap --quiet --variant=apt "$release" "$partial_base"
  mv "$partial_base" "$base"
fi

work=$(mktemp -d /var/tmp/pellamo-fresh.XXXXXX)

root="$work/root"
mkdir "$root"
tar -C "$root" -xf "$base"
git clone --quiet --no-hardlinks "$top" "$root/root/pellamo"
git -C "$root/root/pellamo" checkout --quiet --detach "$(git -C "$top" rev-parse HEAD)"
echo "== Testing $(git -C "$top" log -1 --format='%h %s') on a fresh $release_name ($builds) =="

# unshare holds off SIGTERM while it waits, so a stop request kills it
# outright; --kill-child then takes the namespace's first process, and with it
# every process in the root.
unshare --mount --propagation private --pid --fork --kill-child \
  "$top/scripts/test-fresh.sh" --inside "$root" "$archives" "$builds" \
  > >(tee "$log") 2>&1 &
suite=$!
trap 'kill -KILL "$suite" 2>/dev/null; wait "$suite"; exit 130' INT TERM
status=0
wait "$suite" || status=$?
echo "== Fresh $release_name ($builds): the suite exited with $status after $SECONDS s; log in $log =="
exit "$status"
