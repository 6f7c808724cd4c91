#include "src/system/task_base.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::string> g_log;

// Logs its updates, works and deletion; may kill a task from its update.
class LogTask : public TaskBase {
public:
    LogTask(std::string name, uint16_t group, TaskBase* parent = nullptr)
        : TaskBase(group, parent), name_(std::move(name)) {}
    ~LogTask() override { g_log.push_back("delete " + name_); }
    void Update() override {
        g_log.push_back("update " + name_);
        if (killOnUpdate_ != nullptr) TaskBase::Kill(killOnUpdate_);
        if (moveOnUpdate_ != nullptr) TaskBase::MoveToGroupTail(std::exchange(moveOnUpdate_, nullptr));
        if (wakeOnUpdate_ != nullptr) {
            // As an effect started again: where a new task would stand, updating from now on.
            TaskBase::MoveToGroupTail(wakeOnUpdate_);
            TaskBase::SetResting(std::exchange(wakeOnUpdate_, nullptr), false);
        }
        if (spawnGroup_ >= 0) {
            new LogTask(name_ + "+", static_cast<uint16_t>(spawnGroup_));
            spawnGroup_ = -1;
        }
    }
    TaskBase* killOnUpdate_ = nullptr;
    TaskBase* moveOnUpdate_ = nullptr;
    TaskBase* wakeOnUpdate_ = nullptr;
    int spawnGroup_ = -1;

private:
    std::string name_;
};

class LogWork : public TaskBase::WorkClass {
public:
    LogWork(TaskBase* owner, std::string name) : WorkClass(owner), name_(std::move(name)) {}
    ~LogWork() override { g_log.push_back("delete work " + name_); }
    void Exec() override {
        g_log.push_back("work " + name_);
        if (deleteSelf_) delete this;
    }
    bool deleteSelf_ = false;

private:
    std::string name_;
};

class TaskTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        TaskManager::Init();
        g_log.clear();
    }
    void TearDown() override { TaskManager::KillAll(); }
    void Frame() {
        TaskManager::Execute();
        TaskManager::DeleteDeadTasks();
    }
    std::vector<std::string> TakeLog() { return std::exchange(g_log, {}); }
};

using Log = std::vector<std::string>;

TEST_F(TaskTreeTest, UpdatesRunByGroupThenConstructionOrderBeforeAnyWork) {
    auto* late = new LogTask("g5", 5);
    auto* first = new LogTask("g0a", 0);
    new LogTask("g0b", 0);
    new LogWork(late, "w5");
    new LogWork(first, "w0");
    Frame();
    EXPECT_EQ(TakeLog(), (Log{"update g0a", "update g0b", "update g5", "work w0", "work w5"}));
}

TEST_F(TaskTreeTest, WorksRunNewestFirst) {
    auto* task = new LogTask("t", 1);
    new LogWork(task, "old");
    new LogWork(task, "new");
    Frame();
    EXPECT_EQ(TakeLog(), (Log{"update t", "work new", "work old"}));
}

TEST_F(TaskTreeTest, KillingAParentKillsAllDescendants) {
    auto* root = new LogTask("root", 1);
    auto* a = new LogTask("a", 2, root);
    new LogTask("a1", 3, a);
    new LogTask("a2", 3, a);
    new LogTask("b", 2, root);
    EXPECT_EQ(root->GetFirstChild()->GetNextSibling(), a);
    TaskBase::Kill(root);
    TakeLog();
    TaskManager::CollectDeadTasks();
    TaskManager::DeleteDeadTasks();
    // Collection walks the groups in order; deletion runs the chain backwards.
    EXPECT_EQ(TakeLog(), (Log{"delete a2", "delete a1", "delete b", "delete a", "delete root"}));
}

TEST_F(TaskTreeTest, KilledDescendantsLeaveTheTree) {
    struct OrderTask : TaskBase {
        OrderTask(std::string n, TaskBase* parent) : TaskBase(4, parent), name(std::move(n)) {}
        std::string name;
    };
    auto* root = new OrderTask("root", nullptr);
    auto* older = new OrderTask("older", root);
    auto* newer = new OrderTask("newer", root);
    auto* grandChild = new OrderTask("grand", newer);
    TaskBase::Kill(root);
    for (TaskBase* t : {static_cast<TaskBase*>(root), static_cast<TaskBase*>(older),
                        static_cast<TaskBase*>(newer), static_cast<TaskBase*>(grandChild)}) {
        EXPECT_TRUE(t->IsDead());
        EXPECT_EQ(t->GetFirstChild(), nullptr);
        EXPECT_EQ(t->GetNextSibling(), nullptr);
    }
}

