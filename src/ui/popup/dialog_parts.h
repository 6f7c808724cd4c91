#pragma once
#include <cstdint>
#include <string_view>

namespace rk::game {
class GameObject;
}
namespace rk::fnd {
class Message;
}
namespace rk::ui {
class GOCUIComposition;
class GOCUICollider;
class LayerController;
}  // namespace rk::ui

// The layout parts the stand-alone dialogs share. Every helper takes a missing layer,
// composition or collider as "nothing to show": a dialog whose layout is not in the image
// still runs its rules, and its animations count as ended at once.
namespace app::ui::dialog_parts {

// The dialogs update in the first step phase, with the screens they open over.
inline constexpr uint8_t kFirstUpdatePhase = 0x1;

inline constexpr const char* kCueCursor = "se_sys05_cursor";
inline constexpr const char* kCueDecide = "se_sys02_decide";
inline constexpr const char* kCueCancel = "se_sys03_cancel";

// The cues a dialog played, counted so that its owner (and a test) can tell what was heard.
struct SoundCounts {
    uint32_t cursor = 0;
    uint32_t decide = 0;
    uint32_t cancel = 0;
};
// Plays the cue through the sound front end (when there is one) and counts it.
void PlayCue(SoundCounts& counts, const char* cue);

void Play(rk::ui::LayerController* layer, std::string_view animation);
void SetVisible(rk::ui::LayerController* layer, bool visible);
void SetCastVisible(rk::ui::LayerController* layer, const char* cast, bool visible);
[[nodiscard]] bool IsVisible(const rk::ui::LayerController* layer);
[[nodiscard]] bool IsEnded(const rk::ui::LayerController* layer);
[[nodiscard]] bool IsCurrent(const rk::ui::LayerController* layer, std::string_view animation);

// A disabled collider when the game has a UI collision world; null otherwise.
[[nodiscard]] rk::ui::GOCUICollider* MakeCollider(rk::game::GameObject* owner);
// A quad hit shape on the layer's cast whose user value is `kind`; false without the cast.
bool AddCastShape(rk::ui::GOCUICollider* collider, rk::ui::LayerController* layer, const char* cast, uint32_t kind);
void SetColliderEnabled(rk::ui::GOCUICollider* collider, bool enabled);
// The pointer message of the collision world (hover gained or tap) and its shape's kind;
// false for any other message.
[[nodiscard]] bool ReadPointerKind(const rk::fnd::Message& message, uint32_t* messageId, uint32_t* kind);

// The text key of the text element `element`, looked for inside the group `group` first
// (the layer's own copy; empty for none), then anywhere.
void SetText(rk::ui::GOCUIComposition* composition, std::string_view group, const char* element, const char* key);

// Literal words (a number) in the text element, found as SetText finds it.
void SetLiteral(rk::ui::GOCUIComposition* composition, std::string_view group, const char* element, std::string_view text);

}  // namespace app::ui::dialog_parts
