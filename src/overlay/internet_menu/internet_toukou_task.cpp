#include "src/network/network_manager.h"
#include "src/network/platform/connection_check.h"
#include "src/overlay/internet_menu/internet_toukou_task.h"

#include <cstdio>
#include <string>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/network/league/network_radio_manager.h"
#include "src/network/wire.h"
#include "src/game/scene_sequence.h"
#include "src/graphic/draw_list.h"
#include "src/overlay/internet_menu/internet_data.h"
#include "src/overlay/replay/replay_viewing_settings.h"
#include "src/system/save/ext_save_data_utility.h"
#include "src/ui/outgame_context.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/overlay/main_menu/online_menu_state.h"
#include "src/sound/sound_front_end.h"
#include "src/ui/gumo2pwindialogue/replay_list_item.h"
#include "src/ui/layout_text_helpers.h"
#include "src/ui/mainmenu/menu_bg.h"
#include "src/ui/mainmenu/ui_index.h"
#include "src/ui/outgameobject/entry_pointer.h"
#include "src/ui/outgameobject/screen_widgets.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;
namespace action = menu_action;

constexpr const char* kToukouProject = "ui_int_toukou";
constexpr const char* kToukouScene = "ui_int_toukou";
constexpr uint8_t kToukouPriority = 40;
constexpr uint32_t kToukouBackground = 4;
constexpr uint32_t kToukouHeaderMain = 26;
constexpr int32_t kToukouFooterLabel = 0;
constexpr uint32_t kToukouMusicCue = 4;
constexpr uint32_t kToukouMusicSlot = 0;
// The league kind a posted replay is filed under: the header's own (byte 8, the online kind).
constexpr uint32_t kToukouOnlineKindByte = 8;
constexpr uint32_t kToukouPlayContextByte = 5;
constexpr uint32_t kToukouGameKindByte = 6;
constexpr uint32_t kToukouLeagueKinds = 4;
// The pointer's shapes: the seven rows, then the two window buttons.
constexpr uint32_t kToukouFirstButtonShape = ToukouList::kRows;
constexpr const char* kToukouActions[action::kCount] = {"MenuAdvance", "MenuBack", nullptr,    "MenuUp",
                                                     "MenuDown",    "MenuLeft", "MenuRight"};
constexpr const char* kToukouButtonLayers[2] = {"button_post", "button_view"};
constexpr const char* kToukouDetailTexts[] = {"sysf_mode", "sysf_rule"};
// The frame of the arrows' "press" a moved arrow holds, and for how many frames.
constexpr float kToukouArrowPressFrame = 5.0f;
constexpr int32_t kToukouArrowBlinkFrames = 30;

const rk::game::GameObjectClass kToukouClass("InternetToukouTask", sizeof(InternetToukouTask), &InternetToukouTask::Create);

std::string ToukouTwoDigits(uint32_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02u", value % 100);
    return text;
}

std::string ToukouRowName(int32_t row) { return "list" + std::to_string(row); }

// Leaving for a watched replay: the screen fades to black first.
constexpr uint8_t kToukouFadeScreen = 0;
constexpr uint16_t kToukouFadeFrames = 16;
constexpr uint32_t kToukouReturnParam = 0;

}  // namespace

rk::game::GameObject* InternetToukouTask::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) InternetToukouTask(allocator);
}

const rk::game::GameObjectClass* InternetToukouTask::GetStaticClass() { return &kToukouClass; }

InternetToukouTask::InternetToukouTask(qel::fnd::IAllocator* allocator) : TopMenuScreen(allocator, false) {}

InternetToukouTask::~InternetToukouTask() {
    menuStore_.reset();
}

