// Line clears: finding and marking full rows, removing them, and the resolution phases that
// drive a placement through clears, collapse and the special rise.
#include <algorithm>

#include "src/game/state/game_state.h"
#include "src/game/gumo/effect/effect_base.h"
#include "src/game/gumo/game_mode_interface.h"
#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/gumo_rule_block.h"
#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/klotan/chain_seed/klotan_chain_seed.h"
#include "src/game/klotan/field/klotan_field_classic.h"
#include "src/game/klotan/klotan_mino.h"
#include "src/game/klotan/klotan_playfield.h"
#include "src/game/klotan/match_queries.h"
#include "src/game/klotan/trophy_thresholds.h"
#include "src/game/rules/game_kind.h"
#include "src/game/rules/match_cues.h"
#include "src/system/random.h"

namespace Klotan::Field {
namespace {

bool IsRowFullForClear(const KlotanPlayfield& field, int32_t row) {
    for (int32_t c = 0; c < field.GetWidth(); ++c) {
        const int32_t v = field.GetCell(c, row);
        if (v == kCellEmpty || v == kCellRemoved) return false;
    }
    return true;
}

}  // namespace

bool KlotanFieldClassic::MarkFullRows(bool dryRun, int32_t* rowList) {
    if (blockOut_) return false;
    int32_t rows[kPlayfieldHeight];
    int32_t found = 0;
    for (int32_t r = 0; r < playfield_->GetHeight() && found < kPlayfieldHeight; ++r) {
        if (IsRowFullForClear(*playfield_, r)) rows[found++] = r;
    }
    if (rowList) std::copy(rows, rows + found, rowList);
    if (!dryRun) {
        firstClearedCell_ = found > 0 ? playfield_->GetCell(0, rows[0]) : -1;
        for (int32_t i = 0; i < found; ++i) {
            for (int32_t c = 0; c < playfield_->GetWidth(); ++c) playfield_->SetCell(c, rows[i], kCellRemoved);
        }
    }
    if (found == 0) {
        if (!dryRun && linesCleared_ == 0) {
            if (comboCount_ != 0) LogAction(kActionComboEnded, 0);
            comboCount_ = 0;
            backToBackRun_ = 0;
        }
        return false;
    }
    Gumo::Score::IBase* score = player_ ? player_->GetScore() : nullptr;
    if (!dryRun) {
        linesCleared_ = static_cast<uint8_t>(found);
        if (score) {
            score->Reset();
            score->AddExtraCount(static_cast<uint16_t>(found));
        }
        if (current_ && current_->GetType() >= 0 && current_->GetType() < 7) ++clearsByType_[current_->GetType()];
        totalLines_ = static_cast<uint16_t>(totalLines_ + found);
        if (totalLines_ > kTotalLinesWrap) totalLines_ = static_cast<uint16_t>(totalLines_ - kTotalLinesWrap);

        clearedRowCount_ = 0;
        for (int32_t i = 0; i < found;) {
            int32_t j = i;
            while (j + 1 < found && rows[j + 1] == rows[j] + 1) ++j;
            RequestLineEraseEffect(j - i + 1, rows[j]);
            i = j + 1;
        }
        for (int32_t i = 0; i < found && clearedRowCount_ < 10; ++i) {
            clearedRows_[clearedRowCount_++] = {0, static_cast<float>(rows[i])};
        }

        comboCount_ = static_cast<uint8_t>(std::min(comboCount_ + 1, 255));
        if (comboCount_ >= 2) {
            const uint8_t ren = static_cast<uint8_t>(comboCount_ - 1);
            StartRenEffect(ren);
            highestCombo_ = std::max(highestCombo_, ren);
            if (ren == GetTrophyThreshold(35)) trophy35_ = 1;
            if (ren == GetTrophyThreshold(36)) trophy36_ = 1;
        }
        const int32_t kind = GameKind();
        if (kind == Gumo::kKindBigBang || kind == Gumo::kKindSkillBattleBoss) {
            effectAnchor_.x = static_cast<float>(columnCount_ - 2) * 0.5f;
            effectAnchor_.y = static_cast<float>(static_cast<int32_t>(rowCount_) - 4) * 0.5f + 10.0f -
                              static_cast<float>(rows[0]) - static_cast<float>(found);
        }
        lineScoreSum_ += 10u * static_cast<uint32_t>(found);
        if (found == 4) ++fourLineClears_;
        for (Gumo::Field::GumoFieldListener* listener : listeners_) {
            listener->OnLinesCleared(PlayerIndex(), static_cast<uint32_t>(found));
        }
    }
    if (score) score->EndStep();
    RecordChainLength(static_cast<uint8_t>(std::min(chainCount_ + 1, 255)));
    DeleteLastPlacedPiece();
    discardLast_ = 1;
    return true;
}

int32_t KlotanFieldClassic::CollapseRemovedRows(bool* movedFilled) {
    int32_t removed = 0;
    bool moved = false;
    const int32_t width = playfield_->GetWidth();
    // The rows above the highest one holding anything are empty and stay so as the rows
    // move down: the scan and the moves end there.
    int32_t used = playfield_->GetHeight() - 1;
    while (used >= 0 && playfield_->GetRowCellCount(used) == 0) --used;
    for (int32_t r = 0; r <= used;) {
        if (playfield_->GetCell(0, r) != kCellRemoved) {
            ++r;
            continue;
        }
        // A row without a cell holds nothing that is filled.
        for (int32_t above = r + 1; above <= used && !moved; ++above) {
            if (playfield_->GetRowCellCount(above) == 0) continue;
            for (int32_t c = 0; c < width && !moved; ++c) moved = playfield_->GetCell(c, above) > kCellEmpty;
        }
        playfield_->RemoveRow(r, used);
        --used;
        ++removed;
    }
    if (movedFilled) *movedFilled = moved;
    return removed;
}

bool KlotanFieldClassic::IsPlayfieldEmpty() const {
    for (int32_t c = 0; c < playfield_->GetWidth(); ++c) {
        for (int32_t r = 0; r < playfield_->GetHeight(); ++r) {
            const int32_t v = playfield_->GetCell(c, r);
            if (v != kCellEmpty && v != kCellRemoved) return false;
        }
    }
    return true;
}

void KlotanFieldClassic::PhaseFallEnd() {
    Gumo::IManager* manager = Gumo::IManager::GetCurrent();
    // The fall-end notice goes out only while no object of the grid is still moving.
    if (manager && !HasBusyObject()) {
        Gumo::MatchMessage message;
        message.id = Gumo::kMsgIngameFallEnd;
        message.payload[0] = PlayerIndex();
        manager->SendMessageToLayer(3, message);
    }
    bool goOn = false;
    if (manager && manager->IsRelayActive()) {
        const bool noHeldAttack = !attackHold_ || (heldAttack_.units == 0 && heldAttack_.level == 0);
        goOn = GameKind() == Gumo::kKindBigBang || PlayContext() == Gumo::kContextSpecialRules ||
               (noHeldAttack && !MarkFullRows(true, nullptr));
    }
    if (!goOn && !SyncPoint(0)) return;
    if (holdState_ == kHoldStored) {
        resolution_.SetPhase(4);
        return;
    }
    // Squares of plain garbage join into blocks, as after every blob placement.
    MergeOjamaBlocks();
    const int32_t kind = GameKind();
    Gumo::GameMode::IMode* mode = Gumo::GameMode::IMode::GetCurrent();
    if (Gumo::IsSkillBattleKind(kind) && mode && player_ && player_->GetSkillState()) {
        mode->PushSkillEvent(player_->GetSkillState(), 1);
    }
    if (!MarkFullRows(false, nullptr)) {
        const uint32_t level = GetScoreLevel(fall_.GetLevel());
        Gumo::Score::IBase* score = player_ ? player_->GetScore() : nullptr;
        if (tSpin_) {
            if (score) score->AddScore(400u * level, false);
            StartSpinEffect(0);
        } else if (miniTSpin_) {
            if (score) score->AddScore(100u * level, false);
            StartMiniSpinEffect(0);
        }
        tSpin_ = miniTSpin_ = tSpinLog_ = miniTSpinLog_ = 0;
        OnPlayfieldEmptied();
        bool moved = false;
        const int32_t removed = CollapseRemovedRows(&moved);
        if (removed > 0 && moved) PlayCue(Gumo::Cue::kRowsFell);
        if (removed == 0 && attackHold_) FlushHeldAttack();
        resolution_.SetPhase(4);
        OnChainEnd();
        return;
    }
    allClearPending_ = 1;
    ScoreChainStep();
    SendChainAttack();
    LogAction(comboCount_ <= 1 ? kActionComboFirst : kActionComboLater, shownAttack_);
    if (IsPlayfieldEmpty()) LogAction(kActionPerfectClear, shownAttack_);
    const Gumo::RuleBlock* rules = Rules();
    if (kind == Gumo::kKindSwap && rules && rules->Has(0x2) && player_) player_->SetStatusFlag(1);
    NotifyChainStartTutorial();
    resolution_.SetPhase(1);
}

const uint8_t* KlotanFieldClassic::GetSpecialRisePattern() const {
    auto* seed = dynamic_cast<ChainSeed::Base*>(player_ ? player_->GetChainSeed() : nullptr);
    return seed ? seed->GetRisePattern(0) : nullptr;
}

bool KlotanFieldClassic::DecodeRiseRow(const uint8_t* codes, int32_t* cells) const {
    bool filled = false;
    for (int32_t c = 0; c < kPlayfieldWidth; ++c) {
        const uint8_t code = codes[c];
        if (code == 0) {
            cells[c] = kCellEmpty;
            continue;
        }
        filled = true;
        cells[c] = code - 1;
        if (Klotan::UsesRandomRiseColours()) cells[c] = Klotan::DrawRandomRiseColour();
    }
    return filled;
}

void KlotanFieldClassic::PhaseSpecial() {
    const GameState::PlayerSetup* setup = player_ ? player_->GetSetup() : nullptr;
    const bool rises = setup && (setup->leagueBits & 7) != 0;
    if (rises && riseRowIndex_ < kVisibleHeight) {
        if ((riseCalls_++ & 1) == 0) return;
        if (const uint8_t* pattern = GetSpecialRisePattern()) {
            int32_t cells[kPlayfieldWidth];
            if (DecodeRiseRow(pattern + riseRowIndex_ * kPlayfieldWidth, cells)) playfield_->PushRow(cells);
        }
        ++riseRowIndex_;
        return;
    }
    if (HasErasingObject() || HasBusyObject()) return;
    if (patternPending_) {
        GumoFieldBase::PhaseSpecial();
        return;
    }
    if (Gumo::IManager* manager = Gumo::IManager::GetCurrent()) manager->NotifyTutorialEvent(8, PlayerIndex());
    riseRowIndex_ = 0;
    riseCalls_ = 0;
    TurnEnd();
}

}  // namespace Klotan::Field
