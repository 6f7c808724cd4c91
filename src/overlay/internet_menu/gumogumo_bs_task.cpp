#include "src/network/network_manager.h"
#include "src/network/platform/connection_check.h"
#include "src/overlay/internet_menu/gumogumo_bs_task.h"

#include <algorithm>
#include <cstdio>
#include <span>
#include <string>

#include "engine/core/string/text_conversion.h"
#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/network/league/league_records.h"
#include "src/network/league/network_radio_manager.h"
#include "src/network/wire.h"
#include "src/game/match/replay/replay_image_check.h"
#include "src/game/scene_sequence.h"
#include "src/overlay/internet_menu/internet_data.h"
#include "src/ui/gumo2pwindialogue/replay_list_item.h"
#include "src/graphic/draw_list.h"
#include "src/overlay/gumo8p/menu_match_player.h"
#include "src/overlay/replay/replay_viewing_settings.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/overlay/main_menu/online_menu_state.h"
#include "src/sound/sound_front_end.h"
#include "src/ui/layout_text_helpers.h"
#include "src/ui/mainmenu/menu_bg.h"
#include "src/ui/mainmenu/ui_index.h"
#include "src/ui/outgame_context.h"
#include "src/ui/outgameobject/entry_pointer.h"
#include "src/ui/outgameobject/screen_widgets.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;
namespace action = menu_action;

constexpr const char* kBroadcastProject = "ui_int_gumoklotBS";
constexpr const char* kBroadcastScene = "ui_int_gumoklotBS";
constexpr uint8_t kBroadcastPriority = 40;
constexpr uint32_t kBroadcastBackground = 4;
constexpr uint32_t kBroadcastHeaderMain = 25;
constexpr int32_t kBroadcastFooterLabel = 14;
constexpr uint32_t kBroadcastMusicCue = 4;
constexpr uint32_t kBroadcastMusicSlot = 0;
// The waiting logo stays at least this long.
constexpr int32_t kBroadcastLeastWaitFrames = 60;
// Header bytes of a posted replay.
constexpr uint32_t kBroadcastPostedFlag = 17;
constexpr uint32_t kBroadcastPostedYear = 356;
constexpr uint32_t kBroadcastPostedMonth = 358;
constexpr uint32_t kBroadcastPostedDay = 359;
constexpr uint32_t kBroadcastPostedHour = 360;
constexpr uint32_t kBroadcastPostedMinute = 361;
constexpr int32_t kBroadcastCentury = 2000;
constexpr size_t kBroadcastNameBytes = 128;
constexpr uint32_t kBroadcastShownLimit = 999;
// Header bytes of the replay a posted entry carries.
constexpr uint32_t kBroadcastFormatVersion = 4;
constexpr uint32_t kBroadcastPlayContext = 5;
constexpr uint32_t kBroadcastGameKind = 6;
constexpr uint32_t kBroadcastPlayerCount = 7;
constexpr uint32_t kBroadcastOnlineKind = 8;
constexpr uint32_t kBroadcastFirstTag = 18;
constexpr uint32_t kBroadcastFirstSummary = 40;
// Within a player summary: the computer number, 0 for a person.
constexpr uint32_t kBroadcastSummaryComputer = 47;
constexpr uint32_t kBroadcastSidesSwapped = 308;
constexpr uint8_t kBroadcastTournamentContext = 4;
constexpr int32_t kBroadcastTags = 2;
// The hint button (the top face button) leads to the posting screen.
constexpr const char* kBroadcastActions[action::kCount] = {"MenuAdvance", "MenuBack", "MenuHint", "MenuUp",
                                                        "MenuDown",    "MenuLeft", "MenuRight"};

const rk::game::GameObjectClass kBroadcastClass("GumogumoBSTask", sizeof(GumogumoBSTask), &GumogumoBSTask::Create);

std::string BroadcastRowName(int32_t row) { return "list" + std::to_string(row); }

std::string BroadcastTwoDigits(uint32_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02u", value % 100);
    return text;
}

std::string BroadcastUtf8(const std::u16string& name) {
    char text[kBroadcastNameBytes] = {};
    (void)qel::ut::ConvertUtf16ToUtf8(text, name.c_str(), sizeof text);
    return text;
}

