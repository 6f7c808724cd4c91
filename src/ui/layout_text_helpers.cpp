#include "src/ui/layout_text_helpers.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "engine/core/string/text_conversion.h"
#include "engine/framework/game/game_object.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/element/ui_text_element.h"
#include "engine/ui/orvanite/cast.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/network/platform/input_config.h"
#include "engine/ui/text/text_app_module.h"
#include "src/game/character_info.h"
#include "src/game/state/game_state.h"
#include "src/network/network_manager.h"
#include "src/system/input.h"

namespace {

constexpr uint32_t kMaxNumberedPlayer = 7;
constexpr uint16_t kComputerShift = 3;
constexpr uint16_t kComputerMask = 0xF;
constexpr int32_t kFirstKeyConfigAction = 1;
constexpr int32_t kLastKeyConfigAction = 8;
constexpr uint8_t kFreeSlotCandidates = 4;
constexpr int32_t kEightPlayerContext = 4;
constexpr int32_t kReplayLink = 3;
constexpr uint16_t kReplayNumberShift = 11;
constexpr uint16_t kReplayNumberMask = 0x7;
// A name plate holds at most 108 bytes of a name.
constexpr size_t kNameBytes = 108;
constexpr uint32_t kKeyAssignSlots = 3;
constexpr int32_t kKeyImageCropSlot = 0;
constexpr uint8_t kNoFreeSlot = 255;
constexpr const char* kOnlyPersonKey = "player_num_sub00";
constexpr const char* kVariantTextSuffix = "_pc";

const rk::ui::GOCUIComposition* CompositionOf(rk::game::GameObject* object) {
    if (object == nullptr) return nullptr;
    return static_cast<const rk::ui::GOCUIComposition*>(
        object->GetComponent(rk::ui::GOCUIComposition::GetStaticClass()));
}

rk::ui::UITextElement* FindByName(const rk::ui::GOCUIComposition* composition, std::string_view name) {
    if (composition == nullptr) return nullptr;
    return dynamic_cast<rk::ui::UITextElement*>(composition->FindElement(name));
}

uint32_t ComputerOf(const GameState::PlayerSetup& setup) { return (setup.control >> kComputerShift) & kComputerMask; }

bool IsEightPlayerMatch() { return GameState::Get().matchSettings.playContext == kEightPlayerContext; }

// The eight-player slot of a player index: the slot its settings give it.
uint8_t EightPlayerSlot(uint8_t player) {
    const GameState::GameSetting8P& block = GameState::Get().gameSetting8P;
    return player < std::size(block.playerBytes) ? block.playerBytes[player] : player;
}

// The setup of a player and the number its label counts from.
struct PlayerSeat {
    const GameState::PlayerSetup* setup;
    uint8_t number;
};
PlayerSeat SeatOf(uint8_t player, bool eight) {
    GameState& state = GameState::Get();
    if (eight) {
        const uint8_t slot = EightPlayerSlot(player);
        const uint32_t index = slot;
        return {GetPlayerSetup8P(&index), slot};
    }
    return {player < GameState::kPlayerCount ? &state.playerSetups[player] : nullptr, player};
}

uint32_t MatchPlayerCount(bool eight) {
    const GameState& state = GameState::Get();
    return eight ? state.gameSetting8P.playerCount
                 : std::min<uint32_t>(state.matchSettings.playerCount, GameState::kPlayerCount);
}

// Computers counted from player 0 up to the first whose computer is this one's.
uint8_t CountComputersUpTo(uint32_t computer, bool eight) {
    uint8_t number = 0;
    for (uint32_t p = 0; p < MatchPlayerCount(eight); ++p) {
        const GameState::PlayerSetup* setup = SeatOf(static_cast<uint8_t>(p), eight).setup;
        const uint32_t other = setup != nullptr ? ComputerOf(*setup) : 0;
        if (other == 0) continue;
        ++number;
        if (other == computer) break;
    }
    return number;
}

struct KeyRow {
    uint8_t codeA;
    uint8_t codeB;
    KeyImage image;
};

constexpr KeyImage kSquareKey{"PRM_keyboard_squ", "sysf_keyboard_s", -1};
constexpr KeyImage kWideKey{"PRM_keyboard_rec", "sysf_keyboard_m", -1};
constexpr uint32_t kPlainKeyRow = 8;

// Searched in order; a code of 0 (no key assigned) meets the Space row first.
constexpr std::array<KeyRow, 18> kKeyRows = {{
    {0x1C, 0x9C, kWideKey},
    {0x39, 0x00, kWideKey},
    {0x2A, 0x36, kWideKey},
    {0x1D, 0x9D, kWideKey},
    {0xC8, 0x00, {"PRM_keyboard_arrow", "keyboard_arrow", 0}},
    {0xD0, 0x00, {"PRM_keyboard_arrow", "keyboard_arrow", 1}},
    {0xCB, 0x00, {"PRM_keyboard_arrow", "keyboard_arrow", 2}},
    {0xCD, 0x00, {"PRM_keyboard_arrow", "keyboard_arrow", 3}},
    {0x00, 0x00, kSquareKey},
    {0xFE, 0x00, {"PRM_mouse", "mouse", 0}},
    {0xFF, 0x00, {"PRM_mouse", "mouse", 1}},
    {0xFB, 0xF8, {"PRM_mouse", "mouse", 2}},
    {0xFC, 0xF9, {"PRM_mouse", "mouse", 3}},
    {0xFD, 0xFA, {"PRM_mouse", "mouse", 4}},
    {0xF7, 0x00, {"PRM_mouse", "mouse", 5}},
    {0xF6, 0x00, {"PRM_mouse", "mouse", 6}},
    {0xF2, 0xF3, {"PRM_mouse", "mouse", 7}},
    {0xF4, 0xF5, {"PRM_mouse", "mouse", 8}},
}};

}  // namespace

