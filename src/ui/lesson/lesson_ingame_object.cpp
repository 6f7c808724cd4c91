#include "src/ui/lesson/lesson_ingame_object.h"

#include <algorithm>
#include <cstdio>

#include "engine/framework/game/game_object_class.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/element/ui_text_element.h"
#include "engine/ui/sprite/layer_controller.h"
#include "engine/ui/text/text_object.h"
#include "engine/ui/text/text_texture.h"
#include "src/network/platform/input_config.h"
#include "src/system/input.h"
#include "src/system/win/input_win.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;

constexpr const char* kIngameProject = "ui_lesson_ingame";
constexpr const char* kIngameScene = "ui_lesson_ingame";
constexpr uint8_t kIngamePriority = 60;
constexpr const char* kIngameGroup = "obj_window";
constexpr const char* kIngameMessage = "sysf_mess";
// The letter keys of the keyboard picture and the action (and the action's key slot) whose
// assigned key each shows: turn left, turn right, hold, and the skill key on the drop action's
// second slot.
struct IngameLetterKey {
    const char* element;
    uint32_t action;
    uint32_t slot;
};
constexpr IngameLetterKey kIngameLetterKeys[LessonIngameObject::kLetterKeys] = {
    {"sysf_key_turn_l", 5, 0}, {"sysf_key_turn_r", 4, 0}, {"sysf_key_hold", 6, 0}, {"sysf_key_skill", 3, 1}};
constexpr const char* kIngameKeysGroup = "lay_btn";
constexpr const char* kIngameNextArrowLayer = "lay_cmn_arrow";
constexpr uint16_t kIngameNextArrowId = 2 + LessonIngameObject::kMaxArrows;
constexpr uint32_t kIngameFeedOff = 0;
// The guide text comes in letter by letter at one and a half times the text casts' usual pace
// of twenty letters a second.
constexpr float kIngameDefaultFeedSpeed = 20.0f;
constexpr float kIngameFeedSpeedFactor = 1.5f;
constexpr float kIngameFeedSpeed = kIngameDefaultFeedSpeed * kIngameFeedSpeedFactor;
constexpr const char* kIngameCategoryTitles[] = {"gumo_title", "mix_title", "klot_title", "skill_title"};
// The key picture's pattern per direction guide (0 right, 1 left, 2 up, 3 down) and per click
// guide (0 turn left, 1 turn right, 2 and 3 the skill keys).
constexpr const char* kIngameDirectionPatterns[] = {"PRM_r", "PRM_l", "PRM_t", "PRM_b"};
constexpr const char* kIngameClickPatterns[] = {"PRM_turn_l", "PRM_turn_r", "PRM_skill_2", "PRM_skill_1"};
constexpr const char* kIngameArrowAnimations[] = {"loop_up", "loop_down", "loop_left", "loop_right"};
// The guide casts of a try's window: shown while the problem's guide may be asked for.
constexpr const char* kIngameTryGuideCasts[] = {"guide_window", "guide_button", "sysf_guide", "sysf_press"};
// Guide texts that name keys: the keyboard shows them with this ending.
constexpr const char* kIngameKeyboardSuffix = "_keyboard";
// The device kind a device-change message names for the keyboard and mouse.
constexpr uint32_t kKeyboardDevice = 1;
constexpr const char* kIngameDeviceKeys[] = {
    "gumo_basic16",    "gumo_basic18",    "gumo_basic19",    "gumo_basic21",    "gumo_basic27",    "gumo_advanced04",
    "gumo_advanced07", "gumo_advanced38", "mix_basic12",     "mix_basic13",     "mix_basic14",     "mix_basic15",
    "mix_basic17",     "mix_basic18",     "mix_basic26",     "mix_advanced04",  "mix_advanced13",  "mix_advanced16",
    "klot_basic07",    "klot_basic08",    "klot_basic09",    "klot_basic10",    "klot_basic11",    "klot_basic15",
    "klot_basic16",    "klot_basic17",    "klot_basic18",    "klot_advanced04", "klot_advanced07", "klot_advanced09",
    "skill_basic13",   "skill_basic14",   "skill_basic15",   "skill_basic16",   "skill_basic18",   "skill_basic19",
    "skill_basic20",   "skill_basic27",   "skill_basic28",   "skill_basic35",   "skill_basic40",   "skill_advanced04",
    "skill_advanced07", "skill_advanced20", "skill_advanced22", "skill_advanced29",
};

