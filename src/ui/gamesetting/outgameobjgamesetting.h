#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/framework/game/game_object.h"
#include "engine/framework/game/game_object_handle.h"
#include "src/ui/mainmenu/common_input.h"
#include "src/ui/gamesetting/handicap_editor.h"
#include "src/ui/gamesetting/layer_controls.h"
#include "src/ui/gamesetting/option_lists.h"
#include "src/ui/gamesetting/rule_transfer.h"
#include "src/ui/gamesetting/setting_exchange.h"
#include "src/ui/gamesetting/setting_pages.h"
#include "src/ui/gamesetting/setting_set_choice.h"
#include "src/ui/gamesetting/one_point_tutorial_window.h"
#include "src/ui/gamesetting/trick_commands.h"

class TaskBase;

namespace rk::game {
class GameObjectClass;
}
namespace rk::ui {
class GOCUIComposition;
class GOCUICollider;
class UIShape;
}

namespace Gumo::P2P {
class PreGameSettingBg;
}

namespace app::ui {

class LegacyLayout;

// What the settings screen asks of the world around it; the screen's own services over the
// program's by default, a test's own when it hands one in.
class GameSettingServices {
public:
    virtual ~GameSettingServices() = default;
    virtual void PlaySe(const char* cue);
    [[nodiscard]] virtual float GetBrightness();
    virtual void SetBrightness(float value);
    // Each answers true once the fade has arrived.
    virtual bool StepToNormal(uint16_t frames);
    virtual bool StepToBlack(uint16_t frames);
    virtual bool StepToWhite(uint16_t frames);
    virtual void ChangeScene(uint32_t scene);
    [[nodiscard]] virtual uint32_t GetPreviousScene();
    virtual void FadeOutBgm(uint32_t frames);
    virtual void PlayTune(int32_t characterId);
    virtual void StopTune();
    virtual bool WriteMainSave();
    [[nodiscard]] virtual CommonInput& Input();
    // Whether the screen makes its layouts and background (not for a screen run without a
    // display list, as tests run it).
    [[nodiscard]] virtual bool DrawsScreen() { return true; }
    virtual void PlaySeId(uint32_t id);
    // A key (DirectInput code) pressed on the keyboard this frame.
    [[nodiscard]] virtual bool IsKeyPressed(uint32_t key);
    // Whether no device is assigned to the player.
    [[nodiscard]] virtual bool IsPlayerFree(uint32_t player);
    // The hidden commands answer only while the command display lives.
    [[nodiscard]] virtual bool HasTrickDisplay();
    virtual void ShowTrickCommand(int32_t command);

private:
    CommonInput input_;
};

// The online side of the screen: the per-frame shared records of the room's members and the
// numbered steps at which the members' screens meet.
class GameSettingOnlineLink {
public:
    virtual ~GameSettingOnlineLink() = default;
    [[nodiscard]] virtual bool IsHost() const = 0;
    [[nodiscard]] virtual int32_t GetOwnSlot() const = 0;
    // The lobby owner's slot.
    [[nodiscard]] virtual int32_t GetHostSlot() const = 0;
    [[nodiscard]] virtual uint32_t GetSlotCount() const = 0;
    // Null while the member's record has not arrived.
    [[nodiscard]] virtual const uint8_t* GetShareRecord(int32_t slot) const = 0;
    [[nodiscard]] virtual uint8_t* GetLocalShareRecord() = 0;
    [[nodiscard]] virtual bool IsShareDataReady() const = 0;
    virtual bool WaitSyncStep(uint32_t step) = 0;
    virtual void SetWaitingState(uint32_t state) = 0;
    virtual void NotifyTimeout() = 0;
};

// The screen between character select and the match: the players and their characters, the
// rules of the game kind, each player's handicap and the presentation options; it starts the
// match scene or goes back. Online every member runs it: the lobby owner decides the rules,
// each member sets its own handicap and readiness.
class OutgameObjGameSetting final : public rk::game::GameObject {
public:
    enum State : uint32_t {
        kStateLoad = 0,
        kStateBuild = 1,
        kStatePageIn = 2,
        kStatePageShow = 3,
        kStateSettle = 4,
        kStateInput = 5,
        kStatePageOut = 6,
        kStateSwitch = 7,
        kStateLeave = 8,
        kStateFade = 9,
        kStateDone = 10,
    };
    enum Page : uint32_t {
        kPageMain = 0,
        kPageMainAfterHandicap = 1,
        kPageRules = 2,
        kPageHandicap = 3,
        kPageOptions = 4,
        kPageAdventure = 5,
        kPageReady = 6,
    };
    static constexpr uint32_t kControlCount = 71;
    static constexpr uint32_t kWaitTimeoutFrames = 600;
    static constexpr uint32_t kGoBackScene = 42;
    // The kinds the pointer's hit shapes carry: the main buttons are 0 to 3, the rule rows
    // start at their layer-table row, the handicap arrows' sides count up from the left-right
    // arrow's, and one shape covers the whole view.
    enum ShapeKind : uint32_t {
        kShapeMainButton = 0,
        kShapeRuleRow = 43,
        kShapeConfirm = 53,
        kShapeReset = 54,
        kShapeOptionRow = 57,
        kShapeWholeView = 71,
        kShapeArrowLeft = 1024,
        kShapeArrowRight = 1025,
        kShapeHandicapArrowEnd = 1048,
    };

