#include "engine/core/job/rir_job_memory_system_util.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <new>
#include <thread>

#include "engine/core/job/simple_job.h"
#include "engine/core/system/wolm_debug.h"
#include "engine/core/system/wolm_object.h"
#include "platform/os/interlocked.h"
#include "platform/os/processor.h"

namespace rk::wolm {

namespace {

uint8_t* g_Memory = nullptr;
uint32_t g_MemoryCount = 0;
uint8_t* g_MemoryLast = nullptr;
// One past the highest slot never handed out: slots are first handed out from the top down,
// each straight from the job memory, so that a slot's page is touched only once a job needs
// it (most runs use a handful of the 2,047). Slot 0 holds the lists and is never handed out.
std::atomic<uint32_t> g_UntouchedEnd{0};
platform::os::SListHeader g_EventPool;

constexpr uint32_t kJobMemoryModule = 0;
// How long a worker watches the queues before it sleeps: a time, not a count of rounds,
// since one yield takes well under a microsecond on one machine and tens of them on another.
constexpr std::chrono::microseconds kWorkerWatchTime{300};

// The free list's header lives in slot 0 of the job memory. Freed slots gather first in a
// second list, two cache lines further in the same slot, and move to the free list all at
// once when it runs dry: the threads that allocate then keep the free list's line to
// themselves, where the workers, giving slots back all the time, would take it from them
// again and again.
platform::os::SListHeader* FreeList() {
    return reinterpret_cast<platform::os::SListHeader*>(g_Memory);
}
constexpr size_t kReturnedListOffset = RIRJobMemorySystemUtil::kCacheLinePadding;
static_assert(kReturnedListOffset + sizeof(platform::os::SListHeader) <= SizeJob, "both lists fit in slot 0");
platform::os::SListHeader* ReturnedList() {
    return reinterpret_cast<platform::os::SListHeader*>(g_Memory + kReturnedListOffset);
}

// The highest slot never handed out, or null once every slot has been.
MTSimpleJob* TakeUntouchedSlot() {
    uint32_t end = g_UntouchedEnd.load(std::memory_order_relaxed);
    while (end > 1) {
        if (g_UntouchedEnd.compare_exchange_weak(end, end - 1, std::memory_order_relaxed)) {
            return reinterpret_cast<MTSimpleJob*>(g_Memory + static_cast<size_t>(end - 1) * SizeJob);
        }
    }
    return nullptr;
}

uint32_t UntouchedSlotCount() {
    const uint32_t end = g_UntouchedEnd.load(std::memory_order_relaxed);
    return end > 1 ? end - 1 : 0;
}

// Moves every returned slot to the free list.
void RefillFreeList() {
    if (platform::os::FirstEntrySList(ReturnedList()) == nullptr) {
        return;
    }
    platform::os::SListEntry* chain = platform::os::InterlockedFlushSList(ReturnedList());
    if (chain == nullptr || platform::os::InterlockedInstallSList(FreeList(), chain)) {
        return;
    }
    // Another thread refilled the free list first: the chain goes on top of it, which needs
    // its end.
    platform::os::SListEntry* last = chain;
    while (last->next != nullptr) {
        last = last->next;
    }
    platform::os::InterlockedPushListSList(FreeList(), chain, last);
}

uint32_t CountEntries(const platform::os::SListHeader* list, uint32_t limit) {
    uint32_t count = 0;
    for (const platform::os::SListEntry* entry = platform::os::FirstEntrySList(list);
         entry != nullptr && count < limit; entry = entry->next) {
        ++count;
    }
    return count;
}

// Entries one thread gathers in its open batches are queued as one chain per priority at
// least this often, so that the workers start on a long batch before it ends.
constexpr uint32_t kGatherMax = 64;

// Tells systems apart even when a later one is made at the address of an earlier one.
std::atomic<uint64_t> g_SystemGenerations{0};

// What the calling thread gathered inside the batches it opened itself. Bound to one system:
// a thread's record of an earlier system is stale.
struct GatheredEntries {
    uint64_t generation;
    uint32_t depth;  // batches the thread opened and has not ended
    uint32_t count;
    platform::os::SListEntry* first[kJobPriorityCount];
    platform::os::SListEntry* last[kJobPriorityCount];
};
thread_local GatheredEntries t_gathered;

GatheredEntries& GatheredFor(uint64_t generation) {
    GatheredEntries& gathered = t_gathered;
    if (gathered.generation != generation) {
        gathered = GatheredEntries{};
        gathered.generation = generation;
    }
    return gathered;
}

// Looks before it pops: an empty queue's line stays shared among the threads that look,
// where a pop would take it for writing.
MTSimpleJob* PopIfQueued(platform::os::SListHeader* queue) {
    if (platform::os::FirstEntrySList(queue) == nullptr) {
        return nullptr;
    }
    return reinterpret_cast<MTSimpleJob*>(platform::os::InterlockedPopEntrySList(queue));
}

// Slot 0 holds the free list itself and a pointer between slots is no slot at all.
bool IsJobMemorySlot(const void* slot) {
    const auto* data = static_cast<const uint8_t*>(slot);
    return g_Memory != nullptr && data >= g_Memory + SizeJob && data < g_MemoryLast &&
           (data - g_Memory) % SizeJob == 0;
}

}  // namespace

RIRJobMemorySystemUtil::RIRJobMemorySystemUtil(int32_t workerPriority, JobThreadContext* context)
    : generation_(g_SystemGenerations.fetch_add(1, std::memory_order_relaxed) + 1),
      workerPriority_(workerPriority) {
    workerEvent_ = WolmCreateEvent(false, true);
    WOLM_CHECK_AS(g_MemoryCount == 0 && g_Memory == nullptr,
                  "g_MemoryCount == 0 && g_Memory == NULL && Size > 0",
                  "RIRJobMemorySystemUtil::InitializeJobMemory");
    if (g_Memory == nullptr && workerEvent_ != nullptr) {
        auto* memory = static_cast<uint8_t*>(
            WolmModuleAlloc(kJobMemoryModule, kJobMemorySize, kJobMemoryAlignment));
        if (memory != nullptr) {
            // Only the lists' slot: allocation clears every slot it hands out.
            std::memset(memory, 0, SizeJob);
            g_Memory = memory;
            g_MemoryCount = kJobMemorySize / SizeJob;
            g_MemoryLast = memory + kJobMemorySize;
            platform::os::InitializeSListHead(FreeList());
            platform::os::InitializeSListHead(ReturnedList());
            g_UntouchedEnd.store(g_MemoryCount, std::memory_order_relaxed);
            platform::os::InitializeSListHead(&g_EventPool);
            for (uint32_t i = 0; i < kEventPoolSize; ++i) {
                if (JobEventRecord* record = MakeEventRecord(); record != nullptr) {
                    ReturnEvent(record);
                }
            }
            ready_ = true;
        }
    }
    for (RunQueue& queue : queues_) {
        platform::os::InitializeSListHead(&queue.header);
    }
    for (Stash& stash : stashes_) {
        platform::os::InitializeSListHead(&stash.jobs);
    }
    state_ = kStateRunning;
    context_ = context;
}

RIRJobMemorySystemUtil::~RIRJobMemorySystemUtil() = default;

JobEventRecord* RIRJobMemorySystemUtil::MakeEventRecord() {
    auto* record = static_cast<JobEventRecord*>(WolmObjectNew(sizeof(JobEventRecord)));
    if (record == nullptr) {
        return nullptr;
    }
    record->link.next = nullptr;
    record->eventHandle = WolmCreateEvent(true, true);
    if (record->eventHandle == nullptr) {
        WolmObjectDelete(record);
        return nullptr;
    }
    return record;
}

JobEventRecord* RIRJobMemorySystemUtil::TakeEvent() {
    return reinterpret_cast<JobEventRecord*>(platform::os::InterlockedPopEntrySList(&g_EventPool));
}

void RIRJobMemorySystemUtil::ReturnEvent(JobEventRecord* record) {
    platform::os::InterlockedPushEntrySList(&g_EventPool, &record->link);
}

bool RIRJobMemorySystemUtil::HasJobMemory() { return g_Memory != nullptr; }

bool RIRJobMemorySystemUtil::IsSlot(const void* slot) { return IsJobMemorySlot(slot); }

uint32_t RIRJobMemorySystemUtil::GetFreeSlotCount() {
    // Counted by walking the list rather than kept in a counter that every allocation and
    // free would have to update on one more shared cache line.
    if (g_Memory == nullptr) {
        return 0;
    }
    const uint32_t untouched = UntouchedSlotCount();
    const uint32_t count = untouched + CountEntries(FreeList(), g_MemoryCount - untouched);
    return count + CountEntries(ReturnedList(), g_MemoryCount - count);
}

MTSimpleJob* RIRJobMemorySystemUtil::TryAllocateSlot() {
    if (g_Memory == nullptr) {
        return nullptr;
    }
    auto* slot = reinterpret_cast<MTSimpleJob*>(platform::os::InterlockedPopEntrySList(FreeList()));
    // Returned slots wait until every slot has been out once, as they would behind a free
    // list that started out holding them all.
    if (slot == nullptr) {
        slot = TakeUntouchedSlot();
    }
    if (slot == nullptr) {
        RefillFreeList();
        slot = reinterpret_cast<MTSimpleJob*>(platform::os::InterlockedPopEntrySList(FreeList()));
    }
    // The next slot out was usually freed a moment ago by a worker and sits in its cache:
    // fetching it for writing now overlaps the fetch with filling this job, where the next
    // allocation would otherwise stall on it twice (to read its link, then to clear it).
    if (const platform::os::SListEntry* next = platform::os::FirstEntrySList(FreeList());
        next != nullptr) {
        platform::os::PrefetchForWrite(next);
    }
    return slot;
}

void RIRJobMemorySystemUtil::Free(void* slot) {
    // Such a pointer is reported and kept off the free list.
    const bool inside = IsJobMemorySlot(slot);
    WOLM_CHECK_AS(inside,
                  "size <= SizeJob && ((uintptr_t)data) >= (uintptr_t)g_Memory && "
                  "((uintptr_t)data) < (uintptr_t)g_MemoryLast",
                  "RIRJobMemorySystemUtil::Free");
    if (!inside) {
        return;
    }
    platform::os::InterlockedPushEntrySList(ReturnedList(),
                                            static_cast<platform::os::SListEntry*>(slot));
}

void RIRJobMemorySystemUtil::FinalizeJobMemory() {
    RunOne();
    while (JobEventRecord* record = TakeEvent()) {
        WolmCloseEvent(record->eventHandle);
        WolmObjectDelete(record);
    }
    if (ready_) {
        WOLM_CHECK_AS(g_MemoryCount != 0 && g_Memory != nullptr,
                      "g_MemoryCount != 0 && g_Memory != NULL",
                      "RIRJobMemorySystemUtil::FinalizeJobMemory");
        WolmModuleFree(kJobMemoryModule, g_Memory);
        g_Memory = nullptr;
        g_MemoryCount = 0;
        g_UntouchedEnd.store(0, std::memory_order_relaxed);
        g_MemoryLast = nullptr;
        ready_ = false;
    }
    state_ = kStateRunning;
    WolmCloseEvent(workerEvent_);
    workerEvent_ = nullptr;
}

void RIRJobMemorySystemUtil::SetWorkerEvent() { WolmSetEvent(workerEvent_); }

uint32_t RIRJobMemorySystemUtil::Wait() {
    // Entries usually come again within microseconds while work flows, far sooner than a
    // sleep and its wake-up take on a busy machine: the worker watches the queues a while
    // before it sleeps. It only reads them, and nothing is written for it per entry, so the
    // thread that enters jobs pays for no line beyond the queue it pushes on.
    const auto watchStart = std::chrono::steady_clock::now();
    for (;;) {
        if (HasQueuedJob() || IsStopping()) {
            return 0;
        }
        const auto watched = std::chrono::steady_clock::now() - watchStart;
        if (watched >= kWorkerWatchTime) {
            break;
        }
        if (watched < kWorkerWatchTime / 2) {
            platform::os::YieldProcessor();
        } else {
            std::this_thread::yield();
        }
    }
    // Counted as a sleeper before the last look: work entered after that look sees the
    // count and sets the event, work entered before it is found by the look.
    if (WolmCheckEvent(workerEvent_)) {
        WolmResetEvent(workerEvent_);
    }
    platform::os::InterlockedIncrement32(&idle_.sleepers);
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (!HasQueuedJob() && !IsStopping()) {
        WolmWaitEvent(workerEvent_, kWaitTimeoutMs);
    }
    platform::os::InterlockedDecrement32(&idle_.sleepers);
    return 0;
}

void RIRJobMemorySystemUtil::NotifyWork() {
    // Pairs with the sleeper's count in Wait: the work is in place before the count is read.
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (platform::os::InterlockedLoad32(&idle_.sleepers) != 0) {
        platform::os::InterlockedIncrement32(&wakes_);
        SetWorkerEvent();
    }
}

void RIRJobMemorySystemUtil::NotifyWorkOrOwe() {
    if (IsBatchOpen()) {
        // Flag, then look again: a last batch end in between either sees the flag or is seen
        // here as a closed batch, so the wake is never lost.
        platform::os::InterlockedStore32(&wakeOwed_, 1);
        if (IsBatchOpen()) {
            return;
        }
    }
    NotifyWork();
}

uint32_t RIRJobMemorySystemUtil::GetWakeCount() const {
    return platform::os::InterlockedLoad32(&wakes_);
}

uint32_t RIRJobMemorySystemUtil::GetSleeperCount() const {
    return platform::os::InterlockedLoad32(&idle_.sleepers);
}

bool RIRJobMemorySystemUtil::HasQueuedJob() const {
    for (const RunQueue& queue : queues_) {
        if (platform::os::FirstEntrySList(&queue.header) != nullptr) {
            return true;
        }
    }
    for (const Stash& stash : stashes_) {
        if (platform::os::FirstEntrySList(&stash.jobs) != nullptr) {
            return true;
        }
    }
    return false;
}

bool RIRJobMemorySystemUtil::IsStopping() const {
    return platform::os::InterlockedLoad32(&state_) == kStateStopping;
}

void RIRJobMemorySystemUtil::RequestStop() {
    platform::os::InterlockedStore32(&state_, kStateStopping);
    SetWorkerEvent();
}

void RIRJobMemorySystemUtil::PushJob(MTSimpleJob* job, uint32_t priority) {
    BeginWorkersIfOwed();
    platform::os::InterlockedPushEntrySList(&queues_[priority].header,
                                            reinterpret_cast<platform::os::SListEntry*>(job));
}

void RIRJobMemorySystemUtil::EnterJob(MTSimpleJob* job, uint32_t priority) {
    GatheredEntries& gathered = GatheredFor(generation_);
    if (gathered.depth != 0) {
        if (IsBatchOpen()) {
            auto* entry = reinterpret_cast<platform::os::SListEntry*>(job);
            entry->next = gathered.first[priority];
            gathered.first[priority] = entry;
            if (gathered.last[priority] == nullptr) {
                gathered.last[priority] = entry;
            }
            if (++gathered.count == kGatherMax) {
                PublishGathered();
            }
            return;
        }
        // Another thread ended the batch this one opened: nothing may stay gathered.
        gathered.depth = 0;
        PublishGathered();
    }
    PushJob(job, priority);
    NotifyWorkOrOwe();
}

void RIRJobMemorySystemUtil::PublishGathered() {
    GatheredEntries& gathered = GatheredFor(generation_);
    if (gathered.count == 0) {
        return;
    }
    BeginWorkersIfOwed();
    for (uint32_t priority = 0; priority < kJobPriorityCount; ++priority) {
        if (gathered.first[priority] != nullptr) {
            platform::os::InterlockedPushListSList(&queues_[priority].header,
                                                   gathered.first[priority],
                                                   gathered.last[priority]);
            gathered.first[priority] = nullptr;
            gathered.last[priority] = nullptr;
        }
    }
    gathered.count = 0;
    // Workers that are awake start on it; sleeping ones wake when the batch ends.
    NotifyWorkOrOwe();
}

MTSimpleJob* RIRJobMemorySystemUtil::PopAny() {
    for (uint32_t priority = 0; priority < kJobPriorityCount; ++priority) {
        if (MTSimpleJob* job = PopIfQueued(&queues_[priority].header); job != nullptr) {
            return job;
        }
        if (MTSimpleJob* job = StealFrom(nullptr, priority); job != nullptr) {
            return job;
        }
    }
    return nullptr;
}

MTSimpleJob* RIRJobMemorySystemUtil::TakeForWorker(Stash* own) {
    for (uint32_t priority = 0; priority < kJobPriorityCount; ++priority) {
        const bool holding = platform::os::FirstEntrySList(&own->jobs) != nullptr;
        if (holding && platform::os::InterlockedLoad32(&own->priority) == priority) {
            if (auto* job = platform::os::InterlockedPopEntrySList(&own->jobs)) {
                return reinterpret_cast<MTSimpleJob*>(job);
            }
        }
        platform::os::SListHeader* queue = &queues_[priority].header;
        if (platform::os::FirstEntrySList(queue) != nullptr) {
            // One exchange takes every job of the queue: the thread that fills it finds its
            // head in its own cache again for as many entries as were taken.
            platform::os::SListEntry* first = holding
                                                  ? platform::os::InterlockedPopEntrySList(queue)
                                                  : platform::os::InterlockedFlushSList(queue);
            if (first != nullptr) {
                if (!holding) {
                    Keep(own, first->next, priority);
                }
                return reinterpret_cast<MTSimpleJob*>(first);
            }
        }
        if (MTSimpleJob* job = StealFrom(own, priority); job != nullptr) {
            return job;
        }
    }
    return nullptr;
}

MTSimpleJob* RIRJobMemorySystemUtil::StealFrom(const Stash* own, uint32_t priority) {
    // One job at a time: a thief that took more and were then preempted would hide them.
    for (Stash& stash : stashes_) {
        if (&stash != own && platform::os::FirstEntrySList(&stash.jobs) != nullptr &&
            platform::os::InterlockedLoad32(&stash.priority) == priority) {
            if (auto* job = platform::os::InterlockedPopEntrySList(&stash.jobs)) {
                return reinterpret_cast<MTSimpleJob*>(job);
            }
        }
    }
    return nullptr;
}

void RIRJobMemorySystemUtil::Keep(Stash* own, platform::os::SListEntry* chain, uint32_t priority) {
    if (chain == nullptr) {
        return;
    }
    platform::os::InterlockedStore32(&own->priority, priority);
    if (!platform::os::InterlockedInstallSList(&own->jobs, chain)) {
        // Only when threads share a stash: the chain's end is unknown, so entry by entry.
        while (chain != nullptr) {
            platform::os::SListEntry* next = chain->next;
            platform::os::InterlockedPushEntrySList(&queues_[priority].header, chain);
            chain = next;
        }
    }
}

MTSimpleJob* RIRJobMemorySystemUtil::PopForWaiter(uint32_t priorityMask) {
    for (uint32_t priority = 0; priority < kJobPriorityCount && (priorityMask >> priority) != 0;
         ++priority) {
        if ((priorityMask & (1u << priority)) == 0) {
            continue;
        }
        if (MTSimpleJob* job = PopIfQueued(&queues_[priority].header); job != nullptr) {
            return job;
        }
        if (MTSimpleJob* any = PopAny(); any != nullptr) {
            return any;
        }
    }
    return nullptr;
}

void RIRJobMemorySystemUtil::ExecuteJob(MTSimpleJob* job, HeldSlots* held) {
    MTSimpleJobJoint* joint = job->ExecContext.JobJoint;
    job->Function(job);
    if (joint != nullptr && platform::os::InterlockedDecrement32(&joint->Counter) == 0) {
        rkMTSimpleJobJointFire(joint);
    }
    if (held == nullptr || !IsJobMemorySlot(job)) {
        Free(job);  // reports a job that is no slot; a chain handed back whole holds only slots
        return;
    }
    auto* entry = reinterpret_cast<platform::os::SListEntry*>(job);
    entry->next = held->first;
    held->first = entry;
    if (held->last == nullptr) {
        held->last = entry;
    }
    if (++held->count == kHeldSlotsMax) {
        FreeHeld(held);
    }
}

void RIRJobMemorySystemUtil::FreeHeld(HeldSlots* held) {
    if (held->first != nullptr) {
        platform::os::InterlockedPushListSList(ReturnedList(), held->first, held->last);
    }
    held->first = nullptr;
    held->last = nullptr;
    held->count = 0;
}

uint32_t RIRJobMemorySystemUtil::RunOne() { return RunOneHolding(nullptr); }

uint32_t RIRJobMemorySystemUtil::RunOneHolding(HeldSlots* held, Stash* own) {
    if (MTSimpleJob* job = own != nullptr ? TakeForWorker(own) : PopAny(); job != nullptr) {
        ExecuteJob(job, held);
        return kRunWorked;
    }
    // Nothing to run: a thread that allocates may be waiting for exactly these slots.
    if (held != nullptr) {
        FreeHeld(held);
    }
    if (IsStopping()) {
        SetWorkerEvent();  // every other worker wakes and sees the state
        return kRunStop;
    }
    // The event stays set while work flows; a worker resets it only on its way to sleep.
    return kRunIdle;
}

uint32_t RIRJobMemorySystemUtil::Run() {
    HeldSlots held;
    const uint32_t index = platform::os::InterlockedIncrement32(&stashesHandedOut_) - 1;
    Stash* own = &stashes_[index % kWorkerCount];
    for (;;) {
        const uint32_t result = RunOneHolding(&held, own);
        if (result == kRunIdle) {
            Wait();
        } else if (result != kRunWorked) {
            break;
        }
    }
    FreeHeld(&held);
    return kRunStop;
}

bool RIRJobMemorySystemUtil::IsBatchOpen() const {
    return platform::os::InterlockedLoad32(&batchDepth_) != 0;
}

void RIRJobMemorySystemUtil::BeginBatch() {
    platform::os::InterlockedIncrement32(&batchDepth_);
    ++GatheredFor(generation_).depth;
}

bool RIRJobMemorySystemUtil::EndBatch() {
    uint32_t depth = platform::os::InterlockedLoad32(&batchDepth_);
    for (;;) {
        if (depth == 0) {
            return false;  // never below 0, or entries would stop waking the workers
        }
        const uint32_t previous =
            platform::os::InterlockedCompareExchange32(&batchDepth_, depth - 1, depth);
        if (previous == depth) {
            break;
        }
        depth = previous;
    }
    // Only the thread's own last batch end queues what it gathered; a stray end from a
    // thread without a batch of its own only counts.
    if (GatheredEntries& gathered = GatheredFor(generation_); gathered.depth != 0 && --gathered.depth == 0) {
        PublishGathered();
    }
    if (depth == 1 && platform::os::InterlockedExchange32(&wakeOwed_, 0) != 0) {
        NotifyWork();
    }
    return true;
}

}  // namespace rk::wolm