rk::ui::UITextElement* FindTextCast(const rk::ui::GOCUIComposition* composition, std::string_view group,
                                                  std::string_view name) {
    if (composition == nullptr) return nullptr;
    return dynamic_cast<rk::ui::UITextElement*>(composition->FindElementIn(group, name));
}

rk::ui::UITextElement* FindSceneTextElement(rk::game::GameObject* object, std::string_view group,
                                            std::string_view name) {
    return FindTextCast(CompositionOf(object), group, name);
}

rk::ui::UITextElement* FindSceneTextElementByName(rk::game::GameObject* object, std::string_view name) {
    return FindByName(CompositionOf(object), name);
}

namespace {

void ApplyLiteral(rk::ui::UITextElement* element, std::string_view text) {
    if (element != nullptr) element->SetLiteralText(text);
}
void ApplyKey(rk::ui::UITextElement* element, std::string_view key) {
    if (element != nullptr) element->SetText(key);
}
void ApplyVariable(rk::ui::UITextElement* element, std::string_view variable, std::string_view value) {
    if (element != nullptr) element->SetVariable(variable, value);
}
void ApplyVariableKey(rk::ui::UITextElement* element, std::string_view variable, std::string_view key) {
    if (element != nullptr) element->SetVariableKey(variable, key);
}
void ApplyKeyWithVariable(rk::ui::UITextElement* element, std::string_view key, std::string_view variable,
                          std::string_view value) {
    ApplyVariable(element, variable, value);
    ApplyKey(element, key);
}
void ApplyKeyWithVariableKey(rk::ui::UITextElement* element, std::string_view key, std::string_view variable,
                             std::string_view variableKey) {
    ApplyVariableKey(element, variable, variableKey);
    ApplyKey(element, key);
}

}  // namespace

