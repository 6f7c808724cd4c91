#include "src/overlay/gumo2p/field/field_gumo_2p.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_rule_block.h"
#include "src/game/gumo/gumo_sprite_table.h"
#include "src/game/gumo/obj/gumo_obj_base.h"
#include "src/game/gumo/operate_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/match/operate/gumo_operate_base.h"
#include "src/game/match/operate/operation_byte.h"
#include "src/game/mode/party_mode.h"
#include "src/game/mode/party_scene_display.h"
#include "src/graphic/graphic.h"
#include "src/overlay/gumo2p/field/field_bg_2p.h"
#include "src/overlay/gumo2p/field/match_speed.h"
#include "src/overlay/gumo2p/field/gumo2p_field.h"
#include "src/overlay/gumo2p/field/scene_port_2p.h"
#include "src/ui/outgame_context.h"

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
// Rules without the linked look compare the neighbours' grid places, a row apart at most.
constexpr float kClassicNeighbourRows = 1.0f;
// The losing marks stand on the row the pieces come in at.
constexpr int32_t kLosingMarkRow = 3;
// The 2D batch's depth comparisons: always, equal to what the field mask wrote.
constexpr uint32_t kLayerDepthAlways = 1;
constexpr uint32_t kLayerDepthEqual = 2;
constexpr float kLayerMaskDepth = 0.0f;

constexpr std::array<FieldGumo2P::LosingMarkStep, FieldGumo2P::kLosingMarkSteps> kBlobLosingMarkTable = {{
    {0, 40, false}, {1, 4, true}, {2, 8, true}, {1, 4, true}, {0, 2, false}, {1, 2, false}, {2, 2, false},
    {3, 2, false}, {4, 2, false}, {4, 2, true}, {3, 2, true}, {2, 2, true}, {1, 2, true}, {0, 0, false}}};
// Where each party item stands on the party display's item sheet, by kind from the first item
// kind, the ice items repeating the plain ones.
constexpr uint32_t kPartyItemCells = 10;
constexpr CellRect kPartyItemSheetCells[kPartyItemCells] = {
    {208, 4, 64, 60}, {140, 4, 64, 60}, {276, 4, 64, 60}, {72, 68, 64, 60}, {140, 68, 64, 60},
    {4, 68, 64, 60},  {4, 220, 64, 60}, {4, 4, 64, 60},   {344, 4, 64, 60}, {412, 4, 64, 60}};

// The five poses of the losing mark on the blob sheet, right of the garbage warning icons.
constexpr CellRect kBlobLosingMarkCells[FieldGumo2P::kLosingMarkPoses] = {
    {1948, 1056, 64, 60}, {2020, 1056, 64, 60}, {2092, 1056, 64, 60}, {2164, 1056, 64, 60}, {2236, 1056, 64, 60}};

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

