#include "src/ui/popup/replay_save_dialog.h"

#include <string>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/collision/ui_pointer_message.h"
#include "engine/ui/element/ui_text_element.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "engine/ui/sprite/layer_controller.h"
#include "engine/ui/sprite/res_orvanite_project.h"
#include "src/graphic/draw_list.h"
#include "src/overlay/error/network_indicator.h"
#include "src/system/input.h"
#include "src/ui/mainmenu/menu_layers.h"
#include "src/ui/outgameobject/entry_pointer.h"
#include "src/ui/outgameobject/orvanite_scene_player.h"

namespace app::ui::ReplayDlg {
namespace {

namespace parts = menu_layers;
namespace button = Input::button;

constexpr uint8_t kMainScreen = 0;
constexpr uint16_t kFadeFrames = 16;
constexpr uint32_t kMoveMask = button::kLeft | button::kRight;
constexpr uint32_t kDecideMask = button::kDecide | button::kStart;
constexpr uint32_t kCancelMask = button::kCancel;
constexpr uint8_t kIndicatorSetupByte = 106;
constexpr uint32_t kIndicatorSetupWord = 1;
// Controller ids of the two copies of the first button, clear of the player's own.
constexpr uint16_t kFirstCopyId = 0x7F00;

constexpr const char* kWindowLayer = "window_popup_bg";
constexpr const char* kButtonLayer = "window02__button";
constexpr std::array<const char*, 2> kCopyNames = {"buttonYes", "buttonNo"};
constexpr const char* kButtonShadow = "window02_button_shadow";
constexpr const char* kHelpCast = "sysf_popup_help";
constexpr std::array<const char*, 2> kButtonTextCasts = {"sysf_popup_deco", "sysf_popup_base"};
constexpr std::array<const char*, ReplaySaveDialog::kButtonCount> kButtonKeys = {"window_YES", "window_NO",
                                                                                  "window_OK"};
constexpr std::array<std::array<const char*, ReplaySaveDialog::kButtonCount>, 2> kButtonPositions = {{
    {"pos_window02_button2", "pos_window02_button1", "pos_window02_button3"},
    {"pos_window02__button2", "pos_window02__button1", "pos_window02__button2"},
}};
constexpr std::array<const char*, 2> kProjects = {"ui_sys_window02", "ui_multi_window02_popup"};
constexpr int32_t kSavedYoursText = 6;
constexpr int32_t kSavedOthersText = 7;

constexpr std::array<const char*, ReplaySaveDialog::kTextCount> kTextKeys = {
    "replay_popup_saved",
    "replay_popup_sizeover",
    "replay_popup_write",
    "replay_popup_overwrite",
    "replay_popup_writing",
    "replay_popup_delete",
    "replay_popup_writtenyours",
    "replay_popup_writtenothers",
    "replay_popup_over",
    "WINDOW_result00",
    "error_club",
    "error_boss",
    "error_club_spectator",
    "error_club_spectator_room",
    "ingame_tournament_start",
    "ingame_tournament_controller_pc",
    "ingame_tournament_COM_skip",
    "error_club_console",
    "error_club_spectator_console",
    "error_boss_console",
    "savedata_create_error",
    "savedata_break_error",
};

// Per mode: Yes, No and OK shown; the first cursor; the window's in, loop and out.
struct ModeLook {
    std::array<bool, ReplaySaveDialog::kButtonCount> shown;
    uint32_t cursor;
    const char* in;
    const char* loop;
    const char* out;
};
constexpr std::array<ModeLook, 5> kModes = {{
    {{false, false, false}, ReplaySaveDialog::kCursorNone, "in2", "loop2", "out2"},
    {{false, false, true}, ReplaySaveDialog::kCursorOk, "in", "loop", "out"},
    {{true, true, false}, ReplaySaveDialog::kCursorYes, "in", "loop", "out"},
    {{true, true, false}, ReplaySaveDialog::kCursorNo, "in", "loop", "out"},
    {{false, false, false}, ReplaySaveDialog::kCursorNone, "in", "loop", "out"},
}};

const rk::game::GameObjectClass kDialogClass("ReplaySaveDialog", sizeof(ReplaySaveDialog), &ReplaySaveDialog::Create);

bool IsOffAnimation(const rk::ui::LayerController* layer) {
    return parts::IsCurrent(layer, "loop_off") || parts::IsCurrent(layer, "in_off") || parts::IsCurrent(layer, "off");
}

}  // namespace

rk::game::GameObject* ReplaySaveDialog::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) ReplaySaveDialog(allocator);
}

