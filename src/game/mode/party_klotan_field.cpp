#include "src/game/mode/party_klotan_field.h"

#include <algorithm>

#include "src/game/gumo/effect/effect_base.h"
#include "src/game/gumo/obj/gumo_obj_base.h"
#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/gumo/ojama_gauge/gumo_ojama_gauge_base.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/klotan/klotan_playfield.h"
#include "src/game/klotan/match_queries.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/mode/match_sound.h"
#include "src/game/mode/party_mode.h"
#include "src/game/mode/party_player.h"
#include "src/game/rules/game_kind.h"
#include "src/system/task_base.h"

namespace Gumo::GameMode::Party {
namespace {

// The columns an item block's left half tries in turn.
constexpr std::array<int32_t, PartyKlotanField::kDropColumns> kKlotanPartyColumnOrder = {0, 7, 4, 8, 1, 6, 3, 2, 5};
constexpr uint32_t kKlotanPartySpeedUpLevel = 15;
constexpr uint32_t kKlotanPartyUseItemSound = 58;
constexpr uint32_t kKlotanPartyOnlineItemLead = 23;
constexpr uint32_t kKlotanPartyPhaseOjamaFall = 10;
constexpr uint32_t kKlotanPartyPhaseOjamaCheck = 8;
constexpr uint32_t kKlotanPartyKnockoutCue = 29;
constexpr uint32_t kKlotanPartyKnockoutVoice = 15;
constexpr uint32_t kKlotanPartyComboFactor = 2;
constexpr int32_t kKlotanPartyVisibleTop = 19;
// Item blocks start falling from this object row (well above the visible rows).
constexpr int32_t kKlotanPartyItemDropRow = 10;
// An item object at object row o has its upper cells in playfield row 38 - o.
constexpr int32_t kKlotanPartyObjectRowBase = 38;
// The object of the special piece's marker, which never becomes a cell.
constexpr uint32_t kKlotanPartyMarkerKind = 52;
constexpr uint32_t kKlotanPartyPhaseAllClearCheck = 4;
constexpr uint8_t kKlotanPartyGarbageHidden = 0;
constexpr uint8_t kKlotanPartyGarbageShown = 255;
constexpr const char* kKlotanPartyGoodGlitter = "ui_paty_eff_glitter_good_klot";
constexpr const char* kKlotanPartyBadGlitter = "ui_paty_eff_glitter_bad_klo";
// The four-block party field's entry rows: half its width and half its visible height.
constexpr Vec2 kKlotanPartyEntryLayout = {5.0f, 10.0f};

bool KlotanPartyOnline() {
    const Manager* manager = Manager::GetCurrent();
    return manager && manager->IsRelayActive();
}

bool KlotanPartyRowFull(const Klotan::KlotanPlayfield& playfield, int32_t row) {
    for (int32_t c = 0; c < playfield.GetWidth(); ++c) {
        const int32_t v = playfield.GetCell(c, row);
        if (v == Klotan::kCellEmpty || v == Klotan::kCellRemoved) return false;
    }
    return true;
}

KlotanPartyPlayer* PartyKlotanPlayerOf(Player::GumoPlayerBase* player) { return dynamic_cast<KlotanPartyPlayer*>(player); }

}  // namespace

PartyKlotanField::PartyKlotanField(Player::GumoPlayerBase* player, uint32_t width, uint32_t height)
    : KlotanFieldClassic(player, width, height), items_(this, this) {}

// --- Field ---------------------------------------------------------------------------------------

bool PartyKlotanField::Step() {
    MoveItemBlockGlitters();
    items_.ShowEffectState();
    items_.RecordScoreSecond();
    return KlotanFieldClassic::Step();
}

void PartyKlotanField::Start() {
    if (GetState() == Field::kStateCreated) {
        items_.PushStartItems();
        items_.ResetSpeedEnd();
    }
    KlotanFieldClassic::Start();
}

void PartyKlotanField::Lose() {
    PartyMode* mode = PartyMode::GetCurrent();
    Player::GumoPlayerBase* player = GetPlayer();
    const PartyFieldItems::KnockoutOutcome outcome = items_.JudgeTopOut();
    if (outcome != PartyFieldItems::KnockoutOutcome::kLose) {
        // Knocked out: the field is emptied and plays on. The playfield keeps its rows, its
        // block-out and its combo apart from the cells the reset clears.
        Reset();
        playfield_->Clear();
        ClearBlockOut();
        comboCount_ = 0;
        StartEntry();
        PlayCue(kKlotanPartyKnockoutCue);
        PlayVoice(player->GetPlayerIndex(), kKlotanPartyKnockoutVoice, 0, true);
        items_.BeginRevival(outcome == PartyFieldItems::KnockoutOutcome::kRevive);
        RemoveItemDisplays();
        return;
    }
    KlotanFieldClassic::Lose();
    if (player) {
        if (OjamaGauge::GumoOjamaGaugeBase* gauge = player->GetOjamaGauge(0)) gauge->SetBlocking(false);
        if (mode) mode->PlayPlayerEffect(player->GetDisplayPosition(), "out", 0);
    }
    RemoveItemDisplays();
}

void PartyKlotanField::Reset() {
    RemoveItemDisplays();
    KlotanFieldClassic::Reset();
}

void PartyKlotanField::RestartOrEnd() {
    const uint32_t state = GetState();
    if (state == Field::kStateCollapse || state == Field::kStateReentry || state == Field::kStateFinished) return;
    StartEndSequence();
}

void PartyKlotanField::StartEntry() {
    KlotanFieldClassic::StartEntry();
    if (GetPhase() == kKlotanPartyPhaseOjamaFall) SetPhase(kKlotanPartyPhaseOjamaCheck);
    RemoveItemDisplays();
}

void PartyKlotanField::UpdateEntryAnimation() {
    KlotanFieldClassic::UpdateEntryAnimation();
    layoutSize_ = kKlotanPartyEntryLayout;
}

void PartyKlotanField::ApplyFallLevel(uint32_t level) {
    KlotanFieldClassic::ApplyFallLevel(level);
    items_.OnFallLevelApplied();
}

void PartyKlotanField::RequestPiece() {
    KlotanFieldClassic::RequestPiece();
    items_.ClearHeldItems();
}

void PartyKlotanField::RunPhases() {
    KlotanFieldClassic::RunPhases();
    if (fieldClearPending_) SetGarbageAlpha(kKlotanPartyGarbageHidden);
}

void PartyKlotanField::PhaseFallEnd() {
    KlotanFieldClassic::PhaseFallEnd();
    if (GetPhase() != kKlotanPartyPhaseAllClearCheck) return;
    SetGarbageAlpha(kKlotanPartyGarbageShown);
    fieldClearPending_ = 0;
}

void PartyKlotanField::PhaseAllClearCheck() {
    KlotanFieldClassic::PhaseAllClearCheck();
    if (GetPhase() == kKlotanPartyPhaseOjamaCheck) items_.TopUpItems();
    items_.ClearObtainedFlags();
}

void PartyKlotanField::PhaseOjamaCheck() {
    if (!SyncPoint(KlotanPartyOnline() ? kKlotanPartyOnlineItemLead : 0)) return;
    lastItemColumns_ = {-1, -1};
    if (!items_.DropQueuedItems()) {
        KlotanFieldClassic::PhaseOjamaCheck();
        return;
    }
    SetPhase(kKlotanPartyPhaseOjamaFall);
}

void PartyKlotanField::TurnEnd() {
    if (!items_.EndRevival()) return;
    KlotanFieldClassic::TurnEnd();
}

void PartyKlotanField::OnStepBeforePhases() {
    if (!items_.SyncDueItems()) AbortStep();
}

void PartyKlotanField::OnStepAfterTurns() {
    items_.RunScoreTasks();
    items_.ApplyDueItems();
    items_.ExpireEffects();
}

// The items obtained in the step make its voice an attack voice of their level.
void PartyKlotanField::ReportEraseStep(uint32_t a, uint32_t b, uint32_t /*attackLevel*/) {
    KlotanFieldClassic::ReportEraseStep(a, b, items_.GetObtainedFlags());
    items_.ClearObtainedFlags();
}

bool PartyKlotanField::MarkFullRows(bool dryRun, int32_t* rowList) {
    if (dryRun || IsBlockOut()) return KlotanFieldClassic::MarkFullRows(dryRun, rowList);
    anchorCount_ = 0;
    CollectItemsFromRows();
    const bool cleared = KlotanFieldClassic::MarkFullRows(false, rowList);
    OnRowsRemoved();
    UseCollectedItems();
    return cleared;
}

void PartyKlotanField::PushGarbageRows(int32_t count) {
    KlotanFieldClassic::PushGarbageRows(count);
    for (ItemBlockEntry& entry : itemBlocks_) {
        if (entry.active) entry.row -= count;
    }
}

void PartyKlotanField::ScoreChainStep() {
    const uint32_t lines = linesCleared_;
    uint32_t value = GetLineClearScore(lines, miniTSpin_ != 0, tSpin_ != 0);
    if (lines < 4 && !tSpin_ && !miniTSpin_) backToBack_ = 0;
    if (backToBack_) value += value / 2;
    if (comboCount_ > 1) value += GetComboScale(comboCount_, kKlotanPartyComboFactor);
    if (Score::IBase* score = player_ ? player_->GetScore() : nullptr) {
        score->AddScore(value, false);
        score->BuildTotalDigits();
    }
}

uint32_t PartyKlotanField::GetBaseLineAttack(uint32_t lines, bool spin, bool backToBack, uint32_t combo,
                                             uint32_t tableKind) const {
    const bool allFourBlock = !Klotan::AnyGumoPlayer();
    return GetPartyLineAttack(lines, spin, backToBack ? 1 : 0, combo, tableKind, allFourBlock);
}

uint32_t PartyKlotanField::GetAttackStep(uint32_t value) const { return GetPartyAttackStep(value); }

bool PartyKlotanField::CheckOnlineReady() { return items_.IsInStepOnline() && KlotanFieldClassic::CheckOnlineReady(); }

// --- Item blocks ---------------------------------------------------------------------------------

bool PartyKlotanField::IsItemColumnAcceptable(int32_t column, bool needFlat) const {
    Klotan::KlotanPlayfield* playfield = playfield_;
    if (column < 0 || column + 1 >= playfield->GetWidth()) return false;
    if (!playfield->SquareFitsWithoutClear(column)) return false;
    const int32_t top = playfield->GetTopRowInColumns(column, 2);
    // The block must land inside the visible rows, or it would top the field out.
    if (top + 2 > kKlotanPartyVisibleTop) return false;
    if (needFlat && playfield->GetTopRowInColumns(column, 1) != playfield->GetTopRowInColumns(column + 1, 1)) return false;
    return std::none_of(lastItemColumns_.begin(), lastItemColumns_.end(),
                        [column](int32_t last) { return last >= 0 && std::abs(last - column) <= 1; });
}

void PartyKlotanField::DropItem(uint32_t kind) {
    if (ItemToCellCode(kind) < 0) return;
    // Flat ground first, then any column that fits; with no such column the item is lost, so
    // the search always ends.
    for (uint32_t attempt = 0; attempt < 2 * kDropColumns; ++attempt) {
        const int32_t column = kKlotanPartyColumnOrder[dropColumnIndex_ % kDropColumns];
        dropColumnIndex_ = (dropColumnIndex_ + 1) % kDropColumns;
        if (!IsItemColumnAcceptable(column, attempt < kDropColumns)) continue;
        CreateFallingBlockObject(column + 1, kKlotanPartyItemDropRow, ItemToCellCode(kind), 0.0f);
        const auto free = std::find(lastItemColumns_.begin(), lastItemColumns_.end(), -1);
        if (free != lastItemColumns_.end()) *free = column;
        return;
    }
}

bool PartyKlotanField::IsSupported(Gumo::Obj::GumoObjBase* obj) const {
    if (!obj || !IsItemCellCode(static_cast<int32_t>(obj->GetKind()))) return KlotanFieldClassic::IsSupported(obj);
    const int32_t height = playfield_->GetHeight();
    const int32_t lowest = obj->GetRow() + 4;
    if (lowest < 0) return false;
    const int32_t below = height - lowest;
    if (below < 0) return true;
    const int32_t left = obj->GetColumn() - 1;
    return playfield_->GetCell(left, below) != Klotan::kCellEmpty || playfield_->GetCell(left + 1, below) != Klotan::kCellEmpty;
}

void PartyKlotanField::ScanGrid() {
    KlotanFieldClassic::ScanGrid();
    if (HasBusyObject() || GetBlobCount() == 0) return;
    SettleItemBlocks();
    ClearGrid();
}

void PartyKlotanField::SettleItemBlocks() {
    for (int32_t column = 1; column <= InnerWidth(); ++column) {
        for (Gumo::Obj::GumoObjBase* obj = GetColumnHead(column); obj; obj = obj->GetNextInColumn()) {
            const auto code = static_cast<int32_t>(obj->GetKind());
            if (obj->GetKind() == kKlotanPartyMarkerKind || !IsItemCellCode(code)) continue;
            const int32_t upper = kKlotanPartyObjectRowBase - obj->GetRow();
            TrackItemBlock(code, column - 1, upper);
            SetPlayfieldCell(column - 1, upper, code);
            SetPlayfieldCell(column, upper, code + 1);
            SetPlayfieldCell(column - 1, upper - 1, code + 2);
            SetPlayfieldCell(column, upper - 1, code + 3);
        }
    }
}

uint32_t PartyKlotanField::CountItems() const { return itemBlockCount_; }

void PartyKlotanField::TrackItemBlock(int32_t code, int32_t column, int32_t upperRow) {
    const uint32_t first = (itemBlockHead_ + itemBlockCount_) % kItemBlockSlots;
    for (uint32_t probe = 0; probe < kItemBlockSlots; ++probe) {
        ItemBlockEntry& entry = itemBlocks_[(first + probe) % kItemBlockSlots];
        if (entry.active) continue;
        PartyMode* mode = PartyMode::GetCurrent();
        const bool bad = IsBadItem(CellCodeToItem(code));
        entry.glitter = mode ? mode->CreateGlitter(this, PlayerIndex(), bad ? kKlotanPartyBadGlitter : kKlotanPartyGoodGlitter)
                             : nullptr;
        entry.column = column;
        entry.row = kKlotanPartyVisibleTop - upperRow;
        entry.pendingShift = 0;
        entry.active = 1;
        ++itemBlockCount_;
        return;
    }
    // With every entry taken the block lies in the field untracked.
}

void PartyKlotanField::MoveItemBlockGlitters() {
    PartyMode* mode = PartyMode::GetCurrent();
    for (ItemBlockEntry& entry : itemBlocks_) {
        if (!entry.active) continue;
        entry.row += entry.pendingShift;
        entry.pendingShift = 0;
        if (mode && entry.glitter) {
            mode->MoveGlitter(entry.glitter, PlayerIndex(), static_cast<float>(entry.column), static_cast<float>(entry.row));
        }
    }
}

void PartyKlotanField::ShiftItemBlocksAbove(int32_t row) {
    for (ItemBlockEntry& entry : itemBlocks_) {
        if (entry.active && entry.row + 1 < kKlotanPartyVisibleTop - row) ++entry.pendingShift;
    }
}

void PartyKlotanField::OnRowsRemoved() {
    for (int32_t row = 0; row < playfield_->GetHeight(); ++row) {
        if (playfield_->GetCell(0, row) == Klotan::kCellRemoved) ShiftItemBlocksAbove(row);
    }
}

void PartyKlotanField::RemoveItemBlockAt(int32_t column, int32_t row) {
    for (ItemBlockEntry& entry : itemBlocks_) {
        if (!entry.active || entry.column != column || entry.row != kKlotanPartyVisibleTop - row) continue;
        if (entry.glitter) TaskBase::Kill(entry.glitter);
        entry = ItemBlockEntry{};
        --itemBlockCount_;
        itemBlockHead_ = static_cast<uint8_t>((itemBlockHead_ + 1) % kItemBlockSlots);
    }
}

void PartyKlotanField::RemoveItemDisplays() {
    for (ItemBlockEntry& entry : itemBlocks_) {
        if (entry.active && entry.glitter) TaskBase::Kill(entry.glitter);
        entry = ItemBlockEntry{};
    }
    itemBlockHead_ = 0;
    itemBlockCount_ = 0;
}

void PartyKlotanField::CollectItemsFromRows() {
    const Klotan::KlotanPlayfield* playfield = playfield_;
    const int32_t width = playfield->GetWidth();
    for (int32_t row = 0; row < playfield->GetHeight(); ++row) {
        if (!KlotanPartyRowFull(*playfield, row)) continue;
        int32_t last = width;
        for (int32_t column = 0; column < width; ++column) {
            const uint32_t kind = CellCodeToItem(playfield->GetCell(column, row));
            if (kind == kItemNone || column == last + 1) continue;
            items_.AddHeldItem(kind);
            last = column;
            RecordItemBlock(kind, column, row);
            if (kind == kItemFieldClear) fieldClearPending_ = 1;
        }
    }
}

void PartyKlotanField::RecordItemBlock(uint32_t kind, int32_t column, int32_t row) {
    const int32_t base = ItemToCellCode(kind);
    const int32_t height = playfield_->GetHeight();
    const auto holds = [&](int32_t c, int32_t r) {
        return c >= 0 && r >= 0 && r < height && playfield_->GetCell(c, r) == base;
    };
    Anchor anchor{static_cast<int8_t>(column), static_cast<int8_t>(row)};
    if (holds(column, row + 1)) anchor = {static_cast<int8_t>(column), static_cast<int8_t>(row + 1)};
    else if (holds(column - 1, row)) anchor = {static_cast<int8_t>(column - 1), static_cast<int8_t>(row)};
    else if (holds(column - 1, row + 1)) anchor = {static_cast<int8_t>(column - 1), static_cast<int8_t>(row + 1)};
    const auto end = anchors_.begin() + anchorCount_;
    if (std::any_of(anchors_.begin(), end, [&](const Anchor& a) { return a.column == anchor.column && a.row == anchor.row; })) return;
    if (anchorCount_ >= kMaxAnchors) return;
    anchors_[anchorCount_++] = anchor;
    Player::GumoPlayerBase* player = GetPlayer();
    if (Effect::Base* effect = Effect::Base::GetCurrent(); effect && player) {
        effect->RequestUseItem(player->GetDisplayPosition(), ObtainedFlagOf(kind) - 1u, static_cast<uint32_t>(anchor.column),
                               static_cast<uint32_t>(std::max(0, 20 - anchor.row)));
    }
    RemoveItemBlockAt(anchor.column, anchor.row);
}

void PartyKlotanField::UseCollectedItems() {
    const int32_t width = playfield_->GetWidth();
    const int32_t height = playfield_->GetHeight();
    for (uint32_t i = 0; i < anchorCount_; ++i) {
        const Anchor& a = anchors_[i];
        for (const auto& [dc, dr] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{1, -1}}) {
            const int32_t c = a.column + dc;
            const int32_t r = a.row + dr;
            if (c < 0 || c >= width || r < 0 || r >= height) continue;
            if (playfield_->GetCell(c, r) != Klotan::kCellRemoved) SetPlayfieldCell(c, r, Klotan::kCellEmpty);
        }
        if (Player::GumoPlayerBase* player = GetPlayer()) PlaySeForPlayer(player->GetPlayerIndex(), kKlotanPartyUseItemSound, 0);
    }
    for (const uint32_t kind : items_.GetHeldItems().Kinds()) {
        if (kind == kItemNone) continue;
        items_.UseItem(kind);
        items_.NoteObtained(kind);
    }
}

