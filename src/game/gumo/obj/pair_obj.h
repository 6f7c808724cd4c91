#pragma once
#include "src/game/gumo/obj/gumo_obj_base.h"

namespace Gumo::Obj {

// A part of the falling piece. It belongs to the operate object, is never drawn as a field
// object, and becomes a grid object only when the field takes it over at the landing.
class PairObj : public GumoObjBase {
public:
    explicit PairObj(Field::GumoFieldBase* field);

    bool IsVisible() const override { return false; }
    bool IsPiece() const override { return true; }
    bool IsGridBlob() const override { return false; }
    bool CanLink() const override { return IsSettled(); }
    void StartControl(uint32_t kind, float x, float y) override;
    void RememberCell() override;
    int32_t GetRememberedRow() const override { return rememberedRow_; }
    int32_t GetRememberedColumn() const override { return rememberedColumn_; }
    void StartFlash(int32_t frame) override;
    void StartFlashOnce() override;
    void StepFlash(bool refresh) override;
    void StopFlash() override;
    void EndFlash() override { flashDone_ = 1; }
    bool IsFlashing() const override { return flashing_ && !flashDone_; }
    bool IsFlashDone() const override { return flashDone_ != 0; }
    int32_t GetFlashFrame() const override { return flashFrame_; }
    void SetPieceParam(float value) override { pieceParam_ = value; }
    float GetPieceParam() const override { return pieceParam_; }
    void SetPieceFlag(uint8_t flag) override { pieceFlag_ = flag; }
    bool GetPieceFlag() const override { return pieceFlag_ != 0; }
    void SetPartColor(uint32_t kind) override { SetPieceColor(kind); }
    void SetLandingY(float y) override { landingY_ = y; }
    void SetCollisionEnabled(bool on) override { collides_ = on ? 1 : 0; }
    bool IsBlockingPart() const override { return collides_ != 0; }
    float GetLandingY() const { return landingY_; }

private:
    uint8_t rememberedColumn_ = 0;
    uint8_t rememberedRow_ = 0;
    uint8_t flashing_ = 0;
    uint8_t flashDone_ = 0;
    int32_t flashFrame_ = 0;
    float pieceParam_ = -1.0f;
    uint8_t pieceFlag_ = 1;
    float landingY_ = -1.0f;
    uint8_t collides_ = 1;
};

}  // namespace Gumo::Obj
