#include "src/game/gumo/obj/pair_obj.h"

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/gumo_sprite_table.h"

namespace Gumo::Obj {

PairObj::PairObj(Field::GumoFieldBase* field)
    : GumoObjBase(field, 0, 0, field ? field->GetLayoutKind() : 0) {}

void PairObj::StartControl(uint32_t kind, float x, float y) {
    fallGlow_ = 1.0f;
    SetPieceColor(kind);
    x_ = x;
    y_ = y;
    fallStartY_ = y;
    column_ = static_cast<int8_t>(static_cast<int32_t>(x) + 1);
    row_ = static_cast<int8_t>(static_cast<int32_t>(y) + 3);
    SetState(kObjFalling);
    RememberCell();
    flashing_ = 0;
    flashDone_ = 0;
    flashFrame_ = 0;
    SetVisible(false);
    pieceParam_ = -1.0f;
    pieceFlag_ = 1;
}

void PairObj::RememberCell() {
    rememberedColumn_ = static_cast<uint8_t>(column_);
    rememberedRow_ = static_cast<uint8_t>(row_);
}

void PairObj::StartFlash(int32_t frame) {
    flashing_ = 1;
    flashDone_ = 0;
    flashFrame_ = frame;
    const uint8_t offset = GetLinkedSpriteCell(21, static_cast<uint8_t>(frame < 0 ? 255 : frame > 255 ? 255 : frame));
    if (offset == 255) flashDone_ = 1;
    else spriteCell_ = static_cast<uint16_t>(GetObjSpriteCell(static_cast<int32_t>(kind_)) + offset);
}

void PairObj::StartFlashOnce() {
    if (flashing_) return;
    flashing_ = 1;
    flashFrame_ = 0;
}

void PairObj::StepFlash(bool refresh) {
    if (!flashing_ && !refresh) return;  // most parts most frames: nothing to show
    const uint16_t base = GetObjSpriteCell(static_cast<int32_t>(kind_));
    if (flashing_) {
        spriteCell_ = base;
        if (!flashDone_) {
            ++flashFrame_;
            const uint8_t offset = GetLinkedSpriteCell(21, static_cast<uint8_t>(flashFrame_ > 255 ? 255 : flashFrame_));
            if (offset == 255) flashDone_ = 1;
            else spriteCell_ = static_cast<uint16_t>(base + offset);
        }
        return;
    }
    IManager* manager = IManager::GetCurrent();
    const bool blink = manager && (manager->GetTickCount() & 8) != 0;
    spriteCell_ = static_cast<uint16_t>(base + (blink ? 25 : 0));
}

void PairObj::StopFlash() {
    flashing_ = 0;
    flashDone_ = 0;
    flashFrame_ = 0;
    spriteCell_ = GetObjSpriteCell(static_cast<int32_t>(kind_));
}

}  // namespace Gumo::Obj
