#pragma once
#include <cstdint>

#include "src/game/gumo/field/gumo_field_base.h"

namespace Gumo::Field {

// The blob field of the party rules: blobs and items frozen in ice cannot be erased until
// the ice has been hit often enough. Every ice object is hit once in an extra resolution
// phase after each landing and after each garbage drop; ice that breaks frees the blob or
// item inside it, which may then join a chain.
class Ice : public GumoFieldBase {
public:
    static constexpr uint32_t kPhaseIce = 12;

    // Strength is the number of hits that break an ice object.
    Ice(Player::GumoPlayerBase* player, uint32_t width, uint32_t height, int32_t strength);

    Obj::GumoObjBase* CreateObject(int32_t column, int32_t row, uint32_t kind) override;
    void BeginResolve() override;
    void PhaseAllClearCheck() override;
    void PhaseOjamaCheck() override;
    void TurnStageStart() override;
    void RunPhases() override;
    virtual void CrackIce();

    int32_t GetIceStrength() const { return iceStrength_; }
    bool IsIceTurn() const { return iceTurn_ != 0; }
    bool IsIceHold() const { return iceHold_ != 0; }

private:
    void RunIcePhase();

    int32_t iceStrength_;
    uint8_t iceTurn_ = 0;
    uint8_t iceHold_ = 0;
};

}  // namespace Gumo::Field
