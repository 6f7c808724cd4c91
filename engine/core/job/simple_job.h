#pragma once
#include <cstdint>

#include "engine/core/job/mt_simple_job.h"

// Building and waiting on graphs of small jobs. The usual pattern: create a finish signal
// (or a joint), lock it, allocate jobs, fill function, payload and name, bind each to the
// joint, enter each (or chain it behind another joint), unlock the joint, block until its
// signal, release the joint.
namespace rk::wolm {

// A cleared slot; waits in 1 ms sleeps while every slot is taken. Null (and a failed check)
// only when the job system is absent.
[[nodiscard]] MTSimpleJob* rkMTSimpleJobAllocate();
[[nodiscard]] MTSimpleJobJoint* rkMTSimpleJobAllocateJoint();
// A joint without event.
[[nodiscard]] MTSimpleJobJoint* rkMTSimpleJobCreateJoint(const char* name);
// A joint with a set event that survives firing; its owner releases it.
[[nodiscard]] MTSimpleJobJoint* rkMTSimpleJobCreateFinishSignal(const char* name);
[[nodiscard]] JobEventRecord* rkMTSimpleJobJointGetEventHandle(const MTSimpleJobJoint* joint);

// A locked joint cannot fire; unlocking the last lock fires it once its work is done.
void rkMTSimpleJobJointLock(MTSimpleJobJoint* joint);
void rkMTSimpleJobJointUnlock(MTSimpleJobJoint* joint);

// The job counts toward the joint until it has run.
void rkMTSimpleJobBind(MTSimpleJob* job, MTSimpleJobJoint* joint);
// The job is queued with `priority` when the joint fires; until then the job's own joint
// is held so that it cannot fire first.
void rkMTSimpleJobLinkNext(MTSimpleJob* job, MTSimpleJobJoint* joint, uint32_t priority);
// The successor cannot fire before the predecessor has fired.
void rkMTSimpleJobLinkJoint(MTSimpleJobJoint* predecessor, MTSimpleJobJoint* successor);
// Queues the job on the run queue of its priority (0 is served first).
void rkMTSimpleJobEntryInternal(MTSimpleJob* job, uint32_t priority);

// A batch of entries wakes the workers once, when it ends.
void rkMTSimpleBeginJobEntrySmall();
void rkMTSimpleEndJobEntrySmall();

// Runs queued jobs on the calling thread until the joint's signal is set; bit p of the mask
// prefers queue p.
void rkMTSimpleJobBlockUntilSignalInside(MTSimpleJobJoint* joint, uint32_t priorityMask);
void rkMTSimpleJobBlockUntilSignal(MTSimpleJobJoint* joint);

// Gives a finish signal's event back to the pool and its slot back to the job memory.
void rkMTSimpleJobJointRelease(MTSimpleJobJoint* joint);

// Runs when a joint's counter falls from 1 to 0: sets its event, queues the jobs chained
// behind it, and frees it unless it is a finish signal.
void rkMTSimpleJobJointFire(MTSimpleJobJoint* joint);

}  // namespace rk::wolm
