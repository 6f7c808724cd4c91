#include "src/network/platform/connection_check.h"
#include "src/overlay/internet_menu/ranking_screen.h"

#include <algorithm>
#include <cstdio>

#include "engine/framework/game/game_manager.h"
#include "engine/ui/collision/ui_pointer_message.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/element/ui_text_element.h"
#include "engine/ui/orvanite/cast.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/network/league/ranking_win.h"
#include "src/network/network_manager.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/sound/sound_front_end.h"
#include "src/system/app_time.h"
#include "src/ui/layout_text_helpers.h"
#include "src/ui/mainmenu/menu_bg.h"
#include "src/ui/mainmenu/ui_index.h"
#include "src/ui/outgame_context.h"
#include "src/ui/outgameobject/screen_widgets.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;
namespace action = menu_action;

constexpr uint8_t kBoardScreenPriority = 40;
constexpr uint32_t kBoardScreenBackground = 4;
constexpr int32_t kBoardScreenFooterLabel = 5;
constexpr const char* kBoardActions[action::kCount] = {"MenuAdvance", "MenuBack", "MenuHint", "MenuUp",
                                                    "MenuDown",    "MenuLeft", "MenuRight"};
// The left face button opens the highlighted player's profile.
constexpr uint32_t kBoardProfileSlot = action::kHint;
constexpr int32_t kBoardNoRequest = -1;
constexpr int32_t kBoardMaxBoard = RankingBoardList::kMaxBoard;
// The online menus' music.
constexpr uint32_t kBoardMusicCue = 4;
constexpr uint32_t kBoardMusicSlot = 0;

std::string BoardNumber(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%u", value);
    return text;
}

}  // namespace

RankingScreen::RankingScreen(qel::fnd::IAllocator* allocator, const Look& look)
    : TopMenuScreen(allocator, true),
      look_(look),
      list_(this, look.rows, look.animateMoves),
      rows_(static_cast<size_t>(look.rows), nullptr),
      rowLooks_(static_cast<size_t>(look.rows)) {}

RankingScreen::~RankingScreen() {
    leagueMark_.SetLayer(nullptr);
    // A later visit downloads afresh.
    TakeSessionServices();
    if (services_.lists != nullptr) services_.lists->Clear();
}

// The session's objects are looked up again each frame: a session that stops takes its
// ranking lists with it, and the screen must not keep them.
void RankingScreen::TakeSessionServices() {
    if (servicesGiven_) return;
    app::net::NetworkManager* network = app::net::NetworkManager::GetInstance();
    services_.network = network;
    services_.lists = network != nullptr ? network->GetRankingManager() : nullptr;
    // The ranking object of an internet session is the board reader the lists use.
    services_.ranking = services_.lists != nullptr ? dynamic_cast<app::net::Ranking_Win*>(network->GetRanking()) : nullptr;
}

void RankingScreen::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    TakeSessionServices();
    AddHeader(look_.headerMain, UIIndex::kSubIndexCount, UIIndex::kKindCount);
    screen_widgets::ChangeFooterLabel(manager, kBoardScreenFooterLabel);
    MsgMenuBgDrawBg background(kBoardScreenBackground);
    SendToLayer(background);
    if (services_.lists != nullptr) services_.lists->SetupKind(BoardMode());
    input_ = layers::MakeInput(this, kBoardActions, action::kCount, false);
    sprite_ = layers::MakeSprite(this, look_.project, kBoardScreenPriority);
    settingPanel_ = layers::MakeLayer(sprite_, look_.scene, "setting_panel", 0, true);
    settingArrow_ = layers::MakeLayer(sprite_, look_.scene, "setting_arrow", 1, true);
    upDownArrow_ = layers::MakeLayer(sprite_, look_.scene, "arrow_ud02", 2, false);
    touroku_ = layers::MakeLayer(sprite_, look_.scene, "touroku_panel", 3, true);
    message_ = layers::MakeLayer(sprite_, look_.scene, "message_window", 4, true);
    playerWindow_ = layers::MakeLayer(sprite_, look_.scene, "player_window", 5, true);
    listPos_ = layers::MakeLayer(sprite_, look_.scene, "list_pos", 6, true);
    leagueComp_ = layers::MakeLayer(sprite_, look_.scene, "league_comp", 7, false);
    waiting_ = layers::MakeLayer(sprite_, look_.scene, "loading_window", 8, false);
    error_ = layers::MakeLayer(sprite_, look_.scene, "error_window", 9, false);
    for (int32_t i = 0; i < look_.rows; ++i) {
        rows_[static_cast<size_t>(i)] = layers::MakeLayer(sprite_, look_.scene, RowName(i).c_str(), static_cast<uint16_t>(20 + i), false);
    }
    if (leagueComp_ != nullptr) {
        leagueMarkLayer_ = std::make_unique<LeagueMarkLayer>(leagueComp_);
        leagueMark_.SetLayer(leagueMarkLayer_.get());
    }
    composition_ = layers::MakeComposition(this, sprite_);
    if (composition_ != nullptr) composition_->StartElements();
    collider_ = layers::MakeCollider(this);
    SetupItems();
    ownLook_ = ReadRankingOwnLook();
    InitTexts();
    list_.ShowBoardTitle(0);
    PlayPanelTransition(true);
    SetRegisteredCount(0);
    OpenPopup(Popup::kWaiting);
    screen_widgets::ShowReturnButton(manager, false, false);
    if (Sound::SoundFrontEnd* sound = Sound::GetFrontEnd()) (void)sound->PlayBgmIfChanged(kBoardMusicCue, kBoardMusicSlot);
    // The downloads start once the entry transition has played.
    load_ = Load::kStart;
}

