// The pages of the settings screen: what each does when it opens, shows, reads its input and
// closes.
#include <cstdio>
#include <string>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/game/state/save_blocks.h"
#include "src/overlay/gumo2p/bg/pre_game_setting_bg.h"
#include "src/system/random.h"
#include "src/ui/gamesetting/outgameobjgamesetting.h"
#include "src/ui/gamesetting/player_setup_fields.h"
#include "src/ui/gamesetting/adventure_stage_lookups.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace app::ui {
namespace {

using namespace PreGameSetting;

constexpr uint32_t kHandicapDoneFrames = 30;
constexpr uint32_t kReadyGoFrames = 30;
constexpr uint32_t kOptionsDoneFrames = 10;
constexpr uint32_t kRuleRowCount = 9;
constexpr uint32_t kOptionPageRows = 5;
constexpr uint32_t kRulesCursorOnMain = 2;
constexpr uint32_t kHandicapCursorOnMain = 1;
constexpr uint32_t kOptionsCursorOnMain = 3;


// The anchor cast a row is placed on: the format counts rows from 1.
std::string AnchorName(const char* format, uint32_t row) {
    char name[32];
    std::snprintf(name, sizeof(name), format, row + 1);
    return name;
}

bool IsMarathonFamily(int32_t gameKind) {
    return gameKind >= Gumo::kKindMarathon && gameKind <= Gumo::kKindTimeAttack;
}

int32_t PickFrom(const std::vector<uint32_t>& list) {
    if (list.empty()) return -1;
    return static_cast<int32_t>(list[static_cast<uint32_t>(GlobalQuickRandom(static_cast<uint16_t>(list.size())))]);
}

// A tune for the music's random entry: any entry but silence and the random entry itself.
int32_t PickRandomTune(const OptionLists& lists) {
    std::vector<uint32_t> tunes;
    for (uint32_t entry : lists.music) {
        if (entry != kMusicSilenceEntry && entry != kMusicRandomEntry) tunes.push_back(entry);
    }
    const int32_t entry = PickFrom(tunes);
    return entry < 0 ? -1 : GetCharacterIdAt(static_cast<uint32_t>(entry));
}

}  // namespace

void OutgameObjGameSetting::PageIn() {
    switch (page_) {
        case kPageMain:
        case kPageMainAfterHandicap: OpenMain(); break;
        case kPageRules: OpenRules(); break;
        case kPageHandicap: OpenHandicap(); break;
        case kPageOptions: OpenOptions(); break;
        case kPageAdventure: OpenAdventure(); break;
        default: break;
    }
}

void OutgameObjGameSetting::PageShow() {
    switch (page_) {
        case kPageMain:
        case kPageMainAfterHandicap:
            for (uint32_t b = 0; b < kMainButtonCount; ++b) {
                if (!buttonVisible_[b]) continue;
                if (b == cursor_) {
                    mainButtons_[b].TurnOn(true);
                } else {
                    mainButtons_[b].TurnOff(true);
                }
                mainButtons_[b].PlayIn();
            }
            if (page_ == kPageMain) {
                for (auto& item : mainItems_) item.PlayIn();
            }
            break;
        case kPageRules:
            for (uint32_t row = 0; row < kRuleRowCount; ++row) {
                if (chosen_.items[row].itemId == kNoItem) continue;
                ruleRows_[row].SetVisible(true);
                ruleRows_[row].PlayIn();
            }
            break;
        case kPageOptions: {
            const int32_t gameKind = GetGameState()->gameKind;
            if (const GameKindSelection* record = GetRuleSettingsOfGameKind(gameKind)) {
                LoadOptionIndices(*record, gameKind, lists_, &options_);
            }
            committedOptions_ = options_;
            ShowOptionValues();
            optionSets_[1].PlayIn();
            for (auto& row : optionRowControls_) row.PlayIn();
            break;
        }
        case kPageHandicap: ShowHandicapSeats(); break;
        case kPageAdventure: {
            mainButtons_[kButtonStart].SetVisible(true);
            mainButtons_[kButtonStart].TurnOn(true);
            mainButtons_[kButtonStart].PlayIn();
            newRule_.PlayIn();
            uint32_t tutorialId = 0;
            if (TakeFirstVisit(GetGameState()->gameKind, GetPrimarySaveProfile(), &tutorialId)) {
                saveChanged_ = true;
                ShowTutorial(tutorialId);
            }
            break;
        }
        default: break;
    }
}

void OutgameObjGameSetting::PageInput() {
    if (shapes_.empty()) AddPageShapes();
    RefreshPageShapes();
    const FrameInput input = ReadInput();
    switch (page_) {
        case kPageMain:
        case kPageMainAfterHandicap: InputMain(input); break;
        case kPageRules: InputRules(input); break;
        case kPageHandicap: InputHandicap(input); break;
        case kPageOptions: InputOptions(input); break;
        case kPageAdventure: InputAdventure(input); break;
        case kPageReady: InputReady(input); break;
        default: break;
    }
    backRequested_ = false;
    // A hover or tap counts for one frame; a held arrow keeps stepping until the pointer leaves.
    pointer_.clicked = false;
    if (!pointer_.arrowHeld) pointer_ = {};
}

