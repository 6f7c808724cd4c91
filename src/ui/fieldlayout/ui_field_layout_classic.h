#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "src/ui/fieldlayout/field_frame_follow.h"
#include "src/ui/fieldlayout/field_layout_view.h"

namespace app::rfl {
struct UIAbilityDuelParam;
}

namespace app::ui::fieldlayout {

// The two-player classic layout (and the party one, which differs only in its project): per
// side a blob frame, a four-block frame with and without a gauge, their next areas and score
// lines, and a name plate. Each player gets the layers of its style on its side, numbered
// after it, and its frame follows its field.
class UIFieldLayoutClassic {
public:
    static constexpr uint32_t kSpriteMain = 0;
    static constexpr uint32_t kSpriteNext = 1;
    static constexpr uint32_t kSpriteUser = 2;
    static constexpr uint32_t kSides = 2;

    // The start can run again for a new game on scenes back at their first frames: it sets
    // every layer and cast a game changes.
    static constexpr bool kStartsAgainInPlace = true;

    UIFieldLayoutClassic(FieldLayoutView* view, uint32_t playerCount) : view_(view), playerCount_(playerCount) {}

    // What the layout does once its sprites exist.
    void OnAddedToWorld();
    // Whether every player keeps the style it started with, whose frame its follow knows.
    [[nodiscard]] bool CanStartAgain() const;
    // The start again for a new game; each frame follows from the rest position it took at the
    // first start, where the last game has moved it from.
    void StartAgain();
    // Once a frame: gauges and frame follow.
    void Update();
    // The messages a classic layout answers.
    void OnUpdateHold(bool enabled, int32_t player);
    void OnUpdateScore(uint32_t player, uint32_t score);
    void OnUpdateFormula(uint32_t player, uint32_t base, uint32_t magnification);
    void OnChangeStyle(uint32_t player);

    [[nodiscard]] const FieldFrameFollow* GetFollow(uint32_t player) const {
        return player < follows_.size() ? &follows_[player] : nullptr;
    }
    // The layer of a kind on a player's side.
    [[nodiscard]] static LayerKey LayerOf(uint32_t kind, uint32_t position);

protected:
    // The skill battle's differences: the next areas stay put, a match of one player or a lesson
    // keeps only the left-hand frames and next areas, and the boss battle's right-hand plate
    // keeps its voice-chat icon.
    void SetSkillBattleRules() { skillBattle_ = true; }

private:
    void ChooseStyleLayers(uint32_t player, uint8_t style);
    void SetupPlayer(uint32_t player);
    void SetHoldCover(uint32_t position, bool enabled);
    void WriteScoreText(uint32_t player, uint32_t kind, const char* text);
    void HideRightHandSide();
    void HideVoiceChatIcons();

    FieldLayoutView* view_;
    uint32_t playerCount_;
    bool skillBattle_ = false;
    bool startingAgain_ = false;
    std::vector<FieldFrameFollow> follows_;
    std::array<uint8_t, kSides> startStyles_{};
};

// The skill-battle layout: the classic one with the skill battle's differences, and each
// player's frame in the HP state of the player's hit points when the layout starts.
class UIFieldLayoutAbilityDuel final : public UIFieldLayoutClassic {
public:
    // Its start also reads the hit points.
    static constexpr bool kStartsAgainInPlace = false;

