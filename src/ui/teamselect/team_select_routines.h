#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace rk::ui {
class GOCUIComposition;
class LayerController;
}  // namespace rk::ui

namespace app::ui::teamselect {

// Shows the layer and plays the animation, or the two one after the other, from a cleared
// queue; nothing without a layer or a name.
void PlayLayerAnimation(rk::ui::LayerController* layer, const char* name);
void PlayLayerAnimations(rk::ui::LayerController* layer, const char* first, const char* second);

// The three keyboard key pictures of a panel's skill keys, taken from the panel's layer with
// the next three reference ids (whether or not they exist), hidden, each showing the key of its
// skill's action (actions 8 to 10) from the stored key configuration.
inline constexpr uint32_t kKeyPatternLayerCount = 3;
inline constexpr uint32_t kFirstSkillKeyAction = 8;
using KeyPatternLayers = std::array<rk::ui::LayerController*, kKeyPatternLayerCount>;
void CreateKeyPatternLayers(rk::ui::LayerController* panelLayer, KeyPatternLayers& out, uint16_t& referenceId,
                            uint32_t side, const rk::ui::GOCUIComposition* composition);

// A character's round voice played as a sound effect by its cue name: the cue's id, 0 when
// the character has no such voice or nothing plays sounds.
uint32_t PlayPlateVoice(uint8_t character, bool variant);
// The character's team-decided voice in a voice slot (the panels pass their player index).
void PlayTeamDecideVoice(uint32_t voiceSlot, uint8_t character, bool variant);

// A member's picture from the team select's character pack over its placeholder in the
// composition's layout: each side's three members (side 0 the first three placeholders, side 1
// the next three), or for the boss battle each plate's three (plate p, member s: placeholder
// 1 + p + 3 s). False, with nothing changed, for a slot or plate past the third, a missing pack
// or picture, or a layout without the placeholder.
inline constexpr uint32_t kTeamPictureSlots = 3;
inline constexpr const char* kTeamPicturePack = "charaselect_1p2p";
[[nodiscard]] bool SetTeamCharacterImage(const rk::ui::GOCUIComposition* composition, uint8_t character, uint32_t slot,
                                         uint32_t side, bool skin);
[[nodiscard]] bool SetBossCharacterImage(const rk::ui::GOCUIComposition* composition, uint8_t character, uint32_t slot,
                                         uint32_t plate, bool skin);
// The placeholder a picture goes over (numbered from 1) and its name.
[[nodiscard]] std::string TeamPicturePlaceholder(uint32_t number);

}  // namespace app::ui::teamselect