bool IsIngameDeviceKey(std::string_view key) {
    return std::find(std::begin(kIngameDeviceKeys), std::end(kIngameDeviceKeys), key) != std::end(kIngameDeviceKeys);
}

const rk::game::GameObjectClass kIngameClass("LessonIngameObject", sizeof(LessonIngameObject), &LessonIngameObject::Create);

}  // namespace

rk::game::GameObject* LessonIngameObject::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) LessonIngameObject(allocator);
}

const rk::game::GameObjectClass* LessonIngameObject::GetStaticClass() { return &kIngameClass; }

const char* LessonIngameObject::CategoryTitleKey(uint8_t category) {
    return category < std::size(kIngameCategoryTitles) ? kIngameCategoryTitles[category] : "";
}

std::string LessonIngameObject::LevelKey(uint8_t level) {
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "lesson_ingame_common%02u", static_cast<unsigned>(level));
    return text.data();
}

bool LessonIngameObject::AdjustGuideKeyForDevice(std::string& key, bool keyboard) {
    const std::string_view suffix = kIngameKeyboardSuffix;
    if (keyboard) {
        if (!IsIngameDeviceKey(key)) return false;
        key += suffix;
        return true;
    }
    if (!key.ends_with(suffix)) return false;
    const std::string plain = key.substr(0, key.size() - suffix.size());
    if (!IsIngameDeviceKey(plain)) return false;
    key = plain;
    return true;
}

const char* LessonIngameObject::ArrowAnimation(int32_t direction) {
    return direction >= 0 && direction < 4 ? kIngameArrowAnimations[direction] : kIngameArrowAnimations[0];
}

LessonIngameObject::LessonIngameObject(qel::fnd::IAllocator* allocator) : GameObject(allocator) {
    SetLayer(kLayer);
    SetOwnPhaseMask(kMenuUpdatePhase);
}

LessonIngameObject::~LessonIngameObject() = default;

void LessonIngameObject::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    sprite_ = layers::MakeSprite(this, kIngameProject, kIngamePriority);
    window_ = layers::MakeLayer(sprite_, kIngameScene, kIngameGroup, 0, true);
    keys_ = layers::MakeLayer(sprite_, kIngameScene, "lay_btn", 1, level_ != kTryLevel);
    for (uint32_t i = 0; i < kMaxArrows; ++i) {
        std::array<char, 16> name{};
        std::snprintf(name.data(), name.size(), "arrow%02u", i);
        arrows_[i] = layers::MakeLayer(sprite_, kIngameScene, name.data(), static_cast<uint16_t>(2 + i), false);
    }
    nextArrow_ = layers::MakeLayer(sprite_, kIngameScene, kIngameNextArrowLayer, kIngameNextArrowId, false);
    composition_ = layers::MakeComposition(this, sprite_);
    if (composition_ != nullptr) composition_->StartElements();
    level_ == kTryLevel ? SetUpTry() : SetUpLesson();
}

void LessonIngameObject::SetUpLesson() {
    layers::PlaySequence(window_, "in", "loop");
    layers::ApplyPattern(keys_, keyboard_ ? "PRM_keyboard" : "PRM_gp");
    layers::PlaySequence(keys_, "in", "loop");
    WriteKeyLabels();
    layers::SetTextIn(composition_, kIngameGroup, "sysf_category", CategoryTitleKey(category_));
    layers::SetTextIn(composition_, kIngameGroup, "sysf_level", LevelKey(level_).c_str());
    layers::SetTextIn(composition_, kIngameGroup, kIngameMessage, "");
    layers::Play(nextArrow_, "loop");
    layers::ApplyPattern(nextArrow_, "PRM_next");
    ShowNextArrow(false);
    // The hold-for-the-guide casts belong to a try.
    ShowGuideWindow(false);
}

