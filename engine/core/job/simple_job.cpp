#include "engine/core/job/simple_job.h"

#include <atomic>
#include <cstring>
#include <thread>

#include "engine/core/job/rir_simple_job_internal.h"
#include "engine/core/system/wolm_debug.h"
#include "platform/os/interlocked.h"
#include "platform/os/time.h"
#include "platform/os/processor.h"

namespace rk::wolm {

namespace {

constexpr uint32_t kLastPriority = kJobPriorityCount - 1;
constexpr uint32_t kSlotYieldAttempts = 2000;
// Looks at a signal and the queues before the waiting thread sleeps on the signal.
constexpr uint32_t kSignalWatchSpins = 2000;

uint32_t ValidPriority(uint32_t priority, const char* function) {
    WOLM_CHECK_AS(priority <= kLastPriority, "priority < 8", function);
    return priority <= kLastPriority ? priority : kLastPriority;
}

constexpr size_t kCacheLine = 64;

// Binders take counts of a locked joint in blocks, and hand out the rest of a block one per
// bind from the joint's slot two cache lines away from `Counter`: the workers lower `Counter`
// with every job they finish, and a bind that raised it each time would fetch its line back
// from them each time. The credits count toward `Counter` while they are held, and they are
// all given back when its last lock goes, so the joint still fires exactly when its last
// job has run and it is unlocked. Beside them, copies of the lock count and of the fired mark
// let binds and entries check the joint without reading the workers' line.
struct JointCredit {
    volatile uint32_t credits;
    volatile uint32_t locks;  // follows `isLocked` step by step
    volatile uint32_t fired;  // set with `isFired`
};
constexpr size_t kJointCreditOffset = 2 * kCacheLine;
constexpr uint32_t kJointCreditBlock = 64;
static_assert(sizeof(MTSimpleJobJoint) <= kJointCreditOffset);
static_assert(kJointCreditOffset + sizeof(JointCredit) <= SizeJob);

// Null for a joint outside the job memory, which has no room beyond its fields.
JointCredit* CreditOf(const MTSimpleJobJoint* joint) {
    if (!RIRJobMemorySystemUtil::IsSlot(joint)) {
        return nullptr;
    }
    return reinterpret_cast<JointCredit*>(
        reinterpret_cast<uintptr_t>(joint) + kJointCreditOffset);
}

// A lock count that wrapped (an unlock too many) reads as no lock for the credits: they are
// held only between the first lock and the unlock that takes the count back to 0.
constexpr uint32_t kLockCountLimit = 0x80000000u;
bool HoldsCredits(uint32_t locks) { return locks != 0 && locks < kLockCountLimit; }

void MarkFired(MTSimpleJobJoint* joint) {
    // Stored only once: a store on every entry would take the joint's line away from the
    // workers counting it down even when nothing changes.
    std::atomic_ref<uint16_t> fired(const_cast<uint16_t&>(joint->isFired));
    JointCredit* credit = CreditOf(joint);
    if (credit != nullptr) {
        if (platform::os::InterlockedLoad32(&credit->fired) != 0) {
            return;
        }
        platform::os::InterlockedStore32(&credit->fired, 1);
    }
    if (fired.load(std::memory_order_relaxed) == 0) {
        fired.store(1);
    }
}

bool IsFired(const MTSimpleJobJoint* joint) {
    if (const JointCredit* credit = CreditOf(joint); credit != nullptr) {
        return platform::os::InterlockedLoad32(&credit->fired) != 0;
    }
    return std::atomic_ref<uint16_t>(const_cast<uint16_t&>(joint->isFired)).load() != 0;
}

bool IsLocked(const MTSimpleJobJoint* joint) {
    if (const JointCredit* credit = CreditOf(joint); credit != nullptr) {
        return platform::os::InterlockedLoad32(&credit->locks) != 0;
    }
    return platform::os::InterlockedLoad32(&joint->isLocked) != 0;
}

// Holds the joint: one more lock and one more count, the event cleared on the first count.
void LockJoint(MTSimpleJobJoint* joint) {
    platform::os::InterlockedIncrement32(&joint->isLocked);
    if (JointCredit* credit = CreditOf(joint); credit != nullptr) {
        platform::os::InterlockedIncrement32(&credit->locks);
    }
    if (platform::os::InterlockedIncrement32(&joint->Counter) == 1 &&
        joint->EventRecord != nullptr) {
        WolmResetEvent(joint->EventRecord->eventHandle);
    }
}

void UnlockJoint(MTSimpleJobJoint* joint, const char* function) {
    WOLM_CHECK_AS(platform::os::InterlockedLoad32(&joint->isLocked) != 0, "jobJoint->isLocked",
                  function);
    platform::os::InterlockedDecrement32(&joint->isLocked);
    uint32_t returned = 0;
    if (JointCredit* credit = CreditOf(joint); credit != nullptr &&
        platform::os::InterlockedDecrement32(&credit->locks) == 0) {
        returned = platform::os::InterlockedExchange32(&credit->credits, 0);
    }
    const uint32_t released = 1 + returned;
    if (platform::os::InterlockedExchangeAdd32(&joint->Counter, 0u - released) == released) {
        rkMTSimpleJobJointFire(joint);
    }
}

// One count of a locked joint for a bind, from the credits; false when none is left.
bool TakeCredit(JointCredit* credit) {
    uint32_t available = platform::os::InterlockedLoad32(&credit->credits);
    while (available != 0) {
        const uint32_t previous =
            platform::os::InterlockedCompareExchange32(&credit->credits, available - 1, available);
        if (previous == available) {
            return true;
        }
        available = previous;
    }
    return false;
}

// Counts a bind toward a locked joint; false when the joint is not locked.
bool CountLockedBind(MTSimpleJobJoint* joint) {
    JointCredit* credit = CreditOf(joint);
    if (credit == nullptr || !HoldsCredits(platform::os::InterlockedLoad32(&credit->locks))) {
        return false;
    }
    if (!TakeCredit(credit)) {
        // A locked joint's counter is at least 1: no event to reset.
        platform::os::InterlockedExchangeAdd32(&joint->Counter, kJointCreditBlock);
        platform::os::InterlockedExchangeAdd32(&credit->credits, kJointCreditBlock - 1);
    }
    return true;
}

bool IsClear(const uint8_t* line) {
    uint64_t bits = 0;
    for (size_t offset = 0; offset < kCacheLine; offset += sizeof(uint64_t)) {
        uint64_t word;
        std::memcpy(&word, line + offset, sizeof(word));
        bits |= word;
    }
    return bits == 0;
}

// Leaves all of the slot clear. Most jobs fill only its first line, so the others usually
// are clear still from the slot's last use; those are only read, since writing a line takes
// it away from every other processor that holds it and waits until they have let it go.
void ClearSlot(MTSimpleJob* slot) {
    auto* bytes = reinterpret_cast<uint8_t*>(slot);
    std::memset(bytes, 0, kCacheLine);
    for (size_t offset = kCacheLine; offset < SizeJob; offset += kCacheLine) {
        if (!IsClear(bytes + offset)) {
            std::memset(bytes + offset, 0, kCacheLine);
        }
    }
}

MTSimpleJob* AllocateSlot() {
    WOLM_CHECK_AS(RIRJobMemorySystemUtil::HasJobMemory(), "g_Memory",
                  "rk::wolm::rkMTSimpleJobAllocate");
    if (!RIRJobMemorySystemUtil::HasJobMemory()) {
        return nullptr;  // no job system: waiting for a slot would never end
    }
    MTSimpleJob* slot = RIRJobMemorySystemUtil::TryAllocateSlot();
    if (slot == nullptr) {
        // The slots may sit in this thread's gathered entries: queue them, and wake the
        // workers even inside a batch, since nothing else comes back until jobs run.
        if (RIRSimpleJobInternal* system = GetJobSystem(); system != nullptr) {
            system->PublishGathered();
            system->NotifyWork();
        }
    }
    // Workers free a slot with every job they finish, usually within microseconds: the
    // thread gives its processor away for a while before it sleeps a whole millisecond.
    for (uint32_t attempt = 0; slot == nullptr && attempt < kSlotYieldAttempts; ++attempt) {
        std::this_thread::yield();
        slot = RIRJobMemorySystemUtil::TryAllocateSlot();
    }
    while (slot == nullptr) {
        platform::os::Sleep(1);
        slot = RIRJobMemorySystemUtil::TryAllocateSlot();
    }
    ClearSlot(slot);
    return slot;
}

void ReleaseJointStorage(MTSimpleJobJoint* joint) {
    if (JobEventRecord* record = joint->EventRecord; record != nullptr) {
        WOLM_CHECK_AS(WolmCheckEvent(record->eventHandle),
                      "WolmCheckEvent( evhandle->eventHandle )",
                      "rk::wolm::rkMTSimpleJobJointRelease");
        joint->EventRecord = nullptr;
        RIRJobMemorySystemUtil::ReturnEvent(record);
    }
    RIRJobMemorySystemUtil::Free(joint);
}

void NoWork(MTSimpleJob*) {}

}  // namespace

MTSimpleJob* rkMTSimpleJobAllocate() { return AllocateSlot(); }

MTSimpleJobJoint* rkMTSimpleJobAllocateJoint() {
    auto* joint = reinterpret_cast<MTSimpleJobJoint*>(AllocateSlot());
    if (joint != nullptr) {
        platform::os::InitializeSListHead(&joint->List);
    }
    return joint;
}

MTSimpleJobJoint* rkMTSimpleJobCreateJoint(const char* name) {
    MTSimpleJobJoint* joint = rkMTSimpleJobAllocateJoint();
    if (joint != nullptr) {
        joint->Name = name;
    }
    return joint;
}

MTSimpleJobJoint* rkMTSimpleJobCreateFinishSignal(const char* name) {
    MTSimpleJobJoint* joint = rkMTSimpleJobCreateJoint(name);
    if (joint == nullptr) {
        return nullptr;
    }
    JobEventRecord* record = RIRJobMemorySystemUtil::TakeEvent();
    if (record == nullptr) {
        // Every pooled event is held. Waiting for one to come back can wait forever when the
        // holders wait on work that needs this signal, so the pool grows by one instead; the
        // extra event joins the pool when it is released.
        WOLM_FAIL("rk::wolm::rkMTSimpleJobCreateFinishSignal");
        record = RIRJobMemorySystemUtil::MakeEventRecord();
    }
    joint->EventRecord = record;
    joint->IsFinishSignal = 1;
    if (record != nullptr) {
        WolmSetEvent(record->eventHandle);
    }
    return joint;
}

JobEventRecord* rkMTSimpleJobJointGetEventHandle(const MTSimpleJobJoint* joint) {
    return joint->EventRecord;
}

void rkMTSimpleJobJointLock(MTSimpleJobJoint* joint) { LockJoint(joint); }

void rkMTSimpleJobJointUnlock(MTSimpleJobJoint* joint) {
    UnlockJoint(joint, "rk::wolm::rkMTSimpleJobJointUnlock");
}

void rkMTSimpleJobBind(MTSimpleJob* job, MTSimpleJobJoint* joint) {
    constexpr const char* kFunction = "rk::wolm::rkMTSimpleJobBind";
    if (!CountLockedBind(joint)) {
        const uint32_t previous = platform::os::InterlockedExchangeAdd32(&joint->Counter, 1);
        if (previous == 0 && joint->EventRecord != nullptr) {
            WolmResetEvent(joint->EventRecord->eventHandle);
        }
        WOLM_CHECK_AS(!IsFired(joint) || IsLocked(joint),
                      "!jointJob->isFired || jointJob->isLocked", kFunction);
    }
    WOLM_CHECK_AS(job->ExecContext.JobJoint == nullptr, "!pjob_current->JobJoint", kFunction);
    job->ExecContext.JobJoint = joint;
}

void rkMTSimpleJobLinkNext(MTSimpleJob* job, MTSimpleJobJoint* joint, uint32_t priority) {
    constexpr const char* kFunction = "rk::wolm::rkMTSimpleJobLinkNext";
    WOLM_CHECK_AS(!IsFired(joint) || IsLocked(joint),
                  "!jointJob->isFired || jointJob->isLocked", kFunction);
    WOLM_CHECK_AS(job->Next == nullptr, "!pjob_current->Next", kFunction);
    job->Priority = ValidPriority(priority, kFunction);
    if (job->ExecContext.JobJoint != nullptr) {
        LockJoint(job->ExecContext.JobJoint);
    }
    platform::os::InterlockedPushEntrySList(&joint->List,
                                            reinterpret_cast<platform::os::SListEntry*>(job));
}

void rkMTSimpleJobLinkJoint(MTSimpleJobJoint* predecessor, MTSimpleJobJoint* successor) {
    MTSimpleJob* link = AllocateSlot();
    if (link == nullptr) {
        return;
    }
    link->Function = &NoWork;
    link->Name = "rkMTSimpleJobLinkJoint";
    rkMTSimpleJobBind(link, successor);
    rkMTSimpleJobLinkNext(link, predecessor, 0);
}

void rkMTSimpleJobEntryInternal(MTSimpleJob* job, uint32_t priority) {
    constexpr const char* kFunction = "rk::wolm::rkMTSimpleJobEntryInternal";
    if (MTSimpleJobJoint* joint = job->ExecContext.JobJoint; joint != nullptr) {
        WOLM_CHECK_AS(IsLocked(joint), "pjob->ExecContext.JobJoint->isLocked || !bCheckLock",
                      kFunction);
        MarkFired(joint);
    }
    RIRSimpleJobInternal* system = GetJobSystem();
    if (system == nullptr) {
        return;
    }
    system->EnterJob(job, ValidPriority(priority, kFunction));
}

void rkMTSimpleBeginJobEntrySmall() {
    if (RIRSimpleJobInternal* system = GetJobSystem(); system != nullptr) {
        system->BeginBatch();
    }
}

void rkMTSimpleEndJobEntrySmall() {
    RIRSimpleJobInternal* system = GetJobSystem();
    const bool wasOpen = system != nullptr && system->EndBatch();
    WOLM_CHECK_AS(wasOpen, "cnt != 0", "rk::wolm::rkMTSimpleEndJobEntrySmall");
}

void rkMTSimpleJobJointFire(MTSimpleJobJoint* joint) {
    // Everything needed of the joint is read before its event is set: from then on its owner
    // may release a finish signal and the slot may be reused.
    JobEventRecord* record = joint->EventRecord;
    const bool finishSignal = joint->IsFinishSignal != 0;
    auto* chained = reinterpret_cast<MTSimpleJob*>(platform::os::InterlockedFlushSList(&joint->List));
    if (!finishSignal) {
        if (record != nullptr) {
            WolmSetEvent(record->eventHandle);
        }
        ReleaseJointStorage(joint);
    } else if (record != nullptr) {
        WolmSetEvent(record->eventHandle);
    }

    RIRSimpleJobInternal* system = GetJobSystem();
    while (chained != nullptr) {
        // Read before queueing: a worker may run and free the job at once.
        auto* next = reinterpret_cast<MTSimpleJob*>(chained->Next);
        MTSimpleJobJoint* held = chained->ExecContext.JobJoint;
        chained->Next = nullptr;
        if (held != nullptr) {
            MarkFired(held);
        }
        if (system != nullptr) {
            system->PushJob(chained, chained->Priority);
            if (next == nullptr) {
                system->NotifyWork();
            }
        }
        if (held != nullptr) {
            UnlockJoint(held, "rk::wolm::rkMTSimpleJobJointFire");
        }
        chained = next;
    }
}

void rkMTSimpleJobBlockUntilSignalInside(MTSimpleJobJoint* joint, uint32_t priorityMask) {
    JobEventRecord* record = rkMTSimpleJobJointGetEventHandle(joint);
    WOLM_CHECK_AS(record != nullptr, "rkMTSimpleJobJointGetEventHandle(joint)",
                  "rk::wolm::rkMTSimpleJobBlockUntilSignalInside");
    if (record == nullptr && joint->IsFinishSignal == 0) {
        return;  // a plain joint is freed when it fires: there is nothing safe to watch
    }
    RIRSimpleJobInternal* system = GetJobSystem();
    if (system != nullptr) {
        system->PublishGathered();  // the awaited work may be among them
    }
    // A finish signal without an event (none could be made) is watched through its count.
    auto isSignalled = [&] {
        return record != nullptr ? WolmCheckEvent(record->eventHandle)
                                 : platform::os::InterlockedLoad32(&joint->Counter) == 0;
    };
    uint32_t watch = 0;
    while (!isSignalled()) {
        MTSimpleJob* job = system != nullptr ? system->PopForWaiter(priorityMask) : nullptr;
        if (job != nullptr) {
            system->ExecuteJob(job);
            watch = 0;
            continue;
        }
        if (record != nullptr) {
            // The last jobs usually finish on the workers within microseconds: watch the
            // signal (and the queues) a while before sleeping on it.
            if (watch < kSignalWatchSpins) {
                if (watch < kSignalWatchSpins / 2) {
                    platform::os::YieldProcessor();
                } else {
                    std::this_thread::yield();
                }
                ++watch;
                continue;
            }
            watch = 0;
            WolmWaitEvent(record->eventHandle, 1);
        } else {
            platform::os::Sleep(1);
        }
    }
    while (platform::os::InterlockedLoad32(&joint->Counter) != 0) {
        platform::os::Sleep(1);
    }
}

void rkMTSimpleJobBlockUntilSignal(MTSimpleJobJoint* joint) {
    rkMTSimpleJobBlockUntilSignalInside(joint, 0xFFFFFFFFu);
}

void rkMTSimpleJobJointRelease(MTSimpleJobJoint* joint) {
    if (joint != nullptr) {
        ReleaseJointStorage(joint);
    }
}

}  // namespace rk::wolm
