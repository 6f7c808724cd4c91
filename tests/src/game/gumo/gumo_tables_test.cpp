#include <gtest/gtest.h>

#include <string>

#include "src/game/gumo/effect/effect_base.h"
#include "src/game/blob_rules/gumo_chara_table.h"
#include "src/game/gumo/gumo_sprite_table.h"

namespace {

TEST(GumoTablesTest, KindsOutsideTheSheetDrawTheFirstCell) {
    for (int32_t kind : {-3, -1, 30, 1000}) {
        EXPECT_EQ(Gumo::GetObjSpriteCell(kind), 0) << kind;
        EXPECT_EQ(Gumo::GetObjSpriteCellSet2(kind), 0) << kind;
        EXPECT_EQ(Gumo::GetObjSpriteCellSet4(kind), 0) << kind;
    }
}

TEST(GumoTablesTest, EveryLandingAndFlashSequenceEnds) {
    // A sequence that never reached its end marker would animate forever; frames are bytes.
    for (int32_t sequence = 0; sequence < 32; ++sequence) {
        int32_t end = -1;
        for (int32_t frame = 0; frame < 256 && end < 0; ++frame) {
            const uint8_t cell = Gumo::GetLinkedSpriteCell(sequence, static_cast<uint8_t>(frame));
            if (cell == 255) {
                end = frame;
            } else {
                EXPECT_TRUE(cell == 0 || cell == 23 || cell == 24) << sequence << " frame " << frame;
            }
        }
        EXPECT_GE(end, 0) << "sequence " << sequence << " has no end";
    }
}

TEST(GumoTablesTest, NoCharacterReadsCharacterZero) {
    EXPECT_EQ(Gumo::GetCharaFlags(-1), Gumo::GetCharaFlags(0));
    EXPECT_EQ(Gumo::GetCharaChainPowerTable(-1), Gumo::GetCharaChainPowerTable(0));
    EXPECT_EQ(Gumo::GetCharaFeverChainPowerTable(-1), Gumo::GetCharaFeverChainPowerTable(0));
    EXPECT_EQ(Gumo::GetCharaRuleRecord(-1), Gumo::GetCharaRuleRecord(0));
}

TEST(GumoTablesTest, LongerChainsNeverScoreLessPower) {
    for (int c = 0; c < Gumo::kCharaCount; ++c) {
        for (const uint16_t* table : {Gumo::GetCharaChainPowerTable(static_cast<int8_t>(c)),
                                      Gumo::GetCharaChainPowerTable2(static_cast<int8_t>(c)),
                                      Gumo::GetCharaFeverChainPowerTable(static_cast<int8_t>(c))}) {
            for (int i = 1; i < 24; ++i) EXPECT_GE(table[i], table[i - 1]) << "character " << c << " step " << i;
        }
    }
}

TEST(GumoTablesTest, EveryEffectTextureHasAName) {
    for (int i = 0; i < 9; ++i) {
        const char* name = Gumo::Effect::GetChainFontLayoutNames()[i].name;
        ASSERT_NE(name, nullptr) << i;
        EXPECT_NE(std::string(name), "") << i;
    }
    for (uint32_t i = 0; i < 8; ++i) {
        const uint32_t color = Gumo::Effect::GetChainFontColor(i);
        EXPECT_EQ(color >> 16, color & 0xFFFFu) << "a 16-bit colour repeated, index " << i;
    }
}

}  // namespace
