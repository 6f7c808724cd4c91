#pragma once
#include <cstddef>
#include <cstdint>
#include <new>

class ChildObjectHolder;
class TaskRef;
namespace TaskManager {
struct TreeState;
}

namespace rk::game {
class GameObject;
}

// Legacy task: a per-frame object in one of twelve update groups and in a parent-child
// tree, with work objects that run in a second pass of the same frame. Killing only marks a
// task and takes it out of the tree; the task manager collects it out of its group list
// and deletes it at the end of the step, so a raw pointer stays safe to test with IsValid
// until then.
//
// TaskBase must be the first base of every task class: the check word is derived from the
// task's address, which must be the object's address.
class TaskBase {
public:
    class Work;
    class WorkClass;

    static constexpr uint16_t kGroupCount = 12;
    static constexpr uint16_t kFlagDead = 0x2;
    static constexpr uint16_t kFlagWorksDrivenByOwner = 0x8;

    // Tasks live in the application's allocator; new answers null when it is exhausted.
    static void* operator new(std::size_t size) noexcept;
    // The application allocator's blocks keep only its default alignment: an over-aligned
    // subclass fails to compile instead of landing misaligned.
    static void* operator new(std::size_t, std::align_val_t) = delete;
    static void* operator new(std::size_t, void* address) noexcept { return address; }
    static void operator delete(void* block) noexcept;
    static void operator delete(void*, void*) noexcept {}

    // Registers the task at the tail of its group (0..11, not checked) and, with a parent,
    // at the front of the parent's children.
    TaskBase(uint16_t group, TaskBase* parent);
    TaskBase(const TaskBase&) = delete;
    TaskBase& operator=(const TaskBase&) = delete;
    // Deletes the attached works and releases the child-object holder. Tasks are normally
    // killed and collected before; one that is still registered is killed and taken out of
    // its group here.
    virtual ~TaskBase();
    // The default does nothing, and the frame stops calling a task that keeps it. An
    // override never calls it: the call would mark the override's own task as keeping it.
    virtual void Update();

    // True from construction until the task is collected (also after Kill).
    [[nodiscard]] static bool IsValid(const TaskBase* task);
    // Marks the task and its descendants dead (newest child first, each after its own
    // children), takes it out of the tree, clears its references and kills the game
    // objects it holds. Ignores a collected task and one already dead.
    static void Kill(TaskBase* task);
    // Moves a living task to the tail of its group, where a task made now would stand: a
    // task started again in place of a new one then updates, in this frame and after, just
    // when the new one would. Moved during its group's update pass, it is visited again at
    // the tail as a new task would be. Ignores a collected task and one already dead.
    static void MoveToGroupTail(TaskBase* task);
    // Hangs a game object on the task: the object is killed when the task is killed.
    static void AddChildObject(TaskBase* task, rk::game::GameObject* object);
    // Runs every work of the task, newest first; for owners that drive their tasks' works.
    static void ExecWorks(TaskBase* task);

    [[nodiscard]] bool IsDead() const { return (flags_ & kFlagDead) != 0; }
    [[nodiscard]] uint16_t GetFlags() const { return flags_; }
    [[nodiscard]] uint16_t GetGroup() const { return group_; }
    // The owner runs this task's works itself (ExecWorks); the frame's work pass skips them.
    void SetWorksDrivenByOwner(bool on);
    // A resting task's Update is not called by the frame until it rests no more: for a task
    // whose Update would do nothing for a while (an effect kept to be started again).
    static void SetResting(TaskBase* task, bool resting);
    [[nodiscard]] bool IsResting() const { return (updateSkips_ & kSkipResting) != 0; }

    [[nodiscard]] TaskBase* GetFirstChild() const { return firstChild_; }
    [[nodiscard]] TaskBase* GetNextSibling() const { return nextSibling_; }
    [[nodiscard]] Work* GetFirstWork() const { return works_; }
    [[nodiscard]] ChildObjectHolder* GetChildObjects() const { return childObjects_; }

private:
    friend class TaskRef;
    friend struct TaskList;

    struct SentinelTag {};
    // The end marker of the dead chain: in no list and never valid.
    explicit TaskBase(SentinelTag) {}

    void UnlinkFromTree();
    [[nodiscard]] bool SkipsUpdate() const { return updateSkips_ != 0; }

    uint64_t checkWord_ = kUnregisteredWord;
    uint16_t flags_ = 0;
    uint16_t group_ = 0;
    // Why the frame does not call the task's Update: the default Update was met (a task's
    // class never changes, so for good) or the task rests.
    static constexpr uint8_t kSkipDefaultUpdate = 1u << 0;
    static constexpr uint8_t kSkipResting = 1u << 1;
    uint8_t updateSkips_ = 0;
    // Set when a pass over the works met only default Execs; a new work clears it.
    bool worksIdle_ = false;
    // In its group's run list: the tasks the works pass visits, in group order.
    bool inWorkRun_ = false;
    TaskBase* groupPrev_ = nullptr;
    TaskBase* groupNext_ = nullptr;
    TaskBase* workRunPrev_ = nullptr;
    TaskBase* workRunNext_ = nullptr;
    TaskBase* backLink_ = nullptr;  // parent when first child, otherwise previous sibling
    TaskBase* firstChild_ = nullptr;
    TaskBase* nextSibling_ = nullptr;
    Work* works_ = nullptr;
    ChildObjectHolder* childObjects_ = nullptr;
    TaskRef* refs_ = nullptr;  // the first reference's prev is the last one
    // The tree the task is registered in: its parent's, else the one installed on the thread
    // when it was made. A kill from outside that tree's steps still counts in it.
    TaskManager::TreeState* tree_ = nullptr;

public:
    // The check word of a task that is not (or no longer) registered.
    static constexpr uint64_t kUnregisteredWord = 0xFFFFFFFFull;
};

// A work object hung on a task; its Exec runs once a frame in the work pass, after every
// task update of the frame.
class TaskBase::Work {
public:
    static void* operator new(std::size_t size) noexcept;
    // The application allocator's blocks keep only its default alignment: an over-aligned
    // subclass fails to compile instead of landing misaligned.
    static void* operator new(std::size_t, std::align_val_t) = delete;
    static void* operator new(std::size_t, void* address) noexcept { return address; }
    static void operator delete(void* block) noexcept;
    static void operator delete(void*, void*) noexcept {}

    Work() = default;
    Work(const Work&) = delete;
    Work& operator=(const Work&) = delete;
    // Unlinks the work from its owner's list.
    virtual ~Work();
    // The default does nothing, and the work passes stop calling a work that keeps it. An
    // override never calls it, for the same reason as TaskBase::Update.
    virtual void Exec();
    // Takes the work out of its owner's list. Afterwards the work belongs to no list, so a
    // second call and the destructor leave the owner's list alone.
    virtual void Unlink();

    [[nodiscard]] Work* GetNextWork() const { return next_; }
    [[nodiscard]] bool IsAttached() const { return ownerList_ != nullptr; }

private:
    friend class TaskBase;
    friend class TaskBase::WorkClass;
    Work* prev_ = nullptr;
    Work* next_ = nullptr;
    Work** ownerList_ = nullptr;  // the owner task's works field
    // Set by the default Exec, which never does anything for this work's class.
    bool execIsDefault_ = false;
};

// The base of every work kind: attaches at the front of the owner's list. Without an owner
// the work is never run by the manager and its creator deletes it.
class TaskBase::WorkClass : public TaskBase::Work {
public:
    explicit WorkClass(TaskBase* owner);
};

#include "src/system/task_manager.h"
#include "src/system/task_ref.h"
