#include "src/overlay/tournament/tournament_control.h"

#include <cstdio>

#include "src/game/character_info.h"

namespace app::ui {
namespace {

constexpr uint32_t kControlFramesPerSecond = 60;
constexpr uint32_t kControlMsPerSecond = 1000;
constexpr uint8_t kControlFirstThirdNode = 15;
constexpr uint8_t kControlPadIcon = 0;
constexpr uint8_t kControlKeyboardIcon = 1;
constexpr uint8_t kControlComIcon = 2;
constexpr uint8_t kControlKeyboard = 99;

float ControlLerp(float from, float to, uint16_t step, uint16_t steps) {
    return from + (to - from) * static_cast<float>(step) / static_cast<float>(steps);
}

}  // namespace

std::string TournamentControl::EntrantLabel(uint8_t entrant, uint8_t comNumber) {
    char text[16];
    if (comNumber != 0) {
        std::snprintf(text, sizeof text, "com_num%02u", static_cast<unsigned>(comNumber - 1));
    } else {
        std::snprintf(text, sizeof text, "player_num%02u", static_cast<unsigned>(entrant));
    }
    return text;
}

uint8_t TournamentControl::MatchNode(uint8_t round, uint8_t index) {
    static constexpr uint8_t kFirstNodeOfRound[] = {0, 8, 12, 14};
    return round < 4 ? static_cast<uint8_t>(kFirstNodeOfRound[round] + index) : 0;
}

float TournamentControl::RoundFrame(uint8_t round) { return kLineFrames[round < 4 ? round * 2u : 6u]; }

void TournamentControl::Enter(State state) {
    state_ = state;
    counter_ = 0;
}

uint8_t TournamentControl::NextRandom(uint8_t below) {
    // A small generator of its own: the reveal's shuffle is only for show and must not draw
    // from the match's numbers.
    randomState_ ^= randomState_ << 13;
    randomState_ ^= randomState_ >> 17;
    randomState_ ^= randomState_ << 5;
    return below == 0 ? 0 : static_cast<uint8_t>(randomState_ % below);
}

void TournamentControl::Update() {
    ++counter_;
    switch (state_) {
        case kLoad: Enter(kBuild); break;
        case kBuild:
            RefreshAll();
            Enter(kReady);
            break;
        case kBracketIn:
        case kBracketInAgain:
            if (LayerAnimEnded()) Enter(kReady);
            break;
        case kVersusBuildUp: StepVersusBuildUp(); break;
        case kVersusHold:
            if (counter_ >= kVersusHoldFrames) Enter(kReady);
            break;
        case kResultAdvance: StepAdvance(false); break;
        case kByeAdvance: StepAdvance(true); break;
        case kAnnounce:
            if (LayerAnimEnded()) Enter(kReady);
            break;
        case kAnnounceEnd:
            if (counter_ >= kAnnounceHoldFrames + kLayerAnimFrames) {
                controllerVisible_ = false;
                Enter(kReady);
            }
            break;
        case kResultIn:
            if (LayerAnimEnded()) Enter(kReady);
            break;
        case kResultOut:
            if (LayerAnimEnded()) {
                championVisible_ = false;
                Enter(kReady);
            }
            break;
        case kComReveal: StepComReveal(); break;
        default: break;
    }
    if (state_ != kLoad && state_ != kBuild) {
        for (NodeView& node : nodes_) node.plateShown = node.plateShown && (node.counts[0] != 0 || node.counts[1] != 0);
    }
    StepFanfare();
}

void TournamentControl::StepVersusBuildUp() {
    const uint16_t step = counter_ < kVersusGrowFrames ? counter_ : kVersusGrowFrames;
    for (uint8_t slot : versusSlots_) {
        if (slot < kTournamentSlotCount) slots_[slot].lineFrame = ControlLerp(lineStart_, lineEnd_, step, kVersusGrowFrames);
    }
    if (counter_ < kVersusGrowFrames) return;
    versusVisible_ = true;
    for (uint8_t slot : versusSlots_) {
        if (slot < kTournamentSlotCount) slots_[slot].highlight = true;
    }
    sound_->PlaySe("se_taikai01_up");
    Enter(kVersusHold);
}

void TournamentControl::StepAdvance(bool bye) {
    const uint16_t step = counter_ < kAdvanceFrames ? counter_ : kAdvanceFrames;
    if (winnerSlot_ < kTournamentSlotCount) slots_[winnerSlot_].lineFrame = ControlLerp(lineStart_, lineEnd_, step, kAdvanceFrames);
    if (!bye && loserSlot_ < kTournamentSlotCount) {
        slots_[loserSlot_].lineFrame = ControlLerp(loserStart_, loserEnd_, step, kAdvanceFrames);
    }
    if (counter_ < kAdvanceFrames) return;
    SetNodeCharacter(versusNode_, winnerSlot_);
    nodes_[versusNode_].visible = true;
    if (!bye) {
        nodes_[versusNode_].lose = true;
        sound_->PlaySe("se_sys05_cursor");
    }
    Enter(kReady);
}

void TournamentControl::StepComReveal() {
    if (revealDone_ >= revealCount_) {
        if (++tailCounter_ >= kRevealTailFrames) Enter(kReady);
        return;
    }
    if (counter_ >= kRevealFirstFrame) {
        RevealNext();
        counter_ = kRevealRestart;
    }
    if (++shuffleCounter_ >= kRevealShuffleEvery) {
        shuffleCounter_ = 0;
        ShowRandomCharacters();
    }
}

void TournamentControl::RevealNext() {
    ShowRealCharacter(revealSlots_[revealDone_++]);
    sound_->PlaySeId(kRevealSeId);
}

void TournamentControl::RevealAll() {
    while (revealDone_ < revealCount_) ShowRealCharacter(revealSlots_[revealDone_++]);
    sound_->PlaySeId(kRevealSeId);
}

void TournamentControl::ShowRealCharacter(uint8_t slot) {
    if (slot >= kTournamentSlotCount) return;
    ShowSlotPicture(slot, bracket_->slots[slot].entrant);
}

void TournamentControl::ShowRandomCharacters() {
    bool any = false;
    for (uint8_t i = revealDone_; i < revealCount_; ++i) {
        SlotView& view = slots_[revealSlots_[i] % kTournamentSlotCount];
        view.character = NextRandom(kSelectableCharacters);
        view.variant = 0;
        view.revealed = false;
        any = true;
    }
    if (any) sound_->PlaySe("se_sys05_cursor");
}

void TournamentControl::StepFanfare() {
    if (!fanfare_) return;
    ++fanfareFrames_;
    const uint32_t ms = fanfareFrames_ * kControlMsPerSecond / kControlFramesPerSecond;
    if (ms >= kCheerAtMs && !cheerPlayed_) {
        sound_->PlaySe("se_taikai04_kansei");
        cheerPlayed_ = true;
    }
    if (ms >= kFanfareEndMs) {
        sound_->RestartBgm();
        fanfare_ = false;
    }
}

void TournamentControl::RefreshAll() {
    // Everything the display shows is read from the copies above: a rebuilt display draws
    // the same bracket. Node plates without counts never show.
    for (NodeView& node : nodes_) node.plateShown = node.plateShown && (node.counts[0] != 0 || node.counts[1] != 0);
}

void TournamentControl::SkipAnimation() {
    switch (state_) {
        case kVersusBuildUp: counter_ = kVersusGrowFrames - 1; break;
        case kVersusHold: counter_ = kVersusHoldFrames - 1; break;
        case kResultAdvance:
        case kByeAdvance: counter_ = kAdvanceFrames - 1; break;
        case kAnnounceEnd: counter_ = kAnnounceHoldFrames + kLayerAnimFrames - 1; break;
        case kComReveal:
            if (revealDone_ >= revealCount_) {
                Enter(kReady);
            } else {
                RevealAll();
            }
            break;
        default: break;
    }
}

void TournamentControl::ShowBracketForEntry() {
    bracketVisible_ = true;
    for (uint8_t slot = 0; slot < kTournamentSlotCount; ++slot) {
        slots_[slot].noEntry = bracket_->slots[slot].blocked != 0;
        slots_[slot].entrant = kNoEntrant;
    }
    RefreshAll();
    Enter(kBracketIn);
}

void TournamentControl::ShowBracket() {
    bracketVisible_ = true;
    RefreshAll();
}

void TournamentControl::ShowSlotPicture(uint8_t slot, uint8_t entrant) {
    SlotView& view = slots_[slot % kTournamentSlotCount];
    if (entrant >= kTournamentSlotCount) {
        view.entrant = kNoEntrant;
        return;
    }
    const TournamentEntrant& who = bracket_->entrants[entrant];
    view.entrant = entrant;
    view.comNumber = who.comNumber;
    view.character = who.character;
    view.variant = who.variant;
    view.revealed = true;
    view.label = EntrantLabel(entrant, who.comNumber);
}

void TournamentControl::ShowPlacementCursor(uint8_t slot, uint8_t entrant, bool left, bool right) {
    arrowsVisible_ = true;
    arrowSlot_ = slot;
    arrowLeft_ = left;
    arrowRight_ = right;
    ShowSlotPicture(slot, entrant);
}

void TournamentControl::ShowSlotEntrant(uint8_t slot, uint8_t entrant) { ShowSlotPicture(slot, entrant); }

void TournamentControl::HideSlotEntrant(uint8_t slot) {
    if (bracket_->slots[slot % kTournamentSlotCount].placed) return;
    slots_[slot % kTournamentSlotCount].entrant = kNoEntrant;
}

void TournamentControl::StartComReveal(uint8_t count, const uint8_t* slots) {
    revealCount_ = count < kTournamentSlotCount ? count : kTournamentSlotCount;
    for (uint8_t i = 0; i < revealCount_; ++i) revealSlots_[i] = slots[i];
    revealDone_ = 0;
    shuffleCounter_ = 0;
    tailCounter_ = 0;
    ShowRandomCharacters();
    Enter(kComReveal);
}

void TournamentControl::ShowMatch(uint8_t round, uint8_t index, const uint8_t slots[2]) {
    versusSlots_[0] = slots[0];
    versusSlots_[1] = slots[1];
    versusNode_ = MatchNode(round, index);
    const uint8_t from = static_cast<uint8_t>(round >= 1 ? 2 * (round - 1) : 0);
    lineStart_ = kLineFrames[from];
    lineEnd_ = kLineFrames[from + 1];
    versusVisible_ = false;
    Enter(kVersusBuildUp);
}

void TournamentControl::ShowThirdPlaceMatch(const uint8_t slots[2]) {
    thirdArea_ = true;
    versusVisible_ = true;
    versusSlots_[0] = slots[0];
    versusSlots_[1] = slots[1];
    // The third-place competitors stand in the third-place area, highlighted until the result.
    for (uint8_t slot : versusSlots_) {
        if (slot < kTournamentSlotCount) slots_[slot].highlight = true;
    }
    sound_->PlaySe("se_taikai01_up");
    Enter(kVersusHold);
}

void TournamentControl::SetSide(uint8_t side, uint8_t slot) {
    SideView& view = sides_[side & 1];
    const uint8_t entrant = slot < kTournamentSlotCount ? bracket_->slots[slot].entrant : kNoEntrant;
    if (entrant >= kTournamentSlotCount) {
        view = SideView{};
        return;
    }
    const TournamentEntrant& who = bracket_->entrants[entrant];
    view.entrant = entrant;
    view.comNumber = who.comNumber;
    view.character = who.character;
    view.variant = who.variant;
    view.label = EntrantLabel(entrant, who.comNumber);
    view.mark = "blank_mark";
    view.controllerIcon = who.comNumber != 0 ? kControlComIcon : kControlPadIcon;
}

void TournamentControl::AnnounceMatch(uint8_t round, uint8_t index, bool final) {
    announcement_ = final ? "typ_final" : round == 2 ? "typ_semi" : "typ_normal";
    announcedIndex_ = index;
    SetSide(0, bracket_->sideSlots[0]);
    SetSide(1, bracket_->sideSlots[1]);
    controllerVisible_ = true;
    sound_->PlaySe("se_taikai02_cutin");
    Enter(kAnnounce);
}

void TournamentControl::AnnounceThirdPlace() {
    announcement_ = "typ_third";
    SetSide(0, bracket_->sideSlots[0]);
    SetSide(1, bracket_->sideSlots[1]);
    controllerVisible_ = true;
    sound_->PlaySe("se_taikai02_cutin");
    Enter(kAnnounce);
}

void TournamentControl::EndAnnouncement() { Enter(kAnnounceEnd); }

void TournamentControl::MarkSideReady(uint8_t side, uint8_t controller) {
    SideView& view = sides_[side & 1];
    view.mark = "in_mark";
    if (view.comNumber != 0) {
        view.controllerIcon = kControlComIcon;
    } else {
        view.controllerIcon = controller == kControlKeyboard ? kControlKeyboardIcon : kControlPadIcon;
    }
}

void TournamentControl::MarkSideWaiting(uint8_t side, uint8_t /*entrant*/) { sides_[side & 1].mark = "loop"; }

void TournamentControl::StartResultAdvance(uint8_t round, uint8_t index, const uint8_t slots[2], uint8_t winnerSlot) {
    versusNode_ = MatchNode(round, index);
    winnerSlot_ = winnerSlot;
    loserSlot_ = slots[0] == winnerSlot ? slots[1] : slots[0];
    const uint8_t r = round >= 1 ? round : 1;
    lineStart_ = kLineFrames[2 * r - 1];
    lineEnd_ = kLineFrames[2 * r];
    loserStart_ = kLineFrames[2 * r - 1];
    loserEnd_ = kLineFrames[2 * r - 2];
    if (loserSlot_ < kTournamentSlotCount) slots_[loserSlot_].lost = true;
    Enter(kResultAdvance);
}

void TournamentControl::StartByeAdvance(uint8_t round, uint8_t index, uint8_t slot) {
    versusNode_ = MatchNode(round, index);
    winnerSlot_ = slot;
    loserSlot_ = kNoEntrant;
    const uint8_t r = round >= 1 ? round : 1;
    lineStart_ = RoundFrame(static_cast<uint8_t>(r - 1));
    lineEnd_ = RoundFrame(r);
    Enter(kByeAdvance);
}

void TournamentControl::ShowMatchResult(uint8_t /*round*/, uint8_t /*index*/) {
    versusVisible_ = false;
    for (uint8_t slot : versusSlots_) {
        if (slot < kTournamentSlotCount) slots_[slot].highlight = false;
    }
    if (state_ == kVersusHold) Enter(kReady);
}

void TournamentControl::ShowThirdPlaceResult(uint8_t winnerSlot, uint8_t loserSlot) {
    versusVisible_ = false;
    for (uint8_t slot : versusSlots_) {
        if (slot < kTournamentSlotCount) slots_[slot].highlight = false;
    }
    if (state_ == kVersusHold) Enter(kReady);
    // The winner's third-place node shows its picture; the loser's line turns to lost.
    const uint8_t winnerSide = winnerSlot == bracket_->thirdPlace.children[1] ? 1 : 0;
    const uint8_t node = static_cast<uint8_t>(kControlFirstThirdNode + winnerSide);
    SetNodeCharacter(node, winnerSlot);
    nodes_[node].visible = true;
    nodes_[node].lose = true;
    if (loserSlot < kTournamentSlotCount) slots_[loserSlot].lost = true;
    if (winnerSlot < kTournamentSlotCount) slots_[winnerSlot].lost = false;
}

void TournamentControl::SetScorePlate(uint8_t node, uint8_t count0, uint8_t count1, bool sets) {
    if (node < kTournamentSlotCount || node >= kNodeCount) return;
    if (count0 == 0 && count1 == 0) return;
    NodeView& view = nodes_[node];
    view.counts[0] = count0;
    view.counts[1] = count1;
    view.sets = sets;
    view.plateShown = true;
}

void TournamentControl::SetNodeCharacter(uint8_t node, uint8_t slot) {
    if (node >= kNodeCount || slot >= kTournamentSlotCount) return;
    const uint8_t entrant = bracket_->slots[slot].entrant;
    if (entrant >= kTournamentSlotCount) return;
    nodes_[node].character = bracket_->entrants[entrant].character;
    nodes_[node].variant = bracket_->entrants[entrant].variant;
}

void TournamentControl::SetChampionIcon(uint8_t slot) {
    championSlot_ = slot;
    const uint8_t entrant = slot < kTournamentSlotCount ? bracket_->slots[slot].entrant : kNoEntrant;
    if (entrant < kTournamentSlotCount) {
        constexpr uint32_t kBackgroundShift = 8;
        constexpr uint32_t kPictureMask = 0xFF;
        const CharacterInfo::PlayerIcon icon = CharacterInfo::GetCharacterProfileValue(bracket_->entrants[entrant].character);
        championIcon_.picture = static_cast<uint8_t>(icon.pictureAndBackground & kPictureMask);
        championIcon_.background = static_cast<uint8_t>(icon.pictureAndBackground >> kBackgroundShift);
        championIcon_.frame = icon.frame;
    }
    sound_->StopAllBgm();
}

void TournamentControl::ShowChampion(uint8_t slot) {
    championSlot_ = slot;
    championVisible_ = true;
    sound_->PlaySe("se_taikai03_fanfare_l");
    fanfare_ = true;
    cheerPlayed_ = false;
    fanfareFrames_ = 0;
    Enter(kResultIn);
}

void TournamentControl::CloseResult() { Enter(kResultOut); }

void TournamentControl::OpenPauseMenu() {
    pauseOpen_ = true;
    pauseDecided_ = false;
    pauseSelection_ = 0;
    pauseFrames_ = 0;
}

void TournamentControl::DecidePauseSelection() {
    pauseDecided_ = true;
    pauseFrames_ = 0;
}

void TournamentControl::UpdatePauseMenu() {
    if (pauseOpen_ && pauseFrames_ < kLayerAnimFrames) ++pauseFrames_;
}

}  // namespace app::ui