void LessonIngameObject::SetUpTry() {
    layers::PlaySequence(window_, "in", "loop");
    const bool blob = category_ == 0;
    const bool block = category_ == 2;
    std::array<char, 40> title{};
    if (blob || block) {
        std::snprintf(title.data(), title.size(), blob ? "gumo_problem_title%02d" : "klotan_problem_title%02d", number_);
    }
    layers::SetTextIn(composition_, kIngameGroup, "sysf_category", CategoryTitleKey(category_));
    layers::SetTextIn(composition_, kIngameGroup, "sysf_level", title.data());
    std::array<char, 8> shown{};
    std::snprintf(shown.data(), shown.size(), "%03d", number_ + 1);
    layers::SetLiteralPreferIn(composition_, kIngameGroup, "try_num_normal", shown.data());
    if (setup_ == 0) ShowGuideWindow(false);
}

rk::ui::UITextElement* LessonIngameObject::GuideTextElement() const {
    if (composition_ == nullptr) return nullptr;
    return dynamic_cast<rk::ui::UITextElement*>(composition_->FindElement(kIngameMessage));
}

void LessonIngameObject::SetGuideText(std::string_view key) {
    // The key is kept even without a window so that a later device change still finds it.
    guideKey_ = key;
    (void)AdjustGuideKeyForDevice(guideKey_, keyboard_);
    if (composition_ == nullptr) return;
    closed_ = false;
    layers::SetVisible(window_, true);
    ShowNextArrow(false);
    textPending_ = true;
}

bool LessonIngameObject::DispatchMessage(rk::fnd::Message& message) {
    if (message.GetId() != app::input::MsgChangeLastInputDevice::kId) return rk::game::GameObject::DispatchMessage(message);
    FollowDevice(static_cast<const app::input::MsgChangeLastInputDevice&>(message).GetDevice() == kKeyboardDevice);
    return true;
}

void LessonIngameObject::FollowDevice(bool keyboard) {
    keyboard_ = keyboard;
    if (level_ == kTryLevel) {
        layers::ApplyPattern(window_, keyboard ? "PRM_keyboard" : "PRM_gamepad");
        return;
    }
    layers::ApplyPattern(keys_, keyboard ? "PRM_keyboard" : "PRM_gp");
    // The player may have changed the key set since the lesson began.
    if (keyboard) WriteKeyLabels();
    // A text already in the window is written again in the new device's form and comes in anew,
    // so the next mark waits for it again.
    if (!AdjustGuideKeyForDevice(guideKey_, keyboard) || composition_ == nullptr) return;
    ShowNextArrow(false);
    textPending_ = true;
}

void LessonIngameObject::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) {
    if (textPending_) ApplyGuideText();
    if (!closed_ && !nextArrowShown_ && IsGuideTextFeedDone()) ShowNextArrow(true);
}

void LessonIngameObject::WriteKeyLabels() {
    Platform::InputConfig config;
    (void)Platform::GetInputConfig(&config);
    for (uint32_t i = 0; i < kLetterKeys; ++i) {
        const IngameLetterKey& key = kIngameLetterKeys[i];
        std::string label;
        if (!Input::GetKeyAssignLabel(&label, key.action, key.slot, config.keySet)) label.clear();
        keyLabels_[i] = label;
        if (!label.empty()) layers::SetLiteralPreferIn(composition_, kIngameKeysGroup, key.element, label);
    }
}

void LessonIngameObject::ShowNextArrow(bool show) {
    nextArrowShown_ = show;
    layers::SetVisible(nextArrow_, show);
}

void LessonIngameObject::ApplyGuideText() {
    textPending_ = false;
    rk::ui::UITextElement* text = GuideTextElement();
    if (text == nullptr) return;
    text->SetText(guideKey_);
    if (!text->HasText()) return;
    rk::ui::TextTexture* texture = text->GetTextObject().GetTexture();
    if (texture != nullptr) texture->SetFeedSpeed(rk::ui::TextTexture::kFeedLetter, kIngameFeedSpeed);
}