TEST_F(TaskTreeTest, TaskStaysValidUntilCollected) {
    auto* task = new LogTask("t", 6);
    TaskRef ref(task);
    EXPECT_TRUE(TaskBase::IsValid(task));
    TaskBase::Kill(task);
    EXPECT_TRUE(TaskBase::IsValid(task));
    EXPECT_EQ(ref.Get(), nullptr);
    TaskBase::Kill(task);  // a second kill changes nothing
    TaskManager::CollectDeadTasks();
    EXPECT_FALSE(TaskBase::IsValid(task));
    TaskBase::Kill(task);  // nor does killing a collected task
    TaskManager::DeleteDeadTasks();
    EXPECT_EQ(TakeLog(), (Log{"delete t"}));
}

TEST_F(TaskTreeTest, TaskKilledInItsUpdateRunsNoWorksAndIsDeletedAfterTheStep) {
    auto* task = new LogTask("self", 2);
    task->killOnUpdate_ = task;
    new LogWork(task, "w");
    TaskManager::Execute();
    EXPECT_EQ(TakeLog(), (Log{"update self"}));
    EXPECT_TRUE(TaskBase::IsValid(task));  // walked past already: collected next time
    TaskManager::CollectDeadTasks();
    TaskManager::DeleteDeadTasks();
    EXPECT_EQ(TakeLog(), (Log{"delete self", "delete work w"}));
}

TEST_F(TaskTreeTest, TaskKilledBeforeItsTurnIsCollectedInTheSamePass) {
    auto* killer = new LogTask("killer", 0);
    auto* victim = new LogTask("victim", 1);
    new LogWork(victim, "w");
    killer->killOnUpdate_ = victim;
    TaskManager::Execute();
    EXPECT_FALSE(TaskBase::IsValid(victim));
    EXPECT_EQ(TakeLog(), (Log{"update killer"}));
    TaskManager::DeleteDeadTasks();
    EXPECT_EQ(TakeLog(), (Log{"delete victim", "delete work w"}));
}

TEST_F(TaskTreeTest, TasksMadeDuringTheUpdatePass) {
    // A task made in a later group, or behind a running task that is not the last, updates
    // in the same frame; one appended behind the last task waits for the next frame.
    auto* a = new LogTask("a", 3);
    new LogTask("b", 3);
    a->spawnGroup_ = 3;
    Frame();
    EXPECT_EQ(TakeLog(), (Log{"update a", "update b", "update a+"}));

    TaskManager::KillAll();
    TaskManager::Init();
    g_log.clear();
    auto* last = new LogTask("last", 3);
    last->spawnGroup_ = 3;
    auto* early = new LogTask("early", 1);
    early->spawnGroup_ = 7;
    Frame();
    EXPECT_EQ(TakeLog(), (Log{"update early", "update last", "update early+"}));
    Frame();
    EXPECT_EQ(TakeLog(), (Log{"update early", "update last", "update last+", "update early+"}));
}

// A task moved to its group's tail updates where a task made then would: after every task of
// the group, and, moved during the pass (even as the next to run), still in that pass, without
// the pass ending at it.
TEST_F(TaskTreeTest, ATaskMovedToItsGroupsTailUpdatesWhereANewOneWould) {
    auto* first = new LogTask("first", 3);
    auto* second = new LogTask("second", 3);
    auto* third = new LogTask("third", 3);
    new LogTask("later", 4);
    TaskBase::MoveToGroupTail(first);
    Frame();
    EXPECT_EQ(TakeLog(), (Log{"update second", "update third", "update first", "update later"}));
    second->moveOnUpdate_ = third;
    Frame();
    EXPECT_EQ(TakeLog(), (Log{"update second", "update first", "update third", "update later"}));
    TaskBase::Kill(first);
    TaskBase::MoveToGroupTail(first);
    Frame();
    EXPECT_EQ(TakeLog(), (Log{"update second", "update third", "update later", "delete first"}));
}

