#include "src/overlay/replay/replay_battle_history_task.h"

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "src/game/match/main/main_services.h"
#include "src/system/input.h"
#include "src/system/win/input_win.h"

namespace Gumo::P2P {
namespace {

using Cursor = BattleHistoryCursor;

// The keyboard's keys and the pad bits they stand for.
struct HistoryKey {
    uint32_t key;
    uint32_t bit;
};
constexpr HistoryKey kHistoryKeys[] = {
    {ReplayBattleHistoryTask::kKeyLeft, Cursor::kLeft},
    {ReplayBattleHistoryTask::kKeyRight, Cursor::kRight},
    {ReplayBattleHistoryTask::kKeyShoulderLeft, Cursor::kShoulderLeft},
    {ReplayBattleHistoryTask::kKeyShoulderRight, Cursor::kShoulderRight},
};
constexpr uint32_t kHistoryWatchedBits = Cursor::kMoveBits | ReplayBattleHistoryTask::kPadDecide;
constexpr uint32_t kHistoryKeyboardDevice = 1;

// The program's input: the pointer player's pad as the match's services read it, and the
// keyboard as the input layer does.
class ProgramHistoryInput final : public BattleHistoryInput {
public:
    uint32_t GetHold() const override {
        const Main::Services& services = Main::Services::Get();
        return services.GetPadHold(services.GetCurrentPointerPad());
    }
    uint32_t GetRepeat() const override {
        const Main::Services& services = Main::Services::Get();
        uint32_t bits = 0;
        for (uint32_t bit = 1; bit != 0 && bit <= kHistoryWatchedBits; bit <<= 1) {
            if ((kHistoryWatchedBits & bit) != 0 && services.IsPadRepeat(services.GetCurrentPointerPad(), bit)) bits |= bit;
        }
        return bits;
    }
    bool IsKeyDown(uint32_t key) const override {
        const ::Input::InputPf* input = ::Input::InputPf::GetPlatformInstance();
        return input != nullptr && input->IsKeyDown(key);
    }
    bool IsKeyPressed(uint32_t key) const override { return Main::Services::Get().IsKeyPressed(key); }
    bool IsPauseMenuOpen() const override { return Main::Services::Get().IsPauseMenuOpen(); }
    void NoteKeyboard() override {
        if (::Input::InputPf* input = ::Input::InputPf::GetPlatformInstance()) input->SetLastInputDevice(kHistoryKeyboardDevice);
    }
};

}  // namespace

TaskBase* ReplayBattleHistoryTask::Make(TaskBase* scene, rk::game::GameManager* game) {
    if (game == nullptr) return nullptr;
    return new ReplayBattleHistoryTask(scene, game);
}

ReplayBattleHistoryTask::ReplayBattleHistoryTask(TaskBase* scene, rk::game::GameManager* game,
                                                 BattleHistorySource* source, ObjReplayBattleHistory::PauseHooks* hooks,
                                                 BattleHistoryInput* input)
    : TaskBase(kTaskGroup, scene), source_(source), input_(input) {
    if (source_ == nullptr) {
        ownSource_ = std::make_unique<ReplayBattleHistorySource>();
        source_ = ownSource_.get();
    }
    if (input_ == nullptr) {
        ownInput_ = std::make_unique<ProgramHistoryInput>();
        input_ = ownInput_.get();
    }
    timecount_ = new BattleHistoryTimecountDraw(this);
    auto* history = static_cast<ObjReplayBattleHistory*>(
        rk::game::GameObjectClass::Instantiate(ObjReplayBattleHistory::GetStaticClass()));
    if (history == nullptr || game == nullptr) return;
    history->SetSource(source_);
    history->SetPauseHooks(hooks);
    game->AddGameObject(history);
    history->AddListener(this);
    TaskBase::AddChildObject(this, history);
    history_ = rk::game::GameObjectHandle(history);
}

ReplayBattleHistoryTask::~ReplayBattleHistoryTask() {
    if (ObjReplayBattleHistory* history = GetHistory()) {
        history->RemoveListener(this);
        history->Kill();
    }
}

ObjReplayBattleHistory* ReplayBattleHistoryTask::GetHistory() const {
    return static_cast<ObjReplayBattleHistory*>(history_.Get());
}

bool ReplayBattleHistoryTask::IsVisible() const {
    const ObjReplayBattleHistory* history = GetHistory();
    return history != nullptr && history->IsUp() && history->IsReady();
}

bool ReplayBattleHistoryTask::GetShownFlag() const {
    const ObjReplayBattleHistory* history = GetHistory();
    return history != nullptr && history->IsUp();
}

void ReplayBattleHistoryTask::Rebuild() {
    if (ObjReplayBattleHistory* history = GetHistory()) history->Rebuild();
    if (timecount_ != nullptr) timecount_->SetValue(0);
}

void ReplayBattleHistoryTask::SetVisible(bool show) {
    ObjReplayBattleHistory* history = GetHistory();
    if (history == nullptr) return;
    // Every opening reads the current game's log: a seek or the next game changes it.
    if (show && !history->IsRequested()) history->Rebuild();
    history->SetVisible(show);
}

void ReplayBattleHistoryTask::OnHistoryOpened(int32_t selected) {
    const ObjReplayBattleHistory* history = GetHistory();
    cursor_.Open(selected, history != nullptr ? history->GetColumnCount() : 0);
}

void ReplayBattleHistoryTask::Update() {
    if (timecount_ != nullptr) timecount_->Follow(source_->IsMatchPlaying(), static_cast<uint32_t>(source_->GetLocalFrame()));
    ObjReplayBattleHistory* history = GetHistory();
    if (history == nullptr) return;
    FollowReplayControls(*history);
    if (input_->IsPauseMenuOpen() || !source_->IsMatchPlaying()) {
        previousHold_ = input_->GetHold();
        return;
    }
    if (history->AcceptsSelection()) MoveCursor(*history);
    CheckDecide(*history);
    previousHold_ = input_->GetHold();
}

// The replay player's controls open the history (the shoulder buttons) and close it (cancel,
// or the seek a decide starts).
void ReplayBattleHistoryTask::FollowReplayControls(ObjReplayBattleHistory& history) {
    const bool requested = source_->IsOverlayRequested();
    if (requested != history.IsRequested()) SetVisible(requested);
}

uint32_t ReplayBattleHistoryTask::KeyBits() const {
    uint32_t bits = 0;
    for (const HistoryKey& key : kHistoryKeys) {
        if (input_->IsKeyDown(key.key)) bits |= key.bit;
    }
    return bits;
}

void ReplayBattleHistoryTask::MoveCursor(ObjReplayBattleHistory& history) {
    const uint32_t hold = input_->GetHold();
    const uint32_t repeat = input_->GetRepeat();
    const uint32_t trigger = hold & ~previousHold_;
    uint32_t pressed = moved_ ? trigger : repeat;
    bool jump = (pressed & repeat) == 0 && pressed != 0;
    const uint32_t keys = KeyBits();
    if (keys != 0) {
        input_->NoteKeyboard();
        if (keyRepeat_ == 0) {
            pressed |= keys;
            jump = false;
        } else if (keyRepeat_ == kRepeatDelay) {
            pressed |= keys;
            jump = true;
        }
        keyRepeat_ = keyRepeat_ + 1 >= kRepeatWrap ? kRepeatDelay : keyRepeat_ + 1;
    } else {
        keyRepeat_ = 0;
    }
    const Cursor::Move move = cursor_.Step(pressed & Cursor::kMoveBits, hold | keys, jump);
    if (!move.moved) return;
    history.SelectColumn(move.column, move.animate);
    moved_ = true;
}

void ReplayBattleHistoryTask::CheckDecide(ObjReplayBattleHistory& history) {
    const bool keyDown = input_->IsKeyDown(kKeyDecide);
    const bool key = input_->IsKeyPressed(kKeyDecide) || (keyDown && !decideKeyWasDown_);
    decideKeyWasDown_ = keyDown;
    if (key || (input_->GetRepeat() & kPadDecide) != 0) history.Decide();
}

}  // namespace Gumo::P2P