void SetCompositionLiteralText(const rk::ui::GOCUIComposition* composition, std::string_view group,
                               std::string_view name, std::string_view text) {
    ApplyLiteral(FindTextCast(composition, group, name), text);
}
void SetNamedElementLiteralText(const rk::ui::GOCUIComposition* composition, std::string_view name,
                                std::string_view text) {
    ApplyLiteral(FindByName(composition, name), text);
}
void SetSceneLiteralText(rk::game::GameObject* object, std::string_view group, std::string_view name,
                         std::string_view text) {
    ApplyLiteral(FindSceneTextElement(object, group, name), text);
}
void SetSceneLiteralTextByName(rk::game::GameObject* object, std::string_view name, std::string_view text) {
    ApplyLiteral(FindSceneTextElementByName(object, name), text);
}
void SetCompositionTextString(const rk::ui::GOCUIComposition* composition, std::string_view group,
                              std::string_view name, const std::string& text) {
    ApplyLiteral(FindTextCast(composition, group, name), text);
}
void SetSceneTextString(rk::game::GameObject* object, std::string_view group, std::string_view name,
                        const std::string& text) {
    ApplyLiteral(FindSceneTextElement(object, group, name), text);
}
void SetCompositionTextKey(const rk::ui::GOCUIComposition* composition, std::string_view group, std::string_view name,
                           std::string_view key) {
    ApplyKey(FindTextCast(composition, group, name), key);
}
void SetCompositionTextKeyByName(const rk::ui::GOCUIComposition* composition, std::string_view name,
                                 std::string_view key) {
    ApplyKey(FindByName(composition, name), key);
}
void SetSceneTextKey(rk::game::GameObject* object, std::string_view group, std::string_view name,
                     std::string_view key) {
    ApplyKey(FindSceneTextElement(object, group, name), key);
}
void SetSceneTextKeyByName(rk::game::GameObject* object, std::string_view name, std::string_view key) {
    ApplyKey(FindSceneTextElementByName(object, name), key);
}
void SetCompositionTextVariableInGroup(const rk::ui::GOCUIComposition* composition, std::string_view group,
                                       std::string_view name, std::string_view variable, std::string_view value) {
    ApplyVariable(FindTextCast(composition, group, name), variable, value);
}
void SetSceneTextVariable(rk::game::GameObject* object, std::string_view group, std::string_view name,
                          std::string_view variable, std::string_view value) {
    ApplyVariable(FindSceneTextElement(object, group, name), variable, value);
}
void SetCompositionTextVariable(rk::game::GameObject* object, std::string_view name, std::string_view variable,
                                std::string_view value) {
    ApplyVariable(FindSceneTextElementByName(object, name), variable, value);
}
void SetCompositionTextVariableKey(rk::game::GameObject* object, std::string_view group, std::string_view name,
                                   std::string_view variable, std::string_view key) {
    ApplyVariableKey(FindSceneTextElement(object, group, name), variable, key);
}
void SetCompositionTextKeyWithVariable(const rk::ui::GOCUIComposition* composition, std::string_view group,
                                       std::string_view name, std::string_view key, std::string_view variable,
                                       std::string_view value) {
    ApplyKeyWithVariable(FindTextCast(composition, group, name), key, variable, value);
}
void SetSceneTextKeyWithVariable(rk::game::GameObject* object, std::string_view group, std::string_view name,
                                 std::string_view key, std::string_view variable, std::string_view value) {
    ApplyKeyWithVariable(FindSceneTextElement(object, group, name), key, variable, value);
}
void SetSceneTextKeyByNameWithVariable(rk::game::GameObject* object, std::string_view name, std::string_view key,
                                       std::string_view variable, std::string_view value) {
    ApplyKeyWithVariable(FindSceneTextElementByName(object, name), key, variable, value);
}
void SetCompositionTextKeyWithVariableKey(const rk::ui::GOCUIComposition* composition, std::string_view group,
                                          std::string_view name, std::string_view key, std::string_view variable,
                                          std::string_view variableKey) {
    ApplyKeyWithVariableKey(FindTextCast(composition, group, name), key, variable, variableKey);
}
void SetSceneTextKeyWithVariableKey(rk::game::GameObject* object, std::string_view group, std::string_view name,
                                    std::string_view key, std::string_view variable, std::string_view variableKey) {
    ApplyKeyWithVariableKey(FindSceneTextElement(object, group, name), key, variable, variableKey);
}
void SetElementTextKeyWithVariableKey(rk::game::GameObject* object, std::string_view name, std::string_view key,
                                      std::string_view variable, std::string_view variableKey) {
    ApplyKeyWithVariableKey(FindSceneTextElementByName(object, name), key, variable, variableKey);
}

