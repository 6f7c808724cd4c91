#pragma once
#include <cstdint>

#include "src/overlay/system/platform_startup_save_task.h"
#include "src/system/task_base.h"

// A child of the system start-up task; its parent polls the done flag.
class StartupChildTaskBase : public TaskBase {
public:
    explicit StartupChildTaskBase(TaskBase* parent) : TaskBase(0, parent) {}

    [[nodiscard]] bool IsDone() const { return done_ != 0; }

protected:
    uint32_t done_ = 0;
};

class PlatformStartupTaskBase : public StartupChildTaskBase {
public:
    using StartupChildTaskBase::StartupChildTaskBase;
};

// The platform's start-up: the current platform user's save data (a child task), then the
// trophies' turn.
class PlatformStartupTask final : public PlatformStartupTaskBase {
public:
    enum class State : uint32_t { kStartSave = 0, kWaitSave = 1, kTrophies = 2, kDone = 3 };

    // Null when the task cannot be made.
    static PlatformStartupTask* Create(TaskBase* parent, const PlatformStartupSaveTask::Setup& save);

    PlatformStartupTask(TaskBase* parent, const PlatformStartupSaveTask::Setup& save);
    void Update() override;

    [[nodiscard]] State GetState() const { return state_; }
    // The save task while it lives (it dies with this task).
    [[nodiscard]] PlatformStartupSaveTask* GetSaveTask() const { return saveTask_; }

private:
    PlatformStartupSaveTask::Setup save_;
    State state_ = State::kStartSave;
    PlatformStartupSaveTask* saveTask_ = nullptr;
};
