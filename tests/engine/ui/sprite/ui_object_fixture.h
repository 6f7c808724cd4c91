#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "engine/core/message/message_manager.h"
#include "engine/framework/game/game_object.h"
#include "engine/framework/game/game_service_class.h"
#include "engine/framework/game/input_manager.h"
#include "engine/framework/input/input_action_map.h"
#include "engine/framework/input/input_source.h"
#include "engine/framework/run/framework_services.h"
#include "engine/resource/resource/managed_resource.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/manager/ui_object_setup.h"
#include "engine/ui/orvanite/layout_format.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "engine/ui/sprite/res_orvanite_project.h"
#include "tests/engine/ui/collision/ui_game_world.h"
#include "tests/engine/ui/orvanite/layout_fixture.h"
#include "tools/layout_writer/layout_model.h"
#include "tools/layout_writer/layout_writer.h"

namespace rk::ui::test {

// Colour channel tracks (red, green, blue as 0..1) of the cast's colour.
inline std::vector<layout_writer::TrackModel> ColourTracks(const std::vector<std::pair<int32_t, std::array<float, 3>>>& keys) {
    constexpr uint16_t kRedChannel = 21;
    std::vector<layout_writer::TrackModel> tracks;
    for (uint16_t c = 0; c < 3; ++c) {
        std::vector<std::pair<int32_t, float>> channel;
        for (const auto& [frame, rgb] : keys) channel.emplace_back(frame, rgb[c]);
        tracks.push_back(Orvanite::test::FloatTrack(static_cast<uint16_t>(kRedChannel + c), Orvanite::kInterpolationLinear, channel));
    }
    return tracks;
}

inline std::vector<layout_writer::TrackModel> ScaleTracks(const std::vector<std::pair<int32_t, float>>& keys) {
    return {Orvanite::test::FloatTrack(6, Orvanite::kInterpolationLinear, keys),
            Orvanite::test::FloatTrack(7, Orvanite::kInterpolationLinear, keys)};
}

inline layout_writer::CastModel ButtonCast(const char* name, uint32_t id, float y, int16_t next) {
    constexpr int32_t kButtonLayer = 1;
    layout_writer::CastModel cast;
    cast.name = name;
    cast.id = id;
    cast.flags = Orvanite::kCastKindReference;
    cast.reference = layout_writer::ReferenceModel{0, kButtonLayer, 0, 0};
    cast.transform2D.x = 160.0f;
    cast.transform2D.y = y;
    cast.nextSibling = next;
    return cast;
}

struct MenuLayout {
    int32_t buttons = 3;
    // A button cast beside the group rather than in it.
    bool strayButton = false;
    // A "ref_" layer holding a group of its own.
    bool refLayer = false;
    std::string projectName = "menu";
};

// Scene "main" (320 x 180). Layer "menu": the null cast "cnt_menu" holding the reference
// casts "btn_0".. down the middle, each showing layer "button" (a grey plate; "in", "loop",
// "act_in" to orange, "act_loop", "act_out" back to grey, "press"). Layer "title": a plain
// bar with a "pos" cast and the animations "show" (non-looping) and "blink" (looping).
inline layout_writer::LayoutModel MenuModel(const MenuLayout& shape = {}) {
    constexpr uint32_t kPlate = 0xFFFFFFFFu;
    constexpr std::array<float, 3> kGrey{0.30f, 0.34f, 0.42f};
    constexpr std::array<float, 3> kOrange{1.0f, 0.62f, 0.16f};
    constexpr uint32_t kCentre = 4;
    layout_writer::LayoutModel model;
    model.projectName = shape.projectName;
    layout_writer::SceneModel scene;
    scene.name = "main";
    scene.width = 320;
    scene.height = 180;

    layout_writer::LayerModel menu;
    menu.name = "menu";
    menu.id = 10;
    layout_writer::CastModel group;
    group.name = "cnt_menu";
    group.id = 1;
    group.firstChild = 1;
    group.nextSibling = shape.strayButton ? static_cast<int16_t>(shape.buttons + 1) : int16_t{-1};
    menu.casts.push_back(group);
    for (int32_t i = 0; i < shape.buttons; ++i) {
        const std::string name = "btn_" + std::to_string(i);
        const int16_t next = i + 1 < shape.buttons ? static_cast<int16_t>(i + 2) : int16_t{-1};
        menu.casts.push_back(ButtonCast(name.c_str(), static_cast<uint32_t>(2 + i), 50.0f + 42.0f * static_cast<float>(i), next));
        // The button casts hold a hit area of their own.
    }
    if (shape.strayButton) menu.casts.push_back(ButtonCast("btn_stray", 50, 20.0f, -1));
    scene.layers.push_back(menu);

    layout_writer::LayerModel button;
    button.name = "button";
    button.id = 11;
    layout_writer::CastModel plate = Orvanite::test::ImageCast("plate", 1, 180.0f, 30.0f, kCentre);
    for (uint32_t& c : plate.image->vertexColors) c = kPlate;
    plate.transform2D.color = 0xFF6B574Du;
    button.casts.push_back(plate);
    button.animations = {
        {"in", 1, 6, 0, {{1, ScaleTracks({{0, 0.6f}, {6, 1.0f}})}}},
        {"loop", 2, 30, 1, {{1, ColourTracks({{0, kGrey}, {30, kGrey}})}}},
        {"act_in", 3, 8, 0, {{1, ColourTracks({{0, kGrey}, {8, kOrange}})}}},
        {"act_loop", 4, 20, 1, {{1, ColourTracks({{0, kOrange}, {20, kOrange}})}}},
        {"act_out", 5, 8, 0, {{1, ColourTracks({{0, kOrange}, {8, kGrey}})}}},
        {"press", 6, 8, 0, {{1, ScaleTracks({{0, 1.0f}, {4, 0.9f}, {8, 1.0f}})}}},
    };
    scene.layers.push_back(button);

    layout_writer::LayerModel title;
    title.name = "title";
    title.id = 12;
    layout_writer::CastModel pos;
    pos.name = "pos";
    pos.id = 1;
    pos.firstChild = 1;
    title.casts.push_back(pos);
    layout_writer::CastModel bar = Orvanite::test::ImageCast("bar", 2, 120.0f, 10.0f, kCentre);
    bar.transform2D.x = 160.0f;
    bar.transform2D.y = 12.0f;
    title.casts.push_back(bar);
    title.animations = {
        {"show", 1, 10, 0, {{2, ScaleTracks({{0, 0.0f}, {10, 1.0f}})}}},
        {"blink", 2, 20, 1, {{2, ScaleTracks({{0, 1.0f}, {10, 0.5f}, {20, 1.0f}})}}},
    };
    scene.layers.push_back(title);

    if (shape.refLayer) {
        layout_writer::LayerModel skipped;
        skipped.name = "ref_extra";
        skipped.id = 13;
        layout_writer::CastModel inner;
        inner.name = "cnt_extra";
        inner.id = 1;
        inner.firstChild = 1;
        skipped.casts.push_back(inner);
        skipped.casts.push_back(ButtonCast("btn_extra", 2, 10.0f, -1));
        scene.layers.push_back(skipped);
    }
    model.scenes.push_back(scene);
    return model;
}

class FakeKeys final : public rk::fw::InputSource {
public:
    [[nodiscard]] uint32_t GetKindMask() const override { return 2; }
    [[nodiscard]] float GetControlValue(uint32_t code) const override {
        const auto found = values.find(code);
        return found != values.end() ? found->second : 0.0f;
    }
    [[nodiscard]] bool WasUsedThisFrame() const override { return true; }
    std::map<uint32_t, float> values;
};

class FakeKeyboardDevices final : public rk::fw::InputDeviceService {
public:
    void Initialize() override {}
    void Update(float) override {}
    [[nodiscard]] int32_t GetPortCount() const override { return 1; }
    void SetPortUser(int32_t, int32_t) override {}
    void RequestRescan() override {}
    [[nodiscard]] rk::fw::InputSource* GetKeyboardSource() const override { return keyboard; }
    FakeKeys* keyboard = nullptr;
};

// Keyboard codes of the UI actions in the fixture's map.
inline constexpr uint32_t kKeyUp = 0x20052;
inline constexpr uint32_t kKeyDown = 0x20051;
inline constexpr uint32_t kKeyEnter = 0x20028;
// Two actions the UI manager does not name.
inline constexpr uint32_t kKeyA = 0x20004;
inline constexpr uint32_t kKeyB = 0x20005;

// An action and the keyboard code it is bound to.
struct KeyAction {
    const char* name;
    uint32_t code;
};
inline constexpr uint32_t kKeyboardBinding = 2;

// The game's input manager for one player, its actions bound to keyboard codes; null when it
// cannot be made.
inline rk::game::InputManager* AddKeyboardInput(rk::game::GameManager* game, qel::fnd::IAllocator* heap,
                                                std::initializer_list<KeyAction> actions) {
    auto* input = static_cast<rk::game::InputManager*>(
        rk::game::GameServiceClass::Instantiate(rk::game::InputManager::GetStaticClass(), heap));
    if (input == nullptr) return nullptr;
    auto* map = new (heap) InputActionMap(heap);
    for (const KeyAction& action : actions) map->BindAction(action.name, action.code, kKeyboardBinding);
    input->SetInputMaps({1, 1, map});
    game->AddService(input);
    return input;
}

// A game with the input manager (keyboard bindings of the UI actions), the UI manager set up
// as the application sets it up, and the menu layout as a project resource.
class UiObjectWorld : public UiGameWorld {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        UiGameWorld::SetUp();
        devices_.keyboard = &keys_;
        rk::fw::GetFrameworkServices().input = &devices_;
        input_ = AddKeyboardInput(game_, &heap_,
                                  {{"UICursorUp", kKeyUp}, {"UICursorDown", kKeyDown}, {"UIDecide", kKeyEnter},
                                   {"ExtraA", kKeyA}, {"ExtraB", kKeyB}});
        ASSERT_NE(input_, nullptr);
        manager_ = static_cast<UIManager*>(rk::game::GameServiceClass::Instantiate(UIManager::GetStaticClass(), &heap_));
        ASSERT_NE(manager_, nullptr);
        manager_->Setup(UIManager::MakeDefaultSetup());
        game_->AddService(manager_);
        LoadProject(Model());
    }