std::string PlayerNumberLabelKey(uint8_t number, bool computer) {
    char key[32] = {};
    if (computer) {
        if (number < 1 || number > kMaxNumberedPlayer) return {};
        std::snprintf(key, sizeof(key), "com_num0%d", number - 1);
    } else {
        if (number > kMaxNumberedPlayer) return {};
        std::snprintf(key, sizeof(key), "player_num0%d", number);
    }
    return key;
}

void SetCompositionPlayerNameText(uint8_t number, bool computer, const rk::ui::GOCUIComposition* composition,
                                  std::string_view group, std::string_view name) {
    const std::string key = PlayerNumberLabelKey(number, computer);
    if (!key.empty()) SetCompositionTextKey(composition, group, name, key);
}

uint8_t ComputerLabelNumber(uint32_t player) {
    const GameState& state = GameState::Get();
    const uint32_t count = std::min<uint32_t>(state.matchSettings.playerCount, GameState::kPlayerCount);
    if (player >= count) return 0;
    const uint32_t computer = ComputerOf(state.playerSetups[player]);
    return computer != 0 ? CountComputersUpTo(computer, false) : 0;
}

std::string MatchPlayerLabelKey(uint32_t player) {
    const uint8_t computer = ComputerLabelNumber(player);
    return computer != 0 ? PlayerNumberLabelKey(computer, true) : PlayerNumberLabelKey(static_cast<uint8_t>(player), false);
}

bool GetReplayPlayerLabelKey(uint8_t player, std::string* key) {
    if (key == nullptr || GameState::Get().matchSettings.link != kReplayLink) return false;
    const PlayerSeat seat = SeatOf(player, IsEightPlayerMatch());
    if (seat.setup == nullptr) return false;
    const uint32_t computer = ComputerOf(*seat.setup);
    if (computer != 0) {
        const uint32_t recorded = (seat.setup->control >> kReplayNumberShift) & kReplayNumberMask;
        *key = PlayerNumberLabelKey(static_cast<uint8_t>(recorded != 0 ? recorded : computer), true);
        return !key->empty();
    }
    if (!IsEightPlayerMatch()) return false;
    *key = PlayerNumberLabelKey(seat.number, false);
    return !key->empty();
}

PlayerNameLabel GetPlayerNameLabel(uint8_t player) {
    PlayerNameLabel label;
    if (GetReplayPlayerLabelKey(player, &label.text)) return label;
    label.text.clear();
    const bool eight = IsEightPlayerMatch();
    const PlayerSeat seat = SeatOf(player, eight);
    if (seat.setup == nullptr) return label;
    const uint32_t computer = ComputerOf(*seat.setup);
    if (computer != 0) {
        label.text = PlayerNumberLabelKey(CountComputersUpTo(computer, eight), true);
        return label;
    }
    if (seat.setup->name[0] != 0) {
        char utf8[kNameBytes + 1] = {};
        qel::ut::WideToUtf8(utf8, seat.setup->name, sizeof(utf8));
        label.text = utf8;
        label.literal = true;
        return label;
    }
    label.text = PlayerNumberLabelKey(seat.number, false);
    return label;
}

bool SetReplayPlayerLabel(uint8_t player, rk::ui::UITextElement* element) {
    std::string key;
    if (element == nullptr || !GetReplayPlayerLabelKey(player, &key)) return false;
    element->SetText(key);
    return true;
}