void InternetToukouTask::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    AddHeader(kToukouHeaderMain, UIIndex::kSubIndexCount, UIIndex::kKindOnline);
    screen_widgets::ChangeFooterLabel(manager, kToukouFooterLabel);
    MsgMenuBgDrawBg background(kToukouBackground);
    SendToLayer(background);
    input_ = layers::MakeInput(this, kToukouActions, action::kCount, false);
    sprite_ = layers::MakeSprite(this, kToukouProject, kToukouPriority);
    message_ = layers::MakeLayer(sprite_, kToukouScene, "mess_panel", 0, false);
    total_ = layers::MakeLayer(sprite_, kToukouScene, "total_panel", 1, false);
    arrowUp_ = layers::MakeLayer(sprite_, kToukouScene, "arrow_up", 2, false);
    arrowDown_ = layers::MakeLayer(sprite_, kToukouScene, "arrow_down", 3, false);
    for (int32_t r = 0; r < ToukouList::kRows; ++r) {
        rows_[static_cast<size_t>(r)] = layers::MakeLayer(sprite_, kToukouScene, ToukouRowName(r).c_str(), static_cast<uint16_t>(10 + r), false);
    }
    replay_ = layers::MakeLayer(sprite_, kToukouScene, "replay", 17, false);
    playerInfo_ = layers::MakeLayer(sprite_, kToukouScene, "playerinfo", 18, false);
    version_ = layers::MakeLayer(sprite_, kToukouScene, "replay_ver", 19, false);
    window_ = layers::MakeLayer(sprite_, kToukouScene, "window_popup", 20, false);
    waiting_ = layers::MakeLayer(sprite_, kToukouScene, "waiting", 21, false);
    composition_ = layers::MakeComposition(this, sprite_);
    menu_.Bind(window_, composition_);
    if (composition_ != nullptr) {
        SetCompositionTextKey(composition_, "mess_panel", "sysf_mess", "INFORMATION_REPLAY_CONTRIBUT");
        SetCompositionTextKey(composition_, "window_popup", "sysf_popup_text", "COMMON_WIN_REPLAY_MENU");
        composition_->StartElements();
    }
    rk::ui::GOCUICollider* collider = layers::MakeCollider(this);
    for (int32_t r = 0; r < ToukouList::kRows; ++r) {
        layers::AddCastShape(collider, rows_[static_cast<size_t>(r)], "list_panel_black", static_cast<uint32_t>(r));
    }
    OutgameContext& context = OutgameContext::Current();
    if (ExtSaveDataUtility::GetInstance() == nullptr && context.openMenuReplayStore != nullptr) {
        menuStore_ = context.openMenuReplayStore();
    }
    if (channel_ == nullptr) (void)shared_.Take();
    if (Sound::SoundFrontEnd* sound = Sound::GetFrontEnd()) (void)sound->PlayBgmIfChanged(kToukouMusicCue, kToukouMusicSlot);
    EnableInput(false);
    ShowNumbers();
    state_ = State::kLoad;
}

void InternetToukouTask::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) {
    Step(layers::PressedSlots(input_));
}

void InternetToukouTask::Step(uint32_t pressedSlots) {
    // Offline, each frame reports the lost connection and does nothing else.
    if (app::net::ReportLostConnection(app::net::NetworkManager::GetInstance(), OutgameContext::Current().onlineConnectivity)) return;
    if (menuStore_ != nullptr) menuStore_->Update();
    StepArrowBlink();
    switch (state_) {
        case State::kLoad:
            // Without a channel, or a store to count, the list is empty at once.
            state_ = Channel() != nullptr && Channel()->CountLocalReplays() ? State::kLoadWait : State::kOpening;
            if (state_ == State::kOpening) FillList();
            break;
        case State::kLoadWait:
            if (!IsChannelIdle()) break;
            FillList();
            list_.Restore(OnlineMenuState::GetPostingListPosition(0), OnlineMenuState::GetPostingListPosition(1));
            state_ = State::kOpening;
            break;
        case State::kOpening:
            ShowList(true);
            PlayThumbnailsIn();
            EnableInput(true);
            state_ = State::kBrowse;
            break;
        case State::kBrowse: StepBrowse(pressedSlots); break;
        case State::kMenu: StepMenu(pressedSlots); break;
        case State::kPost: StepPost(); break;
        case State::kResult: StepResult(pressedSlots); break;
        case State::kViewLoad: StepViewLoad(); break;
        case State::kLeavingToReplay: StepLeavingToReplay(); return;
        case State::kLeaving:
        case State::kIdle: break;
    }
    if (Channel() != nullptr) Channel()->Update();
}

void InternetToukouTask::StepBrowse(uint32_t pressedSlots) {
    const Keys keys = TakeKeys(pressedSlots);
    if (keys.back) {
        screen_widgets::PressReturnButton(GetManager(), false);
        PlayMenuCue(sounds_, kCueCancel);
        OnlineMenuState::SetPostingListPosition(0, 0);
        OnlineMenuState::SetPostingListPosition(1, 0);
        Leave();
        return;
    }
    if (keys.decide) {
        DecideRow();
        return;
    }
    if (action::Pressed(pressedSlots, action::kUp)) MoveCursor(-1);
    if (action::Pressed(pressedSlots, action::kDown)) MoveCursor(1);
}

