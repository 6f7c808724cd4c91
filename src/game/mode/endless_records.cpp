#include "src/game/mode/endless_records.h"

#include <algorithm>
#include <initializer_list>

#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/game/gumo/gumo_manager_interface.h"

namespace Gumo::GameMode {
namespace {

static_assert(sizeof(EndlessRecordBlock) <= sizeof(SaveMainBlock::endlessRecords));

enum class ResultField : uint8_t { A, B, C, D, C40 };
struct Key {
    ResultField field;
    bool smallerWins;
};

uint32_t Value(const EndlessResult& r, ResultField f) {
    switch (f) {
        case ResultField::A: return r.a;
        case ResultField::B: return r.b;
        case ResultField::C: return r.c;
        case ResultField::D: return r.d;
        case ResultField::C40: return std::min<uint32_t>(r.c, 40);
    }
    return 0;
}

// The first field that differs decides; equal in every compared field is not new.
bool IsBetter(const EndlessResult& result, const EndlessResult& stored, std::initializer_list<Key> order) {
    for (const Key& key : order) {
        const uint32_t mine = Value(result, key.field);
        const uint32_t theirs = Value(stored, key.field);
        if (mine == theirs) continue;
        return key.smallerWins ? mine < theirs : mine > theirs;
    }
    return false;
}

uint32_t PlayerCount() {
    if (const IManager* manager = IManager::GetCurrent()) return manager->GetPlayerCount();
    return GetPlayerCount();
}

bool Update(EndlessResult* stored, const EndlessResult& result, bool store, std::initializer_list<Key> order) {
    if (!IsBetter(result, *stored, order)) return false;
    if (PlayerCount() <= 1 || store) *stored = result;
    return true;
}

int32_t Kind() { return GetGameState()->gameKind; }

uint16_t Saturated(uint16_t value) { return value == 0xFFFF ? value : static_cast<uint16_t>(value + 1); }

}  // namespace

EndlessRecordBlock* GetEndlessRecordBlock() { return reinterpret_cast<EndlessRecordBlock*>(GetEndlessRecords()); }

bool UpdateKindRecord(const EndlessResult& result, int32_t gameKind) {
    if (GetGameState()->playContext != kContextTeamBattle) return false;
    int32_t entry = -1;
    if (gameKind >= kKindGumoVersusKlotan && gameKind <= kKindSkillBattle) entry = gameKind - 1;
    if (gameKind >= kKindMixed7 && gameKind <= kKindMixedActive) entry = 5;
    if (entry < 0) return false;
    return Update(&GetEndlessRecordBlock()->kinds[entry], result, true, {{ResultField::B, false}});
}

bool UpdateHandicapRecord(const EndlessResult& result, uint32_t handicap, bool store) {
    if (handicap >= EndlessRecordBlock::kHandicaps) return false;
    EndlessRecordBlock* block = GetEndlessRecordBlock();
    EndlessResult* table = nullptr;
    switch (Kind()) {
        case 11: table = block->normal; break;
        case 0: table = block->fever; break;
        case 10: table = block->small; break;
        default: return false;
    }
    return Update(&table[handicap], result, store,
                  {{ResultField::A, false}, {ResultField::B, false}, {ResultField::D, true}, {ResultField::C, false}});
}

bool UpdateMarathonRecord(const EndlessResult& result, bool store) {
    if (Kind() != 12) return false;
    return Update(&GetEndlessRecordBlock()->marathon, result, store,
                  {{ResultField::A, false}, {ResultField::B, true}, {ResultField::C, true}});
}

bool UpdateEndlessMarathonRecord(const EndlessResult& result, bool store) {
    if (Kind() != 12) return false;
    return Update(&GetEndlessRecordBlock()->endlessMarathon, result, store,
                  {{ResultField::A, false}, {ResultField::C, true}, {ResultField::B, true}});
}

bool UpdateLineRaceRecord(const EndlessResult& result, bool store) {
    if (Kind() != 13) return false;
    return Update(&GetEndlessRecordBlock()->lineRace, result, store,
                  {{ResultField::C40, false}, {ResultField::B, true}, {ResultField::A, false}});
}

bool UpdateTimeAttackRecord(const EndlessResult& result, bool store) {
    if (Kind() != 14) return false;
    return Update(&GetEndlessRecordBlock()->timeAttack, result, store, {{ResultField::A, false}, {ResultField::B, true}});
}

void CountMarathonPlay(bool cleared) {
    EndlessRecordBlock* block = GetEndlessRecordBlock();
    block->marathonPlays = Saturated(block->marathonPlays);
    if (cleared) block->marathonClears = Saturated(block->marathonClears);
}

}  // namespace Gumo::GameMode
