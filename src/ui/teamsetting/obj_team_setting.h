#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "src/ui/teamsetting/obj_chara_select_tab.h"
#include "src/ui/teamsetting/obj_item_select_tab.h"
#include "src/ui/teamsetting/obj_status_tab.h"
#include "src/ui/teamsetting/obj_team_tab.h"
#include "src/ui/teamsetting/team_setting_character_window.h"
#include "src/ui/teamsetting/team_setting_item_card_window.h"
#include "src/ui/teamsetting/team_setting_popup.h"
#include "src/ui/teamsetting/team_setting_sort_window.h"
#include "src/ui/teamsetting/team_setting_view.h"
#include "src/ui/teamsetting/team_setting_voice_change.h"
#include "src/ui/teamsetting/team_setting_work.h"
#include "src/ui/outgameobject/outgame_messages.h"
#include "src/ui/topmenu/top_menu_screen.h"

namespace rk::ui {
class GOCSprite;
class GOCUICollider;
class UIShape;
class GOCUIComposition;
class LayerController;
}  // namespace rk::ui

namespace app::ui::teamsetting {

// The team setting: the ten saved teams of the skill battle, edited one at a time in a
// working copy through the team tab and the character select tab, saved on the save button
// with its pop-ups, and a question before changes would be dropped. It finishes once its
// leaving animation has played; the task that hosts it then leaves for the previous menu.
// It is the footer's receiver of tapped button names while it lives: each name does what its
// key does in the tab, window or pop-up shown.
class ObjTeamSetting final : public TopMenuScreen, public TeamSettingView, public ObjFooterTouchListener {
public:
    enum class State : uint32_t {
        kTeamTab,
        kCharacterTab,
        kItemTab,
        kDiscardQuestion,
        kSortWindow,
        kResetWarning,
        kSaving,
        kSaved,
        kNothingToSave,
        kOut,
        kFinished,
        kCharacterWindow,
        kItemCardWindow,
    };
    // The action slots the screen binds, in this order.
    enum Slot : uint32_t {
        kSlotAdvance, kSlotBack, kSlotUp, kSlotDown, kSlotLeft, kSlotRight,
        kSlotReleaseCard, kSlotDetails, kSlotDeleteItems, kSlotVoiceChange, kSlotFavourite, kSlotDeleteSelected, kSlotSortWindow, kSlotExplainSkill, kSlotCount,
    };

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit ObjTeamSetting(qel::fnd::IAllocator* allocator);
    ~ObjTeamSetting() override;

    // The save the screen edits (the primary user's when not set before it is added).
    void SetStore(const TeamSettingStore& store) {
        store_ = store;
        storeSet_ = true;
    }

    void OnAddedToGame(rk::game::GameManager* manager) override;
    bool DispatchMessage(rk::fnd::Message& message) override;
    void OnRemovedFromGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    // One step with the action slots pressed this frame.
    void Step(uint32_t pressedSlots);
    void HandlePointer(uint32_t messageId, uint32_t shape) override;
    // A tapped button name of the footer: taken as its key in the next step when what is
    // shown has that key, else left to the footer.
    bool OnFooterButton(uint32_t button) override;
    // The footer's button codes the guides name, as the footer reports their taps.
    enum FooterCode : uint32_t {
        kCodeBack = 0,
        kCodeDecide = 1,
        kCodeVoice = 4,
        kCodeFavourite = 10,
        kCodeCharacterDetails = 16,
        kCodeRelease = 17,
        kCodeDeleteCards = 18,
        kCodeCardDetails = 19,
        kCodeSort = 23,
        kCodeDiscardSelected = 24,
        kCodeExplain = 37,
    };
    // The key a tapped code stands for in a state; false when the state has none for it.
    [[nodiscard]] static bool FooterKeyOf(State state, uint32_t code, TeamSettingKeys* keys);

    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] bool IsFinished() const { return state_ == State::kFinished; }
    [[nodiscard]] const TeamSettingWork& GetWork() const { return *work_; }
    [[nodiscard]] const ObjTeamTab& GetTeamTab() const { return *teamTab_; }
    [[nodiscard]] const ObjCharaSelectTab& GetCharaTab() const { return *charaTab_; }
    [[nodiscard]] const ObjItemSelectTab& GetItemTab() const { return *itemTab_; }
    [[nodiscard]] const TeamSettingPopup& GetPopup() const { return *popup_; }
    [[nodiscard]] const ObjStatusTab& GetStatusTab() const { return *status_; }
    [[nodiscard]] const TeamSettingVoiceChange& GetVoiceChange() const { return *voice_; }
    [[nodiscard]] const TeamSettingCharacterWindow& GetCharacterWindow() const { return *characterWindow_; }
    [[nodiscard]] const TeamSettingItemCardWindow& GetItemCardWindow() const { return *itemCardWindow_; }
    // The footer's guide now shown (-1 before the first).
    [[nodiscard]] int32_t GetFooterLabel() const { return footerLabel_; }

