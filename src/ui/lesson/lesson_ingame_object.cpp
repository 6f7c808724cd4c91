#include "src/ui/lesson/lesson_ingame_object.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "engine/framework/game/game_object_class.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/element/ui_text_element.h"
#include "engine/ui/sprite/layer_controller.h"
#include "engine/ui/text/text_object.h"
#include "engine/ui/text/text_texture.h"
#include "src/network/platform/input_config.h"
#include "src/system/input.h"
#include "src/system/win/input_win.h"
#include "src/ui/lesson/lesson_guide_rules.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;

constexpr const char* kIngameProject = "ui_lesson_ingame";
constexpr const char* kIngameScene = "ui_lesson_ingame";
// A try problem shows its own window, a scene of the same project.
constexpr const char* kIngameTryScene = "ui_lesson_ingame_02";
constexpr const char* kIngameTryGroup = "base_window";
constexpr uint8_t kIngamePriority = 60;
constexpr const char* kIngameGroup = "obj_window";
constexpr const char* kIngameMessage = "sysf_mess";
// The try window's message: the script's goal comes in where the player sees it.
constexpr const char* kIngameTryMessage = "sysf_message";
constexpr const char* kIngameKeysGroup = "lay_btn";
constexpr const char* kIngameNextArrowLayer = "lay_cmn_arrow";
constexpr uint16_t kIngameNextArrowId = 2 + LessonIngameObject::kMaxArrows;
// The key picture's layers follow the arrows and the next mark.
constexpr uint16_t kIngameFirstKeyId = kIngameNextArrowId + 1;
constexpr const char* kIngameLightOn = "act_on";
constexpr const char* kIngameLightOff = "act_off";

// What a keyboard-and-mouse key shows: nothing written, a fixed key's name (a glyph of the key
// names table) or the key the key set assigns to an action's slot. The text key stands where
// the set names no key.
enum class KeyLabelSource : uint8_t { kNone, kGlyph, kAction };
struct IngameKeyboardLayer {
    const char* cast;
    const char* textElement;
    KeyLabelSource source;
    uint32_t number;  // the glyph or the action
    uint32_t slot;
    const char* ownText;
    int32_t arrowCrop;  // the arrow keys' mark, -1 for the others
};
constexpr IngameKeyboardLayer kIngameKeyboardLayers[LessonIngameObject::kKeyboardLayers] = {
    {"mouse", nullptr, KeyLabelSource::kNone, 0, 0, nullptr, -1},
    {"keyboard_arrow_up", nullptr, KeyLabelSource::kNone, 0, 0, nullptr, 0},
    {"keyboard_arrow_l", nullptr, KeyLabelSource::kNone, 0, 0, nullptr, 2},
    {"keyboard_arrow_r", nullptr, KeyLabelSource::kNone, 0, 0, nullptr, 3},
    {"keyboard_arrow_down", nullptr, KeyLabelSource::kNone, 0, 0, nullptr, 1},
    {"keyboard_s1", "sysf_keyboard_s", KeyLabelSource::kAction, 8, 0, "lesson_key_skill_1", -1},
    {"keyboard_s2", "sysf_keyboard_s", KeyLabelSource::kAction, 9, 0, "lesson_key_skill_2", -1},
    {"keyboard_s3", "sysf_keyboard_s", KeyLabelSource::kAction, 10, 0, "lesson_key_skill_3", -1},
    {"keyboard_s4", "sysf_keyboard_s", KeyLabelSource::kAction, 5, 0, "lesson_key_turn_l", -1},
    {"keyboard_s5", "sysf_keyboard_s", KeyLabelSource::kAction, 4, 0, "lesson_key_turn_r", -1},
    {"keyboard_s6", "sysf_keyboard_s", KeyLabelSource::kAction, 6, 0, "lesson_key_hold", -1},
    {"keyboard_s7", "sysf_keyboard_s", KeyLabelSource::kAction, 3, 1, "lesson_key_skill", -1},
    {"keyboard_m1", "sysf_keyboard_m", KeyLabelSource::kGlyph, 1, 0, "lesson_key_shift", -1},
    {"keyboard_m2", "sysf_keyboard_m", KeyLabelSource::kGlyph, 2, 0, "lesson_key_ctrl", -1},
    {"keyboard_l1", "sysf_keyboard_l", KeyLabelSource::kGlyph, 3, 0, "lesson_key_space", -1},
};
constexpr const char* kIngameArrowCast = "arrow";
constexpr uint32_t kIngameFeedOff = 0;
// The guide text comes in letter by letter at one and a half times the text casts' usual pace
// of twenty letters a second.
constexpr float kIngameDefaultFeedSpeed = 20.0f;
constexpr float kIngameFeedSpeedFactor = 1.5f;
constexpr float kIngameFeedSpeed = kIngameDefaultFeedSpeed * kIngameFeedSpeedFactor;
constexpr const char* kIngameCategoryTitles[] = {"gumo_title", "mix_title", "klot_title", "skill_title"};
// The skill battle's lessons show the pad's triggers, the others its shoulder buttons.
constexpr uint8_t kSkillBattleCategory = 3;
constexpr const char* kIngameShoulderPatterns[LessonIngameObject::kShoulderLayers] = {"PRM_l", "PRM_r"};
constexpr const char* kIngameTriggerPatterns[LessonIngameObject::kShoulderLayers] = {"PRM_l2", "PRM_r2"};
constexpr const char* kIngameShoulderCasts[LessonIngameObject::kShoulderLayers] = {"%s_l", "%s_r"};
constexpr const char* kIngameArrowAnimations[] = {"loop_up", "loop_down", "loop_left", "loop_right"};
// The guide casts of a try's window: shown while the problem's guide may be asked for.
constexpr const char* kIngameTryGuideCasts[] = {"guide_window", "guide_button", "sysf_guide", "sysf_press"};
// The try window's difficulty stars, "level01" to "level03": a reached one shows its second crop.
constexpr int32_t kIngameTryStars = 3;
constexpr int32_t kIngameStarReached = 1;
// The device kind a device-change message names for the keyboard and mouse.
constexpr uint32_t kKeyboardDevice = 1;

