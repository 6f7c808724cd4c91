#include "src/overlay/gumo2p/field_gumo_2p.h"

#include <cmath>

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_rule_block.h"
#include "src/game/gumo/obj/gumo_obj_base.h"
#include "src/game/gumo/operate_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/match/operate/gumo_operate_base.h"
#include "src/game/match/operate/operation_byte.h"
#include "src/graphic/graphic.h"
#include "src/overlay/gumo2p/field_bg_2p.h"
#include "src/overlay/gumo2p/gumo2p_field.h"
#include "src/overlay/gumo2p/gumo_2p.h"

namespace Gumo::P2P {
namespace {

constexpr float kFlashTable[FieldGumo2P::kFlashSteps] = {4, 8, 12, 16, 20, 24, 28, 32, 32, 28, 24, 20, 16, 12, 8, 4};
constexpr uint32_t kFirstSpecialCell = 164;
constexpr uint32_t kLastSpecialCell = 174;
constexpr uint32_t kFirstPlainCell = 175;
constexpr float kLinkedNeighbourRows = 1.5f;
constexpr float kStripCount = 3.0f;
constexpr uint32_t kLinkedRuleFlag = 1u << 17;
constexpr float kAnimatedUStep = 72.0f;
constexpr uint8_t kJoinMask = FieldGumo2P::kJoinDown | FieldGumo2P::kJoinRight | FieldGumo2P::kJoinLeft;

// The neighbour in the next or previous column at the object's grid row, or null.
const Gumo::Obj::GumoObjBase* NeighbourAt(const Field::GumoFieldBase& field, int32_t column, int32_t row) {
    if (column < 1 || column >= static_cast<int32_t>(field.GetColumnCount()) - 1) return nullptr;
    const uint8_t count = field.GetColumnObjectCount(column);
    Gumo::Obj::GumoObjBase* const* objects = field.GetColumnObjects(column);
    if (objects == nullptr) return nullptr;
    for (uint8_t i = 0; i < count; ++i) {
        if (objects[i] != nullptr && objects[i]->GetRow() == row) return objects[i];
    }
    return nullptr;
}

// The hidden rows above the field hold pieces before they come in: a cell wholly up there
// is not drawn (the field's y axis points up from its top edge).
bool IsAboveField(const CellMesh& record) { return record.vertices[4].y >= 0.0f; }

}  // namespace

FieldGumo2P::FieldGumo2P(GumoField2P* field) : FieldFigure2P(field, field->GetScreen()), field_(field) {
    SetPriority(kPriority);
}

float FieldGumo2P::FlashLevelAt(uint32_t sceneFrame) { return kFlashTable[sceneFrame % kFlashSteps] * 4.0f / 255.0f; }

CellMesh* FieldGumo2P::RecordAt(int32_t index) {
    if (index < 0 || static_cast<uint32_t>(index) >= kCellCount) return nullptr;
    return &cells_[static_cast<uint32_t>(index)];
}

CellMesh* FieldGumo2P::GetCellRecord(int32_t column, int32_t row) {
    if (rules_ == nullptr || column < 0 || row < 0 || column >= columns_ || row >= rows_) return nullptr;
    return RecordAt(rules_->GetCellIndex(column, row));
}

void FieldGumo2P::UpdateAnimation() {
    const cGumo2P* scene = cGumo2P::GetInstance();
    sceneFrame_ = scene != nullptr ? scene->GetFrameCount() : 0;
    flashLevel_ = FlashLevelAt(sceneFrame_);
    links_ = 1;
    skinUOffset_ = 0.0f;
    if (scene != nullptr && scene->GetSkinState().GetSkin() == kAnimatedSkin) {
        links_ = 0;
        skinUOffset_ = kAnimatedUStep * static_cast<float>(scene->GetSkinState().GetAnimFrame(sceneFrame_));
    }
}

bool FieldGumo2P::BeginDraw() {
    const cGumo2P* scene = cGumo2P::GetInstance();
    if (scene != nullptr && scene->IsPauseMenuShown() && !scene->IsReplayViewing()) return false;
    const bool small = field_->GetDrawStyle() == GumoField2P::kStyleSmall;
    return BeginFieldDrawScaled(*field_, {small ? 0.0f : 1.0f, 0.0f});
}

void FieldGumo2P::Draw(void* /*context*/) {
    if (field_->GetPart() == nullptr) return;
    UpdateAnimation();
    if (!BeginDraw()) return;
    Graphic& g = *Graphic::GetInstance();
    ++drawCount_;
    Player::GumoPlayerBase* player = field_->GetPlayer();
    rules_ = player != nullptr ? player->GetField() : nullptr;
    if (rules_ != nullptr) {
        columns_ = static_cast<int32_t>(rules_->GetColumnCount());
        rows_ = static_cast<int32_t>(rules_->GetRowCount());
        cellSize_ = field_->GetInnerRect().cellSize;
        cellTable_ = field_->GetCellTable();
        g.BindTexture(field_->GetSkinTexture());
        DrawUnderCells();
        DrawCells();
        DrawFallingPiece();
        g.BindTexture(nullptr);
    }
    g.PopMatrix(1);
}

uint8_t FieldGumo2P::JoinMask(const Gumo::Obj::GumoObjBase& o, int32_t column) const {
    uint8_t mask = static_cast<uint8_t>(o.GetLinkFlags() & kJoinMask);
    const uint32_t cell = o.GetSpriteCell();
    const bool special = cell >= kFirstSpecialCell && cell <= kLastSpecialCell;
    if (special) return mask;
    // A neighbour still moving well above or below is not drawn joined.
    const float y = o.GetDrawPosition().y + rules_->GetColumnDrop(column);
    const auto farApart = [&](int32_t other) {
        const Gumo::Obj::GumoObjBase* n = NeighbourAt(*rules_, other, o.GetRow());
        if (n == nullptr) return false;
        const float d = n->GetDrawPosition().y + rules_->GetColumnDrop(other) - y;
        return d < -kLinkedNeighbourRows || d >= kLinkedNeighbourRows;
    };
    if ((mask & kJoinRight) != 0 && farApart(column + 1)) mask = static_cast<uint8_t>(mask & ~kJoinRight);
    if ((mask & kJoinLeft) != 0 && farApart(column - 1)) mask = static_cast<uint8_t>(mask & ~kJoinLeft);
    return mask;
}

void FieldGumo2P::BuildCell(const Gumo::Obj::GumoObjBase& o, CellMesh* r, uint8_t mask, int32_t /*column*/) {
    const uint32_t base = o.GetSpriteCell();
    float uOffset = 0.0f;
    uint32_t cell = base;
    if (o.CanLink()) {
        if (base < kFirstSpecialCell || base >= kFirstPlainCell) uOffset = base < kFirstSpecialCell ? skinUOffset_ : 0.0f;
        const bool join = links_ != 0 || (base >= kFirstSpecialCell && base <= kLastSpecialCell);
        if (join) cell = JoinedCell(base, mask);
    }
    if (cell >= kCellTableSize || cellTable_ == nullptr) return;
    if (o.GetAlpha() == 0) return;
    const CellRect& rect = cellTable_[cell];
    const Vec2 p = o.IsErasing() ? o.GetPosition() : o.GetDrawPosition();
    const Vec2 pivot = o.GetPivot();
    const Vec2 size = o.GetScale();
    r->alpha = static_cast<float>(o.GetAlpha()) / 255.0f;
    r->level = CellLevel(o);
    const float x0 = (rowX_ + p.x - pivot.x) * cellSize_.x;
    const float top = (pivot.y - (columnY_ + p.y)) * cellSize_.y;
    const float bottom = top - size.y * cellSize_.y;
    const float strip = size.x * cellSize_.x / kStripCount;
    for (uint32_t i = 0; i < 4; ++i) {
        const float x = x0 + static_cast<float>(i) * strip;
        const float u = rect.u + uOffset + static_cast<float>(i) * rect.width / kStripCount;
        r->vertices[i] = {x, top, u, rect.v};
        r->vertices[i + 4] = {x, bottom, u, rect.v + rect.height};
    }
}

float FieldGumo2P::CellLevel(const Gumo::Obj::GumoObjBase& o) const { return o.IsFlashing() ? flashLevel_ : 0.0f; }

void FieldGumo2P::Emit(const CellMesh& r, float depth) {
    Graphic& g = *Graphic::GetInstance();
    g.SetAlpha(r.alpha);
    const float level = 1.0f + r.level;
    g.SetColor(level > 1.0f ? 1.0f : level, level > 1.0f ? 1.0f : level, level > 1.0f ? 1.0f : level);
    for (uint32_t s = 0; s < 3; ++s) {
        const CellMesh::Vertex* quad[4] = {&r.vertices[s], &r.vertices[s + 1], &r.vertices[s + 4], &r.vertices[s + 5]};
        for (const CellMesh::Vertex* v : quad) g.AddQuadVertex(v->x, v->y, depth, v->u, v->v);
    }
}

void FieldGumo2P::DrawCells() {
    drawListSize_ = 0;
    const float inset = field_->GetColumnInset();
    for (int32_t c = 1; c < columns_ - 1; ++c) {
        columnY_ = rules_->GetColumnDrop(c);
        const uint8_t count = rules_->GetColumnObjectCount(c);
        Gumo::Obj::GumoObjBase* const* objects = rules_->GetColumnObjects(c);
        if (objects == nullptr) continue;
        for (uint8_t i = 0; i < count; ++i) {
            const Gumo::Obj::GumoObjBase* o = objects[i];
            if (o == nullptr || !o->IsVisible() || IsItemKind(o->GetKind()) || TakeObject(*o, c)) continue;
            CellMesh* record = RecordAt(o->GetCellIndex());
            if (record == nullptr || drawListSize_ >= kCellCount) continue;
            rowX_ = inset + rules_->GetRowValue(o->GetRow());
            BuildCell(*o, record, o->CanLink() ? JoinMask(*o, c) : 0, c);
            if (IsAboveField(*record)) continue;
            drawList_[drawListSize_++] = record;
        }
    }
    Graphic& g = *Graphic::GetInstance();
    g.BeginQuads();
    for (uint32_t i = drawListSize_; i > 0; --i) Emit(*drawList_[i - 1], 0.0f);
    g.End();
    g.SetAlpha(1.0f);
    g.SetColor(1.0f, 1.0f, 1.0f);
}

Operate::GumoOperateBase* FieldGumo2P::FallingPieceOperate() const {
    Player::GumoPlayerBase* player = field_->GetPlayer();
    auto* operate = player != nullptr ? dynamic_cast<Operate::GumoOperateBase*>(player->GetOperate()) : nullptr;
    return operate != nullptr && operate->IsPieceActive() ? operate : nullptr;
}

void FieldGumo2P::DrawFallingPiece() {
    Graphic& g = *Graphic::GetInstance();
    g.SetAlpha(1.0f);
    g.SetColor(1.0f, 1.0f, 1.0f);
    g.BeginQuads();
    BatchedSpriteSink sink(g);
    DrawPiece(sink);
    g.End();
}

void FieldGumo2P::DrawPiece(SpriteSink& sink) {
    Operate::GumoOperateBase* operate = FallingPieceOperate();
    if (operate == nullptr || field_->GetCellTable() == nullptr) return;
    // The piece comes in through the hidden rows above the field, and nothing else keeps the
    // layer inside the field: only what has come down past the top edge shows.
    EdgeClippedSpriteSink inside(sink, 0.0f);
    EmitPiece(inside, *operate);
}

void FieldGumo2P::EmitPiece(SpriteSink& sink, Operate::GumoOperateBase& operate) {
    Player::GumoPlayerBase* player = field_->GetPlayer();
    const Field::GumoFieldBase* rules = player != nullptr ? player->GetField() : nullptr;
    if (rules == nullptr) return;
    const RuleBlock* block = player->GetRuleBlock();
    if (block != nullptr && (block->flags & Operate::kRuleWholeRows) != 0) {
        EmitPair(sink, operate);
        return;
    }
    const Vec2 position = operate.GetPosition();
    const float rowFromTop = position.y + static_cast<float>(rules->GetFirstVisibleRow());
    if (rowFromTop <= 0.0f) return;
    const Vec2 cell = field_->GetInnerRect().cellSize;
    const float rowShift = rules->GetRowValue(static_cast<int32_t>(rowFromTop));
    const cGumo2P* scene = cGumo2P::GetInstance();
    static const GumoSkinState kPlainSkin{};
    const GumoSkinState& skin = scene != nullptr ? scene->GetSkinState() : kPlainSkin;
    const Next::Piece& info = *operate.GetPieceInfo();
    PieceDraw piece;
    piece.word = info.word;
    for (uint32_t c = 0; c < 4; ++c) piece.colour[c] = info.colour[c];
    PieceParams params;
    params.x = (position.x + field_->GetColumnInset() + rowShift) * cell.x;
    params.y = position.y * cell.y;
    params.cellWidth = cell.x;
    params.cellHeight = cell.y;
    params.angle = operate.GetAngle();
    // The face rests where the current quarter turn puts it; the body turns smoothly.
    params.previousAngle = operate.GetAngle();
    params.small = field_->GetDrawStyle() == GumoField2P::kStyleSmall;
    DrawGumoPiece(sink, field_->GetCellTable(), skin, skin.GetAnimFrame(sceneFrame_), piece, params);
}

void FieldGumo2P::EmitPair(SpriteSink& sink, Operate::GumoOperateBase& operate) {
    const CellRect* table = field_->GetCellTable();
    const Vec2 cell = field_->GetInnerRect().cellSize;
    const Vec2 pivot = *operate.GetDrawPosition();
    const float inset = field_->GetColumnInset();
    const cGumo2P* scene = cGumo2P::GetInstance();
    const uint32_t animFrame = scene != nullptr ? scene->GetSkinState().GetAnimFrame(sceneFrame_) : 0;
    for (uint32_t i = 0; i < operate.GetPartCount(); ++i) {
        const Gumo::Obj::GumoObjBase* part = operate.GetPart(i);
        if (part == nullptr || part->GetSpriteCell() >= kCellTableSize) continue;
        const Vec2 offset = Operate::GumoOperateBase::GetPartDrawOffset(operate.GetAngle(), i);
        SpriteParams sprite;
        sprite.x = (pivot.x + offset.x + inset + 0.5f) * cell.x;
        sprite.y = (pivot.y + offset.y + 0.5f) * cell.y;
        sprite.anchorX = cell.x * 0.5f;
        sprite.anchorY = cell.y * 0.5f;
        sprite.width = cell.x;
        sprite.height = cell.y;
        sprite.frameStep = kFrameStepNormal;
        sprite.animFrame = animFrame;
        DrawGumoSprite(sink, table[part->GetSpriteCell()], sprite);
    }
}

}  // namespace Gumo::P2P
