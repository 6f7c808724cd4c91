// Spins, the score of a clear, back-to-back clears, combos, perfect clears, and the attack a
// clear sends: computed from the tables, delayed by a chain effect task, held while a
// sequence of clears goes on, or offset against garbage that is due.
#include <algorithm>

#include "src/game/state/game_state.h"
#include "src/game/gumo/effect/effect_base.h"
#include "src/game/gumo/fire_manager_interface.h"
#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/gumo_rule_block.h"
#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/klotan/attack_tables.h"
#include "src/game/klotan/field/chain_effect_task.h"
#include "src/game/klotan/fire/klotan_fire_manager.h"
#include "src/game/klotan/field/klotan_field_classic.h"
#include "src/game/klotan/klotan_mino.h"
#include "src/game/klotan/klotan_playfield.h"
#include "src/game/klotan/match_queries.h"
#include "src/game/klotan/shape_table.h"
#include "src/game/rules/game_kind.h"
#include "src/game/rules/match_cues.h"

namespace Klotan::Field {
namespace {

uint32_t SubtractFloor(uint32_t a, uint32_t b) { return a > b ? a - b : 0; }

using Gumo::IsEndlessKind;

uint16_t LineFlag(uint32_t lines, bool spin) {
    return spin ? kEntrySpinLines[std::min<uint32_t>(lines, 3)] : kEntryLines[std::min<uint32_t>(lines, 4)];
}

}  // namespace

Gumo::Fire::IManager* KlotanFieldClassic::GetFireManager() const {
    if (Fire::Manager* manager = Fire::Manager::GetCurrent()) return manager;
    return Gumo::Fire::IManager::GetCurrent();
}

uint32_t KlotanFieldClassic::AttackWait() const {
    return static_cast<uint32_t>(std::max(4.0f, 24.0f / GetSpeed()));
}

// --- Spins ---------------------------------------------------------------------------------

uint32_t KlotanFieldClassic::DetectTSpin() const {
    if (!groundedRotation_ || !current_ || current_->GetType() != kPieceT) return 0;
    const int32_t c = current_->GetColumn();
    const int32_t r = current_->GetRow();
    auto filled = [this](int32_t column, int32_t row) {
        if (column < 0 || column >= playfield_->GetWidth() || row < 0) return true;
        if (row >= playfield_->GetHeight()) return false;
        return playfield_->GetCell(column, row) != kCellEmpty;
    };
    const bool upperLeft = filled(c - 1, r + 1);
    const bool lowerLeft = filled(c - 1, r - 1);
    const bool upperRight = filled(c + 1, r + 1);
    const bool lowerRight = filled(c + 1, r - 1);
    bool front[2];
    bool back[2];
    switch (current_->GetRotation()) {
        case 0: front[0] = upperLeft; front[1] = upperRight; back[0] = lowerLeft; back[1] = lowerRight; break;
        case 1: front[0] = upperRight; front[1] = lowerRight; back[0] = upperLeft; back[1] = lowerLeft; break;
        case 2: front[0] = lowerLeft; front[1] = lowerRight; back[0] = upperLeft; back[1] = upperRight; break;
        default: front[0] = upperLeft; front[1] = lowerLeft; back[0] = upperRight; back[1] = lowerRight; break;
    }
    const int32_t frontCount = front[0] + front[1];
    const int32_t backCount = back[0] + back[1];
    if (frontCount == 2 && backCount >= 1) return 1;
    if (backCount == 2 && frontCount >= 1) return current_->GetKickIndex() == 5 ? 1 : 2;
    return 0;
}

// --- Score ---------------------------------------------------------------------------------

uint32_t KlotanFieldClassic::GetComboScale(uint32_t combo, uint32_t factor) const {
    return GetComboScoreStep(combo) * factor;
}

void KlotanFieldClassic::ScoreLineClear() {
    static constexpr uint32_t kPlain[4] = {100, 300, 500, 800};
    static constexpr uint32_t kSpin[4] = {800, 1200, 1600, 800};
    static constexpr uint32_t kMini[4] = {200, 400, 500, 800};
    const uint32_t level = GetScoreLevel(fall_.GetLevel());
    const uint32_t lines = std::clamp<uint32_t>(linesCleared_, 1, 4);
    uint32_t points = (tSpin_ ? kSpin : miniTSpin_ ? kMini : kPlain)[lines - 1] * level;
    if (tSpin_ && lines <= 3) spinLines_ = static_cast<uint8_t>(std::min<uint32_t>(spinLines_ + lines, 255));
    else if (miniTSpin_ && lines == 1) spinLines_ = static_cast<uint8_t>(std::min<uint32_t>(spinLines_ + 1, 255));
    if (linesCleared_ < 4 && !tSpin_ && !miniTSpin_) backToBack_ = 0;
    if (backToBack_) points += points / 2;
    if (comboCount_ >= 2) points += GetComboScale(comboCount_, level);
    if (Gumo::Score::IBase* score = player_ ? player_->GetScore() : nullptr) {
        score->AddScore(points, false);
        score->BuildTotalDigits();
    }
}

void KlotanFieldClassic::UpdateBackToBack() {
    if (linesCleared_ < 4 && !tSpin_ && !miniTSpin_) {
        backToBackChain_ = 0;
        backToBackRun_ = 0;
        backToBack_ = 0;
        return;
    }
    if (backToBack_) {
        StartBackToBackEffect();
        backToBackChain_ = static_cast<uint8_t>(std::min(backToBackChain_ + 1, 255));
        backToBackRun_ = static_cast<uint8_t>(std::min(backToBackRun_ + 1, 255));
        bestBackToBackRun_ = std::max(bestBackToBackRun_, backToBackRun_);
        ++backToBackClears_;
    }
    backToBack_ = 1;
}

// --- Attack --------------------------------------------------------------------------------

uint32_t KlotanFieldClassic::GetAttackStep(uint32_t lines) const { return GetEntertainmentStep(lines); }

uint32_t KlotanFieldClassic::ConvertAttack(uint32_t value) const {
    const uint64_t rate = player_ ? player_->GetOjamaRate() : 256;
    return static_cast<uint32_t>(static_cast<uint64_t>(value) * rate / 256u);
}

uint32_t KlotanFieldClassic::GetBaseLineAttack(uint32_t lines, bool spin, bool backToBack, uint32_t combo,
                                               uint32_t tableKind) const {
    const int32_t kind = GameKind();
    const ComboTable table = (kind == Gumo::kKindGumoVersusKlotan || Gumo::IsSkillBattleKind(kind)) && AnyGumoPlayer()
                                 ? ComboTable::kA
                                 : ComboTable::kB;
    const int32_t line = tableKind == 0 ? GetLinePart(lines, spin) : GetAltLinePart(lines, spin);
    return static_cast<uint32_t>(line + GetComboAttack(combo, table) + (backToBack ? 1 : 0));
}

void KlotanFieldClassic::ComputeLineClearAttack(uint32_t* units, uint32_t* lines, uint32_t* altLines,
                                                uint32_t clearLines, bool spin, bool backToBack, uint32_t combo) {
    int32_t bonus = 0;
    Gumo::IManager* manager = Gumo::IManager::GetCurrent();
    const int32_t kind = GameKind();
    if (AnyGumoPlayer()) {
        if (GetGameState()->playerCount == 4 && (kind == Gumo::kKindGumoVersusKlotan || kind == Gumo::kKindSwap) &&
            manager) {
            const uint32_t alive = manager->CountAlivePlayers();
            if (alive == 2) bonus = 1;
            else if (alive == 4) bonus = -1;
        }
    }
    Gumo::Score::IBase* score = player_ ? player_->GetScore() : nullptr;
    auto scaled = [score](uint32_t v) { return v + (score ? score->GetAttackBonus(v) : 0); };

    int32_t v = static_cast<int32_t>(GetBaseLineAttack(clearLines, spin, backToBack, combo, 0));
    if (v + bonus >= 0) v += bonus;
    const uint32_t converted = ConvertAttack(AdjustChainAttack(static_cast<uint32_t>(v)));
    if (lines) *lines = scaled(converted);
    if (units) *units = scaled(GetAttackStep(converted));

    int32_t w = static_cast<int32_t>(GetBaseLineAttack(clearLines, spin, backToBack, combo, 1));
    highestAltAttack_ = static_cast<uint8_t>(std::clamp<int32_t>(std::max<int32_t>(highestAltAttack_, w), 0, 255));
    if (w + bonus >= 0) w += bonus;
    if (altLines) *altLines = scaled(ConvertAttack(AdjustChainAttack(static_cast<uint32_t>(w))));
}

void KlotanFieldClassic::ComputeAttackFromScore(uint32_t* units, uint32_t* lines, uint32_t* altLines,
                                                uint32_t clearLines) {
    Gumo::Score::IBase* score = player_ ? player_->GetScore() : nullptr;
    auto scaled = [score](uint32_t v) { return v + (score ? score->GetAttackBonus(v) : 0); };
    const uint32_t v = GetPerfectClearLines(clearLines, skillFlag_ != 0);
    const uint32_t w = GetPerfectClearAltLines(clearLines, skillFlag_ != 0);
    const uint32_t converted = ConvertAttack(AdjustChainAttack(v));
    if (lines) *lines = scaled(converted);
    if (units) *units = scaled(GetAttackStep(converted));
    if (altLines) *altLines = scaled(ConvertAttack(AdjustChainAttack(w)));
}

Gumo::ChainAttackRecord KlotanFieldClassic::MakeAttackRecord(uint32_t units, uint32_t lines, uint32_t altLines,
                                                             uint16_t flags) const {
    Gumo::ChainAttackRecord record;
    record.units = units;
    record.chain = lines;
    record.predictedChain = lines;
    record.chainsDone = chainCount_;
    record.level = lines;
    record.finalLevel = altLines;
    Gumo::ChainAttackEntry entry;
    entry.flags = flags;
    entry.units = units;
    entry.level = lines;
    entry.finalLevel = altLines;
    record.entries.push_back(entry);
    return record;
}

void KlotanFieldClassic::SendChainAttack() {
    shownAttack_ = 0;
    const bool spin = tSpin_ != 0;
    const bool anySpin = tSpin_ || miniTSpin_;
    uint32_t units = 0;
    uint32_t lines = 0;
    uint32_t altLines = 0;
    ComputeLineClearAttack(&units, &lines, &altLines, linesCleared_, spin, backToBack_ != 0, comboCount_);
    RecordChainLength(linesCleared_);

    Gumo::IManager* manager = Gumo::IManager::GetCurrent();
    const Gumo::RuleBlock* rules = Rules();
    uint8_t bigCounter = 0;
    const uint32_t due = player_ ? player_->GetCurrentGaugeDue() : 0;
    if (manager && manager->HasCutIn() && linesCleared_ >= 3 && rules && rules->Has(Gumo::kRuleOffset) && due != 0 &&
        due < linesCleared_) {
        bigCounter = 1;
        counterWatch_ = 0;
    }

    const bool perfect = IsPlayfieldEmpty();
    const uint16_t flags = static_cast<uint16_t>(LineFlag(linesCleared_, anySpin) | (perfect ? kEntryPerfectClear : 0));
    const Gumo::ChainAttackRecord record = MakeAttackRecord(units, lines, altLines, flags);
    const uint32_t cutInValue = GetBaseLineAttack(linesCleared_, spin, backToBack_ != 0, comboCount_, 1);

    if (GetGameState()->playerCount == 2 && manager) {
        const uint32_t other = PlayerIndex() == 0 ? 1 : 0;
        shownAttack_ = SetupPlaysKlotan(other) ? altLines : lines;
    }

    if (!perfect) {
        if (player_ && GetWorkTask(0)) {
            new ChainEffectTask(player_, record, comboCount_ - 1, linesCleared_, cutInValue,
                                attackHold_ ? 0 : bigCounter, ChainEffectTask::ThirdDelayFor(linesCleared_));
        }
        SetPhaseHold(true);
    } else {
        OnAfterClear();
    }

    if (!backToBack_) {
        uint32_t cue = Gumo::Cue::kLineClear;
        if (linesCleared_ >= 5) cue = Gumo::Cue::kBigClear;
        else if (linesCleared_ == 4) cue = Gumo::Cue::kFourLines;
        else if (anySpin) cue = Gumo::Cue::kSpinClear;
        PlayCue(cue);
    }
    lastClearBackToBack_ = backToBack_;
    UpdateBackToBack();
    if (tSpin_) StartSpinEffect(linesCleared_);
    else if (miniTSpin_) StartMiniSpinEffect(linesCleared_);
    tSpin_ = 0;
    miniTSpin_ = 0;
}

void KlotanFieldClassic::PlayHeldCue() {
    PlayCue(heldAttack_.units < 30 ? Gumo::Cue::kHeldAttackSmall : Gumo::Cue::kHeldAttackLarge);
}

void KlotanFieldClassic::HoldRecord(const Gumo::ChainAttackRecord& record) {
    heldAttack_.units += record.units;
    heldAttack_.chain += record.chain;
    heldAttack_.predictedChain += record.predictedChain;
    heldAttack_.level += record.level;
    heldAttack_.finalLevel += record.finalLevel;
    heldAttack_.chainsDone = record.chainsDone;
    heldAttack_.entries.insert(heldAttack_.entries.end(), record.entries.begin(), record.entries.end());
    heldHasEntries_ = heldAttack_.entries.empty() ? 0 : 1;
}

void KlotanFieldClassic::DeliverRecord(const Gumo::ChainAttackRecord& record, uint32_t wait, bool offsetting) {
    Gumo::Fire::IManager* fire = GetFireManager();
    Gumo::IManager* manager = Gumo::IManager::GetCurrent();
    if (!offsetting) {
        if (manager) manager->SetPlayerStage(PlayerIndex(), 3);
        if (fire && player_) fire->FireAttack(player_, 0, record, PlayerFrame(), wait);
        return;
    }
    if (fire && player_) fire->FireAtTarget(player_, record, PlayerFrame(), wait);
}

void KlotanFieldClassic::AddChainEffect(const Gumo::ChainAttackRecord& record, uint32_t wait) {
    const uint8_t loggedBefore = firstOffsetDone_;
    const uint32_t due = GetPlayerGauge();
    const Gumo::RuleBlock* rules = Rules();
    Gumo::IManager* manager = Gumo::IManager::GetCurrent();
    const bool offsetting = rules && rules->Has(Gumo::kRuleOffset) && due != 0;
    if (!offsetting) {
        if (record.units == 0) return;
        if (!attackHold_) {
            DeliverRecord(record, wait, false);
        } else {
            HoldRecord(record);
            PlayHeldCue();
        }
        return;
    }
    Gumo::ChainAttackRecord sent = record;
    if (sent.units == 0) {
        if (!rules->Has(0x2)) return;
        sent.units = 1;
    }
    if (manager) manager->SetPlayerStage(PlayerIndex(), 2);
    if (!attackHold_ || sent.level <= due) {
        DeliverRecord(sent, wait, true);
    } else {
        Gumo::ChainAttackRecord offset = sent;
        offset.units = 0;
        offset.level = due;
        offset.finalLevel = due;
        DeliverRecord(offset, wait, true);
        const uint32_t rest = sent.level - due;
        const uint32_t altRest = SubtractFloor(sent.finalLevel, due);
        heldAttack_.units += GetAttackStep(rest);
        heldAttack_.chain += sent.chain;
        heldAttack_.predictedChain += sent.predictedChain;
        heldAttack_.level += rest;
        heldAttack_.finalLevel += altRest;
        heldAttack_.chainsDone = sent.chainsDone;
        Gumo::ChainAttackEntry entry;
        for (const Gumo::ChainAttackEntry& e : sent.entries) entry.flags |= e.flags;
        entry.units = GetAttackStep(rest);
        entry.level = rest;
        entry.finalLevel = altRest;
        heldAttack_.entries.push_back(entry);
        heldHasEntries_ = 1;
        PlayHeldCue();
    }
    if (!loggedBefore) LogAction(kActionAttackOffset, sent.level);
}

void KlotanFieldClassic::FlushHeldAttack() {
    if (heldAttack_.units == 0 && heldAttack_.level == 0) return;
    heldAttack_.units = GetAttackStep(heldAttack_.level);
    uint32_t running = 0;
    uint32_t previousStep = 0;
    for (Gumo::ChainAttackEntry& entry : heldAttack_.entries) {
        running += entry.level;
        const uint32_t step = GetAttackStep(running);
        entry.units = step - previousStep;
        previousStep = step;
    }
    const Gumo::RuleBlock* rules = Rules();
    const bool offsetting = rules && rules->Has(Gumo::kRuleOffset) && GetPlayerGauge() != 0;
    const Gumo::ChainAttackRecord record = heldAttack_;
    heldAttack_ = Gumo::ChainAttackRecord{};
    heldHasEntries_ = 0;
    DeliverRecord(record, AttackWait(), offsetting);
}

void KlotanFieldClassic::SetAttackHold(bool on) {
    if (!on && attackHold_) FlushHeldAttack();
    attackHold_ = on ? 1 : 0;
}

// --- Perfect clear and chain end ---------------------------------------------------------

void KlotanFieldClassic::PhaseAllClearCheck() {
    resolution_.SetPhase(8);
    allClearPending_ = 0;
    if (linesCleared_ == 0) {
        skillFlag_ = 0;
        return;
    }
    bool empty = true;
    for (int32_t c = 0; c < playfield_->GetWidth() && empty; ++c) {
        for (int32_t r = 0; r < playfield_->GetHeight() && empty; ++r) empty = playfield_->GetCell(c, r) == kCellEmpty;
    }
    if (!empty) return;
    allClearCount_ = static_cast<uint16_t>(std::min(allClearCount_ + 1, 999));
    StartPerfectClearEffect(linesCleared_);
    const uint32_t level = GetScoreLevel(fall_.GetLevel());
    uint32_t bonus = 0;
    switch (std::min<uint32_t>(linesCleared_, 5)) {
        case 1: bonus = 800; break;
        case 2: bonus = 1200; break;
        case 3: bonus = 1800; break;
        default: bonus = lastClearBackToBack_ ? 3200 : 2000; break;
    }
    const int32_t kind = GameKind();
    if (kind != Gumo::kKindBigBang) {
        if (Gumo::Score::IBase* score = player_ ? player_->GetScore() : nullptr) {
            score->AddScore(bonus * level, false);
            score->BuildTotalDigits();
        }
    }
    if (!IsEndlessKind(kind) && kind != Gumo::kKindBigBang && GetGameState()->playerCount >= 2 && bonus > 0) {
        uint32_t units = 0;
        uint32_t lines = 0;
        uint32_t altLines = 0;
        ComputeAttackFromScore(&units, &lines, &altLines, linesCleared_);
        RecordChainLength(linesCleared_);
        const uint16_t flags = static_cast<uint16_t>(kEntryPerfectClear | LineFlag(linesCleared_, false));
        AddChainEffect(MakeAttackRecord(units, lines, altLines, flags), AttackWait());
        OnChainEnd();
    }
    ++perfectClears_;
}

void KlotanFieldClassic::OnChainEnd() {
    if (PlayContext() == Gumo::kContextLesson) {
        const LessonState lesson = GetLessonState();
        if (lesson.chapter == 2 && lesson.step == 3) {
            if (Gumo::IManager* manager = Gumo::IManager::GetCurrent()) manager->NotifyTutorialEvent(6, PlayerIndex());
        }
    }
    GumoFieldBase::OnChainEnd();
}

void KlotanFieldClassic::ScoreChainStep() { ScoreLineClear(); }

void KlotanFieldClassic::ReportEraseEffect(uint32_t targetSeat, uint32_t chain, uint32_t amount, bool direct) {
    Gumo::Effect::Base* effect = CurrentEffect();
    if (!effect) return;
    const uint8_t target = static_cast<uint8_t>(targetSeat);
    if (!direct) {
        const float row = clearedRowCount_ > 0 ? clearedRows_[0].row : 0.0f;
        effect->RequestAttackKlot(PlayerIndex(), target, {0.0f, row}, amount, static_cast<uint32_t>(clearedRowCount_),
                                  chain);
    } else {
        effect->RequestAttackKlot2(PlayerIndex(), target, amount, chain, 0);
    }
}

// --- Action log ----------------------------------------------------------------------------

uint32_t KlotanFieldClassic::ClearKind() const {
    if (tSpinLog_) return linesCleared_ <= 1 ? 1 : linesCleared_ == 2 ? 2 : 3;
    if (miniTSpinLog_) return linesCleared_ <= 1 ? 4 : 5;
    return linesCleared_ >= 4 ? 6 : 0;
}

void KlotanFieldClassic::FillClearRecord(Gumo::ActionRecord* record, uint8_t kind, uint32_t value) {
    *record = Gumo::ActionRecord{};
    record->frame = PlayerFrame();
    record->controlStartFrame = GetControlStartFrame();
    record->value = value;
    record->chainLength = comboCount_;
    record->playerIndex = PlayerIndex();
    record->extra[0] = linesCleared_;
    record->extra[1] = static_cast<uint8_t>(ClearKind());
    record->extra[2] = static_cast<uint8_t>(current_ ? current_->GetType() : 0);
    record->kind = kind;
    tSpinLog_ = 0;
    miniTSpinLog_ = 0;
}

void KlotanFieldClassic::LogAction(uint8_t kind, uint32_t value) {
    Gumo::IManager* manager = Gumo::IManager::GetCurrent();
    if (!manager || !manager->IsRecordingReplay()) return;
    Gumo::ActionRecord record;
    FillClearRecord(&record, kind, value);
    manager->AddActionLog(record);
}

}  // namespace Klotan::Field
