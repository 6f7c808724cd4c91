#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/core/system/wolm_event.h"
#include "platform/os/slist.h"

namespace rk::wolm {

struct MTSimpleJobJoint;

// Size of one slot of the job memory; a job or a joint fills one slot.
inline constexpr uint32_t SizeJob = 256;
inline constexpr uint32_t kJobPriorityCount = 8;
inline constexpr uint32_t kJobPayloadSize = 216;

// An event of the waitable joints' pool: a list link and the event.
struct JobEventRecord {
    platform::os::SListEntry link;
    WolmEvent eventHandle;
};

// A job: a function called with the job's own address, and a payload for its owner. While
// it waits behind a joint or sits in a run queue it is linked through `Next`.
struct alignas(16) MTSimpleJob {
    using JobFunction = void (*)(MTSimpleJob* job);
    struct Context {
        MTSimpleJobJoint* JobJoint;  // the joint this job counts toward, or null
    };

    platform::os::SListEntry* Next;
    JobFunction Function;
    uint32_t Priority;  // run queue used when a joint that it is chained behind fires
    uint32_t reserved;
    Context ExecContext;
    uint8_t Payload[kJobPayloadSize];
    const char* Name;
};
static_assert(sizeof(MTSimpleJob) == SizeJob);
static_assert(offsetof(MTSimpleJob, Function) == 8);
static_assert(offsetof(MTSimpleJob, ExecContext) == 24);
static_assert(offsetof(MTSimpleJob, Payload) == 32);
static_assert(offsetof(MTSimpleJob, Name) == 248);

// A joint counts outstanding work. When its counter falls from 1 to 0 it fires: the jobs
// chained behind it are queued and its event (if any) is set.
struct alignas(16) MTSimpleJobJoint {
    platform::os::SListHeader List;  // jobs chained behind this joint
    volatile uint32_t Counter;
    uint32_t reserved;
    JobEventRecord* EventRecord;     // null for a joint without a signal
    volatile uint32_t isLocked;
    uint16_t IsFinishSignal;         // 1: survives firing; its owner releases it
    volatile uint16_t isFired;       // set once a job bound to it has been queued
    const char* Name;
};
static_assert(sizeof(MTSimpleJobJoint) <= SizeJob);
static_assert(offsetof(MTSimpleJobJoint, Counter) == 16);
static_assert(offsetof(MTSimpleJobJoint, EventRecord) == 24);
static_assert(offsetof(MTSimpleJobJoint, isLocked) == 32);
static_assert(offsetof(MTSimpleJobJoint, Name) == 40);

}  // namespace rk::wolm