const rk::game::GameObjectClass* ReplaySaveDialog::GetStaticClass() { return &kDialogClass; }

const char* ReplaySaveDialog::GetTextKey(int32_t textId) {
    return textId >= 0 && textId < static_cast<int32_t>(kTextCount) ? kTextKeys[static_cast<size_t>(textId)] : "";
}

const char* ReplaySaveDialog::GetProjectName(uint32_t layout) {
    return layout < kProjects.size() ? kProjects[layout] : kProjects[kLayoutSingle];
}

ReplaySaveDialog::ReplaySaveDialog(qel::fnd::IAllocator* allocator) : rk::game::GameObject(allocator) {
    SetLayer(kObjectLayer);
    SetOwnPhaseMask(kMenuUpdatePhase);
}

ReplaySaveDialog::~ReplaySaveDialog() = default;

void ReplaySaveDialog::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    const char* project = GetProjectName(setup_.layout);
    scene_ = std::make_unique<OrvaniteScenePlayer>(this, rk::ui::GetProjectResource(project), project, true);
    window_ = scene_->GetLayerController(kWindowLayer);
    BuildButtons();
    scene_->CreateComposition();
    BuildCollider();
    PlaceButtons();
    if (setup_.noIndicator == 0 && manager != nullptr) {
        auto* indicator = static_cast<NetworkIndicator*>(NetworkIndicator::Create(GetAllocator()));
        indicator->SetSetup(kIndicatorSetupByte, kIndicatorSetupWord);
        manager->AddGameObject(indicator);
        AddChild(indicator);
        indicator_ = rk::game::GameObjectHandle(indicator);
    }
    ready_ = 1;
}

void ReplaySaveDialog::OnRemovedFromGame(rk::game::GameManager* manager) {
    buttons_ = {};
    window_ = nullptr;
    collider_ = nullptr;
    scene_.reset();
    rk::game::GameObject::OnRemovedFromGame(manager);
}

void ReplaySaveDialog::BuildButtons() {
    rk::ui::LayerController* first = scene_->GetLayerController(kButtonLayer);
    buttons_[0] = first;
    rk::ui::GOCSprite* sprite = scene_->GetSprite();
    for (uint32_t i = 0; i < kCopyNames.size(); ++i) {
        rk::ui::LayerController* copy =
            sprite != nullptr && first != nullptr ? sprite->DuplicateLayerOf(first, kFirstCopyId + i) : nullptr;
        if (copy != nullptr && copy->GetLayer() != nullptr) copy->GetLayer()->SetName(kCopyNames[i]);
        buttons_[i + 1] = copy;
    }
}

void ReplaySaveDialog::BuildCollider() {
    collider_ = parts::MakeCollider(this);
    for (uint32_t i = 0; i < kButtonCount; ++i) (void)parts::AddCastShape(collider_, buttons_[i], kButtonShadow, i);
    (void)parts::AddCastShape(collider_, window_, "popup_window", kShapeWindow);
    (void)parts::AddCastShape(collider_, window_, "multiplay_exit_01_black1", kShapeOutside);
}

void ReplaySaveDialog::PlaceButtons() {
    const char* const groups[kButtonCount] = {kButtonLayer, kCopyNames[0], kCopyNames[1]};
    const auto& positions = kButtonPositions[setup_.layout == kLayoutMulti ? 1 : 0];
    for (uint32_t i = 0; i < kButtonCount; ++i) {
        for (const char* cast : kButtonTextCasts) {
            parts::SetTextPreferIn(scene_->GetComposition(), groups[i], cast, kButtonKeys[i]);
        }
        rk::ui::LayerController::Vector3 at{};
        if (window_ != nullptr && buttons_[i] != nullptr && window_->GetCastWorldPosition(positions[i], &at)) {
            buttons_[i]->SetLayerPosition(at);
        }
    }
}

