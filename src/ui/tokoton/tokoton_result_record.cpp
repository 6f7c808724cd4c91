#include "src/ui/tokoton/tokoton_result_record.h"

#include <algorithm>

#include "src/game/state/game_state.h"

namespace app::ui::tokoton {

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
