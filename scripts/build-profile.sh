#!/usr/bin/env bash
# Prints where a build's time went, from its ninja log: the share of each kind of step and the slowest
# compile units. Ninja logs wall time per step, so under parallel or outside load the figures are
# inflated; compare shares, or logs of builds run under the same load.
# Usage: scripts/build-profile.sh [build dir (build/ci)] [how many units (10)]
set -euo pipefail
build_dir="${1:-build/ci}"
count="${2:-10}"

python3 - "$build_dir/.ninja_log" "$count" <<'EOF'
import collections
import re
import sys

log, count = sys.argv[1], int(sys.argv[2])
steps = {}  # the last run of each output
for line in open(log):
    if line.startswith("#"):
        continue
    start, end, _, output, command_hash = line.rstrip("\n").split("\t")
    steps[output] = (int(start), int(end), command_hash)

# One command can write several outputs: count it once, under its shortest output.
commands = collections.defaultdict(list)
for output, (start, end, command_hash) in steps.items():
    commands[(command_hash, start, end)].append(output)


def kind(output):
    if not output.endswith(".o"):
        if output.endswith(".gch"):
            return "precompiled headers"
        name = output.rsplit("/", 1)[-1]
        if output.endswith(".a") or "." not in name and "_autogen" not in output and name != "timestamp":
            return "links"
        return "generation (moc, rcc, QML, codegen)"
    if "brixo_pch_" in output:  # the donors that exist to build the precompiled headers
        return "precompiled headers"
    if "/qmlcache/" in output:
        return "compiled-QML objects"
    if "mocs_compilation" in output:
        return "moc objects"
    if re.search(r"\.rcc/|qmltyperegistrations|_init\.cpp|[Pp]lugin", output):
        return "Qt-generated objects"
    if output.startswith("tests/"):
        return "test objects"
    if output.startswith("bench/"):
        return "benchmark objects"
    return "library objects"


seconds = collections.Counter()
numbers = collections.Counter()
units = []
for (_, start, end), outputs in commands.items():
    output = min(outputs, key=len)
    duration = (end - start) / 1000
    seconds[kind(output)] += duration
    numbers[kind(output)] += 1
    if output.endswith(".o"):
        units.append((duration, output))

total = sum(seconds.values())
span = (max(e for _, e, _ in steps.values()) - min(s for s, _, _ in steps.values())) / 1000
print(f"{len(commands)} steps, {total:.0f} s of step time (wall, summed), {span:.0f} s from first to last")
for name, value in seconds.most_common():
    print(f"  {name:38s} {value:8.0f} s {100 * value / total:5.1f} %  {numbers[name]:5d} steps")
print(f"slowest {count} compile units:")
for duration, output in sorted(units, reverse=True)[:count]:
    print(f"  {duration:7.1f} s  {output}")
EOF