    explicit OutgameObjGameSetting(qel::fnd::IAllocator* allocator);
    ~OutgameObjGameSetting() override;

    [[nodiscard]] static const rk::game::GameObjectClass* GetObjectClass();
    [[nodiscard]] static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    // The scene sequence makes this screen for the settings scene from now on.
    static void Register();

    // Hooks a test or the program sets before the object is added; neither is owned.
    void SetServices(GameSettingServices* services) { services_ = services; }
    void SetOnlineLink(GameSettingOnlineLink* link) { online_ = link; }

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    bool DispatchMessage(rk::fnd::Message& message) override;
    // One frame of the screen, as Update runs it.
    void Step();

    [[nodiscard]] uint32_t GetState() const { return state_; }
    // The story's one-point tutorial window once the page has asked for one; null before.
    [[nodiscard]] OnePointTutorialWindow* GetTutorial() const;
    [[nodiscard]] uint32_t GetPage() const { return page_; }
    [[nodiscard]] uint32_t GetMainChoice() const { return mainChoice_; }
    [[nodiscard]] uint32_t GetNextScene() const { return nextScene_; }
    [[nodiscard]] uint32_t GetCursor() const { return cursor_; }
    [[nodiscard]] uint32_t GetLayoutKind() const { return layoutKind_; }
    [[nodiscard]] uint8_t GetSetId() const { return chosen_.setId; }
    [[nodiscard]] const PreGameSetting::SettingSet& GetItems() const { return chosen_.items; }
    [[nodiscard]] const PreGameSetting::SettingValueArray& GetValues() const { return values_; }
    [[nodiscard]] const PreGameSetting::OptionLists& GetOptionLists() const { return lists_; }
    [[nodiscard]] const PreGameSetting::OptionIndices& GetOptionIndices() const { return options_; }
    [[nodiscard]] const PreGameSetting::OptionRows& GetOptionRows() const { return optionRows_; }
    [[nodiscard]] uint8_t GetReadyMask() const { return readyMask_; }
    [[nodiscard]] const PreGameSetting::LayerControlPlayerInfo& GetPlayerPanel() const { return playerPanel_; }
    // What the rules page's row and a player's handicap balloon show.
    [[nodiscard]] PreGameSetting::LayerControlGameItem& GetRuleRow(uint32_t row) {
        return ruleRows_[row < ruleRows_.size() ? row : 0];
    }
    [[nodiscard]] PreGameSetting::LayerControlHandiBalloon* GetBalloon(uint32_t player) { return BalloonOf(player); }
    [[nodiscard]] const PreGameSetting::LayerControlHandiSet& GetHandicapSet() const { return handiSet_; }
    // The options page's set with the help text and the pictures beside the rows.
    [[nodiscard]] const PreGameSetting::LayerControlOptionSet& GetOptionPreviews() const { return optionSets_[0]; }
    [[nodiscard]] const PreGameSetting::LayerControlMainItem& GetMainItem(uint32_t row) const {
        return mainItems_[row < mainItems_.size() ? row : 0];
    }
    [[nodiscard]] const PreGameSetting::LayerControlGameSetButton& GetConfirmButton() const { return confirmButton_; }
    [[nodiscard]] const PreGameSetting::LayerControlGameSetButton& GetResetButton() const { return resetButton_; }
    [[nodiscard]] const PreGameSetting::LayerControlGameArrow& GetPageArrow() const { return pageArrow_; }
    // The pointer's hit shape of that kind on the current page, null when there is none.
    [[nodiscard]] const rk::ui::UIShape* FindPointerShape(uint32_t kind) const;
    [[nodiscard]] bool IsGoFlagSet() const { return go_ != 0; }
    [[nodiscard]] bool IsSaveChanged() const { return saveChanged_; }
    [[nodiscard]] bool IsBackAllowed() const { return backAllowed_; }
    [[nodiscard]] const PreGameSetting::ButtonVisibility& GetButtonVisibility() const { return buttonVisible_; }
    [[nodiscard]] const PreGameSetting::HandicapEditor* GetHandicapEditor() const { return handicap_.get(); }
    [[nodiscard]] PreGameSetting::TrickFlags GetTrickFlags(uint32_t player) const {
        return player < trickFlags_.size() ? trickFlags_[player] : PreGameSetting::TrickFlags{};
    }
    [[nodiscard]] bool IsMaxSpeedTrickOn() const { return maxSpeed_; }
    [[nodiscard]] const PreGameSetting::LayerControlMainAdv& GetAdventurePanel() const { return advPanel_; }
    [[nodiscard]] bool IsNewRuleBadgeShown() const { return newRuleShown_; }
    // Whether no loader request is pending (the settings background waits on it).
    [[nodiscard]] bool IsSettingsLoaderIdle() const { return true; }

private:
    struct FrameInput {
        PreGameSetting::PageButtons active;
        std::array<PreGameSetting::PageButtons, PreGameSetting::kMaxPlayers> perPlayer{};
    };
    // What the pointer did since the page last read it: the target is a page's own number
    // (a button or row) or a shape kind (an arrow side, the whole view).
    struct PointerState {
        bool clicked = false;
        bool hovering = false;
        bool arrowHeld = false;
        int32_t target = -1;
        uint32_t page = 0;
    };
    // A hit shape of the page and the control whose layer must be shown for it to take the
    // pointer.
    struct PageShape {
        rk::ui::UIShape* shape = nullptr;
        const PreGameSetting::LayerControlBase* owner = nullptr;
        uint32_t kind = 0;
    };

