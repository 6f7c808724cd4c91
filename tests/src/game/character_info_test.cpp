#include "src/game/character_info.h"

#include <gtest/gtest.h>

#include "src/game/param/character_common_param.h"

namespace {

using namespace CharacterInfo;

TEST(CharacterInfo, KeysAndSuffixes) {
    app::rfl::CharacterCommonParam param{};
    param.charaParam[4].voiceChangedResSuffixType = 1;
    param.charaParam[4].hasFlipedTexture = true;
    SetCommonParam(&param);
    std::string key;
    EXPECT_TRUE(FormatCharacterImageKey(&key, 4, false, false));
    EXPECT_EQ(key, "uiMIRVEK_chr_img05");
    EXPECT_TRUE(FormatCharacterImageKey(&key, 4, true, true));
    EXPECT_EQ(key, "uiMIRVEK_chr_img05_dre");
    EXPECT_TRUE(FormatBracketImageKey(&key, 0, true));
    EXPECT_EQ(key, "uiMIRVEK_bracket_chr_img01");
    EXPECT_TRUE(FormatCharacterNameKey(&key, 7));
    EXPECT_EQ(key, "character_name07");
    EXPECT_FALSE(FormatCharacterNameKey(nullptr, 7));
    EXPECT_FALSE(HasCharacterSkin(42));
    SetCommonParam(nullptr);
    EXPECT_FALSE(HasCharacterSkin(4));
}

TEST(CharacterInfo, KeyOfASeatCarriesItsSkinSuffix) {
    app::rfl::CharacterCommonParam param{};
    param.charaParam[4].voiceChangedResSuffixType = 1;
    SetCommonParam(&param);
    GameState::PlayerSetup setup{};
    setup.characterId = 4;
    std::string key;
    EXPECT_TRUE(FormatCharacterKey(&key, "field_", setup));
    EXPECT_EQ(key, "field_");
    setup.klotLevel = 0x8000;
    EXPECT_TRUE(FormatCharacterKey(&key, "field_", setup));
    EXPECT_EQ(key, "field__d");
    setup.characterId = 5;  // a character without a suffix
    EXPECT_TRUE(FormatCharacterKey(&key, "field_", setup));
    EXPECT_EQ(key, "field_");
    EXPECT_FALSE(FormatCharacterKey(nullptr, "field_", setup));
    SetCommonParam(nullptr);
}

TEST(CharacterInfo, StatsAtTheEndsOfTheLevelRange) {
    const StatRange ranges[kStatCount] = {{10, 1000}, {0, 7}, {500, 500}, {3, 99'999}, {1, 2}};
    uint32_t stats[kStatCount] = {};
    ASSERT_TRUE(GetCharacterStatsAtLevel(stats, 0, 0, ranges));
    for (uint32_t i = 0; i < kStatCount; ++i) EXPECT_EQ(stats[i], ranges[i].minimum) << i;
    for (const uint32_t level : {99u, 150u}) {
        ASSERT_TRUE(GetCharacterStatsAtLevel(stats, 0, level, ranges));
        for (uint32_t i = 0; i < kStatCount; ++i) EXPECT_EQ(stats[i], ranges[i].maximum) << i << " at " << level;
    }
    EXPECT_FALSE(GetCharacterStatsAtLevel(stats, 42, 1, ranges));
    EXPECT_TRUE(GetCharacterStatsAtLevel(stats, 0, 1, nullptr));
}

TEST(CharacterInfo, ExperienceGroupsVoicesAndIcons) {
    uint32_t cumulative[kLevelCount];
    for (uint32_t i = 0; i < kLevelCount; ++i) cumulative[i] = i * 100;
    EXPECT_EQ(GetCharacterExpToNext(4, 420, cumulative), 80u);
    EXPECT_EQ(GetCharacterExpToNext(99, 0, cumulative), 0u);
    EXPECT_EQ(GetCharacterGroup(27), 1u);
    EXPECT_EQ(GetCharacterGroup(39), 3u);
    EXPECT_EQ(GetCharacterGroup(0), 0u);
    EXPECT_STREQ(GetColorName(9), "red");
    EXPECT_EQ(MapCharacterVoiceId(25, true), 26u);
    EXPECT_EQ(MapCharacterVoiceId(39, false), 40u);
    EXPECT_EQ(MapCharacterVoiceId(0, false), 0u);
    const PlayerIcon icon = GetCharacterProfileValue(28);
    EXPECT_EQ(icon.pictureAndBackground, 166 + 256 * 6);
    EXPECT_EQ(GetCharacterProfileValue(6).pictureAndBackground, 0 + 256 * 6);
    EXPECT_EQ(GetCharacterProfileValue(41).frame, 6);
    EXPECT_EQ(MapSpotKind(2), 64u);
    EXPECT_EQ(MapSpotKind(7), 16u);
    EXPECT_EQ(MapCutInKind(4), 0u);
}

}  // namespace
