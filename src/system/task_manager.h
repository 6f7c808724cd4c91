#pragma once
#include <cstdint>
#include <memory>

#include "src/system/task_base.h"

// The twelve group lists of the legacy tasks and the frame over them. Every thread has its own
// lists: a task lives, runs and dies on the thread that made it. A match holds a tree of its
// own and installs it around its steps, so the functions below, which act on the installed
// tree (else the thread's), step only that match's tasks.
namespace TaskManager {

struct TreeState;

// A tree of task groups of its own, ready to use; what is left in it dies with it.
class Tree final {
public:
    Tree();
    ~Tree();
    Tree(const Tree&) = delete;
    Tree& operator=(const Tree&) = delete;

private:
    friend class TreeScope;
    std::unique_ptr<TreeState> state_;
};

// Installs a tree on this thread for its scope (null: the thread's own), and puts the one
// installed before back when it ends. A task registers in its parent's tree, else in the
// tree installed when it is made.
class TreeScope final {
public:
    explicit TreeScope(Tree* tree);
    ~TreeScope();
    TreeScope(const TreeScope&) = delete;
    TreeScope& operator=(const TreeScope&) = delete;

private:
    TreeState* previous_;
};

// Starts the installed tree over: empty groups, no pauses, nothing waiting for deletion.
void Init();
// One frame: the updates of groups 0 to 11 (each in order of construction), collecting the
// dead tasks met on the way, then the works of every task that is not dead, not driven by
// its owner and not in a work-paused group.
void Execute();
// Moves every dead task out of its group list onto the chain that DeleteDeadTasks deletes.
void CollectDeadTasks();
// Deletes the collected tasks, the last collected first.
void DeleteDeadTasks();
// Kills every task of the group (their children in other groups die with them).
void KillGroup(uint32_t group);
// Shut-down: kills, collects and deletes every task of the installed tree and its end marker.
void KillAll();

// Pause counters: table 0 holds the updates of a group, table 1 its works.
[[nodiscard]] uint8_t GetPauseCount(int32_t table, uint32_t group);

// Pauses the updates (table 0) or works (table 1) of the groups of a 12-bit mask for as
// long as it exists. Pausing the updates of group 2 (the modes and players) also pauses the
// engine's game step, so the match's game objects stand still with them.
class Pause final : public TaskBase::WorkClass {
public:
    // Made with new, which answers null when the record cannot be allocated (no counter
    // changes then). Without an owner the creator deletes the record.
    Pause(TaskBase* owner, uint16_t groupMask, int32_t table);
    ~Pause() override;

    [[nodiscard]] uint16_t GetGroupMask() const { return groupMask_; }
    [[nodiscard]] int32_t GetTable() const { return table_; }

private:
    uint16_t groupMask_;
    int32_t table_;
    TreeState* tree_;
};

// The engine step runner's pause bit as the pause records drive it. The default (also for
// null) reaches the game application's step runner; tests and tools may install their own.
using StepPauseSetter = void (*)(bool paused);
void SetStepPauseSetter(StepPauseSetter setter);

}  // namespace TaskManager
