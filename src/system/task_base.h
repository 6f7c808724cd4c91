#pragma once
#include <cstdint>

// Legacy task: a per-frame object in one of twelve update groups and in a parent-child
// tree, with work objects that run in a second pass of the same frame. Killing only marks
// a task; the task manager collects and deletes it after the step.
class TaskBase {
public:
    class Work;
    class WorkClass;

    TaskBase(uint16_t group, TaskBase* parent);
    virtual ~TaskBase();
    virtual void Update() {}

    static bool IsValid(const TaskBase* task);
    static void Kill(TaskBase* task);
    // Runs every work of the task in list order (newest first).
    static void ExecWorks(TaskBase* task);

    bool IsDead() const { return (flags_ & kDeadFlag) != 0; }
    // The owner runs this task's works itself (ExecWorks); the frame's work pass skips them.
    void SetWorksDrivenByOwner(bool on) {
        if (on) flags_ |= kOwnerWorksFlag;
        else flags_ &= static_cast<uint16_t>(~kOwnerWorksFlag);
    }
    uint16_t GetGroup() const { return group_; }

private:
    friend struct TaskManagerAccess;
    static constexpr uint16_t kDeadFlag = 0x2;
    static constexpr uint16_t kOwnerWorksFlag = 0x8;
    static constexpr uint64_t kCollectedWord = 0xFFFFFFFFull;

    void UnlinkFromTree();

    uint64_t checkWord_ = kCollectedWord;
    uint16_t flags_ = 0;
    uint16_t group_ = 0;
    TaskBase* groupPrev_ = nullptr;
    TaskBase* groupNext_ = nullptr;
    TaskBase* backLink_ = nullptr;
    TaskBase* firstChild_ = nullptr;
    TaskBase* nextSibling_ = nullptr;
    Work* works_ = nullptr;
};

// A work object hung on a task; its Exec runs once a frame in the work pass.
class TaskBase::Work {
public:
    Work() = default;
    Work(const Work&) = delete;
    Work& operator=(const Work&) = delete;
    virtual ~Work();
    virtual void Exec() {}
    // Removes the work from its owner's list; must not be called twice.
    virtual void Unlink();

private:
    friend class TaskBase;
    friend class TaskBase::WorkClass;
    Work* prev_ = nullptr;
    Work* next_ = nullptr;
    Work** ownerList_ = nullptr;
};

class TaskBase::WorkClass : public TaskBase::Work {
public:
    // Attaches at the front of the owner's list; without an owner the work is never run.
    explicit WorkClass(TaskBase* owner);
};

// The twelve group lists and the frame over them.
namespace TaskManager {
void Init();
void Execute();
void CollectDeadTasks();
void DeleteDeadTasks();
void KillAll();
}  // namespace TaskManager
