#!/usr/bin/env bash
# Sends a block of Python to a running walk (scripts/walk.py) and prints its answer.
# Usage: walk-send.sh <walk folder> '<python>'
set -euo pipefail
folder=$1
until [ -p "$folder/in" ]; do sleep 0.2; done
rm -f "$folder/out"
printf '%s\n' "$2" > "$folder/in"
until [ -f "$folder/out" ]; do sleep 0.2; done
cat "$folder/out"
