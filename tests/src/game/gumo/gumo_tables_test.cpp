#include <gtest/gtest.h>

#include "src/game/gumo/effect/effect_base.h"
#include "src/game/gumo/gumo_chara_table.h"
#include "src/game/gumo/gumo_sprite_table.h"

namespace {

TEST(GumoTablesTest, SpriteCellsByKind) {
    EXPECT_EQ(Gumo::GetObjSpriteCell(1), 0);
    EXPECT_EQ(Gumo::GetObjSpriteCell(20), 179);
    EXPECT_EQ(Gumo::GetObjSpriteCellSet2(6), 160);
    EXPECT_EQ(Gumo::GetObjSpriteCellSet4(6), 163);
    EXPECT_EQ(Gumo::GetObjSpriteCell(30), 0);
    EXPECT_EQ(Gumo::GetObjSpriteCell(-3), 0);
}

TEST(GumoTablesTest, LandingAndFlashSequences) {
    EXPECT_EQ(Gumo::GetLinkedSpriteCell(2, 4), 0);
    EXPECT_EQ(Gumo::GetLinkedSpriteCell(2, 5), 24);
    EXPECT_EQ(Gumo::GetLinkedSpriteCell(3, 0), 23);
    EXPECT_EQ(Gumo::GetLinkedSpriteCell(21, 15), 255);
    EXPECT_EQ(Gumo::GetLinkedSpriteCell(0, 24), 255);
    EXPECT_EQ(Gumo::GetLinkedSpriteCell(0, 23), 255);
}

TEST(GumoTablesTest, CharacterTablesReadCharacterZeroForNone) {
    EXPECT_EQ(Gumo::GetCharaFlags(-1), Gumo::GetCharaFlags(0));
    EXPECT_EQ(*Gumo::GetCharaGumoTraits(9), 152);
    EXPECT_EQ(*Gumo::GetCharaComType(39), 2);
    const uint16_t* power = Gumo::GetCharaChainPowerTable(-1);
    EXPECT_EQ(power[0], 0);
    EXPECT_EQ(power[16], 693);
    EXPECT_EQ(power[23], 699);
    EXPECT_EQ(Gumo::GetCharaChainPowerTable2(0)[0], 2);
    EXPECT_EQ(Gumo::GetCharaFeverChainPowerTable(0)[23], 672);
    EXPECT_EQ(Gumo::GetCharaRuleRecord(0)[8], 0x301u);
    // Every table rises step by step.
    for (int c = 0; c < Gumo::kCharaCount; ++c) {
        for (const uint16_t* table : {Gumo::GetCharaChainPowerTable(static_cast<int8_t>(c)),
                                      Gumo::GetCharaChainPowerTable2(static_cast<int8_t>(c)),
                                      Gumo::GetCharaFeverChainPowerTable(static_cast<int8_t>(c))}) {
            for (int i = 1; i < 24; ++i) EXPECT_GE(table[i], table[i - 1]);
        }
    }
}

TEST(GumoTablesTest, EffectTables) {
    EXPECT_EQ(Gumo::Effect::GetChainFontColor(0), 0x7FF07FF0u);
    EXPECT_EQ(Gumo::Effect::GetChainFontColor(7), 0x63F863F8u);
    EXPECT_STREQ(Gumo::Effect::GetChainFontLayoutNames()[3].name, "win_lose_d4444");
    EXPECT_EQ(Gumo::Effect::GetChainFontLayoutNames()[3].flag, 0);
    EXPECT_STREQ(Gumo::Effect::GetChainFontLayoutNames()[8].name, "attack_eff_mix_01");
}

}  // namespace