std::string RankingScreen::RowName(int32_t row) const { return std::string(look_.rowLayerStem) + std::to_string(row); }

rk::ui::LayerController* RankingScreen::Row(int32_t row) const {
    return row >= 0 && row < look_.rows ? rows_[static_cast<size_t>(row)] : nullptr;
}

const std::string& RankingScreen::GetRowLook(int32_t row) const {
    static const std::string kNoLook;
    return row >= 0 && row < look_.rows ? rowLooks_[static_cast<size_t>(row)] : kNoLook;
}

void RankingScreen::SetRowLook(int32_t row, std::string_view animation, bool play) {
    if (row < 0 || row >= look_.rows) return;
    rowLooks_[static_cast<size_t>(row)] = std::string(animation);
    rk::ui::LayerController* layer = Row(row);
    if (play) {
        layers::Play(layer, animation);
    } else {
        layers::ApplyPattern(layer, animation);
    }
}

void RankingScreen::SetLiteral(std::string_view group, std::string_view element, std::string_view text) {
    SetCompositionLiteralText(composition_, group, element, text);
}

void RankingScreen::SetKey(std::string_view group, std::string_view element, std::string_view key) {
    SetCompositionTextKey(composition_, group, element, key);
}

void RankingScreen::SetKeyWithValue(std::string_view group, std::string_view element, std::string_view key,
                                    std::string_view variable, std::string_view value) {
    SetCompositionTextKeyWithVariable(composition_, group, element, key, variable, value);
}

void RankingScreen::SetKeyWithValueKey(std::string_view group, std::string_view element, std::string_view key,
                                       std::string_view variable, std::string_view valueKey) {
    // An empty window's lines show the dash itself, not a key of that name.
    if (valueKey == ranking_numbers::kNone) {
        SetKeyWithValue(group, element, key, variable, valueKey);
        return;
    }
    SetCompositionTextKeyWithVariableKey(composition_, group, element, key, variable, valueKey);
}

void RankingScreen::WritePlayerWindow(const PlayerWindowView& view, bool rateLines) {
    window_ = view;
    constexpr std::string_view kWindow = "player_window";
    if (view.leagueComplete) {
        leagueMark_.PlayAnimation(view.leagueCompleteKind);
    } else {
        leagueMark_.Close();
    }
    for (uint32_t i = 0; i < PlayerWindowView::kMeterCasts; ++i) {
        if (playerWindow_ != nullptr) {
            (void)playerWindow_->SetCastCropIndex("keikou_meter" + std::to_string(i), 0, view.MeterPattern(i));
        }
    }
    SetKeyWithValue(kWindow, "sysf_user_name", "User_info_NAME_tag", "user_name", view.name);
    SetKeyWithValueKey(kWindow, "sysf_rank_info", "User_info_grade_tag", "user_grade", view.gradeKey);
    SetKeyWithValue(kWindow, "sysf_rate_info", "User_info_rate_tag", "user_rate", view.rate);
    SetKeyWithValueKey(kWindow, "sysf_origin_info", "User_info_division_tag", "user_division", view.regionKey);
    SetKeyWithValueKey(kWindow, "sysf_league_info", "User_info_league_tag", "user_league", view.leagueKey);
    if (rateLines) {
        SetKeyWithValue(kWindow, "sysf_region_info", "User_info_rank_division_tag", "user_rank_division",
                        view.nationalRank);
        SetKeyWithValue(kWindow, "sysf_zenkoku_info", "User_info_rank_world_tag", "user_rank_world", view.worldRank);
        SetKey(kWindow, "sysf_zenkoku_info_rank_unit", "league_rank_unit");
    }
    SetKeyWithValueKey(kWindow, "sysf_degree_info", "User_info_degree_tag", "user_degree", view.degreeKey);
    SetKeyWithValue(kWindow, "sysf_popular_info", "User_info_league_popular_tag", "user_popular", view.popularity);
    if (view.hasSource) {
        SetKey(kWindow, "sysf_chara_name", view.characterNameKey);
    } else {
        SetLiteral(kWindow, "sysf_chara_name", "");
    }
    if (playerWindow_ != nullptr) {
        (void)playerWindow_->SetCastCropIndex("popular_icon", 0, view.popularityPattern);
        (void)playerWindow_->SetCastVisible("chara", view.hasSource);
    }
}

