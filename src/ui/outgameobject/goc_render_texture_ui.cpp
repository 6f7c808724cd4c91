#include "src/ui/outgameobject/goc_render_texture_ui.h"

#include "engine/framework/game/game_object.h"
#include "engine/ui/render/orvanite_texture_table.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "engine/ui/sprite/res_orvanite_project.h"

namespace app::ui {
namespace {

constexpr uint16_t kAlignment = 16;
const rk::game::GOComponentClass kRenderTextureUIClass("GOCRenderTextureUI", &GOCRenderTextureUI::kClassNode,
                                                       rk::gfx::GOCRenderTexture::GetStaticClass(),
                                                       &rk::gfx::GOCRenderTexture::kFamily, sizeof(GOCRenderTextureUI),
                                                       &GOCRenderTextureUI::Create, kAlignment, nullptr);

}  // namespace

rk::game::GOComponent* GOCRenderTextureUI::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) GOCRenderTextureUI(allocator);
}

const rk::game::GOComponentClass* GOCRenderTextureUI::GetStaticClass() { return &kRenderTextureUIClass; }

GOCRenderTextureUI::GOCRenderTextureUI(qel::fnd::IAllocator* allocator) : rk::gfx::GOCRenderTexture(allocator) {
    SetClassRecord(GetStaticClass());
    SetFlags(kFlags);
}

GOCRenderTextureUI::~GOCRenderTextureUI() { Unbind(); }

void GOCRenderTextureUI::OnGOCEvent(uint32_t event, rk::game::GameObject* object, void* argument) {
    switch (event) {
        case kEventAttached:
            GOCRenderTexture::OnGOCEvent(event, object, argument);
            if (object != nullptr) BindFirstMatch(*object);
            break;
        case kEventDetached:
            Unbind();
            GOCRenderTexture::OnGOCEvent(event, object, argument);
            break;
        case kEventSiblingAttached: {
            auto* component = static_cast<rk::game::GOComponent*>(argument);
            if (component != nullptr && rk::ui::GOCSprite::GetStaticClass()->Matches(component->GetClassRecord())) {
                auto* sprite = static_cast<rk::ui::GOCSprite*>(component);
                if (Matches(*sprite)) Bind(sprite);
            }
            break;
        }
        case kEventSiblingDetached:
            if (argument != nullptr && argument == static_cast<rk::game::GOComponent*>(sprite_)) Unbind();
            break;
        default:
            GOCRenderTexture::OnGOCEvent(event, object, argument);
            break;
    }
}

bool GOCRenderTextureUI::Matches(const rk::ui::GOCSprite& sprite) const {
    return target_.spriteName == 0 || sprite.GetName() == target_.spriteName;
}

// Unlike a later addition, the first binding asks for the very name: 0 finds an unnamed sprite.
void GOCRenderTextureUI::BindFirstMatch(const rk::game::GameObject& object) {
    for (rk::game::GOComponent* component : object.GetComponentList()) {
        if (component == nullptr || !rk::ui::GOCSprite::GetStaticClass()->Matches(component->GetClassRecord())) continue;
        if (component->GetName() != target_.spriteName) continue;
        Bind(static_cast<rk::ui::GOCSprite*>(component));
        return;
    }
}

void GOCRenderTextureUI::Bind(rk::ui::GOCSprite* sprite) {
    if (sprite_ != nullptr && sprite_ != sprite) Unbind();
    sprite_ = sprite;
    project_.Assign(sprite);
    SetSprite(sprite);
    WriteEntry(GetColorTexture());
}

void GOCRenderTextureUI::Unbind() {
    WriteEntry(nullptr);
    SetSprite(nullptr);
    project_.Assign(nullptr);
    sprite_ = nullptr;
}

void GOCRenderTextureUI::WriteEntry(platform::gpu::ShaderResourceView* texture) const {
    if (!project_.Resolves() || target_.textureListName.empty()) return;
    rk::ui::ProjectInstance* instance = sprite_->GetProjectInstance();
    rk::ui::OrvaniteTextureTable* table = instance != nullptr ? instance->FindTable(target_.textureListName) : nullptr;
    if (table != nullptr) table->SetImageTexture(target_.entryIndex, texture);
}

void GOCRenderTextureUI::OnProjectChanged(rk::ui::GOCSprite* sprite) {
    // The handle hears of the new instance on its own; the entry is written into it here.
    if (sprite == sprite_) {
        project_.OnProjectChanged(sprite);
        WriteEntry(GetColorTexture());
    }
}

// A sprite is set up once it is attached, so the one bound on its addition has no instance
// yet; its first instance comes without a replacement notice and is taken up here.
void GOCRenderTextureUI::OnSpriteUpdated(rk::ui::GOCSprite* sprite) {
    if (sprite != sprite_ || project_.Resolves() || sprite->GetProject() == nullptr) return;
    project_.Assign(sprite);
    WriteEntry(GetColorTexture());
}

void GOCRenderTextureUI::OnSpriteDestroyed(rk::ui::GOCSprite* sprite) {
    GOCSpriteListener::OnSpriteDestroyed(sprite);
    if (sprite == sprite_) {
        project_.Assign(nullptr);
        sprite_ = nullptr;
    }
}

}  // namespace app::ui
