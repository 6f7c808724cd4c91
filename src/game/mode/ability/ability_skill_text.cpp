#include "src/game/mode/ability/ability_skill_text.h"

#include <array>
#include <cstdio>

namespace Ability {
namespace {

// The name number of each skill id: the strengths of one skill share their name.
constexpr std::array<uint8_t, 38> kSkillNameNumbers = {1,  1,  1,  2,  3,  3,  4,  4,  5,  5,  5,  5,  6,
                                                       6,  6,  6,  7,  7,  7,  8,  9,  10, 11, 11, 11, 12,
                                                       13, 14, 15, 16, 17, 18, 23, 24, 25, 26, 27, 7};

}  // namespace

bool FormatSkillNameKey(std::string* out, int32_t skillId) {
    if (out == nullptr || skillId < 0 || static_cast<size_t>(skillId) >= kSkillNameNumbers.size()) return false;
    char key[24];
    std::snprintf(key, sizeof key, "skill_name_%03u", unsigned{kSkillNameNumbers[static_cast<size_t>(skillId)]});
    *out = key;
    return true;
}

}  // namespace Ability