// The join bits of a linkable blob in the classic style: a neighbour more than a row away
// from the object's grid place is not drawn joined.
uint8_t ClassicJoinMask(const Field::GumoFieldBase& field, const Gumo::Obj::GumoObjBase& o, int32_t column) {
    uint8_t mask = static_cast<uint8_t>(o.GetLinkFlags() & kJoinMask);
    const float y = o.GetPosition().y + field.GetColumnDrop(column);
    const auto farApart = [&](int32_t other) {
        const Gumo::Obj::GumoObjBase* n = NeighbourAt(field, other, o.GetRow());
        if (n == nullptr) return false;
        const float d = n->GetPosition().y + field.GetColumnDrop(other) - y;
        return d < -kClassicNeighbourRows || d >= kClassicNeighbourRows;
    };
    if ((mask & FieldGumo2P::kJoinRight) != 0 && farApart(column + 1)) {
        mask = static_cast<uint8_t>(mask & ~FieldGumo2P::kJoinRight);
    }
    if ((mask & FieldGumo2P::kJoinLeft) != 0 && farApart(column - 1)) {
        mask = static_cast<uint8_t>(mask & ~FieldGumo2P::kJoinLeft);
    }
    return mask;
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

const std::array<FieldGumo2P::LosingMarkStep, FieldGumo2P::kLosingMarkSteps>& FieldGumo2P::LosingMarks() {
    return kBlobLosingMarkTable;
}

const CellRect& FieldGumo2P::LosingMarkCell(uint32_t pose) { return kBlobLosingMarkCells[pose % kLosingMarkPoses]; }

void FieldGumo2P::StepLosingMark(float timeStep, float* timer, uint32_t* step) {
    *timer += timeStep;
    if (*step >= kLosingMarkSteps) *step = 0;
    if (*timer < kBlobLosingMarkTable[*step].frames) return;
    *timer = 0.0f;
    ++*step;
    if (*step >= kLosingMarkSteps || kBlobLosingMarkTable[*step].frames == 0.0f) *step = 0;
}

void FieldGumo2P::AdvanceTime() { StepLosingMark(MatchSpeed(), &markTimer_, &markStep_); }

bool FieldGumo2P::DrawsLinkedCells() const {
    const Player::GumoPlayerBase* player = field_->GetPlayer();
    const RuleBlock* block = player != nullptr ? player->GetRuleBlock() : nullptr;
    return block == nullptr || (block->flags & kLinkedRuleFlag) != 0;
}

void FieldGumo2P::UpdateAnimation() {
    const ScenePort2P* scene = ScenePort2P::GetCurrent();
    sceneFrame_ = scene != nullptr ? scene->GetFrameCount() : 0;
    flashLevel_ = FlashLevelAt(sceneFrame_);
    links_ = 1;
    skinUOffset_ = 0.0f;
    if (scene != nullptr && scene->GetSkinState().GetSkin() == kAnimatedSkin) {
        links_ = 0;
        skinUOffset_ = kAnimatedUStep * static_cast<float>(scene->GetSkinState().GetAnimFrame(sceneFrame_));
    }
    AdvanceTime();
}

bool FieldGumo2P::BeginDraw() {
    const ScenePort2P* scene = ScenePort2P::GetCurrent();
    if (scene != nullptr && scene->IsPauseMenuShown() && !scene->IsReplayViewing()) return false;
    const bool small = field_->GetDrawStyle() == GumoField2P::kStyleSmall;
    return BeginFieldDrawScaled(*field_, {small ? 0.0f : 1.0f, 0.0f});
}

void FieldGumo2P::Draw(void* /*context*/) {
    deathMarks_ = 0;
    fieldMasks_ = 0;
    blobPieceShadows_ = 0;
    blobColumnShadows_ = 0;
    freeObjects_ = 0;
    if (field_->GetPart() == nullptr) return;
    UpdateAnimation();
    if (!BeginDraw()) return;
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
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
        classicCells_ = !DrawsLinkedCells();
        DrawCells();
        DrawFallingPiece();
        DrawOverCells();
        g.BindTexture(nullptr);
    }
    // The mask left an alpha test on for the cells; what draws after the layer is untested.
    g.SetDepthState(false, false, kLayerDepthAlways);
    g.SetAlphaTest(false, 0);
    g.PopMatrix(1);
    if (rules_ != nullptr) DrawExtraObjects();
}

void FieldGumo2P::DrawUnderCells() {
    DrawFieldMask();
    // The skin again after the untextured mask; what follows shows only where the mask wrote.
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    g.BindTexture(field_->GetSkinTexture());
    g.SetDepthState(true, false, kLayerDepthEqual);
    if (shadows_ != 0) {
        DrawBlobColumnShadows();
        DrawBlobPieceShadow();
    }
    DrawDeathMarks(kLosingMarkRow);
}

// The background draws its field mask for the layer only when the two stand at different
// depths of the draw list: at the same depth the background's own drawing marks the field.
void FieldGumo2P::DrawFieldMask() {
    FieldBg2P* background = field_->GetBackground();
    if (background == nullptr) return;
    if (DrawList::GetPriorityDepth(GetPriority()) == DrawList::GetPriorityDepth(background->GetPriority())) return;
    background->DrawMask(kLayerMaskDepth);
    ++fieldMasks_;
}

void FieldGumo2P::DrawDeathMarks(int32_t markRow) {
    if (rules_ == nullptr || rules_->GetMarkMode() != Field::GumoFieldBase::kMarkAnimated) return;
    const LosingMarkStep& mark = kBlobLosingMarkTable[markStep_ < kLosingMarkSteps ? markStep_ : 0];
    const CellRect& pose = LosingMarkCell(mark.sprite);
    const float shift = field_->GetColumnInset() + rules_->GetRowValue(markRow);
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    for (int32_t c = 1; c < columns_ - 1; ++c) {
        if (!rules_->IsDeathColumn(c)) continue;
        const float x = (static_cast<float>(c - 1) + shift) * cellSize_.x;
        const float u = mark.mirrored ? pose.u + pose.width : pose.u;
        const float w = mark.mirrored ? -pose.width : pose.width;
        g.DrawTexBox(x, 0.0f, x + cellSize_.x, cellSize_.y, 0.0f, u, pose.v, w, pose.height);
        ++deathMarks_;
    }
}