void OutgameObjGameSetting::PageOut() {
    RemovePageShapes();
    switch (page_) {
        case kPageMain:
        case kPageMainAfterHandicap:
            for (auto& button : mainButtons_) button.PlayOut();
            if (mainChoice_ == kChoiceRules || mainChoice_ == kChoiceOptions || mainChoice_ == kChoiceStart) {
                mainSet_.PlayOut();
                for (auto& item : mainItems_) item.PlayOut();
                playerPanel_.PlayOut();
            }
            break;
        case kPageRules:
            for (auto& set : ruleSets_) set.PlayOut();
            for (auto& row : ruleRows_) row.PlayOut();
            confirmButton_.PlayOut();
            resetButton_.PlayOut();
            pageArrow_.PlayOut();
            cursor_ = kRulesCursorOnMain;
            break;
        case kPageHandicap:
            ShowSummaryBehindHandicap(false);
            handiSet_.PlayOut();
            for (auto& balloon : balloonsFirst_) balloon.PlayOut();
            for (auto& balloon : balloonsSecond_) balloon.PlayOut();
            for (auto& arrow : arrows_) arrow.PlayOut();
            cursor_ = kHandicapCursorOnMain;
            break;
        case kPageOptions:
            for (auto& set : optionSets_) set.PlayOut();
            for (auto& row : optionRowControls_) row.PlayOut();
            confirmButton_.PlayOut();
            resetButton_.PlayOut();
            pageArrow_.PlayOut();
            cursor_ = kOptionsCursorOnMain;
            break;
        case kPageAdventure:
            mainSet_.PlayOut();
            advPanel_.PlayOut();
            mainButtons_[kButtonStart].PlayOut();
            newRule_.PlayOut();
            playerPanel_.PlayOut();
            break;
        case kPageReady:
            for (auto& mark : okMarks_) mark.PlayOut();
            cursor_ = 0;
            break;
        default: break;
    }
}

void OutgameObjGameSetting::LeavePage(const char* cue) {
    Cue(cue);
    state_ = kStatePageOut;
}

// --- Main page ------------------------------------------------------------------------------

void OutgameObjGameSetting::OpenMain() {
    const GameState::MatchSettings& match = *GetGameState();
    const bool presetContext = match.playContext == Gumo::kContextTeamBattle;
    buttonVisible_ = {true, true, true, true};
    if (IsGuest() || presetContext || chosen_.setId == kNoSet) buttonVisible_[kButtonRules] = false;
    if (IsMarathonFamily(match.gameKind) || presetContext) buttonVisible_[kButtonHandicap] = false;
    if (cursor_ >= kMainButtonCount || !buttonVisible_[cursor_]) cursor_ = kButtonStart;
    const char* position = "pos_normal";
    if (IsMarathonFamily(match.gameKind) || IsGuest()) {
        position = "pos_tokoton";
    } else if (presetContext) {
        position = "pos_challenge";
    }
    for (uint32_t b = 0; b < kMainButtonCount; ++b) {
        mainButtons_[b].SetVisible(buttonVisible_[b]);
        mainButtons_[b].SetPosition(position);
    }
    if (page_ != kPageMain) return;
    LoadSettingValues(Transfer(), &values_);
    if (IsHost()) sharedValues_ = values_;
    mainSet_.SetVisible(true);
    mainSet_.PlayIn();
    ShowRuleValues();
    playerPanel_.SetVisible(true);
    playerPanel_.PlayIn();
}

void OutgameObjGameSetting::ShowRuleValues() {
    for (uint32_t row = 0; row < kRuleRowCount; ++row) {
        const SettingItemDef& def = chosen_.items[row];
        LayerControlMainItem& item = mainItems_[row];
        item.SetVisible(true);
        (void)item.PlaceOn(mainSet_, AnchorName("pos_top_set%u", row));
        if (chosen_.setId == kNoSet && def.itemId == kNoItem) {
            // A kind with no rules to set (the fever endless game) shows empty rows: no label
            // of the layout's and no value.
            item.SetItem(kNoItem, nullptr);
            ruleRows_[row].SetItem(kNoItem, nullptr);
            continue;
        }
        item.SetShown(def.itemId != kNoItem);
        item.SetItem(def.itemId, GetItemNameKey(RuleRowNameItem(def.itemId, false)));
        item.SetValue(values_[row]);
        ruleRows_[row].SetItem(def.itemId, GetItemNameKey(RuleRowNameItem(def.itemId, false)));
    }
}

int32_t OutgameObjGameSetting::RuleRowNameItem(int32_t itemId, bool rulesPage) const {
    constexpr int32_t kDropItem = 4;
    constexpr int32_t kBlobDropName = 9;
    constexpr int32_t kFourBlockDropName = 7;
    const int32_t context = GetGameState()->playContext;
    if (itemId != kDropItem || context == Gumo::kContextTeamBattle) return itemId;
    if (rulesPage && context == Gumo::kContextSpecialRules) return itemId;
    if (chosen_.side == kSideBlob) return kBlobDropName;
    if (chosen_.side == kSideFourBlock) return kFourBlockDropName;
    return itemId;
}