    UIFieldLayoutAbilityDuel(FieldLayoutView* view, uint32_t playerCount)
        : UIFieldLayoutClassic(view, playerCount), view_(view), playerCount_(playerCount) {
        SetSkillBattleRules();
    }
    // The battle's display parameters, given before the layout starts; without them the
    // frames show no HP state.
    void SetUiParam(const app::rfl::UIAbilityDuelParam* param) { param_ = param; }
    // The classic start; then each player's frame plays the alert animation of the level its
    // HP fraction falls in, from its start (none above every level).
    void OnAddedToWorld();
    // Style changes and new players belong to the endless kinds.
    void OnChangeStyle(uint32_t /*player*/) {}
    // The first alert level (0 to 2) whose HP fraction border is not below the fraction; -1
    // above every border or without parameters.
    [[nodiscard]] static int32_t FindAlertLevel(const app::rfl::UIAbilityDuelParam* param, float fraction);

private:
    FieldLayoutView* view_;
    uint32_t playerCount_;
    const app::rfl::UIAbilityDuelParam* param_ = nullptr;
};

// The four-player classic layout (and party and mixed ones): per player a frame, a grid cell
// showing the field and a name plate with the score, addressed by player index; seats
// without a player show the blank pattern.
class UIFieldLayoutClassic4p {
public:
    static constexpr uint32_t kSpriteFrames = 0;
    static constexpr uint32_t kSpriteUser = 1;
    static constexpr uint32_t kGridIdOffset = 4;
    static constexpr uint32_t kSeats = 4;
    // As the two-player layout's (its follows do not depend on the players' styles).
    static constexpr bool kStartsAgainInPlace = true;

    UIFieldLayoutClassic4p(FieldLayoutView* view, uint32_t playerCount) : view_(view), playerCount_(playerCount) {}

    void OnAddedToWorld();
    [[nodiscard]] bool CanStartAgain() const { return true; }
    void StartAgain();
    void Update();
    void OnUpdateHold(bool enabled, int32_t player);
    void OnUpdateScore(uint32_t player, uint32_t score);
    void OnUpdateFormula(uint32_t player, uint32_t base, uint32_t magnification);

    [[nodiscard]] const FieldFrameFollow* GetFollow(uint32_t player) const {
        return player < follows_.size() ? &follows_[player] : nullptr;
    }

protected:
    // The mixed layout's differences: no style patterns, no gauge cells, and an empty seat's
    // grid cell plays its blank pattern instead of taking it.
    void SetMixedRules() { mixed_ = true; }

private:
    void SetupPlayer(uint32_t player);

    FieldLayoutView* view_;
    uint32_t playerCount_;
    bool mixed_ = false;
    bool startingAgain_ = false;
    std::vector<FieldFrameFollow> follows_;
};

// The four-player mixed layout: the classic four-player one with the mixed rules' differences.
class UIFieldLayoutMix4p final : public UIFieldLayoutClassic4p {
public:
    // As the classic four-player layout's: the blank grid cells of empty seats play again.
    static constexpr bool kStartsAgainInPlace = true;

    UIFieldLayoutMix4p(FieldLayoutView* view, uint32_t playerCount) : UIFieldLayoutClassic4p(view, playerCount) {
        SetMixedRules();
    }
};

// The four-player big-bang layout: frames, grid cells and plates in three sprites, by player
// index; every hold cover stays shown, no score is written and the rules' messages change
// nothing.
class UIFieldLayoutBigbang4p {
public:
    static constexpr uint32_t kSpriteFrames = 0;
    static constexpr uint32_t kSpriteGrid = 1;
    static constexpr uint32_t kSpriteUser = 2;
    static constexpr uint32_t kSeats = UIFieldLayoutClassic4p::kSeats;

    UIFieldLayoutBigbang4p(FieldLayoutView* view, uint32_t playerCount) : view_(view), playerCount_(playerCount) {}

    void OnAddedToWorld();
    void Update();
    void OnUpdateHold(bool /*enabled*/, int32_t /*player*/) {}
    void OnUpdateScore(uint32_t /*player*/, uint32_t /*score*/) {}
    void OnUpdateFormula(uint32_t /*player*/, uint32_t /*base*/, uint32_t /*magnification*/) {}

    [[nodiscard]] const FieldFrameFollow* GetFollow(uint32_t player) const {
        return player < follows_.size() ? &follows_[player] : nullptr;
    }

private:
    void SetupPlayer(uint32_t player);

    FieldLayoutView* view_;
    uint32_t playerCount_;
    std::vector<FieldFrameFollow> follows_;
};

}  // namespace app::ui::fieldlayout
