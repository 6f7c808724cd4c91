// The render benchmarks' entry point: the usual table, then each engine frame against the raw-GL
// replay of its own GL calls.
#include "bench/engine/core/peer_ratio.h"

int main(int argc, char** argv) {
    return qel::bench::RunBenchmarksWithPeerRatios(argc, argv, {{"/Engine", {"/RawReplay"}}});
}
