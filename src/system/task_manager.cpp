#include "src/system/task_manager.h"

#include <array>
#include <bit>
#include <memory>
#include <new>

#include "engine/framework/game/game_application.h"
#include "engine/framework/game/game_step_runner.h"
#include "src/system/app_alloc.h"
#include "src/system/task_list.h"

namespace TaskManager {

struct GroupList {
    TaskBase* head = nullptr;
    TaskBase* tail = nullptr;
    // The run list: every task of the group whose works may run, in group order, and some that
    // stopped since the works pass last met them (the pass takes those out).
    TaskBase* workRunHead = nullptr;
    TaskBase* workRunTail = nullptr;
};

struct TreeState {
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
    // The task the update pass visits next, so that a task moved to its group's tail during
    // an update does not end the pass there.
    TaskBase* updateNext = nullptr;
};

}  // namespace TaskManager

namespace {

using TaskManager::TreeState;

// Each thread that steps tasks has its own tree, used while no other is installed: the
// program's frame runs on one thread and steps that thread's tree. A match installs a tree of
// its own around its steps, so matches stepped in turn on one thread keep their tasks apart.
thread_local TreeState t_threadTree;
thread_local TreeState* t_installedTree = nullptr;

TreeState& Current() { return t_installedTree != nullptr ? *t_installedTree : t_threadTree; }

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
constexpr uint16_t kWorksSkipFlags = TaskBase::kFlagDead | TaskBase::kFlagWorksDrivenByOwner;

// A new collection continues the chain that still waits for deletion, so a second
// collection before the deletion loses no task; a fresh chain starts at the sentinel.
TaskBase* StartChain(const TreeState& tree) {
    return tree.deadChain != nullptr ? tree.deadChain : tree.sentinel;
}

// The first group from `group` on that holds a task, or the group count when none does.
uint32_t NextOccupiedGroup(const TreeState& tree, uint32_t group) {
    const uint32_t later = group < TaskBase::kGroupCount ? tree.occupiedGroups >> group : 0;
    return later == 0 ? TaskBase::kGroupCount : group + static_cast<uint32_t>(std::countr_zero(later));
}

void InitTree(TreeState& tree) {
    delete tree.sentinel;
    tree = TreeState{};
    tree.sentinel = TaskList::NewSentinel();
}

void KillTree(TreeState& tree) {
    TaskList::KillAll(tree);
    delete tree.sentinel;
    tree.sentinel = nullptr;
    tree.deadChain = nullptr;
}

}  // namespace

// --- Run lists -------------------------------------------------------------------------------

bool TaskList::WorksMayRun(const TaskBase* task) {
    return (task->flags_ & kWorksSkipFlags) == 0 && !task->worksIdle_;
}

void TaskList::LinkWorkRunAfter(TaskManager::GroupList& list, TaskBase* task, TaskBase* previous) {
    TaskBase* const next = previous != nullptr ? previous->workRunNext_ : list.workRunHead;
    task->workRunPrev_ = previous;
    task->workRunNext_ = next;
    if (previous != nullptr) {
        previous->workRunNext_ = task;
    } else {
        list.workRunHead = task;
    }
    if (next != nullptr) {
        next->workRunPrev_ = task;
    } else {
        list.workRunTail = task;
    }
    task->inWorkRun_ = true;
}

void TaskList::UnlinkWorkRun(TaskManager::GroupList& list, TaskBase* task) {
    if (task->workRunPrev_ != nullptr) {
        task->workRunPrev_->workRunNext_ = task->workRunNext_;
    } else {
        list.workRunHead = task->workRunNext_;
    }
    if (task->workRunNext_ != nullptr) {
        task->workRunNext_->workRunPrev_ = task->workRunPrev_;
    } else {
        list.workRunTail = task->workRunPrev_;
    }
    task->workRunPrev_ = nullptr;
    task->workRunNext_ = nullptr;
    task->inWorkRun_ = false;
}

void TaskList::NoteWorksMayRun(TaskBase* task) {
    if (task->inWorkRun_ || !WorksMayRun(task) || !TaskBase::IsValid(task)) return;
    // Its place: after the nearest task before it in the group that is in the run list.
    TaskBase* previous = task->groupPrev_;
    while (previous != nullptr && !previous->inWorkRun_) previous = previous->groupPrev_;
    LinkWorkRunAfter(task->tree_->groups[task->group_], task, previous);
}

// --- Group lists -----------------------------------------------------------------------------

void TaskList::Append(TaskBase* task) {
    if (task->tree_ == nullptr) task->tree_ = &Current();
    TreeState& tree = *task->tree_;
    TaskManager::GroupList& list = tree.groups[task->group_];
    task->groupNext_ = nullptr;
    task->groupPrev_ = list.tail;
    if (list.tail != nullptr) {
        list.tail->groupNext_ = task;
    } else {
        list.head = task;
    }
    list.tail = task;
    tree.occupiedGroups |= 1u << task->group_;
    ++tree.updatingTasks[task->group_];
    // The group's tail: after every task of the run list.
    if (WorksMayRun(task)) LinkWorkRunAfter(list, task, list.workRunTail);
}

