#!/usr/bin/env bash
# Installs what is missing, checks the layering and the screens' statics, builds everything
# (tests and benchmarks) under AddressSanitizer and UndefinedBehaviorSanitizer, runs every test
# through CTest and prints how long the build and the tests took.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install_deps.sh

python3 scripts/check_layering.py
python3 scripts/check_statics.py

build=build/test
# Lets ccache reuse objects across clones of the repository.
export CCACHE_BASEDIR="$PWD"
started=$SECONDS
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DENGINE_SANITIZE=ON \
      -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DCMAKE_C_FLAGS_DEBUG="-g -O1"
cmake --build "$build"
built=$SECONDS
# This C library's dynamic thread-local blocks are laid out as the sanitizer runtime's
# tracking of them does not expect: with a GL driver loaded, the leak checker read a
# garbage block and crashed at exit. Leaks are still looked for everywhere else.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" || status=$?
tested=$SECONDS
printf 'test.sh: build %dm%02ds, tests %dm%02ds on %d cores\n' \
       $(((built - started) / 60)) $(((built - started) % 60)) \
       $(((tested - built) / 60)) $(((tested - built) % 60)) "$(nproc)"
exit "$status"