void OutgameObjGameSetting::InputMain(const FrameInput& input) {
    const uint8_t before = static_cast<uint8_t>(cursor_);
    const int32_t target = pointer_.target;
    if (target >= 0 && target < static_cast<int32_t>(kMainButtonCount) && buttonVisible_[target]) {
        cursor_ = static_cast<uint32_t>(target);
    } else if (input.active.Repeated(PageButtons::kLeft | PageButtons::kRight)) {
        cursor_ = StepMainButton(before, buttonVisible_, input.active.Repeated(PageButtons::kRight));
    }
    if (cursor_ != before) {
        mainButtons_[before].TurnOff();
        mainButtons_[cursor_].TurnOn();
        Cue(kCueCursor);
    }
    if (input.active.Pressed(PageButtons::kStart) || (IsGuest() && go_ != 0)) {
        mainButtons_[kButtonStart].Press();
        mainChoice_ = ChoiceOfButton(kButtonStart, IsOnline());
        LeavePage(kCueDecide);
        return;
    }
    if (input.active.Pressed(PageButtons::kDecide) || (pointer_.clicked && target == static_cast<int32_t>(cursor_))) {
        mainButtons_[cursor_].Press();
        mainChoice_ = ChoiceOfButton(static_cast<uint8_t>(cursor_), IsOnline());
        LeavePage(kCueDecide);
        return;
    }
    if ((input.active.Pressed(PageButtons::kCancel) || backRequested_) && backAllowed_) {
        mainChoice_ = kChoiceBack;
        LeavePage(kCueCancel);
        return;
    }
    InputTricks();
}

void OutgameObjGameSetting::ToggleTrick(bool* flag, int32_t textOn, int32_t textOff) {
    *flag = !*flag;
    services_->PlaySeId(PreGameSetting::kTrickSe);
    services_->ShowTrickCommand(*flag ? textOn : textOff);
}

// The seat commands act on the last seat no device is assigned to.
void OutgameObjGameSetting::InputTricks() {
    namespace pgs = PreGameSetting;
    if (!services_->HasTrickDisplay()) return;
    const GameState::MatchSettings& match = *GetGameState();
    if (pgs::AllowsSeatTricks(match, IsOnline())) {
        int32_t target = -1;
        for (uint32_t seat = 0; seat < SeatCount() && seat < trickFlags_.size(); ++seat) {
            if (services_->IsPlayerFree(seat)) target = static_cast<int32_t>(seat);
        }
        if (target >= 0) {
            pgs::TrickFlags& flags = trickFlags_[static_cast<size_t>(target)];
            if (services_->IsKeyPressed(pgs::kKeyComputerSeat)) {
                ToggleTrick(&flags.computer, pgs::kTrickTextComputerOn, pgs::kTrickTextComputerOff);
            }
            if (services_->IsKeyPressed(pgs::kKeyStrongestLevel)) {
                ToggleTrick(&flags.strongest, pgs::kTrickTextStrongestOn, pgs::kTrickTextStrongestOff);
            }
        }
    }
    if (pgs::AllowsMaxSpeedTrick(match) && services_->IsKeyPressed(pgs::kKeyMaxSpeed)) {
        ToggleTrick(&maxSpeed_, pgs::kTrickTextMaxSpeedOn, pgs::kTrickTextMaxSpeedOff);
    }
}

void OutgameObjGameSetting::ApplyLeavingTricks() {
    namespace pgs = PreGameSetting;
    const GameState::MatchSettings& match = *GetGameState();
    CommonInput& input = services_->Input();
    const uint32_t seats = SeatCount();
    if (pgs::AllowsMaxSpeedTrick(match)) {
        if (cursor_ == kButtonStart && (input.GetHold(0) & pgs::kLeftShoulder) != 0) maxSpeed_ = !maxSpeed_;
        if (!maxSpeed_) return;
        for (uint32_t seat = 0; seat < seats; ++seat) {
            GameState::PlayerSetup setup = *SetupOf(seat, eightPlayer_);
            pgs::ApplyMaxSpeed(&setup);
            StoreSetup(seat, eightPlayer_, setup);
        }
        services_->ShowTrickCommand(pgs::kTrickTextMaxSpeedSet);
        return;
    }
    if (!pgs::AllowsSeatTricks(match, IsOnline()) || cursor_ != kButtonStart) return;
    for (uint32_t seat = 0; seat < seats && seat < trickFlags_.size(); ++seat) {
        const bool free = services_->IsPlayerFree(seat);
        const pgs::TrickFlags before = trickFlags_[seat];
        pgs::TrickFlags& flags = trickFlags_[seat];
        flags = pgs::FlagsAfterShoulders(before, input.GetHold(seat), free);
        if (free && (flags.computer != before.computer || flags.strongest != before.strongest)) {
            services_->ShowTrickCommand(flags.computer ? pgs::kTrickTextShoulderComputer : pgs::kTrickTextShoulderPerson);
        }
        GameState::PlayerSetup setup = *SetupOf(seat, eightPlayer_);
        pgs::ApplySeatTrick(&setup, seat, flags);
        StoreSetup(seat, eightPlayer_, setup);
    }
}