bool LessonIngameObject::IsGuideTextReady() const {
    if (textPending_ || composition_ == nullptr || !composition_->AreElementsReady()) return false;
    const rk::ui::UITextElement* text = GuideTextElement();
    return text != nullptr && text->IsReady();
}

bool LessonIngameObject::HasGuideTextObject() const {
    rk::ui::UITextElement* text = GuideTextElement();
    return text != nullptr && text->HasText() && text->GetTextObject().GetTexture() != nullptr;
}

const rk::ui::TextTexture* LessonIngameObject::GetGuideTextTexture() const {
    return HasGuideTextObject() ? GuideTextElement()->GetTextObject().GetTexture() : nullptr;
}

bool LessonIngameObject::IsGuideTextFeedDone() const {
    if (!HasGuideTextObject()) return false;
    return GuideTextElement()->GetTextObject().GetTexture()->IsFeedIdle();
}

void LessonIngameObject::CompleteGuideTextFeed() {
    rk::ui::UITextElement* text = GuideTextElement();
    rk::ui::TextTexture* texture = text != nullptr ? text->GetTextObject().GetTexture() : nullptr;
    if (texture != nullptr) texture->SetFeedTime(kIngameFeedOff, 0.0f);
}

void LessonIngameObject::RestartGuideBlink() { layers::Play(window_, "loop"); }

void LessonIngameObject::CloseTextWindow() {
    closed_ = true;
    layers::SetVisible(window_, false);
    ShowNextArrow(false);
}

bool LessonIngameObject::IsTextWindowVisible() const { return layers::IsVisible(window_); }

// The mark takes the pattern too: it shows whether the text waits or goes on by itself.
void LessonIngameObject::ApplyTextWindowPattern(std::string_view pattern) {
    layers::ApplyPattern(window_, pattern);
    layers::ApplyPattern(nextArrow_, pattern);
}

void LessonIngameObject::ShowGuideWindow(bool show) {
    for (const char* cast : kIngameTryGuideCasts) layers::SetCastVisible(window_, cast, show);
}

void LessonIngameObject::ShowDirectionGuide(int32_t direction, std::string_view animation) {
    if (direction < 0 || direction >= 4) return;
    layers::ApplyPattern(keys_, kIngameDirectionPatterns[direction]);
    layers::Play(keys_, animation);
}

void LessonIngameObject::ShowClickGuide(int32_t button, std::string_view animation) {
    if (button < 0 || button >= 4) return;
    layers::ApplyPattern(keys_, kIngameClickPatterns[button]);
    layers::Play(keys_, animation);
}

void LessonIngameObject::ShowWheelGuide(std::string_view animation) {
    layers::ApplyPattern(keys_, "PRM_hold");
    layers::Play(keys_, animation);
}

void LessonIngameObject::PlayGuideOn(std::string_view animation) {
    layers::ApplyPattern(keys_, "PRM_skill_3");
    layers::Play(keys_, animation);
}

void LessonIngameObject::PlayButtonAnimation(int32_t layer, std::string_view animation) {
    if (layer < 0 || layer >= kButtonLayers) return;
    layers::Play(keys_, animation);
}

void LessonIngameObject::SetupArrows(float x, float y, int32_t direction) {
    if (arrowCount_ >= kMaxArrows) return;
    rk::ui::LayerController* arrow = arrows_[arrowCount_];
    ++arrowCount_;
    if (arrow == nullptr) return;
    // The arrow layers stand at the virtual screen's origin; the layout is 1280 x 720.
    constexpr float kVirtualToLayout = 1280.0f / 1920.0f;
    (void)arrow->SetCastPosition("arrow_root", {x * kVirtualToLayout, y * kVirtualToLayout, 0.0f});
    layers::SetVisible(arrow, true);
    layers::Play(arrow, ArrowAnimation(direction));
}

void LessonIngameObject::DestroyChildDisplays() {
    for (rk::ui::LayerController* arrow : arrows_) layers::SetVisible(arrow, false);
    arrowCount_ = 0;
}

}  // namespace app::ui
