#pragma once
#include <cstdint>

#include "src/system/app_message.h"

namespace app::ui::teamselect {

// The team select's own messages, sent to object layer 3; a posted copy keeps the payload.
template <uint32_t Id, typename T>
class TeamSelectMessage final : public app::fnd::AppMessage {
public:
    static constexpr uint32_t kId = Id;
    explicit TeamSelectMessage(const T& v) : app::fnd::AppMessage(Id), value(v) {}
    [[nodiscard]] rk::fnd::MessageAsyncHandler* Clone(qel::fnd::IAllocator* allocator) const override {
        return rk::fnd::CloneMessage(*this, allocator);
    }
    T value;
};

struct TimeUp {
    uint32_t player;
};
struct TouchPanel {
    uint32_t player;
    uint32_t part;
};
struct ChangeUsingDevice {
    uint32_t inputSlot;
    uint32_t playerValue;  // all ones without an input manager
    uint32_t deviceKind;   // 0 pad, 1 keyboard
};

using MsgTeamSelectTimeUp = TeamSelectMessage<8532, TimeUp>;
using MsgTeamSelectTouchPanel = TeamSelectMessage<8533, TouchPanel>;
using MsgTeamSelectChangeUsingDevice = TeamSelectMessage<8534, ChangeUsingDevice>;

// The object layer every team-select object lives on and messages are sent to.
inline constexpr int32_t kTeamSelectLayer = 3;

}  // namespace app::ui::teamselect