void FieldGumo2P::DrawBlobColumnShadows() {
    if (cellTable_ == nullptr) return;
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    BatchedSpriteSink sink(g);
    g.SetAlpha(kColumnShadowAlpha);
    g.BeginQuads();
    const float inset = field_->GetColumnInset();
    for (int32_t c = 1; c < columns_ - 1; ++c) {
        const float drop = rules_->GetColumnDrop(c);
        Gumo::Obj::GumoObjBase* const* objects = rules_->GetColumnObjects(c);
        for (uint8_t i = 0; objects != nullptr && i < rules_->GetColumnObjectCount(c); ++i) {
            const Gumo::Obj::GumoObjBase* o = objects[i];
            const float fall = o != nullptr ? ShadowValue(*o) : 0.0f;
            if (fall <= 0.0f) continue;
            const uint16_t sprite = GetObjSpriteCellSet4(static_cast<int32_t>(o->GetKind()));
            if (sprite >= kCellTableSize) continue;
            const Vec2 p = o->GetPosition();
            const Vec2 pivot = o->GetPivot();
            const Vec2 size = o->GetScale();
            // Where the object's classic quad stands, half the shadow value down and right.
            const float left = (inset + fall * 0.5f + p.x - pivot.x) * cellSize_.x;
            const float top = (fall * 0.5f + drop + p.y - pivot.y) * cellSize_.y;
            DrawCellQuad(sink, cellTable_[sprite], left, top, kShadowDepth, cellSize_.x * size.x, cellSize_.y * size.y);
            ++blobColumnShadows_;
        }
    }
    g.End();
    g.SetAlpha(1.0f);
}

void FieldGumo2P::DrawBlobPieceShadow() {
    Operate::GumoOperateBase* operate = FallingPieceOperate();
    if (operate == nullptr || cellTable_ == nullptr) return;
    const float inset = field_->GetColumnInset();
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    BatchedSpriteSink sink(g);
    g.SetAlpha(kPieceShadowAlpha);
    g.BeginQuads();
    for (uint32_t i = 0; i < operate->GetPartCount(); ++i) {
        const Gumo::Obj::GumoObjBase* part = operate->GetPart(i);
        if (part == nullptr) continue;
        const uint16_t sprite = GetObjSpriteCellSet4(static_cast<int32_t>(part->GetKind()));
        if (sprite >= kCellTableSize) continue;
        const Vec2 p = part->GetDrawPosition();
        const Vec2 pivot = part->GetPivot();
        // Half a cell down and right of the part.
        const float left = (inset + p.x - pivot.x + 0.5f) * cellSize_.x;
        const float top = (p.y - pivot.y + 0.5f) * cellSize_.y;
        // A part still in the hidden rows casts nothing into the field.
        if (top + cellSize_.y <= 0.0f) continue;
        DrawCellQuad(sink, cellTable_[sprite], left, top, kShadowDepth, cellSize_.x, cellSize_.y);
        ++blobPieceShadows_;
    }
    g.End();
    g.SetAlpha(1.0f);
}