// --- Rules page -----------------------------------------------------------------------------

void OutgameObjGameSetting::OpenRules() {
    LoadSettingValues(Transfer(), &values_);
    cursor_ = kRuleRowCount + 1;
    ruleSets_[0].SetVisible(true);
    ruleSets_[0].PlayIn();
    ruleSets_[0].SetNote("gamesettings_OK_note");
    for (uint32_t row = 0; row < kRuleRowCount; ++row) {
        const SettingItemDef& def = chosen_.items[row];
        (void)ruleRows_[row].PlaceOn(ruleSets_[1], AnchorName("pos_gameset_set%u", row));
        ruleRows_[row].SetItem(def.itemId, GetItemNameKey(RuleRowNameItem(def.itemId, true)));
        ruleRows_[row].SetShown(def.itemId != kNoItem);
        ruleRows_[row].SetValue(values_[row]);
    }
    ShowPageButtons();
    pageArrow_.SetVisible(false);
}

void OutgameObjGameSetting::InputRules(const FrameInput& input) {
    RowPage page;
    page.rowCount = kRuleRowCount;
    for (uint32_t row = 0; row < kRuleRowCount; ++row) page.used[row] = chosen_.items[row].itemId != kNoItem;
    const RowPageFrame frame = ReadRowPage(page, input);
    if (frame.step != 0) StepRuleValue(frame.step > 0);
    const bool decide = input.active.Pressed(PageButtons::kDecide) || frame.pointerDecide;
    if (decide && cursor_ == page.Reset()) {
        resetButton_.Press();
        ResetSettingValues(Transfer(), &values_);
        for (uint32_t row = 0; row < kRuleRowCount; ++row) ruleRows_[row].SetValue(values_[row]);
        Cue(kCueDecide);
        return;
    }
    if (input.active.Pressed(PageButtons::kStart) || (decide && cursor_ == page.Confirm())) {
        confirmButton_.Press();
        StoreSettingValues(Transfer(), values_);
        LeavePage(kCueDecide);
        return;
    }
    if (input.active.Pressed(PageButtons::kCancel) || backRequested_ || go_ != 0) LeavePage(kCueCancel);
}

void OutgameObjGameSetting::StepRuleValue(bool right) {
    const SettingItemDef& def = chosen_.items[cursor_];
    values_[cursor_] = right ? StepValueRight(def, values_[cursor_]) : StepValueLeft(def, values_[cursor_]);
    if (right) {
        pageArrow_.PressRight();
    } else {
        pageArrow_.PressLeft();
    }
    ruleRows_[cursor_].SetValue(values_[cursor_]);
    Cue(kCueCursor);
}

// The pointer's row or button takes the cursor (a tap on a button also decides it); otherwise
// the keys move it. A row that keeps the cursor steps by a left or right key, or by the
// pointer on an arrow side.
OutgameObjGameSetting::RowPageFrame OutgameObjGameSetting::ReadRowPage(const RowPage& page, const FrameInput& input) {
    const uint32_t before = cursor_;
    const int32_t target = pointer_.arrowHeld ? -1 : pointer_.target;
    const bool onRow = target >= 0 && static_cast<uint32_t>(target) < page.rowCount && page.used[target];
    const bool onButton = target >= 0 && page.IsButton(static_cast<uint32_t>(target)) &&
                          static_cast<uint32_t>(target) <= page.Confirm();
    RowPageFrame frame;
    if (onRow || onButton) {
        cursor_ = static_cast<uint32_t>(target);
        frame.pointerDecide = onButton && pointer_.clicked;
    } else {
        cursor_ = MoveRowCursor(page, cursor_, input.active);
    }
    if (cursor_ != before) {
        Cue(kCueCursor);
        FollowRowCursor(page, before);
    } else if (!page.IsButton(cursor_)) {
        frame.step = PointerArrowStep(input);
        if (input.active.Repeated(PageButtons::kLeft | PageButtons::kRight)) {
            frame.step = input.active.Repeated(PageButtons::kRight) ? 1 : -1;
        }
    }
    return frame;
}

