#include "src/system/sub_thread_main_loop.h"

#include <new>

#include "src/system/app_alloc.h"
#include "src/system/app_time.h"
#include "src/system/frame_monitor.h"
#include "src/system/loading_driver.h"

namespace SubThreadMainLoop {
namespace {

ExecuteSubThreadMainLoop* g_loop = nullptr;
std::atomic<SaveIconQuery> g_saveIconQuery{nullptr};

constexpr uint32_t kLoopStackSize = 0x10000;

}  // namespace

ExecuteSubThreadMainLoopBase::ExecuteSubThreadMainLoopBase() {}

ExecuteSubThreadMainLoopBase::~ExecuteSubThreadMainLoopBase() { Stop(); }

void ExecuteSubThreadMainLoopBase::Stop() {
    if (IsCreated()) {
        quit_.store(1);
        semaphore_.Release();
    }
    // Joins the thread: after this it reads nothing of this object any more.
    ThreadObj::Destroy();
    if (markerHeld_) {
        markerHeld_ = false;
        mainThreadMarker_.Leave();
    }
}

bool ExecuteSubThreadMainLoopBase::Start() {
    mainThreadMarker_.Enter();
    markerHeld_ = true;
    SetStackSize(kLoopStackSize);
    return CreateAndRunSync();
}

uint32_t ExecuteSubThreadMainLoopBase::Request(int32_t kind) {
    requestLock_.Enter();
    if (kind < 0 || kind >= kKindCount) {
        requestLock_.Leave();
        return 0;
    }
    uint32_t slot = 0;
    while (slot < kSlotCount && slots_[slot].used != 0) ++slot;
    if (slot == kSlotCount) {
        requestLock_.Leave();
        return 0;
    }
    slots_[slot].used = 1;
    slots_[slot].kind = kind;
    // Only the main thread, which holds the marker, gets it without waiting (or any thread
    // while the main thread does not hold it).
    if (mainThreadMarker_.TryEnter()) {
        ++mainBlockedCount_;
        slots_[slot].fromMainThread = 1;
        mainThreadMarker_.Leave();
    } else {
        slots_[slot].fromMainThread = 0;
    }
    ++kindCount_[kind];
    ++activeCount_;
    semaphore_.Release();
    requestLock_.Leave();
    return kSectionTag | slot;
}

void ExecuteSubThreadMainLoopBase::Release(uint32_t handle) {
    if (handle == 0 || (handle & ~0xFu) != kSectionTag) return;
    Slot& slot = slots_[handle & 0xFu];
    requestLock_.Enter();
    if (slot.used == 0) {
        requestLock_.Leave();
        return;
    }
    bool lastMainSection = false;
    if (slot.fromMainThread != 0) lastMainSection = --mainBlockedCount_ == 0;
    --kindCount_[slot.kind];
    --activeCount_;
    slot.used = 0;
    if (lastMainSection) {
        // Wait until a frame the loop thread may be running has finished.
        frameLock_.Enter();
        frameLock_.Leave();
    }
    requestLock_.Leave();
}

bool ExecuteSubThreadMainLoopBase::ShouldRunFrame() const {
    const bool anyKind = kindCount_[0].load() > 0 || kindCount_[1].load() > 0;
    const SaveIconQuery saveIcon = g_saveIconQuery.load();
    const bool showing = LoadingDriver::IsActive() || (saveIcon != nullptr && saveIcon());
    return anyKind && showing && mainBlockedCount_.load() > 0;
}

void ExecuteSubThreadMainLoopBase::Run() {
    while (quit_.load() == 0) {
        semaphore_.Wait();
        if (quit_.load() != 0) break;
        while (activeCount_.load() > 0 && quit_.load() == 0) {
            if (ShouldRunFrame()) {
                frameLock_.Enter();
                if (mainBlockedCount_.load() > 0) RunFrame();
                frameLock_.Leave();
            } else {
                Time::SleepMs(kIdleSleepMs);
            }
        }
    }
}

void ExecuteSubThreadMainLoopBase::RunFrame() {
    FrameMonitor::Update();
    ++framesRun_;
    Time::SleepMs(kFrameSleepMs);
}

ExecuteSubThreadMainLoop* Create() {
    void* block = AppAllocAligned(sizeof(ExecuteSubThreadMainLoop), __FILE__, 8);
    if (block == nullptr) return nullptr;
    auto* loop = new (block) ExecuteSubThreadMainLoop();
    if (!loop->Start()) {
        loop->~ExecuteSubThreadMainLoop();
        AppFree(block);
        return nullptr;
    }
    g_loop = loop;
    return loop;
}

ExecuteSubThreadMainLoop* GetInstance() { return g_loop; }

void Destroy() {
    if (g_loop == nullptr) return;
    ExecuteSubThreadMainLoop* loop = g_loop;
    g_loop = nullptr;
    loop->~ExecuteSubThreadMainLoop();
    AppFree(loop);
}

uint32_t Request(int32_t kind) { return g_loop != nullptr ? g_loop->Request(kind) : 0; }

void Release(uint32_t handle) {
    if (g_loop != nullptr) g_loop->Release(handle);
}

void SetSaveIconQuery(SaveIconQuery query) { g_saveIconQuery.store(query); }

}  // namespace SubThreadMainLoop
