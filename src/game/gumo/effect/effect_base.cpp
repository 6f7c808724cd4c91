#include "src/game/gumo/effect/effect_base.h"

#include "src/game/rules/match_context.h"

namespace Gumo::Effect {
namespace {

constexpr uint32_t kChainFontColors[8] = {0x7FF07FF0, 0x35BF35BF, 0x37ED37ED, 0x7F4D7F4D,
                                          0x37FF37FF, 0x7DBF7DBF, 0x639F639F, 0x63F863F8};
constexpr TextureListRow kTextureList[9] = {
    {"rensa_font_d4444", 0, 1}, {"effect", 1, 1},  {"effect", 0, 1},
    {"win_lose_d4444", 0, 0},   {"clear_d4444", 0, 1}, {"num_font_add_d4444", 0, 1},
    {"attack_eff_gumo_01", 0, 1}, {"attack_eff_gumo_01", 0, 1}, {"attack_eff_mix_01", 0, 1},
};
}  // namespace

Base::Base(TaskBase* owner) : WorkClass(owner) { MatchContext::Current().effect = this; }

Base::~Base() { MatchContext::Current().effect = nullptr; }

Base* Base::GetCurrent() { return MatchContext::Current().effect; }

uint32_t GetChainFontColor(uint32_t index) { return kChainFontColors[index & 7]; }

const TextureListRow* GetChainFontLayoutNames() { return kTextureList; }

}  // namespace Gumo::Effect
