#pragma once
#include <cstdint>

#include "src/game/match/replay/replay_header.h"

namespace Gumo::Replay {

// The few rule values of a game kind that a replay keeps in its header, copied from the
// mode's rule-settings record R of that kind (null writes nothing). The record is read by
// byte position, as the modes lay it out.
void WriteModeRuleSummary(uint8_t gameKind, const uint8_t* ruleSettings, uint32_t size,
                          Header& header);
// Writes the kept values back into a rule-settings record of the same kind; fields the header
// keeps as flags come back as 0 or 1.
void ReadModeRuleSummary(const Header& header, uint8_t* ruleSettings, uint32_t size);

// A summary field that holds what no recorder writes.
struct ModeRuleProblem {
    const char* field = nullptr;
    uint32_t value = 0;
    const char* expected = nullptr;
};
// Checks the summary against what WriteModeRuleSummary keeps for the header's game kind: a
// field the kind does not keep is 0, a flag is 0 or 1, and the blob fields' garbage kind
// names a garbage object. True when it may be read back; otherwise the problem says why.
[[nodiscard]] bool CheckModeRuleSummary(const Header& header, ModeRuleProblem* problem);

}  // namespace Gumo::Replay
