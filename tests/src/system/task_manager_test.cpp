#include "src/system/task_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "src/system/task_base.h"

// The works pass over tasks whose works come and go while frames run: which works run, in
// which order and in which frame. (A namespace of its own: the suite builds as one unit.)
namespace task_manager_test {
namespace {

using Log = std::vector<std::string>;
Log g_log;
constexpr const char* kFrameEnd = "|";

// Keeps the empty Update, so only its works and its deletion show in the log.
class NamedTask final : public TaskBase {
public:
    NamedTask(std::string name, uint16_t group) : TaskBase(group, nullptr), name_(std::move(name)) {}
    ~NamedTask() override { g_log.push_back("delete " + name_); }

private:
    std::string name_;
};

// Logs each Exec, then does its act with the number of the run (1 for the first); deletes
// itself after the run numbered `deleteOnRun`.
class ActWork final : public TaskBase::WorkClass {
public:
    using Act = std::function<void(int run)>;
    ActWork(TaskBase* owner, std::string name, Act act, int deleteOnRun)
        : WorkClass(owner), name_(std::move(name)), act_(std::move(act)), deleteOnRun_(deleteOnRun) {}
    void Exec() override {
        g_log.push_back(name_);
        const int run = ++runs_;
        if (act_) act_(run);
        if (run == deleteOnRun_) delete this;
    }

private:
    std::string name_;
    Act act_;
    int deleteOnRun_;
    int runs_ = 0;
};

constexpr int kNeverDeleted = 0;

// Makes one copy of a case's tasks; the prefix keeps two copies apart in the log.
struct Scene {
    std::string prefix;
    NamedTask* Task(const char* name, uint16_t group) const { return new NamedTask(prefix + name, group); }
    void Work(TaskBase* owner, const char* name, ActWork::Act act = {}) const {
        new ActWork(owner, prefix + name, std::move(act), kNeverDeleted);
    }
    void WorkDeletedAfterRun(TaskBase* owner, const char* name, int run) const {
        new ActWork(owner, prefix + name, {}, run);
    }
};

struct Case {
    const char* name;
    void (*build)(const Scene& scene);
    int frames;
    Log expected;  // every frame's entries, each frame closed by kFrameEnd
};

constexpr uint16_t kGroupMid = 3;

const Case kCases[] = {
    {"works run by group, then in the order the tasks were made",
     [](const Scene& s) {
         s.Work(s.Task("a", 5), "a");
         s.Work(s.Task("b", 0), "b");
         s.Task("quiet", 0);
         s.Work(s.Task("c", 0), "c");
     },
     2, {"b", "c", "a", "|", "b", "c", "a", "|"}},
    {"a work given to a quiet task runs at the task's place, this pass if not yet passed",
     [](const Scene& s) {
         NamedTask* early = s.Task("p", kGroupMid);
         NamedTask* a = s.Task("a", kGroupMid);
         NamedTask* between = s.Task("q", kGroupMid);
         NamedTask* b = s.Task("b", kGroupMid);
         NamedTask* later = s.Task("r", 8);
         s.Work(a, "a", [=](int run) {
             if (run != 2) return;
             s.Work(between, "q");
             s.Work(later, "r");
         });
         s.Work(b, "b", [=](int run) {
             if (run == 2) s.Work(early, "p");
         });
     },
     3, {"a", "b", "|", "a", "q", "b", "r", "|", "p", "a", "q", "b", "r", "|"}},
    {"a task whose works are all gone runs again at its place once given one",
     [](const Scene& s) {
         NamedTask* a = s.Task("a", kGroupMid);
         NamedTask* b = s.Task("b", kGroupMid);
         s.Work(a, "a", [=](int run) {
             if (run == 3) s.Work(b, "b2");
         });
         s.WorkDeletedAfterRun(b, "b", 1);
         s.Work(s.Task("c", kGroupMid), "c");
     },
     4, {"a", "b", "c", "|", "a", "c", "|", "a", "b2", "c", "|", "a", "b2", "c", "|"}},
    {"tasks made during the pass run this pass in their group or a later one, else the next",
     [](const Scene& s) {
         s.Work(s.Task("a", 4), "a", [=](int run) {
             if (run != 1) return;
             s.Work(s.Task("n4", 4), "n4");
             s.Work(s.Task("n1", 1), "n1");
             s.Work(s.Task("n9", 9), "n9");
         });
         s.Work(s.Task("b", 4), "b");
     },
     2, {"a", "b", "n4", "n9", "|", "n1", "a", "b", "n4", "n9", "|"}},
    {"a task ending itself in a work runs its other works; the tasks after it still run",
     [](const Scene& s) {
         NamedTask* a = s.Task("a", kGroupMid);
         s.Work(a, "a1");
         s.Work(a, "a2", [=](int) { TaskBase::Kill(a); });
         s.Work(s.Task("b", kGroupMid), "b");
     },
     2, {"a2", "a1", "b", "|", "b", "delete a", "|"}},
    {"a task killed by an earlier work runs no works in that pass or after",
     [](const Scene& s) {
         NamedTask* a = s.Task("a", kGroupMid);
         NamedTask* b = s.Task("b", kGroupMid);
         s.Work(s.Task("c", kGroupMid), "c");
         NamedTask* d = s.Task("d", 6);
         s.Work(a, "a", [=](int run) {
             if (run != 1) return;
             TaskBase::Kill(b);
             TaskBase::Kill(d);
         });
         s.Work(b, "b");
         s.Work(d, "d");
     },
     2, {"a", "c", "|", "a", "c", "delete d", "delete b", "|"}},
    {"a task moved to its group's tail by its own work: the pass goes on from the tail",
     [](const Scene& s) {
         NamedTask* a = s.Task("a", kGroupMid);
         s.Work(a, "a", [=](int run) {
             if (run == 1) TaskBase::MoveToGroupTail(a);
         });
         s.Work(s.Task("b", kGroupMid), "b");
         s.Work(s.Task("c", kGroupMid), "c");
         s.Work(s.Task("d", 5), "d");
     },
     2, {"a", "d", "|", "b", "c", "a", "d", "|"}},
    {"a task moved to the tail by a later work runs again at the tail",
     [](const Scene& s) {
         NamedTask* a = s.Task("a", kGroupMid);
         s.Work(a, "a");
         s.Work(s.Task("b", kGroupMid), "b", [=](int run) {
             if (run == 1) TaskBase::MoveToGroupTail(a);
         });
         s.Work(s.Task("c", kGroupMid), "c");
     },
     2, {"a", "b", "c", "a", "|", "b", "c", "a", "|"}},
    {"a quiet task moved to the tail and given a work runs at the tail",
     [](const Scene& s) {
         NamedTask* quiet = s.Task("q", kGroupMid);
         s.Work(s.Task("a", kGroupMid), "a", [=](int run) {
             if (run == 2) TaskBase::MoveToGroupTail(quiet);
             if (run == 3) s.Work(quiet, "q");
         });
         s.Work(s.Task("b", kGroupMid), "b");
     },
     4, {"a", "b", "|", "a", "b", "|", "a", "b", "q", "|", "a", "b", "q", "|"}},
    {"owner-driven works are passed over until the frame drives them again",
     [](const Scene& s) {
         NamedTask* a = s.Task("a", kGroupMid);
         NamedTask* driven = s.Task("o", kGroupMid);
         driven->SetWorksDrivenByOwner(true);
         s.Work(a, "a", [=](int run) {
             if (run == 2) driven->SetWorksDrivenByOwner(false);
         });
         s.Work(driven, "o");
         s.Work(s.Task("b", kGroupMid), "b", [=](int run) {
             if (run == 3) driven->SetWorksDrivenByOwner(true);
         });
     },
     4, {"a", "b", "|", "a", "o", "b", "|", "a", "o", "b", "|", "a", "b", "|"}},
    {"a work-paused group is passed over; works given meanwhile run at their places after",
     [](const Scene& s) {
         s.Work(s.Task("a", kGroupMid), "a");
         NamedTask* quiet = s.Task("q", kGroupMid);
         s.Work(s.Task("b", kGroupMid), "b");
         auto pause = std::make_shared<TaskManager::Pause*>(nullptr);
         s.Work(s.Task("c", 5), "c", [=](int run) {
             if (run == 1) *pause = new TaskManager::Pause(nullptr, 1u << kGroupMid, 1);
             if (run == 2) s.Work(quiet, "q");
             if (run == 3) delete *pause;
         });
     },
     4, {"a", "b", "c", "|", "c", "|", "c", "|", "a", "q", "b", "c", "|"}},
};

// The expected log of a case's copy: its names with the copy's prefix.
Log Prefixed(const Log& log, const std::string& prefix) {
    const std::string deletion = "delete ";
    Log out;
    for (const std::string& entry : log) {
        if (entry == kFrameEnd) {
            out.push_back(entry);
        } else if (entry.rfind(deletion, 0) == 0) {
            out.push_back(deletion + prefix + entry.substr(deletion.size()));
        } else {
            out.push_back(prefix + entry);
        }
    }
    return out;
}

// One frame's entries of a log, without the frame's end.
std::vector<Log> SplitFrames(const Log& log) {
    std::vector<Log> frames(1);
    for (const std::string& entry : log) {
        if (entry == kFrameEnd) {
            frames.emplace_back();
        } else {
            frames.back().push_back(entry);
        }
    }
    frames.pop_back();
    return frames;
}

void Frame() {
    TaskManager::Execute();
    TaskManager::DeleteDeadTasks();
}

class TaskWorksPassTest : public ::testing::Test {
protected:
    void SetUp() override {
        TaskManager::Init();
        g_log.clear();
    }
    void TearDown() override { TaskManager::KillAll(); }
};

TEST_F(TaskWorksPassTest, WorksRunAtTheirTasksPlacesAsTheyComeAndGo) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        TaskManager::Init();
        c.build(Scene{});
        g_log.clear();
        for (int frame = 0; frame < c.frames; ++frame) {
            Frame();
            g_log.push_back(kFrameEnd);
        }
        EXPECT_EQ(g_log, c.expected);
        TaskManager::KillAll();
    }
}