void RankingScreen::GetToday(uint32_t* month, uint32_t* day) const {
    if (todayMonth_ != 0) {
        *month = todayMonth_;
        *day = todayDay_;
        return;
    }
    const PackedDateTime today = UnpackDateTime(GetPackedDateTime());
    *month = today.month;
    *day = today.day;
}

const RateUserData* RankingScreen::UserAt(int32_t listIndex) const {
    const RateUserData* user = data_.GetUser(list_.GetBoard(), listIndex);
    return user != nullptr && listIndex < list_.GetCount() ? user : nullptr;
}

rk::ui::LayerController* RankingScreen::LayerOf(RankingBoardList::Layer layer) const {
    switch (layer) {
        case RankingBoardList::Layer::kSettingPanel: return settingPanel_;
        case RankingBoardList::Layer::kSettingArrow: return settingArrow_;
        case RankingBoardList::Layer::kUpDownArrow: return upDownArrow_;
    }
    return nullptr;
}

void RankingScreen::PlayLayer(RankingBoardList::Layer layer, std::string_view animation, int32_t request) {
    rk::ui::LayerController* controller = LayerOf(layer);
    layers::SetVisible(controller, true);
    layers::Play(controller, animation);
    if (request > kBoardNoRequest) requests_.push_back({controller, request});
}

void RankingScreen::SetLayerShown(RankingBoardList::Layer layer, bool shown) { layers::SetVisible(LayerOf(layer), shown); }

bool RankingScreen::IsLayerShown(RankingBoardList::Layer layer) const { return layers::IsVisible(LayerOf(layer)); }

void RankingScreen::SetScrollMarks(bool up, bool down) {
    layers::SetCastVisible(upDownArrow_, "arrow_up_panel", up);
    layers::SetCastVisible(upDownArrow_, "arrow_down_panel", down);
}

void RankingScreen::SetBoardTitle(std::string_view key) {
    for (std::string_view element : {"sysf_on", "sysf_off"}) {
        SetKey("setting_panel", element, key);
        WatchTextElement("setting_panel", element);
    }
}

void RankingScreen::WatchTextElement(std::string_view group, std::string_view name) {
    rk::ui::UITextElement* element = FindTextCast(composition_, group, name);
    if (element == nullptr || element->GetCast() == nullptr) return;
    if (std::find(watchedTexts_.begin(), watchedTexts_.end(), element) != watchedTexts_.end()) return;
    element->GetCast()->SetHidden(true);
    const auto empty = std::find(watchedTexts_.begin(), watchedTexts_.end(), nullptr);
    if (empty != watchedTexts_.end()) {
        *empty = element;
    } else {
        watchedTexts_.push_back(element);
    }
}

size_t RankingScreen::GetWaitingTextCount() const {
    return static_cast<size_t>(std::count_if(watchedTexts_.begin(), watchedTexts_.end(),
                                             [](const rk::ui::UITextElement* element) { return element != nullptr; }));
}

void RankingScreen::SweepTextElements() {
    for (rk::ui::UITextElement*& element : watchedTexts_) {
        if (element == nullptr || !element->IsReady()) continue;
        if (Orvanite::Cast* cast = element->GetCast()) cast->SetHidden(false);
        element = nullptr;
    }
}

void RankingScreen::SetRegisteredCount(uint32_t count) {
    shownRegistered_ = std::min(count, ranking_numbers::kMaxRank);
    SetLiteral("touroku_panel", "sysf_numerator_body", BoardNumber(shownRegistered_));
}