void TaskList::MoveToTail(TaskBase* task) {
    TreeState& tree = *task->tree_;
    TaskManager::GroupList& list = tree.groups[task->group_];
    if (list.tail == task) return;
    if (tree.updateNext == task) tree.updateNext = task->groupNext_;
    if (task->groupPrev_ != nullptr) task->groupPrev_->groupNext_ = task->groupNext_;
    task->groupNext_->groupPrev_ = task->groupPrev_;
    if (list.head == task) list.head = task->groupNext_;
    task->groupPrev_ = list.tail;
    task->groupNext_ = nullptr;
    list.tail->groupNext_ = task;
    list.tail = task;
    if (task->inWorkRun_ && list.workRunTail != task) {
        UnlinkWorkRun(list, task);
        LinkWorkRunAfter(list, task, list.workRunTail);
    }
}

void TaskList::Remove(TaskBase* task) {
    TreeState& tree = *task->tree_;
    TaskManager::GroupList& list = tree.groups[task->group_];
    if (task->groupPrev_ != nullptr) task->groupPrev_->groupNext_ = task->groupNext_;
    if (task->groupNext_ != nullptr) task->groupNext_->groupPrev_ = task->groupPrev_;
    if (list.head == task) list.head = task->groupNext_;
    if (list.tail == task) list.tail = task->groupPrev_;
    if (list.head == nullptr) tree.occupiedGroups &= ~(1u << task->group_);
    if (!task->SkipsUpdate()) --tree.updatingTasks[task->group_];
    if (task->IsDead()) --tree.deadTasks[task->group_];
    if (task->inWorkRun_) UnlinkWorkRun(list, task);
}

void TaskList::Collect(TaskBase* task, TaskBase** chain) {
    Remove(task);
    task->groupPrev_ = nullptr;
    task->groupNext_ = *chain;
    *chain = task;
    task->checkWord_ = TaskBase::kUnregisteredWord;
}

void TaskList::NoteKilled(const TaskBase* task) {
    task->tree_->killedSinceCollection = true;
    ++task->tree_->deadTasks[task->group_];
}

void TaskList::NoteUpdating(const TaskBase* task, bool updating) {
    uint32_t& count = task->tree_->updatingTasks[task->group_];
    count = updating ? count + 1 : count - 1;
}

// A task that goes idle stays in the run list until the works pass meets it.
void TaskList::SetWorksIdle(TaskBase* task, bool idle) {
    if (task->worksIdle_ == idle) return;
    task->worksIdle_ = idle;
    if (!idle) NoteWorksMayRun(task);
}

void TaskList::CollectGroupDead(TreeState& tree, uint32_t group, TaskBase** chain) {
    for (TaskBase* task = tree.groups[group].head; task != nullptr;) {
        TaskBase* next = task->groupNext_;
        if (task->IsDead()) Collect(task, chain);
        task = next;
    }
}

void TaskList::KillGroup(TreeState& tree, uint32_t group) {
    for (TaskBase* task = tree.groups[group].head; task != nullptr; task = task->groupNext_) {
        TaskBase::Kill(task);
    }
}

void TaskList::UpdateGroup(TreeState& tree, uint32_t group, TaskBase** chain) {
    if (tree.updatingTasks[group] == 0 && tree.deadTasks[group] == 0) return;
    const bool paused = tree.pauseCounts[kUpdateTable][group] != 0;
    // A pass run from inside another task's update on the same tree hands the outer pass its
    // next task back.
    TaskBase* const outerNext = tree.updateNext;
    for (TaskBase* task = tree.groups[group].head; task != nullptr;) {
        tree.updateNext = task->groupNext_;
        if (task->IsDead()) {
            Collect(task, chain);
        } else if (!paused && !task->SkipsUpdate()) {
            task->Update();
        }
        task = tree.updateNext;
    }
    tree.updateNext = outerNext;
}

// The run list holds every task of the group whose works may run, in group order, and the
// task being run stays in it through its works: the next task is read after them, so tasks
// made, given works, moved or killed meanwhile are met (or passed over) as a walk over the
// whole group would meet them.
void TaskList::ExecGroupWorks(TreeState& tree, uint32_t group) {
    TaskManager::GroupList& list = tree.groups[group];
    if (list.workRunHead == nullptr || tree.pauseCounts[kWorkTable][group] != 0) return;
    for (TaskBase* task = list.workRunHead; task != nullptr;) {
        if (WorksMayRun(task)) TaskBase::ExecWorks(task);
        TaskBase* const next = task->workRunNext_;
        if (task->inWorkRun_ && !WorksMayRun(task)) UnlinkWorkRun(list, task);
        task = next;
    }
}

