#include "src/overlay/system/platform_startup_save_task.h"

#include <cstdio>

#include "engine/framework/app/application.h"
#include "src/game/save_data.h"
#include "src/overlay/system/save_startup_question.h"

namespace {

// The save task's questions by message kind: damaged data asks Yes or No, anything else
// (no data that can be made, a file that cannot be read) says so with OK.
const char* SaveTaskQuestionText(int32_t messageKind) {
    return messageKind == PlatformStartupSaveTask::kMessageDamaged ? SaveStartup::kBrokenDataText
                                                                   : SaveStartup::kCreateFailedText;
}

uint32_t SaveTaskQuestionButtons(int32_t messageKind) {
    return messageKind == PlatformStartupSaveTask::kMessageDamaged ? SaveStartup::kButtonsYesNo
                                                                   : SaveStartup::kButtonsOk;
}

void SaveTaskSay(const char* line, const char* detail = "") {
    std::printf("save data: %s%s\n", line, detail);
    std::fflush(stdout);
}

}  // namespace

// --- Base ------------------------------------------------------------------------------------

void PlatformStartupSaveTaskBase::LoadThreadObj::Run() {
    task_->result_.load = SaveStartup::Load(task_->userId_);
    task_->loadResult_.store(task_->result_.load.loadResult == SaveStartup::kLoadDone ? kResultDone : kResultFailed);
}

void PlatformStartupSaveTaskBase::CreateThreadObj::Run() {
    const bool made = task_->repairAsked_ ? SaveStartup::Repair(&task_->result_)
                                          : SaveStartup::CreateNoted(task_->userId_, &task_->result_);
    task_->createResult_.store(made ? kResultDone : kResultFailed);
}

PlatformStartupSaveTaskBase::PlatformStartupSaveTaskBase(TaskBase* parent, uint64_t userId)
    : TaskBase(0, parent), userId_(userId) {}

PlatformStartupSaveTaskBase::~PlatformStartupSaveTaskBase() {
    loadThread_.Destroy();
    createThread_.Destroy();
}

int32_t PlatformStartupSaveTaskBase::GetBlockStatus(uint32_t index) const {
    if (IsLoading()) return static_cast<int32_t>(SaveStartup::BlockStatus::kDamaged);
    return index < SaveStartup::kStatusCount ? static_cast<int32_t>(result_.load.status[index])
                                              : static_cast<int32_t>(SaveStartup::BlockStatus::kUnknown);
}

bool PlatformStartupSaveTaskBase::AreAllBlocksIntact() const {
    if (GetLoadResult() != kResultDone) return false;
    for (const SaveStartup::BlockStatus status : result_.load.status) {
        if (status != SaveStartup::BlockStatus::kIntact) return false;
    }
    return true;
}

bool PlatformStartupSaveTaskBase::StartWorker(Thread::ThreadObj& worker, const char* name) {
    worker.SetPriority(GetThreadPriority());
    worker.SetName(name);
    // The bodies read and check whole save blocks and write the log: more than the default stack.
    worker.SetStackSize(kWorkerStackBytes);
    if (worker.IsCreated()) {
        worker.RunSync();
        return true;
    }
    if (worker.CreateAndRunSync()) return true;
    std::fprintf(stderr, "save data: the %s thread cannot be started\n", name);
    return false;
}

bool PlatformStartupSaveTaskBase::StartLoad() {
    if (!SaveStartup::Open(userId_, &result_)) return false;
    loadResult_.store(kResultRunning);
    // Without its thread the file counts as one that cannot be read.
    if (!StartWorker(loadThread_, "StartupSave")) loadResult_.store(kResultFailed);
    return true;
}

void PlatformStartupSaveTaskBase::StartCreate(bool repair) {
    repairAsked_ = repair;
    createResult_.store(kResultRunning);
    if (!StartWorker(createThread_, "StartCreateSave")) createResult_.store(kResultFailed);
}

// --- Task ------------------------------------------------------------------------------------

PlatformStartupSaveTask* PlatformStartupSaveTask::Create(TaskBase* parent, uint64_t userId, const Setup& setup) {
    return new PlatformStartupSaveTask(parent, userId, setup);
}

PlatformStartupSaveTask::PlatformStartupSaveTask(TaskBase* parent, uint64_t userId, const Setup& setup)
    : PlatformStartupSaveTaskBase(parent, userId), setup_(setup) {}

