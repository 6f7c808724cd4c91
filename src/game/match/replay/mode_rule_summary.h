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

}  // namespace Gumo::Replay
