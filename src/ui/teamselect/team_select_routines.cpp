#include "src/ui/teamselect/team_select_routines.h"

#include "engine/ui/sprite/layer_controller.h"
#include "src/sound/sound_front_end.h"
#include "src/ui/layout_text_helpers.h"
#include "src/ui/teamselect/team_select_layer_steps.h"

namespace app::ui::teamselect {
namespace {

constexpr uint32_t kDecideVoice = 12;
constexpr uint32_t kRightSide = 1;

}  // namespace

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
