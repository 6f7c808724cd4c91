#include "src/ui/teamselect/team_select_routines.h"

#include <cstdio>

#include "engine/framework/game/game_object.h"
#include "engine/render/gfx/resource/res_texture.h"
#include "engine/resource/pack/packfile.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "engine/ui/sprite/layer_controller.h"
#include "engine/ui/sprite/res_orvanite_project.h"
#include "src/game/character_info.h"
#include "src/ui/outgameobject/resource_lookup.h"
#include "src/sound/sound_front_end.h"
#include "src/ui/layout_text_helpers.h"
#include "src/ui/teamselect/team_select_layer_steps.h"

namespace app::ui::teamselect {
namespace {

constexpr uint32_t kDecideVoice = 12;
constexpr uint32_t kRightSide = 1;
constexpr uint32_t kSideCount = 2;

// The project instance of the sprite the composition's layout was built from.
rk::ui::ProjectInstance* CompositionProject(const rk::ui::GOCUIComposition* composition) {
    rk::game::GameObject* owner = composition != nullptr ? composition->GetOwner() : nullptr;
    if (owner == nullptr) return nullptr;
    auto* sprite = static_cast<rk::ui::GOCSprite*>(owner->GetComponent(rk::ui::GOCSprite::GetStaticClass()));
    return sprite != nullptr ? sprite->GetProjectInstance() : nullptr;
}

// The pack's picture of the character (in its second look when skin is set) over the numbered
// placeholder of the layout's texture list.
bool ShowPicture(const rk::ui::GOCUIComposition* composition, uint8_t character, bool skin, uint32_t number) {
    rk::ui::ProjectInstance* project = CompositionProject(composition);
    const rk::fnd::Packfile* pack = GetPackfileResource(kTeamPicturePack);
    std::string key;
    if (project == nullptr || pack == nullptr || !CharacterInfo::FormatCharacterImageKey(&key, character, skin, false)) {
        return false;
    }
    const auto* picture =
        static_cast<const rk::gfnd::ResTexture*>(pack->GetResource(rk::gfnd::ResTexture::GetTypeInfo(), key.c_str()));
    return picture != nullptr && rk::ui::SetProjectTexture(picture, *project, "", TeamPicturePlaceholder(number));
}

}  // namespace

std::string TeamPicturePlaceholder(uint32_t number) {
    char name[64];
    std::snprintf(name, sizeof(name), "uiMIRVEK_dummy_charaselect_1p2p_chr_img%02u", number);
    return name;
}

bool SetTeamCharacterImage(const rk::ui::GOCUIComposition* composition, uint8_t character, uint32_t slot, uint32_t side,
                           bool skin) {
    if (slot >= kTeamPictureSlots || side >= kSideCount) return false;
    return ShowPicture(composition, character, skin, 1 + side * kTeamPictureSlots + slot);
}

bool SetBossCharacterImage(const rk::ui::GOCUIComposition* composition, uint8_t character, uint32_t slot,
                           uint32_t plate, bool skin) {
    if (slot >= kTeamPictureSlots || plate >= kTeamPictureSlots) return false;
    return ShowPicture(composition, character, skin, 1 + plate + slot * kTeamPictureSlots);
}

void PlayLayerAnimation(rk::ui::LayerController* layer, const char* name) {
    if (layer == nullptr || name == nullptr) return;
    layer->SetVisible(true);
    layer->ClearQueue();
    layer->QueueAnimation(name);
    layer->PlayQueue();
}

void PlayLayerAnimations(rk::ui::LayerController* layer, const char* first, const char* second) {
    if (layer == nullptr || first == nullptr || second == nullptr) return;
    layer->SetVisible(true);
    layer->ClearQueue();
    layer->QueueAnimation(first);
    layer->QueueAnimation(second);
    layer->PlayQueue();
}

void CreateKeyPatternLayers(rk::ui::LayerController* panelLayer, KeyPatternLayers& out, uint16_t& referenceId,
                            uint32_t side, const rk::ui::GOCUIComposition* composition) {
    for (uint32_t i = 0; i < kKeyPatternLayerCount; ++i) {
        const std::string cast = TeamSelectNumbered("pattern_keyboard_%u", i + 1);
        out[i] = panelLayer != nullptr ? panelLayer->GetRefCastLayer(cast, referenceId) : nullptr;
        ++referenceId;
        if (out[i] != nullptr) out[i]->SetVisible(false);
    }
    const uint32_t group = side == kRightSide ? 2 : 1;
    for (uint32_t i = 0; i < kKeyPatternLayerCount; ++i) {
        const std::string path = "team_select/" + TeamSelectNumbered("ref_team_select_%u", group) + "/" +
                                 TeamSelectNumbered("pattern_keyboard_%u", i + 1);
        if (out[i] != nullptr) ShowActionKeyPattern(out[i], kFirstSkillKeyAction + i, composition, path);
    }
}

uint32_t PlayPlateVoice(uint8_t character, bool variant) {
    char name[Sound::kNameSize];
    Sound::SoundFrontEnd* sound = Sound::GetFrontEnd();
    if (sound == nullptr || !Sound::BuildVoiceNameRound(name, character, variant)) return 0;
    return sound->PlaySeByName(name);
}

void PlayTeamDecideVoice(uint32_t voiceSlot, uint8_t character, bool variant) {
    if (Sound::SoundFrontEnd* sound = Sound::GetFrontEnd()) sound->PlayVoice(voiceSlot, character, kDecideVoice, variant);
}

}  // namespace app::ui::teamselect
