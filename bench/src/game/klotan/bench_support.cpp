// The headless match of the four-block tests drives the benchmarks too.
#include "tests/src/game/gumo/support/test_match.cpp"
#include "tests/src/game/klotan/support/klotan_match.cpp"
