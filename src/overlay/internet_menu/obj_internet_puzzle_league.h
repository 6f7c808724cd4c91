#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "src/overlay/internet_menu/league_rule_selection.h"
#include "src/overlay/main_menu/online_menu_state.h"
#include "src/ui/topmenu/top_menu_screen.h"

namespace rk::game {
class GOCInput;
class GameObjectClass;
}  // namespace rk::game
namespace rk::ui {
class GOCSprite;
class GOCUICollider;
class GOCUIComposition;
class LayerController;
}  // namespace rk::ui

namespace app::ui {

// The hub of one rated league: the player's league card (name, rank, rating, region, class,
// regional and world rank, title, spectators, tendency meter, favourite character) and the
// buttons search, ranking and settings (the spectate button of the layout is never shown).
// A player without a rating in this league first picks a skill level, which seeds the
// rating; cancelling that choice leaves the screen, so the rating is never unset while the
// buttons take keys. The league comes from the online menu state, where the league select
// left it; the room flags the quick match searches with are set here.
class ObjInternetPuzzleLeague final : public TopMenuScreen {
public:
    static constexpr uint32_t kMenuId = 25;
    static constexpr uint32_t kMatchingMenuId = 31;
    static constexpr uint32_t kRankingMenuId = 42;
    static constexpr int32_t kItemCount = 4;
    static constexpr int32_t kSearchItem = 0;
    static constexpr int32_t kWatchItem = 1;
    static constexpr int32_t kRankingItem = 2;
    static constexpr int32_t kSettingItem = 3;
    static constexpr int32_t kNoItem = -1;
    static constexpr int32_t kSkillLevelCount = 3;
    static constexpr int32_t kLeagueKindCount = 4;
    // The main save's option word of the five puzzle-league rule toggles (bit set: rule off).
    static constexpr uint32_t kRuleToggleWord = 2;
    static constexpr uint32_t kRuleToggleShift = 12;
    static constexpr uint32_t kRuleToggleCount = 5;

    using RoomFlags = std::array<uint8_t, OnlineMenuRecord::kRoomFlagCount>;

    enum class State : uint8_t { kOpening, kSkillLevel, kSeeding, kSelection, kPressing, kNotice, kSettings, kLeaving, kIdle };
    // The skill-level choice's own steps: opening, taking keys, the decided button pressing,
    // and closing.
    enum class ChoiceStep : uint8_t { kClosed, kOpening, kChoosing, kPressing, kClosing };

    // One button: its layer, its pointer cast and its neighbours (-1 none).
    struct Item {
        const char* layer;
        const char* pointerCast;
        int8_t up;
        int8_t down;
        int8_t left;
        int8_t right;
    };

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();
    [[nodiscard]] static const Item& GetItem(int32_t index);
    // The league a rating mode names for the header, the presence, the message and the
    // ranking: 0 to 3 as they are, anything else the puzzle league.
    [[nodiscard]] static uint32_t ShownLeague(uint32_t leagueKind);
    [[nodiscard]] static uint32_t HeaderIndex(uint32_t leagueKind);
    [[nodiscard]] static const char* MessageKey(uint32_t leagueKind);
    [[nodiscard]] static uint32_t PresenceActivity(uint32_t leagueKind);
    // The room flags the league searches with; `ruleToggles` are the saved toggle bits of the
    // five puzzle-league rules (bit n set: rule n off). An unknown league sets none.
    [[nodiscard]] static RoomFlags BuildRoomFlags(uint32_t leagueKind, uint32_t ruleToggles);
    // The rating a skill level seeds: beginner, middle, advanced.
    [[nodiscard]] static uint16_t InitialRating(int32_t level);

