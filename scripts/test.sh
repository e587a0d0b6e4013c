#!/usr/bin/env bash
# Builds (incrementally) and runs every test under CTest.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/install-deps.sh
[ -f build/ci/CMakeCache.txt ] || cmake --preset ci
cmake --build --preset ci
export QT_QPA_PLATFORM=offscreen
ctest --preset ci
