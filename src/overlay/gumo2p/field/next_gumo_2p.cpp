#include "src/overlay/gumo2p/field/next_gumo_2p.h"

#include <algorithm>

#include "src/game/blob_rules/next/next_normal.h"
#include "src/game/gumo/next/next_interface.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/graphic/graphic.h"
#include "src/graphic/res_tex.h"
#include "src/overlay/gumo2p/field/gumo2p_field.h"
#include "src/overlay/gumo2p/field/scene_port_2p.h"
#include "src/ui/outgame_context.h"

namespace Gumo::P2P {
namespace {

constexpr NextLayout kTwoPlayerNextLayout{
    {{{479, -192}, {479, 64}, {528, 183}, {524, 384}}},
    {{{-81, -192}, {-81, 64}, {-130, 183}, {-126, 384}}},
    {100, 100, 80, 80, 80},
    {kAuthoredCellWidth, kAuthoredCellHeight},
    {430, -29},
    {-168, -29},
    {2, 2, 138, 288},
    NextGumo2P::kPriority,
};
constexpr float kPercent = 100.0f;
constexpr float kDepth = -5.0f;
constexpr Vec2 kShadowOffset{4.0f, 4.0f};
constexpr float kShadowAlpha = 0.3f;
constexpr uint32_t kPairWord = 0x200;
constexpr float kPieceCells = 2.0f;
constexpr float kWellColour[3] = {0.078f, 0.102f, 0.188f};  // the field well's #141A30
constexpr float kWellAlpha = 0.9f;

}  // namespace

const Vec2& NextGumo2PBase::GetShadowOffset() const { return kShadowOffset; }

NextGumo2P::NextGumo2P(GumoField2P* field) : NextGumo2P(field, kTwoPlayerNextLayout) {}

NextGumo2P::NextGumo2P(GumoField2P* field, const NextLayout& layout)
    : NextGumo2PBase(field, field->GetScreen()),
      field_(field),
      layout_(layout),
      points_((field->GetDisplaySlot() & 1u) != 0 ? layout.left.data() : layout.right.data()) {
    SetPriority(layout.priority);
}

NextGumo2P::Placement NextGumo2P::PlacePiece(uint32_t i, float t, bool wide) const {
    const uint32_t a = i < kSlots - 1 ? i : kSlots - 2;
    const float scale = ((layout_.scales[a] - layout_.scales[a + 1]) * t + layout_.scales[a + 1]) / kPercent;
    const Vec2& origin = field_->GetOuterRect();
    const float cell = layout_.cellSize.x;
    float x = (points_[a].x - points_[a + 1].x) * t + points_[a + 1].x + offset_.x - cell * 0.5f * scale;
    if (wide) x -= cell * 0.5f;
    const float y = (points_[a].y - points_[a + 1].y) * t + points_[a + 1].y + offset_.y;
    return {{x + origin.x, y + origin.y}, scale};
}

bool NextGumo2P::IsInsideMask(const Placement& place) const {
    const bool left = (field_->GetDisplaySlot() & 1u) != 0;
    const float top = (left ? layout_.maskLeft.y : layout_.maskRight.y) + offset_.y + field_->GetOuterRect().y;
    const float bottom = top + layout_.mask.height;
    const float pieceBottom = place.at.y + layout_.cellSize.y * kPieceCells * place.scale;
    return place.at.y < bottom && pieceBottom > top;
}

void NextGumo2P::Draw(void* /*context*/) {
    if (field_->GetPlayer() == nullptr) return;
    if (!BeginFieldDrawOffset(*field_, {0.0f, 0.0f})) return;
    depth_ = kDepth;
    DrawNextMask();
    const ScenePort2P* scene = ScenePort2P::GetCurrent();
    const bool paused = scene != nullptr && scene->IsPauseMenuShown() && !scene->IsReplayViewing();
    if (!field_->IsNextHidden() && !paused) DrawNextPieces(field_->GetPlayerIndex());
    app::ui::OutgameContext::CurrentGraphic()->PopMatrix(1);
}

void NextGumo2P::DrawNextMask() {
    ScenePort2P* scene = ScenePort2P::GetCurrent();
    ResTex* mask = scene != nullptr ? scene->GetNextMaskTexture() : nullptr;
    if (mask == nullptr || mask->GetNativeTexture() == nullptr) return;
    scene->SetupDrawState(true);
    // The 2D batch does not clip by depth: the mask's shape is drawn as the dark well the
    // pieces stand in, and the pieces are placed inside it.
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    g.SetColor(kWellColour[0], kWellColour[1], kWellColour[2]);
    g.SetAlpha(kWellAlpha);
    g.BindTexture(mask);
    const bool left = (field_->GetDisplaySlot() & 1u) != 0;
    const Vec2& origin = field_->GetOuterRect();
    const Vec2& at = left ? layout_.maskLeft : layout_.maskRight;
    const float x = at.x + offset_.x + origin.x;
    const float y = at.y + offset_.y + origin.y;
    const CellRect& m = layout_.mask;
    if (left) {
        g.DrawTexBox(x + m.width, y, x, y + m.height, depth_, m.u, m.v, m.width, m.height);
    } else {
        g.DrawTexBox(x, y, x + m.width, y + m.height, depth_, m.u, m.v, m.width, m.height);
    }
    g.BindTexture(nullptr);
    g.SetColor(1.0f, 1.0f, 1.0f);
    g.SetAlpha(1.0f);
}

uint32_t NextGumo2P::ShownPieceCount(uint32_t count, const Next::IBase& queue) {
    const auto* normal = dynamic_cast<const Next::Normal*>(&queue);
    if (GetGameState()->playContext != kContextLesson || normal == nullptr || normal->GetPresetEndSlot() < 0) return count;
    return static_cast<uint32_t>(std::clamp<int32_t>(normal->GetPresetEndSlot(), 0, static_cast<int32_t>(kShownPieces)));
}

void NextGumo2P::DrawNextPieces(uint32_t playerIndex) {
    const ScenePort2P* scene = ScenePort2P::GetCurrent();
    Manager* manager = Manager::GetCurrent();
    const Player::GumoPlayerBase* player =
        manager != nullptr ? manager->GetPlayer(playerIndex, kRulesPlayerSelector) : nullptr;
    const Next::IBase* queue = player != nullptr ? player->GetNext() : nullptr;
    if (scene == nullptr || queue == nullptr) return;
    const float t = queue->GetShiftProgress();
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    g.BindTexture(scene->GetSkinTexture());
    const uint32_t shown = ShownPieceCount(count_, *queue);
    for (uint32_t n = 0; n < shown; ++n) {
        const uint32_t i = order_ == DrawOrder::kFirstToLast ? n : shown - 1 - n;
        const Next::Piece* piece = queue->GetNextPiece(static_cast<int32_t>(i));
        if (piece == nullptr) continue;
        const Placement place = PlacePiece(i, t, piece->word > kPairWord);
        if (!IsInsideMask(place)) continue;
        PieceDraw record;
        record.word = piece->word;
        for (uint32_t c = 0; c < 4; ++c) record.colour[c] = piece->colour[c];
        DrawNextPiece(record, place.at.x, place.at.y, place.scale);
    }
    g.BindTexture(nullptr);
}

void NextGumo2P::DrawNextPiece(const PieceDraw& record, float x, float y, float scale) {
    const ScenePort2P* scene = ScenePort2P::GetCurrent();
    if (scene == nullptr) return;
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    ImmediateSpriteSink sink(g);
    const GumoSkinState& skin = scene->GetSkinState();
    const uint32_t animFrame = skin.GetAnimFrame(scene->GetFrameCount());
    const Vec2& shadow = GetShadowOffset();
    PieceParams params;
    params.x = x + shadow.x;
    params.y = y + shadow.y;
    params.depth = depth_;
    params.cellWidth = layout_.cellSize.x;
    params.cellHeight = layout_.cellSize.y;
    params.scaleX = scale;
    params.scaleY = scale;
    g.SetColor(0.0f, 0.0f, 0.0f);
    g.SetAlpha(kShadowAlpha);
    DrawGumoPiece(sink, field_->GetCellTable(), skin, animFrame, record, params);
    g.SetAlpha(1.0f);
    g.SetColor(1.0f, 1.0f, 1.0f);
    params.x = x;
    params.y = y;
    DrawGumoPiece(sink, field_->GetCellTable(), skin, animFrame, record, params);
}

}  // namespace Gumo::P2P