// The frame stops after the last group holding a task: groups that empty and fill again, and
// a task made in the last group by the first group's update, must still run that frame.
TEST_F(TaskTreeTest, GroupsThatEmptyAndFillAgainStillRunInOrder) {
    auto* low = new LogTask("low", 2);
    auto* high = new LogTask("high", 10);
    new LogWork(high, "wh");
    TaskBase::Kill(low);
    Frame();
    EXPECT_EQ(TakeLog(), (Log{"update high", "work wh", "delete low"}));
    TaskBase::Kill(high);
    Frame();
    EXPECT_EQ(TakeLog(), (Log{"delete high", "delete work wh"}));

    auto* first = new LogTask("first", 0);
    first->spawnGroup_ = 11;
    Frame();
    EXPECT_EQ(TakeLog(), (Log{"update first", "update first+"}));
    auto* again = new LogTask("again", 2);
    new LogWork(again, "wa");
    Frame();
    EXPECT_EQ(TakeLog(), (Log{"update first", "update again", "update first+", "work wa"}));
}

TEST_F(TaskTreeTest, OwnerDrivenWorksRunOnlyThroughExecWorks) {
    auto* task = new LogTask("t", 3);
    task->SetWorksDrivenByOwner(true);
    new LogWork(task, "w");
    Frame();
    EXPECT_EQ(TakeLog(), (Log{"update t"}));
    TaskBase::ExecWorks(task);
    EXPECT_EQ(TakeLog(), (Log{"work w"}));
}

TEST_F(TaskTreeTest, WorkMayDeleteItselfInExec) {
    auto* task = new LogTask("t", 3);
    new LogWork(task, "old");
    auto* self = new LogWork(task, "self");
    self->deleteSelf_ = true;
    Frame();
    EXPECT_EQ(TakeLog(), (Log{"update t", "work self", "delete work self", "work old"}));
    Frame();
    EXPECT_EQ(TakeLog(), (Log{"update t", "work old"}));
}

TEST_F(TaskTreeTest, UnlinkedWorkLeavesTheListAloneWhenDeleted) {
    auto* task = new LogTask("t", 3);
    new LogWork(task, "a");
    auto* b = new LogWork(task, "b");
    new LogWork(task, "c");
    b->Unlink();
    b->Unlink();
    delete b;
    TakeLog();
    TaskBase::ExecWorks(task);
    EXPECT_EQ(TakeLog(), (Log{"work c", "work a"}));
}

// A plain task keeps the empty Update and a plain work the empty Exec: the frame may stop
// calling them, but never the ones that come later or that do something.
TEST_F(TaskTreeTest, WorksAddedToAQuietTaskRunFromTheNextPass) {
    struct Case {
        const char* name;
        bool ownerDriven;
    };
    for (const Case& c : {Case{"frame pass", false}, Case{"owner's pass", true}}) {
        SCOPED_TRACE(c.name);
        auto* quiet = new TaskBase(4, nullptr);
        quiet->SetWorksDrivenByOwner(c.ownerDriven);
        new TaskBase::WorkClass(quiet);
        auto pass = [&] {
            Frame();
            if (c.ownerDriven) TaskBase::ExecWorks(quiet);
        };
        for (int frame = 0; frame < 3; ++frame) pass();
        EXPECT_EQ(TakeLog(), Log{});
        new LogWork(quiet, "late");
        pass();
        pass();
        EXPECT_EQ(TakeLog(), (Log{"work late", "work late"}));
        TaskBase::Kill(quiet);
        Frame();
        EXPECT_EQ(TakeLog(), Log{"delete work late"});
    }
}

// Logs only its deletion; keeps the empty Update.
class QuietTask : public TaskBase {
public:
    QuietTask(std::string name, uint16_t group) : TaskBase(group, nullptr), name_(std::move(name)) {}
    ~QuietTask() override { g_log.push_back("delete " + name_); }

private:
    std::string name_;
};

TEST_F(TaskTreeTest, AQuietGroupStillCollectsItsDeadAndUpdatesNewcomers) {
    auto* first = new QuietTask("q1", 6);
    new QuietTask("q2", 6);
    for (int frame = 0; frame < 3; ++frame) Frame();
    TaskBase::Kill(first);
    Frame();
    EXPECT_EQ(TakeLog(), Log{"delete q1"});
    auto* killer = new LogTask("killer", 5);
    auto* second = new QuietTask("q3", 6);
    new LogTask("late", 6);
    Frame();
    EXPECT_EQ(TakeLog(), (Log{"update killer", "update late"}));
    killer->killOnUpdate_ = second;
    Frame();
    EXPECT_EQ(TakeLog(), (Log{"update killer", "update late", "delete q3"}));
    killer->killOnUpdate_ = nullptr;
}

