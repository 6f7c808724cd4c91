#include "src/system/task_base.h"

#include <array>

namespace {

constexpr uint64_t kTaskCheckConstant = 0x5A17C0DEu;
constexpr int kGroupCount = 12;

struct GroupList {
    TaskBase* head = nullptr;
    TaskBase* tail = nullptr;
};

std::array<GroupList, kGroupCount> g_groups{};
TaskBase* g_deadChain = nullptr;

}  // namespace

struct TaskManagerAccess {
    static void Append(TaskBase* task) {
        GroupList& list = g_groups[task->group_ % kGroupCount];
        task->groupNext_ = nullptr;
        task->groupPrev_ = list.tail;
        if (list.tail) list.tail->groupNext_ = task;
        else list.head = task;
        list.tail = task;
    }
    static void Remove(TaskBase* task) {
        GroupList& list = g_groups[task->group_ % kGroupCount];
        if (task->groupPrev_) task->groupPrev_->groupNext_ = task->groupNext_;
        else list.head = task->groupNext_;
        if (task->groupNext_) task->groupNext_->groupPrev_ = task->groupPrev_;
        else list.tail = task->groupPrev_;
    }
    static TaskBase* Next(const TaskBase* task) { return task->groupNext_; }
    static void Collect(TaskBase* task) {
        Remove(task);
        task->groupPrev_ = nullptr;
        task->groupNext_ = g_deadChain;
        task->checkWord_ = TaskBase::kCollectedWord;
        g_deadChain = task;
    }
    static TaskBase* Head(int group) { return g_groups[group].head; }
    static TaskBase::Work* Works(const TaskBase* task) { return task->works_; }
    static bool OwnerDriven(const TaskBase* task) { return (task->flags_ & TaskBase::kOwnerWorksFlag) != 0; }
};

TaskBase::TaskBase(uint16_t group, TaskBase* parent) : group_(group) {
    if (parent) {
        if (parent->firstChild_) parent->firstChild_->backLink_ = this;
        nextSibling_ = parent->firstChild_;
        parent->firstChild_ = this;
        backLink_ = parent;
    }
    checkWord_ = reinterpret_cast<uintptr_t>(this) ^ kTaskCheckConstant;
    TaskManagerAccess::Append(this);
}

TaskBase::~TaskBase() {
    while (works_) delete works_;
    // A task deleted without going through the collection leaves its list here.
    if (checkWord_ != kCollectedWord) {
        TaskManagerAccess::Remove(this);
        UnlinkFromTree();
        while (firstChild_) {
            TaskBase* child = firstChild_;
            child->UnlinkFromTree();
        }
    }
}

bool TaskBase::IsValid(const TaskBase* task) {
    return task && (reinterpret_cast<uintptr_t>(task) ^ kTaskCheckConstant) == task->checkWord_;
}

void TaskBase::UnlinkFromTree() {
    if (!backLink_) return;
    if (backLink_->firstChild_ == this) backLink_->firstChild_ = nextSibling_;
    else backLink_->nextSibling_ = nextSibling_;
    if (nextSibling_) nextSibling_->backLink_ = backLink_;
    backLink_ = nullptr;
    nextSibling_ = nullptr;
}

void TaskBase::Kill(TaskBase* task) {
    if (!IsValid(task) || task->IsDead()) return;
    task->flags_ |= kDeadFlag;
    while (task->firstChild_) Kill(task->firstChild_);
    task->UnlinkFromTree();
}

void TaskBase::ExecWorks(TaskBase* task) {
    Work* work = task->works_;
    while (work) {
        Work* next = work->next_;
        work->Exec();
        work = next;
    }
}

TaskBase::Work::~Work() {
    if (ownerList_) Unlink();
}

void TaskBase::Work::Unlink() {
    if (!ownerList_) return;
    if (prev_) prev_->next_ = next_;
    else *ownerList_ = next_;
    if (next_) next_->prev_ = prev_;
    ownerList_ = nullptr;
}

TaskBase::WorkClass::WorkClass(TaskBase* owner) {
    if (!owner) return;
    ownerList_ = &owner->works_;
    next_ = owner->works_;
    if (next_) next_->prev_ = this;
    owner->works_ = this;
}

namespace TaskManager {

void Init() {
    g_groups = {};
    g_deadChain = nullptr;
}

void Execute() {
    for (int group = 0; group < kGroupCount; ++group) {
        for (TaskBase* task = TaskManagerAccess::Head(group); task;) {
            TaskBase* next = TaskManagerAccess::Next(task);
            if (task->IsDead()) TaskManagerAccess::Collect(task);
            else task->Update();
            task = next;
        }
    }
    for (int group = 0; group < kGroupCount; ++group) {
        for (TaskBase* task = TaskManagerAccess::Head(group); task;) {
            if (!task->IsDead() && !TaskManagerAccess::OwnerDriven(task)) TaskBase::ExecWorks(task);
            task = TaskManagerAccess::Next(task);
        }
    }
}

void CollectDeadTasks() {
    for (int group = 0; group < kGroupCount; ++group) {
        for (TaskBase* task = TaskManagerAccess::Head(group); task;) {
            TaskBase* next = TaskManagerAccess::Next(task);
            if (task->IsDead()) TaskManagerAccess::Collect(task);
            task = next;
        }
    }
}

void DeleteDeadTasks() {
    while (g_deadChain) {
        TaskBase* task = g_deadChain;
        g_deadChain = TaskManagerAccess::Next(task);
        delete task;
    }
}

void KillAll() {
    for (int group = 0; group < kGroupCount; ++group) {
        for (TaskBase* task = TaskManagerAccess::Head(group); task;
             task = TaskManagerAccess::Next(task)) {
            TaskBase::Kill(task);
        }
    }
}

}  // namespace TaskManager
