#include "src/system/win/input_action_tables.h"

#include <initializer_list>
#include <iterator>

#include "engine/core/config/config_store.h"
#include "engine/core/memory/global_allocator.h"
#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/input_manager.h"
#include "engine/framework/input/input_action_map.h"

namespace app::input {
namespace {

struct PadBinding {
    const char* action;
    std::initializer_list<uint32_t> codes;
    uint32_t mask = kPadMask;
};

// The interface map's pad bindings, in the order they are added (which fixes the indexes).
const PadBinding kPadBindings[] = {
    {"UICursorUp", {0x10001, 0x10012}},
    {"UICursorDown", {0x10003, 0x10013}},
    {"UICursorLeft", {0x10000, 0x10014}},
    {"UICursorRight", {0x10002, 0x10015}},
    {"UIPageUp", {0x10016}},
    {"UIPageDown", {0x10017}},
    {"UIDecide", {0x10007}},
    {"UICancel", {0x10006}},
    {"UIToggleMenu", {0x1001A}},
    {"UIToggleMap", {0x1001B}},
    {"UIAccess", {0x10007}},
    {"TitleMenuQuit", {0x1001A}},
    {"TitleMenuUserChange", {0x10005}},
    {"TitleMenuHelp", {0x10004}},
    {"TitleAdvance", {0x10004, 0x10005, 0x10006, 0x10007, 0x1001A}},
    {"SecretLB", {0x1000C}},
    {"SecretRB", {0x1000F}},
    {"SecretLT", {0x1000D}},
    {"SecretRT", {0x10010}},
    {"SecretButtonTop", {0x10005}},
    {"SecretButtonBottom", {0x10007}},
    {"SecretButtonLeft", {0x10004}},
    {"SecretButtonRight", {0x10006}},
    {"SecretCrossUp", {0x10001}},
    {"SecretCrossDown", {0x10003}},
    {"SecretCrossLeft", {0x10000}},
    {"SecretCrossRight", {0x10002}},
};

const PadBinding kMenuBindings[] = {
    {"MenuStart", {0x1001A}},
    {"MenuLeftTrigger", {0x1000D}},
    {"MenuSelect", {0x1001B}},
    {"MenuAdvance", {0x10007}},
    {"MenuBack", {0x10006}},
    {"MenuChangeActiveUser", {0x10005}},
    {"MenuButtonTop", {0x10005}},
    {"MenuHint", {0x10004}},
    {"MenuUp", {0x10001}},
    {"MenuDown", {0x10003}},
    {"MenuLeft", {0x10000}},
    {"MenuRight", {0x10002}},
    {"MenuUp", {0x10012}},
    {"MenuDown", {0x10013}},
    {"MenuLeft", {0x10014}},
    {"MenuRight", {0x10015}},
    {"MenuLeftShoulder", {0x1000C}},
    {"MenuRightShoulder", {0x1000F}},
    {"MenuLeftStick", {0x1000E}},
    {"CharacterSelectLB", {0x1000C}},
    {"CharacterSelectLeft", {0x10004}},
    {"CharacterSelectTop", {0x10005}},
    {"CharacterSelectStart", {0x1001A}},
    {"CharacterSelectDummyPageUp", {0x10016}, kDummyMask},
    {"CharacterSelectDummyPageDown", {0x10017}, kDummyMask},
    {"TeamSelectDummyUp", {0x10001}, kDummyMask},
    {"TeamSelectDummyDown", {0x10003}, kDummyMask},
    {"TeamSelectDummyPageUp", {0x10016}, kDummyMask},
    {"TeamSelectDummyPageDown", {0x10017}, kDummyMask},
    {"MenuTeamSetting", {0x1001A}},
    {"MenuDeleteItems", {0x1001A}},
    {"MenuFavorite", {0x10005}},
    {"MenuDeleteSelected", {0x10005}},
    {"MenuVoiceChange", {0x10005}},
    {"MenuReleaseCard", {0x10005}},
    {"MenuDetailCardCharacter", {0x10004}},
    {"MenuExplainSkill", {0x10004}},
    {"MenuSortWindow", {0x1000C}},
    {"AdventureMapAreaChangeAdvance", {0x1000F}},
    {"AdventureMapAreaChangeBack", {0x1000C}},
    {"AdventureMapTop", {0x10005}},
    {"AdventureMapLeft", {0x10004}},
    {"AdventureMapDispStageInfo", {0x1001B}},
    {"AdventureMapDebugReload", {0x1001A}},
};

struct KeyBinding {
    std::initializer_list<uint32_t> codes;
    std::initializer_list<const char*> actions;
};

const KeyBinding kKeyBindings[] = {
    {{0x40003}, {"MenuBack", "UICancel"}},
    {{0x20028, 0x20058}, {"MenuStart", "MenuAdvance", "UIDecide"}},
    {{0x20029}, {"MenuBack", "UICancel"}},
    {{0x20052}, {"MenuUp", "UICursorUp"}},
    {{0x20051}, {"MenuDown", "UICursorDown"}},
    {{0x20050}, {"MenuLeft", "UICursorLeft"}},
    {{0x2004F}, {"MenuRight", "UICursorRight"}},
    {{0x2003B}, {"CharacterSelectF2"}},
    {{0x20015}, {"CharacterSelectLeft", "MenuReleaseCard"}},
    {{0x20019}, {"CharacterSelectTop", "MenuVoiceChange"}},
    {{0x2002C}, {"CharacterSelectStart", "MenuTeamSetting", "MenuDeleteItems"}},
    // F, A and D are also the top face button and the shoulders where the online rooms use
    // them (inviting, sending a member away, the spectators), as their guides name them.
    {{0x20009}, {"MenuFavorite", "MenuButtonTop"}},
    {{0x20007}, {"MenuDeleteSelected", "AdventureMapAreaChangeAdvance", "MenuRightShoulder"}},
    {{0x20006}, {"MenuDetailCardCharacter"}},
    {{0x20016}, {"MenuSortWindow", "MenuExplainSkill", "AdventureMapTop"}},
    {{0x20004}, {"AdventureMapAreaChangeBack", "MenuLeftShoulder"}},
    {{0x2000C}, {"AdventureMapDispStageInfo"}},
    {{0x20011}, {"AdventureMapLeft"}},
    {{0x2000B}, {"MenuHint"}},
    // The active user's change button, which the pads give to the top face button: U names it
    // on the keyboard.
    {{0x20018}, {"MenuChangeActiveUser"}},
};

constexpr const char* kInputTypeNames[] = {"UICursorUp", "UICursorDown", "UICursorLeft", "UICursorRight",
                                           "UIPageUp",   "UIPageDown",   "UIDecide",     "UICancel",
                                           "UIToggleMenu", "UIToggleMap", "UIAccess"};

// The maps in use, so that setting one up again replaces the previous one.
InputActionMap* g_maps[4] = {};

void AddPadBindings(InputActionMap* map, const PadBinding* begin, const PadBinding* end) {
    for (const PadBinding* binding = begin; binding != end; ++binding) {
        for (uint32_t code : binding->codes) map->BindAction(binding->action, code, binding->mask);
    }
}

InputActionMap* NewMap(qel::fnd::IAllocator* allocator) {
    return allocator != nullptr ? new (allocator) InputActionMap(allocator) : nullptr;
}

rk::game::InputManager* FindInputManager(rk::game::GameManager* manager) {
    return manager != nullptr
               ? static_cast<rk::game::InputManager*>(manager->GetService(rk::game::InputManager::GetStaticClass()))
               : nullptr;
}

}  // namespace

InputActionMap* CreateUIActionMap(qel::fnd::IAllocator* allocator, bool useKeyboard) {
    InputActionMap* map = NewMap(allocator);
    if (map == nullptr) return nullptr;
    AddPadBindings(map, std::begin(kPadBindings), std::end(kPadBindings));
    map->BindAxis("AxisHorizontal", 0x10008, 1.0f, kPadMask);
    map->BindAxis("AxisVertical", 0x10009, 1.0f, kPadMask);
    AddPadBindings(map, std::begin(kMenuBindings), std::end(kMenuBindings));
    for (const char* cursor : {"UICursorUp", "UICursorDown", "UICursorLeft", "UICursorRight"}) {
        map->SetActionFlag(cursor, 1);
    }
    map->SetActionGroup("UIDecide", 1);
    map->SetActionGroup("UICancel", 1);
    map->SetActionGroup("UIAccess", 2);
    if (useKeyboard) AddKeyboardBindings(map);
    return map;
}

void AddKeyboardBindings(InputActionMap* map) {
    for (const KeyBinding& binding : kKeyBindings) {
        for (uint32_t code : binding.codes) {
            for (const char* action : binding.actions) map->BindAction(action, code, kKeyboardMask);
        }
    }
}

InputActionMap* CreateMouseActionMap(qel::fnd::IAllocator* allocator) {
    InputActionMap* map = NewMap(allocator);
    if (map == nullptr) return nullptr;
    map->BindAxis("MouseMoveHorizontal", 0x40000, 1.0f, kMouseMask);
    map->BindAxis("MouseMoveVertical", 0x40001, 1.0f, kMouseMask);
    map->BindAction("MouseDecide", 0x40002, kMouseMask);
    map->BindAction("MouseCancel", 0x40003, kMouseMask);
    map->BindAction("MouseMiddle", 0x40004, kMouseMask);
    map->BindAction("MouseButton1", 0x40005, kMouseMask);
    map->BindAction("MouseButton2", 0x40006, kMouseMask);
    map->BindAxis("MouseWheel", 0x4000A, -1.0f, kMouseMask);
    return map;
}

void SetupActionMap(rk::game::GameManager* manager, int32_t kind) {
    if (kind != 0 && kind != 1 && kind != 3) return;
    rk::game::InputManager* input = FindInputManager(manager);
    if (input == nullptr) return;
    InputActionMap*& slot = g_maps[kind];
    if (slot != nullptr) {
        input->RemoveInputMap(slot);
        slot->Release();
        slot = nullptr;
    }
    qel::fnd::IAllocator* allocator = rk::fnd::GetGlobalAllocator();
    InputActionMap* map = nullptr;
    if (kind == 0) map = NewMap(allocator);
    else if (kind == 1) map = CreateUIActionMap(allocator, rk::fnd::GetConfigBool("app", "use_keyboard", false));
    else map = CreateMouseActionMap(allocator);
    if (map == nullptr) return;
    map->AddRef();
    slot = map;
    input->AddInputMap(map);
}

void ReleaseActionMaps(rk::game::GameManager* manager) {
    rk::game::InputManager* input = FindInputManager(manager);
    for (InputActionMap*& slot : g_maps) {
        if (slot == nullptr) continue;
        if (input != nullptr) input->RemoveInputMap(slot);
        slot->Release();
        slot = nullptr;
    }
}

bool GetInputTypeName(std::string* item, int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(std::size(kInputTypeNames))) return false;
    *item = kInputTypeNames[index];
    return true;
}

}  // namespace app::input
