#include "src/overlay/klogumo2p/klogumo2p_next.h"

#include "src/game/color_universal_manager.h"
#include "src/game/gumo/next/next_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/klogumo/klotan_mino.h"
#include "src/game/klogumo/game_mode/active_rule_settings.h"
#include "src/game/klogumo_match/operate/klogumo_operate_base.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/game/klogumo/shape_table.h"
#include "src/graphic/graphic.h"
#include "src/graphic/res_tex.h"
#include "src/graphic/tarvenol/render_bridge.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/klogumo2p/klogumo2p_displays.h"
#include "src/overlay/klogumo2p/klogumo2p_draw_cell.h"
#include "src/overlay/klogumo2p/klogumo2p_field.h"
#include "src/overlay/klotan2p/klotan2p_common.h"
#include "src/ui/outgame_context.h"

namespace KloGumo::P2P {
namespace {

using Gumo::Vec2;

constexpr MixNextLayout kTwoPlayer{
    {{{468, -108}, {468, 42}, {463, 119}, {463, 194}, {463, 270}, {463, 346}, {463, 450}}},
    {70, 70, 65, 65, 65, 65, 65},
    70,
    {44, 44},
    {30, 30},
    {418, -20},
    {104, 398},
    {-116, 17},
    {104, 94},
    {-65, 78},
    {128, 128},
    -5,
    4,
    5,
    27,
};
constexpr MixNextLayout kFourPlayer{
    {{{311, 13}, {311, -83}, {232, -84}, {160, -84}, {178, -138}, {111, -138}, {112, -207}}},
    {90, 90, 80, 80, 70, 70, 70},
    78,
    {36, 36},
    {20, 20},
    {76, -166},
    {278, 128},
    {-10, -127},
    {88, 88},
    {34, -74},
    {0, 0},
    3,
    2,
    3,
    46,
};

constexpr uint32_t kModelKindList[] = {0, 1, 2, 3, 4, 5, 6, 10, 11};
constexpr float kPercent = 100.0f;
constexpr float kShadowAlpha = 0.3f;
constexpr uint32_t kKindWide = 5;
constexpr uint32_t kKindLong = 6;
constexpr uint32_t kNextKindTwoBlocks = 10;
constexpr uint32_t kNextKindOneBlock = 11;
constexpr uint32_t kPerBlockColourSkin = 14;
constexpr uint32_t kFirstSingleColourKind = 9;
constexpr uint32_t kSevenShapes = 7;
// The mask's opaque area on the next-mask picture, drawn as the dark well the pieces stand in.
constexpr Gumo::P2P::CellRect kMaskTexels{2.0f, 2.0f, 138.0f, 288.0f};
// The hold cover on the field's well picture.
constexpr Gumo::P2P::CellRect kHoldCoverTexels{372.0f, 4.0f, 128.0f, 128.0f};

}  // namespace

const MixNextLayout& NextGumo2P::TwoPlayerLayout() { return kTwoPlayer; }

const MixNextLayout& NextGumo2P::FourPlayerLayout() { return kFourPlayer; }

NextGumoHoldRenderer::NextGumoHoldRenderer(NextGumo2P* display) : display_(display) {
    if (Tarvenol::RenderBridge* bridge = Tarvenol::GetRenderBridge()) {
        renderable_ = bridge->CreateRenderable(this, &NextGumoHoldRenderer::RenderThunk, kOrder);
    }
}

NextGumoHoldRenderer::~NextGumoHoldRenderer() {
    Tarvenol::RenderBridge* bridge = Tarvenol::GetRenderBridge();
    if (renderable_ != nullptr && bridge != nullptr) bridge->ReleaseRenderable(renderable_);
}

void NextGumoHoldRenderer::RenderThunk(void* owner, void* context) { static_cast<NextGumoHoldRenderer*>(owner)->Render(context); }

void NextGumoHoldRenderer::Render(void* context) {
    Graphic* graphic = app::ui::OutgameContext::CurrentGraphic();
    if (display_->IsHidden() || graphic == nullptr) return;
    graphic->BeginBatch(context);
    display_->DrawHold();
    graphic->EndBatch();
}

NextGumo2P::NextGumo2P(KloGumoField2P* field, const MixNextLayout& layout)
    : DrawList::Obj(field, field->GetScreen()), field_(field), layout_(layout) {
    SetPriority(layout.priority);
    renderPriority_ = layout.priority;
    const KloGumoDisplays* displays = KloGumoDisplays::GetCurrent();
    perBlockColours_ =
        displays != nullptr && DecidePerBlockColours(displays->GetTables().GetSkin(), ColorUniversalManager::IsFilterActive());
    Gumo::Player::GumoPlayerBase* player = field->GetPlayer();
    if (auto* operate = player != nullptr ? dynamic_cast<Operate::KloGumoOperateBase*>(player->GetOperate()) : nullptr) {
        operate->SetPerBlockColour(perBlockColours_);
    }
    for (uint32_t kind : kModelKindList) {
        models_[kind] = std::make_unique<KlotanPiece>(kind, 0, 0, 0, nullptr);
        if (perBlockColours_ && kind < kSevenShapes) models_[kind]->SetColorFlag();
    }
    holdCovered_ = layout.holdCoverSize.x > 0.0f && DecideHoldCovered();
    holdRenderer_ = std::make_unique<NextGumoHoldRenderer>(this);
}

bool NextGumo2P::DecidePerBlockColours(uint32_t blockSkin, bool filterActive) {
    return blockSkin == kPerBlockColourSkin && !filterActive;
}

int32_t NextGumo2P::PreviewBlockKind(const KlotanPiece& model, uint32_t kind, int32_t block) const {
    if (perBlockColours_ && kind < kFirstSingleColourKind) return model.GetBlockColor(block);
    return static_cast<int32_t>(kind);
}

void NextGumo2P::SetRenderPriority(uint8_t order) {
    if (order == renderPriority_) return;
    renderPriority_ = order;
    Tarvenol::RenderBridge* bridge = Tarvenol::GetRenderBridge();
    if (GetRenderable() != nullptr && bridge != nullptr) bridge->SetRenderableOrder(GetRenderable(), order);
}

bool NextGumo2P::DecideHoldCovered() {
    const GameState::MatchSettings* settings = GetGameState();
    const ActiveRuleSettings* rules = GetActiveRuleSettings();
    return settings != nullptr && settings->playContext != Gumo::kContextLesson && rules != nullptr &&
           rules->nextDisplayFlag == 0;
}

NextGumo2P::~NextGumo2P() = default;

const KlotanPiece* NextGumo2P::GetModel(uint32_t kind) const { return kind < kModelKinds ? models_[kind].get() : nullptr; }

NextGumo2P::Placement NextGumo2P::PlacePreview(uint32_t i, float t) const {
    const uint32_t a = i < MixNextLayout::kPoints - 1 ? i : MixNextLayout::kPoints - 2;
    const Vec2& from = layout_.points[a + 1];
    const Vec2& to = layout_.points[a];
    Placement place;
    place.at = {(to.x - from.x) * t + from.x, (to.y - from.y) * t + from.y};
    place.scale = (layout_.scales[a] - layout_.scales[a + 1]) * t + layout_.scales[a + 1];
    return place;
}

Vec2 NextGumo2P::CentreBlobPiece(Vec2 at, uint32_t cells, uint32_t shapeCode, float f) const {
    const float w = layout_.blobCell.x * f;
    switch (cells) {
        case 2:
            return {at.x - w / 2.0f, at.y};
        case 3:
            return {at.x - w, at.y};
        case 4:
            return {at.x - w, shapeCode == 0 ? at.y + layout_.blobCell.y * f / 4.0f : at.y};
        default:
            return at;
    }
}

Vec2 NextGumo2P::CentreBlockPiece(uint32_t kind, Vec2 block) {
    if (kind <= 4) return {-block.x / 2.0f, 0.0f};
    if (kind == kKindWide) return {-block.x, 0.0f};
    if (kind == kKindLong || kind == kNextKindTwoBlocks) return {-block.x, -block.y / 2.0f};
    if (kind == kNextKindOneBlock) return {-block.x / 2.0f, -block.y / 2.0f};
    return {};
}

bool NextGumo2P::IsInsideMask(const Placement& place) const {
    constexpr float kPieceCells = 2.0f;
    const float top = layout_.nextMaskOrigin.y;
    const float bottom = top + layout_.nextMaskSize.y;
    const float pieceBottom = place.at.y + layout_.blobCell.y * kPieceCells * place.scale / kPercent;
    return place.at.y < bottom && pieceBottom > top;
}

void NextGumo2P::Draw(void* /*context*/) {
    if (field_->GetPlayer() == nullptr) return;
    if (!Gumo::P2P::BeginFieldDrawOffset(*field_, {0.0f, 0.0f})) return;
    Gumo::P2P::cGumo2P* scene = Gumo::P2P::cGumo2P::GetInstance();
    if (scene != nullptr) scene->SetupDrawState(true);
    DrawNextMask();
    const bool paused = scene != nullptr && scene->IsPauseMenuShown() && !scene->IsReplayViewing();
    if (!paused && !field_->IsNextHidden()) DrawNextPieces();
    Graphic* g = app::ui::OutgameContext::CurrentGraphic();
    g->BindTexture(nullptr);
    g->PopMatrix(1);
}

void NextGumo2P::DrawHold() {
    if (field_->GetPlayer() == nullptr) return;
    if (!Gumo::P2P::BeginFieldDrawScaled(*field_, {0.0f, 0.0f})) return;
    Gumo::P2P::cGumo2P* scene = Gumo::P2P::cGumo2P::GetInstance();
    if (scene != nullptr) scene->SetupDrawState(true);
    DrawHoldMask();
    const bool paused = scene != nullptr && scene->IsPauseMenuShown() && !scene->IsReplayViewing();
    if (!paused && !holdCovered_) DrawHoldPiece();
    Graphic* g = app::ui::OutgameContext::CurrentGraphic();
    g->BindTexture(nullptr);
    g->PopMatrix(1);
}

// The 2D batch cannot clip to the mask's shape by depth: both boxes are drawn as the dark
// well the pieces stand in.
bool NextGumo2P::DrawMaskWell(Vec2 at, Vec2 size) const {
    const Gumo::P2P::cGumo2P* scene = Gumo::P2P::cGumo2P::GetInstance();
    ResTex* mask = scene != nullptr ? scene->GetNextMaskTexture() : nullptr;
    if (mask == nullptr || mask->GetNativeTexture() == nullptr) return false;
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    g.SetColor(Klotan::P2P::kNextWellColour[0], Klotan::P2P::kNextWellColour[1], Klotan::P2P::kNextWellColour[2]);
    g.SetAlpha(Klotan::P2P::kNextWellAlpha);
    g.BindTexture(mask);
    g.DrawTexBox(at.x, at.y, at.x + size.x, at.y + size.y, layout_.depth, kMaskTexels.u, kMaskTexels.v,
                 kMaskTexels.width, kMaskTexels.height);
    g.SetColor(1.0f, 1.0f, 1.0f);
    g.SetAlpha(1.0f);
    return true;
}

void NextGumo2P::DrawNextMask() const { static_cast<void>(DrawMaskWell(layout_.nextMaskOrigin, layout_.nextMaskSize)); }

// The held piece would be clipped away by the cover's depth; here the cover is a well of its
// own over the box, from the field's well picture, and the piece is not drawn.
void NextGumo2P::DrawHoldMask() const {
    if (!DrawMaskWell(layout_.holdMaskOrigin, layout_.holdMaskSize) || !holdCovered_) return;
    const Gumo::P2P::cGumo2P* scene = Gumo::P2P::cGumo2P::GetInstance();
    ResTex* well = scene != nullptr ? scene->GetFieldOverlayTexture() : nullptr;
    if (well == nullptr || well->GetNativeTexture() == nullptr) return;
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    g.BindTexture(well);
    const Vec2& at = layout_.holdMaskOrigin;
    const Vec2& size = layout_.holdCoverSize;
    g.DrawTexBox(at.x, at.y, at.x + size.x, at.y + size.y, layout_.depth, kHoldCoverTexels.u, kHoldCoverTexels.v,
                 kHoldCoverTexels.width, kHoldCoverTexels.height);
}

void NextGumo2P::DrawNextPieces() {
    const Gumo::Player::GumoPlayerBase* player = field_->GetPlayer();
    const Gumo::Next::IBase* queue = player != nullptr ? player->GetNext() : nullptr;
    if (queue == nullptr) return;
    const float t = queue->GetShiftProgress();
    struct Kept {
        Operate::FallingRecord record;
        Placement place;
    };
    std::array<Kept, kPreviews> blocks{};
    uint32_t blockCount = 0;
    for (uint32_t i = 0; i < kPreviews; ++i) {
        const Gumo::Next::Piece* piece = queue->GetNextPiece(static_cast<int32_t>(i));
        if (piece == nullptr) continue;
        const Operate::FallingRecord record = Operate::KloGumoOperateBase::ToRecord(*piece);
        const Placement place = PlacePreview(i, t);
        if (!IsInsideMask(place)) continue;
        if (IsFourBlockRecord(record)) {
            blocks[blockCount++] = {record, place};
            continue;
        }
        DrawBlobPreview(record, place.at, place.scale);
    }
    for (uint32_t i = 0; i < blockCount; ++i) DrawNextKlotanPiece(blocks[i].record, blocks[i].place.at, blocks[i].place.scale);
}

void NextGumo2P::DrawHoldPiece() {
    const Gumo::Player::GumoPlayerBase* player = field_->GetPlayer();
    const auto* operate = player != nullptr ? dynamic_cast<const Operate::KloGumoOperateBase*>(player->GetOperate()) : nullptr;
    const Operate::FallingRecord* held = operate != nullptr ? operate->GetHoldRecord() : nullptr;
    if (held == nullptr || held->IsEmpty()) return;
    if (IsFourBlockRecord(*held)) {
        DrawNextKlotanPiece(*held, layout_.holdPoint, layout_.holdScale);
    } else {
        DrawBlobPreview(*held, layout_.holdPoint, layout_.holdScale);
    }
}

// A piece drawn from the blob sheet, with its soft shadow: a blob piece centred on its point,
// a piece of the blinking kind that lands as blobs placed as its blocks would be.
void NextGumo2P::DrawBlobPreview(const Operate::FallingRecord& record, Vec2 at, float percent) {
    const Gumo::P2P::cGumo2P* scene = Gumo::P2P::cGumo2P::GetInstance();
    if (scene == nullptr) return;
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    g.BindTexture(scene->GetModeValue());
    Gumo::P2P::ImmediateSpriteSink sink(g);
    const float f = percent / kPercent;
    const Gumo::P2P::GumoSkinState& skin = scene->GetSkinState();
    const MixPieceStyle style{field_->GetCellTable(), &skin, skin.GetAnimFrame(scene->GetFrameCount()),
                              layout_.blobCell, layout_.blockCell, layout_.depth};
    Vec2 corner = CentreBlobPiece(at, record.PartCount(), record.ShapeCode(), f);
    if (record.ShapeCode() == Operate::kBlinkShapeCode) {
        const Vec2 centre = CentreBlockPiece(record.pieceKind, {layout_.blockCell.x * f, layout_.blockCell.y * f});
        corner = {at.x + centre.x, at.y + centre.y};
    }
    const float shadow[2] = {layout_.blobShadow, 0.0f};
    for (float offset : shadow) {
        const bool isShadow = offset != 0.0f;
        g.SetColor(isShadow ? 0.0f : 1.0f, isShadow ? 0.0f : 1.0f, isShadow ? 0.0f : 1.0f);
        g.SetAlpha(isShadow ? kShadowAlpha : 1.0f);
        DrawMixPiece(sink, record, GetModel(record.pieceKind), {corner.x + offset, corner.y + offset}, {f, f}, style);
    }
    g.SetColor(1.0f, 1.0f, 1.0f);
    g.SetAlpha(1.0f);
}

void NextGumo2P::DrawNextKlotanPiece(const Operate::FallingRecord& record, Vec2 at, float percent) const {
    const KloGumoDisplays* displays = KloGumoDisplays::GetCurrent();
    const KlotanPiece* model = GetModel(record.pieceKind);
    if (displays == nullptr || model == nullptr) return;
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    g.BindTexture(displays->GetBlockSkinTexture());
    const Vec2 block{percent * layout_.blockCell.x / kPercent, percent * layout_.blockCell.y / kPercent};
    const Vec2 centre = CentreBlockPiece(record.pieceKind, block);
    const uint32_t frame = displays->GetAnimationFrame();
    g.Begin(Graphic::kBatchTypeQuads);
    const float shadow[2] = {layout_.blockShadow, 0.0f};
    for (float offset : shadow) {
        const bool isShadow = offset != 0.0f;
        g.SetColor(isShadow ? 0.0f : 1.0f, isShadow ? 0.0f : 1.0f, isShadow ? 0.0f : 1.0f);
        g.SetAlpha(isShadow ? kShadowAlpha : 1.0f);
        for (int32_t b = 0; b < model->GetBlockCount(); ++b) {
            const Vec2 cell = Operate::GetBlockDrawOffset(*model, b);
            DrawMixBlockCell(g, displays->GetTables(), cell.x * block.x + centre.x + at.x + offset,
                             cell.y * block.y + centre.y + at.y + offset, PreviewBlockKind(*model, record.pieceKind, b),
                             block.x, block.y, frame);
        }
    }
    g.End();
    g.SetColor(1.0f, 1.0f, 1.0f);
    g.SetAlpha(1.0f);
}

}  // namespace KloGumo::P2P
