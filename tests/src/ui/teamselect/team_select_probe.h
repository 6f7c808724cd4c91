#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/message/message.h"
#include "engine/framework/game/game_object.h"
#include "src/ui/teamselect/team_select_messages.h"

namespace app::ui::teamselect::test {

// An object on the team select's layer that notes every message sent there.
class LayerProbe final : public rk::game::GameObject {
public:
    explicit LayerProbe(qel::fnd::IAllocator* allocator) : GameObject(allocator) { SetLayer(kTeamSelectLayer); }
    bool DispatchMessage(rk::fnd::Message& message) override {
        ids.push_back(message.GetId());
        if (message.GetId() == MsgTeamSelectTimeUp::kId) {
            players.push_back(static_cast<const MsgTeamSelectTimeUp&>(message).value.player);
        }
        if (message.GetId() == MsgTeamSelectTouchPanel::kId) {
            const auto& touch = static_cast<const MsgTeamSelectTouchPanel&>(message);
            touches.push_back(touch.value.part);
        }
        return true;
    }
    [[nodiscard]] uint32_t Count(uint32_t id) const {
        uint32_t n = 0;
        for (const uint32_t seen : ids) n += seen == id ? 1u : 0u;
        return n;
    }
    std::vector<uint32_t> ids;
    std::vector<uint32_t> players;
    std::vector<uint32_t> touches;
};

}  // namespace app::ui::teamselect::test