// The facts of a posted replay its panel shows, from the entry's replay header. A player count
// the header cannot hold reads no player past the four summaries.
std::unique_ptr<BroadcasStationData> BroadcastStation(const uint8_t* header) {
    auto station = std::make_unique<BroadcasStationData>();
    ReplayData* replay = station->GetReplayData();
    OwnerData* owner = replay->GetOwner();
    owner->SetFormatVersion(header[kBroadcastFormatVersion]);
    owner->SetPlayerCount(header[kBroadcastPlayerCount]);
    const uint32_t players = std::min<uint32_t>(header[kBroadcastPlayerCount], internet_data::kReplayPlayers);
    uint8_t computers = 0;
    for (uint32_t i = 0; i < players; ++i) {
        const uint8_t* summary = header + kBroadcastFirstSummary + internet_data::kPlayerSummarySize * i;
        replay->GetPlayer(i)->LoadFromNetRecord(summary);
        if (summary[kBroadcastSummaryComputer] != 0) computers = 1;
    }
    owner->SetHasComputerPlayers(computers);
    owner->SetMatchKinds(header[kBroadcastOnlineKind], header[kBroadcastGameKind], header[kBroadcastPlayContext]);
    owner->SetFeverFromGameKind();
    owner->SetCategoryFromKinds(header[kBroadcastPlayContext], header[kBroadcastOnlineKind]);
    for (uint8_t n = 0; n < kBroadcastTags; ++n) owner->SetTagFromHeader(header[kBroadcastFirstTag + n], n);
    owner->SetContext4Flag(header[kBroadcastPlayContext] == kBroadcastTournamentContext ? 1 : 0);
    replay->SetSidesSwapped(header[kBroadcastSidesSwapped]);
    return station;
}

// Leaving for a watched replay.
constexpr uint8_t kBroadcastFadeScreen = 0;
constexpr uint16_t kBroadcastFadeFrames = 16;
constexpr uint32_t kBroadcastReturnParam = 0;

}  // namespace

rk::game::GameObject* GumogumoBSTask::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) GumogumoBSTask(allocator);
}

const rk::game::GameObjectClass* GumogumoBSTask::GetStaticClass() { return &kBroadcastClass; }

GumogumoBSTask::GumogumoBSTask(qel::fnd::IAllocator* allocator)
    : TopMenuScreen(allocator, true), replay_(app::net::kReplayBufferSize, 0) {}

GumogumoBSTask::~GumogumoBSTask() = default;

void GumogumoBSTask::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    AddHeader(kBroadcastHeaderMain, UIIndex::kSubIndexCount, UIIndex::kKindOnline);
    screen_widgets::ChangeFooterLabel(manager, kBroadcastFooterLabel);
    MsgMenuBgDrawBg background(kBroadcastBackground);
    SendToLayer(background);
    input_ = layers::MakeInput(this, kBroadcastActions, action::kCount, false);
    sprite_ = layers::MakeSprite(this, kBroadcastProject, kBroadcastPriority);
    sort_ = layers::MakeLayer(sprite_, kBroadcastScene, "sort_panel", 0, false);
    total_ = layers::MakeLayer(sprite_, kBroadcastScene, "total_panel", 1, false);
    info_ = layers::MakeLayer(sprite_, kBroadcastScene, "userinfo", 2, false);
    replayPanel_ = layers::MakeLayer(sprite_, kBroadcastScene, "replay", 5, false);
    playerInfo_ = layers::MakeLayer(sprite_, kBroadcastScene, "playerinfo", 6, false);
    version_ = layers::MakeLayer(sprite_, kBroadcastScene, "replay_ver", 7, false);
    arrowUp_ = layers::MakeLayer(sprite_, kBroadcastScene, "arrow_up", 3, false);
    arrowDown_ = layers::MakeLayer(sprite_, kBroadcastScene, "arrow_down", 4, false);
    for (int32_t r = 0; r < GumogumoBSList::kRows; ++r) {
        rows_[static_cast<size_t>(r)] = layers::MakeLayer(sprite_, kBroadcastScene, BroadcastRowName(r).c_str(), static_cast<uint16_t>(10 + r), false);
    }
    waiting_ = layers::MakeLayer(sprite_, kBroadcastScene, "waiting", 20, false);
    error_ = layers::MakeLayer(sprite_, kBroadcastScene, "error_window", 21, false);
    composition_ = layers::MakeComposition(this, sprite_);
    if (composition_ != nullptr) {
        SetCompositionTextKey(composition_, "sort_panel", "sysf_sort", "OPERATION_SORT");
        composition_->StartElements();
    }
    rk::ui::GOCUICollider* collider = layers::MakeCollider(this);
    for (int32_t r = 0; r < GumogumoBSList::kRows; ++r) {
        layers::AddCastShape(collider, rows_[static_cast<size_t>(r)], "list_panel_on", static_cast<uint32_t>(r));
    }
    if (channel_ == nullptr) (void)shared_.Take();
    if (Sound::SoundFrontEnd* sound = Sound::GetFrontEnd()) (void)sound->PlayBgmIfChanged(kBroadcastMusicCue, kBroadcastMusicSlot);
    EnableInput(false);
    ApplySort(0);
    // The sort panel and the numbers come in at once; the rows and the information wait for the lists.
    for (rk::ui::LayerController* layer : {sort_, total_}) {
        layers::SetVisible(layer, true);
        layers::Play(layer, "in");
    }
    state_ = State::kLoad;
}

