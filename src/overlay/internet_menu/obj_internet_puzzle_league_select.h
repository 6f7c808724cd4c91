#pragma once
#include <array>
#include <cstdint>

#include "engine/framework/game/game_object_handle.h"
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

// Before the league screen the player picks one of the four rated leagues (puzzle, blob,
// four-block, skill): four panels in a ring, the cursor's explanation below. Deciding stores
// the league in the match settings and the online menu state and opens the league screen;
// back clears the league from the match settings and goes back. The very first visit shows
// the leagues' explanation once the panels are in.
class ObjInternetPuzzleLeagueSelect final : public TopMenuScreen {
public:
    static constexpr uint32_t kMenuId = 24;
    static constexpr uint32_t kLeagueMenuId = 25;
    static constexpr int32_t kLeagueCount = 4;
    // The primary profile's word that keeps the explanation seen, and its bit.
    static constexpr uint32_t kExplainedProfileWord = 3;
    static constexpr uint32_t kExplainedProfileBit = 0x20;
    // The match settings' league word when no league is chosen.
    static constexpr int32_t kNoLeague = -1;

    enum class Leaving : uint8_t { kNone = 0, kCancelled = 1, kDecided = 2 };
    enum class State : uint8_t { kOpening, kExplaining, kSelection, kPressing, kLeaving, kIdle };

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();
    // The league the screen starts on for the online menu's rating mode: only the league
    // search flags 13 to 16 name one; anything else starts on the puzzle league.
    [[nodiscard]] static int32_t LeagueForRatingMode(int32_t ratingMode);
    [[nodiscard]] static const char* GetPanelLayer(int32_t league);
    [[nodiscard]] static const char* GetNoteKey(int32_t league);

    explicit ObjInternetPuzzleLeagueSelect(qel::fnd::IAllocator* allocator);
    ~ObjInternetPuzzleLeagueSelect() override;

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    // One frame with the actions pressed in it (bit n for slot n, the menus' slots).
    void Step(uint32_t pressedSlots);
    void HandlePointer(uint32_t messageId, uint32_t shape) override;

    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] Leaving GetLeaving() const { return leaving_; }
    [[nodiscard]] int32_t GetLeague() const { return league_; }
    // The league whose explanation shows.
    [[nodiscard]] int32_t GetNoteLeague() const { return noteLeague_; }
    // The animation a panel's layer plays now ("" before it played one).
    [[nodiscard]] const char* GetPanelAnimation(int32_t league) const;
    // The first-visit explanation while it shows; null otherwise.
    [[nodiscard]] rk::game::GameObject* GetExplanation() const;

private:
    void PlayPanelTransition(bool entering);
    void FinishEntry();
    void SettlePanels();
    void StepSelection(uint32_t pressedSlots);
    void MoveTo(int32_t league);
    void Decide(int32_t league);
    void FinishPress();
    void Cancel();
    void FinishLeaving();
    [[nodiscard]] bool OpenExplanation();
    void ShowNote(int32_t league);
    void PlayPanel(int32_t league, const char* animation);
    void EnableInput(bool enabled);
    [[nodiscard]] bool AllEnded() const;
    [[nodiscard]] bool AreMovesEnded() const;

    State state_ = State::kOpening;
    Leaving leaving_ = Leaving::kNone;
    int32_t league_ = 0;
    int32_t noteLeague_ = -1;
    bool settling_ = false;
    rk::game::GOCInput* input_ = nullptr;
    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    rk::ui::GOCUICollider* collider_ = nullptr;
    rk::ui::LayerController* messagePanel_ = nullptr;
    rk::game::GameObjectHandle explanation_;
    std::array<rk::ui::LayerController*, kLeagueCount> panels_{};
    std::array<const char*, kLeagueCount> animations_{};
};

}  // namespace app::ui