void SetPlayerNameText(uint8_t player, rk::ui::UITextElement* element) {
    if (element == nullptr) return;
    const PlayerNameLabel label = GetPlayerNameLabel(player);
    if (label.text.empty()) return;
    if (label.literal) {
        element->SetLiteralText(label.text);
    } else {
        element->SetText(label.text);
    }
}

void SetCompositionPlayerName(uint8_t player, const rk::ui::GOCUIComposition* composition, std::string_view group,
                              std::string_view name) {
    SetPlayerNameText(player, FindTextCast(composition, group, name));
}

namespace {

bool IsOnlyPersonOfMatch(bool eight) {
    uint32_t people = 0;
    for (uint32_t p = 0; p < MatchPlayerCount(eight); ++p) {
        const GameState::PlayerSetup* setup = SeatOf(static_cast<uint8_t>(p), eight).setup;
        if (setup != nullptr && ComputerOf(*setup) == 0) ++people;
    }
    return people == 1;
}

}  // namespace

std::string PlayerNameKeyWithSub(uint8_t player) {
    const bool eight = IsEightPlayerMatch();
    const PlayerSeat seat = SeatOf(player, eight);
    if (seat.setup == nullptr) return {};
    const uint32_t computer = ComputerOf(*seat.setup);
    if (computer != 0) return PlayerNumberLabelKey(CountComputersUpTo(computer, eight), true);
    const app::net::NetworkManager* network = app::net::NetworkManager::GetInstance();
    const bool online = network != nullptr && network->IsInternetSession();
    const bool sub = online ? player == GetLocalPlayerIndex() : IsOnlyPersonOfMatch(eight);
    return sub ? kOnlyPersonKey : PlayerNumberLabelKey(seat.number, false);
}

void SetCompositionPlayerNameTextWithSub(uint8_t player, const rk::ui::GOCUIComposition* composition,
                                         std::string_view group, std::string_view name) {
    const std::string key = PlayerNameKeyWithSub(player);
    if (!key.empty()) SetCompositionTextKey(composition, group, name, key);
}

void SetLocalPlayerNameText(uint32_t side, rk::ui::UITextElement* element) {
    if (element == nullptr) return;
    if (side != kBossSide) {
        SetPlayerNameText(GetLocalPlayerIndex(), element);
        return;
    }
    const GameState::PlayerSetup* boss = GetSpecialPlayerSetup();
    std::string key;
    if (boss != nullptr && CharacterInfo::FormatCharacterNameKey(&key, boss->characterId)) element->SetText(key);
}

void SetCompositionLocalPlayerName(uint32_t side, const rk::ui::GOCUIComposition* composition, std::string_view group,
                                   std::string_view name) {
    SetLocalPlayerNameText(side, FindTextCast(composition, group, name));
}

void GetPlatformTextProjectName(std::string_view name, std::string* out, uint32_t platform) {
    if (out == nullptr) return;
    out->clear();
    if (platform == kPlainTextPlatform) {
        out->assign(name);
    } else if (platform == kVariantTextPlatform) {
        const std::string variant = std::string(name) + kVariantTextSuffix;
        out->assign(rk::ui::FindTextProject(variant) != nullptr ? variant : std::string(name));
    }
}

const char* GetInputTypePattern() {
    return Input::IsInitialized() && Input::GetLastInputDevice() ? "typ_keyboard" : "typ_gamepad";
}

const char* GetInputDevicePatternName(uint32_t kind) {
    switch (kind) {
        case 0: return "PRM_gamepad";
        case 1: return "PRM_keyboard";
        default: return "PRM_btn_pad1";
    }
}

const char* GetInputDevicePattern(uint32_t player) {
    const bool keyboard = Input::IsInitialized() && Input::IsPlayerUsingKeyboard(static_cast<int32_t>(player));
    return GetInputDevicePatternName(keyboard ? 1 : 0);
}