// The threads stop before the question goes (the base's destructor joins them after).
PlatformStartupSaveTask::~PlatformStartupSaveTask() {
    loadThread_.Destroy();
    createThread_.Destroy();
    question_.reset();
}

void PlatformStartupSaveTask::Update() {
    // Where the frame waits for the workers, the steps that need no window follow each other
    // in one frame.
    State before = state_;
    Step();
    while (setup_.waitForWorkers && state_ != before && question_ == nullptr) {
        before = state_;
        Step();
    }
}

void PlatformStartupSaveTask::Step() {
    if (finished_ != kWorking || quitting_) return;
    switch (state_) {
        case State::kStart:
            // A save folder that cannot be had is a file that cannot be read.
            state_ = StartLoad() ? State::kLoading : State::kMakeWindow;
            break;
        case State::kLoading:
            if (setup_.waitForWorkers) loadThread_.WaitIdle();
            if (!IsLoading()) OnLoaded();
            break;
        case State::kCreating:
            if (setup_.waitForWorkers) createThread_.WaitIdle();
            createCopy_ = GetCreateResult();
            if (createCopy_ != kResultRunning) OnCreated();
            break;
        case State::kMakeWindow:
            Ask();
            break;
        case State::kWaitReady:
        case State::kWaitAnswer:
            StepQuestion();
            break;
        case State::kAnswered:
            if (answer_ == Answer::kCreateNewData) {
                StartCreate(true);
                state_ = State::kCreating;
            } else {
                Quit();
            }
            break;
        case State::kWriting:
            if (SaveData::PollWrites() != SaveData::kBusy) finished_ = kFinishedAccepted;
            break;
    }
}

void PlatformStartupSaveTask::OnLoaded() {
    switch (SaveStartup::Judge(&result_)) {
        case SaveStartup::Verdict::kAccepted:
            finished_ = kFinishedAccepted;
            break;
        case SaveStartup::Verdict::kCreate:
            messageKind_ = kMessageNoSave;
            StartCreate(false);
            state_ = State::kCreating;
            break;
        case SaveStartup::Verdict::kAskDamaged:
            messageKind_ = kMessageDamaged;
            state_ = State::kMakeWindow;
            break;
        case SaveStartup::Verdict::kCannotUse:
            state_ = State::kMakeWindow;
            break;
    }
}

// A creation that fails after the damaged-data question brings that question back.
void PlatformStartupSaveTask::OnCreated() {
    if (createCopy_ != kResultDone) {
        state_ = State::kMakeWindow;
        return;
    }
    if (answer_ == Answer::kCreateNewData) {
        state_ = State::kWriting;
    } else {
        finished_ = kFinishedCreated;
    }
}

void PlatformStartupSaveTask::Ask() {
    const char* text = SaveTaskQuestionText(messageKind_);
    if (setup_.answerer != nullptr) {
        const bool yes = setup_.answerer(text, SaveTaskQuestionButtons(messageKind_), setup_.answererContext);
        answer_ = messageKind_ == kMessageDamaged && yes ? Answer::kCreateNewData : Answer::kQuit;
        state_ = State::kAnswered;
        return;
    }
    question_ = std::make_unique<app::SaveStartupQuestion>(setup_.manager, setup_.allocator,
                                                           app::SaveStartupQuestion::KindOfText(text));
    SaveTaskSay("the player is asked: ", text);
    state_ = State::kWaitReady;
}

void PlatformStartupSaveTask::StepQuestion() {
    const app::SaveStartupQuestion::Answer answer = question_->Step();
    if (answer == app::SaveStartupQuestion::Answer::kNone) {
        if (state_ == State::kWaitReady && question_->IsWaitingForAnswer()) {
            SaveTaskSay("the window waits for the answer");
            state_ = State::kWaitAnswer;
        }
        return;
    }
    question_.reset();
    answer_ = answer == app::SaveStartupQuestion::Answer::kCreateNewData ? Answer::kCreateNewData : Answer::kQuit;
    state_ = State::kAnswered;
}

void PlatformStartupSaveTask::Quit() {
    quitting_ = true;
    if (setup_.answerer == nullptr) {
        SaveTaskSay("the player ends the program");
    } else {
        std::fprintf(stderr, "the save data cannot be used; the program ends\n");
    }
    rk::fw::Application::RequestExit(setup_.quitCode);
}
