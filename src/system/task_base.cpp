#include "src/system/task_base.h"

#include "src/system/app_alloc.h"
#include "src/system/child_object_holder.h"
#include "src/system/task_list.h"

namespace {

// Any fixed value works; it only has to make a registered task's word differ from the
// unregistered word for every address.
constexpr uint64_t kTaskCheckConstant = 0x6A3D51C7u;

uint64_t CheckWordFor(const TaskBase* task) {
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(task)) ^ kTaskCheckConstant;
}

}  // namespace

// --- Task ------------------------------------------------------------------------------------

void* TaskBase::operator new(std::size_t size) noexcept { return AppAlloc(size, __FILE__, __LINE__); }
void TaskBase::operator delete(void* block) noexcept { AppFree(block); }
void* TaskBase::Work::operator new(std::size_t size) noexcept {
    return AppAlloc(size, __FILE__, __LINE__);
}
void TaskBase::Work::operator delete(void* block) noexcept { AppFree(block); }

TaskBase::TaskBase(uint16_t group, TaskBase* parent) {
    if (parent != nullptr) {
        if (parent->firstChild_ != nullptr) parent->firstChild_->backLink_ = this;
        nextSibling_ = parent->firstChild_;
        parent->firstChild_ = this;
        backLink_ = parent;
        tree_ = parent->tree_;
    }
    group_ = group;
    checkWord_ = CheckWordFor(this);
    TaskList::Append(this);
}

TaskBase::~TaskBase() {
    // A task destroyed while still registered (one that lived on the stack or inside another
    // object) would leave dangling links in its group and its tree; take it out as the kill
    // and the collection would have.
    if (IsValid(this)) {
        Kill(this);
        TaskList::Remove(this);
        checkWord_ = kUnregisteredWord;
    }
    while (works_ != nullptr) delete works_;
    if (childObjects_ != nullptr) {
        childObjects_->Release();
        childObjects_ = nullptr;
    }
}

void TaskBase::MoveToGroupTail(TaskBase* task) {
    if (!IsValid(task) || task->IsDead()) return;
    TaskList::MoveToTail(task);
}

bool TaskBase::IsValid(const TaskBase* task) {
    return task != nullptr && task->checkWord_ == CheckWordFor(task);
}

void TaskBase::SetWorksDrivenByOwner(bool on) {
    if (on) {
        flags_ |= kFlagWorksDrivenByOwner;
    } else {
        flags_ &= static_cast<uint16_t>(~kFlagWorksDrivenByOwner);
        TaskList::NoteWorksMayRun(this);
    }
}

void TaskBase::UnlinkFromTree() {
    if (backLink_ == nullptr) return;
    if (backLink_->firstChild_ == this) {
        backLink_->firstChild_ = nextSibling_;
    } else {
        backLink_->nextSibling_ = nextSibling_;
    }
    if (nextSibling_ != nullptr) nextSibling_->backLink_ = backLink_;
    backLink_ = nullptr;
    nextSibling_ = nullptr;
}

void TaskBase::Kill(TaskBase* task) {
    if (!IsValid(task) || task->IsDead()) return;
    task->flags_ |= kFlagDead;
    TaskList::NoteKilled(task);
    while (task->firstChild_ != nullptr) Kill(task->firstChild_);
    task->UnlinkFromTree();
    TaskRef::ClearAll(task);
    if (task->childObjects_ != nullptr) {
        ChildObjectHolder* holder = task->childObjects_;
        task->childObjects_ = nullptr;
        holder->Release();
    }
}

void TaskBase::Update() {
    if ((updateSkips_ & kSkipDefaultUpdate) != 0) return;
    const bool wasUpdating = !SkipsUpdate();
    updateSkips_ |= kSkipDefaultUpdate;
    if (wasUpdating && IsValid(this)) TaskList::NoteUpdating(this, false);
}

void TaskBase::SetResting(TaskBase* task, bool resting) {
    if (task->IsResting() == resting) return;
    const bool wasUpdating = !task->SkipsUpdate();
    task->updateSkips_ = static_cast<uint8_t>(resting ? task->updateSkips_ | kSkipResting
                                                      : task->updateSkips_ & ~kSkipResting);
    if (wasUpdating != !task->SkipsUpdate() && IsValid(task)) TaskList::NoteUpdating(task, !wasUpdating);
}

// Kept out of line: inlined into the loops that call it for many tasks (the works pass, the
// fields' own task lists) it costs them more than the call.
[[gnu::noinline]] void TaskBase::ExecWorks(TaskBase* task) {
    // Most works (gauges, inputs, brains) hang on their task only to live and die with it;
    // once every work is known to keep the empty Exec, the task's pass has nothing to do.
    if (task->worksIdle_) return;
    bool idle = true;
    for (Work* work = task->works_; work != nullptr;) {
        Work* next = work->next_;
        if (!work->execIsDefault_) {
            // The work may delete itself in Exec: whether it keeps the default is known on
            // the next pass.
            idle = false;
            work->Exec();
        }
        work = next;
    }
    TaskList::SetWorksIdle(task, idle);
}

// --- Works -----------------------------------------------------------------------------------

TaskBase::Work::~Work() { Unlink(); }

void TaskBase::Work::Exec() { execIsDefault_ = true; }

void TaskBase::Work::Unlink() {
    if (ownerList_ == nullptr) return;
    if (prev_ != nullptr) {
        prev_->next_ = next_;
    } else {
        *ownerList_ = next_;
    }
    if (next_ != nullptr) next_->prev_ = prev_;
    prev_ = nullptr;
    next_ = nullptr;
    ownerList_ = nullptr;
}

TaskBase::WorkClass::WorkClass(TaskBase* owner) {
    if (owner == nullptr) return;
    ownerList_ = &owner->works_;
    TaskList::SetWorksIdle(owner, false);
    next_ = owner->works_;
    if (next_ != nullptr) next_->prev_ = this;
    owner->works_ = this;
}

// --- References ------------------------------------------------------------------------------

void TaskRef::Set(TaskBase* task) {
    Reset();
    if (task == nullptr) return;
    task_ = task;
    TaskRef* first = task->refs_;
    if (first == nullptr) {
        task->refs_ = this;
        prev_ = this;
    } else {
        prev_ = first->prev_;
        first->prev_->next_ = this;
        first->prev_ = this;
    }
}

void TaskRef::Reset() {
    if (task_ == nullptr) return;
    TaskRef*& first = task_->refs_;
    if (first == this) {
        if (next_ != nullptr) {
            next_->prev_ = prev_;
            first = next_;
        } else {
            first = nullptr;
        }
    } else {
        prev_->next_ = next_;
        if (next_ == nullptr) {
            first->prev_ = prev_;
        } else {
            next_->prev_ = prev_;
        }
    }
    task_ = nullptr;
    next_ = nullptr;
    prev_ = nullptr;
}

void TaskRef::KillTask() {
    if (task_ != nullptr) TaskBase::Kill(task_);
}

void TaskRef::ClearAll(TaskBase* task) {
    for (TaskRef* ref = task->refs_; ref != nullptr;) {
        TaskRef* next = ref->next_;
        ref->task_ = nullptr;
        ref->next_ = nullptr;
        ref->prev_ = nullptr;
        ref = next;
    }
    task->refs_ = nullptr;
}
