#include "src/ui/adventure/ui_unlock.h"

#include <bit>
#include <iterator>
#include <string>

#include "engine/framework/game/game_object_class.h"
#include "engine/ui/collision/ui_pointer_message.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "src/system/input.h"
#include "src/system/win/input_win.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;

constexpr const char* kUnlockProject = "ui_adv_unlock";
constexpr uint8_t kUnlockPriority = 108;
constexpr const char* kUnlockActions[] = {"UICursorUp", "UICursorDown", "UICursorLeft", "UICursorRight",
                                          "UIDecide",   "UICancel"};
constexpr uint32_t kUnlockActionCount = static_cast<uint32_t>(std::size(kUnlockActions));
constexpr const char* kUnlockOkShapeCast = "ok_button_panel";
// The casts that take the confirm shape of each controller.
constexpr const char* kUnlockConfirmCasts[] = {kUnlockOkShapeCast, "sysf_help_unlock", "sysf_help_complete"};
constexpr const char* kUnlockCues[] = {"se_adv02_map_unlock_a", "se_adv03_map_unlock_b", "se_adv03_map_unlock_b"};
constexpr const char* kUnlockChapterVariable = "adv_UNLOCK_CHAPTER";
constexpr const char* kUnlockAreaVariable = "adv_UNLOCK_AREA";

// Kinds 5 to 23: the skill characters' names.
constexpr const char* kUnlockSkillCharacterNames[] = {
    "character_name13", "character_name12", "character_name15", "character_name11", "character_name07",
    "character_name09", "character_name22", "character_name18", "character_name05", "character_name04",
    "character_name20", "character_name08", "character_name10", "character_name19", "character_name21",
    "character_name25", "character_name23", "character_name26", "character_name27"};
// Kinds 42 to 47: the playable characters' names and portraits.
constexpr const char* kUnlockCardNames[] = {"character_name21", "character_name25", "character_name22",
                                            "character_name23", "character_name26", "character_name27"};
constexpr const char* kUnlockCardPictures[] = {"PRM_CHR22", "PRM_CHR26", "PRM_CHR23",
                                               "PRM_CHR24", "PRM_CHR27", "PRM_CHR28"};
constexpr const char* kUnlockAreaNames[] = {"ADV_MAP_AREA_KLOT", "ADV_MAP_AREA_QUENNET", "ADV_MAP_AREA_DOVRIN",
                                            "ADV_MAP_AREA_STARRY", "ADV_MAP_AREA_BOSS"};
constexpr const char* kUnlockSecretStages[] = {"ADV_UNLOCK_SECRET_STAGE_Chapter2", "ADV_UNLOCK_SECRET_STAGE_Chapter3",
                                               "ADV_UNLOCK_SECRET_STAGE_Chapter5", "ADV_UNLOCK_SECRET_STAGE_Chapter6",
                                               "ADV_UNLOCK_SECRET_STAGE_ChapterEX"};
constexpr const char* kUnlockItemMessages[] = {"", "ADV_UNLOCK_INFO_BG", "ADV_UNLOCK_INFO_BGM",
                                               "ADV_UNLOCK_INFO_GREETING", "ADV_UNLOCK_INFO_MYICON"};

const rk::game::GameObjectClass kUnlockClass("UIUnlock", sizeof(UIUnlock), &UIUnlock::Create);

bool UnlockHas(uint32_t slots, uint32_t slot) { return (slots & (1u << slot)) != 0; }

bool UnlockKeyboardInUse() { return ::Input::IsInitialized() && ::Input::GetLastInputDevice(); }

}  // namespace

UIUnlock::KindLook UIUnlock::LookOf(int32_t kind, bool keyboard) {
    KindLook look;
    if (kind >= 1 && kind <= 41) look.controller = kPopup;
    if (kind >= 42 && kind <= 47) look.controller = kCharacterCard;
    if (kind == 48 || kind == 49) look.controller = kCompletionCard;
    if (kind >= 1 && kind <= 4) look.messageKey = kUnlockItemMessages[kind];
    if ((kind >= 5 && kind <= 23) || kind == 41) {
        look.messageKey = "ADV_UNLOCK_INFO_TEAM_CHARA";
        look.variable = kCharaVariable;
        look.variableKey = kind == 41 ? "" : kUnlockSkillCharacterNames[kind - 5];
    }
    if (kind >= 24 && kind <= 29) {
        look.messageKey = "ADV_UNLOCK_INFO_CHAPTER";
        look.variable = kUnlockChapterVariable;
        look.chapter = kind - 22;
    }
    if (kind >= 30 && kind <= 34) {
        look.messageKey = keyboard ? "ADV_UNLOCK_INFO_AREA_keyboard" : "ADV_UNLOCK_INFO_AREA";
        look.variable = kUnlockAreaVariable;
        look.variableKey = kUnlockAreaNames[kind - 30];
    }
    if (kind == 35) look.messageKey = "ADV_UNLOCK_INFO_STAR2";
    if (kind >= 36 && kind <= 40) look.messageKey = kUnlockSecretStages[kind - 36];
    if (kind >= 42 && kind <= 47) {
        look.nameKey = kUnlockCardNames[kind - 42];
        look.picturePattern = kUnlockCardPictures[kind - 42];
    }
    return look;
}

rk::game::GameObject* UIUnlock::Create(qel::fnd::IAllocator* allocator) { return new (allocator) UIUnlock(allocator); }

const rk::game::GameObjectClass* UIUnlock::GetStaticClass() { return &kUnlockClass; }

