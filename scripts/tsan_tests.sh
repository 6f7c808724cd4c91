#!/usr/bin/env bash
# Builds the test programs that start threads under ThreadSanitizer (a tree of its own in
# build/tsan) and runs them through CTest. Any reported race fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/tsan
# match_runner_tests plays whole matches on two threads at once; the frame renders on job
# threads, the animation blends on them, the network and the two-player overlay run their
# links on threads of their own.
programs=(platform_tests engine_core_tests engine_framework_tests engine_resource_tests app_system_tests app_input_tests
          match_runner_tests engine_render_frame_tests engine_anim_tests network_tests
          overlay_gumo2p_tests)

export CCACHE_BASEDIR="$PWD"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DENGINE_TSAN=ON -DENGINE_BUILD_BENCH=OFF \
      -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DCMAKE_C_FLAGS_DEBUG="-g -O1"
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target "${programs[@]}"

export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:${TSAN_OPTIONS:-}"
pattern="^($(IFS='|'; echo "${programs[*]}"))$"
# The sanitizer needs the address layout it was built for; newer kernels randomise more of
# it than it accepts, so the programs run with randomisation turned off where that is allowed.
run=(ctest --test-dir "$build" -R "$pattern" --output-on-failure -j "${JOBS:-$(nproc)}")
if setarch "$(uname -m)" -R true 2>/dev/null; then
  setarch "$(uname -m)" -R "${run[@]}"
else
  "${run[@]}"
fi