    void InitFromMatchSettings();
    [[nodiscard]] PreGameSetting::TransferContext Transfer();
    // The seats that have setups: the match's players, at most the table's size.
    [[nodiscard]] uint32_t SeatCount() const;
    [[nodiscard]] bool IsOnline() const { return online_ != nullptr; }
    [[nodiscard]] bool IsHost() const { return online_ != nullptr && online_->IsHost(); }
    [[nodiscard]] bool IsGuest() const { return online_ != nullptr && !online_->IsHost(); }
    [[nodiscard]] FrameInput ReadInput();
    void Cue(const char* cue);

    // The frame.
    bool StepOnlineBefore();
    void ReceiveShared();
    void SendShared();
    void RunState();
    void StepLoad();
    void StepSwitch();
    // The stored tune starts and random skins are drawn again.
    void StartPresentation(GameKindSelection* record);
    void StepLeave();
    void StepFade();
    void ChooseMatchScene();

    // The pages.
    void PageIn();
    void PageShow();
    void PageInput();
    void PageOut();
    void OpenMain();
    void OpenAdventure();
    void InputMain(const FrameInput& input);
    void InputTricks();
    // The hidden commands written into the setups as the match starts.
    void ApplyLeavingTricks();
    void ToggleTrick(bool* flag, int32_t textOn, int32_t textOff);
    void OpenRules();
    void InputRules(const FrameInput& input);
    void OpenHandicap();
    void InputHandicap(const FrameInput& input);
    [[nodiscard]] PreGameSetting::LayerControlHandiBalloon* BalloonOf(uint32_t player);
    [[nodiscard]] PreGameSetting::LayerControlHandiArrow* ArrowOf(uint32_t player);
    // The balloons and arrows of the players who set their own handicap, on their anchors.
    void ShowHandicapSeats();
    void ShowSummaryBehindHandicap(bool handicapOpen);
    void OpenHandicapSeat(uint32_t player, uint8_t level);
    void CloseHandicapSeat(uint32_t player);
    void OpenOptions();
    void ShowPageButtons();
    // Each used option row's value, as the row's list stands.
    void ShowOptionValues();
    void ShowOptionPreview(uint8_t category, int32_t value, int32_t gameKind);
    void InputOptions(const FrameInput& input);
    void ConfirmOptions();
    void InputAdventure(const FrameInput& input);
    void ShowTutorial(uint32_t tutorialId);
    void InputReady(const FrameInput& input);
    void ShowRuleValues();
    // The item whose name a rule row shows: the drop switch takes the name of its rule set's
    // own drop when every player plays the same rules.
    [[nodiscard]] int32_t RuleRowNameItem(int32_t itemId, bool rulesPage) const;
    void LeavePage(const char* cue);
    // What a row page's frame does: the cursor moves (pointer or keys), a tap decides a button,
    // or the row with the cursor steps (-1, 1; 0 none).
    struct RowPageFrame {
        bool pointerDecide = false;
        int32_t step = 0;
    };
    RowPageFrame ReadRowPage(const PreGameSetting::RowPage& page, const FrameInput& input);
    // A row page's cursor moved: the rows' and buttons' looks, the arrow and the note follow.
    void FollowRowCursor(const PreGameSetting::RowPage& page, uint32_t before);
    void StepRuleValue(bool right);
    void StepOptionValue(bool right);
    // Where a pointer on a row page lands: a row, reset or confirm as the page counts them,
    // -1 for an arrow side or nothing.
    [[nodiscard]] int32_t PointerRowTarget(uint32_t kind) const;
    // The side of the left-right arrow the pointer steps this frame: -1 left, 1 right, 0 none.
    [[nodiscard]] int32_t PointerArrowStep(const FrameInput& input) const;

