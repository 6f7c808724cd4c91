#include "src/overlay/klotan2p/klotan2p_hint.h"

#include <algorithm>

#include "src/overlay/klotan2p/klotan2p_common.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/klotan/field/klotan_field_classic.h"
#include "src/game/klotan/klotan_playfield.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/state/game_state.h"
#include "src/graphic/graphic.h"
#include "src/graphic/res_tex.h"
#include "src/overlay/gumo2p/field/gumo2p_hint.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/klotan2p/klotan2p_displays.h"
#include "src/overlay/klotan2p/klotan2p_field.h"
#include "src/overlay/gumo2p/field/gumo_sprite.h"
#include "src/ui/outgame_context.h"

namespace Klotan::P2P {
namespace {

constexpr uint32_t kTopRow = 19;
constexpr float kText2P[4] = {0, 0, 430, 66};
constexpr float kText4P[4] = {0, 0, 282, 44};
constexpr float kFrameSize2P = 48.0f;
constexpr float kFrameScale4P = 1.6f;
constexpr float kBobPixels = 4.0f;
constexpr uint32_t kBobStep = 512;

}  // namespace

ChainHintKlotan::ChainHintKlotan(Field2P* display)
    : DrawList::Obj(display, display->GetScreen()), display_(display) {
    SetPriority(kPriority);
    fourFields_ = GetGameState()->playerCount > 2;
    if (const KlotanDisplays* displays = KlotanDisplays::GetCurrent()) {
        frame_ = displays->GetTexture(KlotanDisplays::kTextureHintFrame);
        text_ = displays->GetTexture(KlotanDisplays::kTextureHintText);
    }
    Gumo::Player::GumoPlayerBase* player = display->GetPlayer();
    rules_ = player != nullptr ? player->GetField() : nullptr;
    if (rules_ != nullptr) rules_->AddListener(this);
    if (const auto* klotan = dynamic_cast<const Field::KlotanFieldClassic*>(rules_)) {
        if (klotan->GetPlayfield() != nullptr) width_ = static_cast<uint32_t>(klotan->GetPlayfield()->GetWidth());
    }
}

ChainHintKlotan::~ChainHintKlotan() {
    if (rules_ != nullptr) rules_->RemoveListener(this);
}

void ChainHintKlotan::OnChainHint(const Record& record) {
    if (record.count == 0) {
        shown_ = false;
        return;
    }
    level_ = LevelOf(record.count);
    cells_ = record.cells;
    shown_ = true;
}

Gumo::Vec2 ChainHintKlotan::CellOf(uint32_t index, uint32_t width) {
    if (width == 0) return {};
    return {static_cast<float>(index % width), static_cast<float>(index / width)};
}

float ChainHintKlotan::TextBob(uint32_t playFrames) {
    const auto angle = static_cast<uint16_t>((playFrames * kBobStep) & 0xFFFFu);
    return kBobPixels * Gumo::P2P::TableSineCosine(angle).sin;
}

void ChainHintKlotan::Draw(void* /*context*/) {
    if (!shown_ || PauseHidesField()) return;
    if (!Gumo::P2P::BeginFieldDrawNoCheck(*display_, {})) return;
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    const Gumo::Vec2 cell = display_->GetInnerRect().cellSize;
    g.BindTexture(frame_);
    const float scale = fourFields_ ? kFrameScale4P : 1.0f;
    const float offset = fourFields_ ? 2.0f : (kFrameSize2P - cell.x) * -0.5f;
    for (uint32_t index : cells_) {
        const Gumo::Vec2 at = CellOf(index, width_);
        g.PushMatrix();
        g.Translate(at.x * cell.x + offset, -((static_cast<float>(kTopRow) - at.y) * cell.y + offset), 0.0f);
        g.Scale(scale, scale, 1.0f);
        g.DrawTexRect(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, kFrameSize2P, kFrameSize2P);
        g.PopMatrix(1);
    }
    g.PopMatrix(1);
    g.BindTexture(text_);
    Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    const uint8_t slot = display_->GetDisplaySlot();
    const float* texel = fourFields_ ? kText4P : kText2P;
    // The text stands where the blob fields' hint text does.
    const Gumo::Vec2 at = Gumo::P2P::ChainHint::TextPoint(slot, fourFields_);
    const float y = at.y + TextBob(manager != nullptr ? manager->GetPlayFrames() : 0);
    g.DrawTexRect(at.x, y, 0.0f, texel[0], texel[1], texel[2], texel[3]);
    g.BindTexture(nullptr);
}

}  // namespace Klotan::P2P
