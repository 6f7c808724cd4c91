#include "src/overlay/system/save_startup_question.h"

#include <cstring>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "src/overlay/system/platform_startup_save.h"
#include "src/system/system_tables.h"
#include "src/ui/popup/replay_save_dialog.h"

namespace app {
namespace {

using Dialog = app::ui::ReplayDlg::ReplaySaveDialog;
constexpr uint32_t kAnsweringPlayer = 0;

}  // namespace

SaveStartupQuestion::Kind SaveStartupQuestion::KindOfText(const char* textKey) {
    return textKey != nullptr && std::strcmp(textKey, SaveStartup::kBrokenDataText) == 0 ? Kind::kDamaged
                                                                                        : Kind::kCannotUse;
}

std::string SaveStartupQuestion::LogText(const char* textKey) {
    if (textKey == nullptr) return {};
    std::string text;
    GetUITextUtf8(textKey, &text);
    if (text.empty()) return textKey;
    for (char& c : text) {
        if (c == '\n') c = ' ';
    }
    return text;
}

SaveStartupQuestion::SaveStartupQuestion(rk::game::GameManager* manager, qel::fnd::IAllocator* allocator, Kind kind,
                                         app::ui::CommonInput* input)
    : manager_(manager), allocator_(allocator), kind_(kind), input_(input) {}

SaveStartupQuestion::~SaveStartupQuestion() { CloseWindow(); }

app::ui::ReplayDlg::ReplaySaveDialog* SaveStartupQuestion::GetDialog() const {
    return static_cast<Dialog*>(dialog_.Get());
}

bool SaveStartupQuestion::IsWaitingForAnswer() const {
    const Dialog* dialog = GetDialog();
    return state_ == State::kWaitAnswer && dialog != nullptr && dialog->GetState() == Dialog::kStateInput;
}

void SaveStartupQuestion::MakeWindow() {
    if (manager_ == nullptr) return;
    auto* dialog = static_cast<Dialog*>(rk::game::GameObjectClass::Instantiate(Dialog::GetStaticClass(), allocator_));
    if (dialog == nullptr) return;
    Dialog::Setup setup;
    setup.layout = Dialog::kLayoutSingle;
    setup.noIndicator = 1;
    setup.silent = 1;
    dialog->SetSetup(setup);
    if (input_ != nullptr) dialog->SetInput(input_);
    manager_->AddGameObject(dialog);
    dialog_ = rk::game::GameObjectHandle(dialog);
}

void SaveStartupQuestion::CloseWindow() {
    if (rk::game::GameObject* dialog = dialog_.Get()) dialog->Kill();
    dialog_ = rk::game::GameObjectHandle();
}

SaveStartupQuestion::Answer SaveStartupQuestion::Step() {
    switch (state_) {
        case State::kMakeWindow:
            MakeWindow();
            // Without a window nobody can answer: the data cannot be used.
            if (dialog_.IsNull()) {
                answer_ = Answer::kQuit;
                state_ = State::kAnswered;
            } else {
                state_ = State::kWaitReady;
            }
            break;
        case State::kWaitReady: {
            Dialog* dialog = GetDialog();
            if (dialog == nullptr) {
                answer_ = Answer::kQuit;
                state_ = State::kAnswered;
                break;
            }
            if (!dialog->IsReady()) break;
            const bool damaged = kind_ == Kind::kDamaged;
            (void)dialog->Open(damaged ? kDamagedText : kCannotUseText, damaged ? Dialog::kModeNoYes : Dialog::kModeOk, 0, 0);
            dialog->SetControllingPlayer(kAnsweringPlayer);
            dialog->Show();
            state_ = State::kWaitAnswer;
            break;
        }
        case State::kWaitAnswer: {
            const Dialog* dialog = GetDialog();
            if (dialog != nullptr && !dialog->IsFinished()) break;
            const bool yes = dialog != nullptr && kind_ == Kind::kDamaged && dialog->GetChosenButton() == Dialog::kCursorYes;
            answer_ = yes ? Answer::kCreateNewData : Answer::kQuit;
            CloseWindow();
            state_ = State::kAnswered;
            break;
        }
        case State::kAnswered:
            break;
    }
    return answer_;
}

}  // namespace app
