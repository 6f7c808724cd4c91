#include "src/game/match/manager/tokoton_result_record.h"

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/rules/game_kind.h"

namespace Gumo {
namespace {

// -1: a ranks first, 1: b ranks first, 0: the rule does not tell them apart.
int32_t ResultRecordPrefer(bool aHas, bool bHas) { return aHas == bHas ? 0 : (aHas ? -1 : 1); }
template <typename T>
int32_t ResultRecordHigher(T a, T b) { return a == b ? 0 : (a > b ? -1 : 1); }
template <typename T>
int32_t ResultRecordLower(T a, T b) { return a == b ? 0 : (a < b ? -1 : 1); }

bool ResultRecordIsEndlessKind(int32_t kind) { return IsEndlessKind(kind); }
bool ResultRecordCountsLines(int32_t kind) { return kind == kKindMarathon || kind == kKindLineRace; }
bool ResultRecordIsFourBlock(int32_t kind) { return kind >= kKindMarathon && kind <= kKindTimeAttack; }

}  // namespace

bool BuildTokotonResultRecord(TokotonResultRecord* record, const Player::GumoPlayerBase* player, int32_t gameKind) {
    if (record == nullptr || player == nullptr || !ResultRecordIsEndlessKind(gameKind)) return false;
    const Field::GumoFieldBase* field = player->GetField();
    const Score::IBase* score = player->GetScore();
    TokotonResultRecord built;
    built.position = player->GetDisplayPosition();
    built.playFrames = player->GetElapsedFrames();
    built.level = field != nullptr ? field->GetFallLevel() : 0;
    built.over = player->IsFieldOver() ? 1 : 0;
    const bool timeUp = field != nullptr && field->IsTimeUp();
    built.timedOut = timeUp ? 1 : 0;
    built.finished = built.over != 0 ? 0 : ((player->IsFinished() || timeUp) ? 1 : 0);
    if (ResultRecordCountsLines(gameKind) && player->GetEndFlag() != 0) built.timedOut = 1;
    if (ResultRecordIsFourBlock(gameKind)) {
        built.count = score != nullptr ? score->GetExtraTotal() : 0;
        built.score = score != nullptr ? score->GetScore() : 0;
    } else {
        built.count = score != nullptr ? score->GetTotalErased() : 0;
        built.score = score != nullptr ? score->GetFinalScore() : 0;
    }
    *record = built;
    return true;
}

bool IsBetterResultGumo(const TokotonResultRecord& a, const TokotonResultRecord& b) {
    for (const int32_t rule : {ResultRecordPrefer(a.over == 0, b.over == 0),
                               ResultRecordPrefer(a.timedOut != 0, b.timedOut != 0), ResultRecordHigher(a.score, b.score),
                               ResultRecordHigher(a.level, b.level),
                               a.over != 0 && b.over != 0 ? ResultRecordHigher(a.playFrames, b.playFrames) : 0,
                               ResultRecordHigher(a.count, b.count)}) {
        if (rule != 0) return rule < 0;
    }
    return false;
}

bool IsBetterResultLines(const TokotonResultRecord& a, const TokotonResultRecord& b) {
    const bool bothFinished = a.finished != 0 && b.finished != 0;
    for (const int32_t rule : {ResultRecordPrefer(a.over == 0, b.over == 0),
                               ResultRecordPrefer(a.finished != 0, b.finished != 0),
                               ResultRecordPrefer(a.timedOut != 0, b.timedOut != 0),
                               bothFinished ? ResultRecordLower(a.playFrames, b.playFrames) : ResultRecordHigher(a.count, b.count),
                               ResultRecordHigher(a.score, b.score)}) {
        if (rule != 0) return rule < 0;
    }
    return false;
}

bool IsBetterResultUltra(const TokotonResultRecord& a, const TokotonResultRecord& b) {
    for (const int32_t rule : {ResultRecordPrefer(a.over == 0, b.over == 0),
                               ResultRecordPrefer(a.timedOut != 0, b.timedOut != 0), ResultRecordHigher(a.score, b.score),
                               ResultRecordLower(a.count, b.count)}) {
        if (rule != 0) return rule < 0;
    }
    return false;
}

ResultOrdering OrderingOfKind(int32_t gameKind) {
    if (ResultRecordCountsLines(gameKind)) return &IsBetterResultLines;
    if (gameKind == kKindTimeAttack) return &IsBetterResultUltra;
    return &IsBetterResultGumo;
}

bool IsResultTieOfKind(int32_t gameKind, const TokotonResultRecord& a, const TokotonResultRecord& b) {
    if (!ResultRecordIsEndlessKind(gameKind)) return false;
    const ResultOrdering better = OrderingOfKind(gameKind);
    return !better(a, b) && !better(b, a);
}

}  // namespace Gumo
