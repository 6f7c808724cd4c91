#include "src/ui/abilityduel/ability_eff_view.h"

#include "src/overlay/gumo2p/field/gumo2p_field.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/ui/abilityduel/ui_ability_eff.h"

namespace app::ui {

AbilityEffView::AbilityEffView(UIAbilityEff* effect) : effect_(effect) {}

UIAbilityEff* AbilityEffView::GetEffect() const {
    return effect_.IsAlive() ? static_cast<UIAbilityEff*>(effect_.Get()) : nullptr;
}

Gumo::Vec2 AbilityEffView::ToFieldDisplay(Ability::SkillFieldPoint at) const {
    const UIAbilityEff* effect = GetEffect();
    const Gumo::P2P::cGumo2P* scene = Gumo::P2P::cGumo2P::GetInstance();
    const Gumo::P2P::Field2PBase* display =
        effect != nullptr && scene != nullptr ? scene->GetField(static_cast<int32_t>(effect->GetPlayer())) : nullptr;
    const Gumo::Vec2 cell = display != nullptr ? display->GetInnerRect().cellSize : Gumo::Vec2{};
    return {at.x * cell.x, at.y * cell.y};
}

void AbilityEffView::ClearColourChanges() {
    if (UIAbilityEff* effect = GetEffect()) effect->ResetAllEffects();
}

void AbilityEffView::ShowColourChange(uint32_t colour, uint32_t index, Ability::SkillFieldPoint at) {
    UIAbilityEff* effect = GetEffect();
    if (effect == nullptr) return;
    const Gumo::Vec2 point = ToFieldDisplay(at);
    effect->SetColorTypePattern(colour, index, point.x, point.y);
}

void AbilityEffView::ShowPairPartColour(uint32_t colour, uint32_t part, Ability::SkillFieldPoint at) {
    UIAbilityEff* effect = GetEffect();
    if (effect == nullptr) return;
    const Gumo::Vec2 point = ToFieldDisplay(at);
    effect->SetColorTypePattern2(colour, part, point.x, point.y);
}

void AbilityEffView::ShowObjectErase(uint32_t colour, uint32_t index, Ability::SkillFieldPoint at) {
    UIAbilityEff* effect = GetEffect();
    if (effect == nullptr) return;
    const Gumo::Vec2 point = ToFieldDisplay(at);
    effect->SetColorTypePattern3(colour, index, point.x, point.y);
}

void AbilityEffView::ShowPiece(int32_t kind, Ability::SkillFieldPoint at) {
    UIAbilityEff* effect = GetEffect();
    if (effect == nullptr || kind < 0) return;
    const Gumo::Vec2 point = ToFieldDisplay(at);
    effect->SetPieceTypePattern(static_cast<uint32_t>(kind), point.x, point.y);
}

void AbilityEffView::ShowLockOn(uint32_t rows) {
    if (UIAbilityEff* effect = GetEffect()) effect->SetLockOnPattern(rows);
}

void AbilityEffView::ShowSupport(uint32_t kind, Ability::SkillFieldPoint at) {
    UIAbilityEff* effect = GetEffect();
    if (effect == nullptr) return;
    const Gumo::Vec2 point = ToFieldDisplay(at);
    effect->PlaySupportEffect(kind, point.x, point.y);
}

Klotan::SlideListener* AbilityEffView::GetAlignmentListener() { return GetEffect(); }

void AbilityEffView::ShowGarbageClear() {
    if (UIAbilityEff* effect = GetEffect()) effect->PlayAtField();
}

// The skill rules show no boss skill here: a player's buffs take the players' badges.
void AbilityEffView::ShowBuff(uint32_t kind, bool blob, uint32_t colourGroup) {
    if (UIAbilityEff* effect = GetEffect()) effect->PlayBuff(kind, blob, false, colourGroup);
}

}  // namespace app::ui
