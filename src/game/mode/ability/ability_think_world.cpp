#include "src/game/mode/ability/ability_think_world.h"

#include <algorithm>

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/match/operate/gumo_operate_base.h"
#include "src/game/mode/ability/ability_hp_rate.h"
#include "src/game/mode/ability/ability_mode.h"
#include "src/game/param/ability_param.h"

namespace Ability {

namespace {

constexpr uint8_t kWorldNoSkill = 255;
constexpr uint32_t kWorldFirstGarbageKind = 6;
constexpr uint32_t kWorldLastGarbageKind = 7;

uint8_t WorldIndex(int32_t player) { return static_cast<uint8_t>(player & 1); }

}  // namespace

AbilityThinkWorld::AbilityThinkWorld(Gumo::GameMode::AbilityMode& mode, uint8_t player) : mode_(mode), player_(player) {}

Gumo::Player::GumoPlayerBase* AbilityThinkWorld::PlayerAt(int32_t player) const {
    Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    return manager ? manager->GetPlayerRaw(static_cast<uint32_t>(player & 1)) : nullptr;
}

const app::rfl::SkillParamOne* AbilityThinkWorld::GetSkillParam(uint8_t skillId) const {
    const app::rfl::AbilityParam* params = mode_.GetParams();
    if (!params || skillId >= std::size(params->skillParamOne)) return nullptr;
    return &params->skillParamOne[skillId];
}

ThinkSkillSlot AbilityThinkWorld::GetMemberSkill(int32_t player, int32_t slot) const {
    const app::rfl::BaseSkillData row = mode_.GetMemberSkill(WorldIndex(player), slot);
    ThinkSkillSlot out;
    out.skillId = row.element < 0 ? kWorldNoSkill : static_cast<uint8_t>(row.element);
    out.value1 = row.value1;
    out.slot = slot;
    return out;
}

bool AbilityThinkWorld::CanUseSkill(int32_t player, int32_t slot) const {
    GameMode::AbilityManager* manager = mode_.GetMember();
    return manager && manager->CanUseSkill(WorldIndex(player), slot);
}

bool AbilityThinkWorld::IsSkillBusy(int32_t player) const {
    const GameMode::AbilityManager* manager = mode_.GetMember();
    return manager && manager->IsSkillBusy(WorldIndex(player));
}

int32_t AbilityThinkWorld::GetComputerLevel(int32_t player) const {
    Gumo::IManager* manager = Gumo::IManager::GetCurrent();
    const GameState::PlayerSetup* setup = manager ? manager->GetPlayerSetup(WorldIndex(player)) : nullptr;
    return setup ? static_cast<int32_t>(Gumo::GameMode::GetComputerLevel(*setup)) : 0;
}

float AbilityThinkWorld::GetHpRatio(int32_t player) const {
    const GameMode::AbilityManager* manager = mode_.GetMember();
    return manager ? manager->GetHpRatio(WorldIndex(player)) : 0.0f;
}

float AbilityThinkWorld::GetMpRatio(int32_t player) const {
    const GameMode::AbilityManager* manager = mode_.GetMember();
    return manager ? manager->GetMpRatio(WorldIndex(player)) : 0.0f;
}

int32_t AbilityThinkWorld::GetHp(int32_t player) const {
    const GameMode::AbilityManager* manager = mode_.GetMember();
    return manager ? static_cast<int32_t>(manager->GetHp(WorldIndex(player))) : 0;
}

int32_t AbilityThinkWorld::GetMaxHp(int32_t player) const {
    const GameMode::AbilityManager* manager = mode_.GetMember();
    return manager ? static_cast<int32_t>(manager->Status(WorldIndex(player)).maxHp) : 0;
}

int32_t AbilityThinkWorld::GetPendingDamage(int32_t player) const {
    return GetDamageAfterOffset(player, 0);
}

int32_t AbilityThinkWorld::GetDamageAfterOffset(int32_t player, uint32_t offset) const {
    const GameMode::AbilityManager* manager = mode_.GetMember();
    if (!manager) return 0;
    const int64_t damage = GetQueuedDamage(*manager, WorldIndex(player), PlayerAt(player), offset);
    return static_cast<int32_t>(std::min<int64_t>(damage, INT32_MAX));
}

uint32_t AbilityThinkWorld::GetCurrentGaugeDue(int32_t player) const {
    const Gumo::Player::GumoPlayerBase* p = PlayerAt(player);
    return p ? p->GetCurrentGaugeDue() : 0;
}

bool AbilityThinkWorld::IsBlobPlayer(int32_t player) const { return !mode_.IsKlotanSide(WorldIndex(player)); }

uint32_t AbilityThinkWorld::GetChainCount(int32_t player) const {
    const Gumo::Player::GumoPlayerBase* p = PlayerAt(player);
    const Gumo::Field::GumoFieldBase* field = p ? p->GetField() : nullptr;
    return field ? field->GetChainCount() : 0;
}

// The field's running chain: while it is not 0 the opponent's chain is still going.
uint32_t AbilityThinkWorld::GetChainStepCounter(int32_t player) const { return GetChainCount(player); }

bool AbilityThinkWorld::HasDebuff(int32_t player) const {
    const GameMode::AbilityManager* manager = mode_.GetMember();
    return manager && manager->HasDebuff(WorldIndex(player));
}

const SkillCellReader& AbilityThinkWorld::Cells() const {
    const Gumo::Player::GumoPlayerBase* p = PlayerAt(player_);
    const Gumo::Field::GumoFieldBase* field = p ? p->GetField() : nullptr;
    // The reader follows the player's field (a chance field may stand in for a while).
    if (field != cellsField_) {
        cells_ = field ? std::make_unique<GumoSkillCells>(*field) : nullptr;
        cellsField_ = field;
    }
    static const struct EmptyCells final : SkillCellReader {
        int32_t Columns() const override { return 0; }
        int32_t Rows() const override { return 0; }
        uint32_t SettledKind(int32_t, int32_t) const override { return 0; }
    } kNoCells;
    if (!cells_) return kNoCells;
    return *cells_;
}

uint32_t AbilityThinkWorld::GetBlobCount() const {
    const Gumo::Player::GumoPlayerBase* p = PlayerAt(player_);
    const Gumo::Field::GumoFieldBase* field = p ? p->GetField() : nullptr;
    return field ? field->GetBlobCount() : 0;
}

uint32_t AbilityThinkWorld::GetOjamaCount() const {
    const SkillCellReader& cells = Cells();
    uint32_t count = 0;
    for (int32_t column = 0; column < cells.Columns(); ++column) {
        for (int32_t row = 0; row < cells.Rows(); ++row) {
            const uint32_t kind = cells.SettledKind(column, row);
            if (kind >= kWorldFirstGarbageKind && kind <= kWorldLastGarbageKind) ++count;
        }
    }
    return count;
}

bool AbilityThinkWorld::IsFallingPairOfColour(uint32_t colour) const {
    const Gumo::Player::GumoPlayerBase* p = PlayerAt(player_);
    const auto* operate = p ? dynamic_cast<const Gumo::Operate::GumoOperateBase*>(p->GetOperate()) : nullptr;
    const Gumo::Next::Piece* piece = operate ? operate->GetPieceInfo() : nullptr;
    return piece && piece->colour[0] == colour && piece->colour[1] == colour;
}

bool AbilityThinkWorld::HasThink() const {
    const Gumo::Player::GumoPlayerBase* p = PlayerAt(player_);
    return p && p->HasThink();
}

uint32_t AbilityThinkWorld::GetUserColour(int32_t slot) const { return mode_.GetUserColour(player_, slot); }

std::unique_ptr<ThinkSkillBase> MakeThinkSkill(Gumo::Player::GumoPlayerBase& player, AbilityThinkWorld& world,
                                               uint32_t seed) {
    if (!player.HasThink()) return nullptr;
    auto brain = std::make_unique<GumoThinkSkill>(player.GetPlayerIndex(), seed);
    brain->SetWorld(&world);
    brain->SetView(&world);
    return brain;
}

}  // namespace Ability
