#include "src/game/mode/ability/ability_klotan_think_view.h"

#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/gumo/think_interface.h"
#include "src/game/klotan/field/klotan_field_classic.h"
#include "src/game/klotan/klotan_mino.h"
#include "src/game/klotan/next/next_normal.h"
#include "src/game/klotan/player/klotan_player.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/rules/operation_input.h"

namespace Ability {

namespace {

constexpr int32_t kKlotanViewNoPiece = -1;
// Bytes of the four-block brain's plan record: the line count and the spin flag.
constexpr size_t kKlotanViewPlanLines = 13;
constexpr size_t kKlotanViewPlanSpin = 14;

int32_t KlotanViewTypeOf(const Klotan::KlotanPiece* piece) { return piece ? piece->GetType() : kKlotanViewNoPiece; }

const Klotan::Operate::IOperationBrain* KlotanViewBrainOf(const Gumo::Player::GumoPlayerBase* player) {
    if (!player || !player->HasThink()) return nullptr;
    return dynamic_cast<const Klotan::Operate::IOperationBrain*>(player->GetThink());
}

}  // namespace

Gumo::Player::GumoPlayerBase* AbilityKlotanThinkView::Player() const {
    Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    return manager ? manager->GetPlayerRaw(player_) : nullptr;
}

Klotan::Field::KlotanFieldClassic* AbilityKlotanThinkView::Field() const {
    Gumo::Player::GumoPlayerBase* player = Player();
    return player ? dynamic_cast<Klotan::Field::KlotanFieldClassic*>(player->GetField()) : nullptr;
}

const Klotan::KlotanPlayfield* AbilityKlotanThinkView::Playfield() const {
    const Klotan::Field::KlotanFieldClassic* field = Field();
    return field ? field->GetPlayfield() : nullptr;
}

int32_t AbilityKlotanThinkView::CurrentPieceType() const {
    const Klotan::Field::KlotanFieldClassic* field = Field();
    return field ? KlotanViewTypeOf(field->GetCurrentPiece()) : kKlotanViewNoPiece;
}

std::array<int32_t, 3> AbilityKlotanThinkView::NextPieceTypes() const {
    std::array<int32_t, 3> types{kKlotanViewNoPiece, kKlotanViewNoPiece, kKlotanViewNoPiece};
    const Gumo::Player::GumoPlayerBase* player = Player();
    const auto* next = player ? dynamic_cast<const Klotan::Next::Normal*>(player->GetNext()) : nullptr;
    if (!next) return types;
    for (size_t k = 0; k < types.size(); ++k) types[k] = next->GetEntry(static_cast<int32_t>(k));
    return types;
}

int32_t AbilityKlotanThinkView::HeldPieceType() const {
    const Klotan::Field::KlotanFieldClassic* field = Field();
    return field ? KlotanViewTypeOf(field->GetHeldPiece()) : kKlotanViewNoPiece;
}

int32_t AbilityKlotanThinkView::PlannedLines() const {
    const auto* player = dynamic_cast<const Klotan::Player::KlotanPlayer*>(Player());
    const auto* record = player ? static_cast<const uint8_t*>(player->GetThinkRecord()) : nullptr;
    return record ? record[kKlotanViewPlanLines] : -1;
}

bool AbilityKlotanThinkView::PlannedSpin() const {
    const auto* player = dynamic_cast<const Klotan::Player::KlotanPlayer*>(Player());
    const auto* record = player ? static_cast<const uint8_t*>(player->GetThinkRecord()) : nullptr;
    return record && (record[kKlotanViewPlanSpin] & 1) != 0;
}

bool AbilityKlotanThinkView::IsQuadReady() const {
    const Klotan::Operate::IOperationBrain* brain = KlotanViewBrainOf(Player());
    return brain && brain->IsQuadReady();
}

bool AbilityKlotanThinkView::HasSpinSlot() const {
    const Klotan::Operate::IOperationBrain* brain = KlotanViewBrainOf(Player());
    return brain && brain->HasSpinSlot();
}

}  // namespace Ability
