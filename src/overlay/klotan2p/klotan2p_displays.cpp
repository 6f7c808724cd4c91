#include "src/overlay/klotan2p/klotan2p_displays.h"

#include "src/overlay/klotan2p/klotan2p_common.h"
#include "src/game/color_universal_manager.h"
#include "src/game/klotan/field/klotan_field_classic.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/klotan/klotan_mino.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/mode/swap_mode.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/graphic/graphic.h"
#include "src/graphic/res_tex.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo2p/field/named_texture.h"
#include "src/overlay/gumo2p/field/warning_ojama_2p.h"
#include "src/overlay/klotan2p/klotan2p_block_effect.h"
#include "src/overlay/klotan2p/klotan2p_effect.h"
#include "src/overlay/klotan2p/klotan2p_field.h"
#include "src/overlay/klotan2p/klotan2p_hard_drop.h"
#include "src/overlay/klotan2p/klotan2p_line_erase.h"
#include "src/system/random.h"
#include "src/ui/outgame_context.h"

namespace Klotan::P2P {
namespace {

constexpr const char* kTextureNames[KlotanDisplays::kTextureCount] = {
    "block_skin_00",      "klotan_field_grid", "klotan_mix_gauge",
    "klotan_line_light",  "klotan_line_large", "klotan_harddrop_line", "klotan_particle",
    "klotan_spot",       "hint_frame_klo2p",    "hint_text_klo2p",     "klotan_next_box"};
// The effects' looks repeat from match to match; they never draw from the match's word.
constexpr uint32_t kEffectSeed = 0x5EED4B10u;
constexpr uint32_t kSwapBlobSide = 0;
constexpr uint32_t kSwapKlotanSide = 1;

}  // namespace

KlotanDisplays::KlotanDisplays(Gumo::P2P::cGumo2P& scene, FourFieldMaker makeFourField)
    : scene_(scene), makeFourField_(makeFourField), randomWord_(kEffectSeed), swapNotices_(&scene) {
    for (uint8_t p = 0; p < kMaxPlayers; ++p) {
        kept_[p][KeptNotice::kBackToBack] = std::make_unique<KeptNotice>(KeptNotice::kBackToBack, p);
        kept_[p][KeptNotice::kSpin] = std::make_unique<KeptNotice>(KeptNotice::kSpin, p);
        kept_[p][KeptNotice::kRen] = std::make_unique<KeptNotice>(KeptNotice::kRen, p);
    }
}

KlotanDisplays::~KlotanDisplays() {
    for (ResTex*& texture : textures_) {
        delete texture;
        texture = nullptr;
    }
}

KlotanDisplays* KlotanDisplays::GetCurrent() {
    const Gumo::P2P::cGumo2P* scene = Gumo::P2P::cGumo2P::GetInstance();
    // Only these displays are ever registered, so the scene's four-block displays are ours.
    return scene != nullptr ? static_cast<KlotanDisplays*>(scene->GetKlotanDisplays()) : nullptr;
}

void KlotanDisplays::EnsureLoaded() {
    if (tables_.IsLoaded()) return;
    tables_.Load(kBlockSkin, ColorUniversalManager::IsFilterActive());
    for (uint32_t t = 0; t < kTextureCount; ++t) {
        if (textures_[t] == nullptr) textures_[t] = Gumo::P2P::LoadNamedTexture(&scene_, kTextureNames[t]);
    }
}

void KlotanDisplays::BeginGame() {
    EnsureLoaded();
    if (IsSwapMatch()) swapNotices_.AttachToCurrentMode();
}

uint32_t KlotanDisplays::Random(uint16_t n) {
    return n == 0 ? 0 : static_cast<uint32_t>(StateQuickRandom(&randomWord_, n));
}

Gumo::P2P::Field2PBase* KlotanDisplays::GetField(uint8_t player) const {
    Gumo::P2P::Field2PBase* field = scene_.GetField(player);
    if (auto* own = dynamic_cast<Field2P*>(field)) return own;
    // A drawn swap match keeps each pair's four-block display beside the blob one the scene
    // holds.
    const Gumo::GameMode::SwapMode* mode = IsSwapMatch() ? Gumo::GameMode::SwapMode::GetCurrent() : nullptr;
    return mode != nullptr ? dynamic_cast<Field2P*>(mode->GetSideDisplayTask(player, kSwapKlotanSide)) : nullptr;
}

Gumo::P2P::Field2PBase* KlotanDisplays::GetBlobField(uint8_t player) const {
    Gumo::P2P::Field2PBase* field = scene_.GetField(player);
    return dynamic_cast<Gumo::P2P::GumoField2P*>(field) != nullptr && dynamic_cast<Field2P*>(field) == nullptr ? field
                                                                                                             : nullptr;
}

bool KlotanDisplays::IsSwapMatch() {
    const GameState::MatchSettings* state = GetGameState();
    return state != nullptr && state->gameKind == Gumo::kKindSwap;
}

Gumo::P2P::Field2PBase* KlotanDisplays::CreateField(TaskBase* parent, uint32_t player, uint8_t seat,
                                                    int32_t frameColour, bool fourFields) {
    EnsureLoaded();
    const bool swap = IsSwapMatch();
    const FourFieldMaker fourFieldMaker = swap && makeSwapFourField_ != nullptr ? makeSwapFourField_ : makeFourField_;
    const FourFieldMaker maker = fourFields ? fourFieldMaker : swap ? makeSwapField_ : nullptr;
    Field2P* field = maker != nullptr ? maker(parent, player, seat, frameColour)
                                      : new Field2P(parent, player, seat, frameColour);
    if (field == nullptr) return nullptr;
    field->Setup();
    // The kept notices' scenes are built with the display, not at the first clear of the game.
    if (player < kMaxPlayers) {
        for (const std::unique_ptr<KeptNotice>& notice : kept_[player]) notice->Prepare(field);
        lineErases_[player].Fill([field] { return KloLineEraseEffTaskLight::MakeParked(field); });
    }
    return field;
}

void KlotanDisplays::RequestLineErase(uint8_t player, float topRow, uint32_t lines) {
    Gumo::P2P::Field2PBase* field = GetField(player);
    if (field == nullptr || lines == 0) return;
    const Gumo::Vec2 cell{0.0f, topRow};
    if (player >= kMaxPlayers) {
        new KloLineEraseEffTaskLight(field, lines, cell);
        return;
    }
    lineErases_[player].Reuse(
        field, [&](KloLineEraseEffTaskLight& light) { light.Restart(lines, cell); },
        [&] { return new KloLineEraseEffTaskLight(field, lines, cell); });
}

void KlotanDisplays::RequestHardDrop(uint8_t player, uint32_t span, uint32_t column) {
    Gumo::P2P::Field2PBase* field = GetField(player);
    if (field == nullptr) return;
    // The request names the piece's columns; its landing row is read from the piece itself.
    const Field::KlotanFieldClassic* rules = GetKlotanField(*field, kSelectorRules);
    const KlotanPiece* piece = rules != nullptr ? rules->GetCurrentPiece() : nullptr;
    if (piece == nullptr && rules != nullptr) piece = rules->GetLastPlacedPiece();
    const float row = piece != nullptr ? static_cast<float>(piece->GetLowestBlockRow()) : 0.0f;
    const Gumo::Vec2 cell{static_cast<float>(column), row};
    if (player >= kMaxPlayers) {
        new KloHarddropEffTask_Light(field, cell, span);
        return;
    }
    if (KloHarddropEffTask_Light* parked = hardDrops_[player].TakeParked(field)) {
        parked->Restart(cell, span);
        return;
    }
    hardDrops_[player].Keep(new KloHarddropEffTask_Light(field, cell, span));
}

void KlotanDisplays::RequestBlockDrop(uint8_t player, Gumo::Vec2 /*cell*/) {
    Gumo::P2P::Field2PBase* field = GetField(player);
    if (field == nullptr) return;
    // The request names the piece's leftmost column and lowest row; its blocks are read from the
    // piece itself, which the rules still hold while they ask.
    const Field::KlotanFieldClassic* rules = GetKlotanField(*field, kSelectorRules);
    new KloBlockDropEffTask(field, rules != nullptr ? rules->GetCurrentPiece() : nullptr);
}

void KlotanDisplays::RequestSwapBlockDrop(uint8_t player, Gumo::Vec2 cell) {
    if (IsSwapMatch()) RequestBlockDrop(player, cell);
}

void KlotanDisplays::RequestBlockVanishSwap(uint8_t player, const std::array<uint32_t, 4>& cells) {
    Gumo::P2P::Field2PBase* field = IsSwapMatch() ? GetField(player) : nullptr;
    if (field == nullptr) return;
    KloBlockVanishSwapEffTask::Cells at{};
    for (uint32_t i = 0; i < at.size(); ++i) at[i] = KloBlockVanishSwapEffTask::CellOfIndex(cells[i]);
    new KloBlockVanishSwapEffTask(field, at);
}

void KlotanDisplays::RequestGumoBlockVanishSwap(uint8_t player, uint32_t cell) {
    Gumo::P2P::Field2PBase* field = IsSwapMatch() ? GetBlobField(player) : nullptr;
    Gumo::GameMode::SwapMode* mode = field != nullptr ? Gumo::GameMode::SwapMode::GetCurrent() : nullptr;
    Gumo::Player::GumoPlayerBase* blob = mode != nullptr ? mode->GetSidePlayer(player, kSwapBlobSide) : nullptr;
    Gumo::Field::GumoFieldBase* blobField = blob != nullptr ? blob->GetField() : nullptr;
    const Gumo::Field::Cell* found = blobField != nullptr ? blobField->GetCellByIndex(static_cast<int32_t>(cell)) : nullptr;
    if (found == nullptr) return;
    new GumoBlockVanishSwapEffTask(field, {static_cast<float>(found->column), static_cast<float>(found->row)});
}

void KlotanDisplays::RequestRuffling(uint8_t player, uint32_t count) {
    Gumo::P2P::Field2PBase* field = GetField(player);
    if (field != nullptr) new KloRufflingEffTask(field, count);
}

void KlotanDisplays::RequestTokotonClear(uint8_t player) {
    Gumo::P2P::Field2PBase* field = GetField(player);
    if (field != nullptr) new KloTokotonClearEffTask(field);
}

void KlotanDisplays::RequestBreakBlock(uint8_t player, uint16_t kind, Gumo::Vec2 at) {
    Gumo::P2P::Field2PBase* field = GetField(player);
    Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    TaskBase* rules = manager != nullptr ? manager->GetPlayer(player, kSelectorTask) : nullptr;
    if (field != nullptr && rules != nullptr) new cBreakBlockObj(rules, field, kind, at);
}

void KlotanDisplays::RequestKlotanFall(uint8_t player, uint16_t kind, Gumo::Vec2 cell) {
    Gumo::P2P::Field2PBase* field = GetField(player);
    if (field != nullptr) new KlotanFallEffTask(field, kind, cell);
}

void KlotanDisplays::RequestPerfectClear(uint8_t player) { PerfectClearEffTask::StartNotice(GetField(player)); }

void KlotanDisplays::RequestPerfectClearSwap(uint8_t player) {
    if (IsSwapMatch()) PerfectClearSwapEffTask::StartNotice(GetField(player));
}

void KlotanDisplays::RequestLevelUp(uint8_t player) { KloLevelUpEffTask::StartNotice(GetField(player)); }

Gumo::Effect::Base::ClearDisplay* KlotanDisplays::GetBackToBack(uint8_t player) {
    return player < kMaxPlayers ? kept_[player][KeptNotice::kBackToBack].get() : nullptr;
}

Gumo::Effect::Base::ClearDisplay* KlotanDisplays::GetSpin(uint8_t player) {
    return player < kMaxPlayers ? kept_[player][KeptNotice::kSpin].get() : nullptr;
}

Gumo::Effect::Base::ClearDisplay* KlotanDisplays::GetRen(uint8_t player) {
    return player < kMaxPlayers ? kept_[player][KeptNotice::kRen].get() : nullptr;
}

void KlotanDisplays::SetupWarningBlocks(float scale) { tables_.SetupOjamaWarningRenders(scale); }

void KlotanDisplays::DrawWarningBlocks(const uint32_t* kinds, uint32_t count, const Gumo::Vec2* at) {
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    g.BindTexture(GetTexture(kTextureBlockSkin));
    const float scale = tables_.GetWarningScale();
    for (uint32_t n = 0; n < count; ++n) {
        const uint32_t kind = kinds[n];
        if (kind < 1 || kind > Gumo::P2P::WarningOjama2P::kKinds) continue;
        const BlockCellRect& icon = tables_.GetWarningIcon(WarningBlockOf(kind));
        const float w = icon.width * scale;
        const float h = icon.height * scale;
        // The largest icon stands half its height higher than the row.
        const float lift = kind == 1 ? h * 0.5f : 0.0f;
        tables_.DrawOjamaWarningIcon(g, at[n].x - w * 0.5f, at[n].y - h - lift, WarningBlockOf(kind));
    }
}

Gumo::P2P::CellRect KlotanDisplays::GetBlockCell(uint32_t kind) const {
    const BlockCellRect& cell = tables_.GetMinoCell(kind);
    return {static_cast<float>(cell.x), static_cast<float>(cell.y), static_cast<float>(cell.width),
            static_cast<float>(cell.height)};
}

Gumo::Vec2 KlotanDisplays::BlockCellToScreen(const Gumo::P2P::Field2PBase& display, Gumo::Vec2 cell) const {
    return CellToScreen(display, cell);
}

}  // namespace Klotan::P2P
