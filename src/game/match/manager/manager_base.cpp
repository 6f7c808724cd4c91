#include "src/game/match/manager/manager_base.h"

#include "src/game/rules/game_kind.h"
#include "src/game/rules/match_context.h"
#include <cstring>

#include "src/game/state/game_state.h"
#include "src/game/state/story_stage_layout.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/player/gumo_player_base.h"

namespace Gumo {
namespace {

uint16_t ReadU16(const uint8_t* bytes, size_t offset) {
    return static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

uint32_t ReadU32(const uint8_t* bytes, size_t offset) {
    return static_cast<uint32_t>(bytes[offset]) | (static_cast<uint32_t>(bytes[offset + 1]) << 8) |
           (static_cast<uint32_t>(bytes[offset + 2]) << 16) | (static_cast<uint32_t>(bytes[offset + 3]) << 24);
}

void WriteU16(RuleBlock* rules, size_t offset, uint16_t value) {
    uint8_t* bytes = reinterpret_cast<uint8_t*>(rules);
    bytes[offset] = static_cast<uint8_t>(value);
    bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
}

}  // namespace

ManagerBase::ManagerBase(uint16_t group, TaskBase* parent) : TaskBase(group, parent) {
    MatchContext::Current().managerBase = this;
    IManager::SetCurrent(this);
}

ManagerBase::~ManagerBase() {
    if (MatchContext::Current().managerBase == this) MatchContext::Current().managerBase = nullptr;
    if (IManager::GetCurrent() == this) IManager::SetCurrent(nullptr);
}

ManagerBase* ManagerBase::GetCurrent() { return MatchContext::Current().managerBase; }

void ManagerBase::ClearPlayerCountersA() { std::memset(countersA_, 0, sizeof(countersA_)); }
void ManagerBase::ClearPlayerCountersB() { std::memset(countersB_, 0, sizeof(countersB_)); }

void ManagerBase::AdjustStoryRules(RuleBlock* rules) {
    const GameState::MatchSettings* settings = GetGameState();
    if (!rules || settings->playContext != kContextStory || !IsEndlessKind(settings->gameKind)) return;
    const int32_t kind = settings->gameKind;
    rules->flags &= ~0x400000u;
    if (kind != kKindSmall) rules->flags &= ~0x1000u;
    rules->flags |= 0x70u;
    WriteU16(rules, 8, 0xFFFF);
    WriteU16(rules, 40, 1);
    uint8_t* bytes = reinterpret_cast<uint8_t*>(rules);
    bytes[58] = 1;
    bytes[59] = 10;
    for (size_t i = 60; i <= 66; ++i) bytes[i] = 0;
    // The goal the fields test comes with the stage the match plays; without it the target
    // would stay the rule set's own and a story goal would count as reached at once.
    uint32_t target = 0;
    if (link_->GetStageGoalTarget(&target)) rules->goalTarget = target;
    const uint8_t* stage = GetCurrentAdventureStage();
    if (!stage) return;
    rules->goalTarget = ReadU32(stage, StoryStageLayout::kFirstClearNorma);
    const uint16_t value = ReadU16(stage, StoryStageLayout::kClearLimit);
    // The four-block challenges start at the player's own four-block falling speed.
    const uint8_t fourBlockLevel = stage[StoryStageLayout::kPlayerFallLevel + 1];
    switch (kind) {
        case 0: bytes[66] = static_cast<uint8_t>(value); break;
        case 10:
        case 11:
            rules->flags |= 0x4000u;
            WriteU16(rules, 64, value);
            break;
        case 12:
        case 13:
            bytes[58] = fourBlockLevel;
            WriteU16(rules, 60, value);
            break;
        case 14:
            bytes[58] = fourBlockLevel;
            WriteU16(rules, 62, value);
            break;
        default: break;
    }
}

void ManagerBase::ApplyStoryFieldSettings() {
    if (GetGameState()->playContext != kContextStory) return;
    const bool viewing = IsReplayPlayback();
    const uint8_t* stage = GetCurrentAdventureStage();
    const bool swap = GetGameKind() == kKindSwap;
    for (uint32_t i = 0; i < GetPlayerCount() && i < 4; ++i) {
        const GameState::PlayerSetup* setup = GetPlayerSetup(i);
        StoryFallLevels levels;
        if (viewing) {
            if (!link_->GetRecordedStoryFallLevels(i, &levels.blob, &levels.klotan)) continue;
        } else {
            if (!stage) continue;
            // The two sides of a swap slot share the slot's setup: either side being a computer
            // is the slot being one, and both sides then play the computer's pair.
            const bool computer = setup && ((setup->control >> 3) & 0xF) != 0;
            const size_t pair = computer ? StoryStageLayout::kComputerFallLevel : StoryStageLayout::kPlayerFallLevel;
            levels = {stage[pair], stage[pair + 1]};
            link_->RecordStoryFallLevels(i, levels.blob, levels.klotan);
        }
        if (swap) {
            SetStoryFallLevel(GetPlayer(i, kSwapBlobSide), levels.blob);
            SetStoryFallLevel(GetPlayer(i, kSwapKlotanSide), levels.klotan);
        } else {
            // A seat of the four-block rules plays the pair's four-block level.
            const bool klotanSeat = setup && (setup->klotLevel & 0x4000) != 0;
            SetStoryFallLevel(GetPlayer(i, kSwapBlobSide), klotanSeat ? levels.klotan : levels.blob);
        }
    }
}

void ManagerBase::SetStoryFallLevel(Player::GumoPlayerBase* player, uint8_t level) {
    if (player && player->GetField()) player->GetField()->SetFallLevel(level);
}

}  // namespace Gumo