std::string PlatformCast(const char* format, int32_t number = 0) {
    std::array<char, 32> name{};
    std::snprintf(name.data(), name.size(), format, lesson_guide::PlatformWord(lesson_guide::kPlatformIndex), number);
    return name.data();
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
    std::string adjusted = lesson_guide::KeyForDevice(key, keyboard);
    if (adjusted == key) return false;
    key = std::move(adjusted);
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
    const bool lesson = level_ != kTryLevel;
    window_ = lesson ? layers::MakeLayer(sprite_, kIngameScene, kIngameGroup, 0, true)
                     : layers::MakeLayer(sprite_, kIngameTryScene, kIngameTryGroup, 0, true);
    for (uint32_t i = 0; i < kMaxArrows; ++i) {
        std::array<char, 16> name{};
        std::snprintf(name.data(), name.size(), "arrow%02u", i);
        arrows_[i] = layers::MakeLayer(sprite_, kIngameScene, name.data(), static_cast<uint16_t>(2 + i), false);
    }
    if (lesson) {
        keys_ = layers::MakeLayer(sprite_, kIngameScene, kIngameKeysGroup, 1, true);
        nextArrow_ = layers::MakeLayer(sprite_, kIngameScene, kIngameNextArrowLayer, kIngameNextArrowId, false);
        BindKeyPicture();
    }
    composition_ = layers::MakeComposition(this, sprite_);
    if (composition_ != nullptr) composition_->StartElements();
    lesson ? SetUpLesson() : SetUpTry();
}

// The keys are layers of their own, shown in the key picture by reference casts.
void LessonIngameObject::BindKeyPicture() {
    uint16_t id = kIngameFirstKeyId;
    for (uint32_t i = 0; i < kKeyboardLayers; ++i) {
        keyboardLayers_[i] = layers::MakeRefCastLayer(sprite_, keys_, kIngameKeyboardLayers[i].cast, id++);
    }
    for (int32_t i = 0; i < kButtonLayers; ++i) {
        padButtons_[static_cast<size_t>(i)] =
            layers::MakeRefCastLayer(sprite_, keys_, PlatformCast("%s_btn_%02d", i + 1).c_str(), id++);
    }
    for (uint32_t i = 0; i < kShoulderLayers; ++i) {
        shoulders_[i] = layers::MakeRefCastLayer(sprite_, keys_, PlatformCast(kIngameShoulderCasts[i]).c_str(), id++);
    }
    directionKey_ = layers::MakeRefCastLayer(sprite_, keys_, PlatformCast("%s_key_01").c_str(), id++);
}

