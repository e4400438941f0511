#!/usr/bin/env bash
# Builds the optimized tree and runs every benchmark program.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/tools/install-deps.sh"
bash "$root/tools/build.sh" "$root/build/release" Release -DGLIMRA_BUILD_TESTS=ON -DGLIMRA_BUILD_BENCH=ON
export QT_QPA_PLATFORM=offscreen
for b in "$root/build/release/bench/"*/bench_*; do
  [ -f "$b" ] && [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" "$@"
done
