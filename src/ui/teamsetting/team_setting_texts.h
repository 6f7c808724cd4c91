#pragma once
#include <cstdint>
#include <string>

#include "src/game/mode/ability/team_data_build.h"
#include "src/game/state/item_card_data.h"
#include "src/ui/teamsetting/team_setting_view.h"

namespace app::ui::teamsetting {

// The text key of a character's name as the text database names it ("chara_name_NN");
// empty for an id past the cast.
[[nodiscard]] std::string CharacterNameKey(uint32_t id);

// The description of a character's special skill in a slot (0 to 2) at a strength level into
// a text element: the skill's numbers into its variables, then the skill's key. Nothing for a
// level below 0 (a locked slot) or of 3 and more, or a slot without a skill.
void SetSpecialSkillText(TeamSettingView& view, const char* element, const Ability::TeamSources& sources,
                         uint8_t character, uint32_t slot, int32_t level);
// The description of a character's automatic skill at its level (0 to 2); nothing for a level
// of 3 and more or a character without an automatic skill.
void SetAutoSkillText(TeamSettingView& view, const char* element, const Ability::TeamSources& sources,
                      uint8_t character, int32_t level);

// An item card effect's value as its text shows it: the whole part and one decimal digit, or
// for the notice time two digits where the second is not 0 (0.25 gives 25, 0.5 gives 5).
struct ItemEffectNumbers {
    int32_t whole = 0;
    int32_t decimal = 0;
};
[[nodiscard]] ItemEffectNumbers SplitItemEffectValue(int8_t kind, float value);
// The description of one item card effect of kind 1 to 25; nothing for other kinds.
void SetItemEffectText(TeamSettingView& view, const char* element, int8_t kind, float value);

// The icon of an effect kind in the effect icon sheet: kinds 6 and 7 share icon 0, kinds 8 to
// 25 are icons 1 to 18; -1 for the kinds that have none (the icon stays as it was).
[[nodiscard]] int32_t TeamEffectIconOf(int8_t kind);
// The icon of the bonus of several cards at their maximum.
inline constexpr int32_t kMaximumBonusIcon = 19;

// The picture that explains a special skill type: its number and, for the colour skills, the
// suffix of the character's colour group ("PRM_graphic_<number><suffix>").
struct SkillPicture {
    int32_t number = 1;
    const char* suffix = "";
};
[[nodiscard]] SkillPicture SkillPictureOf(int32_t skillType, uint32_t colourGroup);
// The crop of that picture in the skill pop-up's picture sheet: the colour skills' five
// colours first, then the others in number order.
[[nodiscard]] int32_t SkillPictureCrop(const SkillPicture& picture);

// A card's picture in the card picture sheet: each category's sixteen levels in turn (HP, MP,
// attack, defence, recovery), then the picture of an empty slot, which stands for no card and
// for a record that names no category or a level past the last.
inline constexpr int32_t kCardPictureLevels = 16;
inline constexpr int32_t kEmptyCardPicture = 5 * kCardPictureLevels;
[[nodiscard]] int32_t CardPictureOf(const ItemCardData* card);
// The crop of a character's portrait in the screen's portrait lists: its own, or with its
// second voice chosen the second voice's portrait, for a character whose second voice has a
// picture and a voice number of its own (after the characters' own portraits).
[[nodiscard]] int32_t MemberPortraitOf(uint8_t character, bool secondVoice);

// A character's level as its texts show it ("%d" of the level, at most 999).
[[nodiscard]] std::string FormatCharacterLevel(const Ability::TeamSources& sources, uint8_t character);

}  // namespace app::ui::teamsetting