void LessonIngameObject::SetUpLesson() {
    layers::PlaySequence(window_, "in", "loop");
    layers::PlaySequence(keys_, "in", "loop");
    layers::ApplyPattern(keys_, keyboard_ ? "PRM_keyboard" : "PRM_gp");
    // Every key starts unlit; the arrow keys show their arrows.
    for (uint32_t i = 0; i < kKeyboardLayers; ++i) {
        rk::ui::LayerController* key = keyboardLayers_[i];
        layers::ApplyPattern(key, kIngameLightOff);
        const int32_t crop = kIngameKeyboardLayers[i].arrowCrop;
        if (key != nullptr && crop >= 0) (void)key->SetCastCropIndex(kIngameArrowCast, 0, crop);
    }
    for (int32_t i = 0; i < kButtonLayers; ++i) {
        rk::ui::LayerController* button = padButtons_[static_cast<size_t>(i)];
        layers::ApplyPattern(button, kIngameLightOff);
        layers::PlaySequence(button, "in", "loop");
        layers::ApplyPattern(button, lesson_guide::FaceButtonPattern(lesson_guide::kPlatformIndex, i));
    }
    const bool triggers = category_ == kSkillBattleCategory;
    for (uint32_t i = 0; i < kShoulderLayers; ++i) {
        layers::ApplyPattern(shoulders_[i], kIngameLightOff);
        layers::Play(shoulders_[i], "in");
        layers::ApplyPattern(shoulders_[i], triggers ? kIngameTriggerPatterns[i] : kIngameShoulderPatterns[i]);
    }
    // No direction is named yet: the pad's light has nothing to show.
    layers::ApplyPattern(directionKey_, kIngameLightOff);
    layers::Play(directionKey_, kIngameLightOn);
    WriteKeyLabels();
    layers::SetTextIn(composition_, kIngameGroup, "sysf_category", CategoryTitleKey(category_));
    layers::SetTextIn(composition_, kIngameGroup, "sysf_level", LevelKey(level_).c_str());
    layers::SetTextIn(composition_, kIngameGroup, kIngameMessage, "");
    layers::Play(nextArrow_, "loop");
    layers::ApplyPattern(nextArrow_, "PRM_next");
    ShowNextArrow(false);
}

void LessonIngameObject::SetUpTry() {
    layers::PlaySequence(window_, "in", "loop");
    layers::ApplyPattern(window_, keyboard_ ? "PRM_keyboard" : "PRM_gamepad");
    WriteTryTexts();
    if (setup_ == 0) ShowGuideWindow(false);
}

// The blob and the four-block games have try problems; another category leaves the texts empty.
void LessonIngameObject::WriteTryTexts() {
    const lesson_guide::TryWindowTexts texts =
        lesson_guide::TryWindowFor(category_, number_, lesson_guide::TryGuideIndex(category_, number_),
                                   lesson_guide::TryDifficulty(category_, number_));
    layers::SetTextIn(composition_, kIngameTryGroup, "sysf_school_category_font", texts.title.c_str());
    layers::SetTextIn(composition_, kIngameTryGroup, "sysf_level_category_font", LevelKey(kTryLevel).c_str());
    layers::SetTextIn(composition_, kIngameTryGroup, "sysf_guide", "gumo_problem_help00");
    layers::SetTextIn(composition_, kIngameTryGroup, "sysf_press", "gumo_problem_help01");
    layers::SetTextIn(composition_, kIngameTryGroup, kIngameTryMessage, texts.guide.c_str());
    layers::SetTextIn(composition_, kIngameTryGroup, "sysf_title", texts.problemTitle.c_str());
    // The number cast shows a layer of its own, whose text takes the number.
    if (auto* number = composition_ != nullptr ? dynamic_cast<rk::ui::UITextElement*>(
                                                     composition_->FindElementIn("try_num_normal", "sysf_try_num"))
                                               : nullptr) {
        number->SetLiteralText(texts.number);
    }
    for (int32_t star = 1; star <= std::min(texts.litLevels, kIngameTryStars) && window_ != nullptr; ++star) {
        std::array<char, 16> cast{};
        std::snprintf(cast.data(), cast.size(), "level%02d", star);
        (void)window_->SetCastCropIndex(cast.data(), 0, kIngameStarReached);
    }
}

