#pragma once
#include <cstdint>
#include <vector>

#include "src/game/match/manager/tokoton_result_record.h"

namespace app::ui::tokoton {

// The record and its orderings belong to the match rules, which rank the same records at the
// end of an endless match; the lists use them under their own names.
using Gumo::BuildTokotonResultRecord;
using Gumo::IsBetterResultGumo;
using Gumo::IsBetterResultLines;
using Gumo::IsBetterResultUltra;
using Gumo::IsResultTieOfKind;
using Gumo::OrderingOfKind;
using Gumo::ResultOrdering;
using Gumo::TokotonResultRecord;

// As `IsResultTieOfKind`, with the game kind of the match settings.
[[nodiscard]] bool IsResultTie(const TokotonResultRecord& a, const TokotonResultRecord& b);

// Sorts the records best first (stable, so tied records keep their order) and writes their
// ranks: two players share rank 0 when tied; more players are ranked by competition (1, 2, 2,
// 4 as 0, 1, 1, 3), the rank at most `lastRank`.
void RankTokotonRecords(int32_t gameKind, std::vector<TokotonResultRecord>* records, uint8_t lastRank);

}  // namespace app::ui::tokoton
