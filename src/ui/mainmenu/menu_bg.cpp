#include "src/ui/mainmenu/menu_bg.h"

#include <cstdio>

#include "engine/framework/game/game_object_class.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "engine/ui/sprite/layer_controller.h"
#include "engine/ui/sprite/res_orvanite_project.h"

namespace app::ui {
namespace {

// Index 6 shows the same stage as index 0 through a controller of its own.
constexpr std::array<const char*, MenuBg::kBackgroundCount> kBackgroundProjects = {
    "ui_ingame_bg_0025", "ui_ingame_bg_0028", "ui_ingame_bg_0033", "ui_ingame_bg_0015",
    "ui_ingame_bg_0024", "ui_ingame_bg_0026", "ui_ingame_bg_0025"};
constexpr const char* kBackgroundLayer = "background";
constexpr const char* kChangeProject = "ui_bg_change";
constexpr const char* kChangeName = "bgChange";
constexpr uint8_t kBackgroundPriority = 8;
constexpr uint8_t kChangePriority = 10;
constexpr uint32_t kRenderPriority = 7;
constexpr uint16_t kChangeId = MenuBg::kBackgroundCount;

rk::game::GameObject* MakeMenuBg(qel::fnd::IAllocator* allocator) { return new (allocator) MenuBg(allocator); }
const rk::game::GameObjectClass kMenuBgClass{"MenuBg", sizeof(MenuBg), &MakeMenuBg};

rk::ui::GOCSprite* AddSprite(MenuBg* owner, const char* project, const char* name, uint8_t priority) {
    auto* sprite = static_cast<rk::ui::GOCSprite*>(owner->CreateComponent(rk::ui::GOCSprite::GetStaticClass()));
    if (sprite == nullptr) return nullptr;
    owner->AddComponent(sprite);
    rk::ui::GOCSprite::SetupDesc desc;
    desc.project = rk::ui::GetProjectResource(project);
    desc.name = name;
    desc.drawPriority = priority;
    desc.renderPriority = kRenderPriority;
    sprite->Setup(desc);
    return sprite;
}

}  // namespace

const rk::game::GameObjectClass* MenuBg::GetClassRecord() { return &kMenuBgClass; }

const char* MenuBg::GetBackgroundProject(uint32_t index) {
    return index < kBackgroundCount ? kBackgroundProjects[index] : nullptr;
}

MenuBg::MenuBg(qel::fnd::IAllocator* allocator) : GameObject(allocator) { SetLayer(kObjectLayer); }

void MenuBg::OnAddedToGame(rk::game::GameManager* manager) {
    GameObject::OnAddedToGame(manager);
    for (uint32_t i = 0; i < kBackgroundCount; ++i) {
        sprites_[i] = AddSprite(this, kBackgroundProjects[i], kBackgroundProjects[i], kBackgroundPriority);
        if (sprites_[i] == nullptr) continue;
        backgrounds_[i] =
            sprites_[i]->CreateLayerController(kBackgroundProjects[i], kBackgroundLayer, static_cast<uint16_t>(i));
        if (backgrounds_[i] != nullptr) backgrounds_[i]->SetVisible(i == current_);
    }
    changeSprite_ = AddSprite(this, kChangeProject, kChangeName, kChangePriority);
    if (changeSprite_ != nullptr) change_ = changeSprite_->CreateLayerController(kChangeProject, kChangeProject, kChangeId);
}

bool MenuBg::OnMessage(rk::fnd::Message& message) {
    switch (message.GetId()) {
        case MsgMenuBgChange::kId: PlayChange(); return true;
        case MsgMenuBgDrawBg::kId: {
            const uint32_t index = static_cast<MsgMenuBgDrawBg&>(message).index;
            if (index >= kBackgroundCount) {
                std::fprintf(stderr, "menu background %u is not in the table of %u; the background stays\n", index,
                             kBackgroundCount);
            }
            (void)DrawBackground(index);
            return true;
        }
        default: return GameObject::OnMessage(message);
    }
}

bool MenuBg::DrawBackground(uint32_t index) {
    if (index >= kBackgroundCount || index == current_) return false;
    for (uint32_t i = 0; i < kBackgroundCount; ++i) {
        if (backgrounds_[i] != nullptr) backgrounds_[i]->SetVisible(i == index);
    }
    if (rk::ui::LayerController* shown = backgrounds_[index]) {
        shown->ClearQueue();
        shown->QueueAnimation("loop");
        shown->PlayQueue();
    }
    current_ = index;
    return true;
}

void MenuBg::PlayChange() {
    if (change_ == nullptr) return;
    change_->SetVisible(true);
    change_->PlayAnimation("in");
}

}  // namespace app::ui