namespace app::ui {

void TournamentControl::RestoreFromBracket() {
    const TournamentBracket& b = *bracket_;
    for (uint8_t slot = 0; slot < kTournamentSlotCount; ++slot) {
        slots_[slot].noEntry = b.slots[slot].blocked != 0;
        // A place nobody may take shows no one, whatever entrant its saved byte names.
        if (b.slots[slot].placed && !b.slots[slot].blocked) ShowSlotPicture(slot, b.slots[slot].entrant);
    }
    // Matches are kept in order of play: every one before the current position is decided.
    for (const BracketMatch& record : b.records) {
        if (record.kind != BracketMatch::kMatch || record.round == 0) continue;
        const bool before = record.round < b.currentRound || (record.round == b.currentRound && record.index < b.currentIndex);
        if (!before) continue;
        const BracketMatch* leaf = b.FindDecidedLeaf(&record);
        if (leaf == nullptr) continue;
        const uint8_t winner = leaf->index;
        const uint8_t node = MatchNode(record.round, record.index);
        SetNodeCharacter(node, winner);
        nodes_[node].visible = true;
        nodes_[node].lose = record.IsReal();
        if (winner < kTournamentSlotCount && slots_[winner].lineFrame < RoundFrame(record.round)) {
            slots_[winner].lineFrame = RoundFrame(record.round);
        }
        uint8_t sides[2] = {kNoEntrant, kNoEntrant};
        if (b.CollectMatchSides(record, sides) == 2) {
            const uint8_t loser = sides[0] == winner ? sides[1] : sides[0];
            if (loser < kTournamentSlotCount) slots_[loser].lost = true;
            SetScorePlate(node, record.shown[0], record.shown[1], b.RuleCounts().setsToWin >= 2);
        }
    }
    thirdArea_ = b.thirdPlaceActive != 0 || b.thirdPlaceDone != 0;
}

}  // namespace app::ui