// The old row is let go or the old button turned off; a row that takes the cursor brings the
// arrow onto its sides (in from a button), a button turns on and sends the arrow out. The note
// or help follows.
void OutgameObjGameSetting::FollowRowCursor(const RowPage& page, uint32_t before) {
    const bool rules = page_ == kPageRules;
    const auto button = [&](uint32_t cursor) -> LayerControlGameSetButton& {
        return cursor == page.Reset() ? resetButton_ : confirmButton_;
    };
    const auto select = [&](uint32_t row, bool selected) {
        if (rules) {
            ruleRows_[row].SetSelected(selected);
        } else {
            optionRowControls_[row].SetSelected(selected);
        }
    };
    if (page.IsButton(before)) {
        button(before).TurnOff();
    } else {
        select(before, false);
    }
    if (page.IsButton(cursor_)) {
        button(cursor_).TurnOn();
        if (!page.IsButton(before)) pageArrow_.PlayOut();
    } else {
        select(cursor_, true);
        float anchor[2] = {0.0f, 0.0f};
        const LayerControlBase& rows = rules ? static_cast<const LayerControlBase&>(ruleSets_[1]) : optionSets_[1];
        if (rows.GetCastPosition(AnchorName(rules ? "pos_gameset_set%u" : "pos_picset_set%u", cursor_), anchor)) {
            pageArrow_.SetPosition(anchor);
        }
        if (page.IsButton(before)) {
            pageArrow_.SetVisible(true);
            pageArrow_.PlayIn();
        }
    }
    if (rules) {
        const int32_t item = page.IsButton(cursor_) ? kNoItem : chosen_.items[cursor_].itemId;
        ruleSets_[0].SetNote(cursor_ == page.Reset()     ? "gamesettings_reset_note"
                             : cursor_ == page.Confirm() ? "gamesettings_OK_note"
                                                         : GetItemNoteKey(item));
    } else if (!page.IsButton(cursor_)) {
        optionSets_[0].SetStyle(optionRows_[cursor_]);
        optionSets_[0].SetHelp(optionRows_[cursor_]);
    } else {
        optionSets_[0].SetHelp(cursor_ == page.Reset() ? 20 : 19);
    }
}

// --- Handicap page --------------------------------------------------------------------------

void OutgameObjGameSetting::OpenHandicap() {
    const GameState::MatchSettings& match = *GetGameState();
    HandicapSetup setup;
    setup.playerCount = eightPlayer_ ? GetGameSetting8P()->playerCount : match.playerCount;
    if (setup.playerCount > kMaxPlayers) setup.playerCount = kMaxPlayers;
    for (uint32_t p = 0; p < setup.playerCount; ++p) {
        const GameState::PlayerSetup& player = *SetupOf(p, eightPlayer_);
        setup.seats[p].level = GetHandicap(player);
        setup.seats[p].computer = IsComputer(player);
    }
    setup.gameKind = match.gameKind;
    setup.playContext = match.playContext;
    setup.layoutKind = layoutKind_;
    setup.onlineLink = match.link == Gumo::kLinkOnline;
    handicap_ = std::make_unique<HandicapEditor>(setup);
    cursor_ = 0;
    handiSet_.SetLayoutPosition(layoutKind_);
    handiSet_.SetVisible(true);
    handiSet_.PlayIn();
    ShowSummaryBehindHandicap(true);
}

// The rule summary and the player panel make way for the handicap panel and come back after.
void OutgameObjGameSetting::ShowSummaryBehindHandicap(bool handicapOpen) {
    const char* animation = handicapOpen ? "in_hande" : "out_hande";
    (void)playerPanel_.Play(animation);
    (void)mainSet_.Play(animation);
    for (uint32_t row = 0; row < kRuleRowCount; ++row) {
        if (mainItems_[row].IsVisible()) (void)mainItems_[row].Play(animation);
    }
}

void OutgameObjGameSetting::InputHandicap(const FrameInput& input) {
    HandicapInput frame;
    frame.active = input.active;
    frame.perPlayer = input.perPlayer;
    const int32_t target = pointer_.target;
    if (pointer_.clicked && target >= static_cast<int32_t>(kShapeArrowLeft) &&
        target < static_cast<int32_t>(kShapeHandicapArrowEnd)) {
        // Arrows 0 to 3 are the first array's; the eight-player layout uses the second's.
        const int32_t arrow = (target - static_cast<int32_t>(kShapeArrowLeft)) / 2;
        frame.clickedPlayer = eightPlayer_ ? arrow - static_cast<int32_t>(balloonsFirst_.size()) : arrow;
        frame.clickedUp = (target & 1) == 0;
        frame.clickedDown = !frame.clickedUp;
    }
    frame.clickedPage = pointer_.clicked && target == static_cast<int32_t>(kShapeWholeView);
    handicap_->Update(frame);
    for (uint32_t i = 0; i < handicap_->GetEventCount(); ++i) {
        const HandicapEditor::Event& event = handicap_->GetEvent(i);
        switch (event.kind) {
            case HandicapEvent::kLevelChanged:
                playerPanel_.SetHandicapLevel(event.player, handicap_->GetLevel(event.player));
                if (LayerControlHandiBalloon* balloon = BalloonOf(event.player)) {
                    balloon->SetLevel(handicap_->GetLevel(event.player));
                }
                Cue(kCueCursor);
                break;
            case HandicapEvent::kConfirmed:
                CloseHandicapSeat(event.player);
                Cue(kCueDecide);
                break;
            case HandicapEvent::kUnconfirmed:
                OpenHandicapSeat(event.player, handicap_->GetLevel(event.player));
                Cue(kCueCancel);
                break;
            case HandicapEvent::kOpened: OpenHandicapSeat(event.player, handicap_->GetLevel(event.player)); break;
            default: break;
        }
    }
    cursor_ = handicap_->GetCursor();
    switch (handicap_->GetOutcome()) {
        case HandicapEditor::Outcome::kAllConfirmed: {
            const uint32_t players = eightPlayer_ ? GetGameSetting8P()->playerCount : GetGameState()->playerCount;
            for (uint32_t p = 0; p < players && p < kMaxPlayers; ++p) {
                GameState::PlayerSetup setup = *SetupOf(p, eightPlayer_);
                SetHandicap(&setup, handicap_->GetLevel(p));
                StoreSetup(p, eightPlayer_, setup);
            }
            timer_ = kHandicapDoneFrames;
            state_ = kStatePageOut;
            break;
        }
        case HandicapEditor::Outcome::kCancelled: state_ = kStatePageOut; break;
        default: break;
    }
}