uint32_t GetPadKindCount() { return Input::IsInitialized() && Input::GetLastInputDevice() ? 6 : 5; }

bool GetPlayerPadIndex(uint32_t player, uint32_t padCount, uint32_t* pad, int32_t* subIndex) {
    int32_t sub = -1;
    const bool mapped = Input::MapPlayerToPad(player, padCount, pad, &sub);
    if (subIndex != nullptr) *subIndex = sub;
    return mapped;
}

uint8_t FindFirstFreePlayerSlot() {
    const Input::InputPfInterface* input = Input::IsInitialized() ? Input::GetInstance() : nullptr;
    for (uint8_t slot = 0; slot < kFreeSlotCandidates; ++slot) {
        if (input != nullptr ? input->IsPlayerFree(slot) : slot == 0) return slot;
    }
    return kNoFreeSlot;
}

std::string GetKeyConfigTextKey(int32_t action) {
    char key[32] = {};
    const int32_t index = action >= kFirstKeyConfigAction && action <= kLastKeyConfigAction ? action : 0;
    std::snprintf(key, sizeof(key), "mydata_keyconfig_text%02d", index);
    return key;
}

KeyImage FindKeyPattern(uint8_t keyCode) {
    for (const KeyRow& row : kKeyRows) {
        if (row.codeA == keyCode || row.codeB == keyCode) return row.image;
    }
    return kKeyRows[kPlainKeyRow].image;
}

KeyImage ChooseKeyImage(uint8_t keyCode, std::string_view label) {
    const KeyImage row = FindKeyPattern(keyCode);
    if (row.crop >= 0) return row;
    return label.size() < 2 ? kSquareKey : kWideKey;
}

void SetActionKeyPattern(rk::ui::LayerController* layer, uint32_t action, const rk::ui::GOCUIComposition* composition,
                         std::string_view groupPath, const Platform::InputConfig& config) {
    if (layer == nullptr) return;
    const uint8_t key = Input::GetFirstAssignedKey(action);
    std::string label;
    if (FindKeyPattern(key).crop < 0) {
        for (uint32_t slot = 0; slot < kKeyAssignSlots; ++slot) {
            if (Input::GetKeyAssignLabel(&label, action, slot, config.keySet)) break;
            label.clear();
        }
    }
    const KeyImage image = ChooseKeyImage(key, label);
    layer->PlayAnimation(image.animation);
    if (image.crop >= 0) {
        if (Orvanite::Cast* cast = layer->FindCastDeep(image.cast)) cast->SetCropIndexAt(kKeyImageCropSlot, image.crop);
        return;
    }
    if (composition == nullptr || label.empty()) return;
    std::string path(groupPath);
    if (!path.empty() && path.back() != '/') path += '/';
    path += "cnt_all/";
    path += image.cast;
    if (auto* text = dynamic_cast<rk::ui::UITextElement*>(composition->FindElementByPath(path))) {
        text->SetLiteralText(label);
    }
}

void ShowActionKeyPattern(rk::ui::LayerController* layer, uint32_t action, const rk::ui::GOCUIComposition* composition,
                          std::string_view groupPath) {
    Platform::InputConfig config;
    Platform::GetInputConfig(&config);
    SetActionKeyPattern(layer, action, composition, groupPath, config);
}

void ShowDefaultActionKeyPattern(rk::ui::LayerController* layer, uint32_t action,
                                 const rk::ui::GOCUIComposition* composition, std::string_view groupPath) {
    SetActionKeyPattern(layer, action, composition, groupPath, Platform::InputConfig{});
}

void MultiplyMatrix4x4(float out[4][4], const float a[4][4], const float b[4][4]) {
    float result[4][4] = {};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a[i][k] * b[k][j];
            result[i][j] = sum;
        }
    }
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) out[i][j] = result[i][j];
    }
}

void SetPairToOne(uint32_t pair[2]) {
    pair[0] = 1;
    pair[1] = 1;
}
