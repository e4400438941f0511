#!/usr/bin/env bash
# Installs what is needed, builds, and runs the whole test suite twice: an
# optimized x64 build, and a sanitizer build with the x86 and older-host settings.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/tools/install-deps.sh"
export QT_QPA_PLATFORM=offscreen
jobs="$(nproc)"
status=0

bash "$root/tools/build.sh" "$root/build/release" Release -DGLIMRA_BUILD_TESTS=ON -DGLIMRA_BUILD_BENCH=ON
(cd "$root/build/release" && ctest --output-on-failure --parallel "$jobs" --timeout 600) || status=1

export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
bash "$root/tools/build.sh" "$root/build/sanitize" Sanitize -DGLIMRA_TARGET_CPU=x86 -DGLIMRA_HOST_VERSION=16 -DGLIMRA_BUILD_TESTS=ON -DGLIMRA_BUILD_BENCH=OFF
(cd "$root/build/sanitize" && ctest --output-on-failure --parallel "$jobs" --timeout 900) || status=1

# Clang build of the tree with the fuzz targets: regression corpora replayed,
# then each reader fuzzed for a short fixed time.
if command -v clang++-14 >/dev/null 2>&1; then
  bash "$root/tools/fuzz.sh" ci || status=1
fi
exit $status
