#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer in build/fuzz
# and fuzzes each for the given time, starting from its stored corpus (fuzz/corpus/<target>). Inputs found on the
# way go to build/fuzz/found/<target>; with --merge, the ones that reach code the stored corpus does not are
# added to it (commit them: the test suite replays every stored input). A finding stops the target with the
# crashing input written to build/fuzz/crash-* and a failing exit status.
#
#   scripts/fuzz.sh [--seconds N] [--merge] [target...]     targets: sync_frame command_data (default: both)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

seconds=600
merge=0
targets=()
while [ $# -gt 0 ]; do
    case "$1" in
        --seconds) seconds="$2"; shift 2 ;;
        --merge) merge=1; shift ;;
        *) targets+=("$1"); shift ;;
    esac
done
[ ${#targets[@]} -gt 0 ] || targets=(sync_frame command_data)

tree=build/fuzz
# Assertions stay on (no NDEBUG); every object is instrumented for coverage, the fuzzer's main linked only
# into the fuzz programs. The function-type check is left out: clang 14 cannot assemble it around a
# coroutine's split parts ("Cannot represent a difference across sections").
sanitizers="-fsanitize=address,undefined -fno-sanitize=function -fno-sanitize-recover=undefined"
sanitizers+=" -fsanitize=fuzzer-no-link"
cmake -S . -B "$tree" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=CI \
    -DCMAKE_CXX_FLAGS="-g -fno-omit-frame-pointer $sanitizers" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DBRIXO_BUILD_TESTS=OFF -DBRIXO_BUILD_BENCHMARKS=OFF -DBRIXO_BUILD_FUZZERS=ON \
    -DBRIXO_PRECOMPILE_HEADERS=OFF > /dev/null
jobs=$(( $(nproc) * 3 / 4 ))
[ "$jobs" -ge 2 ] || jobs=2
[ "$jobs" -le 3 ] || jobs=3
cmake --build "$tree" -j "$jobs" --target "${targets[@]/%/_fuzzer}"

export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_stack_use_after_return=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export QT_QPA_PLATFORM=offscreen
status=0
for target in "${targets[@]}"; do
    found="$tree/found/$target"
    mkdir -p "$found"
    echo "== $target: fuzzing for $seconds s"
    "$tree/fuzz/${target}_fuzzer" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$tree/" "$found" "fuzz/corpus/$target" || status=$?
    if [ "$merge" -eq 1 ]; then
        "$tree/fuzz/${target}_fuzzer" -merge=1 "fuzz/corpus/$target" "$found"
    fi
done
exit "$status"
