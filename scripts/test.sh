#!/usr/bin/env bash
# Builds (incrementally) and runs every test under CTest, then prints the wall and CPU time of both.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/install-deps.sh

# CPU seconds (user + sys) of the finished children of this shell, from the second line of `times`.
# Runs in this shell (never in $(...), whose children are its own) and leaves the figure in $cpu_now.
read_children_cpu() {
    local report
    report="$(mktemp)"
    times > "$report"
    cpu_now=$(tail -n 1 "$report" | awk '{
        total = 0
        for (i = 1; i <= 2; i++) { split($i, t, /[ms]/); total += t[1] * 60 + t[2] }
        printf "%.1f", total
    }')
    rm -f "$report"
}

phase_start() {
    phase_wall=$(date +%s.%N)
    read_children_cpu
    phase_cpu=$cpu_now
}

# Appends "<label>: <wall> s wall, <cpu> s CPU" for the phase begun by phase_start to $timings.
phase_end() {
    local wall
    wall=$(date +%s.%N)
    read_children_cpu
    timings+=$(awk -v l="$1" -v w0="$phase_wall" -v w1="$wall" -v c0="$phase_cpu" -v c1="$cpu_now" \
        'BEGIN { printf "%-6s %7.1f s wall, %7.1f s CPU (user + sys)", l ":", w1 - w0, c1 - c0 }')$'\n'
}

# Three compiles for every four CPUs: past that, each compile got slower by as much as the extra ones brought
# (on an 8-CPU machine the same 39 units took 47-50 s wall and 260-276 s of CPU 6 at once, 47-51 s and
# 324-338 s 10 at once, Ninja's default).
jobs=$(( $(nproc) * 3 / 4 ))
[ "$jobs" -ge 2 ] || jobs=2

timings=""
phase_start
[ -f build/ci/CMakeCache.txt ] || cmake --preset ci
cmake --build --preset ci -j "$jobs"
phase_end build

phase_start
status=0
QT_QPA_PLATFORM=offscreen ctest --preset ci || status=$?
phase_end tests

printf "%s" "$timings"
exit "$status"
