#!/usr/bin/env bash
# Builds (incrementally) and starts the application.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/install-deps.sh
[ -f build/release/CMakeCache.txt ] || cmake --preset release -DBRIXO_BUILD_TESTS=OFF -DBRIXO_BUILD_BENCHMARKS=OFF
cmake --build --preset release --target brixo
exec build/release/src/app/brixo "$@"
