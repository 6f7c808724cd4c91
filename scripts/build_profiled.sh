#!/usr/bin/env bash
# Builds a Release tree optimised by a profile of the game's own matches: an instrumented
# build plays a sweep of matches of every kind (modes, rule sets, seats scripted, idle and
# computers of every level), then the tree is built again from what that run recorded.
#   scripts/build_profiled.sh [BUILD_DIR [TARGET...]]
# BUILD_DIR defaults to build/profiled; without targets everything is built. The sweep's
# seeds start far from the seeds the benchmarks play, so a benchmark is not measured on the
# very matches the profile was taken from.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/profiled}
targets=("${@:2}")
sweep_matches=${PROFILE_SWEEP_MATCHES:-99}
sweep_first_seed=1000
export CCACHE_BASEDIR="$PWD"

profile="$PWD/$build/profile"
rm -rf "$profile"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DENGINE_PROFILE=generate \
      -DENGINE_PROFILE_DIR="$profile"
cmake --build "$build" --target match_sweep
# The profile needs the matches played, not their verdict: a sweep that reports a match (its
# status 1) still recorded its profile; only a refused command line (2) stops here.
"$build/tools/match_sweep/match_sweep" --matches="$sweep_matches" --first-seed="$sweep_first_seed" \
      --jobs="$(nproc)" || [ $? -eq 1 ]

cmake -S . -B "$build" -DENGINE_PROFILE=use
if ((${#targets[@]})); then
  cmake --build "$build" --target "${targets[@]}"
else
  cmake --build "$build"
fi
