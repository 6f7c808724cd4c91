#include "src/overlay/internet_menu/watching_members_popup.h"

#include "engine/framework/game/game_object_class.h"
#include "engine/ui/collision/ui_pointer_message.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "src/overlay/internet_menu/watcher_seats.h"
#include "src/ui/topmenu/top_menu_screen.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;
namespace action = menu_action;

constexpr const char* kSpectatorPopupActions[action::kCount] = {"MenuAdvance", "MenuBack", nullptr,    "MenuUp",
                                                               "MenuDown",    "MenuLeft", "MenuRight"};

constexpr const char* kSpectatorRowShapeCast = "profile_button_shadow";

const rk::game::GameObjectClass kSpectatorListPopupClass("InternetSpectatorListPopup",
                                                         sizeof(InternetSpectatorListPopup), nullptr);

}  // namespace

rk::game::GameObject* InternetSpectatorListPopup::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) InternetSpectatorListPopup(allocator);
}

const rk::game::GameObjectClass* InternetSpectatorListPopup::GetStaticClass() { return &kSpectatorListPopupClass; }

InternetSpectatorListPopup::InternetSpectatorListPopup(qel::fnd::IAllocator* allocator)
    : rk::game::GameObject(allocator) {
    SetLayer(TopMenuScreen::kLayer);
    // Without an update phase of its own the game never steps the pop-up.
    SetOwnPhaseMask(kMenuUpdatePhase);
}

InternetSpectatorListPopup::~InternetSpectatorListPopup() = default;

int32_t InternetSpectatorListPopup::NavigationTarget(int32_t row, uint32_t move) {
    switch (move) {
        case action::kUp: return (row + kSpectatorRows - kSpectatorColumns) % kSpectatorRows;
        case action::kDown: return (row + kSpectatorColumns) % kSpectatorRows;
        case action::kLeft:
        case action::kRight: return row ^ 1;
        default: return row;
    }
}

void InternetSpectatorListPopup::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    input_ = layers::MakeInput(this, kSpectatorPopupActions, action::kCount, false);
    sprite_ = layers::MakeSprite(this, SpectatorListDisp::kProject, kDrawPriority);
    composition_ = layers::MakeComposition(this, sprite_);
    if (composition_ != nullptr) composition_->StartElements();
    display_ = std::make_unique<SpectatorListDisp>(sprite_, composition_, source_, false);
    (void)display_->Select(0);
    cursor_ = 0;
    collider_ = layers::MakeCollider(this);
    for (int32_t row = 0; row < SpectatorListDisp::kRows; ++row) {
        layers::AddCastShape(collider_, display_->GetRowLayer(row), kSpectatorRowShapeCast, static_cast<uint32_t>(row));
    }
}

bool InternetSpectatorListPopup::DispatchMessage(rk::fnd::Message& message) {
    uint32_t shape = 0;
    if (!ReadPointerShape(message, &shape)) return rk::game::GameObject::DispatchMessage(message);
    Point(static_cast<int32_t>(shape), message.GetId() == rk::ui::UIPointerMessage::kTapped);
    return true;
}

// A row the seats take refuses the cursor, so the pointer over it changes nothing.
void InternetSpectatorListPopup::Point(int32_t row, bool tapped) {
    if (phase_ != Phase::kOpen || display_ == nullptr) return;
    if (row != cursor_) {
        if (!display_->Select(row)) return;
        cursor_ = row;
        PlayMenuCue(sounds_, kCueCursor);
    }
    if (tapped) Decide();
}

void InternetSpectatorListPopup::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) {
    Step(layers::PressedSlots(input_));
}

void InternetSpectatorListPopup::Open() {
    if (display_ == nullptr || phase_ != Phase::kClosed) return;
    profileRequest_ = -1;
    (void)display_->PlayIn();
    layers::SetInputEnabled(input_, true);
    phase_ = Phase::kOpening;
}

void InternetSpectatorListPopup::Step(uint32_t pressedSlots) {
    if (display_ == nullptr) return;
    display_->Update();
    switch (phase_) {
        case Phase::kOpening:
            if (display_->GetState() != SpectatorListDisp::kStateShown) return;
            layers::SetColliderEnabled(collider_, true);
            phase_ = Phase::kOpen;
            return;
        case Phase::kOpen:
            if (action::Pressed(pressedSlots, action::kBack)) {
                PlayMenuCue(sounds_, kCueCancel);
                Close();
                return;
            }
            if (action::Pressed(pressedSlots, action::kAdvance)) {
                Decide();
                return;
            }
            for (uint32_t move : {action::kUp, action::kDown, action::kLeft, action::kRight}) {
                if (action::Pressed(pressedSlots, move)) {
                    MoveCursor(move);
                    return;
                }
            }
            return;
        case Phase::kClosing:
            if (display_->GetState() == SpectatorListDisp::kStateHidden) phase_ = Phase::kClosed;
            return;
        case Phase::kClosed: return;
    }
}

// A move onto a row the seats leave is tried once more a row further; failing that the cursor
// stays and no cue plays.
void InternetSpectatorListPopup::MoveCursor(uint32_t move) {
    const int32_t target = NavigationTarget(cursor_, move);
    const int32_t landing =
        SpectatorCursorLanding(cursor_, target, [this](int32_t row) { return display_->Select(row); });
    if (landing < 0) return;
    cursor_ = landing;
    PlayMenuCue(sounds_, kCueCursor);
}

// Only another spectator's row answers: an empty row, this player's own and a row past the
// list do nothing and play nothing.
void InternetSpectatorListPopup::Decide() {
    SpectatorListView view;
    const SessionSpectatorSource session;
    const SpectatorListSource* source = source_ != nullptr ? source_ : &session;
    if (!source->ReadSpectators(&view) || !IsOtherSpectatorAt(view, cursor_)) return;
    if (!display_->Press(cursor_)) return;
    profileRequest_ = view.entries[static_cast<size_t>(cursor_)].slot;
    PlayMenuCue(sounds_, kCueDecide);
}

void InternetSpectatorListPopup::Close() {
    layers::SetInputEnabled(input_, false);
    layers::SetColliderEnabled(collider_, false);
    display_->PlayOut();
    phase_ = Phase::kClosing;
}

}  // namespace app::ui