UIUnlock::UIUnlock(qel::fnd::IAllocator* allocator) : GameObject(allocator) {
    SetLayer(3);
    SetOwnPhaseMask(kMenuUpdatePhase);
}

UIUnlock::~UIUnlock() = default;

// The story's notices are in a resident pack: the controllers are set up at once.
void UIUnlock::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    input_ = layers::MakeInput(this, kUnlockActions, kUnlockActionCount, false);
    sprite_ = layers::MakeSprite(this, kUnlockProject, kUnlockPriority);
    for (UISpriteController* controller : controllers_) controller->Attach(this);
    composition_ = layers::MakeComposition(this, sprite_);
    if (composition_ != nullptr) composition_->StartElements();
    collider_ = layers::MakeCollider(this);
    for (uint32_t i = 0; i < controllers_.size(); ++i) {
        (void)layers::AddCastShape(collider_, controllers_[i]->MainLayer(), kUnlockConfirmCasts[i], i);
    }
    keyboard_ = UnlockKeyboardInUse();
    Enter(pending_ != 0 ? State::kSelect : State::kIdle);
}

void UIUnlock::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) {
    HandleInput(layers::PressedSlots(input_));
    Step();
}

bool UIUnlock::DispatchMessage(rk::fnd::Message& message) {
    if (message.GetId() == app::input::MsgChangeLastInputDevice::kId) {
        SetKeyboard(static_cast<const app::input::MsgChangeLastInputDevice&>(message).GetDevice() == 1);
        return true;
    }
    uint32_t shape = 0;
    if (!ReadPointerShape(message, &shape)) return rk::game::GameObject::DispatchMessage(message);
    HandlePointer(message.GetId(), shape);
    return true;
}

void UIUnlock::Post(uint64_t kinds) {
    if (kinds == 0) return;
    pending_ = kinds;
    busy_ = 1;
    confirm_ = 0;
    saved_ = 0;
    if (state_ == State::kIdle) Enter(State::kSelect);
}

void UIUnlock::CheckNewUnlocks(bool force) {
    if (!newsFinder_) return;
    Post(newsFinder_(force));
}

void UIUnlock::HandleInput(uint32_t pressedSlots) {
    if (busy_ == 0) return;
    if (UnlockHas(pressedSlots, kSlotDecide) || UnlockHas(pressedSlots, kSlotCancel)) confirm_ = 1;
}

void UIUnlock::HandlePointer(uint32_t messageId, uint32_t shape) {
    if (state_ == State::kActive && messageId == rk::ui::UIPointerMessage::kTapped &&
        shape == static_cast<uint32_t>(controller_)) {
        confirm_ = 1;
    }
}

// The area pop-up names the area keys of the device in use; the cards' help follows too.
void UIUnlock::SetKeyboard(bool keyboard) {
    keyboard_ = keyboard;
    UISpriteController* controller = Current();
    if (controller == nullptr) return;
    if (controller_ == kPopup && kind_ >= 30 && kind_ <= 34) controller->SetKind(kind_);
    controller->RefreshHelp();
}

UISpriteController* UIUnlock::Current() const {
    return controller_ < kNoController ? controllers_[static_cast<size_t>(controller_)] : nullptr;
}

void UIUnlock::Enter(State state) {
    state_ = state;
    switch (state) {
        case State::kOpen:
            PlayMenuCue(sounds_, kUnlockCues[controller_]);
            if (UISpriteController* controller = Current()) controller->PlayIn();
            break;
        case State::kActive:
            confirm_ = 0;
            layers::SetColliderEnabled(collider_, true);
            break;
        case State::kPress:
            layers::SetColliderEnabled(collider_, false);
            layers::SetInputEnabled(input_, false);
            if (UISpriteController* controller = Current()) controller->PlayPress();
            break;
        case State::kClose:
            if (UISpriteController* controller = Current()) controller->PlayOut();
            break;
        default: break;
    }
}

void UIUnlock::Step() {
    switch (state_) {
        case State::kIdle:
            if (pending_ != 0) {
                busy_ = 1;
                saved_ = 0;
                Enter(State::kSelect);
                return;
            }
            if (saved_ == 0) {
                if (saver_ != nullptr) (void)saver_();
                saved_ = 1;
            }
            return;
        case State::kSelect: {
            if (busy_ == 0) return;
            const int32_t kind = pending_ != 0 ? std::countr_zero(pending_) : kLastKind + 1;
            if (kind < 64) pending_ &= ~(uint64_t{1} << kind);
            const KindLook look = LookOf(kind, keyboard_);
            // A kind without a notice is passed over.
            if (look.controller == kNoController) {
                if (pending_ == 0) {
                    busy_ = 0;
                    Enter(State::kIdle);
                }
                return;
            }
            controller_ = look.controller;
            kind_ = kind;
            shown_.push_back(kind);
            Current()->SetKind(kind);
            layers::SetInputEnabled(input_, true);
            Enter(State::kWaitReady);
            return;
        }
        case State::kWaitReady:
            if (Current()->IsReady()) Enter(State::kOpen);
            return;
        case State::kOpen:
            if (Current()->AnimationsDone(true)) Enter(State::kActive);
            return;
        case State::kActive:
            if (confirm_ == 0) return;
            PlayMenuCue(sounds_, kCueDecide);
            Enter(State::kPress);
            return;
        case State::kPress:
            if (!Current()->AnimationsDone(true)) return;
            busy_ = 0;
            Enter(State::kClose);
            return;
        case State::kClose:
            if (!Current()->AnimationsDone(false)) return;
            Current()->Hide();
            Enter(State::kIdle);
            return;
    }
}

}  // namespace app::ui
