#include "src/overlay/gumo2p/next_gumo_2p.h"

#include "src/game/gumo/next/next_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/graphic/graphic.h"
#include "src/overlay/gumo2p/draw_states.h"
#include "src/graphic/res_tex.h"
#include "src/overlay/gumo2p/gumo2p_field.h"
#include "src/overlay/gumo2p/gumo_2p.h"

namespace Gumo::P2P {
namespace {

// Slot positions beside the field (x, y down) from the display's outer origin: right of the
// field for even display slots, left of it for odd ones.
constexpr Vec2 kRightLayout[NextGumo2P::kSlots] = {{479, -192}, {479, 64}, {528, 183}, {524, 384}};
constexpr Vec2 kLeftLayout[NextGumo2P::kSlots] = {{-81, -192}, {-81, 64}, {-130, 183}, {-126, 384}};
constexpr float kScales[NextGumo2P::kSlots + 1] = {100, 100, 80, 80, 80};
constexpr float kPercent = 100.0f;
constexpr float kDepth = -5.0f;
constexpr float kShadowOffset = 4.0f;
constexpr float kShadowAlpha = 0.3f;
constexpr uint32_t kPairWord = 0x200;
// The mask picture: a 138 x 288 cut-out beside the field.
constexpr float kMaskX = -4.0f;
constexpr float kMaskRightX = 434.0f;
constexpr float kMaskLeftX = -164.0f;
constexpr float kMaskY = -29.0f;
constexpr float kMaskU = 2.0f;
constexpr float kMaskV = 2.0f;
constexpr float kMaskWidth = 138.0f;
constexpr float kMaskHeight = 288.0f;

}  // namespace

NextGumo2P::NextGumo2P(GumoField2P* field)
    : DrawList::Obj(field, field->GetScreen()),
      field_(field),
      layout_((field->GetDisplaySlot() & 1u) != 0 ? kLeftLayout : kRightLayout) {
    SetPriority(kPriority);
}

NextGumo2P::Placement NextGumo2P::PlacePiece(uint32_t i, float t, bool wide) const {
    const uint32_t a = i < kSlots - 1 ? i : kSlots - 2;
    const float scale = ((kScales[a] - kScales[a + 1]) * t + kScales[a + 1]) / kPercent;
    const Vec2& origin = field_->GetOuterRect();
    float x = (layout_[a].x - layout_[a + 1].x) * t + layout_[a + 1].x + offset_.x - cellSize_.x * 0.5f * scale;
    if (wide) x -= cellSize_.x * 0.5f;
    const float y = (layout_[a].y - layout_[a + 1].y) * t + layout_[a + 1].y + offset_.y;
    return {{x + origin.x, y + origin.y}, scale};
}

void NextGumo2P::Draw(void* /*context*/) {
    if (field_->GetPlayer() == nullptr) return;
    if (!BeginFieldDrawOffset(*field_, {0.0f, 0.0f})) return;
    depth_ = kDepth;
    DrawNextMask();
    const cGumo2P* scene = cGumo2P::GetInstance();
    const bool paused = scene != nullptr && scene->IsPauseMenuShown() && !scene->IsReplayViewing();
    if (!field_->IsNextHidden() && !paused) DrawNextPieces();
    Graphic& g = *Graphic::GetInstance();
    g.SetDepthState(false, false, kDepthAlways);
    g.PopMatrix(1);
}

void NextGumo2P::DrawNextMask() {
    cGumo2P* scene = cGumo2P::GetInstance();
    ResTex* mask = scene != nullptr ? scene->GetNextMaskTexture() : nullptr;
    if (mask == nullptr || mask->GetNativeTexture() == nullptr) return;
    scene->SetupDrawState(true);
    Graphic& g = *Graphic::GetInstance();
    g.SetDepthState(true, true, kDepthAlways);
    g.SetAlphaTest(true, 1);
    g.SetColorMask(false, false, false, false);
    g.BindTexture(mask);
    const bool left = (field_->GetDisplaySlot() & 1u) != 0;
    const Vec2& origin = field_->GetOuterRect();
    const float x = kMaskX + (left ? kMaskLeftX : kMaskRightX) + offset_.x + origin.x;
    const float y = kMaskY + offset_.y + origin.y;
    if (left) {
        g.DrawTexBox(x + kMaskWidth, y, x, y + kMaskHeight, depth_, kMaskU, kMaskV, kMaskWidth, kMaskHeight);
    } else {
        g.DrawTexBox(x, y, x + kMaskWidth, y + kMaskHeight, depth_, kMaskU, kMaskV, kMaskWidth, kMaskHeight);
    }
    g.BindTexture(nullptr);
    g.SetDepthState(true, false, kDepthGreaterEqual);
    g.SetAlphaTest(false, 0);
    g.SetColorMask(true, true, true, true);
}

void NextGumo2P::DrawNextPieces() {
    const cGumo2P* scene = cGumo2P::GetInstance();
    const Player::GumoPlayerBase* player = field_->GetPlayer();
    const Next::IBase* queue = player != nullptr ? player->GetNext() : nullptr;
    if (scene == nullptr || queue == nullptr) return;
    const float t = queue->GetShiftProgress();
    Graphic& g = *Graphic::GetInstance();
    g.BindTexture(scene->GetSkinTexture());
    ImmediateSpriteSink sink(g);
    const GumoSkinState& skin = scene->GetSkinState();
    const uint32_t animFrame = skin.GetAnimFrame(scene->GetFrameCount());
    for (uint32_t i = 0; i < count_; ++i) {
        const Next::Piece* piece = queue->GetNextPiece(static_cast<int32_t>(i));
        if (piece == nullptr) continue;
        const Placement place = PlacePiece(i, t, piece->word > kPairWord);
        PieceDraw record;
        record.word = piece->word;
        for (uint32_t c = 0; c < 4; ++c) record.colour[c] = piece->colour[c];
        PieceParams params;
        params.x = place.at.x + kShadowOffset;
        params.y = place.at.y + kShadowOffset;
        params.depth = depth_;
        params.cellWidth = cellSize_.x;
        params.cellHeight = cellSize_.y;
        params.scaleX = place.scale;
        params.scaleY = place.scale;
        g.SetColor(0.0f, 0.0f, 0.0f);
        g.SetAlpha(kShadowAlpha);
        DrawGumoPiece(sink, field_->GetCellTable(), skin, animFrame, record, params);
        g.SetAlpha(1.0f);
        g.SetColor(1.0f, 1.0f, 1.0f);
        params.x = place.at.x;
        params.y = place.at.y;
        DrawGumoPiece(sink, field_->GetCellTable(), skin, animFrame, record, params);
    }
    g.BindTexture(nullptr);
}

}  // namespace Gumo::P2P
