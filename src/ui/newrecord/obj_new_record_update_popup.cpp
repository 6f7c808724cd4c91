#include "src/ui/newrecord/obj_new_record_update_popup.h"

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "engine/framework/game/game_object_handle.h"

namespace app::ui {
namespace {

const TwoButtonPopup::Look kRecordQuestionLook{"ui_multi_window02_popup",
                                               "ui_multi_window02_popup",
                                               106,
                                               "window_popup_bg",
                                               {"window02__button", "window02__button1"},
                                               true,
                                               {"pos_window02__button1", "pos_window02__button2"},
                                               "multiplay_exit_01_black1",
                                               "window02_button_shadow"};

// The question's words name the player whose record it is.
constexpr const char* kRecordQuestionHelp[ObjNewRecordUpdatePopup::kMostPlayers] = {
    "ingame_tokoton_popup_1p", "ingame_tokoton_popup_2p", "ingame_tokoton_popup_3p", "ingame_tokoton_popup_4p"};

const rk::game::GameObjectClass kRecordQuestionClass("ObjNewRecordUpdatePopup", sizeof(ObjNewRecordUpdatePopup),
                                                     &ObjNewRecordUpdatePopup::Create);

class NewRecordQuestion final : public Gumo::P2P::RecordQuestionPort {
public:
    explicit NewRecordQuestion(ObjNewRecordUpdatePopup* popup) : handle_(popup) {}
    ~NewRecordQuestion() override {
        if (rk::game::GameObject* object = handle_.Get()) object->Kill();
    }
    [[nodiscard]] bool IsAnswered() const override { return Popup() != nullptr && Popup()->IsAnswered(); }
    [[nodiscard]] uint32_t GetSelection() const override {
        return Popup() != nullptr ? Popup()->GetSelection() : ObjNewRecordUpdatePopup::kNo;
    }
    // A pop-up that went away (its game ended) holds the results up no longer.
    [[nodiscard]] bool IsClosed() const override { return Popup() == nullptr || Popup()->IsClosed(); }

private:
    [[nodiscard]] const ObjNewRecordUpdatePopup* Popup() const {
        return static_cast<const ObjNewRecordUpdatePopup*>(handle_.Get());
    }

    rk::game::GameObjectHandle handle_;
};

}  // namespace

rk::game::GameObject* ObjNewRecordUpdatePopup::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) ObjNewRecordUpdatePopup(allocator);
}

const rk::game::GameObjectClass* ObjNewRecordUpdatePopup::GetStaticClass() { return &kRecordQuestionClass; }

ObjNewRecordUpdatePopup::ObjNewRecordUpdatePopup(qel::fnd::IAllocator* allocator)
    : TwoButtonPopup(allocator, kRecordQuestionLook) {}

void ObjNewRecordUpdatePopup::ApplySetup() {
    SetHelpText(kRecordQuestionHelp[player_ < kMostPlayers ? player_ : 0]);
    SetButtonTexts("window_NO", "window_YES");
    SetSelection(kNo);
}

// Unlike the family's cancel, which closes unanswered, a cancel here answers "no".
void ObjNewRecordUpdatePopup::Cancel() {
    PlayMenuCue(sounds_, kCueCancel);
    SetFlags(static_cast<uint8_t>(GetFlags() | kFlagCloseRequest));
    if (GetSelection() != kNo) SetSelection(kNo);
    SetFlags(static_cast<uint8_t>(GetFlags() | kFlagAnswered));
}

std::unique_ptr<Gumo::P2P::RecordQuestionPort> MakeNewRecordQuestion(rk::game::GameManager* game, uint32_t player) {
    if (game == nullptr) game = rk::game::GameManager::GetInstance();
    if (game == nullptr || player >= ObjNewRecordUpdatePopup::kMostPlayers) return nullptr;
    auto* popup = static_cast<ObjNewRecordUpdatePopup*>(ObjNewRecordUpdatePopup::Create(game->GetAllocator()));
    if (popup == nullptr) return nullptr;
    popup->StoreSetupU32(player);
    game->AddGameObject(popup);
    return std::make_unique<NewRecordQuestion>(popup);
}

}  // namespace app::ui