void GumogumoBSTask::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) {
    Step(layers::PressedSlots(input_));
}

void GumogumoBSTask::Step(uint32_t pressedSlots) {
    switch (state_) {
        case State::kLoad:
            layers::SetVisible(waiting_, true);
            layers::Play(waiting_, "in");
            timer_ = 0;
            // Without a channel the waiting logo stays until it times out.
            if (Channel() != nullptr) (void)Channel()->BuildProgram();
            state_ = State::kLoadWait;
            break;
        case State::kLoadWait:
            ++timer_;
            if (timer_ > kTimeOutFrames) {
                OpenError();
                break;
            }
            if (timer_ < kBroadcastLeastWaitFrames || !IsChannelIdle()) break;
            if (!Channel()->GetDone()) {
                OpenError();
                break;
            }
            layers::Play(waiting_, "out");
            layers::SetVisible(waiting_, false);
            list_.SetPlace(0, OnlineMenuState::GetBroadcastListPosition(0), OnlineMenuState::GetBroadcastListPosition(1));
            // Browsing first: the replay panel the sort fills shows only while browsing.
            state_ = State::kBrowse;
            for (rk::ui::LayerController* layer : {info_, replayPanel_, playerInfo_, version_}) {
                layers::Play(layer, "in");
            }
            ApplySort(0);
            layers::SetVisible(info_, true);
            EnableInput(true);
            break;
        case State::kBrowse:
            // A player browsing offline gets the lost connection reported each frame, and nothing else.
            if (app::net::ReportLostConnection(app::net::NetworkManager::GetInstance(), OutgameContext::Current().onlineConnectivity)) return;
            StepBrowse(pressedSlots);
            break;
        case State::kDownload: StepDownload(); break;
        case State::kLeavingToReplay: StepLeavingToReplay(); return;
        case State::kError: {
            const Keys keys = TakeKeys(pressedSlots);
            if (keys.decide || keys.back) {
                PlayMenuCue(sounds_, kCueDecide);
                Leave(MainMenuSeq::kScreenBack);
            }
            break;
        }
        case State::kLeaving:
        case State::kIdle: break;
    }
    if (Channel() != nullptr) Channel()->Update();
}

void GumogumoBSTask::StepBrowse(uint32_t pressedSlots) {
    const Keys keys = TakeKeys(pressedSlots);
    if (keys.back) {
        screen_widgets::PressReturnButton(GetManager(), false);
        PlayMenuCue(sounds_, kCueCancel);
        StorePlace();
        Leave(MainMenuSeq::kScreenBack);
        return;
    }
    if (keys.hint) {
        PlayMenuCue(sounds_, kCueDecide);
        StorePlace();
        Leave(kPostingMenuId);
        return;
    }
    if (keys.decide) {
        Decide();
        return;
    }
    if (action::Pressed(pressedSlots, action::kLeft) || action::Pressed(pressedSlots, action::kRight)) {
        ApplySort(GumogumoBSList::NextMode(list_.GetMode(), action::Pressed(pressedSlots, action::kRight)));
        PlayMenuCue(sounds_, kCueCursor);
        return;
    }
    if (action::Pressed(pressedSlots, action::kUp)) MoveCursor(-1);
    if (action::Pressed(pressedSlots, action::kDown)) MoveCursor(1);
}