void RankingScreen::PresentRow(int32_t row, int32_t listIndex, bool isTarget, int32_t delta, bool animate) {
    PresentRowLook(row, listIndex, isTarget, delta, animate);
}

void RankingScreen::SetupItems() {
    if (collider_ == nullptr) return;
    // The items take the pointer by their shapes, item n at shape n.
    (void)layers::AddCastShape(collider_, upDownArrow_, "col0", RankingBoardList::kItemUp);
    (void)layers::AddCastShape(collider_, upDownArrow_, "col1", RankingBoardList::kItemDown);
    (void)layers::AddCastShape(collider_, settingArrow_, "col0", RankingBoardList::kItemLeft);
    (void)layers::AddCastShape(collider_, settingArrow_, "col1", RankingBoardList::kItemRight);
    (void)layers::AddCastShape(collider_, settingPanel_, "title_shadow", RankingBoardList::kItemTitle);
    for (int32_t i = 0; i < look_.rows; ++i) {
        (void)layers::AddCastShape(collider_, Row(i), "base", static_cast<uint32_t>(RankingBoardList::kFirstRowItem + i));
    }
    collider_ = nullptr;
}

void RankingScreen::PlayCue(const char* cue) { PlayMenuCue(sounds_, cue); }

void RankingScreen::OpenProfile(int32_t /*board*/, int32_t /*listIndex*/) {
    // This build has no platform overlay to show a profile in: the request is only counted.
    ++profileRequests_;
}

void RankingScreen::Leave() {
    PlayPanelTransition(false);
    EnableInput(false);
}

void RankingScreen::PlayReturnPress() { screen_widgets::PressReturnButton(GetManager(), false); }

void RankingScreen::EnableInput(bool on) {
    inputOn_ = on;
    layers::SetInputEnabled(input_, on);
    screen_widgets::SetReturnButtonInput(GetManager(), on);
}

std::array<rk::ui::LayerController*, 5> RankingScreen::Panels() const {
    return {message_, playerWindow_, settingPanel_, touroku_, listPos_};
}

void RankingScreen::PlayPanelTransition(bool in) {
    if (!in) PlayHeaderOut();
    panelTransition_ = in ? 0 : 1;
    for (rk::ui::LayerController* panel : Panels()) {
        layers::SetVisible(panel, true);
        layers::Play(panel, in ? "in" : "out");
    }
    const bool boardFocus = list_.HasBoardFocus();
    layers::SetVisible(upDownArrow_, !boardFocus);
    layers::SetVisible(settingArrow_, boardFocus);
    if (boardFocus) layers::Play(settingArrow_, in ? "in" : "out");
    if (!in) {
        rowsInPending_ = true;
        leagueMark_.Close();
    } else {
        for (rk::ui::LayerController* row : rows_) layers::SetVisible(row, false);
    }
    inFlag_ = in;
    rowCounter_ = -1;
}

void RankingScreen::OpenPopup(Popup popup) {
    popup_ = popup;
    layers::SetVisible(waiting_, popup == Popup::kWaiting);
    layers::SetVisible(error_, popup == Popup::kLeaveError || popup == Popup::kStayError);
    if (popup == Popup::kWaiting) layers::PlaySequence(waiting_, "in", "loop");
    if (popup == Popup::kLeaveError || popup == Popup::kStayError) {
        SetKey("error_window", "sysf_error", "error_ranking");
        layers::Play(error_, "in");
    }
}

void RankingScreen::ClosePopups() {
    const Popup closed = popup_;
    popup_ = Popup::kNone;
    layers::SetVisible(waiting_, false);
    layers::SetVisible(error_, false);
    if (closed == Popup::kWaiting) screen_widgets::ShowReturnButton(GetManager(), true, false);
    if (closed == Popup::kLeaveError) Leave();
}

bool RankingScreen::IsNetworkBusy() const { return services_.network != nullptr && services_.network->IsBusy(); }

void RankingScreen::Fail() {
    EnableInput(true);
    ShowLoadedBoards();
    ClosePopups();
    OpenPopup(Popup::kStayError);
    load_ = Load::kIdle;
}

