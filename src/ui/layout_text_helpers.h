#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace rk::game {
class GameObject;
}
namespace rk::ui {
class GOCUIComposition;
class LayerController;
class UITextElement;
}  // namespace rk::ui
namespace Platform {
struct InputConfig;
}

// Free helpers with which screens put texts, player labels and key images into their
// layouts. A helper whose element is missing, or is not a text element, does nothing.

// The text element of a composition's group ("" for none) or of a game object's composition.
[[nodiscard]] rk::ui::UITextElement* FindTextCast(const rk::ui::GOCUIComposition* composition,
                                                                std::string_view group, std::string_view name);
[[nodiscard]] rk::ui::UITextElement* FindSceneTextElement(rk::game::GameObject* object, std::string_view group,
                                                          std::string_view name);
[[nodiscard]] rk::ui::UITextElement* FindSceneTextElementByName(rk::game::GameObject* object, std::string_view name);

void SetCompositionLiteralText(const rk::ui::GOCUIComposition* composition, std::string_view group,
                               std::string_view name, std::string_view text);
void SetNamedElementLiteralText(const rk::ui::GOCUIComposition* composition, std::string_view name,
                                std::string_view text);
void SetSceneLiteralText(rk::game::GameObject* object, std::string_view group, std::string_view name,
                         std::string_view text);
void SetSceneLiteralTextByName(rk::game::GameObject* object, std::string_view name, std::string_view text);
// A string object's UTF-8 text, shown as it stands.
void SetCompositionTextString(const rk::ui::GOCUIComposition* composition, std::string_view group,
                              std::string_view name, const std::string& text);
void SetSceneTextString(rk::game::GameObject* object, std::string_view group, std::string_view name,
                        const std::string& text);
void SetCompositionTextKey(const rk::ui::GOCUIComposition* composition, std::string_view group, std::string_view name,
                           std::string_view key);
void SetCompositionTextKeyByName(const rk::ui::GOCUIComposition* composition, std::string_view name,
                                 std::string_view key);
void SetSceneTextKey(rk::game::GameObject* object, std::string_view group, std::string_view name,
                     std::string_view key);
void SetSceneTextKeyByName(rk::game::GameObject* object, std::string_view name, std::string_view key);
void SetCompositionTextVariableInGroup(const rk::ui::GOCUIComposition* composition, std::string_view group,
                                       std::string_view name, std::string_view variable, std::string_view value);
void SetSceneTextVariable(rk::game::GameObject* object, std::string_view group, std::string_view name,
                          std::string_view variable, std::string_view value);
void SetCompositionTextVariable(rk::game::GameObject* object, std::string_view name, std::string_view variable,
                                std::string_view value);
void SetCompositionTextVariableKey(rk::game::GameObject* object, std::string_view group, std::string_view name,
                                  std::string_view variable, std::string_view key);
// The variable first, then the key that shows it.
void SetCompositionTextKeyWithVariable(const rk::ui::GOCUIComposition* composition, std::string_view group,
                                       std::string_view name, std::string_view key, std::string_view variable,
                                       std::string_view value);
void SetSceneTextKeyWithVariable(rk::game::GameObject* object, std::string_view group, std::string_view name,
                                 std::string_view key, std::string_view variable, std::string_view value);
void SetSceneTextKeyByNameWithVariable(rk::game::GameObject* object, std::string_view name, std::string_view key,
                                       std::string_view variable, std::string_view value);
void SetCompositionTextKeyWithVariableKey(const rk::ui::GOCUIComposition* composition, std::string_view group,
                                          std::string_view name, std::string_view key, std::string_view variable,
                                          std::string_view variableKey);
void SetSceneTextKeyWithVariableKey(rk::game::GameObject* object, std::string_view group, std::string_view name,
                                    std::string_view key, std::string_view variable, std::string_view variableKey);
void SetElementTextKeyWithVariableKey(rk::game::GameObject* object, std::string_view name, std::string_view key,
                                      std::string_view variable, std::string_view variableKey);

// The number label of a player: "com_num0N" with number - 1 for a computer numbered 1..7,
// "player_num0N" for a person numbered 0..7; empty (no label) otherwise.
[[nodiscard]] std::string PlayerNumberLabelKey(uint8_t number, bool computer);
void SetCompositionPlayerNameText(uint8_t number, bool computer, const rk::ui::GOCUIComposition* composition,
                                  std::string_view group, std::string_view name);
// A computer's label number among the match's players: the count of players from the first
// that have a computer, up to and including the first whose computer is this player's; 0 for
// a person or a player outside the match.
[[nodiscard]] uint8_t ComputerLabelNumber(uint32_t player);
// The label a match player goes by on the match's plates: its computer's number among the
// match's computers, or the person's player number.
[[nodiscard]] std::string MatchPlayerLabelKey(uint32_t player);

