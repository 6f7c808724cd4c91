#include "src/system/task_manager.h"

#include <array>
#include <new>

#include "engine/framework/game/game_application.h"
#include "engine/framework/game/game_step_runner.h"
#include "src/system/app_alloc.h"
#include "src/system/task_list.h"

namespace {

struct GroupList {
    TaskBase* head = nullptr;
    TaskBase* tail = nullptr;
};

struct ManagerState {
    std::array<GroupList, TaskBase::kGroupCount> groups{};
    std::array<std::array<uint8_t, TaskBase::kGroupCount>, 2> pauseCounts{};
    TaskBase* sentinel = nullptr;
    TaskBase* deadChain = nullptr;
    // Raised by every kill, lowered by a collection that walked every group: while it is down
    // no group holds a dead task, so the next collection has nothing to look for.
    bool killedSinceCollection = false;
    // Bit g is set while group g holds a task: the frame stops at the last group that does.
    uint32_t occupiedGroups = 0;
    // Per group, the registered tasks whose Update is not known to be the empty default and
    // the dead ones not yet collected: a group with neither has nothing for the update pass.
    std::array<uint32_t, TaskBase::kGroupCount> updatingTasks{};
    std::array<uint32_t, TaskBase::kGroupCount> deadTasks{};
    // Per group, the registered tasks whose works are not known to be idle: a group without
    // one has nothing for the works pass.
    std::array<uint32_t, TaskBase::kGroupCount> busyWorkTasks{};
};

// Each thread that steps tasks has its own tree: the program's frame runs on one thread, and a
// match stepped on a thread of its own (a test's or a tool's) keeps its tasks apart.
thread_local ManagerState g_state;

// Bit 0 of the game application's step runner: its steps run with the paused layer mask.
void SetApplicationStepPaused(bool paused) {
    rk::game::GameApplication* application = rk::game::GameApplication::GetInstance();
    rk::game::GameStepRunner* runner = application != nullptr ? application->GetStepRunner() : nullptr;
    if (runner != nullptr) runner->SetFlag(rk::game::GameStepRunner::kFlagTimeStopped, paused);
}

TaskManager::StepPauseSetter g_stepPauseSetter = &SetApplicationStepPaused;

constexpr int32_t kUpdateTable = 0;
constexpr int32_t kWorkTable = 1;
constexpr uint32_t kStepPauseGroup = 2;

// A new collection continues the chain that still waits for deletion, so a second
// collection before the deletion loses no task; a fresh chain starts at the sentinel.
TaskBase* StartChain() {
    return g_state.deadChain != nullptr ? g_state.deadChain : g_state.sentinel;
}

}  // namespace

// --- Group lists -----------------------------------------------------------------------------

void TaskList::Append(TaskBase* task) {
    GroupList& list = g_state.groups[task->group_];
    task->groupNext_ = nullptr;
    task->groupPrev_ = list.tail;
    if (list.tail != nullptr) {
        list.tail->groupNext_ = task;
    } else {
        list.head = task;
    }
    list.tail = task;
    g_state.occupiedGroups |= 1u << task->group_;
    ++g_state.updatingTasks[task->group_];
    if (!task->worksIdle_) ++g_state.busyWorkTasks[task->group_];
}

void TaskList::Remove(TaskBase* task) {
    GroupList& list = g_state.groups[task->group_];
    if (task->groupPrev_ != nullptr) task->groupPrev_->groupNext_ = task->groupNext_;
    if (task->groupNext_ != nullptr) task->groupNext_->groupPrev_ = task->groupPrev_;
    if (list.head == task) list.head = task->groupNext_;
    if (list.tail == task) list.tail = task->groupPrev_;
    if (list.head == nullptr) g_state.occupiedGroups &= ~(1u << task->group_);
    if (!task->updateIsDefault_) --g_state.updatingTasks[task->group_];
    if (task->IsDead()) --g_state.deadTasks[task->group_];
    if (!task->worksIdle_) --g_state.busyWorkTasks[task->group_];
}

void TaskList::Collect(TaskBase* task, TaskBase** chain) {
    Remove(task);
    task->groupPrev_ = nullptr;
    task->groupNext_ = *chain;
    *chain = task;
    task->checkWord_ = TaskBase::kUnregisteredWord;
}

void TaskList::NoteKilled(const TaskBase* task) {
    g_state.killedSinceCollection = true;
    ++g_state.deadTasks[task->group_];
}

void TaskList::NoteDefaultUpdate(const TaskBase* task) { --g_state.updatingTasks[task->group_]; }

void TaskList::SetWorksIdle(TaskBase* task, bool idle) {
    if (task->worksIdle_ == idle) return;
    task->worksIdle_ = idle;
    if (!TaskBase::IsValid(task)) return;
    if (idle) {
        --g_state.busyWorkTasks[task->group_];
    } else {
        ++g_state.busyWorkTasks[task->group_];
    }
}

void TaskList::CollectGroupDead(uint32_t group, TaskBase** chain) {
    for (TaskBase* task = g_state.groups[group].head; task != nullptr;) {
        TaskBase* next = task->groupNext_;
        if (task->IsDead()) Collect(task, chain);
        task = next;
    }
}

void TaskList::KillGroup(uint32_t group) {
    for (TaskBase* task = g_state.groups[group].head; task != nullptr; task = task->groupNext_) {
        TaskBase::Kill(task);
    }
}

