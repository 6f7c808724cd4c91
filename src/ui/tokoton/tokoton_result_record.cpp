#include "src/ui/tokoton/tokoton_result_record.h"

#include <algorithm>

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"

namespace app::ui::tokoton {
namespace {

// -1: a ranks first, 1: b ranks first, 0: the rule does not tell them apart.
int32_t ResultRecordPrefer(bool aHas, bool bHas) { return aHas == bHas ? 0 : (aHas ? -1 : 1); }
template <typename T>
int32_t ResultRecordHigher(T a, T b) { return a == b ? 0 : (a > b ? -1 : 1); }
template <typename T>
int32_t ResultRecordLower(T a, T b) { return a == b ? 0 : (a < b ? -1 : 1); }

bool ResultRecordIsEndlessKind(int32_t kind) { return Gumo::IsEndlessKind(kind); }
bool ResultRecordCountsLines(int32_t kind) { return kind == Gumo::kKindMarathon || kind == Gumo::kKindLineRace; }
bool ResultRecordIsFourBlock(int32_t kind) { return kind >= Gumo::kKindMarathon && kind <= Gumo::kKindTimeAttack; }

}  // namespace

bool BuildTokotonResultRecord(TokotonResultRecord* record, const Gumo::Player::GumoPlayerBase* player, int32_t gameKind) {
    if (record == nullptr || player == nullptr || !ResultRecordIsEndlessKind(gameKind)) return false;
    const Gumo::Field::GumoFieldBase* field = player->GetField();
    const Gumo::Score::IBase* score = player->GetScore();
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
    if (gameKind == Gumo::kKindTimeAttack) return &IsBetterResultUltra;
    return &IsBetterResultGumo;
}

bool IsResultTieOfKind(int32_t gameKind, const TokotonResultRecord& a, const TokotonResultRecord& b) {
    if (!ResultRecordIsEndlessKind(gameKind)) return false;
    const ResultOrdering better = OrderingOfKind(gameKind);
    return !better(a, b) && !better(b, a);
}

bool IsResultTie(const TokotonResultRecord& a, const TokotonResultRecord& b) {
    return IsResultTieOfKind(GameState::Get().matchSettings.gameKind, a, b);
}

void RankTokotonRecords(int32_t gameKind, std::vector<TokotonResultRecord>* records, uint8_t lastRank) {
    if (records == nullptr || records->empty()) return;
    const ResultOrdering better = OrderingOfKind(gameKind);
    std::stable_sort(records->begin(), records->end(), better);
    std::vector<TokotonResultRecord>& list = *records;
    list[0].rank = 0;
    if (list.size() == 2) {
        list[1].rank = IsResultTieOfKind(gameKind, list[0], list[1]) ? 0 : 1;
        return;
    }
    uint32_t rank = 0;
    uint32_t tieRun = 0;
    for (size_t i = 1; i < list.size(); ++i) {
        if (IsResultTieOfKind(gameKind, list[i - 1], list[i])) {
            ++tieRun;
        } else {
            rank = std::min<uint32_t>(rank + tieRun + 1, lastRank);
            tieRun = 0;
        }
        list[i].rank = static_cast<uint8_t>(rank);
    }
}

}  // namespace app::ui::tokoton
