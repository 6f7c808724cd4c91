#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it with its defaults.
# Without a display it runs headless and returns by itself.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install_deps.sh

build=build/release
export CCACHE_BASEDIR="$PWD"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DENGINE_BUILD_TESTS=OFF -DENGINE_BUILD_BENCH=OFF
cmake --build "$build" --target fallblock
exec "$build/src/fallblock" "$@"
