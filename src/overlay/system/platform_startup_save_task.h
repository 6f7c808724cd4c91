#pragma once
#include <atomic>
#include <cstdint>
#include <memory>

#include "src/overlay/system/platform_startup_save.h"
#include "src/system/task_base.h"
#include "src/system/thread_obj.h"

namespace qel::fnd {
class IAllocator;
}
namespace rk::game {
class GameManager;
}

namespace app {
class SaveStartupQuestion;
}

// The save-data start-up as a legacy task of group 0: the user's save image is read on a
// worker thread, new data is made (or damaged data repaired) on another, and the player is
// asked in the system message window, or by the owner's answerer, what to do with damaged
// data or data that cannot be made. Only one of the two threads runs at a time; the main
// thread polls their result words once a frame.
class PlatformStartupSaveTaskBase : public TaskBase {
public:
    // Load and create results.
    static constexpr uint32_t kResultRunning = 0;
    static constexpr uint32_t kResultDone = 1;
    static constexpr uint32_t kResultNotStarted = 2;
    static constexpr uint32_t kResultFailed = 2;
    // Finished words.
    static constexpr uint32_t kWorking = 0;
    static constexpr uint32_t kFinishedCreated = 1;
    static constexpr uint32_t kFinishedAccepted = 2;

    // The worker that runs the load body.
    class LoadThreadObj final : public Thread::ThreadObj {
    public:
        explicit LoadThreadObj(PlatformStartupSaveTaskBase* task) : task_(task) {}
        ~LoadThreadObj() override { Destroy(); }

    protected:
        void Run() override;

    private:
        PlatformStartupSaveTaskBase* task_;
    };
    // The worker that makes new save data, or repairs the damaged blocks once the player
    // agreed.
    class CreateThreadObj final : public Thread::ThreadObj {
    public:
        explicit CreateThreadObj(PlatformStartupSaveTaskBase* task) : task_(task) {}
        ~CreateThreadObj() override { Destroy(); }

    protected:
        void Run() override;

    private:
        PlatformStartupSaveTaskBase* task_;
    };

    PlatformStartupSaveTaskBase(TaskBase* parent, uint64_t userId);
    // Joins the worker threads before the members they use go.
    ~PlatformStartupSaveTaskBase() override;

    // The priority the worker threads run at.
    [[nodiscard]] virtual int32_t GetThreadPriority() const = 0;

    // Opens the storage and starts the load thread; returns once its body has begun. False
    // (nothing started, the reason noted) when the save folder cannot be had.
    bool StartLoad();
    // Starts the create thread: new default data, or with `repair` the damaged blocks'
    // defaults over the loaded data.
    void StartCreate(bool repair);

    [[nodiscard]] uint32_t GetLoadResult() const { return loadResult_.load(); }
    [[nodiscard]] bool IsLoading() const { return loadResult_.load() == kResultRunning; }
    [[nodiscard]] uint32_t GetCreateResult() const { return createResult_.load(); }
    // Block 0..2 or the replay store (3); 2 (damaged) while the load runs.
    [[nodiscard]] int32_t GetBlockStatus(uint32_t index) const;
    [[nodiscard]] bool AreAllBlocksIntact() const;
    [[nodiscard]] uint32_t GetFinished() const { return finished_; }
    [[nodiscard]] uint64_t GetUserId() const { return userId_; }
    // What the load found and the notes of what was wrong; read only while no thread runs.
    [[nodiscard]] const SaveStartup::Result& GetResult() const { return result_; }

protected:
    static constexpr uint32_t kWorkerStackBytes = 1u << 20;

    // Starts a worker's run; false (said on standard error) when its thread cannot be made.
    bool StartWorker(Thread::ThreadObj& worker, const char* name);

    uint32_t finished_ = kWorking;
    uint64_t userId_;
    std::atomic<uint32_t> loadResult_{kResultNotStarted};
    std::atomic<uint32_t> createResult_{kResultNotStarted};
    bool repairAsked_ = false;
    SaveStartup::Result result_;
    LoadThreadObj loadThread_{this};
    CreateThreadObj createThread_{this};
};

class PlatformStartupSaveTask final : public PlatformStartupSaveTaskBase {
public:
    // The states, by their numbers.
    enum class State : uint32_t {
        kStart = 0,
        kLoading = 1,
        kCreating = 2,
        kMakeWindow = 3,
        kWaitAnswer = 4,
        kAnswered = 5,
        kWriting = 6,
        kWaitReady = 7,
    };
    enum class Answer : uint32_t { kNone = 0, kCreateNewData = 1, kQuit = 2 };
    // Message kinds: none, no save data, damaged data.
    static constexpr int32_t kNoMessage = -1;
    static constexpr int32_t kMessageNoSave = 1;
    static constexpr int32_t kMessageDamaged = 2;

    struct Setup {
        // Where the message window goes.
        rk::game::GameManager* manager = nullptr;
        qel::fnd::IAllocator* allocator = nullptr;
        // Answers in place of the window where nobody watches the screen (null: the window).
        SaveStartup::AskPlayer answerer = nullptr;
        void* answererContext = nullptr;
        // The program's exit code when the data cannot be used.
        int32_t quitCode = 0;
        // Where nothing is shown while the save is read or made, the frame waits for the
        // worker instead of polling it: the start-up then takes no frames of its own.
        bool waitForWorkers = false;
    };

    // Null when the task cannot be made.
    static PlatformStartupSaveTask* Create(TaskBase* parent, uint64_t userId, const Setup& setup);

    PlatformStartupSaveTask(TaskBase* parent, uint64_t userId, const Setup& setup);
    ~PlatformStartupSaveTask() override;

    void Update() override;
    // Below normal.
    [[nodiscard]] int32_t GetThreadPriority() const override { return -1; }

    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] Answer GetAnswer() const { return answer_; }
    [[nodiscard]] int32_t GetMessageKind() const { return messageKind_; }
    // The question while its window is up, else null.
    [[nodiscard]] app::SaveStartupQuestion* GetQuestion() const { return question_.get(); }
    // The data cannot be used: the program has been asked to end.
    [[nodiscard]] bool IsQuitting() const { return quitting_; }

private:
    // One state's step.
    void Step();
    void OnLoaded();
    void OnCreated();
    void Ask();
    void StepQuestion();
    void Quit();

    Setup setup_;
    State state_ = State::kStart;
    Answer answer_ = Answer::kNone;
    int32_t messageKind_ = kNoMessage;
    uint32_t createCopy_ = 0;
    std::unique_ptr<app::SaveStartupQuestion> question_;
    bool quitting_ = false;
};