void TaskList::UpdateGroup(uint32_t group, TaskBase** chain) {
    if (g_state.updatingTasks[group] == 0 && g_state.deadTasks[group] == 0) return;
    const bool paused = g_state.pauseCounts[kUpdateTable][group] != 0;
    for (TaskBase* task = g_state.groups[group].head; task != nullptr;) {
        TaskBase* next = task->groupNext_;
        if (task->IsDead()) {
            Collect(task, chain);
        } else if (!paused && !task->updateIsDefault_) {
            task->Update();
        }
        task = next;
    }
}

void TaskList::ExecGroupWorks(uint32_t group) {
    if (g_state.busyWorkTasks[group] == 0 || g_state.pauseCounts[kWorkTable][group] != 0) return;
    constexpr uint16_t kSkipMask = 0xE;  // dead, owner-driven and the bit between them
    for (TaskBase* task = g_state.groups[group].head; task != nullptr; task = task->groupNext_) {
        if ((task->flags_ & kSkipMask) == 0 && !task->worksIdle_) TaskBase::ExecWorks(task);
    }
}

void TaskList::DeleteChain(TaskBase* chain, TaskBase* end) {
    while (chain != nullptr && chain != end) {
        TaskBase* next = chain->groupNext_;
        delete chain;
        chain = next;
    }
}

void TaskList::KillAll() {
    TaskBase* chain = StartChain();
    for (uint32_t group = 0; group < TaskBase::kGroupCount; ++group) {
        for (TaskBase* task = g_state.groups[group].head; task != nullptr;) {
            TaskBase* next = task->groupNext_;
            TaskBase::Kill(task);
            Collect(task, &chain);
            task = next;
        }
    }
    DeleteChain(chain, g_state.sentinel);
}

TaskBase* TaskList::NewSentinel() {
    void* block = AppAlloc(sizeof(TaskBase), __FILE__, __LINE__);
    if (block == nullptr) return nullptr;
    return new (block) TaskBase(TaskBase::SentinelTag{});
}

// --- Manager ---------------------------------------------------------------------------------

namespace TaskManager {

void Init() {
    delete g_state.sentinel;
    g_state = ManagerState{};
    g_state.sentinel = TaskList::NewSentinel();
}

void Execute() {
    TaskBase* chain = StartChain();
    // An update may make tasks in later groups, so the occupied bits are read afresh at each.
    for (uint32_t group = 0; group < TaskBase::kGroupCount && (g_state.occupiedGroups >> group) != 0; ++group) {
        TaskList::UpdateGroup(group, &chain);
    }
    for (uint32_t group = 0; group < TaskBase::kGroupCount && (g_state.occupiedGroups >> group) != 0; ++group) {
        TaskList::ExecGroupWorks(group);
    }
    g_state.deadChain = chain == g_state.sentinel ? nullptr : chain;
}

void CollectDeadTasks() {
    if (!g_state.killedSinceCollection) return;
    TaskBase* chain = StartChain();
    for (uint32_t group = 0; group < TaskBase::kGroupCount; ++group) {
        TaskList::CollectGroupDead(group, &chain);
    }
    g_state.deadChain = chain == g_state.sentinel ? nullptr : chain;
    g_state.killedSinceCollection = false;
}

void DeleteDeadTasks() {
    TaskBase* chain = g_state.deadChain;
    g_state.deadChain = nullptr;
    TaskList::DeleteChain(chain, g_state.sentinel);
}

void KillGroup(uint32_t group) {
    if (group < TaskBase::kGroupCount) TaskList::KillGroup(group);
}

void KillAll() {
    if (g_state.sentinel == nullptr) return;
    TaskList::KillAll();
    delete g_state.sentinel;
    g_state.sentinel = nullptr;
    g_state.deadChain = nullptr;
}

uint8_t GetPauseCount(int32_t table, uint32_t group) {
    if ((table != kUpdateTable && table != kWorkTable) || group >= TaskBase::kGroupCount) return 0;
    return g_state.pauseCounts[table][group];
}

void SetStepPauseSetter(StepPauseSetter setter) {
    g_stepPauseSetter = setter != nullptr ? setter : &SetApplicationStepPaused;
}

// --- Pause records ---------------------------------------------------------------------------

Pause::Pause(TaskBase* owner, uint16_t groupMask, int32_t table)
    : WorkClass(owner), groupMask_(groupMask), table_(table) {
    if (table_ != kUpdateTable && table_ != kWorkTable) return;
    for (uint32_t group = 0; group < TaskBase::kGroupCount; ++group) {
        if ((groupMask_ & (1u << group)) == 0) continue;
        uint8_t& count = g_state.pauseCounts[table_][group];
        if (table_ == kUpdateTable && group == kStepPauseGroup && count == 0 &&
            g_stepPauseSetter != nullptr) {
            g_stepPauseSetter(true);
        }
        ++count;
    }
}

Pause::~Pause() {
    if (table_ != kUpdateTable && table_ != kWorkTable) return;
    for (uint32_t group = 0; group < TaskBase::kGroupCount; ++group) {
        if ((groupMask_ & (1u << group)) == 0) continue;
        uint8_t& count = g_state.pauseCounts[table_][group];
        --count;
        if (table_ == kUpdateTable && group == kStepPauseGroup && count == 0 &&
            g_stepPauseSetter != nullptr) {
            g_stepPauseSetter(false);
        }
    }
}

}  // namespace TaskManager