    explicit ObjInternetPuzzleLeague(qel::fnd::IAllocator* allocator);
    ~ObjInternetPuzzleLeague() override;

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    // One frame with the actions pressed in it (bit n for slot n, the menus' slots).
    void Step(uint32_t pressedSlots);
    void HandlePointer(uint32_t messageId, uint32_t shape) override;

    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] uint32_t GetLeagueKind() const { return leagueKind_; }
    [[nodiscard]] int32_t GetCursor() const { return cursor_; }
    [[nodiscard]] int32_t GetChosenItem() const { return chosenItem_; }
    [[nodiscard]] uint32_t GetNextMenuId() const { return nextMenuId_; }
    [[nodiscard]] ChoiceStep GetChoiceStep() const { return choiceStep_; }
    [[nodiscard]] int32_t GetHoveredLevel() const { return hoveredLevel_; }
    // The animation a button's layer plays now ("" before it played one).
    [[nodiscard]] const char* GetItemAnimation(int32_t index) const;
    [[nodiscard]] bool IsItemVisible(int32_t index) const;
    // The rows of the player window as last written: the rating's words and the name.
    [[nodiscard]] const std::string& GetShownRate() const { return shownRate_; }
    [[nodiscard]] const std::string& GetShownName() const { return shownName_; }
    [[nodiscard]] const std::string& GetShownExplanation() const { return shownExplanation_; }
    // The settings window's row under the cursor (LeagueRuleSelection's rows), and its values.
    [[nodiscard]] int32_t GetSettingsRow() const { return settingsRow_; }
    [[nodiscard]] const LeagueRuleSelection& GetSettings() const { return settings_; }

private:
    void PlayPanelTransition(bool entering);
    void FinishEntry();
    void SettleButtons();
    void StepSelection(uint32_t pressedSlots);
    void MoveTo(int32_t item);
    void Decide(int32_t item);
    void FinishPress();
    void Cancel();
    void LeaveTo(uint32_t menuId);
    void FinishLeaving();
    [[nodiscard]] bool AllEnded() const;
    [[nodiscard]] bool AreMovesEnded() const;
    void PlayItem(int32_t index, const char* animation);
    void EnableInput(bool enabled);
    void RefreshPlayerWindow();
    void WriteRow(const char* element, const char* key, const char* variable, const std::string& value, bool valueIsKey);

    void OpenSkillLevel();
    void StepSkillLevel(uint32_t pressedSlots);
    void HoverLevel(int32_t level);
    void ChooseLevel(int32_t level);
    void CloseSkillLevel();
    void FinishSkillLevel();
    void SeedRating(int32_t level);
    void StepSeeding();
    void ShowExplanation(int32_t level);

    void OpenSettings();
    void StepSettings(uint32_t pressedSlots);
    void MoveSettingsRow(int32_t row);
    void ChangeSettingsValue(bool right);
    void CloseSettings(bool store);
    void RefreshSettings();
    [[nodiscard]] bool IsSettingsRowShown(int32_t row) const;

    State state_ = State::kOpening;
    ChoiceStep choiceStep_ = ChoiceStep::kClosed;
    uint32_t leagueKind_ = UINT32_MAX;
    int32_t cursor_ = kSearchItem;
    int32_t chosenItem_ = kSearchItem;
    uint32_t nextMenuId_ = 0;
    int32_t hoveredLevel_ = 0;
    int32_t chosenLevel_ = kNoItem;
    bool settling_ = false;
    rk::game::GOCInput* input_ = nullptr;
    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    rk::ui::GOCUICollider* collider_ = nullptr;
    rk::ui::LayerController* messageWindow_ = nullptr;
    rk::ui::LayerController* playerWindow_ = nullptr;
    rk::ui::LayerController* buttonPanel_ = nullptr;
    rk::ui::LayerController* skillPanel_ = nullptr;
    std::array<rk::ui::LayerController*, kItemCount> items_{};
    std::array<const char*, kItemCount> animations_{};
    std::array<rk::ui::LayerController*, kSkillLevelCount> levelButtons_{};
    static constexpr int32_t kSettingsRowCount = LeagueRuleSelection::kFilterRow + 1;
    rk::ui::LayerController* settingsWindow_ = nullptr;
    rk::ui::LayerController* settingsOk_ = nullptr;
    std::array<rk::ui::LayerController*, kSettingsRowCount> settingsRows_{};
    LeagueRuleSelection settings_{true};
    int32_t settingsRow_ = 0;
    std::string shownRate_;
    std::string shownName_;
    std::string shownExplanation_;
};

}  // namespace app::ui
