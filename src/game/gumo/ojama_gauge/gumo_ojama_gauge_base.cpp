#include "src/game/gumo/ojama_gauge/gumo_ojama_gauge_base.h"

#include <algorithm>
#include <bit>

#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/game/gumo/game_mode_interface.h"
#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/klotan_attack.h"
#include "src/game/gumo/player/gumo_player_base.h"

namespace Gumo::OjamaGauge {
namespace {

// Frames from landing to due, by the seat's delay kind.
constexpr uint32_t kArrivalDelay[6] = {0, 120, 120, 180, 180, 180};
// A seat whose four-block player lacks this level bit plays the blob gauge's own way.
constexpr uint16_t kKlotTeamFlag = 0x4000;

// Takes up to n from a stage; answers what is left of n.
uint32_t Cut(uint32_t& stage, uint32_t n) {
    const uint32_t cut = std::min(stage, n);
    stage -= cut;
    return n - cut;
}

}  // namespace

GumoOjamaGaugeBase::GumoOjamaGaugeBase(Player::GumoPlayerBase* owner) : WorkClass(owner), owner_(owner) {
    const GameState::MatchSettings* settings = GetGameState();
    swapKind_ = settings->gameKind == kKindSwap ? 1 : 0;
    IManager* manager = IManager::GetCurrent();
    if (settings->gameKind == kKindGumoVersusKlotan) {
        mixedKind_ = 1;
        const uint32_t seats = manager ? manager->GetPlayerCount() : settings->playerCount;
        for (uint32_t seat = 0; seat < seats; ++seat) {
            const GameState::PlayerSetup* setup =
                manager ? manager->GetPlayerSetup(seat) : ::GetPlayerSetup(&seat);
            if (setup && (setup->klotLevel & kKlotTeamFlag) == 0) offsetFromWaiting_ = 1;
        }
    }
    if (owner_) {
        if (const GameState::PlayerSetup* setup = owner_->GetSetup()) delayKind_ = setup->leagueBits & 7u;
    }
}

uint32_t GumoOjamaGaugeBase::GetOwnerIndex() const { return owner_ ? owner_->GetPlayerIndex() : 0; }

// --- Per frame ------------------------------------------------------------------------------

void GumoOjamaGaugeBase::Update() {
    // Most frames nothing appears, fades, needs spelling again or arrives: every step would
    // leave the gauge as it is.
    if (!appearing_ && displayState_ == 0 && arrivalSlots_ == 0 && AreIconsSpelled()) return;
    AnimateAppearance();
    UpdateDisplay();
    UpdateIcons();
    DeliverDue();
}

bool GumoOjamaGaugeBase::AreIconsSpelled() const {
    return shownTotal_ == iconsShownTotal_ && firstDenomination_ == iconsFirstDenomination_;
}

void GumoOjamaGaugeBase::ResetAppearance() {
    appearProgress_ = 0.0f;
    appearing_ = 0;
    leaving_ = 0;
}

void GumoOjamaGaugeBase::AnimateAppearance() {
    if (!appearing_) return;
    if (!leaving_) {
        appearProgress_ += 1.0f;
        if (appearProgress_ >= 12.0f) {
            // The gauge rests in view until the next Appear runs the animation back.
            appearProgress_ = 12.0f;
            appearing_ = 0;
            leaving_ = 1;
        }
        return;
    }
    appearProgress_ -= 1.0f;
    if (appearProgress_ <= 0.0f) {
        appearProgress_ = 0.0f;
        appearing_ = 0;
        leaving_ = 0;
    }
}

uint32_t GumoOjamaGaugeBase::ComputeShownTotal() const {
    uint32_t total = 0;
    for (const Sender& s : senders_) total = CapAdd(total, CapAdd(CapAdd(0, s.waiting), s.due));
    return total;
}

void GumoOjamaGaugeBase::UpdateDisplay() {
    if (displayState_ == 1) {
        displayScale_ -= 0.125f;
        if (displayScale_ <= 0.0f) {
            // The number changes at the bottom of the fade.
            displayState_ = 2;
            displayScale_ = 0.0f;
            shownTotal_ = ComputeShownTotal();
        }
    } else if (displayState_ == 2) {
        displayScale_ += 0.083333336f;
        if (displayScale_ >= 1.0f) {
            displayScale_ = 1.0f;
            displayState_ = 0;
        }
    }
}

void GumoOjamaGaugeBase::UpdateIcons() {
    // The icons spell the shown total from the first denomination: they change only with
    // those two, and the gauge redraws them every frame.
    if (AreIconsSpelled()) return;
    iconsShownTotal_ = shownTotal_;
    iconsFirstDenomination_ = firstDenomination_;
    SplitOjamaIcons(shownTotal_, firstDenomination_, icons_);
}

void SplitOjamaIcons(uint32_t amount, uint32_t firstDenomination, uint32_t (&icons)[GumoOjamaGaugeBase::kIconCount]) {
    for (uint32_t& icon : icons) {
        if (amount == 0) {
            icon = 0;
            continue;
        }
        for (uint32_t d = firstDenomination; d < GumoOjamaGaugeBase::kDenominationCount; ++d) {
            if (GumoOjamaGaugeBase::kDenominations[d] <= amount) {
                icon = d + 1;
                amount -= GumoOjamaGaugeBase::kDenominations[d];
                break;
            }
        }
    }
}

void GumoOjamaGaugeBase::DeliverDue() {
    // The mask is read afresh for each sender: a delivery tells the listeners, who may set
    // another sender's arrival.
    for (uint32_t i = 0; i < kSenderCount; ++i) {
        const uint32_t later = arrivalSlots_ >> i;
        if (later == 0) return;
        i += static_cast<uint32_t>(std::countr_zero(later));
        Sender& s = senders_[i];
        const uint32_t frame = owner_ ? owner_->GetFrameCount() : 0;
        if (s.arrivalFrame == frame) MakeWaitingDue(i);
        if (s.waiting == 0) SetArrivalFrame(i, 0);
    }
}

void GumoOjamaGaugeBase::SetArrivalFrame(uint32_t slot, uint32_t frame) {
    senders_[slot].arrivalFrame = frame;
    const uint32_t bit = 1u << slot;
    arrivalSlots_ = frame != 0 ? arrivalSlots_ | bit : arrivalSlots_ & ~bit;
}

// --- Stages of one sender ---------------------------------------------------------------------

void GumoOjamaGaugeBase::MakeWaitingDue(uint32_t sender) {
    Sender& s = senders_[Slot(sender)];
    s.due = AddCapped(s.due, s.waiting);
    s.waiting = 0;
    NoteHeld(Slot(sender));
    RefreshTotal(static_cast<int32_t>(Slot(sender)), 0);
}

uint32_t GumoOjamaGaugeBase::GetArrivalDelay(uint32_t sender) const {
    // A delay kind without a table entry delays nothing.
    uint32_t delay = delayKind_ < 6 ? kArrivalDelay[delayKind_] : 0;
    delay += extraDelay_;
    if (GetGameState()->gameKind == kKindGumoVersusKlotan && owner_ && owner_->IsGumoPlayer()) {
        IManager* manager = IManager::GetCurrent();
        Player::GumoPlayerBase* from = manager ? manager->GetPlayer(Slot(sender), 2) : nullptr;
        if (from && !from->IsGumoPlayer()) delay += 60;
    }
    return delay;
}

void GumoOjamaGaugeBase::SetSourceHold(uint32_t sender, uint8_t hold) {
    Sender& s = senders_[Slot(sender)];
    s.hold = hold;
    if (hold) return;
    const uint32_t delay = GetArrivalDelay(sender);
    if (delay == 0) {
        MakeWaitingDue(sender);
        return;
    }
    const uint32_t frame = owner_ ? owner_->GetFrameCount() : 0;
    IManager* manager = IManager::GetCurrent();
    const int32_t gameKind = GetGameState()->gameKind;
    if (manager && manager->IsMatchInProgress() && gameKind != kKindBigBang && gameKind != kKindSkillBattle) {
        // Online every machine counts the arrival from the frame the chain ended.
        if (s.arrivalFrame < s.arrivalBase) SetArrivalFrame(Slot(sender), s.arrivalBase + delay);
        if (frame >= s.arrivalFrame) MakeWaitingDue(sender);
        return;
    }
    if (s.waiting == 0 || s.arrivalFrame >= frame) return;
    SetArrivalFrame(Slot(sender), frame + delay);
}

void GumoOjamaGaugeBase::SetSourceArrival(uint32_t sender, uint32_t frame) {
    senders_[Slot(sender)].arrivalBase = frame;
}

void GumoOjamaGaugeBase::AddIncoming(uint32_t sender, uint32_t n) {
    Sender& s = senders_[Slot(sender)];
    if (s.credit > 0) {
        if (s.credit >= n) {
            s.credit -= n;
            return;
        }
        n -= s.credit;
        s.credit = 0;
    }
    s.incoming = SaturatedSum(s.incoming, n);
    NoteHeld(Slot(sender));
}

void GumoOjamaGaugeBase::CommitIncoming(uint32_t sender, uint8_t force) {
    Sender& s = senders_[Slot(sender)];
    if (force == 0 && IsBlocking()) {
        s.incoming = 0;
    } else {
        s.waiting = AddCapped(s.waiting, s.incoming);
        s.incoming = 0;
    }
    NoteHeld(Slot(sender));
    RefreshTotal(static_cast<int32_t>(Slot(sender)), 1);
}

void GumoOjamaGaugeBase::AddDirect(uint32_t sender, uint32_t n) {
    Sender& s = senders_[Slot(sender)];
    s.due = AddCapped(s.due, n);
    NoteHeld(Slot(sender));
    RefreshTotal(static_cast<int32_t>(Slot(sender)), 0);
}

uint32_t GumoOjamaGaugeBase::Offset(uint32_t sender, uint32_t n) {
    Sender& s = senders_[Slot(sender)];
    n = SaturatedSum(n, s.credit);
    s.credit = 0;
    if (offsetFromWaiting_) {
        n = Cut(s.waiting, n);
        n = Cut(s.incoming, n);
        n = Cut(s.due, n);
    } else {
        n = Cut(s.due, n);
        n = Cut(s.waiting, n);
        n = Cut(s.incoming, n);
    }
    NoteHeld(Slot(sender));
    return n;
}

uint32_t GumoOjamaGaugeBase::TakeDue(uint32_t sender, uint32_t n) {
    Sender& s = senders_[Slot(sender)];
    uint32_t shortfall = 0;
    if (s.due >= n) {
        s.due -= n;
    } else {
        shortfall = n - s.due;
        s.due = 0;
    }
    NoteHeld(Slot(sender));
    return shortfall;
}

void GumoOjamaGaugeBase::Consume(uint32_t sender, uint32_t n) {
    Sender& s = senders_[Slot(sender)];
    n = Cut(s.due, n);
    n = Cut(s.waiting, n);
    n = Cut(s.incoming, n);
    s.credit = SaturatedSum(s.credit, n);
    NoteHeld(Slot(sender));
}

// --- Totals -------------------------------------------------------------------------------------

uint32_t GumoOjamaGaugeBase::GetSourceTotal(uint32_t sender) const { return GetOwnSourceTotal(sender); }

void GumoOjamaGaugeBase::NoteHeld(uint32_t slot) {
    const Sender& s = senders_[slot];
    const uint32_t bit = 1u << slot;
    heldSlots_ = (s.incoming | s.waiting | s.due) != 0 ? heldSlots_ | bit : heldSlots_ & ~bit;
}

uint32_t GumoOjamaGaugeBase::GetTotal() const {
    uint32_t total = 0;
    for (uint32_t held = heldSlots_; held != 0; held &= held - 1) {
        total = SaturatedSum(total, GetSourceTotal(static_cast<uint32_t>(std::countr_zero(held))));
    }
    return total;
}

uint32_t GumoOjamaGaugeBase::GetSourceShown(uint32_t sender) const {
    const Sender& s = senders_[Slot(sender)];
    return AddCapped(s.waiting, s.due);
}

uint32_t GumoOjamaGaugeBase::GetTotalCapped() const {
    uint32_t total = 0;
    for (uint32_t held = heldSlots_; held != 0; held &= held - 1) {
        const Sender& s = senders_[std::countr_zero(held)];
        // Adding nothing leaves a capped total as it is.
        if ((s.waiting | s.due) == 0) continue;
        total = CapAdd(total, CapAdd(s.waiting, s.due));
    }
    return total;
}

uint32_t GumoOjamaGaugeBase::GetTotalDue() const {
    uint32_t total = 0;
    for (uint32_t held = heldSlots_; held != 0; held &= held - 1) {
        total = SaturatedSum(total, senders_[std::countr_zero(held)].due);
    }
    return total;
}

void GumoOjamaGaugeBase::ClearAll() {
    for (Sender& s : senders_) s.incoming = s.waiting = s.due = s.credit = 0;
    heldSlots_ = 0;
}

bool GumoOjamaGaugeBase::AnyOtherUnit() const {
    return std::any_of(std::begin(senders_), std::end(senders_), [](const Sender& s) { return s.otherUnit != 0; });
}

void GumoOjamaGaugeBase::RefreshTotal(int32_t sender, uint8_t force) {
    uint32_t total = 0;
    for (int32_t i = 0; i < kSenderCount; ++i) {
        Sender& s = senders_[i];
        if (sender < 0 || sender == i) s.shown = AddCapped(AddCapped(0, s.waiting), s.due);
        total = AddCapped(total, s.shown);
    }
    if (force || total != shownTotal_) displayState_ = 1;
    if (total == 0) return;
    for (Listener* listener : listeners_) listener->OnGaugeChanged();
}

void GumoOjamaGaugeBase::AddListener(Listener* listener) {
    if (!listener || std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) return;
    listeners_.push_back(listener);
}

void GumoOjamaGaugeBase::SetBlocking(bool on) {
    const uint8_t value = on ? 1 : 0;
    if (value != blocking_) {
        GameMode::IMode* mode = GameMode::IMode::GetCurrent();
        if (mode && mode->HasPartyRules() && owner_) {
            mode->PlayPartyAnimation(on ? "in" : "out", owner_->GetDisplayPosition());
        }
    }
    blocking_ = value;
}

void GumoOjamaGaugeBase::MergeFrom(GumoOjamaGaugeBase* other) {
    if (!other || other == this) return;
    for (int i = 0; i < kSenderCount; ++i) {
        Sender& s = senders_[i];
        Sender& o = other->senders_[i];
        s.hold |= o.hold;
        if (o.otherUnit) {
            o.due = ConvertKlotanAttack(o.due);
            o.credit = ConvertKlotanAttack(o.credit);
            o.waiting = ConvertKlotanAttack(o.waiting);
            o.incoming = ConvertKlotanAttack(o.incoming);
            o.otherUnit = 0;
        }
        s.waiting = AddCapped(s.waiting, o.waiting);
        s.due = AddCapped(s.due, o.due);
        s.credit = AddCapped(s.credit, o.credit);
        // The merged credit first cancels what the merged record holds.
        for (uint32_t* stage : {&s.due, &s.waiting, &s.incoming}) {
            if (s.credit == 0) break;
            s.credit = Cut(*stage, s.credit);
        }
        s.incoming = SaturatedSum(s.incoming, o.incoming);
        NoteHeld(static_cast<uint32_t>(i));
    }
    RefreshTotal(-1, 0);
    UpdateIcons();
    other->ClearAll();
    other->shownTotal_ = 0;
    other->UpdateIcons();
}

}  // namespace Gumo::OjamaGauge