void TaskList::DeleteChain(TaskBase* chain, TaskBase* end) {
    while (chain != nullptr && chain != end) {
        TaskBase* next = chain->groupNext_;
        delete chain;
        chain = next;
    }
}

void TaskList::KillAll(TreeState& tree) {
    TaskBase* chain = StartChain(tree);
    for (uint32_t group = 0; group < TaskBase::kGroupCount; ++group) {
        for (TaskBase* task = tree.groups[group].head; task != nullptr;) {
            TaskBase* next = task->groupNext_;
            TaskBase::Kill(task);
            Collect(task, &chain);
            task = next;
        }
    }
    DeleteChain(chain, tree.sentinel);
}

TaskBase* TaskList::NewSentinel() {
    void* block = AppAlloc(sizeof(TaskBase), __FILE__, __LINE__);
    if (block == nullptr) return nullptr;
    return new (block) TaskBase(TaskBase::SentinelTag{});
}

// --- Manager ---------------------------------------------------------------------------------

namespace TaskManager {

void Init() { InitTree(Current()); }

void Execute() {
    TreeState& tree = Current();
    TaskBase* chain = StartChain(tree);
    // An update may make tasks in later groups, so the occupied bits are read afresh at each;
    // a group without a task has nothing for either pass.
    for (uint32_t group = NextOccupiedGroup(tree, 0); group < TaskBase::kGroupCount;
         group = NextOccupiedGroup(tree, group + 1)) {
        TaskList::UpdateGroup(tree, group, &chain);
    }
    for (uint32_t group = NextOccupiedGroup(tree, 0); group < TaskBase::kGroupCount;
         group = NextOccupiedGroup(tree, group + 1)) {
        TaskList::ExecGroupWorks(tree, group);
    }
    tree.deadChain = chain == tree.sentinel ? nullptr : chain;
}

void CollectDeadTasks() {
    TreeState& tree = Current();
    if (!tree.killedSinceCollection) return;
    TaskBase* chain = StartChain(tree);
    for (uint32_t group = 0; group < TaskBase::kGroupCount; ++group) {
        TaskList::CollectGroupDead(tree, group, &chain);
    }
    tree.deadChain = chain == tree.sentinel ? nullptr : chain;
    tree.killedSinceCollection = false;
}

void DeleteDeadTasks() {
    TreeState& tree = Current();
    TaskBase* chain = tree.deadChain;
    tree.deadChain = nullptr;
    TaskList::DeleteChain(chain, tree.sentinel);
}

void KillGroup(uint32_t group) {
    if (group < TaskBase::kGroupCount) TaskList::KillGroup(Current(), group);
}

void KillAll() { KillTree(Current()); }

uint8_t GetPauseCount(int32_t table, uint32_t group) {
    if ((table != kUpdateTable && table != kWorkTable) || group >= TaskBase::kGroupCount) return 0;
    return Current().pauseCounts[table][group];
}

void SetStepPauseSetter(StepPauseSetter setter) {
    g_stepPauseSetter = setter != nullptr ? setter : &SetApplicationStepPaused;
}

// --- Trees of their own ----------------------------------------------------------------------

// A tree of its own needs no end marker: its dead chains end at null. So it allocates nothing
// from the application's allocator, and a context built before that allocator (or destroyed
// after it) is safe.
Tree::Tree() : state_(std::make_unique<TreeState>()) {}

Tree::~Tree() {
    TreeScope scope(this);
    KillTree(*state_);
}

TreeScope::TreeScope(Tree* tree) : previous_(t_installedTree) {
    t_installedTree = tree != nullptr ? tree->state_.get() : nullptr;
}

TreeScope::~TreeScope() { t_installedTree = previous_; }

// --- Pause records ---------------------------------------------------------------------------

// A pause counts in its owner's tree (else the tree installed when it was made) until it goes,
// whichever tree is installed then.
Pause::Pause(TaskBase* owner, uint16_t groupMask, int32_t table)
    : WorkClass(owner),
      groupMask_(groupMask),
      table_(table),
      tree_(owner != nullptr && TaskList::TreeOf(owner) != nullptr ? TaskList::TreeOf(owner) : &Current()) {
    if (table_ != kUpdateTable && table_ != kWorkTable) return;
    for (uint32_t group = 0; group < TaskBase::kGroupCount; ++group) {
        if ((groupMask_ & (1u << group)) == 0) continue;
        uint8_t& count = tree_->pauseCounts[table_][group];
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
        uint8_t& count = tree_->pauseCounts[table_][group];
        --count;
        if (table_ == kUpdateTable && group == kStepPauseGroup && count == 0 &&
            g_stepPauseSetter != nullptr) {
            g_stepPauseSetter(false);
        }
    }
}

}  // namespace TaskManager
