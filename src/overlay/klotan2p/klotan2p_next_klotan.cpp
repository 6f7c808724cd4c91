#include "src/overlay/klotan2p/klotan2p_next_klotan.h"

#include <algorithm>


#include "src/overlay/klotan2p/klotan2p_common.h"
#include "src/game/color_universal_manager.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/klotan/field/klotan_field_classic.h"
#include "src/game/klotan/klotan_mino.h"
#include "src/game/klotan/match_queries.h"
#include "src/game/klotan/next/next_normal.h"
#include "src/game/klotan/shape_table.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/mode/gumo_gumo2klotan_mode.h"
#include "src/game/mode/swap_rules.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/graphic/graphic.h"
#include "src/graphic/tarvenol/render_bridge.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/klotan2p/klotan2p_displays.h"
#include "src/overlay/klotan2p/klotan2p_field.h"
#include "src/ui/outgame_context.h"

namespace Klotan::P2P {
namespace {

using Gumo::Vec2;

constexpr Vec2 kPreviewAnchors[NextKlotan2P::kPreviews] = {
    {444.0f, 25.0f}, {440.0f, 105.0f}, {440.0f, 180.0f}, {440.0f, 255.0f}, {440.0f, 330.0f}};
constexpr Vec2 kHoldBoxOffset = {-116.0f, 6.0f};
constexpr Vec2 kHoldAnchor = {-66.0f, 66.0f};
constexpr float kShadowAlpha = 0.3f;
constexpr Vec2 kNextBoxOffset = {392.0f, -34.0f};
constexpr Vec2 kNextBoxSize = {104.0f, 398.0f};
constexpr Vec2 kHoldBoxSize = {104.0f, 94.0f};
// Where the boxes' shapes and the hold-off mark lie on the box sheet.
constexpr float kNextBoxTexels[4] = {2.0f, 2.0f, 104.0f, 398.0f};
constexpr float kHoldBoxTexels[4] = {110.0f, 2.0f, 104.0f, 94.0f};
constexpr float kHoldOffTexels[4] = {110.0f, 100.0f, 128.0f, 128.0f};
constexpr float kHoldOffSize = 64.0f;
constexpr uint32_t kColourSkin = 14;

bool PerBlockColours(uint32_t skin) { return skin == kColourSkin && !ColorUniversalManager::IsFilterActive(); }

}  // namespace

NextKlotanHoldRenderer::NextKlotanHoldRenderer(NextKlotan2P* display) : display_(display) {
    if (Tarvenol::RenderBridge* bridge = Tarvenol::GetRenderBridge()) {
        renderable_ = bridge->CreateRenderable(this, &NextKlotanHoldRenderer::RenderThunk, kOrder);
    }
}

NextKlotanHoldRenderer::~NextKlotanHoldRenderer() {
    Tarvenol::RenderBridge* bridge = Tarvenol::GetRenderBridge();
    if (renderable_ != nullptr && bridge != nullptr) bridge->ReleaseRenderable(renderable_);
}

void NextKlotanHoldRenderer::RenderThunk(void* owner, void* context) {
    static_cast<NextKlotanHoldRenderer*>(owner)->Render(context);
}

void NextKlotanHoldRenderer::Render(void* context) {
    Graphic* graphic = app::ui::OutgameContext::CurrentGraphic();
    if (display_->IsHidden() || graphic == nullptr) return;
    graphic->BeginBatch(context);
    display_->DrawHoldView();
    graphic->EndBatch();
}

NextKlotan2P::NextKlotan2P(Field2P* display, const Percentages* percentages, const Vec2* cellSize)
    : DrawList::Obj(display, display->GetScreen()), display_(display) {
    SetPriority(kPriority);
    if (percentages != nullptr) percentages_ = *percentages;
    if (cellSize != nullptr) cellSize_ = *cellSize;
    KlotanDisplays* displays = KlotanDisplays::GetCurrent();
    if (displays != nullptr) {
        for (uint32_t s = 1; s <= kRenderSlots; ++s) {
            const float percent = percentages_[s - 1] / 100.0f;
            displays->GetTables().SetupMinoRenders(s, cellSize_.x * percent, cellSize_.y * percent);
        }
    }
    holdDisabled_ = DecideHoldDisabled();
    ResetLayout();
    const bool colours = displays != nullptr && PerBlockColours(displays->GetTables().GetSkin());
    if (Field::KlotanFieldClassic* rules = GetKlotanField(*display_, kSelectorRules)) rules->SetColorFlagSetting(colours);
    for (uint32_t t = 0; t < kModels; ++t) {
        models_[t] = std::make_unique<KlotanPiece>(static_cast<int32_t>(t), 0, 0, 0, nullptr);
        if (colours) models_[t]->SetColorFlag();
    }
    holdRenderer_ = std::make_unique<NextKlotanHoldRenderer>(this);
}

NextKlotan2P::~NextKlotan2P() = default;

bool NextKlotan2P::DecideHoldDisabled() {
    const GameState::MatchSettings* settings = GetGameState();
    switch (settings->gameKind) {
        case Gumo::kKindGumoVersusKlotan: {
            const Gumo::GameMode::Gumo2KlotanRuleSettings* rules = Gumo::GameMode::Gumo2KlotanMode::GetRuleSettings();
            return rules != nullptr && rules->holdAllowed == 0;
        }
        case Gumo::kKindSwap: {
            const Gumo::SwapRuleSettings* rules = Gumo::GameMode::Swap::GetRuleSettings();
            return rules != nullptr && rules->klotanHold == 0;
        }
        case Gumo::kKindBigBang:
            return true;
        default:
            return false;
    }
}

void NextKlotan2P::ResetLayout() {
    for (uint32_t i = 0; i < kPreviews; ++i) anchors_[i] = kPreviewAnchors[i];
    holdBoxOffset_ = kHoldBoxOffset;
    holdAnchor_ = kHoldAnchor;
}

Vec2 NextKlotan2P::CentringOffset(int32_t type, Vec2 cell) {
    switch (type) {
        case kPieceO:
            return {-cell.x, 0.0f};
        case kPieceI:
            return {-cell.x, -cell.y / 2.0f};
        case kPieceOneBlock:
            return {-cell.x / 2.0f, -cell.y / 2.0f};
        case kPieceTwoBlocks:
            return {0.0f, 0.0f};
        default:
            return {-cell.x / 2.0f, 0.0f};
    }
}

Vec2 NextKlotan2P::PieceOrigin() const { return display_->GetOuterRect(); }

bool NextKlotan2P::BeginDraw() { return Gumo::P2P::BeginFieldDrawOffset(*display_, {}); }

bool NextKlotan2P::BeginHoldDraw() { return Gumo::P2P::BeginFieldDrawScaled(*display_, {}); }

namespace {

bool HasShownPlayer(const Field2P& display) {
    Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    return manager != nullptr && manager->GetPlayer(display.GetPlayerIndex(), kSelectorShown) != nullptr;
}

}  // namespace

void NextKlotan2P::Draw(void* /*context*/) {
    if (!HasShownPlayer(*display_) || !BeginDraw()) return;
    DrawNextMask();
    if (!display_->IsNextHidden() && !PauseHidesField()) DrawNextQueue();
    app::ui::OutgameContext::CurrentGraphic()->PopMatrix(1);
}

void NextKlotan2P::DrawHoldView() {
    if (!HasShownPlayer(*display_) || !BeginHoldDraw()) return;
    DrawHoldBox();
    if (!display_->IsNextHidden() && !PauseHidesField()) DrawHoldPiece();
    app::ui::OutgameContext::CurrentGraphic()->PopMatrix(1);
}

Vec2 NextKlotan2P::NextBoxOffset() { return kNextBoxOffset; }

Vec2 NextKlotan2P::NextBoxSize() { return kNextBoxSize; }

Vec2 NextKlotan2P::HoldBoxSize() { return kHoldBoxSize; }

namespace {

void DrawWellBox(Graphic& g, Vec2 at, Vec2 size, const float (&texels)[4]) {
    g.DrawTexBox(at.x, at.y, at.x + size.x, at.y + size.y, 0.0f, texels[0], texels[1], texels[2], texels[3]);
}

ResTex* BoxSheet() {
    const KlotanDisplays* displays = KlotanDisplays::GetCurrent();
    return displays != nullptr ? displays->GetTexture(KlotanDisplays::kTextureNextBox) : nullptr;
}

void BeginWell(Graphic& g, ResTex* sheet) {
    g.SetBlendMode(kBlendNormal);
    g.BindTexture(sheet);
    g.SetColor(kNextWellColour[0], kNextWellColour[1], kNextWellColour[2]);
    g.SetAlpha(kNextWellAlpha);
}

void EndWell(Graphic& g) {
    g.SetColor(1.0f, 1.0f, 1.0f);
    g.SetAlpha(1.0f);
    g.BindTexture(nullptr);
}

}  // namespace

void NextKlotan2P::DrawNextMask() {
    ResTex* sheet = BoxSheet();
    if (sheet == nullptr) return;
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    BeginWell(g, sheet);
    const Vec2 origin = PieceOrigin();
    DrawWellBox(g, {origin.x + kNextBoxOffset.x, origin.y + kNextBoxOffset.y}, kNextBoxSize, kNextBoxTexels);
    EndWell(g);
}

void NextKlotan2P::DrawHoldBox() {
    ResTex* sheet = BoxSheet();
    if (sheet == nullptr) return;
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    BeginWell(g, sheet);
    const Vec2 origin = PieceOrigin();
    const Vec2 at = {origin.x + holdBoxOffset_.x, origin.y + holdBoxOffset_.y};
    DrawWellBox(g, at, kHoldBoxSize, kHoldBoxTexels);
    if (holdDisabled_) {
        g.SetColor(1.0f, 1.0f, 1.0f);
        g.SetAlpha(1.0f);
        const Vec2 mark = {at.x + (kHoldBoxSize.x - kHoldOffSize) / 2.0f, at.y + (kHoldBoxSize.y - kHoldOffSize) / 2.0f};
        DrawWellBox(g, mark, {kHoldOffSize, kHoldOffSize}, kHoldOffTexels);
    }
    EndWell(g);
}

uint32_t NextKlotan2P::PreviewCountOf(uint32_t shown, const Next::Normal& queue) {
    if (!IsLessonPlaying()) return shown;
    const int32_t left = queue.GetPatternLength() - queue.GetPatternReadPosition();
    return std::min(shown, static_cast<uint32_t>(std::max(left, 0)));
}

void NextKlotan2P::DrawNextQueue() {
    KlotanDisplays* displays = KlotanDisplays::GetCurrent();
    const Gumo::Player::GumoPlayerBase* player = display_->GetPlayer();
    const auto* queue = player != nullptr ? dynamic_cast<const Next::Normal*>(player->GetNext()) : nullptr;
    if (displays == nullptr || queue == nullptr) return;
    app::ui::OutgameContext::CurrentGraphic()->BindTexture(displays->GetTexture(KlotanDisplays::kTextureBlockSkin));
    const uint32_t count = PreviewCountOf(shown_, *queue);
    for (uint32_t i = 0; i < count && i < kPreviews; ++i) {
        const int32_t type = queue->GetUpcomingType(static_cast<int32_t>(i));
        if (type < 0) break;
        DrawPiece(type, anchors_[i].x, anchors_[i].y, i);
    }
}

void NextKlotan2P::DrawHoldPiece() {
    KlotanDisplays* displays = KlotanDisplays::GetCurrent();
    const Field::KlotanFieldClassic* rules = GetKlotanField(*display_, kSelectorRules);
    if (holdDisabled_ || displays == nullptr || rules == nullptr || rules->GetHeldPiece() == nullptr) return;
    app::ui::OutgameContext::CurrentGraphic()->BindTexture(displays->GetTexture(KlotanDisplays::kTextureBlockSkin));
    DrawPiece(rules->GetHeldPiece()->GetType(), holdAnchor_.x, holdAnchor_.y, kHoldLayout);
}

bool NextKlotan2P::DrawPiece(int32_t type, float x, float y, uint32_t layoutIndex) {
    KlotanDisplays* displays = KlotanDisplays::GetCurrent();
    if (displays == nullptr || type < 0 || layoutIndex >= kRenderSlots) return false;
    const uint32_t model = ModelOf(type);
    const KlotanPiece& piece = *models_[model];
    const BlockSpriteTables& tables = displays->GetTables();
    const uint32_t slot = layoutIndex + 1;
    const Vec2 cell = tables.GetMinoRenderSize(slot);
    const Vec2 centre = CentringOffset(static_cast<int32_t>(model), cell);
    const Vec2 origin = PieceOrigin();
    const Vec2 shadow = GetShadowOffset();
    const Gumo::P2P::cGumo2P* scene = Gumo::P2P::cGumo2P::GetInstance();
    const uint32_t frame = tables.GetAnimationFrame(scene != nullptr ? scene->GetMatchClock() : 0.0f);
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    g.Begin(Graphic::kBatchTypeQuads);
    for (uint32_t pass = 0; pass < 2; ++pass) {
        const bool shadowPass = pass == 0;
        g.SetColor(shadowPass ? 0.0f : 1.0f, shadowPass ? 0.0f : 1.0f, shadowPass ? 0.0f : 1.0f);
        g.SetAlpha(shadowPass ? kShadowAlpha : 1.0f);
        for (int32_t b = 0; b < piece.GetBlockCount(); ++b) {
            int32_t kind = static_cast<int32_t>(model);
            if (piece.GetColorFlag() && model != kPieceOneBlock) kind = piece.GetBlockColor(b);
            const float bx = static_cast<float>(piece.GetBlockColumn(b)) * cell.x + centre.x + x + origin.x;
            const float by = (centre.y + y) - static_cast<float>(piece.GetBlockRow(b)) * cell.y + origin.y;
            const Vec2 at = shadowPass ? Vec2{bx + shadow.x, by + shadow.y} : Vec2{bx, by};
            tables.DrawMinoSimple(g, at.x, at.y, static_cast<uint32_t>(kind), slot, frame);
        }
    }
    g.End();
    g.SetColor(1.0f, 1.0f, 1.0f);
    g.SetAlpha(1.0f);
    return true;
}

}  // namespace Klotan::P2P