    // The layout the resource holds.
    [[nodiscard]] virtual layout_writer::LayoutModel Model() const { return MenuModel(layout_); }

    void TearDown() override {
        game_->KillAllGameObjects();
        game_->RemoveKilledObjects();
        if (resource_ != nullptr) resource_->Release();
        game_->RemoveService(manager_);
        game_->RemoveService(input_);
        rk::fw::GetFrameworkServices().input = nullptr;
        UiGameWorld::TearDown();
    }

    void LoadProject(const layout_writer::LayoutModel& model) {
        file_ = layout_writer::WriteLayout(model);
        if (resource_ == nullptr) {
            resource_ = static_cast<ResOrvaniteProject*>(
                rk::fnd::ManagedResource::CreateSimple(ResOrvaniteProject::GetTypeInfo(), "menu_project", &heap_));
            resource_->AddRef();
            resource_->OnLoad(file_.data(), file_.size(), nullptr);
        }
    }

    // What a developer reload does: the sprites hear "about to unload", the resource takes
    // the new bytes, the sprites hear "loaded".
    void ReloadProject(const layout_writer::LayoutModel& model) {
        const std::vector<uint8_t> bytes = layout_writer::WriteLayout(model);
        game_->OnResourceAdded(resource_);
        resource_->OnReload(const_cast<uint8_t*>(bytes.data()), bytes.size());
        game_->OnResourceRemoved(resource_);
    }

    // A game object set up as a UI object showing the menu project.
    GOCSprite* MakeUIObject(int32_t layer = 0) {
        auto* object = new (&heap_) rk::game::GameObject(&heap_);
        object->SetLayer(layer);
        game_->AddGameObject(object);
        UIObjectDesc desc;
        desc.gameObject = object;
        desc.sprite.project = resource_;
        desc.sprite.name = "menu";
        object_ = object;
        return SetupUIObject(desc);
    }

    void PressKey(uint32_t code, bool down) { keys_.values[code] = down ? 1.0f : 0.0f; }

    MenuLayout layout_;
    FakeKeys keys_;
    FakeKeyboardDevices devices_;
    rk::game::InputManager* input_ = nullptr;
    UIManager* manager_ = nullptr;
    ResOrvaniteProject* resource_ = nullptr;
    rk::game::GameObject* object_ = nullptr;
    std::vector<uint8_t> file_;
};

}  // namespace rk::ui::test
