// The core benchmarks' entry point: the usual table, then each engine container and job
// system against its peers.
#include <string>

#include "bench/engine/core/job/job_queue_worker_count.h"
#include "bench/engine/core/peer_ratio.h"

int main(int argc, char** argv) {
    const std::string jobQueueWorkers = std::to_string(qel::bench::JobQueueWorkerCount());
    return qel::bench::RunBenchmarksWithPeerRatios(
        argc, argv,
        {
            {"_HashMap/", {"_FlatHashMap/", "_StdUnorderedMap/"}},
            {"_StringHashMap/", {"_FlatHashMap/", "_StdUnorderedMap/"}},
            {"BM_FanOut_SimpleJob/1/10000", {"BM_FanOut_TbbTaskGroup/4"}},
            {"BM_FanOut_SimpleJob/256/10000", {"BM_FanOut_TbbTaskGroup/4"}},
            {"BM_FanOut_SimpleJob/1/2000", {"BM_FanOut_TbbTaskGroup/4"}},
            {"BM_FanOut_SimpleJob/256/2000", {"BM_FanOut_TbbTaskGroup/4"}},
            // With as many threads as the queue has workers: a task group, whose waiting
            // thread runs tasks too, and workers alone, as in the queue.
            {"BM_FanOut_JobQueue",
             {"BM_FanOut_TbbTaskGroup/" + jobQueueWorkers,
              "BM_FanOut_TbbWorkersOnly/" + jobQueueWorkers}},
        });
}
