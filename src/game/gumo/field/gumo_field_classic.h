#pragma once
#include "src/game/gumo/field/gumo_field_base.h"

namespace Gumo::Field {

// The blob field of the classic rules: its own fall constants and object classes, the low
// chain-cue mapping, an all-clear whenever the field is empty, the all-clear bonus as score,
// per-column garbage falls and the simpler free-cell settling.
class GumoFieldClassic : public GumoFieldBase {
public:
    GumoFieldClassic(Player::GumoPlayerBase* player, uint32_t width, uint32_t height);

    bool IsSupported(Obj::GumoObjBase* obj) const final;
    Obj::GumoObjBase* DropPieceObject(Obj::GumoObjBase* part, uint32_t index) final;
    void PlayCueOnce(int32_t column, int32_t row, float strength, uint32_t cue) final;
    uint32_t GetChainCueDefault(uint32_t n) const final { return GetChainCueLow(n); }
    Obj::GumoObjBase* CreateObject(int32_t column, int32_t row, uint32_t kind) final;
    [[nodiscard]] std::span<const std::size_t> CellObjectSizes() const final;
    void ScoreChainStep() final;
    void OnAllClear() override;
    void PhaseAllClearCheck() override;
    void ResolveObjInColumn(Obj::GumoObjBase* obj, bool bind) final { SettleObjInFreeCell(obj, bind); }

    // The per-column acceleration of a classic garbage fall (column 1..).
    static float OjamaFallAccel(int32_t column);
    Obj::GumoObjBase* ApplyOjamaFallPower(int32_t column, uint32_t kind, uint32_t landingCue, int32_t power,
                                          uint32_t index) override;
};

}  // namespace Gumo::Field
