#!/usr/bin/env bash
# Reflinking a 1 GiB group set on a btrfs image: 16 groups of 4 files of
# 16 MiB (768 MiB in copies), replaced with reflinks by twinlens-cli, and by
# jdupes -B on the same set made afresh when it is installed. Prints the time
# of each run and the space freed (df before and after, after a sync).
# Needs root (a loop mount) and mkfs.btrfs. Usage: bench/run_reflink.sh [CLI]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cli=${1:-$root/build/twinlens-cli}
work=$(mktemp -d)
trap 'umount "$work/mnt" 2>/dev/null || true; rm -rf "$work"' EXIT
truncate -s 3G "$work/image"
mkfs.btrfs -q -f "$work/image"
mkdir "$work/mnt"
mount -o loop "$work/image" "$work/mnt"

make_set() {
  rm -rf "$work/mnt/set"
  for g in $(seq 1 16); do
    mkdir -p "$work/mnt/set/g$g"
    head -c $((16 * 1024 * 1024)) /dev/urandom > "$work/mnt/set/g$g/f0"
    for c in 1 2 3; do cp --reflink=never "$work/mnt/set/g$g/f0" "$work/mnt/set/g$g/f$c"; done
  done
  sync
}
free_kib() { sync; btrfs filesystem sync "$work/mnt" >/dev/null 2>&1 || true; df --output=avail -k "$work/mnt" | tail -1; }

run() { # name command...
  local name=$1; shift
  make_set
  local before after start end
  before=$(free_kib)
  start=$(date +%s.%N)
  "$@" >/dev/null 2>"$work/err" || { echo "$name failed: $(tail -3 "$work/err")"; return; }
  end=$(date +%s.%N)
  after=$(free_kib)
  printf '%-12s %6.2f s   freed %5d MiB of 768\n' "$name" "$(echo "$end - $start" | bc)" $(((after - before) / 1024))
}

run twinlens "$cli" --quiet --min-size-mb 0 --max-groups 0 --act reflink "$work/mnt/set"
if command -v jdupes >/dev/null; then
  run jdupes jdupes -q -r -B "$work/mnt/set"
fi