    // The footer's guides: the team tab's (on a member, on the card slots, elsewhere), the
    // character select's (with and without the other voice), the item card tab's (choosing,
    // discarding) and the windows'.
    static constexpr int32_t kFooterPlain = 0;
    static constexpr int32_t kFooterCards = 21;
    static constexpr int32_t kFooterVoice = 40;
    static constexpr int32_t kFooterDetails = 41;
    static constexpr int32_t kFooterChooseCard = 25;
    static constexpr int32_t kFooterDiscard = 26;
    static constexpr int32_t kFooterBackOnly = 6;
    static constexpr int32_t kFooterSkills = 43;

    void SetText(const char* element, const char* key) override;
    void SetLiteral(const char* element, std::string_view text) override;
    void SetTextVariable(const char* element, const char* variable, std::string_view value) override;
    void SetTextVariableKey(const char* element, const char* variable, const char* key) override;
    void SetCastVisible(const char* layer, const char* cast, bool visible) override;
    void SetCastCrop(const char* layer, const char* cast, int32_t index) override;
    void SetLayerVisible(const char* layer, bool visible) override;
    void Play(const char* layer, const char* animation) override;
    void ApplyPattern(const char* layer, const char* pattern) override;
    void Cue(const char* cue) override;

private:
    [[nodiscard]] rk::ui::LayerController* FindLayer(const char* name) const;
    [[nodiscard]] static TeamSettingKeys KeysOf(uint32_t pressedSlots, const Keys& footer);
    void StepTeamTab(const TeamSettingKeys& keys);
    void StepCharacterTab(const TeamSettingKeys& keys);
    void StepItemTab(const TeamSettingKeys& keys);
    void StepPopup(const TeamSettingKeys& keys);
    void EnterTeamTab();
    void OpenPopup(State state, TeamSettingPopup::Kind kind, const char* key);
    void OpenCharacterWindow(State from, uint8_t character);
    void OpenItemCardWindow(State from, uint16_t card);
    void StepWindow(const TeamSettingKeys& keys);
    void Leave();
    [[nodiscard]] static uint32_t SavedKeyPreset();
    // The status panel's skill keys for the device in use: the keyboard's keys of the match's
    // three skill actions, or the pad's button pictures of the saved key preset.
    void ShowSkillKeys(bool keyboard);
    // The guide of what is shown: a pop-up or the sort window keeps the one under it (-1).
    [[nodiscard]] int32_t FooterLabelNow() const;
    void ShowFooterLabel();

    TeamSettingStore store_;
    bool storeSet_ = false;
    // The running game's content cards, which the primary user's store lists.
    std::unique_ptr<Ability::ContentCardSource> contentCards_;
    State state_ = State::kTeamTab;
    int32_t footerLabel_ = -1;
    // The tab a detail window goes back to once it has closed.
    State windowReturn_ = State::kTeamTab;
    std::unique_ptr<TeamSettingWork> work_;
    std::unique_ptr<ObjTeamTab> teamTab_;
    std::unique_ptr<ObjCharaSelectTab> charaTab_;
    std::unique_ptr<ObjItemSelectTab> itemTab_;
    std::unique_ptr<TeamSettingPopup> popup_;
    std::unique_ptr<ObjStatusTab> status_;
    std::unique_ptr<TeamSettingVoiceChange> voice_;
    std::unique_ptr<TeamSettingSortWindow> sortWindow_;
    std::unique_ptr<TeamSettingCharacterWindow> characterWindow_;
    std::unique_ptr<TeamSettingItemCardWindow> itemCardWindow_;
    // The pointer's shapes of what is shown in `state`, in place of those before.
    void SetPointerShapesFor(State state);
    void AddPointerShape(const char* layer, const char* cast, int32_t id);

    // The pointer's shapes since the last step, -1 for none.
    int32_t pendingHover_ = -1;
    int32_t pendingClick_ = -1;
    // The footer's taps since the last step, as keys.
    TeamSettingKeys footerKeys_;
    rk::ui::GOCUICollider* collider_ = nullptr;
    std::vector<rk::ui::UIShape*> shapes_;
    State shapesState_ = State::kFinished;
    bool shapesForSkillPopup_ = false;
    rk::game::GOCInput* input_ = nullptr;
    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    static constexpr uint32_t kLayerCount = 11;
    std::array<rk::ui::LayerController*, kLayerCount> layers_{};
};

}  // namespace app::ui::teamsetting
