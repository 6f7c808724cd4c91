#pragma once
#include <cstdint>
#include <string>

namespace app::ui::teamsetting {

// The text key of a character's name as the text database names it ("chara_name_NN");
// empty for an id past the cast.
[[nodiscard]] std::string CharacterNameKey(uint32_t id);

}  // namespace app::ui::teamsetting