void GumogumoBSTask::MoveCursor(int32_t delta) {
    if (!list_.MoveCursor(delta)) return;
    layers::Play(delta < 0 ? arrowUp_ : arrowDown_, "press");
    PlayMenuCue(sounds_, kCueCursor);
    ShowRows();
}

void GumogumoBSTask::Decide() {
    const int32_t position = list_.GetPosition();
    if (position < 0) return;
    PlayMenuCue(sounds_, kCueDecide);
    layers::Play(rows_[static_cast<size_t>(list_.GetCursorRow())], "press");
    EnableInput(false);
    if (Channel() == nullptr ||
        !Channel()->ViewReplay(static_cast<uint32_t>(position), GumogumoBSList::ListKindOf(list_.GetMode()), replay_.data())) {
        OpenError();
        return;
    }
    layers::SetVisible(waiting_, true);
    layers::Play(waiting_, "in");
    state_ = State::kDownload;
}

void GumogumoBSTask::StepDownload() {
    if (!IsChannelIdle()) return;
    layers::Play(waiting_, "out");
    layers::SetVisible(waiting_, false);
    if (!Channel()->GetDone()) {
        OpenError();
        return;
    }
    StorePlace();
    viewReady_ = true;
    // Without a player of the menus' matches nothing is watched: the list takes keys again.
    if (Gumo::P2P::MenuMatchPlayer::GetInstalled() == nullptr) {
        EnableInput(true);
        state_ = State::kBrowse;
        return;
    }
    const std::span<const uint8_t> replay(replay_.data(), app::net::kReplayDataSize);
    const Gumo::Replay::ImageCheck check = Gumo::Replay::CheckImage(replay);
    if (!check.IsValid()) {
        // A download that does not play back is told as a failed one.
        std::fprintf(stderr, "broadcast replays: the replay cannot be watched: %s\n",
                     Gumo::Replay::DescribeImageCheck(check).c_str());
        OpenError();
        return;
    }
    std::string error;
    viewScene_ = Gumo::Replay::StartMenuReplayViewing(replay, {0, 0}, &error);
    if (viewScene_ == SceneSequence::kNoScene) {
        std::fprintf(stderr, "broadcast replays: the replay cannot be watched: %s\n", error.c_str());
        EnableInput(true);
        state_ = State::kBrowse;
        return;
    }
    state_ = State::kLeavingToReplay;
}

// The screen whitens, then leaves for the replay's scene; the menus come back to this list
// after it, on the same row.
void GumogumoBSTask::StepLeavingToReplay() {
    if (!ScreenFade::StepToWhite(kBroadcastFadeScreen, kBroadcastFadeFrames)) return;
    state_ = State::kIdle;
    shared_.Drop();
    channel_ = nullptr;
    SceneSequence::SetParam(kReturnScene, kBroadcastReturnParam);
    (void)SceneSequence::ChangeSceneUnwind(viewScene_);
}

void GumogumoBSTask::ApplySort(int32_t mode) {
    std::span<const app::net::ReplayListEntry> entries;
    if (Channel() != nullptr) entries = Channel()->GetListByKind(GumogumoBSList::ListKindOf(mode));
    list_.ApplySort(mode, entries, localUser_);
    if (composition_ != nullptr) SetCompositionTextKey(composition_, "sort_panel", "sysf_sort_sub", GumogumoBSList::SortKeyOf(mode));
    ShowRows();
}