void RankingScreen::LoadBoard(int32_t board) {
    const app::net::NetworkRankingManager::List* result =
        services_.lists != nullptr ? services_.lists->GetList(static_cast<uint32_t>(board)) : nullptr;
    if (result == nullptr) return;
    const LoadedBoard loaded =
        LoadRankingBoard(*result, board, look_.rows, look_.aboveOwn, &data_, ownLook_, look_.uploadsBest, &registeredTotal_);
    pageOrigin_[static_cast<size_t>(board)] = loaded.origin;
    list_.SetRegisteredTotal(registeredTotal_);
    list_.SetBoard(board, data_.GetCount(board));
}

void RankingScreen::ShowLoadedBoards() {
    boardLoaded_ = true;
    refreshPending_ = true;
    SetRegisteredCount(registeredTotal_);
    WriteRows();
    (void)list_.MoveListCursor(0, !list_.HasBoardFocus());
    rowsInPending_ = true;
    OnBoardsShown();
}

void RankingScreen::StepLoad() {
    switch (load_) {
        case Load::kError:
            EnableInput(true);
            OpenPopup(Popup::kLeaveError);
            load_ = Load::kIdle;
            break;
        case Load::kIdle:
            timer_ = 0;
            break;
        case Load::kStart:
            if (panelTransition_ >= 0 || IsNetworkBusy()) break;
            if (services_.lists == nullptr) {
                load_ = Load::kError;
                break;
            }
            loadBoard_ = 0;
            boardLoaded_ = false;
            load_ = look_.uploadsBest ? Load::kUpload : Load::kFetch;
            break;
        case Load::kUpload: {
            if (services_.lists == nullptr) {
                load_ = Load::kError;
                break;
            }
            if (services_.lists->IsBusy()) break;
            const uint32_t value = score_modes::UploadValue(BoardMode());
            if (value == 0 || services_.ranking == nullptr) {
                load_ = Load::kFetch;
                break;
            }
            (void)services_.ranking->UploadScore(value, static_cast<uint32_t>(BoardMode()));
            load_ = Load::kUploadWait;
            break;
        }
        case Load::kUploadWait:
            if (services_.ranking == nullptr) {
                Fail();
                break;
            }
            if (IsNetworkBusy() || services_.ranking->IsBusy()) break;
            if (services_.ranking->GetStatusFlag() != 0) {
                load_ = Load::kFetch;
            } else {
                Fail();
            }
            break;
        case Load::kFetch:
            if (services_.lists == nullptr) {
                load_ = Load::kError;
                break;
            }
            if (services_.lists->IsBusy()) break;
            services_.lists->RequestList(static_cast<uint32_t>(loadBoard_));
            load_ = Load::kFetchWait;
            break;
        case Load::kFetchWait: {
            if (services_.lists == nullptr) {
                load_ = Load::kError;
                break;
            }
            if (services_.lists->IsBusy()) break;
            const app::net::NetworkRankingManager::List* result = services_.lists->GetList(static_cast<uint32_t>(loadBoard_));
            if (services_.lists->GetDone() == 0 || result == nullptr || result->loaded == 0) {
                Fail();
                break;
            }
            LoadBoard(loadBoard_);
            load_ = Load::kNext;
            break;
        }
        case Load::kNext:
            load_ = loadBoard_++ >= kBoardMaxBoard ? Load::kShow : Load::kFetch;
            break;
        case Load::kShow:
            if (timer_ <= kLeastLogoFrames) break;
            ClosePopups();
            ShowLoadedBoards();
            load_ = Load::kIdle;
            break;
    }
    if (load_ == Load::kIdle) return;
    if (++timer_ > kTimeOutFrames) {
        ClosePopups();
        load_ = Load::kError;
    }
}

void RankingScreen::StepRowEntry() {
    if (!rowsInPending_ || (!boardLoaded_ && inFlag_)) return;
    if (refreshPending_ && !refreshed_) {
        WriteRows();
        refreshed_ = true;
    }
    if (rowCounter_ < 0) {
        rowCounter_ = 0;
        rowEntryFrames_ = 0;
        PresentEnteringRow(0, inFlag_);
        return;
    }
    // Without a layout the rows count their own frames.
    rk::ui::LayerController* current = Row(rowCounter_);
    const float frame = current != nullptr ? current->GetFrame() : static_cast<float>(++rowEntryFrames_);
    if (frame <= kRowEntryFrames && !layers::IsEnded(current)) return;
    if (current == nullptr && frame <= kRowEntryFrames) return;
    ++rowCounter_;
    rowEntryFrames_ = 0;
    if (rowCounter_ < look_.rows) {
        PresentEnteringRow(rowCounter_, inFlag_);
        return;
    }
    rowsInPending_ = false;
    rowsShown_ = true;
    refreshPending_ = false;
    if (panelTransition_ == 1) return;
    (void)list_.MoveListCursor(0, false);
    if (!itemsReady_) {
        itemsReady_ = true;
        EnableInput(true);
    }
}