rk::ui::UITextElement* LessonIngameObject::GuideTextElement() const {
    if (composition_ == nullptr) return nullptr;
    const bool lesson = level_ != kTryLevel;
    return dynamic_cast<rk::ui::UITextElement*>(
        composition_->FindElementIn(lesson ? kIngameGroup : kIngameTryGroup, lesson ? kIngameMessage : kIngameTryMessage));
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
    for (uint32_t i = 0; i < kKeyboardLayers; ++i) {
        const IngameKeyboardLayer& key = kIngameKeyboardLayers[i];
        std::string label;
        bool found = false;
        if (key.source == KeyLabelSource::kGlyph) found = Input::GetKeyAssignGlyph(&label, key.number);
        if (key.source == KeyLabelSource::kAction) {
            found = Input::GetKeyAssignLabel(&label, key.number, key.slot, config.keySet);
        }
        if (!found) label.clear();
        keyLabels_[i] = label;
        if (key.textElement == nullptr || composition_ == nullptr) continue;
        // The key's own text stands until a label replaces it; a key set without this key
        // brings the own text back.
        auto* text = dynamic_cast<rk::ui::UITextElement*>(composition_->FindElementIn(key.cast, key.textElement));
        if (text == nullptr) continue;
        label.empty() ? text->SetText(key.ownText) : text->SetLiteralText(label);
    }
}

rk::ui::LayerController* LessonIngameObject::KeyboardLayer(std::string_view cast) const {
    for (uint32_t i = 0; i < kKeyboardLayers; ++i) {
        if (cast == kIngameKeyboardLayers[i].cast) return keyboardLayers_[i];
    }
    return nullptr;
}

void LessonIngameObject::LightKeyboardKeys(const char* const* casts, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) layers::Play(KeyboardLayer(casts[i]), kIngameLightOn);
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

// The pad's direction lights its arm; the keyboard lights the keys of that move and the mouse
// makes the move it stands for.
void LessonIngameObject::ShowDirectionGuide(int32_t direction, std::string_view animation) {
    const lesson_guide::GuideLook look = lesson_guide::DirectionGuide(direction);
    if (look.lit.empty()) return;
    layers::ApplyPattern(directionKey_, look.keyPattern);
    layers::Play(directionKey_, animation);
    layers::Play(KeyboardLayer("mouse"), look.mouse);
    LightKeyboardKeys(look.lit.data(), static_cast<uint32_t>(look.lit.size()));
}

void LessonIngameObject::ShowClickGuide(int32_t button, std::string_view animation) {
    const lesson_guide::GuideLook look = lesson_guide::ClickGuide(button);
    const int32_t layer = lesson_guide::FaceButtonLayer(lesson_guide::kPlatformIndex, button);
    if (layer < 0) return;
    layers::Play(padButtons_[static_cast<size_t>(layer)], animation);
    LightKeyboardKeys(look.lit.data(), static_cast<uint32_t>(look.lit.size()));
    if (look.mouse[0] != '\0') layers::Play(KeyboardLayer("mouse"), look.mouse);
}

void LessonIngameObject::ShowWheelGuide(std::string_view animation) {
    layers::Play(shoulders_[0], animation);
    constexpr const char* kLit[] = {"keyboard_s6", "keyboard_m1"};
    LightKeyboardKeys(kLit, 2);
    layers::Play(KeyboardLayer("mouse"), "click_wheel");
}

void LessonIngameObject::PlayGuideOn(std::string_view animation) {
    layers::Play(shoulders_[1], animation);
    constexpr const char* kLit[] = {"keyboard_s3"};
    LightKeyboardKeys(kLit, 1);
}

void LessonIngameObject::PlayButtonAnimation(int32_t layer, std::string_view animation) {
    if (layer < 0 || layer >= kButtonLayers) return;
    layers::Play(padButtons_[static_cast<size_t>(layer)], animation);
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
