#pragma once
#include <cstdint>

#include "src/overlay/gumo2p/gumo2p_field.h"

// The four-block field display until the four-block displays exist: it stands where the
// display of a four-block player goes, follows its rules field like every display and
// draws nothing.
namespace Klotan::P2P {

class Field2P final : public Gumo::P2P::Field2PBase {
public:
    using Field2PBase::Field2PBase;

    void Update() override { RefreshFromRules(); }
    void ResetParts() override {}
    [[nodiscard]] const Gumo::P2P::CellRect* GetCellTable() const override { return nullptr; }
    [[nodiscard]] const Gumo::P2P::CellRect* GetCellTable2() const override { return nullptr; }
    [[nodiscard]] ResTex* GetSkinTexture() const override { return nullptr; }
    [[nodiscard]] uint32_t GetDrawStyle() const override { return 0; }
    [[nodiscard]] DrawList::Obj* GetPart() const override { return nullptr; }
};

}  // namespace Klotan::P2P
