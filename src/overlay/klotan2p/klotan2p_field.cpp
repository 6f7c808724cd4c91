#include "src/overlay/klotan2p/klotan2p_field.h"

#include <cstring>

#include "src/overlay/klotan2p/klotan2p_common.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/obj/gumo_obj_base.h"
#include "src/game/gumo/operate_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/klotan/field/klotan_field_classic.h"
#include "src/game/klotan/klotan_mino.h"
#include "src/game/klotan/klotan_playfield.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/mode/party_mode.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/game/state/save_blocks.h"
#include "src/graphic/graphic.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/klotan2p/klotan2p_displays.h"
#include "src/overlay/klotan2p/klotan2p_field_bg.h"
#include "src/overlay/klotan2p/klotan2p_grid_objects.h"
#include "src/overlay/klotan2p/klotan2p_hint.h"
#include "src/overlay/klotan2p/klotan2p_next_klotan.h"
#include "src/overlay/gumo2p/match_part_makers.h"
#include "src/overlay/klotan2p/klotan2p_spot.h"
#include "src/overlay/klotan2p/klotan2p_warning.h"
#include "src/ui/outgame_context.h"

namespace Klotan::P2P {
namespace {

using Gumo::Vec2;

constexpr Vec2 kPositions[2] = {{308.0f, 160.0f}, {1252.0f, 160.0f}};
constexpr Vec2 kOuterOrigin = {-1.0f, -12.0f};
constexpr float kReferenceX = 714.0f;
constexpr float kReferenceMirror = 1902.0f;
constexpr float kReferenceY = 582.0f;
constexpr uint16_t kKlotanSetupBit = 0x4000;
constexpr int32_t kItemKindSkipped = 52;
constexpr int32_t kGridBottomRow = 38;
constexpr uint32_t kDepthAlways = 1;
// A piece's landing search ends at the playfield's floor at the latest; the slack covers the
// rows a shape reaches below its own row.
constexpr int32_t kLandingSearchSlack = 4;
// The highest row drawn inside the frame: rows above it are the hidden rows the pieces enter by.
constexpr int32_t kTopRowInFrame = static_cast<int32_t>(Field2P::kVisibleRows) - 1;

}  // namespace

bool PauseHidesField() {
    const Gumo::P2P::cGumo2P* scene = Gumo::P2P::cGumo2P::GetInstance();
    return scene != nullptr && scene->IsPauseMenuShown() && !scene->IsReplayViewing();
}

Field::KlotanFieldClassic* GetKlotanField(const Gumo::P2P::Field2PBase& display, uint32_t selector) {
    Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    Gumo::Player::GumoPlayerBase* player = manager != nullptr ? manager->GetPlayer(display.GetPlayerIndex(), selector) : nullptr;
    return player != nullptr ? dynamic_cast<Field::KlotanFieldClassic*>(player->GetField()) : nullptr;
}

bool PlaysKlotan(uint32_t player) {
    Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    const GameState::PlayerSetup* setup = manager != nullptr ? manager->GetPlayerSetup(player) : nullptr;
    return setup != nullptr && (setup->klotLevel & kKlotanSetupBit) != 0;
}

bool AnyBlobPlayer() {
    const uint32_t count = GetGameState()->playerCount;
    for (uint32_t p = 0; p < count; ++p) {
        if (!PlaysKlotan(p)) return true;
    }
    return false;
}

Field2P::Field2P(TaskBase* parent, uint32_t playerIndex, uint8_t displaySlot, int32_t frameColour)
    : GumoField2P(parent, playerIndex, displaySlot, frameColour) {
    position_ = kPositions[displaySlot & 1u];
    frame_.fieldSize = {kFieldWidth, kFieldHeight};
    outerOrigin_ = kOuterOrigin;
    bgRect_[2] = kFieldWidth;
    bgRect_[3] = kFieldHeight;
}

bool Field2P::UseMixBackground() const {
    return (GetGameState()->playContext == Gumo::kContextSpecialRules && playerIndex_ == 0) || AnyBlobPlayer();
}

void Field2P::SetSpotLight(bool on, int32_t frames) {
    if (spot_ != nullptr) spot_->SetSpotLight(on, frames);
}

void Field2P::Setup() {
    Field2PBase::Setup();
    // The mirrored side's reference point is measured from the far edge of the wider field.
    reference_.x = scale_.x * kReferenceX;
    if ((displaySlot_ & 1u) != 0) reference_.x = kReferenceMirror - reference_.x;
    if (DualScreen::IsSwappedFrom(screen_)) reference_.x += DualScreen::GetScreenOffset()[0];
    BuildParts(BlockSpriteTables::kCellSize, (displaySlot_ & 1u) != 0);
}

void Field2P::BuildParts(float cellSize, bool flipBackground) {
    const Gumo::P2P::cGumo2P* scene = Gumo::P2P::cGumo2P::GetInstance();
    plateTexture_ = scene != nullptr ? scene->GetFieldPlate(playerIndex_) : nullptr;
    mixBackground_ = UseMixBackground();
    SetDrawStyle(kStyleNormal);
    frame_.cellSize = {cellSize, cellSize};
    const int32_t kind = GetGameState()->gameKind;
    CreateKlotanParts(kind);
    if (flipBackground && klotanBackground_ != nullptr) klotanBackground_->SetFlipX(true);
    if (klotanWarning_ == nullptr) CreateWarning(kind);
    UpdateAnchor();
}

bool Field2P::CreateKlotanParts(int32_t kind) {
    using namespace Gumo;
    const bool marathon = kind == kKindMarathon || kind == kKindLineRace || kind == kKindTimeAttack;
    const bool known = kind == kKindGumoVersusKlotan || kind == kKindSwap || kind == kKindBigBang ||
                       kind == kKindParty || kind == kKindSkillBattle || kind == kKindSkillBattleBoss || marathon;
    if (!known) return false;
    blockLayer_ = new FieldBlock2P(this);
    // The variant modes' own backgrounds belong to their displays; until they exist those
    // kinds show the plain four-block background.
    const bool mix = mixBackground_ && (kind == kKindGumoVersusKlotan || kind == kKindParty);
    const Gumo::P2P::KlotanFieldBgMaker skillBattleBg = kind == kKindSkillBattle || kind == kKindSkillBattleBoss
                                                           ? Gumo::P2P::CurrentMatchPartMakers().abilityKlotanFieldBg
                                                           : nullptr;
    const Gumo::P2P::KlotanFieldBgMaker bigBangBg =
        kind == kKindBigBang ? Gumo::P2P::CurrentMatchPartMakers().bigBangKlotanFieldBg : nullptr;
    const Gumo::P2P::KlotanFieldBgMaker partyBg =
        kind == kKindParty ? Gumo::P2P::CurrentMatchPartMakers().partyKlotanFieldBg : nullptr;
    klotanBackground_ = partyBg         ? partyBg(this, plateTexture_)
                        : mix           ? new FieldBg2P_Mix(this, plateTexture_, nullptr)
                        : skillBattleBg ? skillBattleBg(this, plateTexture_)
                        : bigBangBg     ? bigBangBg(this, plateTexture_)
                                        : new FieldBg2P(this, plateTexture_, nullptr);
    if (klotanBackground_ != nullptr) klotanBackground_->SetFrameVisible(false);
    if (kind == kKindGumoVersusKlotan) chainHint_ = new ChainHintKlotan(this);
    if (kind == kKindParty || kind == kKindSkillBattleBoss) spot_ = new FieldSpot2P(this);
    klotanNext_ = new NextKlotan2P(this);
    return true;
}

void Field2P::CreateWarning(int32_t kind) {
    klotanWarning_ = new WarningOjama2P(this, 0, 1.0f);
    if (kind == Gumo::kKindBigBang && klotanWarning_ != nullptr) klotanWarning_->SetVisible(false);
}

DrawList::Obj* Field2P::GetPart() const { return klotanBackground_; }

ResTex* Field2P::GetSkinTexture() const {
    const KlotanDisplays* displays = KlotanDisplays::GetCurrent();
    return displays != nullptr ? displays->GetTexture(KlotanDisplays::kTextureBlockSkin) : nullptr;
}

Vec2 CellToScreen(const Gumo::P2P::Field2PBase& display, Vec2 cell) {
    const Vec2 cellSize = display.GetInnerRect().cellSize;
    const Vec2& scale = display.GetScale();
    const Vec2& factor = display.GetInnerRect().cellScale;
    const Vec2& origin = display.GetInnerRect().origin;
    const Vec2& shake = display.GetFieldShift();
    const Vec2& position = display.GetPosition();
    return {cell.x * cellSize.x * (scale.x * factor.x) + factor.x * origin.x + position.x + shake.x,
            (Field2P::kVisibleRows - cell.y) * cellSize.y * (scale.y * factor.y) + factor.y * origin.y + position.y +
                shake.y};
}

FieldBlock2P::FieldBlock2P(Field2P* display, Vec2 cellSize)
    : FieldFigure2P(display, display->GetScreen()), display_(display), cellSize_(cellSize) {
    SetPriority(kPriority);
    if (KlotanDisplays* displays = KlotanDisplays::GetCurrent()) {
        displays->GetTables().SetupMinoRenders(0, cellSize.x, cellSize.y);
        displays->GetTables().SetupItemRenders(cellSize.x, cellSize.y);
    }
    allFourBlock_ = GetGameState()->gameKind == Gumo::kKindSwap ||
                    (!AnyBlobPlayer() && GetGameState()->playContext != Gumo::kContextSpecialRules);
}

Gumo::P2P::CellMesh* FieldBlock2P::GetCellRecord(int32_t /*column*/, int32_t /*row*/) { return &sharedRecord_; }

bool FieldBlock2P::BeginDraw() {
    if (PauseHidesField()) return false;
    const float centre = display_->GetDrawStyle() == Gumo::P2P::GumoField2P::kStyleSmall ? 0.0f : 1.0f;
    return Gumo::P2P::BeginFieldDrawScaled(*display_, {centre, 0.0f});
}

void FieldBlock2P::AddMain(const BlockCellRecord& record) {
    if (mainCount_ < kMaxMain) main_[mainCount_++] = record;
}

void FieldBlock2P::AddOverlay(const BlockCellRecord& record) {
    if (overlayCount_ < kMaxOverlay) overlay_[overlayCount_++] = record;
}

void FieldBlock2P::AddItem(const BlockCellRecord& record) {
    if (itemCount_ < kMaxItems) items_[itemCount_++] = record;
}

bool GuideOptionOn() {
    const SaveMainBlock* save = GetPrimarySaveMain();
    uint32_t options = 0;
    if (save != nullptr) std::memcpy(&options, save->options, sizeof(options));
    if ((options & FieldBlock2P::kSaveGhostBit) != 0) return true;
    const Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    return manager != nullptr && manager->IsTutorialRunning();
}

bool ShowsPieceGuide(const Gumo::P2P::Field2PBase& display) {
    if (Gumo::Manager::GetCurrent() == nullptr || !GuideOptionOn()) return false;
    const Gumo::Player::GumoPlayerBase* player = display.GetPlayer();
    if (player == nullptr || player->HasThink()) return false;
    const Gumo::P2P::cGumo2P* scene = Gumo::P2P::cGumo2P::GetInstance();
    if (scene != nullptr && scene->GetRelay() != nullptr) {
        const uint32_t local = GetGameState()->gameKind == Gumo::kKindSkillBattleBoss ? 0 : GetLocalPlayerIndex();
        return display.GetPlayerIndex() == local;
    }
    return true;
}

void BeginDepthMask(Graphic& g) {
    g.SetDepthState(true, true, kDepthAlways);
    g.SetAlphaTest(false, 0);
    g.SetColor(1.0f, 1.0f, 1.0f);
    g.BindTexture(nullptr);
    g.SetAlpha(0.0f);
}

void EndDepthMask(Graphic& g) {
    g.SetAlpha(1.0f);
    g.SetDepthState(false, false, kDepthAlways);
}

bool FieldBlock2P::ShowsGhost() const { return ShowsPieceGuide(*display_); }

void FieldBlock2P::CollectGridObjects(const Field::KlotanFieldClassic& rules) {
    ForEachGridObject(rules, [this](int32_t c, const Gumo::Obj::GumoObjBase& o) {
        const auto kind = static_cast<int32_t>(o.GetKind());
        const int32_t r = o.GetRow();
        if (kind == kItemKindSkipped) return;
        if (kind >= BlockSpriteTables::kFirstItemKind && kind <= BlockSpriteTables::kLastItemKind) {
            AddItem({c - 1, kGridBottomRow - r, 1.0f, kind, 0});
            AddItem({c, kGridBottomRow - r, 1.0f, kind + 1, 0});
            AddItem({c - 1, kGridBottomRow - 1 - r, 1.0f, kind + 2, 0});
            AddItem({c, kGridBottomRow - 1 - r, 1.0f, kind + 3, 0});
        } else {
            AddMain({c - 1, kGridBottomRow - r, 1.0f, kind, BlockCellRecord::kModeNormal});
        }
    });
}

// The rules keep no landing for the piece in play (its model's drop distance is worked out only
// for a piece another machine plays), so the frame finds it from the piece and the playfield,
// leaving the piece as it is.
int32_t FieldBlock2P::FindLandingDrop(const KlotanPiece& piece) {
    const PlayfieldInterface* playfield = piece.GetPlayfield();
    if (playfield == nullptr || piece.GetBlockCount() == 0) return 0;
    const int32_t limit = piece.GetRow() + kLandingSearchSlack;
    int32_t drop = 0;
    while (drop < limit && !piece.CollidesAt(piece.GetColumn(), piece.GetRow() - drop - 1, piece.GetRotation())) ++drop;
    return drop;
}

bool FieldBlock2P::IsInsideFrame(const BlockCellRecord& record) { return record.row <= kTopRowInFrame; }

void FieldBlock2P::CollectPiece(const Field::KlotanFieldClassic& rules) {
    const KlotanPiece* piece = rules.GetCurrentPiece();
    if (piece == nullptr || piece->IsLocked() || !IsOperating()) return;
    const bool ghost = ShowsGhost();
    const int32_t drop = ghost ? FindLandingDrop(*piece) : 0;
    const int32_t type = piece->GetType();
    for (int32_t b = piece->GetBlockCount() - 1; b >= 0; --b) {
        int32_t kind = type;
        if (piece->GetColorFlag() && type != BlockSpriteTables::kKindPieceLast) kind = piece->GetBlockColor(b);
        if (kind == BlockSpriteTables::kKindMixedGarbage && allFourBlock_) kind = BlockSpriteTables::kKindGarbage;
        const int32_t column = piece->GetBlockColumn(b);
        if (kind >= 0 && kind <= BlockSpriteTables::kKindGarbage) {
            AddMain({column, piece->GetBlockRow(b), 1.0f, kind, BlockCellRecord::kModeNormal});
        }
        if (!ghost) continue;
        const int32_t dropRow = piece->GetBlockRow(b) - drop;
        if (piece->OccupiesCell(column, dropRow) || type >= BlockSpriteTables::kFirstItemKind) continue;
        AddMain({column, dropRow, 1.0f, kind, BlockCellRecord::kModeGhost});
        AddOverlay({column, dropRow, 1.0f, static_cast<int32_t>(BlockSpriteTables::kMinoCells),
                    BlockCellRecord::kModeGhostOutline});
    }
}

void FieldBlock2P::CollectPlayfield(const Field::KlotanFieldClassic& rules) {
    const KlotanPlayfield* playfield = rules.GetPlayfield();
    if (playfield == nullptr) return;
    const float garbageAlpha = static_cast<float>(rules.GetGarbageAlpha()) / 255.0f;
    const int32_t top = playfield->GetVisibleHeight() < playfield->GetHeight() ? playfield->GetVisibleHeight()
                                                                               : playfield->GetHeight() - 1;
    for (int32_t row = top; row >= 0; --row) {
        for (int32_t column = 0; column < playfield->GetWidth(); ++column) {
            const int32_t value = playfield->GetCell(column, row);
            if (value == kCellEmpty || value == kCellRemoved) continue;
            if (value >= BlockSpriteTables::kFirstItemKind && value <= BlockSpriteTables::kLastItemKind) {
                AddItem({column, row, 1.0f, value, 0});
                continue;
            }
            int32_t kind = value;
            if (value == kCellGarbage && allFourBlock_) kind = BlockSpriteTables::kKindGarbage;
            if (value == kCellPattern) kind = BlockSpriteTables::kKindPattern;
            AddMain({column, row, value == kCellGarbage ? garbageAlpha : 1.0f, kind, BlockCellRecord::kModeNormal});
        }
    }
}

bool FieldBlock2P::IsOperating() const {
    const Gumo::Player::GumoPlayerBase* player = display_->GetPlayer();
    const Gumo::Operate::IOperate* operate = player != nullptr ? player->GetOperate() : nullptr;
    return operate != nullptr && operate->IsPieceActive();
}

bool FieldBlock2P::CollectRecords() {
    mainCount_ = overlayCount_ = itemCount_ = 0;
    Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    Gumo::Player::GumoPlayerBase* player = manager != nullptr ? manager->GetPlayer(display_->GetPlayerIndex(), kSelectorRules) : nullptr;
    const Field::KlotanFieldClassic* rules = GetKlotanField(*display_, kSelectorRules);
    if (player == nullptr || player->GetOperate() == nullptr || rules == nullptr) return false;
    CollectGridObjects(*rules);
    CollectPiece(*rules);
    CollectPlayfield(*rules);
    return true;
}

// Cells in the hidden rows above the field (a piece entering, the row above the stack) stay
// out of sight behind the frame's top instead of being drawn over it.
void FieldBlock2P::DrawCellInFrame(Graphic& g, const BlockSpriteTables& tables, const BlockCellRecord& record,
                                   uint32_t frame) {
    if (!IsInsideFrame(record)) return;
    tables.DrawMinoCell(g, record, 0, frame);
    ++drawnCells_;
}

// The party items in the grid, cut from the party display's item sheet; without the sheet
// they stay undrawn.
void FieldBlock2P::DrawPartyItems(Graphic& g, const BlockSpriteTables& tables) const {
    const Gumo::GameMode::PartyMode* party = itemCount_ > 0 ? Gumo::GameMode::PartyMode::GetCurrent() : nullptr;
    const Gumo::GameMode::Party::PartySceneDisplay* display = party != nullptr ? party->GetSceneDisplay() : nullptr;
    ResTex* sheet = display != nullptr ? display->GetItemTexture() : nullptr;
    if (sheet == nullptr) return;
    g.BindTexture(sheet);
    g.SetAlpha(1.0f);
    g.SetColor(1.0f, 1.0f, 1.0f);
    g.Begin(Graphic::kBatchTypeQuads);
    for (uint32_t i = 0; i < itemCount_; ++i) {
        if (IsInsideFrame(items_[i])) tables.DrawItemCell(g, items_[i], 0);
    }
    g.End();
}

void FieldBlock2P::Draw(void* /*context*/) {
    const FieldBg2P* background = display_->GetKlotanBackground();
    if (background == nullptr || !BeginDraw()) return;
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    KlotanDisplays* displays = KlotanDisplays::GetCurrent();
    ++frames_;
    if (displays != nullptr && CollectRecords()) {
        const BlockSpriteTables& tables = displays->GetTables();
        const Gumo::P2P::cGumo2P* scene = Gumo::P2P::cGumo2P::GetInstance();
        const uint32_t frame = tables.GetAnimationFrame(scene != nullptr ? scene->GetMatchClock() : 0.0f);
        g.BindTexture(displays->GetTexture(KlotanDisplays::kTextureBlockSkin));
        drawnCells_ = 0;
        if (mainCount_ + itemCount_ > 0) {
            g.Begin(Graphic::kBatchTypeQuads);
            for (uint32_t i = mainCount_; i > 0; --i) DrawCellInFrame(g, tables, main_[i - 1], frame);
            for (uint32_t i = overlayCount_; i > 0; --i) DrawCellInFrame(g, tables, overlay_[i - 1], frame);
            g.End();
            g.SetAlpha(1.0f);
            g.SetColor(1.0f, 1.0f, 1.0f);
        }
        DrawPartyItems(g, tables);
        g.BindTexture(nullptr);
    }
    g.PopMatrix(1);
}

}  // namespace Klotan::P2P
