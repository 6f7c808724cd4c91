#pragma once
#include <cstdint>

#include "engine/core/job/job_queue.h"

namespace qel::bench {

// How many workers the job queue starts on this machine: its peers get as many threads.
inline uint32_t JobQueueWorkerCount() {
    const rk::fnd::JobQueueSettings settings = rk::fnd::JobQueueSettings::FromEnvironment();
    const uint32_t pools = rk::fnd::JobQueue::PoolCountFor(settings.processorCount);
    return pools * rk::fnd::JobQueue::WorkersPerPoolFor(pools);
}

}  // namespace qel::bench