void GumogumoBSTask::ShowRows() {
    for (int32_t r = 0; r < GumogumoBSList::kRows; ++r) {
        rk::ui::LayerController* layer = rows_[static_cast<size_t>(r)];
        const GumogumoBSList::Row& row = list_.GetRow(r);
        const bool filled = list_.At(list_.GetScroll() + r) != nullptr;
        layers::SetVisible(layer, state_ != State::kLoad && state_ != State::kLoadWait);
        layers::Play(layer, !filled ? "loop_no_replay" : (r == list_.GetCursorRow() ? "loop_on" : (row.marked ? "loop_mark" : "loop_off")));
        if (layer == nullptr) continue;
        (void)layer->SetCastVisible("new_mark", row.fresh);
        (void)layer->SetCastVisible("sysf_user_name", filled);
        const bool caption = row.caption == GumogumoBSList::Caption::kFriend ||
                             (row.caption == GumogumoBSList::Caption::kWorldRank && row.rank != 0);
        (void)layer->SetCastVisible("sysf_katagaki_base", caption);
        if (composition_ == nullptr || !filled) continue;
        const std::string group = BroadcastRowName(r);
        SetCompositionTextKeyWithVariable(composition_, group, "sysf_user_name", "broadcast_user_name", "user_name", BroadcastUtf8(row.name));
        if (row.caption == GumogumoBSList::Caption::kFriend) {
            SetCompositionTextKey(composition_, group, "sysf_katagaki_base", "DESCRIPTION_FRIEND");
        } else if (caption) {
            SetCompositionTextKeyWithVariable(composition_, group, "sysf_katagaki_base", "DESCRIPTION_NATIONAL",
                                              "description_world_rank", std::to_string(row.rank));
        }
    }
    UpdateArrows();
    ShowNumbers();
    ShowInfo();
}

// An arrow shows while the cursor can still go its way.
void GumogumoBSTask::UpdateArrows() {
    layers::SetVisible(arrowUp_, list_.GetCount() > 1 && list_.GetPosition() > 0);
    layers::SetVisible(arrowDown_, list_.GetCount() > 1 && list_.GetPosition() < list_.GetCount() - 1);
}

void GumogumoBSTask::ShowNumbers() {
    if (composition_ == nullptr) return;
    const uint32_t total = std::min<uint32_t>(static_cast<uint32_t>(list_.GetCount()), kBroadcastShownLimit);
    const uint32_t position = list_.GetCount() > 0 ? std::min<uint32_t>(static_cast<uint32_t>(list_.GetPosition() + 1), kBroadcastShownLimit) : 0;
    SetCompositionLiteralText(composition_, "total_panel", "sysf_total", std::to_string(position) + " / " + std::to_string(total));
}

void GumogumoBSTask::ShowInfo() {
    const app::net::ReplayListEntry* entry = list_.At(list_.GetPosition());
    const bool shown = entry != nullptr && entry->header[kBroadcastPostedFlag] != 0;
    if (info_ != nullptr) {
        for (const char* cast : {"sysf_date", "sysf_time", "sysf_post"}) (void)info_->SetCastVisible(cast, shown);
        (void)info_->SetCastVisible("sysf_no_replay", entry == nullptr);
    }
    ShowReplay(entry);
    if (!shown || composition_ == nullptr) return;
    const uint8_t* h = entry->header;
    SetCompositionTextKeyWithVariable(composition_, "userinfo", "sysf_date", "REPLAY_TIME_STAMP_UPLOAD", "replay_up_time_stamp_year",
                                      std::to_string(kBroadcastCentury + app::net::wire::GetU16(h + kBroadcastPostedYear)));
    SetCompositionTextVariableInGroup(composition_, "userinfo", "sysf_date", "replay_up_time_stamp_month", std::to_string(h[kBroadcastPostedMonth]));
    SetCompositionTextVariableInGroup(composition_, "userinfo", "sysf_date", "replay_up_time_stamp_day", std::to_string(h[kBroadcastPostedDay]));
    SetCompositionTextKeyWithVariable(composition_, "userinfo", "sysf_time", "REPLAY_TIME_STAMP_UPLOAD_time", "replay_up_time_stamp_hour",
                                      BroadcastTwoDigits(h[kBroadcastPostedHour]));
    SetCompositionTextVariableInGroup(composition_, "userinfo", "sysf_time", "replay_up_time_stamp_min", BroadcastTwoDigits(h[kBroadcastPostedMinute]));
    SetCompositionTextKeyWithVariable(composition_, "userinfo", "sysf_post", "REPLAY_CONTRIBUTOR", "contributor_name",
                                      BroadcastUtf8(GumogumoBSList::ContributorName(h)));
}

