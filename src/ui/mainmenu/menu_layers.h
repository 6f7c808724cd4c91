#pragma once
#include <cstdint>
#include <string_view>

namespace rk::game {
class GameObject;
class GOCInput;
}  // namespace rk::game
namespace rk::fnd {
class Message;
}
namespace rk::ui {
class GOCSprite;
class GOCUIComposition;
class GOCUICollider;
class LayerController;
class ResOrvaniteProject;
}  // namespace rk::ui

namespace app::ui {

// The cues the menus play, counted per screen so that a caller can tell what was heard.
// The sound front end's serial of no effect.
inline constexpr uint32_t kNoMenuCue = 0xFFFFFFFFu;

struct MenuSoundCounts {
    uint32_t cursor = 0;
    uint32_t decide = 0;
    uint32_t cancel = 0;
    uint32_t refuse = 0;
    uint32_t start = 0;
    uint32_t chime = 0;
    // The effect the last cue started (kNoMenuCue when none played).
    uint32_t lastSerial = kNoMenuCue;
};

// The screen fade the menus come in and go out by, and its length.
inline constexpr uint8_t kMenuFadeScreen = 0;
inline constexpr uint16_t kMenuFadeFrames = 16;
// The menus and the dialogs over them update in the first step phase.
inline constexpr uint8_t kMenuUpdatePhase = 0x1;

inline constexpr const char* kCueCursor = "se_sys05_cursor";
inline constexpr const char* kCueDecide = "se_sys02_decide";
inline constexpr const char* kCueCancel = "se_sys03_cancel";
inline constexpr const char* kCueRefuse = "se_sys09_bubu";
inline constexpr const char* kCueStart = "se_sys07_start";
inline constexpr const char* kCueChime = "se_sys06_chime";

// Plays a cue by name through the sound front end (when there is one) and counts it; the
// play id, 0 without sound.
uint32_t PlayMenuCue(MenuSoundCounts& counts, const char* cue);
// A screen going away stops every sound effect and voice it may have left playing; the last
// cue it played (the sound of its leaving, played as the exit transition began) plays out.
void StopScreenSounds(const MenuSoundCounts& counts);

// The shape id of the collision world's pointer messages (entered, tapped); false for any
// other message.
[[nodiscard]] bool ReadPointerShape(const rk::fnd::Message& message, uint32_t* shape);

// Layout parts of the menus. Every helper takes a missing sprite, layer or composition as
// "nothing to show": a screen whose project is not in the image still runs its rules, and its
// animations count as ended at once.
namespace menu_layers {

[[nodiscard]] rk::ui::GOCSprite* MakeSprite(rk::game::GameObject* owner, const char* project, uint8_t drawPriority);
[[nodiscard]] rk::ui::GOCSprite* MakeSpriteOf(rk::game::GameObject* owner, rk::ui::ResOrvaniteProject* project,
                                              uint8_t drawPriority);
// The controller of the named layer in the named scene (any scene for null), made visible
// or hidden.
[[nodiscard]] rk::ui::LayerController* MakeLayer(rk::ui::GOCSprite* sprite, const char* scene, const char* layer,
                                                 uint16_t id, bool visible);
// The controller of the layer a reference cast of `parent` shows.
[[nodiscard]] rk::ui::LayerController* MakeRefCastLayer(rk::ui::GOCSprite* sprite, rk::ui::LayerController* parent,
                                                        const char* castName, uint16_t id);
[[nodiscard]] rk::ui::GOCUIComposition* MakeComposition(rk::game::GameObject* owner, rk::ui::GOCSprite* sprite);
// A collider when the game has a UI collision world, disabled; null otherwise.
[[nodiscard]] rk::ui::GOCUICollider* MakeCollider(rk::game::GameObject* owner);
// A hit shape on a cast of the layer whose user value is `id`; false when there is no cast.
bool AddCastShape(rk::ui::GOCUICollider* collider, rk::ui::LayerController* layer, const char* cast, uint32_t id);
void SetColliderEnabled(rk::ui::GOCUICollider* collider, bool enabled);

// An input component of the player with `names` bound to slots 0.., enabled or not.
[[nodiscard]] rk::game::GOCInput* MakeInput(rk::game::GameObject* owner, const char* const* names, uint32_t count,
                                            bool enabled);
void SetInputEnabled(rk::game::GOCInput* input, bool enabled);
// Bit n set: the action of slot n was pressed this frame.
[[nodiscard]] uint32_t PressedSlots(const rk::game::GOCInput* input);

void SetText(rk::ui::GOCUIComposition* composition, const char* element, const char* key);
// The element of that name inside the group `group`.
void SetTextIn(rk::ui::GOCUIComposition* composition, const char* group, const char* element, const char* key);
// The element looked for inside `group` first (a layer's own copy), then anywhere.
void SetTextPreferIn(rk::ui::GOCUIComposition* composition, std::string_view group, const char* element,
                     const char* key);
// Literal words (a number) in the element, found as SetTextPreferIn finds it.
void SetLiteralPreferIn(rk::ui::GOCUIComposition* composition, std::string_view group, const char* element,
                        std::string_view text);
void Play(rk::ui::LayerController* layer, std::string_view animation);
// Clears the queue and plays `first` then `second`.
void PlaySequence(rk::ui::LayerController* layer, std::string_view first, std::string_view second);
// A static pattern: the animation's first frame, without changing what runs.
void ApplyPattern(rk::ui::LayerController* layer, std::string_view pattern);
void SetVisible(rk::ui::LayerController* layer, bool visible);
void SetCastVisible(rk::ui::LayerController* layer, const char* cast, bool visible);
[[nodiscard]] bool IsVisible(const rk::ui::LayerController* layer);
[[nodiscard]] bool IsEnded(const rk::ui::LayerController* layer);
[[nodiscard]] bool IsCurrent(const rk::ui::LayerController* layer, std::string_view animation);

}  // namespace menu_layers

}  // namespace app::ui
