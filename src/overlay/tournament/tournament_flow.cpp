#include "src/overlay/tournament/tournament_flow.h"

namespace app::ui {
namespace {

constexpr uint8_t kFlowPauseItems = 2;
constexpr uint8_t kFlowPauseEnd = 1;
constexpr uint8_t kFlowPadCount = 4;
constexpr uint8_t kFlowKeyboard = 99;
constexpr uint8_t kFlowFirstThirdNode = 15;

}  // namespace

void TournamentFlow::SetStep(uint16_t step) {
    step_ = step;
    timer_ = 0.0f;
}

uint8_t TournamentFlow::NodeOf(uint8_t round, uint8_t index) {
    static constexpr uint8_t kFirstNodeOfRound[] = {0, 8, 12, 14};
    return round < 4 ? static_cast<uint8_t>(kFirstNodeOfRound[round] + index) : 0;
}

void TournamentFlow::Update(const TournamentFlowInput& input, float frameSeconds) {
    if (pauseOpen_) {
        StepPauseMenu(input);
    } else {
        StepFlow(input);
    }
    timer_ += frameSeconds;
}

bool TournamentFlow::CheckPauseRequest(const TournamentFlowInput& input) {
    if (!input.pause) return false;
    host_->PlaySe(kSePause);
    pauseOpen_ = true;
    pauseDecided_ = false;
    pauseSelection_ = 0;
    view_->OpenPauseMenu();
    return true;
}

void TournamentFlow::StepPauseMenu(const TournamentFlowInput& input) {
    if (pauseDecided_) {
        if (!view_->IsPauseSelectionEnded()) return;
        view_->ClosePauseMenu();
        pauseOpen_ = false;
        if (pauseSelection_ == kFlowPauseEnd) {
            host_->Leave(kSceneMainMenu, false);
            SetStep(kStepFinished);
        }
        return;
    }
    // The item under the pointer is the selection; a click then decides it.
    if (input.pointerItem >= 0 && input.pointerItem < static_cast<int8_t>(kFlowPauseItems) &&
        static_cast<uint8_t>(input.pointerItem) != pauseSelection_) {
        pauseSelection_ = static_cast<uint8_t>(input.pointerItem);
        view_->SetPauseSelection(pauseSelection_);
        host_->PlaySe(kSeCursor);
        if (!input.keyboardDecide) return;
    }
    if (input.up != input.down) {
        pauseSelection_ = static_cast<uint8_t>((pauseSelection_ + (input.up ? kFlowPauseItems - 1 : 1)) % kFlowPauseItems);
        view_->SetPauseSelection(pauseSelection_);
        host_->PlaySe(kSeCursor);
        return;
    }
    if (input.start || input.cancel || input.keyboardCancel) {
        pauseSelection_ = 0;
        view_->SetPauseSelection(0);
    } else if (!input.decide && !input.keyboardDecide) {
        return;
    }
    host_->PlaySe(kSeDecide);
    view_->DecidePauseSelection();
    pauseDecided_ = true;
}

void TournamentFlow::Quit() {
    host_->Leave(kSceneGameSettings, true);
    SetStep(kStepFinished);
}

void TournamentFlow::ShowCursor() {
    TournamentBracket& b = *bracket_;
    const bool left = b.cursorSlot != 0;
    const bool right = b.cursorSlot + 1 < b.entrantCount;
    view_->ShowPlacementCursor(b.cursorSlot, b.placedCount, left, right);
}

void TournamentFlow::PlaceAtCursor() {
    const uint8_t slot = bracket_->cursorSlot;
    const uint8_t entrant = bracket_->placedCount;
    bracket_->PlaceEntrant();
    if (bracket_->placedCount > entrant) view_->ShowSlotEntrant(slot, entrant);
}

void TournamentFlow::PlaceAtRandom() {
    const uint8_t entrant = bracket_->placedCount;
    bracket_->PlaceEntrantAtRandom();
    for (uint8_t slot = 0; slot < kTournamentSlotCount; ++slot) {
        const BracketSlot& s = bracket_->slots[slot];
        if (s.placed && s.entrant == entrant) view_->ShowSlotEntrant(slot, entrant);
    }
}

bool TournamentFlow::MoveCursor(int step) {
    TournamentBracket& b = *bracket_;
    uint8_t slot = b.cursorSlot;
    for (uint8_t tries = 0; tries < kTournamentSlotCount; ++tries) {
        slot = static_cast<uint8_t>((slot + kTournamentSlotCount + step) % kTournamentSlotCount);
        if (!b.slots[slot].placed && !b.slots[slot].blocked) break;
    }
    if (slot == b.cursorSlot) return false;
    view_->HideSlotEntrant(b.cursorSlot);
    b.cursorSlot = slot;
    host_->PlaySe(kSeCursor);
    return true;
}

// The pointer over a free place takes the cursor there.
bool TournamentFlow::PointAtSlot(int8_t slot) {
    TournamentBracket& b = *bracket_;
    if (slot < 0 || slot >= static_cast<int8_t>(kTournamentSlotCount)) return false;
    const auto target = static_cast<uint8_t>(slot);
    if (target == b.cursorSlot || b.slots[target].placed || b.slots[target].blocked) return false;
    view_->HideSlotEntrant(b.cursorSlot);
    b.cursorSlot = target;
    host_->PlaySe(kSeCursor);
    return true;
}

void TournamentFlow::StepPlacement(const TournamentFlowInput& input) {
    TournamentBracket& b = *bracket_;
    bool moved = false;
    if (!b.AllPeoplePlaced()) {
        if (input.decide) {
            host_->PlaySe(kSeDecide);
            PlaceAtCursor();
            moved = true;
        } else if (input.cancel || input.back) {
            host_->PlaySe(kSeCancel);
            if (!b.UndoLastPlacement()) {
                Quit();
                return;
            }
            view_->HideSlotEntrant(b.cursorSlot);
            moved = true;
        } else if (input.top) {
            host_->PlaySe(kSeDecide);
            PlaceAtRandom();
            moved = true;
        } else if (input.start) {
            host_->PlaySe(kSeDecide);
            while (!b.AllPeoplePlaced()) PlaceAtRandom();
            moved = true;
        } else if (input.left) {
            moved = MoveCursor(-1);
        } else if (input.right) {
            moved = MoveCursor(1);
        } else if (input.pointerSlot >= 0) {
            moved = PointAtSlot(input.pointerSlot);
            // A click places on the free place the pointer is over, which the cursor is on now.
            if (input.mouseDecide && b.cursorSlot == input.pointerSlot) {
                host_->PlaySe(kSeDecide);
                PlaceAtCursor();
                moved = true;
            }
        }
    }
    if (b.AllPeoplePlaced()) {
        view_->HideArrows();
        SetStep(4);
    } else if (moved) {
        ShowCursor();
    }
}

void TournamentFlow::StepStartQuestion() {
    if (!host_->IsQuestionClosed()) return;
    TournamentBracket& b = *bracket_;
    if (host_->QuestionAnswer() == 0) {
        b.ResolveLeaves();
        host_->SetFooterLabel(TournamentFlowHost::kFooterHidden);
        SetStep(8);
        return;
    }
    if (b.placedCount == 0) {
        SetStep(3);
        return;
    }
    // Back to the last person's placement: the computers and that person are taken back.
    while (b.placedCount >= b.PeopleCount()) {
        if (!b.UndoLastPlacement()) {
            Quit();
            return;
        }
        view_->HideSlotEntrant(b.cursorSlot);
    }
    ShowCursor();
    SetStep(3);
}

bool TournamentFlow::HasPersonSide() const {
    return bracket_->sideComNumber[0] == 0 || bracket_->sideComNumber[1] == 0;
}

void TournamentFlow::ReadyMatchSides() {
    TournamentBracket& b = *bracket_;
    for (uint8_t side = 0; side < 2; ++side) {
        const uint8_t slot = b.sideSlots[side];
        b.sideComNumber[side] = slot < kTournamentSlotCount ? b.entrants[b.slots[slot].entrant].comNumber : 0;
    }
    if (b.thirdPlaceActive) {
        view_->AnnounceThirdPlace();
    } else {
        view_->AnnounceMatch(b.currentRound, b.currentIndex, b.CountRemainingMatches() < 2);
    }
    assignIndex_ = 0;
    SetStep(HasPersonSide() ? 14 : 16);
}

void TournamentFlow::StepControllers(const TournamentFlowInput& input) {
    TournamentBracket& b = *bracket_;
    if (!view_->IsReady()) return;
    if (assignIndex_ >= 2) {
        SetStep(15);
        return;
    }
    const uint8_t side = assignIndex_;
    if (b.sideComNumber[side] != 0) {
        b.sideController[side] = b.sideComNumber[side];
        view_->MarkSideReady(side, b.sideController[side]);
        ++assignIndex_;
        return;
    }
    view_->MarkSideWaiting(side, b.slots[b.sideSlots[side]].entrant);
    uint8_t chosen = kTournamentNone;
    if (input.padDecide >= 0 && input.padDecide < kFlowPadCount) chosen = static_cast<uint8_t>(input.padDecide);
    else if (input.keyboardDecide) chosen = kFlowKeyboard;
    if (chosen != kTournamentNone) {
        // A controller an earlier person of this match already holds is refused.
        if (side == 1 && b.sideComNumber[0] == 0 && b.sideController[0] == chosen) return;
        host_->PlaySe(kSeDecide);
        b.sideController[side] = chosen;
        view_->MarkSideReady(side, chosen);
        ++assignIndex_;
        return;
    }
    uint8_t cancelling = kTournamentNone;
    if (input.padCancel >= 0 && input.padCancel < kFlowPadCount) cancelling = static_cast<uint8_t>(input.padCancel);
    else if (input.keyboardCancel) cancelling = kFlowKeyboard;
    if (cancelling != kTournamentNone && side == 1 && b.sideComNumber[0] == 0 && b.sideController[0] == cancelling) {
        host_->PlaySe(kSeCancel);
        assignIndex_ = 0;
    }
}

void TournamentFlow::ShowResult() {
    TournamentBracket& b = *bracket_;
    if (b.thirdPlaceActive) {
        SetStep(21);
        return;
    }
    ShowByeOrReturn();
}

void TournamentFlow::ShowByeOrReturn() {
    TournamentBracket& b = *bracket_;
    BracketMatch* match = b.CurrentMatch();
    if (match == nullptr) {
        SetStep(20);
        return;
    }
    uint8_t sides[2] = {kTournamentNone, kTournamentNone};
    const uint8_t found = b.CollectMatchSides(*match, sides);
    const BracketMatch* winner = b.FindDecidedLeaf(match);
    if (found < 2) {
        if (found == 1) view_->StartByeAdvance(match->round, match->index, sides[0]);
    } else if (winner != nullptr) {
        view_->ShowMatchResult(match->round, match->index);
        view_->StartResultAdvance(match->round, match->index, sides, winner->index);
    }
    SetStep(20);
}

void TournamentFlow::ShowThirdPlaceOutcome() {
    TournamentBracket& b = *bracket_;
    const BracketMatch& third = b.thirdPlace;
    const uint8_t winnerSide = third.winnerSide <= 1 ? third.winnerSide : 0;
    view_->ShowThirdPlaceResult(third.children[winnerSide], third.children[1 - winnerSide]);
    view_->SetScorePlate(static_cast<uint8_t>(kFlowFirstThirdNode + winnerSide), third.shown[0], third.shown[1],
                         b.RuleCounts().setsToWin >= 2);
    SetStep(20);
}

void TournamentFlow::FinishMatchDisplay() {
    TournamentBracket& b = *bracket_;
    if (!b.thirdPlaceActive) {
        const BracketMatch* match = b.CurrentMatch();
        if (match != nullptr && match->IsReal()) {
            view_->SetScorePlate(NodeOf(match->round, match->index), match->shown[0], match->shown[1],
                                 b.RuleCounts().setsToWin >= 2);
        }
    }
    b.AdvanceToNextMatch();
    if (!b.IsOver()) {
        SetStep(8);
        return;
    }
    view_->SetChampionIcon(b.ChampionSlot());
    SetStep(22);
}

void TournamentFlow::StepFlow(const TournamentFlowInput& input) {
    TournamentBracket& b = *bracket_;
    switch (step_) {
        case 0:
            view_->ShowBracketForEntry();
            host_->SetFooterLabel(kFooterPlacement);
            SetStep(1);
            break;
        case 1:
            if (!view_->IsReady()) break;
            view_->ShowBracket();
            if (!b.AllPeoplePlaced()) ShowCursor();
            SetStep(3);
            break;
        case 2:
            view_->ShowBracket();
            SetStep(b.thirdPlaceActive ? 21 : 19);
            break;
        case 3: StepPlacement(input); break;
        case 4: {
            b.CreateComEntrants(gameKind_, host_->ComTeams());
            uint8_t coms[kTournamentSlotCount];
            uint8_t count = 0;
            for (uint8_t slot = 0; slot < kTournamentSlotCount; ++slot) {
                const BracketSlot& s = b.slots[slot];
                if (s.placed && b.entrants[s.entrant].comNumber != 0) coms[count++] = slot;
            }
            if (count == 0) {
                SetStep(6);
                break;
            }
            view_->StartComReveal(count, coms);
            SetStep(5);
            break;
        }
        case 5:
            if (input.anyButton) view_->SkipAnimation();
            if (view_->IsReady()) SetStep(6);
            break;
        case 6:
            host_->OpenQuestion(TournamentFlowHost::kStartQuestion);
            SetStep(7);
            break;
        case 7: StepStartQuestion(); break;
        case 8: {
            if (CheckPauseRequest(input)) break;
            if (timer_ < kAnnounceWait && !input.anyButton) break;
            if (b.thirdPlaceActive) {
                SetStep(11);
                break;
            }
            const BracketMatch* match = b.CurrentMatch();
            b.sidesFound = match != nullptr ? b.CollectMatchSides(*match, b.sideSlots) : 0;
            SetStep(b.sidesFound == 2 ? 9 : 19);
            break;
        }
        case 9:
            if (CheckPauseRequest(input)) break;
            view_->ShowMatch(b.currentRound, b.currentIndex, b.sideSlots);
            SetStep(10);
            break;
        case 10:
        case 12:
            if (CheckPauseRequest(input)) break;
            if (input.anyButton) view_->SkipAnimation();
            if (view_->IsReady()) SetStep(13);
            break;
        case 11:
            if (CheckPauseRequest(input)) break;
            b.sideSlots[0] = b.thirdPlace.children[0];
            b.sideSlots[1] = b.thirdPlace.children[1];
            view_->ShowThirdPlaceMatch(b.sideSlots);
            SetStep(12);
            break;
        case 13: ReadyMatchSides(); break;
        case 14: StepControllers(input); break;
        case 15:
        case 16:
            if (!view_->IsReady()) break;
            if (step_ == 15) {
                host_->StartMatch();
                SetStep(kStepFinished);
            } else {
                host_->OpenQuestion(TournamentFlowHost::kSkipQuestion);
                SetStep(17);
            }
            break;
        case 17: {
            if (!host_->IsQuestionClosed()) break;
            if (host_->QuestionAnswer() == 1) {
                host_->StartMatch();
                SetStep(kStepFinished);
                break;
            }
            const TournamentSideStrength strengths[2] = {host_->StrengthOf(b.slots[b.sideSlots[0]].entrant),
                                                         host_->StrengthOf(b.slots[b.sideSlots[1]].entrant)};
            b.SimulateComMatch(b.MatchInPlay(), strengths);
            view_->EndAnnouncement();
            view_->SkipAnimation();
            SetStep(18);
            break;
        }
        case 18:
            if (view_->IsReady()) ShowResult();
            break;
        case 19:
            if (CheckPauseRequest(input)) break;
            ShowByeOrReturn();
            break;
        case 20:
            if (CheckPauseRequest(input)) break;
            if (input.anyButton) view_->SkipAnimation();
            if (view_->IsReady()) FinishMatchDisplay();
            break;
        case 21:
            if (CheckPauseRequest(input)) break;
            ShowThirdPlaceOutcome();
            break;
        case 22:
            if (timer_ < kAnnounceWait && !input.anyButton) break;
            host_->SetFooterLabel(kFooterChampion);
            SetStep(23);
            break;
        case 23:
            if (!view_->IsIconResourceReady()) break;
            view_->ShowChampion(b.ChampionSlot());
            SetStep(24);
            break;
        case 24:
            if (!input.anyButton) break;
            view_->CloseResult();
            host_->PlaySe(kSeDecide);
            SetStep(25);
            break;
        case 25:
            if (!view_->IsReady()) break;
            host_->SetFooterLabel(kFooterEnd);
            SetStep(26);
            break;
        case 26:
            if (!input.anyButton) break;
            host_->PlaySe(kSeDecide);
            host_->Leave(kSceneMainMenu, false);
            SetStep(kStepFinished);
            break;
        default: break;
    }
}

}  // namespace app::ui
