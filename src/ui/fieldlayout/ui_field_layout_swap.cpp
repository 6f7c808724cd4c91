#include "src/ui/fieldlayout/ui_field_layout_swap.h"

#include <cmath>

#include "src/game/gumo/ingame_messages.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/mode/swap_mode.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/overlay/gumo2p/field/gumo2p_field.h"
#include "src/overlay/gumo2p/gumo_2p.h"

namespace app::ui::fieldlayout {
namespace {
// Named apart from the other layouts', with which the build may join this file.
namespace swaplayout {

constexpr uint32_t kBlobSide = 0;
constexpr uint32_t kKlotanSide = 1;
constexpr uint32_t kSideOfRules = 0;
constexpr float kTurnRadians = 6.283185307f / 65536.0f;
// The size of a four-player grid cell against a field display's own.
constexpr float kGridCellScale = 0.83f;
constexpr uint32_t kMaxLayersPerSprite = 6;
constexpr const char* kLayerNames[UIFieldLayoutSwap::kSprites][kMaxLayersPerSprite] = {
    {"common_l", "common_r", "gumo_l_score", "gumo_r_score", "klot_l_score", "klot_r_score"},
    {"gumo_l", "gumo_r", "mini_gumo_l", "mini_gumo_r", nullptr, nullptr},
    {"klot_l", "klot_r", "mini_klot_l", "mini_klot_r", nullptr, nullptr},
    {"gumo_l_next", "gumo_r_next", nullptr, nullptr, nullptr, nullptr},
    {"klot_l_next", "klot_r_next", nullptr, nullptr, nullptr, nullptr},
};
constexpr const char* kSeatLayers[UIFieldLayoutSwap4p::kSeats] = {"1p", "2p", "3p", "4p"};
constexpr const char* kHoldCover = "HoldDisable";
constexpr const char* kVoiceChatIcon = "voice_chat_icon";
// What a frame's anchor shows where its field is not drawn: the place the field stands in.
constexpr const char* kPlaceholder = "placeholder";
constexpr const char* kBlobCell = "pos_gumo";
constexpr const char* kKlotanCell = "pos_klot";
constexpr const char* kBlobPattern = "PRM_gumo";
constexpr const char* kKlotanPattern = "PRM_klot";

bool InTeamBattle() { return GetGameState()->playContext == Gumo::kContextTeamBattle; }

bool IsReplayViewing() {
    const Gumo::P2P::cGumo2P* scene = Gumo::P2P::cGumo2P::GetInstance();
    return scene != nullptr && scene->IsReplayViewing();
}

// The display of a player's side in the current swap match; null when it is not built.
Gumo::P2P::Field2PBase* SideDisplayOf(uint32_t player, uint32_t side) {
    const Gumo::GameMode::SwapMode* mode = Gumo::GameMode::SwapMode::GetCurrent();
    if (mode == nullptr || player >= Gumo::GameMode::SwapMode::kMaxPlayers) return nullptr;
    return dynamic_cast<Gumo::P2P::Field2PBase*>(mode->GetSideDisplayTask(player, side));
}

// Whether the display draws its field: the match scene runs and the display shows it.
bool IsFieldPartShown(const Gumo::P2P::Field2PBase& display) {
    return Gumo::P2P::cGumo2P::GetInstance() != nullptr && display.IsFieldShown();
}

FollowPosition Moved(const FollowPosition& rest, const FollowPosition& current, const FollowPosition& base) {
    FollowPosition at = rest;
    for (size_t i = 0; i < at.size(); ++i) at[i] += current[i] - base[i];
    return at;
}

}  // namespace swaplayout
}  // namespace

SwapSideDisplay SwapSideDisplayOf(const Gumo::P2P::Field2PBase& display) {
    SwapSideDisplay d;
    d.scale[0] = display.GetScale().x;
    d.scale[1] = display.GetScale().y;
    d.offset[0] = display.GetFieldShift().x;
    d.offset[1] = display.GetFieldShift().y;
    d.anchor[0] = display.GetAnchor().x;
    d.anchor[1] = display.GetAnchor().y;
    d.size[0] = display.GetInnerRect().fieldSize.x;
    d.size[1] = display.GetInnerRect().fieldSize.y;
    d.innerRect[0] = display.GetInnerRect().origin.x;
    d.innerRect[1] = display.GetInnerRect().origin.y;
    d.rotation = display.GetInnerRect().tilt;
    return d;
}

float SwapFrameRotation(uint16_t rotation) { return -static_cast<float>(rotation) * swaplayout::kTurnRadians; }

FollowPosition SwapFrameFollow(const FollowPosition& base, const SwapSideDisplay& d) {
    const float vx = d.anchor[0] - d.size[0] * 0.5f;
    const float vy = d.anchor[1] - d.size[1] * 0.5f;
    const float turn = SwapFrameRotation(d.rotation);
    const float c = std::cos(turn);
    const float s = std::sin(turn);
    const float rx = vx * c - vy * s;
    const float ry = vx * s + vy * c;
    FollowPosition current = base;
    current[0] = base[0] + d.offset[0] + d.innerRect[0] + (d.scale[0] - 1.0f) * 0.5f * d.size[0] + (rx - vx) * d.scale[0];
    current[1] = base[1] - d.offset[1] - d.innerRect[1] + (1.0f - d.scale[1]) * 0.5f * d.size[1] + (ry - vy) * d.scale[1];
    return current;
}

float SwapGridCellScale(float displayScale) { return displayScale / swaplayout::kGridCellScale; }

FollowPosition SwapGridCellPosition(const FollowPosition& base, const SwapSideDisplay& d) {
    constexpr float k = swaplayout::kGridCellScale;
    FollowPosition at = base;
    at[0] = d.innerRect[0] + base[0] + (SwapGridCellScale(d.scale[0]) - 1.0f) * 0.5f * d.size[0] * k;
    at[1] = -d.innerRect[1] + base[1] + (1.0f - SwapGridCellScale(d.scale[1])) * 0.5f * d.size[1] * k;
    return at;
}

// ---- One or two players ----

const char* UIFieldLayoutSwap::LayerName(uint32_t sprite, uint32_t id) {
    return sprite < kSprites && id < swaplayout::kMaxLayersPerSprite ? swaplayout::kLayerNames[sprite][id] : nullptr;
}

void UIFieldLayoutSwap::OnAddedToWorld() {
    for (uint32_t sprite = 0; sprite < kSprites; ++sprite) {
        for (uint32_t id = 0; id < swaplayout::kMaxLayersPerSprite; ++id) {
            if (LayerName(sprite, id) != nullptr) view_->SetVisible(sprite, id, true);
        }
    }
    for (uint32_t p = 0; p < playerCount_ && p < kSlots; ++p) {
        const auto animation = PlayerNumberedName("typ_", GetPlayerNumber(p));
        const uint32_t q = GetPlayerPosition(p);
        const std::array<LayerKey, 9> numbered = {{
            {kSpriteBlob, q, true},
            {kSpriteBlob, q + kMiniIdOffset, true},
            {kSpriteKlotan, q, true},
            {kSpriteKlotan, q + kMiniIdOffset, true},
            {kSpriteBlobNext, q, true},
            {kSpriteKlotanNext, q, true},
            {kSpriteUser, q, true},
            {kSpriteUser, q + kBlobScoreIdOffset, true},
            {kSpriteUser, q + kKlotanScoreIdOffset, true},
        }};
        for (const LayerKey& layer : numbered) view_->Play(layer.sprite, layer.id, animation.data());
    }
    for (uint32_t p = 0; p < playerCount_ && p < kSlots; ++p) SetupPlayer(p);
    for (uint32_t p = 0; p < playerCount_ && p < kSlots; ++p) UpdatePlayer(p);
    for (uint32_t side = 0; side < kSlots; ++side) view_->SetCastVisible(kSpriteUser, side, swaplayout::kVoiceChatIcon, false);
}

void UIFieldLayoutSwap::SetupPlayer(uint32_t player) {
    const uint32_t q = GetPlayerPosition(player);
    SettleSide(player, true);
    view_->SetCastVisible(kSpriteKlotan, q, swaplayout::kHoldCover, false);
    WriteScores(player, FormatScoreText(0).data());
    SetPlayerIcons2P(*view_, LayerKey{kSpriteUser, q, true}, player);
    follows_[swaplayout::kBlobSide][player] =
        FieldFrameFollow::Make(*view_, LayerKey{kSpriteBlob, q, true}, LayerKey{kSpriteBlobNext, q, true}, false);
    follows_[swaplayout::kKlotanSide][player] =
        FieldFrameFollow::Make(*view_, LayerKey{kSpriteKlotan, q, true}, LayerKey{kSpriteKlotanNext, q, true}, false);
    for (uint32_t side = 0; side < kSides; ++side) rest_[side][player] = follows_[side][player].base;
}

LayerKey UIFieldLayoutSwap::GetMiniLayer(uint32_t player, uint32_t side) const {
    const uint32_t sprite = side == swaplayout::kBlobSide ? kSpriteBlob : kSpriteKlotan;
    return {sprite, GetPlayerPosition(player) + kMiniIdOffset, true};
}

// Both frames show while the fields cross; the next area and score of the side being left stay
// until the exchange ends.
void UIFieldLayoutSwap::BeginExchange(uint32_t player, bool blobInFront) {
    const uint32_t q = GetPlayerPosition(player);
    view_->SetDrawPriority(kSpriteBlob, blobInFront ? kFrontPriority : kBackPriority);
    view_->SetDrawPriority(kSpriteKlotan, blobInFront ? kBackPriority : kFrontPriority);
    view_->SetVisible(kSpriteBlob, q, true);
    view_->SetVisible(kSpriteKlotan, q, true);
    view_->SetVisible(kSpriteBlobNext, q, !blobInFront);
    view_->SetVisible(kSpriteKlotanNext, q, blobInFront);
    view_->SetVisible(kSpriteUser, q + kBlobScoreIdOffset, blobInFront);
    view_->SetVisible(kSpriteUser, q + kKlotanScoreIdOffset, !blobInFront);
    view_->SetVisible(kSpriteBlob, q + kMiniIdOffset, false);
    view_->SetVisible(kSpriteKlotan, q + kMiniIdOffset, false);
    exchanging_[player] = true;
}

void UIFieldLayoutSwap::SettleSide(uint32_t player, bool blobActive) {
    const uint32_t q = GetPlayerPosition(player);
    view_->SetVisible(kSpriteBlob, q, blobActive);
    view_->SetVisible(kSpriteBlobNext, q, blobActive);
    view_->SetVisible(kSpriteUser, q + kBlobScoreIdOffset, blobActive);
    view_->SetVisible(kSpriteKlotan, q, !blobActive);
    view_->SetVisible(kSpriteKlotanNext, q, !blobActive);
    view_->SetVisible(kSpriteUser, q + kKlotanScoreIdOffset, !blobActive);
    view_->SetVisible(kSpriteBlob, q + kMiniIdOffset, !blobActive);
    view_->SetVisible(kSpriteKlotan, q + kMiniIdOffset, blobActive);
    exchanging_[player] = false;
}

void UIFieldLayoutSwap::ShowNextLook(uint32_t player, bool blobLook) {
    const uint32_t q = GetPlayerPosition(player);
    view_->SetVisible(kSpriteBlobNext, q, blobLook);
    view_->SetVisible(kSpriteKlotanNext, q, !blobLook);
}

void UIFieldLayoutSwap::OnSwapAction(uint32_t player, int32_t action) {
    if (player >= playerCount_ || player >= kSlots) return;
    switch (static_cast<SwapLayoutAction>(action)) {
        case SwapLayoutAction::kTurnToKlotan: BeginExchange(player, false); break;
        case SwapLayoutAction::kTurnToBlob: BeginExchange(player, true); break;
        case SwapLayoutAction::kKlotanActive: SettleSide(player, false); break;
        case SwapLayoutAction::kBlobActive: SettleSide(player, true); break;
        case SwapLayoutAction::kKlotanLook: ShowNextLook(player, false); break;
        case SwapLayoutAction::kBlobLook: ShowNextLook(player, true); break;
        default: break;
    }
}

void UIFieldLayoutSwap::OnMessage(const Gumo::MatchMessage& message) {
    if (message.id == MsgFieldLayoutSwapSwapLayout::kId) {
        const auto swap = MsgFieldLayoutSwapSwapLayout::Unpack(message);
        OnSwapAction(swap.player, swap.action);
    } else if (message.id == app::game::MsgIngameEnterNewPlayer::kId) {
        ApplyIcons();
    }
}

void UIFieldLayoutSwap::ApplyIcons() {
    for (uint32_t p = 0; p < playerCount_ && p < kSlots; ++p) {
        SetPlayerIcons2P(*view_, LayerKey{kSpriteUser, GetPlayerPosition(p), true}, p);
    }
}

void UIFieldLayoutSwap::OnUpdateHold(bool enabled, int32_t player) {
    for (uint32_t p = 0; p < playerCount_ && p < kSlots; ++p) {
        if (player < 0 || static_cast<uint32_t>(player) == p) {
            view_->SetCastVisible(kSpriteKlotan, GetPlayerPosition(p), swaplayout::kHoldCover, !enabled);
        }
    }
}

// Both sides count into one score, so both score lines carry it, the hidden one too: an
// exchange shows the other line without a new score.
void UIFieldLayoutSwap::WriteScores(uint32_t player, const char* text) {
    if (player >= playerCount_ || player >= kSlots) return;
    const uint32_t q = GetPlayerPosition(player);
    const auto cast = PlayerNumberedName("score_", GetPlayerNumber(player));
    for (uint32_t id : {q + kBlobScoreIdOffset, q + kKlotanScoreIdOffset}) view_->SetCastText(kSpriteUser, id, cast.data(), text);
}

void UIFieldLayoutSwap::OnUpdateScore(uint32_t player, uint32_t score) {
    WriteScores(player, FormatScoreText(score).data());
}

void UIFieldLayoutSwap::OnUpdateFormula(uint32_t player, uint32_t base, uint32_t magnification) {
    WriteScores(player, FormatFormulaText(base, magnification).data());
}

void UIFieldLayoutSwap::Update() {
    for (uint32_t p = 0; p < playerCount_ && p < kSlots; ++p) UpdatePlayer(p);
}

// In a team battle a player who has left takes its frames, next areas and minis with it.
void UIFieldLayoutSwap::HideSides(uint32_t player) {
    for (uint32_t side = 0; side < kSides; ++side) {
        const FieldFrameFollow& record = follows_[side][player];
        view_->SetVisible(record.frame.sprite, record.frame.id, false);
        view_->SetVisible(record.next.sprite, record.next.id, false);
        const LayerKey mini = GetMiniLayer(player, side);
        view_->SetVisible(mini.sprite, mini.id, false);
    }
}

void UIFieldLayoutSwap::UpdatePlayer(uint32_t player) {
    Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    if (manager == nullptr) return;
    const Gumo::Player::GumoPlayerBase* rules = manager->GetPlayer(player, swaplayout::kSideOfRules);
    if (rules == nullptr) {
        if (swaplayout::InTeamBattle()) HideSides(player);
        return;
    }
    if (rules->IsFieldFinished()) return;
    for (uint32_t side = 0; side < kSides; ++side) {
        const Gumo::P2P::Field2PBase* display = swaplayout::SideDisplayOf(player, side);
        if (display == nullptr) continue;
        UpdateSideFollow(player, side, *display);
        UpdateSideMini(player, side, *display);
    }
}

// The frame turns and scales with its display; the next area moves with the frame while an
// exchange carries it (or a team battle's display moves its field), else it stays put.
void UIFieldLayoutSwap::UpdateSideFollow(uint32_t player, uint32_t side, const Gumo::P2P::Field2PBase& display) {
    FieldFrameFollow& record = follows_[side][player];
    const SwapSideDisplay d = SwapSideDisplayOf(display);
    view_->SetCastTurn(record.frame.sprite, record.frame.id, kPositionCast, SwapFrameRotation(d.rotation), d.scale[0]);
    view_->SetCastScale(record.frame.sprite, record.frame.id, kPositionCast, d.scale[0], d.scale[1]);
    const FollowPosition* next = nullptr;
    if (swaplayout::IsReplayViewing()) {
        Gumo::Manager* manager = Gumo::Manager::GetCurrent();
        const Gumo::Player::GumoPlayerBase* rules =
            manager != nullptr ? manager->GetPlayer(player, swaplayout::kSideOfRules) : nullptr;
        next = rules != nullptr && rules->IsFieldOver() ? &record.base : &record.current;
    } else if (exchanging_[player] || (swaplayout::InTeamBattle() && display.GetPart() != nullptr)) {
        next = &record.current;
    }
    if (next != nullptr) view_->SetFollowPosition(record.next.sprite, record.next.id, next);
}

void UIFieldLayoutSwap::UpdateSideMini(uint32_t player, uint32_t side, const Gumo::P2P::Field2PBase& display) {
    FieldFrameFollow& record = follows_[side][player];
    const LayerKey mini = GetMiniLayer(player, side);
    const SwapSideDisplay d = SwapSideDisplayOf(display);
    const float turn = SwapFrameRotation(d.rotation);
    record.current = SwapFrameFollow(record.base, d);
    view_->SetFollowPosition(record.frame.sprite, record.frame.id, &record.current);
    view_->SetCastPosition(mini.sprite, mini.id, kPositionCast,
                           swaplayout::Moved(rest_[side][player], record.current, record.base));
    const bool shown = swaplayout::IsFieldPartShown(display);
    for (const LayerKey& layer : {record.frame, mini}) {
        view_->SetCastTurn(layer.sprite, layer.id, kPositionCast, turn, d.scale[0]);
        view_->SetCastScale(layer.sprite, layer.id, kPositionCast, d.scale[0], d.scale[1]);
        view_->SetCastVisible(layer.sprite, layer.id, swaplayout::kPlaceholder, !shown);
    }
}

// ---- Three or four players ----

const char* UIFieldLayoutSwap4p::CellCast(uint32_t side) {
    return side == swaplayout::kBlobSide ? swaplayout::kBlobCell : swaplayout::kKlotanCell;
}

void UIFieldLayoutSwap4p::OnAddedToWorld() {
    for (uint32_t sprite = 0; sprite < kSprites; ++sprite) {
        for (uint32_t seat = 0; seat < kSeats; ++seat) view_->SetVisible(sprite, seat, true);
    }
    // Each grid copy draws only its own side's cells.
    for (uint32_t seat = 0; seat < kSeats; ++seat) {
        view_->SetCastVisible(kSpriteBlobGrid, seat, swaplayout::kKlotanCell, false);
        view_->SetCastVisible(kSpriteKlotanGrid, seat, swaplayout::kBlobCell, false);
    }
    for (uint32_t p = 0; p < playerCount_ && p < kSeats; ++p) SetupPlayer(p);
    for (uint32_t seat = playerCount_; seat < kSeats; ++seat) {
        for (uint32_t sprite = 0; sprite < kSprites; ++sprite) {
            view_->ApplyPattern(sprite, seat, "PRM_blank");
            view_->Play(sprite, seat, "loop");
        }
    }
    for (uint32_t seat = 0; seat < kSeats; ++seat) view_->SetCastVisible(kSpriteUser, seat, swaplayout::kVoiceChatIcon, false);
}

void UIFieldLayoutSwap4p::SetupPlayer(uint32_t player) {
    follows_[swaplayout::kBlobSide][player] = FieldFrameFollow{LayerKey{kSpriteBlobGrid, player, true}, LayerKey{}, {}, {}, false};
    follows_[swaplayout::kKlotanSide][player] =
        FieldFrameFollow{LayerKey{kSpriteKlotanGrid, player, true}, LayerKey{}, {}, {}, false};
    for (uint32_t sprite = 0; sprite < kSprites; ++sprite) view_->Play(sprite, player, "loop");
    view_->ApplyPattern(kSpriteBlobGrid, player, swaplayout::kBlobPattern);
    follows_[swaplayout::kBlobSide][player].base = view_->GetCastPosition(kSpriteBlobGrid, player, swaplayout::kBlobCell);
    view_->ApplyPattern(kSpriteKlotanGrid, player, swaplayout::kKlotanPattern);
    follows_[swaplayout::kKlotanSide][player].base =
        view_->GetCastPosition(kSpriteKlotanGrid, player, swaplayout::kKlotanCell);
    BeginExchange(player, true);
    SetFramePattern(player, true);
    EndExchange(player, true);
    view_->SetCastVisible(kSpriteFrames, player, swaplayout::kHoldCover, false);
    OnUpdateScore(player, 0);
    SetPlayerIcons4P(*view_, LayerKey{kSpriteUser, player, true}, player);
    ApplyTeamMark(*view_, LayerKey{kSpriteUser, player, true}, player);
}

void UIFieldLayoutSwap4p::PlayCells(uint32_t player, const char* blobCopy, const char* klotanCopy) {
    view_->ApplyPattern(kSpriteBlobGrid, player, blobCopy);
    view_->ApplyPattern(kSpriteKlotanGrid, player, klotanCopy);
}

// While the fields cross, each copy shows its own side's look, the side turned to in front, and
// the cells take their displays' places and sizes.
void UIFieldLayoutSwap4p::BeginExchange(uint32_t player, bool blobInFront) {
    view_->SetDrawPriority(kSpriteBlobGrid, blobInFront ? kFrontPriority : kBackPriority);
    view_->SetDrawPriority(kSpriteKlotanGrid, blobInFront ? kBackPriority : kFrontPriority);
    PlayCells(player, swaplayout::kBlobPattern, swaplayout::kKlotanPattern);
    for (uint32_t side = 0; side < kSides; ++side) follows_[side][player].grid = true;
    for (uint32_t side = 0; side < kSides; ++side) UpdateSide(player, side);
}

// Settled, both copies show the look of the side in play, where the cells stand by pattern.
void UIFieldLayoutSwap4p::EndExchange(uint32_t player, bool blobActive) {
    view_->SetDrawPriority(kSpriteBlobGrid, kSettledPriority);
    view_->SetDrawPriority(kSpriteKlotanGrid, kSettledPriority);
    for (uint32_t side = 0; side < kSides; ++side) follows_[side][player].grid = false;
    for (uint32_t side = 0; side < kSides; ++side) UpdateSide(player, side);
    const char* look = blobActive ? swaplayout::kBlobPattern : swaplayout::kKlotanPattern;
    PlayCells(player, look, look);
}

void UIFieldLayoutSwap4p::SetFramePattern(uint32_t player, bool blobLook) {
    view_->ApplyPattern(kSpriteFrames, player, blobLook ? swaplayout::kBlobPattern : swaplayout::kKlotanPattern);
}

void UIFieldLayoutSwap4p::OnSwapAction(uint32_t player, int32_t action) {
    if (player >= playerCount_ || player >= kSeats) return;
    switch (static_cast<SwapLayoutAction>(action)) {
        case SwapLayoutAction::kTurnToKlotan: BeginExchange(player, false); break;
        case SwapLayoutAction::kTurnToBlob: BeginExchange(player, true); break;
        case SwapLayoutAction::kKlotanActive: EndExchange(player, false); break;
        case SwapLayoutAction::kBlobActive: EndExchange(player, true); break;
        case SwapLayoutAction::kKlotanLook: SetFramePattern(player, false); break;
        case SwapLayoutAction::kBlobLook: SetFramePattern(player, true); break;
        default: break;
    }
}

void UIFieldLayoutSwap4p::OnMessage(const Gumo::MatchMessage& message) {
    if (message.id == MsgFieldLayoutSwapSwapLayout::kId) {
        const auto swap = MsgFieldLayoutSwapSwapLayout::Unpack(message);
        OnSwapAction(swap.player, swap.action);
    } else if (message.id == app::game::MsgIngameStateLoseEnd::kId) {
        const uint32_t player = app::game::MsgIngameStateLoseEnd::Unpack(message).player;
        if (player >= playerCount_ || player >= kSeats) return;
        view_->SetVisible(kSpriteBlobGrid, player, false);
        view_->SetVisible(kSpriteKlotanGrid, player, false);
    }
}

void UIFieldLayoutSwap4p::OnUpdateHold(bool enabled, int32_t player) {
    for (uint32_t p = 0; p < playerCount_ && p < kSeats; ++p) {
        if (player < 0 || static_cast<uint32_t>(player) == p) {
            view_->SetCastVisible(kSpriteFrames, p, swaplayout::kHoldCover, !enabled);
        }
    }
}

void UIFieldLayoutSwap4p::OnUpdateScore(uint32_t player, uint32_t score) {
    if (player >= playerCount_ || player >= kSeats) return;
    SetScoreText4P(*view_, LayerKey{kSpriteUser, player, true}, score);
}

void UIFieldLayoutSwap4p::OnUpdateFormula(uint32_t player, uint32_t base, uint32_t magnification) {
    if (player >= playerCount_ || player >= kSeats) return;
    SetFormulaText4P(*view_, LayerKey{kSpriteUser, player, true}, base, magnification);
}

void UIFieldLayoutSwap4p::Update() {
    for (uint32_t p = 0; p < playerCount_ && p < kSeats; ++p) {
        for (uint32_t side = 0; side < kSides; ++side) UpdateSide(p, side);
    }
}

// While an exchange runs the side's cell is placed and scaled by its display; settled, it keeps
// the place its pattern gives it at its own size.
void UIFieldLayoutSwap4p::UpdateSide(uint32_t player, uint32_t side) {
    const Gumo::P2P::Field2PBase* display = swaplayout::SideDisplayOf(player, side);
    if (display == nullptr) return;
    FieldFrameFollow& record = follows_[side][player];
    const SwapSideDisplay d = SwapSideDisplayOf(*display);
    const char* cell = CellCast(side);
    if (record.grid) view_->SetCastPosition(record.frame.sprite, record.frame.id, cell, SwapGridCellPosition(record.base, d));
    record.current = {d.offset[0], -d.offset[1], 0.0f, 0.0f};
    view_->SetFollowPosition(record.frame.sprite, record.frame.id, &record.current);
    const float sx = record.grid ? SwapGridCellScale(d.scale[0]) : 1.0f;
    const float sy = record.grid ? SwapGridCellScale(d.scale[1]) : 1.0f;
    view_->SetCastTurn(record.frame.sprite, record.frame.id, cell, SwapFrameRotation(d.rotation), sx);
    view_->SetCastScale(record.frame.sprite, record.frame.id, cell, sx, sy);
}

}  // namespace app::ui::fieldlayout
