#pragma once
#include "src/system/task_base.h"

namespace TaskManager {
struct GroupList;
}

// The task manager's access to a task's group links and check word; only the task system's
// own files use it.
struct TaskList {
    static void Append(TaskBase* task);
    static void Remove(TaskBase* task);
    // Moves a registered task to the tail of its group, where a task made now would stand.
    static void MoveToTail(TaskBase* task);
    // Takes a task out of its group list and pushes it on the dead chain.
    static void Collect(TaskBase* task, TaskBase** chain);
    // Tells the task's tree that it died (the next collection walks the groups).
    static void NoteKilled(const TaskBase* task);
    // Counts a registered task in or out of those whose Update the frame calls.
    static void NoteUpdating(const TaskBase* task, bool updating);
    // Marks whether every work of a task is known to keep the empty Exec (the works pass skips
    // a group without a task whose works may run).
    static void SetWorksIdle(TaskBase* task, bool idle);
    // Puts a registered task whose works may run now (not idle, dead or owner-driven) back
    // in its group's run list, at its place in the group.
    static void NoteWorksMayRun(TaskBase* task);
    static void CollectGroupDead(TaskManager::TreeState& tree, uint32_t group, TaskBase** chain);
    static void KillGroup(TaskManager::TreeState& tree, uint32_t group);
    static void UpdateGroup(TaskManager::TreeState& tree, uint32_t group, TaskBase** chain);
    static void ExecGroupWorks(TaskManager::TreeState& tree, uint32_t group);
    static void DeleteChain(TaskBase* chain, TaskBase* end);
    static void KillAll(TaskManager::TreeState& tree);
    static TaskBase* NewSentinel();
    // Not dead, not driven by its owner and not known to be idle.
    [[nodiscard]] static bool WorksMayRun(const TaskBase* task);
    static void LinkWorkRunAfter(TaskManager::GroupList& list, TaskBase* task, TaskBase* previous);
    static void UnlinkWorkRun(TaskManager::GroupList& list, TaskBase* task);
    [[nodiscard]] static TaskManager::TreeState* TreeOf(const TaskBase* task) { return task->tree_; }
};
