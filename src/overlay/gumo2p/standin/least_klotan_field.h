#pragma once
#include <cstdint>

#include "src/overlay/gumo2p/gumo2p_field.h"

// The field display of a four-block player in a scene whose program has not registered the
// four-block displays: it stands where the display goes, follows its rules field like every
// display and draws nothing.
namespace Gumo::P2P {

class LeastKlotanField final : public Field2PBase {
public:
    using Field2PBase::Field2PBase;

    void Update() override { RefreshFromRules(); }
    void ResetParts() override {}
    [[nodiscard]] const CellRect* GetCellTable() const override { return nullptr; }
    [[nodiscard]] const CellRect* GetCellTable2() const override { return nullptr; }
    [[nodiscard]] ResTex* GetSkinTexture() const override { return nullptr; }
    [[nodiscard]] uint32_t GetDrawStyle() const override { return 0; }
    [[nodiscard]] DrawList::Obj* GetPart() const override { return nullptr; }
};

}  // namespace Gumo::P2P
