#include "src/game/mode/rule_exchange_receiver.h"

#include <cstring>

#include "src/game/match/netplay/net_play.h"
#include "src/game/mode/gumo_game_mode.h"
#include "src/game/mode/rule_exchange_record.h"

namespace Gumo::GameMode {

bool RuleExchangeReceiver::FillStartRecord(uint8_t record[kRecordSize]) {
    RuleExchangeRecord exchange{};
    exchange.type = RuleExchangeRecord::kType;
    const bool complete = mode_->ExportRuleSettings(&exchange);
    static_assert(sizeof(exchange) == kRecordSize);
    std::memcpy(record, &exchange, kRecordSize);
    return complete;
}

void RuleExchangeReceiver::ApplyStartRecord(const uint8_t record[kRecordSize]) {
    RuleExchangeRecord exchange{};
    std::memcpy(&exchange, record, kRecordSize);
    (void)mode_->ImportRuleSettings(exchange);
}

void RuleExchangeReceiver::AttachToRelay() {
    if (NetPlay* relay = NetPlay::GetCurrent()) relay->SetModeReceiver(this);
}

void RuleExchangeReceiver::DetachFromRelay() {
    // The relay outlives the mode in a match; it must not hand a packet to a mode that is gone.
    if (NetPlay* relay = NetPlay::GetCurrent()) relay->SetModeReceiver(nullptr);
}

}  // namespace Gumo::GameMode