// The arrow of a move holds its pressed look for a while, then both arrows loop again.
void InternetToukouTask::StartArrowBlink(bool up) {
    arrowBlink_ = true;
    blinkCount_ = 0;
    rk::ui::LayerController* arrow = up ? arrowUp_ : arrowDown_;
    if (arrow == nullptr) return;
    arrow->SetFrame(kToukouArrowPressFrame);
    arrow->StopAnimation();
}

void InternetToukouTask::StopArrowBlink() {
    arrowBlink_ = false;
    blinkCount_ = 0;
    layers::Play(arrowUp_, "loop");
    layers::Play(arrowDown_, "loop");
}

void InternetToukouTask::StepArrowBlink() {
    if (arrowBlink_ && ++blinkCount_ > kToukouArrowBlinkFrames) StopArrowBlink();
}

void InternetToukouTask::DecideRow() {
    // An empty list has nothing to decide on.
    if (list_.GetCount() == 0) return;
    layers::Play(rows_[static_cast<size_t>(list_.GetCursor() - list_.GetTop())], "press");
    PlayMenuCue(sounds_, kCueDecide);
    OpenMenu();
}

void InternetToukouTask::MoveCursor(int32_t delta) {
    if (!list_.MoveCursor(delta)) return;
    layers::Play(delta < 0 ? arrowUp_ : arrowDown_, "press");
    StartArrowBlink(delta < 0);
    PlayMenuCue(sounds_, kCueCursor);
    RefreshRows();
    ShowNumbers();
}

void InternetToukouTask::StepMenu(uint32_t pressedSlots) {
    const Keys keys = TakeKeys(pressedSlots);
    if (keys.back) {
        PlayMenuCue(sounds_, kCueCancel);
        menu_.OnClose();
        RefreshRows();
        state_ = State::kBrowse;
        return;
    }
    if (keys.decide) {
        PlayMenuCue(sounds_, kCueDecide);
        menu_.OnClose();
        timer_ = 0;
        if (menu_.GetSelected() == Button::kPost) {
            layers::SetVisible(waiting_, true);
            layers::Play(waiting_, "in");
            screen_widgets::SetReturnButtonInput(GetManager(), false);
            const uint8_t* header = Channel() != nullptr ? Channel()->GetEntry(CursorEntryIndex()) : nullptr;
            const uint32_t leagueKind = header != nullptr ? header[kToukouOnlineKindByte] % kToukouLeagueKinds : 0;
            const bool started = Channel() != nullptr && Channel()->PostLocalReplay(CursorEntryIndex(), leagueKind);
            if (!started) {
                OpenResult(Result::kFailed);
                return;
            }
            state_ = State::kPost;
        } else {
            RefreshRows();
            state_ = Channel() != nullptr && Channel()->LoadLocalReplay(CursorEntryIndex()) ? State::kViewLoad : State::kBrowse;
        }
        return;
    }
    if (action::Pressed(pressedSlots, action::kLeft) || action::Pressed(pressedSlots, action::kRight)) {
        menu_.OnCursorMove();
        PlayMenuCue(sounds_, kCueCursor);
    }
}

void InternetToukouTask::StepPost() {
    ++timer_;
    if (timer_ > kTimeOutFrames) {
        OpenResult(Result::kTimedOut);
        return;
    }
    // The waiting logo shows for a while even when the post ends at once.
    if (timer_ < kLeastWaitFrames || !IsChannelIdle()) return;
    OpenResult(Channel()->GetDone() ? Result::kPosted : Result::kFailed);
}

void InternetToukouTask::OpenResult(Result result) {
    result_ = result;
    layers::Play(waiting_, "out");
    layers::SetVisible(waiting_, false);
    const char* key = result == Result::kPosted ? "COMMON_WIN_TEXT_REPLAY_UP_SUCCESS" : "COMMON_WIN_TEXT_REPLAY_UP_FAILED";
    if (composition_ != nullptr) SetCompositionTextKey(composition_, "window_popup", "sysf_popup_text", key);
    layers::SetVisible(window_, true);
    layers::Play(window_, "in_message");
    for (const char* button : kToukouButtonLayers) {
        if (window_ != nullptr) (void)window_->SetCastVisible(button, false);
    }
    timer_ = 0;
    state_ = State::kResult;
}