void RankingScreen::StepPanelTransition() {
    if (panelTransition_ < 0) return;
    for (rk::ui::LayerController* panel : Panels()) {
        if (!layers::IsEnded(panel)) return;
    }
    const int32_t ended = panelTransition_;
    panelTransition_ = -1;
    if (ended == 1) {
        MainMenuSeq::RequestScreen(MainMenuSeq::kScreenBack);
        return;
    }
    if (list_.HasBoardFocus()) {
        layers::SetVisible(settingPanel_, true);
        layers::Play(settingPanel_, list_.GetBoard() == 0 ? "on0" : "on1");
        list_.PlayLeftRightArrow(2, 1);
    } else {
        (void)list_.MoveListCursor(0);
        WriteRows();
        list_.PlayLeftRightArrow(2, 0);
    }
}

void RankingScreen::StepRequests() {
    for (size_t i = 0; i < requests_.size();) {
        if (!layers::IsEnded(requests_[i].layer)) {
            ++i;
            continue;
        }
        const int32_t kind = requests_[i].kind;
        requests_.erase(requests_.begin() + static_cast<std::ptrdiff_t>(i));
        list_.OnRequestEnded(kind);
    }
    if (layers::IsCurrent(upDownArrow_, "in") && layers::IsEnded(upDownArrow_)) layers::Play(upDownArrow_, "loop");
}

void RankingScreen::StepPopup(uint32_t pressedSlots) {
    if (popup_ != Popup::kLeaveError && popup_ != Popup::kStayError) return;
    const Keys keys = TakeKeys(pressedSlots);
    if (!keys.decide && !keys.back) return;
    PlayCue(kCueDecide);
    ClosePopups();
}

void RankingScreen::StepInput(uint32_t pressedSlots) {
    if (!inputOn_ || load_ != Load::kIdle || popup_ != Popup::kNone || panelTransition_ >= 0) return;
    const Keys keys = TakeKeys(pressedSlots);
    if (keys.decide) {
        (void)list_.OnButton(RankingBoardList::kButtonDecide, false);
        return;
    }
    if (keys.back) {
        (void)list_.OnButton(RankingBoardList::kButtonCancel, false);
        return;
    }
    if (keys.hint || action::Pressed(pressedSlots, kBoardProfileSlot)) {
        (void)list_.OnButton(RankingBoardList::kButtonProfile, false);
        return;
    }
    (void)MoveFocusByArrows(pressedSlots, [this](uint32_t slot) {
        const int32_t direction = slot == action::kUp     ? RankingBoardList::kDirUp
                                  : slot == action::kDown ? RankingBoardList::kDirDown
                                  : slot == action::kLeft ? RankingBoardList::kDirLeft
                                                          : RankingBoardList::kDirRight;
        // The menus' actions report presses, never a key's repeat.
        (void)list_.OnCursorMove(direction, true);
        return true;
    });
}

void RankingScreen::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) { Step(layers::PressedSlots(input_)); }

void RankingScreen::Step(uint32_t pressedSlots) {
    SweepTextElements();
    // Offline, each frame reports the lost connection and does nothing else.
    if (app::net::ReportLostConnection(app::net::NetworkManager::GetInstance(), OutgameContext::Current().onlineConnectivity)) return;
    TakeSessionServices();
    if (popup_ != Popup::kNone && popup_ != Popup::kWaiting) {
        StepPopup(pressedSlots);
        pressedSlots = 0;
    }
    StepRowEntry();
    StepPanelTransition();
    StepLoad();
    StepRequests();
    StepInput(pressedSlots);
}

void RankingScreen::HandlePointer(uint32_t messageId, uint32_t shape) {
    if (!inputOn_ || load_ != Load::kIdle || popup_ != Popup::kNone || panelTransition_ >= 0) return;
    const auto item = static_cast<int32_t>(shape);
    if (item < 0 || item >= list_.GetItemCount()) return;
    if (messageId == rk::ui::UIPointerMessage::kEntered) {
        list_.SetCursor(item, RankingBoardList::kPointerMove);
    } else if (messageId == rk::ui::UIPointerMessage::kTapped) {
        list_.SetCursor(item, RankingBoardList::kPointerPress);
        list_.SetCursor(item, RankingBoardList::kPointerRelease);
    }
}

}  // namespace app::ui