NetworkIndicator* ReplaySaveDialog::GetIndicator() const {
    return static_cast<NetworkIndicator*>(indicator_.Get());
}

uint32_t ReplaySaveDialog::ModeRow() const { return mode_ < kModes.size() ? mode_ : kModeNoButton; }

bool ReplaySaveDialog::IsButtonShown(uint32_t button) const {
    return button < kButtonCount && state_ != kStateIdle && state_ != kStateSetup && kModes[ModeRow()].shown[button];
}

bool ReplaySaveDialog::IsBusy() const {
    return state_ == kStateOpening || state_ == kStateEntering || state_ == kStateInput || state_ == kStateWaiting;
}

bool ReplaySaveDialog::Open(int32_t textId, uint32_t mode, uint32_t countA, uint32_t countB) {
    if (mode >= kModes.size() || textId < 0 || textId >= static_cast<int32_t>(kTextCount)) return false;
    for (rk::ui::LayerController* layer : buttons_) parts::SetVisible(layer, false);
    mode_ = mode;
    cursor_ = kModes[mode].cursor;
    shownCursor_ = cursor_;
    textId_ = textId;
    rk::ui::GOCUIComposition* composition = scene_ != nullptr ? scene_->GetComposition() : nullptr;
    auto* help = composition != nullptr ? dynamic_cast<rk::ui::UITextElement*>(composition->FindElement(kHelpCast))
                                        : nullptr;
    if (help != nullptr) {
        if (textId == kSavedYoursText || textId == kSavedOthersText) {
            help->SetVariable("save_replaynum", std::to_string(countA));
            help->SetVariable("save_replaynum_all", std::to_string(countB));
        }
        help->SetText(GetTextKey(textId));
    }
    return true;
}

void ReplaySaveDialog::Show() { state_ = kStateOpening; }

void ReplaySaveDialog::RequestClose() { state_ = kStateCloseRequested; }

void ReplaySaveDialog::PlayCue(const char* cue) {
    if (setup_.silent == 0) PlayMenuCue(sounds_, cue);
}

void ReplaySaveDialog::PlayWindow(const char* animation) {
    parts::SetVisible(window_, true);
    parts::Play(window_, animation);
}

void ReplaySaveDialog::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) {
    switch (state_) {
        case kStateSetup:
            if (scene_ != nullptr) {
                scene_->SetDrawPriority(kDrawPriority);
                scene_->SetVisibleAll(false);
            }
            state_ = kStateIdle;
            return;
        case kStateOpening:
            StepOpening();
            return;
        case kStateEntering:
            RefreshButtons();
            if (!parts::IsEnded(window_)) return;
            parts::Play(window_, kModes[ModeRow()].loop);
            state_ = kStateInput;
            return;
        case kStateInput:
            StepInput();
            return;
        case kStatePress:
            if (cursor_ < kButtonCount && !parts::IsEnded(buttons_[cursor_])) return;
            BeginClosing();
            return;
        case kStateCloseRequested:
            BeginClosing();
            return;
        case kStateClosing:
            RefreshButtons();
            if (!parts::IsEnded(window_)) return;
            if (scene_ != nullptr) scene_->SetVisibleAll(false);
            state_ = kStateFinishing;
            return;
        case kStateFinishing:
            finished_ = 1;
            state_ = kStateIdle;
            return;
        default:
            return;
    }
}

void ReplaySaveDialog::StepOpening() {
    finished_ = 0;
    if (!ScreenFade::StepToNormal(kMainScreen, kFadeFrames)) return;
    PlayWindow(kModes[ModeRow()].in);
    const auto play = [this](uint32_t button, const char* animation) {
        parts::SetVisible(buttons_[button], true);
        parts::Play(buttons_[button], animation);
    };
    switch (mode_) {
        case kModeOk: play(kCursorOk, "in_on"); break;
        case kModeYesNo: play(kCursorYes, "in_on"); play(kCursorNo, "in_off"); break;
        case kModeNoYes: play(kCursorYes, "in_off"); play(kCursorNo, "in_on"); break;
        case kModeBusy:
            if (NetworkIndicator* indicator = GetIndicator()) indicator->Show();
            break;
        default: break;
    }
    state_ = kStateEntering;
}