void InternetToukouTask::StepResult(uint32_t pressedSlots) {
    const Keys keys = TakeKeys(pressedSlots);
    if (!keys.decide && !keys.back) return;
    PlayMenuCue(sounds_, kCueDecide);
    menu_.OnClose();
    RefreshRows();
    screen_widgets::SetReturnButtonInput(GetManager(), true);
    state_ = State::kBrowse;
}

void InternetToukouTask::StepViewLoad() {
    if (!IsChannelIdle()) return;
    // A replay that fails to load leaves the list as it was, without a message.
    if (!Channel()->GetDone()) {
        state_ = State::kBrowse;
        return;
    }
    const ToukouList::Entry* entry = list_.At(list_.GetCursor());
    if (entry != nullptr && entry->unseen) {
        // The replay counts as seen from now on: its header goes back to the store at once.
        Channel()->SetEntryFlags(entry->entryIndex, app::net::kRadioEntryNew);
        Channel()->WriteHeaderNow(entry->entryIndex);
        list_.MarkSeen(list_.GetCursor());
    }
    OnlineMenuState::SetPostingListPosition(0, list_.GetTop());
    OnlineMenuState::SetPostingListPosition(1, list_.GetCursor());
    viewReady_ = true;
    RefreshRows();
    state_ = State::kBrowse;
    // A replay that does not play back stays on the list, as a failed load does.
    const ExtSaveDataUtility* store = ExtSaveDataUtility::GetInstance();
    const uint8_t* loaded = store != nullptr ? store->GetLoadedReplay() : nullptr;
    if (loaded == nullptr) return;
    std::string error;
    viewScene_ = Gumo::Replay::StartMenuReplayViewing({loaded, ExtSaveDataUtility::kReplaySize}, {1, 1}, &error);
    if (viewScene_ == SceneSequence::kNoScene) {
        std::fprintf(stderr, "replay posting: the replay cannot be watched: %s\n", error.c_str());
        return;
    }
    EnableInput(false);
    ShowList(false);
    PlayHeaderOut();
    state_ = State::kLeavingToReplay;
}

// Dark, the screen leaves for the replay's scene; the menus come back to this screen after it.
// The channel's reference and the store go first: the replay's match opens the store itself.
void InternetToukouTask::StepLeavingToReplay() {
    if (!ScreenFade::StepToBlack(kToukouFadeScreen, kToukouFadeFrames)) return;
    state_ = State::kIdle;
    shared_.Drop();
    channel_ = nullptr;
    menuStore_.reset();
    SceneSequence::SetParam(kReturnScene, kToukouReturnParam);
    (void)SceneSequence::ChangeSceneUnwind(viewScene_);
}

void InternetToukouTask::FillList() {
    std::vector<ToukouList::Source> sources;
    if (Channel() != nullptr) {
        for (uint32_t i = 0; i < Channel()->GetLocalCount(); ++i) sources.push_back({Channel()->GetEntry(i), Channel()->GetEntryFlags(i)});
    }
    list_.Fill(sources);
}

void InternetToukouTask::ShowList(bool show) {
    const char* animation = show ? "in" : "out";
    for (rk::ui::LayerController* layer : {message_, total_}) {
        layers::SetVisible(layer, true);
        layers::Play(layer, animation);
    }
    for (int32_t r = 0; r < ToukouList::kRows; ++r) {
        rk::ui::LayerController* row = rows_[static_cast<size_t>(r)];
        layers::SetVisible(row, true);
        const bool filled = r < list_.GetVisibleRows();
        const bool lit = filled && list_.GetTop() + r == list_.GetCursor();
        layers::Play(row, !filled ? (show ? "in_no_replay" : "out_no_replay") : std::string(show ? "in_" : "out_") + (lit ? "on" : "off"));
    }
    // The detail panel stands only beside a list that has a replay to show.
    layers::Play(replay_, animation);
    layers::SetVisible(replay_, list_.GetCount() > 0);
    layers::Play(playerInfo_, animation);
    layers::SetVisible(playerInfo_, list_.GetCount() > 0);
    layers::Play(version_, animation);
    layers::SetVisible(version_, list_.GetCount() > 0);
    RefreshRows();
    ShowNumbers();
}

