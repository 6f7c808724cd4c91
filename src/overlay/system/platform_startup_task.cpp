#include "src/overlay/system/platform_startup_task.h"

#include "src/system/user_entry_manager.h"

PlatformStartupTask* PlatformStartupTask::Create(TaskBase* parent, const PlatformStartupSaveTask::Setup& save) {
    return new PlatformStartupTask(parent, save);
}

PlatformStartupTask::PlatformStartupTask(TaskBase* parent, const PlatformStartupSaveTask::Setup& save)
    : PlatformStartupTaskBase(parent), save_(save) {}

void PlatformStartupTask::Update() {
    if (IsDone()) return;
    switch (state_) {
        case State::kStartSave:
            saveTask_ = PlatformStartupSaveTask::Create(this, UserIdManagerWin::UserIdOf(0), save_);
            state_ = State::kWaitSave;
            break;
        case State::kWaitSave:
            // Without its save task the start-up cannot go on; the program's own limits end it.
            if (saveTask_ == nullptr || saveTask_->GetFinished() == PlatformStartupSaveTask::kWorking) break;
            state_ = State::kTrophies;
            // Where the save start-up waits for its workers, the platform's steps take no frames
            // of their own either.
            if (!save_.waitForWorkers) break;
            [[fallthrough]];
        case State::kTrophies:
            // The trophies have no start-up work of their own: they count into the play
            // statistics of the save just read or made (the save start-up points them there).
            state_ = State::kDone;
            if (!save_.waitForWorkers) break;
            [[fallthrough]];
        case State::kDone:
            done_ = 1;
            break;
    }
}