// What a player's name plate shows: the person's name as it stands (literal) or a text key;
// empty for no label. Replays label computers by their recorded number and the eight-player
// set-up's people by their slot; a person without a name shows "player_num0N" (N up to 7);
// a computer its "com_num0N" counted over the match's computers.
struct PlayerNameLabel {
    std::string text;
    bool literal = false;
};
[[nodiscard]] PlayerNameLabel GetPlayerNameLabel(uint8_t player);
// The replay's label key of a player (only while a replay is viewed); false when it has none.
bool GetReplayPlayerLabelKey(uint8_t player, std::string* key);
bool SetReplayPlayerLabel(uint8_t player, rk::ui::UITextElement* element);
void SetPlayerNameText(uint8_t player, rk::ui::UITextElement* element);
void SetCompositionPlayerName(uint8_t player, const rk::ui::GOCUIComposition* composition, std::string_view group,
                              std::string_view name);
// A computer's label as SetPlayerNameText gives it; a person is "player_num_sub00" when it is
// the local player of an internet session or, offline, the only person of the match, else its
// number label.
[[nodiscard]] std::string PlayerNameKeyWithSub(uint8_t player);
void SetCompositionPlayerNameTextWithSub(uint8_t player, const rk::ui::GOCUIComposition* composition,
                                         std::string_view group, std::string_view name);
// Side 1 (the boss of a boss battle) shows the boss character's name; any other side the
// local player's label.
inline constexpr uint32_t kBossSide = 1;
void SetLocalPlayerNameText(uint32_t side, rk::ui::UITextElement* element);
void SetCompositionLocalPlayerName(uint32_t side, const rk::ui::GOCUIComposition* composition, std::string_view group,
                                   std::string_view name);

// The pattern of the device the player last used, and the pad pattern names.
[[nodiscard]] const char* GetInputTypePattern();
[[nodiscard]] const char* GetInputDevicePatternName(uint32_t kind);
[[nodiscard]] const char* GetInputDevicePattern(uint32_t player);
[[nodiscard]] uint32_t GetPadKindCount();
// The pad a player's input reads, as the input layer maps it; `subIndex` (optional) takes the
// mapping's sub-index, -1 when it gave none. False without a pad to write or a mapping.
bool GetPlayerPadIndex(uint32_t player, uint32_t padCount, uint32_t* pad, int32_t* subIndex = nullptr);
// The first player slot 0..3 the input layer calls free; 255 when none. Without the input
// layer only slot 0 is free.
[[nodiscard]] uint8_t FindFirstFreePlayerSlot();
// "mydata_keyconfig_text01".."08" for actions 1..8, "..._text00" for any other.
[[nodiscard]] std::string GetKeyConfigTextKey(int32_t action);

// How a keyboard key is shown: a cropped image (arrows, mouse buttons) or its label in a
// square or a wide key.
struct KeyImage {
    const char* animation;
    const char* cast;
    int32_t crop;  // -1: the label is written into the text cast
};
// The table row of a key code; a code in no row shows as a plain key with its label.
[[nodiscard]] KeyImage FindKeyPattern(uint8_t keyCode);
// The image of a key: its row's crop, or the square key for a label shorter than two bytes
// and the wide key for a longer one.
[[nodiscard]] KeyImage ChooseKeyImage(uint8_t keyCode, std::string_view label);
// Shows on a keyboard key image the first key assigned to the action: the crop of an arrow or
// mouse button, or a key of the label's length with the label (the first assignment of the
// configuration's key set that has one) written under "<group>/cnt_all/" of the composition.
void SetActionKeyPattern(rk::ui::LayerController* layer, uint32_t action, const rk::ui::GOCUIComposition* composition,
                         std::string_view groupPath, const Platform::InputConfig& config);
// The same with the stored input configuration, or with the default one.
void ShowActionKeyPattern(rk::ui::LayerController* layer, uint32_t action, const rk::ui::GOCUIComposition* composition,
                          std::string_view groupPath);
void ShowDefaultActionKeyPattern(rk::ui::LayerController* layer, uint32_t action,
                                 const rk::ui::GOCUIComposition* composition, std::string_view groupPath);

// The text project a platform shows: the name itself (platform 0), the platform-1 variant of
// the name when such a text project exists (else the name), nothing for another platform.
inline constexpr uint32_t kPlainTextPlatform = 0;
inline constexpr uint32_t kVariantTextPlatform = 1;
void GetPlatformTextProjectName(std::string_view name, std::string* out, uint32_t platform);

// out = a x b for row-vector matrices.
void MultiplyMatrix4x4(float out[4][4], const float a[4][4], const float b[4][4]);
void SetPairToOne(uint32_t pair[2]);