// The highlighted replay's panel: its thumbnails, mode, rule and up to two tags.
void InternetToukouTask::ShowDetail(int32_t position) {
    const ToukouList::Entry* entry = list_.At(position);
    for (int32_t n = 0; n < 2; ++n) ShowDetailTag(n, internet_data::kNoTag);
    if (entry == nullptr || entry->header == nullptr) return;
    for (const char* text : kToukouDetailTexts) {
        if (replay_ != nullptr) (void)replay_->SetCastVisible(text, true);
    }
    ReplayToukouData data;
    data.LoadFromHeader(entry->header);
    ReplayListItem item;
    ReplayListItem::Init(item, data);
    ReplayListItem::SetupPanel(item, replay_, composition_);
    ReplayListItem::SetupPlayers(item, playerInfo_, composition_);
    const auto mode = static_cast<int32_t>(data.GetModeIcon());
    const auto rule = static_cast<int32_t>(data.GetRuleIndex());
    if (composition_ != nullptr) {
        SetCompositionTextKey(composition_, "replay", "sysf_mode", ReplayListItem::GetBroadcastModeNameKey(mode, rule));
        SetCompositionTextKey(composition_, "replay", "sysf_rule", ReplayListItem::GetReplayIconTable(mode, rule, true));
    }
    const int32_t tags[2] = {data.GetTag0(), data.GetTag1()};
    for (int32_t n = 0; n < 2; ++n) ShowDetailTag(n, tags[n]);
}

// The highlighted replay's thumbnails come in with the list.
void InternetToukouTask::PlayThumbnailsIn() {
    const ToukouList::Entry* entry = list_.At(list_.GetCursor());
    if (entry == nullptr || entry->header == nullptr) return;
    ReplayToukouData data;
    data.LoadFromHeader(entry->header);
    ReplayListItem item;
    ReplayListItem::Init(item, data);
    ReplayListItem::SetupThumbnail(item, replay_, "in");
}

void InternetToukouTask::ShowDetailTag(int32_t slot, int32_t tag) {
    if (replay_ == nullptr) return;
    const std::string badge = "replay_tag" + std::to_string(slot);
    const std::string text = "sysf_tag" + std::to_string(slot);
    const char* key = ReplayListItem::GetReplayTagKey(tag);
    const int32_t group = ReplayListItem::GetReplayRuleGroup(tag);
    const bool shown = tag != internet_data::kNoTag && key != nullptr && group >= 0;
    (void)replay_->SetCastVisible(badge, shown);
    (void)replay_->SetCastVisible(text, shown);
    if (!shown) return;
    (void)replay_->SetCastCropIndex(badge, 0, group);
    if (composition_ != nullptr) SetCompositionTextKey(composition_, "replay", text, key);
}

void InternetToukouTask::RefreshRows() {
    for (int32_t r = 0; r < ToukouList::kRows; ++r) {
        rk::ui::LayerController* row = rows_[static_cast<size_t>(r)];
        const ToukouList::Entry* entry = list_.AtRow(r);
        if (row == nullptr) continue;
        (void)row->SetCastVisible("new_mark", entry != nullptr && entry->unseen);
        (void)row->SetCastVisible("sysf_date", entry != nullptr);
        (void)row->SetCastVisible("sysf_gamemode_base", entry != nullptr);
        if (entry == nullptr) {
            layers::Play(row, "loop_no_replay");
            continue;
        }
        layers::Play(row, list_.GetTop() + r == list_.GetCursor() ? "loop_on" : "loop_off");
        if (composition_ == nullptr) continue;
        const uint8_t* h = entry->header;
        const std::string group = ToukouRowName(r);
        SetCompositionTextKeyWithVariable(composition_, group, "sysf_date", "REPLAY_TIME_STAMP_CREATE",
                                          "replay_create_time_stamp_year", std::to_string(app::net::wire::GetU16(h + 32)));
        SetCompositionTextVariableInGroup(composition_, group, "sysf_date", "replay_create_time_stamp_month", std::to_string(h[34]));
        SetCompositionTextVariableInGroup(composition_, group, "sysf_date", "replay_create_time_stamp_day", std::to_string(h[35]));
        SetCompositionTextVariableInGroup(composition_, group, "sysf_date", "replay_create_time_stamp_hour", ToukouTwoDigits(h[36]));
        SetCompositionTextVariableInGroup(composition_, group, "sysf_date", "replay_create_time_stamp_min", ToukouTwoDigits(h[37]));
        SetCompositionTextKey(composition_, group, "sysf_gamemode_base", RowModeKey(h));
    }
    layers::SetVisible(arrowUp_, list_.IsUpArrowShown());
    layers::SetVisible(arrowDown_, list_.IsDownArrowShown());
    ShowDetail(list_.GetCursor());
}