// A resting task is passed over, also when nothing else of its group updates, until it
// wakes: woken by an earlier update it updates in that very frame, where a new task would.
// It dies and is collected while resting as any other; a quiet task resting and waking
// leaves its group's updating neighbours alone.
TEST_F(TaskTreeTest, ARestingTaskIsPassedOverUntilItWakes) {
    auto* waker = new LogTask("waker", 2);
    auto* sleeper = new LogTask("sleeper", 3);
    auto* other = new LogTask("other", 3);
    new LogTask("after", 3);
    TaskBase::SetResting(sleeper, true);
    TaskBase::SetResting(other, true);
    TaskBase::SetResting(other, true);  // a second time: nothing more
    Frame();
    EXPECT_EQ(TakeLog(), (Log{"update waker", "update after"}));
    EXPECT_TRUE(sleeper->IsResting());
    auto* quiet = new QuietTask("quiet", 4);
    new LogTask("beside quiet", 4);
    Frame();
    TakeLog();
    TaskBase::SetResting(quiet, true);
    TaskBase::SetResting(quiet, false);
    waker->wakeOnUpdate_ = sleeper;
    Frame();
    EXPECT_EQ(TakeLog(), (Log{"update waker", "update after", "update sleeper", "update beside quiet"}));
    EXPECT_FALSE(sleeper->IsResting());
    TaskBase::SetResting(sleeper, true);
    TaskBase::Kill(other);
    Frame();
    EXPECT_EQ(TakeLog(), (Log{"update waker", "update after", "update beside quiet", "delete other"}));
}

TEST_F(TaskTreeTest, WorksThatActRunEveryFrameBesideQuietOnes) {
    auto* task = new TaskBase(2, nullptr);
    new TaskBase::WorkClass(task);
    new LogWork(task, "busy");
    new TaskBase::WorkClass(task);
    auto* later = new LogTask("later", 2);
    for (int frame = 0; frame < 3; ++frame) Frame();
    EXPECT_EQ(TakeLog(), (Log{"update later", "work busy", "update later", "work busy", "update later", "work busy"}));
    TaskBase::Kill(later);
}

// The works pass skips a group once none of its tasks has a work that may run: quiet tasks
// leaving a group must not hide a busy one, and a busy one arriving must be seen.
TEST_F(TaskTreeTest, BusyWorksRunWhileQuietNeighboursComeAndGo) {
    auto* busy = new TaskBase(7, nullptr);
    new LogWork(busy, "busy");
    auto* killed = new TaskBase(7, nullptr);
    new TaskBase::WorkClass(killed);
    auto* destroyed = new TaskBase(7, nullptr);
    new TaskBase::WorkClass(destroyed);
    Frame();
    EXPECT_EQ(TakeLog(), Log{"work busy"});
    TaskBase::Kill(killed);
    Frame();
    delete destroyed;
    Frame();
    EXPECT_EQ(TakeLog(), (Log{"work busy", "work busy"}));
    TaskBase::Kill(busy);
    Frame();
    EXPECT_EQ(TakeLog(), Log{"delete work busy"});
    new LogWork(new TaskBase(7, nullptr), "late");
    Frame();
    EXPECT_EQ(TakeLog(), Log{"work late"});
}

TEST_F(TaskTreeTest, WorkWithoutOwnerNeverRuns) {
    auto* work = new LogWork(nullptr, "free");
    EXPECT_FALSE(work->IsAttached());
    new LogTask("t", 0);
    Frame();
    EXPECT_EQ(TakeLog(), (Log{"update t"}));
    delete work;
}

TEST_F(TaskTreeTest, KillGroupKillsItsTasksAndTheirChildrenElsewhere) {
    auto* parent = new LogTask("p", 6);
    auto* child = new LogTask("c", 8, parent);
    auto* other = new LogTask("o", 7);
    TaskManager::KillGroup(6);
    EXPECT_TRUE(parent->IsDead());
    EXPECT_TRUE(child->IsDead());
    EXPECT_FALSE(other->IsDead());
    Frame();
    EXPECT_EQ(TakeLog(), (Log{"update o", "delete c", "delete p"}));
}

TEST_F(TaskTreeTest, KillAllDeletesEverythingAndCanRepeat) {
    new LogTask("a", 0);
    new LogTask("b", 11);
    TaskManager::KillAll();
    EXPECT_EQ(TakeLog(), (Log{"delete b", "delete a"}));
    TaskManager::KillAll();
    EXPECT_TRUE(TakeLog().empty());
    TaskManager::Init();
    new LogTask("again", 2);
    Frame();
    EXPECT_EQ(TakeLog(), (Log{"update again"}));
}

