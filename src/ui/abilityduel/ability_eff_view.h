#pragma once
#include <cstdint>

#include "engine/framework/game/game_object_handle.h"
#include "src/game/gumo/gumo_types.h"
#include "src/game/mode/ability/skill_effect_view.h"

namespace app::ui {

class UIAbilityEff;

// The skill effects over a player's field as the skill rules show them: field cells become
// points of the player's field display (its cell size across and down), and each showing
// becomes the effect object's play operation. Nothing happens once the object is gone.
class AbilityEffView final : public Ability::SkillEffectView {
public:
    AbilityEffView() = default;
    explicit AbilityEffView(UIAbilityEff* effect);

    [[nodiscard]] UIAbilityEff* GetEffect() const;
    // The field display's point of a field point; without a shown field display the cells
    // count as no size.
    [[nodiscard]] Gumo::Vec2 ToFieldDisplay(Ability::SkillFieldPoint at) const;

    void ClearColourChanges() override;
    void ShowColourChange(uint32_t colour, uint32_t index, Ability::SkillFieldPoint at) override;
    void ShowPairPartColour(uint32_t colour, uint32_t part, Ability::SkillFieldPoint at) override;
    void ShowObjectErase(uint32_t colour, uint32_t index, Ability::SkillFieldPoint at) override;
    void ShowPiece(int32_t kind, Ability::SkillFieldPoint at) override;
    void ShowLockOn(uint32_t rows) override;
    void ShowSupport(uint32_t kind, Ability::SkillFieldPoint at) override;
    Klotan::SlideListener* GetAlignmentListener() override;
    void ShowGarbageClear() override;
    void ShowBuff(uint32_t kind, bool blob, uint32_t colourGroup) override;

private:
    rk::game::GameObjectHandle effect_;
};

}  // namespace app::ui