void ReplaySaveDialog::StepInput() {
    parts::SetColliderEnabled(collider_, true);
    if (mode_ == kModeNoButton || mode_ == kModeBusy) {
        parts::SetColliderEnabled(collider_, false);
        state_ = kStateWaiting;
        return;
    }
    if ((mode_ == kModeYesNo || mode_ == kModeNoYes) && input_->IsPressed(player_, kMoveMask)) {
        cursor_ = cursor_ == kCursorYes ? kCursorNo : kCursorYes;
    }
    RefreshButtons();
    if (input_->IsPressed(player_, kDecideMask)) Decide();
    else if (input_->IsPressed(player_, kCancelMask)) Cancel();
}

void ReplaySaveDialog::RefreshButtons() {
    const ModeLook& row = kModes[ModeRow()];
    for (uint32_t i = 0; i < kButtonCount; ++i) parts::SetVisible(buttons_[i], row.shown[i]);
    if (cursor_ == shownCursor_) return;
    if (cursor_ == kCursorYes || cursor_ == kCursorNo) {
        parts::Play(buttons_[kCursorYes], cursor_ == kCursorYes ? "on" : "off");
        parts::Play(buttons_[kCursorNo], cursor_ == kCursorNo ? "on" : "off");
        PlayCue(kCueCursor);
    }
    shownCursor_ = cursor_;
}

void ReplaySaveDialog::Decide() {
    if (cursor_ < kButtonCount) parts::Play(buttons_[cursor_], "press");
    PlayCue(cursor_ == kCursorNo ? kCueCancel : kCueDecide);
    parts::SetColliderEnabled(collider_, false);
    state_ = kStatePress;
}

void ReplaySaveDialog::Cancel() {
    cursor_ = kModes[ModeRow()].shown[kCursorNo] ? kCursorNo : kCursorOk;
    RefreshButtons();
    parts::Play(buttons_[cursor_], "press");
    PlayCue(kCueCancel);
    parts::Play(buttons_[kCursorYes], "loop_off");
    parts::SetColliderEnabled(collider_, false);
    state_ = kStatePress;
}

void ReplaySaveDialog::BeginClosing() {
    parts::Play(window_, kModes[ModeRow()].out);
    if (mode_ >= kModeOk && mode_ <= kModeNoYes) {
        for (rk::ui::LayerController* layer : buttons_) parts::Play(layer, IsOffAnimation(layer) ? "out_off" : "out_on");
    }
    if (mode_ == kModeBusy) {
        if (NetworkIndicator* indicator = GetIndicator()) indicator->Hide();
    }
    state_ = kStateClosing;
}

bool ReplaySaveDialog::DispatchMessage(rk::fnd::Message& message) {
    uint32_t kind = 0;
    if (!ReadPointerShape(message, &kind)) return rk::game::GameObject::DispatchMessage(message);
    HandlePointer(message.GetId(), kind);
    return true;
}

void ReplaySaveDialog::HandlePointer(uint32_t messageId, uint32_t kind) {
    if (state_ != kStateInput) return;
    EntryPointer buttons{kButtonCount, 0, kShapeOutside, 0};
    for (uint32_t i = 0; i < kButtonCount; ++i) {
        if (kModes[ModeRow()].shown[i]) buttons.enabled |= 1u << i;
    }
    const EntryPointer::Step step = buttons.Read(messageId, kind, cursor_);
    if (step.action == EntryPointer::kCancel) {
        Cancel();
        return;
    }
    if (step.action != EntryPointer::kFocus && step.action != EntryPointer::kDecide) return;
    cursor_ = step.entry;
    RefreshButtons();
    if (step.action == EntryPointer::kDecide) Decide();
}

}  // namespace app::ui::ReplayDlg
