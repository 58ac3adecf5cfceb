#!/usr/bin/env bash
# Installs what is missing, builds the release preset and starts the game (extra arguments are
# passed to the game, e.g. --headless --run-for 10).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target starlap
exec ./build/release/app/starlap "$@"
