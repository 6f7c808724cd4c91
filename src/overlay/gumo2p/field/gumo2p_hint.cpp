#include "src/overlay/gumo2p/field/gumo2p_hint.h"

#include <algorithm>

#include "src/game/gumo/chain_helpers_interface.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/graphic/graphic.h"
#include "src/graphic/res_tex.h"
#include "src/overlay/gumo2p/field/gumo2p_field.h"
#include "src/overlay/gumo2p/field/scene_port_2p.h"
#include "src/overlay/gumo2p/field/named_texture.h"
#include "src/ui/outgame_context.h"

namespace Gumo::P2P {
namespace {

constexpr uint32_t kShortestChain = 2;
constexpr float kTextRowHeight2P = 66.0f;
constexpr float kTextWidth2P = 430.0f;
constexpr float kTextRowHeight4P = 44.0f;
constexpr float kTextWidth4P = 282.0f;
constexpr float kTextX2P[2] = {257.0f, 1233.0f};
constexpr float kTextX4P[4] = {192.0f, 610.0f, 1030.0f, 1448.0f};
constexpr float kTextY2P = 882.0f;
constexpr float kTextY4P = 920.0f;
constexpr float kHintBob = 4.0f;
constexpr uint32_t kBobStep = 0x200;
constexpr float kMarkShift2P = 8.0f;
constexpr int32_t kHiddenRows = 3;
constexpr int32_t kHintWallColumns = 1;

}  // namespace

ChainHint::ChainHint(Field2PBase* display)
    : DrawList::Obj(display, DualScreen::GetCurrentScreen()), display_(display) {
    const Player::GumoPlayerBase* player = display->GetPlayer();
    rules_ = player != nullptr ? player->GetField() : nullptr;
    if (rules_ != nullptr) {
        rules_->AddListener(this);
        columnCount_ = std::max<uint32_t>(rules_->GetColumnCount(), 1);
        cellCount_ = std::min(rules_->GetColumnCount() * rules_->GetRowCount(), kMaxCells);
    }
    LoadTextures();
}

ChainHint::~ChainHint() {
    if (rules_ != nullptr) rules_->RemoveListener(this);
}

void ChainHint::LoadTextures() {
    SetPriority(kPriority);
    fourPlayers_ = GetGameState()->playerCount >= 3;
    text_ = LoadNamedTexture(display_, fourPlayers_ ? "hint_text_gumo8p" : "hint_text_gumo2p");
    frame_ = LoadNamedTexture(display_, fourPlayers_ ? "hint_frame_gumo8p" : "hint_frame_gumo2p");
    const float w = frame_ != nullptr ? frame_->GetWidth() : 0.0f;
    const float h = frame_ != nullptr ? frame_->GetHeight() : 0.0f;
    markRect_[2] = w;
    markRect_[3] = h;
    cellSize_ = display_->GetInnerRect().cellSize;
    markOffset_ = {(cellSize_.x - w) * 0.5f + (fourPlayers_ ? 0.0f : kMarkShift2P), (cellSize_.y - h) * 0.5f};
}

void ChainHint::OnWatchResult(const ChainSimulate::WatchResult& result) {
    Show(result.triggerMap.data(), static_cast<uint32_t>(result.triggerMap.size()), result.bestChain);
}

void ChainHint::Show(const uint8_t* flags, uint32_t flagCount, uint32_t chainLength) {
    if (chainLength < kShortestChain || flags == nullptr) {
        shown_ = 0;
        return;
    }
    level_ = std::min(chainLength - kShortestChain, kMaxLevel);
    markedCount_ = 0;
    // A flag past the field's cells names no cell: it is never marked.
    const uint32_t cells = std::min(flagCount, cellCount_);
    for (uint32_t i = 0; i < cells; ++i) {
        if (flags[i] != 0) marked_[markedCount_++] = static_cast<uint16_t>(i);
    }
    shown_ = 1;
}

Vec2 ChainHint::TextPoint(uint32_t slot, bool fourPlayers) {
    if (fourPlayers) return {kTextX4P[slot % 4], kTextY4P};
    return {kTextX2P[slot % 2], kTextY2P};
}

void ChainHint::Draw(void* /*context*/) {
    const ScenePort2P* scene = ScenePort2P::GetCurrent();
    if (shown_ == 0 || scene == nullptr) return;
    if (scene->IsPauseMenuShown() && GetGameState()->link != kLinkReplayViewing) return;
    if (!BeginFieldDrawNoCheck(*display_, {0.0f, 0.0f})) return;
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    g.BindTexture(frame_);
    const Vec2& factor = display_->GetOffset();
    for (uint32_t i = 0; i < markedCount_; ++i) {
        const auto column = static_cast<int32_t>(marked_[i] % columnCount_);
        const auto row = static_cast<int32_t>(marked_[i] / columnCount_);
        const float x = static_cast<float>(column - kHintWallColumns) * cellSize_.x + markOffset_.x;
        const float y = static_cast<float>(row - kHiddenRows) * cellSize_.y + markOffset_.y;
        g.DrawTexBox(x, y, x + markRect_[2] * factor.x, y + markRect_[3] * factor.y, 0.0f, markRect_[0], markRect_[1],
                     markRect_[2], markRect_[3]);
    }
    g.PopMatrix(1);
    const Manager* manager = Manager::GetCurrent();
    const uint32_t slot = manager != nullptr ? manager->GetDisplayPosition(display_->GetPlayerIndex()) : 0;
    const uint32_t frames = manager != nullptr ? manager->GetPlayFrames() : 0;
    Vec2 at = TextPoint(slot, fourPlayers_);
    at.y += kHintBob * TableSineCosine(static_cast<uint16_t>(frames * kBobStep)).sin;
    const float rowHeight = fourPlayers_ ? kTextRowHeight4P : kTextRowHeight2P;
    const float width = fourPlayers_ ? kTextWidth4P : kTextWidth2P;
    g.BindTexture(text_);
    g.DrawTexRect(at.x, at.y, 0.0f, 0.0f, rowHeight * static_cast<float>(level_), width, rowHeight);
    g.BindTexture(nullptr);
}

}  // namespace Gumo::P2P