// The mode names go by the replay's mode icon and rule, not by its raw context and kind: a
// tournament (context 4) is an arcade match of several players.
const char* InternetToukouTask::RowModeKey(const uint8_t* header) {
    const uint8_t context = header[kToukouPlayContextByte];
    const uint32_t mode = internet_data::GetModeIconIndex(header[kToukouOnlineKindByte], context);
    const uint32_t rule = internet_data::GetReplayRuleIndex(context, header[kToukouGameKindByte]);
    return ReplayListItem::GetBroadcastModeNameKey(static_cast<int32_t>(mode), static_cast<int32_t>(rule));
}

void InternetToukouTask::ShowNumbers() {
    SetTotal(list_.GetCount());
    SetListNumber(list_.GetCount() > 0 ? list_.GetCursor() + 1 : 0);
}

void InternetToukouTask::SetListNumber(int32_t number) { ShowDigits("sysf_list_num", ToukouList::PositionDigits(number)); }

void InternetToukouTask::SetTotal(int32_t total) { ShowDigits("sysf_total_num", ToukouList::TotalDigits(total)); }

void InternetToukouTask::ShowDigits(const char* castPrefix, const std::array<ToukouList::Digit, 3>& digits) {
    for (size_t i = 0; i < digits.size(); ++i) {
        const std::string cast = castPrefix + std::to_string(i);
        if (total_ != nullptr) (void)total_->SetCastVisible(cast, digits[i].shown);
        if (composition_ != nullptr) SetCompositionLiteralText(composition_, "total_panel", cast, digits[i].text);
    }
}

void InternetToukouTask::OpenMenu() {
    HideRowTexts();
    menu_.OnOpen();
    state_ = State::kMenu;
}

// The rows' words are drawn above every picture: they go while a window is over the list.
void InternetToukouTask::HideRowTexts() {
    for (rk::ui::LayerController* row : rows_) {
        if (row == nullptr) continue;
        (void)row->SetCastVisible("sysf_date", false);
        (void)row->SetCastVisible("sysf_gamemode_base", false);
    }
    for (const char* text : kToukouDetailTexts) {
        if (replay_ != nullptr) (void)replay_->SetCastVisible(text, false);
    }
    for (int32_t n = 0; n < 2; ++n) ShowDetailTag(n, internet_data::kNoTag);
}

void InternetToukouTask::Leave() {
    EnableInput(false);
    ShowList(false);
    PlayHeaderOut();
    state_ = State::kLeaving;
    MainMenuSeq::RequestScreen(MainMenuSeq::kScreenBack);
}

void InternetToukouTask::EnableInput(bool on) {
    layers::SetInputEnabled(input_, on);
    screen_widgets::SetReturnButtonInput(GetManager(), on);
}

bool InternetToukouTask::IsChannelIdle() const { return Channel() != nullptr && !Channel()->IsBusy(); }

uint32_t InternetToukouTask::CursorEntryIndex() const {
    const ToukouList::Entry* entry = list_.At(list_.GetCursor());
    return entry != nullptr ? entry->entryIndex : 0;
}

void InternetToukouTask::HandlePointer(uint32_t messageId, uint32_t shape) {
    if (state_ == State::kMenu && shape >= kToukouFirstButtonShape && shape < kToukouFirstButtonShape + 2) {
        menu_.Select(static_cast<Button>(shape - kToukouFirstButtonShape));
        return;
    }
    if (state_ != State::kBrowse || shape >= static_cast<uint32_t>(ToukouList::kRows)) return;
    const int32_t row = static_cast<int32_t>(shape);
    if (list_.AtRow(row) == nullptr) return;
    const EntryPointer::Step step =
        EntryPointer{static_cast<uint32_t>(ToukouList::kRows)}.Read(messageId, shape, static_cast<uint32_t>(list_.GetCursor() - list_.GetTop()));
    if (step.action == EntryPointer::kFocus) {
        MoveCursor(list_.GetTop() + row - list_.GetCursor());
    } else if (step.action == EntryPointer::kDecide) {
        MoveCursor(list_.GetTop() + row - list_.GetCursor());
        DecideRow();
    }
}

}  // namespace app::ui