void PartyKlotanField::EndNextEffect() {
    if (KlotanPartyPlayer* player = PartyKlotanPlayerOf(GetPlayer())) player->RestoreNextPieces();
}

bool PartyKlotanField::HasGoodRuleSetEffect() const {
    const KlotanPartyPlayer* player = PartyKlotanPlayerOf(GetPlayer());
    return player && player->HasSpecialNextPiece();
}

bool PartyKlotanField::HasBadRuleSetEffect() const {
    const KlotanPartyPlayer* player = PartyKlotanPlayerOf(GetPlayer());
    return player && player->HasKeptNextPieces();
}

bool PartyKlotanField::ApplyRuleSetItem(uint32_t kind) {
    switch (kind) {
        case kItemSpecialPieces: GiveSpecialPieces(kSpecialPiecesOfItem); return true;
        case kItemRepeatPiece: RepeatNextPiece(kRepeatedPiecesOfItem); return true;
        default: return false;
    }
}

void PartyKlotanField::ClearGarbage() {
    EraseAllOjama();
    OnRowsRemoved();
    Player::GumoPlayerBase* player = GetPlayer();
    if (OjamaGauge::GumoOjamaGaugeBase* gauge = player ? player->GetOjamaGauge(0) : nullptr) gauge->ClearAll();
}

uint32_t PartyKlotanField::SpeedUpFallLevel() const { return kKlotanPartySpeedUpLevel; }

void PartyKlotanField::GiveSpecialPieces(int32_t count) {
    KlotanPartyPlayer* player = PartyKlotanPlayerOf(GetPlayer());
    if (!player) return;
    player->SetSpecialNextPieces(count);
    if (count <= KlotanPartyPlayer::kMaxChangedPieces) return;
    // The pieces after the visible ones come from fresh bags that start with the rest.
    ResetBags();
    const int32_t rest = std::min(count - KlotanPartyPlayer::kMaxChangedPieces, kBagSize);
    std::array<int32_t, kBagSize> types{};
    std::copy(GetBag(0), GetBag(0) + kBagSize, types.begin());
    std::fill(types.begin(), types.begin() + rest, KlotanPartyPlayer::kSpecialPieceType);
    WriteIntoBag(types.data(), kBagSize);
}

void PartyKlotanField::RepeatNextPiece(int32_t count) {
    if (KlotanPartyPlayer* player = PartyKlotanPlayerOf(GetPlayer())) player->RepeatFirstNextPiece(count);
}

}  // namespace Gumo::GameMode::Party