TEST_F(TaskTreeTest, TwoCollectionsBeforeADeletionLoseNoTask) {
    auto* a = new LogTask("a", 0);
    auto* b = new LogTask("b", 0);
    TaskBase::Kill(a);
    TaskManager::CollectDeadTasks();
    TaskBase::Kill(b);
    TaskManager::CollectDeadTasks();
    TaskManager::DeleteDeadTasks();
    EXPECT_EQ(TakeLog(), (Log{"delete b", "delete a"}));
}

// A collection that found nothing skips the next walk until a task dies: every way of
// killing a task, after such a collection, must still get the task collected.
TEST_F(TaskTreeTest, EveryKindOfKillAfterAnEmptyCollectionIsCollected) {
    class KillingWork : public TaskBase::WorkClass {
    public:
        KillingWork(TaskBase* owner, TaskBase* victim) : WorkClass(owner), victim_(victim) {}
        void Exec() override { TaskBase::Kill(victim_); }

    private:
        TaskBase* victim_;
    };
    // The victim (group 5) is a child of the root (group 4); the bystander (group 9)
    // updates after the victim's group has been walked.
    struct Tasks {
        TaskBase* root;
        TaskBase* victim;
        LogTask* bystander;
    };
    struct KillCase {
        const char* name;
        void (*kill)(const Tasks& tasks);
    };
    const KillCase cases[] = {
        {"direct", [](const Tasks& t) { TaskBase::Kill(t.victim); }},
        {"group", [](const Tasks&) { TaskManager::KillGroup(5); }},
        {"reference", [](const Tasks& t) { TaskRef(t.victim).KillTask(); }},
        {"parent", [](const Tasks& t) { TaskBase::Kill(t.root); }},
        {"work in the frame",
         [](const Tasks& t) {
             new KillingWork(t.bystander, t.victim);
             TaskManager::Execute();
         }},
        {"update after its group",
         [](const Tasks& t) {
             t.bystander->killOnUpdate_ = t.victim;
             TaskManager::Execute();
         }},
    };
    for (const KillCase& c : cases) {
        SCOPED_TRACE(c.name);
        TaskManager::KillAll();
        TaskManager::Init();
        auto* root = new LogTask("root", 4);
        const Tasks tasks{root, new LogTask("victim", 5, root), new LogTask("bystander", 9)};
        TaskManager::CollectDeadTasks();  // finds nothing
        c.kill(tasks);
        ASSERT_TRUE(tasks.victim->IsDead());
        TaskManager::CollectDeadTasks();
        EXPECT_FALSE(TaskBase::IsValid(tasks.victim));
        EXPECT_TRUE(TaskBase::IsValid(tasks.bystander));
        TaskManager::DeleteDeadTasks();
    }
    g_log.clear();
}

TEST_F(TaskTreeTest, TaskDestroyedWhileRegisteredLeavesItsGroupAndTree) {
    auto* parent = new LogTask("p", 3);
    {
        LogTask inner("inner", 3, parent);
        new LogTask("grand", 3, &inner);
    }
    EXPECT_EQ(parent->GetFirstChild(), nullptr);
    Frame();
    EXPECT_EQ(TakeLog(), (Log{"delete inner", "update p", "delete grand"}));
}

// --- References ------------------------------------------------------------------------------

TEST_F(TaskTreeTest, ReferencesInAnyOrderKeepTheListConsistent) {
    auto* task = new LogTask("t", 0);
    TaskRef a(task);
    TaskRef b(task);
    TaskRef c;
    c.CopyFrom(b);
    b.Reset();           // middle
    TaskRef d(task);
    a.Reset();           // first
    d.Reset();           // last
    TaskRef e = c;
    c.Set(nullptr);
    EXPECT_TRUE(c.IsEmpty());
    EXPECT_EQ(e.Get(), task);
    TaskRef f(task);
    TaskBase::Kill(task);
    EXPECT_EQ(e.Get(), nullptr);
    EXPECT_EQ(f.Get(), nullptr);
    f.Reset();  // nothing to do after the kill
}

TEST_F(TaskTreeTest, KillAndResetThroughAReference) {
    auto* task = new LogTask("t", 0);
    TaskRef ref(task);
    TaskRef other(task);
    ref.KillAndReset();
    EXPECT_TRUE(task->IsDead());
    EXPECT_TRUE(ref.IsEmpty());
    EXPECT_TRUE(other.IsEmpty());
}