void FieldGumo2P::DrawExtraObjects() {
    const uint16_t count = rules_->GetFlyingOffCount();
    Gumo::Obj::GumoObjBase* const* objects = rules_->GetFlyingOffObjects();
    if (count == 0 || objects == nullptr || cellTable_ == nullptr) return;
    const bool small = field_->GetDrawStyle() == GumoField2P::kStyleSmall;
    if (!BeginFieldDraw(*field_, {small ? 0.0f : 1.0f, 0.0f})) return;
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    g.BindTexture(field_->GetSkinTexture());
    BatchedSpriteSink sink(g);
    g.BeginQuads();
    for (uint16_t i = 0; i < count; ++i) {
        const Gumo::Obj::GumoObjBase* o = objects[i];
        if (o == nullptr || o->GetSpriteCell() >= kCellTableSize) continue;
        g.SetAlpha(static_cast<float>(o->GetAlpha()) / 255.0f);
        SpriteParams p;
        p.x = o->GetPosition().x * cellSize_.x;
        p.y = o->GetPosition().y * cellSize_.y;
        p.anchorX = o->GetPivot().x * cellSize_.x;
        p.anchorY = o->GetPivot().y * cellSize_.y;
        p.width = cellSize_.x;
        p.height = cellSize_.y;
        p.scaleX = o->GetScale().x;
        p.scaleY = o->GetScale().y;
        p.angle = o->GetAngle();
        DrawCellQuadRotated(sink, cellTable_[o->GetSpriteCell()], p);
        ++freeObjects_;
    }
    g.End();
    g.BindTexture(nullptr);
    g.SetAlpha(1.0f);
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
    if (BuildLinkedQuad(o, cellTable_[cell], r, uOffset)) r->level = CellLevel(o);
}

const CellRect& FieldGumo2P::PartyItemCell(uint32_t kind) {
    return kPartyItemSheetCells[(kind - kKindItemFirst) % kPartyItemCells];
}

bool FieldGumo2P::BuildLinkedQuad(const Gumo::Obj::GumoObjBase& o, const CellRect& rect, CellMesh* r, float uOffset) {
    if (o.GetAlpha() == 0) return false;
    const Vec2 p = o.IsErasing() ? o.GetPosition() : o.GetDrawPosition();
    const Vec2 pivot = o.GetPivot();
    const Vec2 size = o.GetScale();
    r->alpha = static_cast<float>(o.GetAlpha()) / 255.0f;
    r->level = 0.0f;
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
    return true;
}

float FieldGumo2P::CellLevel(const Gumo::Obj::GumoObjBase& o) const { return o.IsFlashing() ? flashLevel_ : 0.0f; }

void FieldGumo2P::Emit(const CellMesh& r, float depth) {
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    g.SetAlpha(r.alpha);
    const float level = 1.0f + r.level;
    g.SetColor(level > 1.0f ? 1.0f : level, level > 1.0f ? 1.0f : level, level > 1.0f ? 1.0f : level);
    for (uint32_t s = 0; s < 3; ++s) {
        const CellMesh::Vertex* quad[4] = {&r.vertices[s], &r.vertices[s + 1], &r.vertices[s + 4], &r.vertices[s + 5]};
        for (const CellMesh::Vertex* v : quad) g.AddQuadVertex(v->x, v->y, depth, v->u, v->v);
    }
}

// The cells of every column, in the linked look or, for the classic style, each blob one
// quad of its whole sprite joined by its sprite alone.
void FieldGumo2P::DrawCells() {
    drawListSize_ = 0;
    itemListSize_ = 0;
    const float inset = field_->GetColumnInset();
    for (int32_t c = 1; c < columns_ - 1; ++c) {
        columnY_ = rules_->GetColumnDrop(c);
        const uint8_t count = rules_->GetColumnObjectCount(c);
        Gumo::Obj::GumoObjBase* const* objects = rules_->GetColumnObjects(c);
        for (uint8_t i = 0; objects != nullptr && i < count; ++i) {
            const Gumo::Obj::GumoObjBase* o = objects[i];
            if (o == nullptr || !o->IsVisible() || TakeObject(*o, c)) continue;
            CellMesh* record = RecordAt(o->GetCellIndex());
            if (record == nullptr || drawListSize_ >= kCellCount) continue;
            rowX_ = inset + rules_->GetRowValue(o->GetRow());
            if (IsItemKind(o->GetKind())) {
                // The classic look draws no items.
                if (classicCells_ || !BuildLinkedQuad(*o, PartyItemCell(o->GetKind()), record, 0.0f)) continue;
                if (!IsAboveField(*record) && itemListSize_ < kCellCount) itemList_[itemListSize_++] = record;
                continue;
            }
            if (classicCells_) {
                BuildClassicCell(*o, record, o->CanLink() ? ClassicJoinMask(*rules_, *o, c) : 0);
            } else {
                BuildCell(*o, record, o->CanLink() ? JoinMask(*o, c) : 0, c);
            }
            if (IsAboveField(*record)) continue;
            drawList_[drawListSize_++] = record;
        }
    }
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    g.BeginQuads();
    for (uint32_t i = drawListSize_; i > 0; --i) {
        if (classicCells_) {
            EmitClassic(*drawList_[i - 1], 0.0f);
        } else {
            Emit(*drawList_[i - 1], 0.0f);
        }
    }
    g.End();
    g.SetAlpha(1.0f);
    g.SetColor(1.0f, 1.0f, 1.0f);
    DrawPartyItems();
}

