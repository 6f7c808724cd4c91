#include "src/ui/gamesetting/setting_exchange.h"

#include <cstring>

#include "src/game/rules/game_kind.h"
#include "src/ui/gamesetting/player_setup_fields.h"

namespace app::ui::PreGameSetting {
namespace {

using L = ShareRecordLayout;

constexpr uint32_t kTournamentScene = 37;
constexpr uint32_t kMatchScene = 16;
constexpr uint32_t kMixedMatchScene = 34;
constexpr uint32_t kSpecialScene = 7;
constexpr uint32_t kMixedSpecialScene = 36;
constexpr uint32_t kLessonScene = 1;
constexpr uint32_t kGroupMatchScene = 32;
constexpr uint32_t kGroupEndlessScene = 33;
constexpr uint32_t kGroupMixedScene = 35;
constexpr uint32_t kCharacterSelectScene = 8;
constexpr uint32_t kSkillTeamScene = 9;
constexpr uint32_t kSkillTournamentScene = 10;
constexpr uint32_t kBossTeamScene = 11;
constexpr uint32_t kGroupPlayers = 3;
constexpr int32_t kNoContext = -1;

bool IsMixedKind(int32_t gameKind) { return gameKind >= Gumo::kKindMixed7 && gameKind <= Gumo::kKindMixedActive; }

uint32_t GroupScene(int32_t gameKind) {
    if (IsMixedKind(gameKind)) return kGroupMixedScene;
    if (gameKind >= Gumo::kKindGumoVersusKlotan && gameKind <= Gumo::kKindSkillBattleBoss) return kGroupMatchScene;
    return kGroupEndlessScene;
}

}  // namespace

void WriteShareRecord(bool host, uint8_t handicap, bool ready, bool go, const SettingValueArray& values,
                      uint8_t* record) {
    record[L::kSenderKind] = host ? kSenderHost : kSenderGuest;
    record[L::kHandicap] = static_cast<uint8_t>(handicap & kHandicapMask);
    uint8_t flags = ready ? L::kReadyBit : 0;
    if (host && go) flags |= L::kGoBit;
    record[L::kFlags] = flags;
    if (!host) return;
    for (uint32_t slot = 0; slot < kSetSlotCount; ++slot) {
        record[L::kValues + slot * 2] = static_cast<uint8_t>(values[slot] & 0xFF);
        record[L::kValues + slot * 2 + 1] = static_cast<uint8_t>(values[slot] >> 8);
    }
}

MemberShare ReadShareRecord(const uint8_t* record, bool fromOwnerSlot, bool localIsHost, const SettingSet& items) {
    MemberShare share;
    const uint8_t level = static_cast<uint8_t>(record[L::kHandicap] & kHandicapMask);
    share.handicap = level > kMaxHandicap ? kMaxHandicap : level;
    share.ready = (record[L::kFlags] & L::kReadyBit) != 0;
    if (record[L::kSenderKind] != kSenderHost || !fromOwnerSlot || localIsHost) return share;
    SettingValueArray values{};
    for (uint32_t slot = 0; slot < kSetSlotCount; ++slot) {
        values[slot] = static_cast<uint16_t>(record[L::kValues + slot * 2] | (record[L::kValues + slot * 2 + 1] << 8));
        if (!IsValueAllowed(items[slot], values[slot])) return share;
    }
    share.fromHost = true;
    share.values = values;
    share.go = (record[L::kFlags] & L::kGoBit) != 0;
    return share;
}

bool IsValueAllowed(const SettingItemDef& def, uint16_t value) {
    if (def.itemId == kNoItem) return true;
    if (value == kValueNone) return (def.flags & SettingItemDef::kFlagNoneAfterRange) != 0;
    if (value == kValueSpecial) return (def.flags & SettingItemDef::kFlagSpecialAfterRange) != 0;
    const int16_t signedValue = static_cast<int16_t>(value);
    return signedValue >= def.minimum && signedValue <= def.maximum;
}

MatchSceneChoice ChooseMatchSceneId(int32_t playContext, int32_t gameKind, uint32_t playerCount) {
    MatchSceneChoice choice;
    if (playContext == Gumo::kContextTournament) {
        choice.scene = kTournamentScene;
        return choice;
    }
    if (playerCount >= kGroupPlayers) {
        choice.scene = GroupScene(gameKind);
        return choice;
    }
    const bool mixed = IsMixedKind(gameKind);
    switch (playContext) {
        case Gumo::kContextSpecialScene: choice.scene = kSpecialScene; break;
        case Gumo::kContextTeamBattle:
        case Gumo::kContextSpecialRules:
            choice.fixTwoPlayers = true;
            choice.scene = mixed ? kMixedSpecialScene : kSpecialScene;
            break;
        case Gumo::kContextLesson:
        case kNoContext: choice.scene = kLessonScene; break;
        default: choice.scene = mixed ? kMixedMatchScene : kMatchScene; break;
    }
    return choice;
}

uint32_t ChooseBackSceneId(int32_t playContext, int32_t gameKind) {
    if (gameKind == Gumo::kKindSkillBattle) {
        return playContext == Gumo::kContextTournament ? kSkillTournamentScene : kSkillTeamScene;
    }
    if (gameKind == Gumo::kKindSkillBattleBoss) return kBossTeamScene;
    return kCharacterSelectScene;
}

}  // namespace app::ui::PreGameSetting