// --- Pause records ---------------------------------------------------------------------------

std::vector<bool> g_stepPauses;

class TaskPauseTest : public TaskTreeTest {
protected:
    void SetUp() override {
        TaskTreeTest::SetUp();
        g_stepPauses.clear();
        TaskManager::SetStepPauseSetter([](bool paused) { g_stepPauses.push_back(paused); });
    }
    void TearDown() override {
        TaskManager::SetStepPauseSetter(nullptr);
        TaskTreeTest::TearDown();
    }
};

TEST_F(TaskPauseTest, UpdatePauseHoldsUpdatesButNotWorks) {
    auto* task = new LogTask("t", 6);
    new LogWork(task, "w");
    auto* pause = new TaskManager::Pause(nullptr, 0x0040, 0);
    ASSERT_NE(pause, nullptr);
    Frame();
    EXPECT_EQ(TakeLog(), (Log{"work w"}));
    delete pause;
    Frame();
    EXPECT_EQ(TakeLog(), (Log{"update t", "work w"}));
}

TEST_F(TaskPauseTest, WorkPauseLivesAsLongAsItsOwner) {
    auto* holder = new LogTask("holder", 1);
    auto* task = new LogTask("t", 4);
    new LogWork(task, "w");
    new TaskManager::Pause(holder, 0x00FC, 1);
    EXPECT_EQ(TaskManager::GetPauseCount(1, 4), 1);
    Frame();
    EXPECT_EQ(TakeLog(), (Log{"update holder", "update t"}));
    // The record goes with its owner's deletion at the end of the step.
    TaskBase::Kill(holder);
    Frame();
    EXPECT_EQ(TaskManager::GetPauseCount(1, 4), 0);
    EXPECT_EQ(TakeLog(), (Log{"update t", "delete holder"}));
    Frame();
    EXPECT_EQ(TakeLog(), (Log{"update t", "work w"}));
}

TEST_F(TaskPauseTest, StepRunnerPauseClearsOnlyWhenTheLastGroupTwoRecordGoes) {
    auto* first = new TaskManager::Pause(nullptr, 0x0004, 0);
    auto* second = new TaskManager::Pause(nullptr, 0x0004, 0);
    EXPECT_EQ(g_stepPauses, (std::vector<bool>{true}));
    delete first;
    EXPECT_EQ(g_stepPauses, (std::vector<bool>{true}));
    delete second;
    EXPECT_EQ(g_stepPauses, (std::vector<bool>{true, false}));
    // Work pauses of group 2 leave the step runner alone.
    delete new TaskManager::Pause(nullptr, 0x0004, 1);
    EXPECT_EQ(g_stepPauses.size(), 2u);
}

}  // namespace

namespace {

// A tree of one's own (a match's) keeps its tasks apart from the thread's: a frame steps only
// the installed tree, a child joins its parent's tree, and a kill or a pause made while
// another tree is installed still counts in the task's own tree.
TEST_F(TaskTreeTest, AnInstalledTreeStepsOnlyItsOwnTasks) {
    new LogTask("thread", 0);
    TaskManager::Tree own;
    LogTask* parent = nullptr;
    {
        TaskManager::TreeScope scope(&own);
        parent = new LogTask("own", 0);
        Frame();
    }
    EXPECT_EQ(TakeLog(), (Log{"update own"}));
    new LogTask("child", 1, parent);  // made outside the scope, registered in the parent's tree
    Frame();
    EXPECT_EQ(TakeLog(), (Log{"update thread"}));

    TaskBase::Kill(parent);  // killed from the thread's side
    auto* pause = new TaskManager::Pause(nullptr, 0x1, 0);
    Frame();
    EXPECT_EQ(TakeLog(), (Log{}));  // the thread's group 0 is paused, the own tree is not stepped
    delete pause;
    {
        TaskManager::TreeScope scope(&own);
        EXPECT_EQ(TaskManager::GetPauseCount(0, 0), 0);
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
    }
    EXPECT_EQ(TakeLog(), (Log{"delete child", "delete own"}));
}

TEST_F(TaskTreeTest, WhatIsLeftInATreeDiesWithIt) {
    {
        TaskManager::Tree own;
        TaskManager::TreeScope scope(&own);
        auto* task = new LogTask("left", 3);
        new LogWork(task, "w");
    }
    EXPECT_EQ(TakeLog(), (Log{"delete left", "delete work w"}));
    Frame();
    EXPECT_EQ(TakeLog(), (Log{}));
}

}  // namespace