// Players 0 to 3 use the first balloon array (in the two-player layout the second player takes
// the third balloon's layer), every player of the eight-player layout the second array; the
// arrows split alike.
LayerControlHandiBalloon* OutgameObjGameSetting::BalloonOf(uint32_t player) {
    if (eightPlayer_) return player < balloonsSecond_.size() ? &balloonsSecond_[player] : nullptr;
    if (player >= balloonsFirst_.size()) return nullptr;
    if (layoutKind_ == 1 && (player == 1 || player == 2)) return &balloonsFirst_[3 - player];
    return &balloonsFirst_[player];
}

LayerControlHandiArrow* OutgameObjGameSetting::ArrowOf(uint32_t player) {
    const uint32_t index = eightPlayer_ ? static_cast<uint32_t>(balloonsFirst_.size()) + player : player;
    if (!eightPlayer_ && player >= balloonsFirst_.size()) return nullptr;
    return index < arrows_.size() ? &arrows_[index] : nullptr;
}

void OutgameObjGameSetting::ShowHandicapSeats() {
    const uint32_t players = eightPlayer_ ? GetGameSetting8P()->playerCount : GetGameState()->playerCount;
    if (eightPlayer_) {
        // The tournament edits one balloon, the first of the second array, with player 0's level.
        OpenHandicapSeat(0, GetHandicap(*SetupOf(0, true)));
        return;
    }
    for (uint32_t p = 0; p < players && p < balloonsFirst_.size(); ++p) {
        const GameState::PlayerSetup& setup = *SetupOf(p, false);
        if (!IsComputer(setup)) OpenHandicapSeat(p, GetHandicap(setup));
    }
}

void OutgameObjGameSetting::OpenHandicapSeat(uint32_t player, uint8_t level) {
    float anchor[2] = {0.0f, 0.0f};
    if (!handiSet_.GetCastPosition(AnchorName("pos_hand%up", player), anchor)) return;
    LayerControlHandiBalloon* balloon = BalloonOf(player);
    LayerControlHandiArrow* arrow = ArrowOf(player);
    if (balloon == nullptr || arrow == nullptr) return;
    balloon->SetPosition(anchor);
    balloon->SetLevel(level);
    balloon->PlayIn();
    arrow->SetPosition(anchor);
    arrow->PlayIn();
}

void OutgameObjGameSetting::CloseHandicapSeat(uint32_t player) {
    if (LayerControlHandiBalloon* balloon = BalloonOf(player)) balloon->PlayOut();
    if (LayerControlHandiArrow* arrow = ArrowOf(player)) arrow->PlayOut();
}

// --- Options page ---------------------------------------------------------------------------

void OutgameObjGameSetting::OpenOptions() {
    cursor_ = kOptionPageRows + 1;
    optionSets_[0].SetVisible(true);
    optionSets_[0].PlayIn();
    optionSets_[0].SetStyle(-1);
    optionSets_[0].SetHelp(19);
    const int32_t gameKind = GetGameState()->gameKind;
    for (uint32_t row = 0; row < kOptionPageRows; ++row) {
        const uint8_t category = optionRows_[row];
        optionRowControls_[row].SetVisible(category != kNoCategory);
        if (category == kNoCategory) continue;
        (void)optionRowControls_[row].PlaceOn(optionSets_[1], AnchorName("pos_picset_set%u", row));
        const bool twoState = category == kCategoryMusic && IsTwoStateMusicKind(gameKind);
        optionRowControls_[row].SetCategory(category, GetGameSettingsValueKey(23 + category), twoState);
    }
    ShowPageButtons();
}

void OutgameObjGameSetting::ShowOptionValues() {
    const int32_t gameKind = GetGameState()->gameKind;
    std::string scratch;
    for (uint32_t row = 0; row < kOptionPageRows; ++row) {
        const uint8_t category = optionRows_[row];
        if (category == kNoCategory) continue;
        const int32_t value = OptionListValueAt(lists_, category, options_.index[category]);
        const ValueText text = GetOptionValueText(category, value, gameKind, &scratch);
        optionRowControls_[row].SetValueText(text.key, text.isNumber, text.number);
        ShowOptionPreview(category, value, gameKind);
    }
}

// The pictures beside the rows: the stage of the background row, the skins of the skin rows
// (-1: their random pictures).
void OutgameObjGameSetting::ShowOptionPreview(uint8_t category, int32_t value, int32_t gameKind) {
    PreGameSetting::LayerControlOptionSet& previews = optionSets_[0];
    switch (category) {
        case kCategoryBackground:
            previews.ShowBackgroundPreview(value < 0 ? -1 : FindBackgroundTableEntry(value));
            break;
        case kCategoryBlobSkin: previews.ShowBlobSkinPreview(value); break;
        case kCategoryFourBlockSkin: previews.ShowFourBlockSkinPreview(value, gameKind); break;
        default: break;
    }
}

