#include "src/overlay/klogumo2p/klogumo2p_field_layer.h"

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/obj/gumo_obj_base.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/klogumo/obj/klorimino.h"
#include "src/game/klogumo/obj/pair_obj.h"
#include "src/game/klogumo_match/operate/klogumo_operate_base.h"
#include "src/graphic/graphic.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/klogumo2p/klogumo2p_displays.h"
#include "src/overlay/klogumo2p/klogumo2p_draw_cell.h"
#include "src/overlay/klogumo2p/klogumo2p_field.h"
#include "src/overlay/klogumo2p/klogumo2p_field_bg.h"
#include "src/overlay/klotan2p/klotan2p_common.h"
#include "src/overlay/klotan2p/klotan2p_field.h"
#include "src/game/klogumo/klotan_mino.h"
#include "src/game/klotan/attack_tables.h"
#include "src/game/gumo/gumo_sprite_table.h"
#include "src/game/klogumo/operate/rotation_cells.h"
#include "src/overlay/gumo2p/field/gumo_sprite.h"
#include "src/ui/outgame_context.h"

namespace KloGumo::P2P {
namespace {

constexpr uint32_t kBlockKind = Obj::Klorimino::kKind;
constexpr int32_t kOtherBlock = 8;
constexpr uint32_t kPieceParts = 4;
constexpr int32_t kLitRows = 16;
constexpr int32_t kLitColumns = 8;
constexpr int32_t kFirstLitRow = 4;
constexpr uint32_t kPulseFrames = 16;
constexpr uint32_t kPulseHalf = 8;
constexpr float kPulseStep = 0.03125f;
constexpr uint32_t kBlendAdd = 2;
constexpr uint32_t kBlendNormal = 1;
constexpr int32_t kMarkRow = 4;
constexpr uint32_t kGuideKindLongShapes = 7;
constexpr uint32_t kKindTwoBlocks = 10;
constexpr uint32_t kKindOneBlock = 11;
constexpr uint32_t kGuideIndexSkinAlike = 21;
constexpr uint32_t kGuideIndexSkinAlikeReplaced = 23;
constexpr uint32_t kGuideIndexSmallPieces = 25;
// The four-player layer's landing guides stand one pixel further left of the piece.
constexpr float kFourPlayerGuideShift = -1.0f;


bool IsGarbageKind(uint32_t kind) {
    return kind == Gumo::kKindOjama || kind == Gumo::kKindHardOjama ||
           (kind >= Gumo::kKindHardColorFirst && kind <= Gumo::kKindHardColorLast);
}

// A cell the falling parts pass through: empty, or one of the piece's own parts.
bool IsOpenCell(const Gumo::Field::Cell* cell) {
    if (cell == nullptr) return false;
    if (cell->object != nullptr) return cell->object->IsPiece();
    return cell->kind == Gumo::kKindEmpty;
}

// A landed block keeps its piece's colour; a part of the falling piece carries it too.
int32_t BlockValueOf(const Gumo::Obj::GumoObjBase& object) {
    if (const auto* block = dynamic_cast<const Obj::Klorimino*>(&object)) return block->GetBlockValue();
    if (const auto* part = dynamic_cast<const Obj::PairObj*>(&object)) return part->GetBlockValue();
    return kOtherBlock;
}

}  // namespace

FieldGumo2P::FieldGumo2P(KloGumoField2P* field, bool fourPlayer)
    : Gumo::P2P::FieldGumo2P(field), mixedField_(field), fourPlayer_(fourPlayer) {}

int32_t FieldGumo2P::FindLandingRow(const Gumo::Field::GumoFieldBase& rules, int32_t column, int32_t row,
                                    uint32_t partsBelow) {
    const auto rows = static_cast<int32_t>(rules.GetRowCount());
    const auto columns = static_cast<int32_t>(rules.GetColumnCount());
    if (column < 1 || column >= columns - 1 || row < 0 || row >= rows) return -1;
    int32_t rest = row;
    while (rest + 1 < rows && IsOpenCell(rules.GetCell(column, rest + 1))) ++rest;
    return rest - static_cast<int32_t>(partsBelow);
}

Gumo::Vec2 FieldGumo2P::GridCellOrigin(const Gumo::Field::GumoFieldBase& rules, int32_t column, int32_t row) const {
    const Gumo::Vec2& cell = mixedField_->GetInnerRect().cellSize;
    const float shift = mixedField_->GetColumnInset() + rules.GetRowValue(row);
    return {(shift + static_cast<float>(column - 1)) * cell.x, rules.PositionFromRow(row) * cell.y};
}

Gumo::Vec2 FieldGumo2P::PlaceLandingGuide(int32_t column, int32_t row) const {
    const Gumo::Player::GumoPlayerBase* player = mixedField_->GetPlayer();
    const Gumo::Field::GumoFieldBase* rules = player != nullptr ? player->GetField() : nullptr;
    if (rules == nullptr) return {};
    const Gumo::Vec2 at = GridCellOrigin(*rules, column, row);
    return {at.x + (fourPlayer_ ? kFourPlayerGuideShift : 0.0f), at.y};
}

float FieldGumo2P::BlobTone(bool blockPieceFalling, bool garbage) {
    return blockPieceFalling && !garbage ? kBlobToneUnderBlockPiece : 1.0f;
}

float FieldGumo2P::FlashPulse(uint32_t sceneFrame) {
    uint32_t m = sceneFrame % kPulseFrames;
    if (m >= kPulseHalf) m = kPulseFrames - m;
    return static_cast<float>(m) * kPulseStep;
}

Operate::KloGumoOperateBase* FieldGumo2P::Operate() const {
    Gumo::Player::GumoPlayerBase* player = mixedField_->GetPlayer();
    return player != nullptr ? dynamic_cast<Operate::KloGumoOperateBase*>(player->GetOperate()) : nullptr;
}

uint32_t FieldGumo2P::GuideColourIndex(uint32_t blockSkin, uint32_t pieceKind, uint32_t block) {
    if (blockSkin == kBlockSkinPerBlockGuide) {
        const uint32_t index = Klotan::GetModeEffectValue(blockSkin, block);
        return index == kGuideIndexSkinAlike ? kGuideIndexSkinAlikeReplaced : index;
    }
    if (pieceKind == kKindTwoBlocks || pieceKind == kKindOneBlock) return kGuideIndexSmallPieces;
    return Klotan::GetModeEffectValue(blockSkin, pieceKind < kGuideKindLongShapes ? pieceKind : kGuideKindLongShapes);
}

void FieldGumo2P::Draw(void* context) {
    const Operate::KloGumoOperateBase* operate = Operate();
    blockPieceFalling_ = operate != nullptr && operate->IsPieceActive() && operate->GetCurrentRecord().IsBlockPiece();
    blockCount_ = 0;
    litCells_ = 0;
    guideCells_ = 0;
    landingGuides_ = 0;
    pieceShadows_ = 0;
    extraObjects_ = 0;
    extraBlocks_ = 0;
    columnShadows_ = 0;
    // The blob layer's draw advances the losing marks and, when the field itself drew, draws
    // the free objects in a frame of their own.
    Gumo::P2P::FieldGumo2P::Draw(context);
}

void FieldGumo2P::DrawUnderCells() {
    DrawBackgroundMask();
    // The mask draws untextured: the marks and cells are cut from the skin again.
    app::ui::OutgameContext::CurrentGraphic()->BindTexture(field_->GetSkinTexture());
    if (shadows_ != 0) {
        DrawColumnShadows();
        DrawPieceShadow();
    }
    // The losing marks stand on the shift of the row below the blob layer's.
    DrawDeathMarks(kMarkRow);
}

void FieldGumo2P::DrawColumnShadows() {
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    Gumo::P2P::BatchedSpriteSink sink(g);
    g.SetAlpha(kColumnShadowAlpha);
    g.BeginQuads();
    EmitColumnShadows(sink);
    g.End();
    g.SetAlpha(1.0f);
}

void FieldGumo2P::EmitColumnShadows(Gumo::P2P::SpriteSink& sink) {
    if (rules_ == nullptr || cellTable_ == nullptr) return;
    for (int32_t c = 1; c < columns_ - 1; ++c) {
        const float shift = rules_->GetColumnDrop(c);
        Gumo::Obj::GumoObjBase* const* objects = rules_->GetColumnObjects(c);
        for (uint8_t i = 0; objects != nullptr && i < rules_->GetColumnObjectCount(c); ++i) {
            if (objects[i] != nullptr) EmitObjectShadow(sink, *objects[i], shift);
        }
    }
}

void FieldGumo2P::EmitObjectShadow(Gumo::P2P::SpriteSink& sink, const Gumo::Obj::GumoObjBase& o, float columnShift) {
    const float fall = ShadowValue(o);
    if (fall <= 0.0f) return;
    const uint16_t sprite = Gumo::GetObjSpriteCellSet4(static_cast<int32_t>(o.GetKind()));
    if (sprite >= Gumo::P2P::kCellTableSize) return;
    const Gumo::Vec2& cell = mixedField_->GetInnerRect().cellSize;
    const Gumo::Vec2& drawn = mixedField_->GetSpriteCellSize();
    const Gumo::Vec2 p = o.GetPosition();
    const Gumo::Vec2 pivot = o.GetPivot();
    const Gumo::Vec2 size = o.GetScale();
    // The shadow stands where the object's own cell would in the classic style, with half the
    // shadow value for the row's shift and added to the column's drop.
    const float left = (mixedField_->GetColumnInset() + fall * 0.5f + p.x - pivot.x) * cell.x;
    const float top = (fall * 0.5f + columnShift + p.y - pivot.y) * cell.y;
    Gumo::P2P::DrawCellQuad(sink, cellTable_[sprite], left, top, kShadowDepth, drawn.x * size.x, drawn.y * size.y);
    ++columnShadows_;
}

void FieldGumo2P::DrawPieceShadow() {
    Operate::KloGumoOperateBase* operate = Operate();
    if (operate == nullptr || !operate->IsPieceActive() || blockPieceFalling_ || cellTable_ == nullptr) return;
    const Gumo::Vec2& cell = mixedField_->GetInnerRect().cellSize;
    const float inset = mixedField_->GetColumnInset();
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    Gumo::P2P::BatchedSpriteSink sink(g);
    g.SetAlpha(kPieceShadowAlpha);
    g.BeginQuads();
    for (uint32_t i = 0; i < operate->GetPartCount(); ++i) {
        const Gumo::Obj::GumoObjBase* part = operate->GetPart(i);
        if (part == nullptr) continue;
        const uint16_t sprite = Gumo::GetObjSpriteCellSet4(static_cast<int32_t>(part->GetKind()));
        if (sprite >= Gumo::P2P::kCellTableSize) continue;
        const Gumo::Vec2 p = part->GetDrawPosition();
        const Gumo::Vec2 pivot = part->GetPivot();
        const float left = (inset + p.x - pivot.x + 0.5f) * cell.x;
        const float top = (p.y - pivot.y + 0.5f) * cell.y;
        // A part still in the hidden rows casts nothing into the field.
        if (top + cell.y <= 0.0f) continue;
        Gumo::P2P::DrawCellQuad(sink, cellTable_[sprite], left, top, kShadowDepth, cell.x, cell.y);
        ++pieceShadows_;
    }
    g.End();
    g.SetAlpha(1.0f);
}

void FieldGumo2P::DrawLandingGuides(Operate::KloGumoOperateBase& operate) {
    const Gumo::Field::GumoFieldBase* rules = rules_;
    if (rules == nullptr || cellTable_ == nullptr || !Klotan::P2P::GuideOptionOn()) return;
    const Operate::FallingRecord& record = operate.GetCurrentRecord();
    const bool blinkPiece = record.ShapeCode() == Operate::kBlinkShapeCode;
    const Gumo::Vec2& cell = mixedField_->GetInnerRect().cellSize;
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    Gumo::P2P::BatchedSpriteSink sink(g);
    g.BeginQuads();
    for (uint32_t i = 0; i < operate.GetPartCount(); ++i) {
        const Gumo::Obj::GumoObjBase* part = operate.GetPart(i);
        if (part == nullptr) continue;
        uint32_t below = 0;
        for (uint32_t j = 0; j < operate.GetPartCount(); ++j) {
            const Gumo::Obj::GumoObjBase* other = operate.GetPart(j);
            if (other != nullptr && other != part && other->GetColumn() == part->GetColumn() && other->GetRow() > part->GetRow()) {
                ++below;
            }
        }
        const int32_t row = FindLandingRow(*rules, part->GetColumn(), part->GetRow(), below);
        if (row < 0 || rules->PositionFromRow(row) < 0.0f) continue;
        const uint32_t kind = blinkPiece ? Operate::GetPieceCellCode(record.pieceKind, i) : part->GetKind();
        const uint16_t sprite = Gumo::GetObjSpriteCellSet3(static_cast<int32_t>(kind));
        if (sprite >= Gumo::P2P::kCellTableSize) continue;
        const Gumo::Vec2 at = PlaceLandingGuide(part->GetColumn(), row);
        Gumo::P2P::DrawCellQuad(sink, cellTable_[sprite], at.x, at.y, 0.0f, cell.x, cell.y);
        ++landingGuides_;
    }
    g.End();
}

void FieldGumo2P::DrawExtraObjects() {
    const uint16_t count = rules_->GetFlyingOffCount();
    Gumo::Obj::GumoObjBase* const* objects = rules_->GetFlyingOffObjects();
    if (count == 0 || objects == nullptr || cellTable_ == nullptr) return;
    const bool small = mixedField_->GetDrawStyle() == KloGumoField2P::kStyleSmall;
    if (!Gumo::P2P::BeginFieldDraw(*mixedField_, {small ? 0.0f : 1.0f, 0.0f})) return;
    const Gumo::Vec2& cell = mixedField_->GetInnerRect().cellSize;
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    Gumo::P2P::BatchedSpriteSink sink(g);
    g.BeginQuads();
    for (uint16_t i = 0; i < count; ++i) {
        const Gumo::Obj::GumoObjBase* o = objects[i];
        if (o == nullptr || o->GetKind() == kBlockKind || o->GetSpriteCell() >= Gumo::P2P::kCellTableSize) continue;
        g.SetAlpha(static_cast<float>(o->GetAlpha()) / 255.0f);
        Gumo::P2P::SpriteParams p;
        p.x = o->GetPosition().x * cell.x;
        p.y = o->GetPosition().y * cell.y;
        p.anchorX = o->GetPivot().x * cell.x;
        p.anchorY = o->GetPivot().y * cell.y;
        p.width = cell.x;
        p.height = cell.y;
        p.scaleX = o->GetScale().x;
        p.scaleY = o->GetScale().y;
        p.angle = o->GetAngle();
        Gumo::P2P::DrawCellQuadRotated(sink, cellTable_[o->GetSpriteCell()], p);
        ++extraObjects_;
    }
    g.End();
    const KloGumoDisplays* displays = KloGumoDisplays::GetCurrent();
    if (displays != nullptr) {
        g.BindTexture(displays->GetBlockSkinTexture());
        g.Begin(Graphic::kBatchTypeQuads);
        for (uint16_t i = 0; i < count; ++i) {
            const Gumo::Obj::GumoObjBase* o = objects[i];
            if (o == nullptr || o->GetKind() != kBlockKind) continue;
            g.SetAlpha(static_cast<float>(o->GetAlpha()) / 255.0f);
            const Gumo::Vec2 p = o->GetPosition();
            const Gumo::Vec2 size = o->GetScale();
            DrawMixBlockCellRotated(g, displays->GetTables(), BlockValueOf(*o), p.x * cell.x, p.y * cell.y,
                                    size.x * cell.x, size.y * cell.y, o->GetAngle(), displays->GetAnimationFrame());
            ++extraBlocks_;
        }
        g.End();
        g.BindTexture(field_->GetSkinTexture());
    }
    g.SetAlpha(1.0f);
    g.PopMatrix(1);
}

void FieldGumo2P::DrawBackgroundMask() {
    FieldBg2P* background = mixedField_->GetMixedBackground();
    if (background == nullptr) return;
    if (DrawList::GetPriorityDepth(GetPriority()) == DrawList::GetPriorityDepth(background->GetPriority())) return;
    background->DrawMask(0.0f);
}

// The model's drop cells are worked out only for a piece another machine plays: the guide finds
// the landing row of the piece as it stands, leaving the piece as it is.
FieldGumo2P::GuideCell FieldGumo2P::FindGuideCell(const KlotanPiece& model, int32_t block) {
    const int32_t landing = model.FindLandingRow();
    return {model.GetBlockColumnAt(block, model.GetColumn(), landing, model.GetRotation()),
            model.GetBlockRowAt(block, model.GetColumn(), landing, model.GetRotation())};
}

void FieldGumo2P::DrawKlotanGuide(const Operate::KloGumoOperateBase& operate) {
    const KloGumoDisplays* displays = KloGumoDisplays::GetCurrent();
    const KlotanPiece* model = operate.GetPieceModel();
    if (displays == nullptr || model == nullptr || !Klotan::P2P::ShowsPieceGuide(*mixedField_)) return;
    const Klotan::P2P::BlockSpriteTables& tables = displays->GetTables();
    const uint32_t skin = tables.GetSkin();
    const Gumo::Vec2& cell = mixedField_->GetInnerRect().cellSize;
    const float originX = mixedField_->GetDrawStyle() == KloGumoField2P::kStyleSmall ? 0.0f : -1.0f;
    const auto kind = static_cast<uint32_t>(model->GetType());
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    g.Begin(Graphic::kBatchTypeQuads);
    for (int32_t b = 0; b < model->GetBlockCount(); ++b) {
        const Klotan::Color tint =
            Klotan::GetEntertainmentColor(GuideColourIndex(skin, kind, static_cast<uint32_t>(b)));
        const auto [column, row] = FindGuideCell(*model, b);
        g.SetColor(tint.r, tint.g, tint.b);
        DrawMixFieldBlockCell(g, tables, column, row, cell, {originX, 0.0f}, kMixGuideFillKind, 0);
        g.SetColor(1.0f, 1.0f, 1.0f);
        DrawMixFieldBlockCell(g, tables, column, row, cell, {originX, 0.0f}, kMixGuideOutlineKind, 0);
        ++guideCells_;
    }
    g.End();
    g.SetColor(1.0f, 1.0f, 1.0f);
}

FieldGumo2P::BlockCell FieldGumo2P::PlaceBlock(const Gumo::Obj::GumoObjBase& o, float rowShift,
                                               float columnShift) const {
    const Gumo::Vec2& cell = mixedField_->GetInnerRect().cellSize;
    const Gumo::Vec2 p = o.IsErasing() ? o.GetPosition() : o.GetDrawPosition();
    const Gumo::Vec2 pivot = o.GetPivot();
    BlockCell block;
    block.x = (rowShift + p.x - pivot.x) * cell.x;
    block.y = (columnShift + p.y - pivot.y) * cell.y;
    block.kind = BlockValueOf(o);
    block.alpha = static_cast<float>(o.GetAlpha()) / 255.0f;
    return block;
}

bool FieldGumo2P::PlaceBlockOnScreen(const Gumo::Obj::GumoObjBase& o, Gumo::Vec2* lowerLeft, Gumo::Vec2* size) const {
    const Gumo::Player::GumoPlayerBase* player = mixedField_->GetPlayer();
    const Gumo::Field::GumoFieldBase* rules = player != nullptr ? player->GetField() : nullptr;
    if (rules == nullptr || o.GetKind() != kBlockKind || o.GetAlpha() == 0) return false;
    const Gumo::P2P::FieldDrawFrame& f = mixedField_->GetInnerRect();
    const float rowShift = mixedField_->GetColumnInset() + rules->GetRowValue(o.GetRow());
    const BlockCell block = PlaceBlock(o, rowShift, rules->GetColumnDrop(o.GetColumn()));
    // The frame the layer's draw opens: the blob layer's begin offset (none in the small style
    // or the four-player frame), then the display's scale.
    const bool noBeginOffset = fourPlayer_ || mixedField_->GetDrawStyle() == KloGumoField2P::kStyleSmall;
    const float begin = noBeginOffset ? 0.0f : 1.0f;
    const Gumo::Vec2& shake = mixedField_->GetFieldShift();
    const Gumo::Vec2& at = mixedField_->GetPosition();
    const Gumo::Vec2& scale = mixedField_->GetScale();
    const Gumo::Vec2 k{f.cellScale.x * scale.x, f.cellScale.y * scale.y};
    const Gumo::Vec2 origin{shake.x + at.x + f.cellScale.x * f.origin.x + begin + f.shift.x,
                            shake.y + at.y + f.cellScale.y * f.origin.y + f.shift.y};
    *lowerLeft = {origin.x + k.x * block.x, origin.y + k.y * (block.y + f.cellSize.y)};
    *size = {k.x * f.cellSize.x, k.y * f.cellSize.y};
    return true;
}

bool FieldGumo2P::TakeObject(const Gumo::Obj::GumoObjBase& o, int32_t column) {
    if (o.GetKind() != kBlockKind) return false;
    const Gumo::Field::GumoFieldBase* rules = mixedField_->GetPlayer() != nullptr ? mixedField_->GetPlayer()->GetField() : nullptr;
    if (rules == nullptr || blockCount_ >= kMaxBlockCells || o.GetAlpha() == 0) return true;
    const float rowShift = mixedField_->GetColumnInset() + rules->GetRowValue(o.GetRow());
    const BlockCell block = PlaceBlock(o, rowShift, rules->GetColumnDrop(column));
    // A cell wholly in the hidden rows above the field is not drawn, as with the blobs.
    if (block.y + mixedField_->GetInnerRect().cellSize.y > 0.0f) blocks_[blockCount_++] = block;
    return true;
}

float FieldGumo2P::CellLevel(const Gumo::Obj::GumoObjBase& o) const {
    if (o.IsFlashing() || !blockPieceFalling_) return Gumo::P2P::FieldGumo2P::CellLevel(o);
    // The cell emitter draws with 1 + level: a negative level tones the cell down.
    return BlobTone(true, IsGarbageKind(o.GetKind())) - 1.0f;
}

void FieldGumo2P::DrawBlockCells(std::span<const BlockCell> cells) {
    const KloGumoDisplays* displays = KloGumoDisplays::GetCurrent();
    if (displays == nullptr || cells.empty()) return;
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    g.BindTexture(displays->GetBlockSkinTexture());
    g.SetBlendMode(kBlendNormal);
    const Gumo::Vec2& size = mixedField_->GetInnerRect().cellSize;
    const uint32_t frame = displays->GetAnimationFrame();
    DrawMixBlockCells(g, displays->GetTables(), cells, size, frame,
                      blockPieceFalling_ ? kMixUntoned : kBlockToneUnderBlobPiece);
}

void FieldGumo2P::DrawFlashingCells() {
    const Gumo::Player::GumoPlayerBase* player = mixedField_->GetPlayer();
    const Gumo::Field::GumoFieldBase* rules = player != nullptr ? player->GetField() : nullptr;
    if (!blockPieceFalling_ || rules == nullptr || player->HasThink()) return;
    const Gumo::P2P::cGumo2P* scene = Gumo::P2P::cGumo2P::GetInstance();
    const float level = FlashPulse(scene != nullptr ? scene->GetFrameCount() : 0);
    const Gumo::Vec2& cell = mixedField_->GetInnerRect().cellSize;
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    g.BindTexture(nullptr);
    g.SetBlendMode(kBlendAdd);
    g.SetAlpha(1.0f);
    g.SetColor(level, level, level);
    for (int32_t r = 0; r < kLitRows; ++r) {
        for (int32_t c = 1; c <= kLitColumns; ++c) {
            const Gumo::Field::Cell* grid = rules->GetCell(c, r + kFirstLitRow);
            if (grid == nullptr || grid->object == nullptr || !grid->object->IsFlashing()) continue;
            const Gumo::Vec2 at = MixFieldCellOrigin(c, r + kFirstLitRow, cell, {-1.0f, 0.0f});
            g.DrawRect(at.x, at.y, 0.0f, cell.x, cell.y);
            ++litCells_;
        }
    }
    g.SetBlendMode(kBlendNormal);
    g.SetColor(1.0f, 1.0f, 1.0f);
}

void FieldGumo2P::DrawFallingPiece() {
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    ResTex* skin = mixedField_->GetSkinTexture();
    DrawBlockCells({blocks_.data(), blockCount_});
    DrawFlashingCells();
    Operate::KloGumoOperateBase* operate = Operate();
    if (operate == nullptr || !operate->IsPieceActive()) {
        g.BindTexture(skin);
        return;
    }
    if (!blockPieceFalling_) {
        g.BindTexture(skin);
        DrawLandingGuides(*operate);
        Gumo::P2P::FieldGumo2P::DrawFallingPiece();
        return;
    }
    // The four-block piece and its guide are cut from the block sheet.
    const KloGumoDisplays* displays = KloGumoDisplays::GetCurrent();
    if (displays != nullptr) {
        g.BindTexture(displays->GetBlockSkinTexture());
        g.SetBlendMode(kBlendNormal);
        DrawKlotanGuide(*operate);
        Gumo::P2P::FieldGumo2P::DrawFallingPiece();
    }
    g.BindTexture(skin);
}

FieldGumo2P::BlockCell FieldGumo2P::PlaceOnGridCell(const Gumo::Obj::GumoObjBase& part) const {
    const Gumo::Vec2 at = GridCellOrigin(*rules_, part.GetColumn(), part.GetRow());
    BlockCell block;
    block.x = at.x;
    block.y = at.y;
    block.kind = BlockValueOf(part);
    return block;
}

void FieldGumo2P::EmitPiece(Gumo::P2P::SpriteSink& sink, Gumo::Operate::GumoOperateBase& operate) {
    auto* mixed = dynamic_cast<Operate::KloGumoOperateBase*>(&operate);
    const KloGumoDisplays* displays = KloGumoDisplays::GetCurrent();
    if (mixed == nullptr || !mixed->GetCurrentRecord().IsBlockPiece()) {
        Gumo::P2P::FieldGumo2P::EmitPiece(sink, operate);
        return;
    }
    if (displays == nullptr || rules_ == nullptr) return;
    // The parts answer invisible to keep the field's walks from drawing them: not asked here.
    std::array<BlockCell, kPieceParts> parts{};
    uint32_t count = 0;
    for (uint32_t i = 0; i < mixed->GetPartCount() && count < kPieceParts; ++i) {
        const Gumo::Obj::GumoObjBase* part = mixed->GetPart(i);
        if (part != nullptr) parts[count++] = PlaceOnGridCell(*part);
    }
    DrawMixFallingPiece(sink, displays->GetTables(), {parts.data(), count}, mixedField_->GetInnerRect().cellSize,
                        displays->GetAnimationFrame());
}

}  // namespace KloGumo::P2P