// The highlighted replay's panel, as the replay lists show a replay; nothing without an entry
// or before the list is shown.
void GumogumoBSTask::ShowReplay(const app::net::ReplayListEntry* entry) {
    const bool shown = entry != nullptr && IsListShown();
    for (rk::ui::LayerController* layer : {replayPanel_, playerInfo_, version_}) layers::SetVisible(layer, shown);
    for (int32_t n = 0; n < kBroadcastTags; ++n) ShowReplayTag(n, internet_data::kNoTag);
    if (!shown) return;
    station_ = BroadcastStation(entry->header);
    ReplayListItem item;
    ReplayListItem::InitFromBroadcast(item, *station_);
    ReplayListItem::SetupPanel(item, replayPanel_, composition_);
    ReplayListItem::SetupPlayers(item, playerInfo_, composition_);
    const OwnerData* owner = station_->GetReplayData()->GetOwner();
    const auto mode = static_cast<int32_t>(owner->GetModeIcon());
    const auto rule =
        static_cast<int32_t>(internet_data::GetReplayRuleIndex(owner->GetPlayContext(), owner->GetGameKind()));
    if (composition_ != nullptr) {
        SetCompositionTextKey(composition_, "replay", "sysf_mode", ReplayListItem::GetBroadcastModeNameKey(mode, rule));
        SetCompositionTextKey(composition_, "replay", "sysf_rule", ReplayListItem::GetReplayIconTable(mode, rule, true));
    }
    for (uint8_t n = 0; n < kBroadcastTags; ++n) ShowReplayTag(n, owner->GetTag(n));
}

// A tag badge shows while the tag has a key and a group, in the group's look.
void GumogumoBSTask::ShowReplayTag(int32_t slot, int32_t tag) {
    if (info_ == nullptr) return;
    const std::string badge = "userinfo_window_tag" + std::to_string(slot);
    const std::string text = "sysf_tag" + std::to_string(slot);
    const char* key = ReplayListItem::GetReplayTagKey(tag);
    const int32_t group = ReplayListItem::GetReplayRuleGroup(tag);
    const bool shown = tag != internet_data::kNoTag && key != nullptr && group >= 0;
    (void)info_->SetCastVisible(badge, shown);
    (void)info_->SetCastVisible(text, shown);
    if (!shown) return;
    (void)info_->SetCastCropIndex(badge, 0, group);
    if (composition_ != nullptr) SetCompositionTextKey(composition_, "userinfo", text, key);
}

void GumogumoBSTask::StorePlace() {
    OnlineMenuState::SetBroadcastListPosition(0, list_.GetScroll());
    OnlineMenuState::SetBroadcastListPosition(1, list_.GetCursorRow());
}

void GumogumoBSTask::OpenError() {
    layers::Play(waiting_, "out");
    layers::SetVisible(waiting_, false);
    layers::SetVisible(error_, true);
    layers::Play(error_, "in");
    EnableInput(true);
    screen_widgets::SetReturnButtonInput(GetManager(), true);
    state_ = State::kError;
}

void GumogumoBSTask::Leave(uint32_t menuId) {
    EnableInput(false);
    PlayHeaderOut();
    for (rk::ui::LayerController* layer : {sort_, total_, info_}) layers::Play(layer, "out");
    // The replay's panel leaves with the information it stands in; a hidden one stays hidden.
    for (rk::ui::LayerController* layer : {replayPanel_, playerInfo_, version_}) {
        if (layers::IsVisible(layer)) layers::Play(layer, "out");
    }
    state_ = State::kLeaving;
    MainMenuSeq::RequestScreen(menuId);
}

void GumogumoBSTask::EnableInput(bool on) {
    layers::SetInputEnabled(input_, on);
    screen_widgets::SetReturnButtonInput(GetManager(), on);
}

bool GumogumoBSTask::IsChannelIdle() const { return Channel() != nullptr && !Channel()->IsBusy(); }

void GumogumoBSTask::HandlePointer(uint32_t messageId, uint32_t shape) {
    if (state_ != State::kBrowse || shape >= static_cast<uint32_t>(GumogumoBSList::kRows)) return;
    const int32_t row = static_cast<int32_t>(shape);
    if (list_.At(list_.GetScroll() + row) == nullptr) return;
    const EntryPointer::Step step =
        EntryPointer{static_cast<uint32_t>(GumogumoBSList::kRows)}.Read(messageId, shape, static_cast<uint32_t>(list_.GetCursorRow()));
    if (step.action == EntryPointer::kFocus) {
        MoveCursor(row - list_.GetCursorRow());
    } else if (step.action == EntryPointer::kDecide) {
        MoveCursor(row - list_.GetCursorRow());
        Decide();
    }
}

}  // namespace app::ui
