#include "src/overlay/replay/battle_history_source.h"

#include <algorithm>

#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/match/replay/replay_player.h"
#include "src/game/state/game_state.h"

namespace Gumo::P2P {
namespace {

// The log keeps a piece's age in eighths of a frame count.
constexpr uint8_t kHistoryFirstBlockKind = 10;
constexpr uint8_t kHistoryLastBlockKind = 18;
constexpr uint8_t kHistoryFirstMixKind = 23;
constexpr uint8_t kHistoryLastMixKind = 28;
constexpr uint8_t kHistoryItemKind = 21;
constexpr uint8_t kHistorySkillKind = 22;
// Setup control bits 3 to 6 name the computer that plays a seat.
constexpr uint16_t kHistoryComputerBits = 0x78;
constexpr uint32_t kHistoryMaxPlayers = 4;
// The setup word's bit that dresses the character in its other costume.
constexpr uint16_t kHistoryCostumeBit = 0x8000;

bool IsHistoryBlockKind(uint8_t kind) { return kind >= kHistoryFirstBlockKind && kind <= kHistoryLastBlockKind; }
bool IsHistoryMixKind(uint8_t kind) { return kind >= kHistoryFirstMixKind && kind <= kHistoryLastMixKind; }

}  // namespace

// The unpacked record keeps the fields where the log's packing put them: the piece's age in
// the frame field, the block attribute where the four-block and mixed kinds keep it, the
// second count of the mixed kinds in the last field, the skill and its user in the byte pair.
BattleHistoryEvent ToBattleHistoryEvent(const ActionRecord& unpacked, uint32_t sincePrevious, int32_t base) {
    BattleHistoryEvent event;
    const uint8_t kind = unpacked.kind;
    event.kind = kind;
    event.player = unpacked.playerIndex;
    event.frame = base + static_cast<int32_t>(sincePrevious);
    const int32_t age = kind == kHistorySkillKind ? 0 : static_cast<int32_t>(unpacked.frame);
    event.startFrame = std::max(event.frame - age, 0);
    event.a = kind == kHistorySkillKind ? 0 : static_cast<int32_t>(unpacked.value);
    event.b = static_cast<int32_t>(unpacked.chainLength);
    const bool blockAttribute = IsHistoryBlockKind(kind) || (IsHistoryMixKind(kind) && kind != 23 && kind != 25);
    event.patternBits = blockAttribute ? 0 : unpacked.colourBits;
    event.blockAttribute = blockAttribute ? unpacked.extra[2] : 0;
    event.spinKind = kind == kHistoryItemKind ? 0 : unpacked.extra[1];
    event.item = kind == kHistoryItemKind ? unpacked.extra[3] : 0;
    event.lineCount = IsHistoryMixKind(kind) ? 0 : unpacked.extra[0];
    event.c = IsHistoryMixKind(kind) ? static_cast<int32_t>(unpacked.zero) : 0;
    event.skill = kind == kHistorySkillKind ? unpacked.extra[4] : 0;
    event.character = kind == kHistorySkillKind ? unpacked.extra[5] : 0;
    return event;
}

// Entries of a seat past the match's four are not the history's; every other seat's frames
// run on from its own previous entry.
bool ReplayBattleHistorySource::ReadEvents(std::vector<BattleHistoryEvent>* events) const {
    events->clear();
    const Replay::Player* player = Replay::Player::GetCurrent();
    if (player == nullptr || !player->IsLoaded()) return false;
    const uint32_t count = player->GetActionLogCount();
    int32_t previous[kHistoryMaxPlayers] = {};
    events->reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        ActionRecord record{};
        record.kind = BattleHistoryTimeline::kChain;
        uint32_t since = 0;
        if (!player->GetActionLog(i, &record, &since) || record.playerIndex >= kHistoryMaxPlayers) continue;
        const BattleHistoryEvent event = ToBattleHistoryEvent(record, since, previous[record.playerIndex]);
        previous[record.playerIndex] = event.frame;
        events->push_back(event);
    }
    return true;
}

uint32_t ReplayBattleHistorySource::GetPlayerCount() const {
    const Manager* manager = Manager::GetCurrent();
    return manager != nullptr ? manager->GetPlayerCount() : GameState::Get().matchSettings.playerCount;
}

int32_t ReplayBattleHistorySource::GetGameKind() const {
    const Manager* manager = Manager::GetCurrent();
    return manager != nullptr ? manager->GetGameKind() : 0;
}

int32_t ReplayBattleHistorySource::GetLocalFrame() const {
    Manager* manager = Manager::GetCurrent();
    if (manager == nullptr) return 0;
    const Player::GumoPlayerBase* local = manager->GetPlayer(GameState::Get().matchSettings.localPlayerIndex, 0);
    return local != nullptr ? static_cast<int32_t>(local->GetFrameCount()) : 0;
}

bool ReplayBattleHistorySource::IsMatchPlaying() const {
    const Manager* manager = Manager::GetCurrent();
    return manager != nullptr && manager->IsPlaying();
}

bool ReplayBattleHistorySource::IsComputer(uint32_t player) const {
    if (player >= GameState::kPlayerCount) return false;
    return (GameState::Get().playerSetups[player].control & kHistoryComputerBits) != 0;
}

bool ReplayBattleHistorySource::IsAlternateCostume(uint32_t player) const {
    if (player >= GameState::kPlayerCount) return false;
    return (GameState::Get().playerSetups[player].klotLevel & kHistoryCostumeBit) != 0;
}

bool ReplayBattleHistorySource::IsOverlayRequested() const {
    const Replay::Player* player = Replay::Player::GetCurrent();
    return player != nullptr && player->IsOverlayShown();
}

void ReplayBattleHistorySource::SeekToFrame(int32_t frame) {
    Replay::Player* player = Replay::Player::GetCurrent();
    if (player != nullptr) player->StartSeek(static_cast<uint32_t>(std::max(frame, 1)), 0);
}

}  // namespace Gumo::P2P
