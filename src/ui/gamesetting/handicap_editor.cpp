#include "src/ui/gamesetting/handicap_editor.h"

#include "src/game/rules/game_kind.h"

namespace app::ui::PreGameSetting {
namespace {

constexpr int32_t kTopLevel = 4;
constexpr uint32_t kOneLayout = 0;

}  // namespace

HandicapEditor::HandicapEditor(const HandicapSetup& setup) : setup_(setup) {
    if (setup_.playerCount > kMaxPlayers) setup_.playerCount = kMaxPlayers;
}

bool HandicapEditor::IsEveryoneAtOnce() const {
    bool anyComputer = false;
    for (uint32_t p = 0; p < setup_.playerCount; ++p) anyComputer = anyComputer || setup_.seats[p].computer;
    return setup_.layoutKind != kOneLayout && (!anyComputer || HumanCount() > 1);
}

void HandicapEditor::Update(const HandicapInput& input) {
    eventCount_ = 0;
    if (outcome_ != Outcome::kEditing || setup_.onlineLink || setup_.playerCount == 0) return;
    if (IsEveryoneAtOnce()) {
        UpdateAtOnce(input);
    } else {
        UpdateInTurn(input);
    }
    if (outcome_ == Outcome::kEditing && confirmed_ == AllMask()) outcome_ = Outcome::kAllConfirmed;
}

void HandicapEditor::UpdateInTurn(const HandicapInput& input) {
    const uint32_t player = cursor_;
    (void)ChangeLevel(player, input.active, input);
    if (input.active.Pressed(PageButtons::kStart)) {
        for (uint32_t p = cursor_; p < setup_.playerCount; ++p) {
            if (!IsConfirmed(p)) Confirm(p);
        }
        return;
    }
    if (input.active.Pressed(PageButtons::kDecide) || input.clickedPage) {
        Confirm(player);
        if (player + 1 < setup_.playerCount) {
            cursor_ = player + 1;
            Push(HandicapEvent::kOpened, cursor_);
        }
        return;
    }
    if (input.active.Pressed(PageButtons::kCancel)) {
        if (cursor_ == 0) {
            outcome_ = Outcome::kCancelled;
            return;
        }
        --cursor_;
        Unconfirm(cursor_);
        Push(HandicapEvent::kOpened, cursor_);
    }
}

void HandicapEditor::UpdateAtOnce(const HandicapInput& input) {
    std::array<bool, kMaxPlayers> consumed{};
    for (uint32_t p = 0; p < setup_.playerCount; ++p) {
        if (!MayAct(p)) continue;
        const bool sharesFirst = setup_.seats[p].computer || setup_.playContext == Gumo::kContextTournament;
        const uint32_t controller = sharesFirst ? 0 : p;
        if (consumed[controller]) continue;
        const PageButtons& buttons = input.perPlayer[controller];
        if (buttons.newlyPressed == 0 && buttons.pressedOrRepeated == 0 && input.clickedPlayer != static_cast<int32_t>(p)) {
            continue;
        }
        consumed[controller] = true;
        (void)ChangeLevel(p, buttons, input);
        if (buttons.Pressed(PageButtons::kDecide | PageButtons::kStart)) {
            Confirm(p);
            if (ConfirmsInOrder() && p + 1 < setup_.playerCount) Push(HandicapEvent::kOpened, p + 1);
            MoveCursorAfterConfirm();
        } else if (buttons.Pressed(PageButtons::kCancel) && confirmed_ == 0) {
            outcome_ = Outcome::kCancelled;
            return;
        }
    }
}

bool HandicapEditor::ChangeLevel(uint32_t player, const PageButtons& buttons, const HandicapInput& input) {
    if (IsConfirmed(player)) return false;
    const bool clicked = input.clickedPlayer == static_cast<int32_t>(player);
    const bool up = buttons.Repeated(PageButtons::kUp) || (clicked && input.clickedUp);
    const bool down = buttons.Repeated(PageButtons::kDown) || (clicked && input.clickedDown);
    if (up == down) return false;
    const int32_t step = UsesEvenLevels() ? 2 : 1;
    int32_t level = setup_.seats[player].level;
    if (UsesEvenLevels()) level &= ~1;
    level += down ? step : -step;
    if (level > kTopLevel) level = 0;
    if (level < 0) level = kTopLevel;
    setup_.seats[player].level = static_cast<uint8_t>(level);
    Push(HandicapEvent::kLevelChanged, player);
    return true;
}

void HandicapEditor::Confirm(uint32_t player) {
    confirmed_ = static_cast<uint8_t>(confirmed_ | (1u << player));
    Push(HandicapEvent::kConfirmed, player);
}

void HandicapEditor::Unconfirm(uint32_t player) {
    confirmed_ = static_cast<uint8_t>(confirmed_ & ~(1u << player));
    Push(HandicapEvent::kUnconfirmed, player);
}

void HandicapEditor::MoveCursorAfterConfirm() {
    const bool onePerson = HumanCount() == 1;
    // The cursor's own player counts first: a computer waiting under the cursor keeps it.
    for (uint32_t step = 0; step < setup_.playerCount; ++step) {
        const uint32_t p = (cursor_ + step) % setup_.playerCount;
        if (IsConfirmed(p)) continue;
        if (onePerson || setup_.seats[p].computer) {
            cursor_ = p;
            return;
        }
    }
}

bool HandicapEditor::MayAct(uint32_t player) const {
    if (IsConfirmed(player)) return false;
    if (setup_.seats[player].computer && player != cursor_) return false;
    return !ConfirmsInOrder() || player == 0 || IsConfirmed(player - 1);
}

bool HandicapEditor::UsesEvenLevels() const {
    const int32_t kind = setup_.gameKind;
    return kind == Gumo::kKindFever || kind == Gumo::kKindSwap || kind == Gumo::kKindSmall || kind == Gumo::kKindNormal;
}

bool HandicapEditor::ConfirmsInOrder() const {
    return setup_.playContext == Gumo::kContextTournament || setup_.gameKind == Gumo::kKindSkillBattle;
}

uint32_t HandicapEditor::HumanCount() const {
    uint32_t humans = 0;
    for (uint32_t p = 0; p < setup_.playerCount; ++p) humans += setup_.seats[p].computer ? 0 : 1;
    return humans;
}

uint8_t HandicapEditor::AllMask() const { return static_cast<uint8_t>((1u << setup_.playerCount) - 1u); }

void HandicapEditor::Push(HandicapEvent kind, uint32_t player) {
    if (eventCount_ < kMaxEvents) events_[eventCount_++] = Event{kind, static_cast<uint8_t>(player)};
}

}  // namespace app::ui::PreGameSetting