// The items in the grid, cut from the party display's item sheet, after the blobs; the skin
// is bound again for what follows. Without the sheet they stay undrawn.
void FieldGumo2P::DrawPartyItems() {
    partyItems_ = 0;
    if (itemListSize_ == 0) return;
    const GameMode::PartyMode* party = GameMode::PartyMode::GetCurrent();
    const GameMode::Party::PartySceneDisplay* display = party != nullptr ? party->GetSceneDisplay() : nullptr;
    ResTex* sheet = display != nullptr ? display->GetItemTexture() : nullptr;
    if (sheet == nullptr) return;
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    g.BindTexture(sheet);
    g.BeginQuads();
    for (uint32_t i = itemListSize_; i > 0; --i) Emit(*itemList_[i - 1], 0.0f);
    g.End();
    g.SetAlpha(1.0f);
    g.SetColor(1.0f, 1.0f, 1.0f);
    g.BindTexture(field_->GetSkinTexture());
    partyItems_ = itemListSize_;
}

void FieldGumo2P::BuildClassicCell(const Gumo::Obj::GumoObjBase& o, CellMesh* r, uint8_t mask) {
    const uint32_t base = o.GetSpriteCell();
    const bool special = base >= kFirstSpecialCell && base <= kLastSpecialCell;
    const float uOffset = o.CanLink() && base < kFirstSpecialCell ? skinUOffset_ : 0.0f;
    const uint32_t cell = o.CanLink() && (links_ != 0 || special) ? JoinedCell(base, mask) : base;
    if (cell >= kCellTableSize || cellTable_ == nullptr || o.GetAlpha() == 0) return;
    const CellRect& rect = cellTable_[cell];
    const Vec2 p = o.GetPosition();
    const Vec2 pivot = o.GetPivot();
    const Vec2 size = o.GetScale();
    r->alpha = static_cast<float>(o.GetAlpha()) / 255.0f;
    r->level = CellLevel(o);
    const float x0 = (rowX_ + p.x - pivot.x) * cellSize_.x;
    const float x1 = x0 + size.x * cellSize_.x;
    const float top = (pivot.y - (columnY_ + p.y)) * cellSize_.y;
    const float bottom = top - size.y * cellSize_.y;
    const float u0 = rect.u + uOffset;
    const float u1 = u0 + rect.width;
    r->vertices[0] = {x0, top, u0, rect.v};
    r->vertices[1] = {x1, top, u1, rect.v};
    r->vertices[2] = {x0, bottom, u0, rect.v + rect.height};
    r->vertices[3] = {x1, bottom, u1, rect.v + rect.height};
    // The strips of the linked look are not used; the bottom pairs mirror the quad so that the
    // hidden-row test reads the quad's bottom edge.
    r->vertices[4] = r->vertices[2];
    r->vertices[5] = r->vertices[3];
    r->vertices[6] = r->vertices[3];
    r->vertices[7] = r->vertices[3];
}

void FieldGumo2P::EmitClassic(const CellMesh& r, float depth) {
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    g.SetAlpha(r.alpha);
    const float level = std::min(1.0f + r.level, 1.0f);
    g.SetColor(level, level, level);
    for (uint32_t i = 0; i < 4; ++i) {
        const CellMesh::Vertex& v = r.vertices[i];
        g.AddQuadVertex(v.x, v.y, depth, v.u, v.v);
    }
}


Operate::GumoOperateBase* FieldGumo2P::FallingPieceOperate() const {
    Player::GumoPlayerBase* player = field_->GetPlayer();
    auto* operate = player != nullptr ? dynamic_cast<Operate::GumoOperateBase*>(player->GetOperate()) : nullptr;
    return operate != nullptr && operate->IsPieceActive() ? operate : nullptr;
}

void FieldGumo2P::DrawFallingPiece() {
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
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
    const ScenePort2P* scene = ScenePort2P::GetCurrent();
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
    const ScenePort2P* scene = ScenePort2P::GetCurrent();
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