// Two matches' trees stepped in turn: each keeps its own tasks' order, pauses and works.
TEST_F(TaskWorksPassTest, TwoTreesSideBySideKeepTheirOwnPasses) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        TaskManager::Tree first;
        TaskManager::Tree second;
        for (auto [tree, prefix] : {std::pair{&first, "A."}, std::pair{&second, "B."}}) {
            TaskManager::TreeScope scope(tree);
            c.build(Scene{prefix});
        }
        g_log.clear();
        Log expected;
        const std::vector<Log> firstFrames = SplitFrames(Prefixed(c.expected, "A."));
        const std::vector<Log> secondFrames = SplitFrames(Prefixed(c.expected, "B."));
        for (int frame = 0; frame < c.frames; ++frame) {
            for (TaskManager::Tree* tree : {&first, &second}) {
                TaskManager::TreeScope scope(tree);
                Frame();
            }
            g_log.push_back(kFrameEnd);
            expected.insert(expected.end(), firstFrames[frame].begin(), firstFrames[frame].end());
            expected.insert(expected.end(), secondFrames[frame].begin(), secondFrames[frame].end());
            expected.push_back(kFrameEnd);
        }
        EXPECT_EQ(g_log, expected);
    }
}

}  // namespace
}  // namespace task_manager_test