void OutgameObjGameSetting::ShowPageButtons() {
    // The rules and options pages open on the confirm button; both buttons come in with the page.
    confirmButton_.TurnOn(true);
    resetButton_.TurnOff(true);
    for (LayerControlGameSetButton* button : {&confirmButton_, &resetButton_}) {
        button->SetVisible(true);
        button->PlayIn();
    }
}

void OutgameObjGameSetting::InputOptions(const FrameInput& input) {
    RowPage page;
    page.rowCount = kOptionPageRows;
    for (uint32_t row = 0; row < kOptionPageRows; ++row) page.used[row] = optionRows_[row] != kNoCategory;
    const int32_t gameKind = GetGameState()->gameKind;
    const RowPageFrame frame = ReadRowPage(page, input);
    if (frame.step != 0) StepOptionValue(frame.step > 0);
    const bool decide = input.active.Pressed(PageButtons::kDecide) || frame.pointerDecide;
    if (decide && !page.IsButton(cursor_) && optionRows_[cursor_] == kCategoryMusic) {
        const int32_t entry = OptionListValueAt(lists_, kCategoryMusic, options_.index[kCategoryMusic]);
        if (entry == static_cast<int32_t>(kMusicRandomEntry)) {
            previewPick_ = PickRandomTune(lists_);
            services_->PlayTune(previewPick_);
        } else if (entry > 0) {
            services_->PlayTune(GetCharacterIdAt(static_cast<uint32_t>(entry)));
        } else {
            services_->StopTune();
        }
        return;
    }
    if (decide && cursor_ == page.Reset()) {
        resetButton_.Press();
        GameKindSelection scratch;
        InitGameKindSelection(&scratch, gameKind);
        LoadOptionIndices(scratch, gameKind, lists_, &options_);
        ShowOptionValues();
        Cue(kCueDecide);
        return;
    }
    if (input.active.Pressed(PageButtons::kStart) || (decide && cursor_ == page.Confirm())) {
        confirmButton_.Press();
        ConfirmOptions();
        timer_ = kOptionsDoneFrames;
        LeavePage(kCueDecide);
        return;
    }
    if (input.active.Pressed(PageButtons::kCancel) || backRequested_ || go_ != 0) {
        const int32_t entry = OptionListValueAt(lists_, kCategoryMusic, committedOptions_.index[kCategoryMusic]);
        if (entry > 0 && entry != static_cast<int32_t>(kMusicRandomEntry)) {
            services_->PlayTune(GetCharacterIdAt(static_cast<uint32_t>(entry)));
        }
        options_ = committedOptions_;
        LeavePage(kCueCancel);
    }
}

void OutgameObjGameSetting::StepOptionValue(bool right) {
    const uint8_t category = optionRows_[cursor_];
    const bool twoState = category == kCategoryMusic && IsTwoStateMusicKind(GetGameState()->gameKind);
    options_.index[category] = StepOptionIndex(lists_, category, options_.index[category], right, twoState);
    if (right) {
        pageArrow_.PressRight();
    } else {
        pageArrow_.PressLeft();
    }
    ShowOptionValues();
    Cue(kCueCursor);
}

void OutgameObjGameSetting::ConfirmOptions() {
    bool changed = false;
    if (options_.index[kCategoryBackground] != committedOptions_.index[kCategoryBackground]) {
        int32_t stage = OptionListValueAt(lists_, kCategoryBackground, options_.index[kCategoryBackground]);
        if (options_.index[kCategoryBackground] == kRandomIndex) {
            stage = PickFrom(lists_.backgrounds);
            options_.pick[kCategoryBackground] = stage;
        }
        if (stage >= 0) {
            GameState::MatchSettings match = *GetGameState();
            match.stageId = static_cast<uint8_t>(stage);
            SetMatchSettings(&match);
            if (background_ != nullptr) background_->RequestMode(static_cast<uint8_t>(stage));
        }
        changed = true;
    }
    if (options_.index[kCategoryBlobSkin] != committedOptions_.index[kCategoryBlobSkin]) {
        if (options_.index[kCategoryBlobSkin] == kRandomIndex) options_.pick[kCategoryBlobSkin] = PickFrom(lists_.blobSkins);
        changed = true;
    }
    if (options_.index[kCategoryFourBlockSkin] != committedOptions_.index[kCategoryFourBlockSkin]) {
        if (options_.index[kCategoryFourBlockSkin] == kRandomIndex) {
            options_.pick[kCategoryFourBlockSkin] = PickFrom(lists_.fourBlockSkins);
        }
        changed = true;
    }
    if (options_.index[kCategoryMusic] != committedOptions_.index[kCategoryMusic]) {
        const int32_t entry = OptionListValueAt(lists_, kCategoryMusic, options_.index[kCategoryMusic]);
        int32_t tune = entry > 0 ? GetCharacterIdAt(static_cast<uint32_t>(entry)) : -1;
        if (entry == static_cast<int32_t>(kMusicRandomEntry)) {
            tune = previewPick_ >= 0 ? previewPick_ : PickRandomTune(lists_);
            options_.pick[kCategoryMusic] = tune;
        }
        if (tune >= 0) {
            services_->PlayTune(tune);
        } else {
            services_->StopTune();
        }
        changed = true;
    }
    changed = changed || options_.index[kCategorySwitch] != committedOptions_.index[kCategorySwitch];
    if (!changed) return;
    if (GameKindSelection* record = GetRuleSettingsOfGameKind(GetGameState()->gameKind)) {
        StoreOptionIndices(lists_, options_, record);
        saveChanged_ = true;
    }
    committedOptions_ = options_;
}

