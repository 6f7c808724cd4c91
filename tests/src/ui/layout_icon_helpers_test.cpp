#include <gtest/gtest.h>

#include <string>

#include "src/ui/layout_icon_helpers.h"

namespace {

// The boss shows its character's default icon on a background and frame of its own, two past
// the players' ones.
TEST(LayoutIconHelpersTest, TheBossIconRaisesItsCharactersBackgroundAndFrame) {
    struct Case {
        uint8_t character;
        PlayerIconTriple expected;
    };
    const Case cases[] = {{0, {3, 2, 2}}, {4, {14, 26, 26}}, {28, {166, 8, 8}}, {6, {0, 8, 8}}};
    for (const Case& c : cases) {
        SCOPED_TRACE("character " + std::to_string(c.character));
        GameState::PlayerSetup boss{};
        boss.characterId = c.character;
        const PlayerIconTriple icon = GetBossPlayerIcon(boss);
        EXPECT_EQ(icon.character, c.expected.character);
        EXPECT_EQ(icon.background, c.expected.background);
        EXPECT_EQ(icon.frame, c.expected.frame);
    }
}

}  // namespace
