#pragma once
#include <cstdint>

#include "src/game/gumo/gumo_types.h"
#include "src/game/mode/disable_button.h"
#include "src/ui/outgameobject/legacy_layout.h"

namespace rk::game {
class GameManager;
}

namespace Gumo {
namespace Player {
class GumoPlayerBase;
}
namespace Operate {
class GumoOperateBase;
}
}  // namespace Gumo

namespace Gumo::P2P {

class Field2PBase;

// The disabled-button mark of one display slot: the refused key's icon over the slot's falling
// piece, following the piece until its animation ends, the key is usable again, the game
// pauses or play stops.
class cDisableButtonObj final : public GameMode::DisableButton {
public:
    static constexpr const char* kProject = "ui_party_eff_disablebutton";
    static constexpr const char* kScene = "ui_party_eff_disablebutton";
    static constexpr const char* kLayer = "disablebutton";
    static constexpr const char* kIconCast = "buttonicon";
    static constexpr const char* kAnimation = "in";
    static constexpr uint8_t kDrawPriority = 73;

    // The maker the match scene registers: the mark drawn through the match's UI game.
    static GameMode::DisableButton* Make(TaskBase* mode, uint32_t seat);

    cDisableButtonObj(TaskBase* parent, uint32_t seat, rk::game::GameManager* game);
    ~cDisableButtonObj() override;

    bool Play(uint32_t iconPattern) override;
    void Update() override;
    // Puts the mark over the seat's falling piece (nothing without one).
    void Place();
    // The mark's centre on the screen over a blob piece's pivot cell of a field display.
    [[nodiscard]] static Vec2 PiecePoint(const Field2PBase& display, float column, float row, float pieceY);

    [[nodiscard]] OrvaniteScenePlayer* GetPlayer() const { return layout_.GetPlayer(); }
    [[nodiscard]] uint32_t GetSeat() const { return seat_; }

private:
    [[nodiscard]] Field2PBase* SeatDisplay() const;
    [[nodiscard]] const Player::GumoPlayerBase* SeatPlayer() const;
    // The seat's blob piece controller (null for a four-block player).
    [[nodiscard]] const Operate::GumoOperateBase* SeatOperate() const;
    [[nodiscard]] bool StaysShown() const;
    void Hide();

    app::ui::LegacyLayout layout_;
    uint32_t seat_;
};

}  // namespace Gumo::P2P
