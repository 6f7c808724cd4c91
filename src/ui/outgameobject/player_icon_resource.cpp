#include "src/ui/outgameobject/player_icon_resource.h"

#include <cstdio>

#include "engine/render/gfx/resource/res_texture.h"
#include "engine/resource/resource/resource_manager.h"
#include "src/graphic/res_tex.h"
#include "src/ui/outgameobject/resource_lookup.h"

PlayerIconResource::PlayerIconResource(TaskBase* parent) : TaskBase(kGroup, parent) {}

// The texture wrappers are works of this task, which frees them with it.
PlayerIconResource::~PlayerIconResource() = default;

void PlayerIconResource::LoadBackground(uint32_t index) {
    if (index < kBackgroundCount) Load(&backgrounds_[index], "bg", index);
}

void PlayerIconResource::LoadFrame(uint32_t index) {
    if (index < kFrameCount) Load(&frames_[index], "frame", index);
}

void PlayerIconResource::LoadPicture(uint32_t index) {
    if (index < kPictureCount) Load(&pictures_[index], "chara", index);
}

// Only the parts the image holds get a wrapper: a screen asks for whole ranges, of which the
// image carries the icons it uses.
void PlayerIconResource::Load(ResTex** slot, const char* part, uint32_t index) {
    if (*slot != nullptr) return;
    char name[32];
    std::snprintf(name, sizeof(name), "playericon_%s_%03u", part, index + 1);
    rk::fnd::ResourceManager* manager = rk::fnd::ResourceManager::GetInstance();
    if (manager == nullptr || manager->GetResource(name, rk::gfnd::ResTexture::GetTypeInfo()) == nullptr) return;
    *slot = app::ui::MakeTaskTexture(this, name);
}

void PlayerIconResource::Update() {
    if (loadRequested_ == 0) return;
    if (icons_.empty()) {
        for (uint32_t i = 0; i < kPictureCount; ++i) LoadPicture(i);
        for (uint32_t i = 0; i < kFrameCount; ++i) LoadFrame(i);
        for (uint32_t i = 0; i < kBackgroundCount; ++i) LoadBackground(i);
    } else {
        for (const IconTriple& icon : icons_) {
            LoadPicture(icon.picture);
            LoadFrame(icon.frame);
            LoadBackground(icon.background);
        }
    }
    loadRequested_ = 0;
}