// --- Adventure and ready pages --------------------------------------------------------------

// The story page: the stage's clear condition, and the badge of the stages that bring a new
// rule.
void OutgameObjGameSetting::OpenAdventure() {
    mainSet_.SetVisible(true);
    mainSet_.PlayIn();
    (void)advPanel_.PlaceOn(mainSet_, "pos_top_advset");
    advPanel_.SetVisible(true);
    advPanel_.PlayIn();
    mainButtons_[kButtonStart].SetVisible(true);
    mainButtons_[kButtonStart].SetPosition("pos_adventure");
    const AdventureStageLookups* story = GetAdventureStageLookups();
    const AdventureStageView stage =
        story != nullptr && story->currentStage != nullptr ? story->currentStage() : AdventureStageView{};
    std::string condition;
    if (story != nullptr && story->formatClearCondition != nullptr &&
        story->formatClearCondition(&condition, stage.chapter, stage.stageNo, stage.stageType)) {
        advPanel_.SetConditionText(condition);
    }
    if (stage.hasRecord) {
        advPanel_.SetConditionKind(stage.rankType);
        for (uint32_t row = 0; row < PreGameSetting::kConditionRowCount; ++row) {
            advPanel_.SetConditionRow(row, static_cast<uint32_t>(stage.clearNorma[row]));
        }
    }
    newRuleShown_ = IsNewRuleStage(static_cast<uint32_t>(stage.chapter), static_cast<uint32_t>(stage.stageNo));
    newRule_.SetVisible(newRuleShown_);
    if (newRuleShown_) newRule_.Pose(layoutKind_ == 0 ? "pos_top1p" : "pos_top2p_4p");
    playerPanel_.PlayIn();
}

OnePointTutorialWindow* OutgameObjGameSetting::GetTutorial() const {
    return dynamic_cast<OnePointTutorialWindow*>(tutorial_.Get());
}

// The window is made on the first tutorial the page asks for and dies with the screen;
// without the story's window the page goes on at once.
void OutgameObjGameSetting::ShowTutorial(uint32_t tutorialId) {
    if (GetTutorial() == nullptr) {
        const rk::game::GameObjectClass* tutorialClass = GetOnePointTutorialClass();
        rk::game::GameObject* object =
            tutorialClass != nullptr ? rk::game::GameObjectClass::Instantiate(tutorialClass, GetAllocator()) : nullptr;
        if (object == nullptr) return;
        if (rk::game::GameManager* manager = GetManager()) manager->AddGameObject(object);
        tutorial_ = rk::game::GameObjectHandle(object);
    }
    if (OnePointTutorialWindow* tutorial = GetTutorial()) {
        tutorial->SetTutorialId(tutorialId);
        tutorial->RequestOpen();
    }
}

void OutgameObjGameSetting::InputAdventure(const FrameInput& input) {
    if (const OnePointTutorialWindow* tutorial = GetTutorial(); tutorial != nullptr && !tutorial->IsClosed()) return;
    if (input.active.Pressed(PageButtons::kDecide | PageButtons::kStart) || pointer_.clicked) {
        mainButtons_[kButtonStart].Press();
        LeavePage(kCueDecide);
    }
}

void OutgameObjGameSetting::InputReady(const FrameInput& input) {
    if (online_ == nullptr) return;
    const int32_t own = online_->GetOwnSlot();
    if (own >= 0 && own < static_cast<int32_t>(kMaxPlayers)) readyMask_ = static_cast<uint8_t>(readyMask_ | (1u << own));
    if (online_->IsHost()) {
        const uint32_t slots = online_->GetSlotCount() < kMaxPlayers ? online_->GetSlotCount() : kMaxPlayers;
        const uint8_t all = static_cast<uint8_t>((1u << slots) - 1u);
        if ((readyMask_ & all) == all) go_ = 1;
    }
    if (go_ != 0) {
        mainChoice_ = kChoiceStart;
        timer_ = kReadyGoFrames;
        LeavePage(kCueDecide);
        return;
    }
    if (input.active.Pressed(PageButtons::kCancel) || backRequested_) {
        if (own >= 0 && own < static_cast<int32_t>(kMaxPlayers)) {
            readyMask_ = static_cast<uint8_t>(readyMask_ & ~(1u << own));
        }
        mainChoice_ = kChoiceNone;
        LeavePage(kCueCancel);
    }
}

}  // namespace app::ui
