#!/usr/bin/env bash
# fuzz.sh <command> [arguments]: the libFuzzer targets of tests/fuzz, built
# with clang under ASan and UBSan in build/fuzz.
#   build                  configure and build the whole tree with clang, fuzz targets included
#   replay                 run every input of the regression corpora once (tests/fuzz/regressions/<target>)
#   run <seconds> [target...]  fuzz each target (all by default) in parallel for that long
#   ci                     build, replay, then run every target for 25 seconds
# FUZZ_FLAGS adds libFuzzer flags to a run (e.g. "-fork=2 -ignore_crashes=1" to go on past a finding).
# Findings land in build/fuzz/findings/<target>/; the inputs a run adds, in build/fuzz/corpus/<target>/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="$root/build/fuzz"
targets=(svg jpeg png bmp catalog resource_library ini stone_name number_text)
# The fuzzer's link names libstdc++ before the shared sanitizer runtime;
# neither defines what the other intercepts, so the order check is off.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}:abort_on_error=1:verify_asan_link_order=0"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen

build() {
  local sanitize="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
  # The sanitizer runtime as a shared library, so that the plug-in library
  # (linked with no undefined symbols) finds it like the programs do.
  local runtime
  runtime="$(dirname "$(clang++-14 -print-file-name=libclang_rt.asan-x86_64.so)")"
  local link="$sanitize -shared-libsan -Wl,-rpath,$runtime"
  local launcher=()
  if command -v ccache >/dev/null 2>&1; then
    export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 "${launcher[@]}" \
    -DCMAKE_C_FLAGS="$sanitize -fsanitize=fuzzer-no-link" -DCMAKE_CXX_FLAGS="$sanitize -fsanitize=fuzzer-no-link" \
    -DCMAKE_EXE_LINKER_FLAGS="$link" -DCMAKE_SHARED_LINKER_FLAGS="$link" -DCMAKE_MODULE_LINKER_FLAGS="$link" \
    -DGLIMRA_BUILD_FUZZERS=ON -DGLIMRA_BUILD_TESTS=ON -DGLIMRA_BUILD_BENCH=OFF
  cmake --build "$dir" --parallel "${FUZZ_BUILD_JOBS:-$(nproc)}"
  rm -rf "$dir/seeds"
  "$dir/tests/fuzz/make_fuzz_seeds" "$dir/seeds"
}

replay() {
  local status=0 target inputs
  for target in "${targets[@]}"; do
    inputs=("$root/tests/fuzz/regressions/$target"/*)
    [ -e "${inputs[0]}" ] || continue
    if ! "$dir/tests/fuzz/fuzz_$target" -rss_limit_mb=2048 "${inputs[@]}" >"$dir/replay-$target.log" 2>&1; then
      echo "fuzz replay of $target failed:"; tail -n 40 "$dir/replay-$target.log"; status=1
    fi
  done
  return $status
}

run() {
  local seconds="$1"; shift
  local chosen=("$@"); [ ${#chosen[@]} -gt 0 ] || chosen=("${targets[@]}")
  local pids=() target status=0 i
  for target in "${chosen[@]}"; do
    mkdir -p "$dir/corpus/$target" "$dir/findings/$target" "$dir/seeds/$target"
    local dict=()
    [ -f "$root/tests/fuzz/$target.dict" ] && dict=(-dict="$root/tests/fuzz/$target.dict")
    "$dir/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len=16384 \
      -print_final_stats=1 -artifact_prefix="$dir/findings/$target/" "${dict[@]}" ${FUZZ_FLAGS:-} \
      "$dir/corpus/$target" "$dir/seeds/$target" >"$dir/run-$target.log" 2>&1 &
    pids+=($!)
  done
  for i in "${!pids[@]}"; do
    if ! wait "${pids[$i]}"; then
      echo "fuzzing ${chosen[$i]} found a fault:"; tail -n 60 "$dir/run-${chosen[$i]}.log"; status=1
    fi
  done
  return $status
}

case "${1:-}" in
  build) build ;;
  replay) replay ;;
  run) shift; run "$@" ;;
  ci) build; status=0; replay || status=1; run 25 || status=1; exit $status ;;
  *) sed -n '2,9p' "$0"; exit 2 ;;
esac