    // The pointer.
    void OnPointer(uint32_t messageId, uint32_t kind);
    void AddPageShapes();
    void AddShape(const PreGameSetting::LayerControlBase& owner, const char* cast, uint32_t kind, uint32_t priority);
    void RefreshPageShapes();
    void RemovePageShapes();

    // The layout.
    void BuildLayout();
    void BindControls();
    void ShowPlayerLabels(uint32_t players);
    void ShowControlTypes(uint32_t players);
    // The text elements of both layouts, made once their copied rows exist; the legacy scene
    // players draw the words with their casts.
    void MakeCompositions();
    void ReleaseCompositions();
    void UpdateControls();

    GameSettingServices ownServices_;
    GameSettingServices* services_ = nullptr;
    GameSettingOnlineLink* online_ = nullptr;

    int32_t stage_ = -1;
    uint32_t state_ = kStateLoad;
    uint32_t nextScene_ = kGoBackScene;
    uint32_t layoutKind_ = 0;
    uint32_t page_ = kPageMain;
    uint32_t mainChoice_ = PreGameSetting::kChoiceNone;
    bool anyComputer_ = false;
    bool severalHumans_ = false;
    bool saveChanged_ = false;
    uint32_t timer_ = 0;
    PreGameSetting::ChosenSet chosen_;
    uint32_t cursor_ = 255;
    PreGameSetting::SettingValueArray values_{};
    PreGameSetting::SettingValueArray sharedValues_{};
    PreGameSetting::OptionIndices options_;
    PreGameSetting::OptionIndices committedOptions_;
    PreGameSetting::OptionRows optionRows_{};
    PreGameSetting::OptionLists lists_;
    uint8_t readyMask_ = 0;
    uint8_t go_ = 0;
    bool onlineStep2_ = false;
    bool onlineStep3_ = false;
    uint32_t waitCounter_ = 0;
    bool fading_ = true;
    bool backAllowed_ = true;
    bool eightPlayer_ = false;
    bool backRequested_ = false;
    PointerState pointer_;
    rk::ui::GOCUICollider* collider_ = nullptr;  // a component of this object
    std::vector<PageShape> shapes_;
    PreGameSetting::ButtonVisibility buttonVisible_{};
    std::unique_ptr<PreGameSetting::HandicapEditor> handicap_;
    int32_t previewPick_ = -1;
    std::array<PreGameSetting::TrickFlags, PreGameSetting::kMaxPlayers> trickFlags_{};
    bool maxSpeed_ = false;
    bool newRuleShown_ = false;

    // Layer controls, in the order of the layer table.
    std::array<PreGameSetting::LayerControlMainButton, 4> mainButtons_;
    PreGameSetting::LayerControlMainSet mainSet_;
    std::array<PreGameSetting::LayerControlMainItem, 9> mainItems_;
    PreGameSetting::LayerControlMainAdv advPanel_;
    PreGameSetting::LayerControlAdvNewRule newRule_;
    PreGameSetting::LayerControlHandiSet handiSet_;
    std::array<PreGameSetting::LayerControlHandiBalloon, 4> balloonsFirst_;
    std::array<PreGameSetting::LayerControlHandiBalloon, 8> balloonsSecond_;
    std::array<PreGameSetting::LayerControlHandiArrow, 12> arrows_;
    std::array<PreGameSetting::LayerControlGameSet, 2> ruleSets_;
    std::array<PreGameSetting::LayerControlGameItem, 9> ruleRows_;
    PreGameSetting::LayerControlGameArrow pageArrow_;
    PreGameSetting::LayerControlGameSetButton confirmButton_;
    PreGameSetting::LayerControlGameSetButton resetButton_;
    std::array<PreGameSetting::LayerControlOptionSet, 2> optionSets_;
    std::array<PreGameSetting::LayerControlOptionItem, 5> optionRowControls_;
    PreGameSetting::LayerControlPlayerInfo playerPanel_;
    std::array<PreGameSetting::LayerControlOkMark, 8> okMarks_;
    std::array<PreGameSetting::LayerControlBase*, kControlCount> controls_{};

    TaskBase* screenTask_ = nullptr;  // parent of the layouts and the background
    std::unique_ptr<LegacyLayout> commonLayout_;
    std::unique_ptr<LegacyLayout> playerLayout_;
    std::array<rk::ui::GOCUIComposition*, 2> compositions_{};  // owned by this object
    PreGameSetting::CastTexts castTexts_;
    rk::game::GameObjectHandle tutorial_;
    Gumo::P2P::PreGameSettingBg* background_ = nullptr;
};

}  // namespace app::ui
