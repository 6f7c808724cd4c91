#include "src/game/match/replay/replay_header.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "src/game/match/replay/replay_body.h"

namespace Gumo::Replay {
namespace {

Header MakeHeader() {
    Header header;
    ClearHeader(header);
    StampHeader(header);
    header.playerCount = 2;
    header.winsPerSet.Set(0x0203);
    header.finalClock.Set(0x11223344);
    header.gameCount.Set(0x0506);
    const char16_t name[] = u"AB";
    header.players[1].name[0].Set(name[0]);
    header.players[1].name[1].Set(name[1]);
    header.bgmSelection.Set(0xA1B2C3D4);
    return header;
}

TEST(ReplayHeaderTest, StoresMagicVersionAndFieldsLittleEndian) {
    const Header header = MakeHeader();
    const auto* bytes = reinterpret_cast<const uint8_t*>(&header);
    EXPECT_EQ(std::memcmp(bytes, "QREP", 4), 0);
    EXPECT_EQ(bytes[4], 19);
    EXPECT_EQ(bytes[10], 0x03);
    EXPECT_EQ(bytes[11], 0x02);
    EXPECT_EQ(bytes[24], 0x44);
    EXPECT_EQ(bytes[27], 0x11);
    EXPECT_EQ(bytes[40 + 64 + 0], 'A');
    EXPECT_EQ(bytes[40 + 64 + 2], 'B');
    EXPECT_EQ(bytes[364], 0xD4);
    uint32_t word = 0;
    std::memcpy(&word, bytes, 4);
    EXPECT_EQ(word, kMagic);
}

TEST(ReplayHeaderTest, ByteOrderSwapReversesFieldsAndIsItsOwnInverse) {
    const Header original = MakeHeader();
    Header header = original;
    SwapHeaderByteOrder(header);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&header);
    EXPECT_EQ(std::memcmp(bytes, "PERQ", 4), 0);
    EXPECT_EQ(bytes[10], 0x02);
    EXPECT_EQ(bytes[24], 0x11);
    EXPECT_EQ(bytes[20], 0x05);
    EXPECT_EQ(bytes[40 + 64 + 1], 'A');
    EXPECT_EQ(bytes[4], 19) << "single bytes stay";
    SwapHeaderByteOrder(header);
    EXPECT_EQ(std::memcmp(&header, &original, sizeof(Header)), 0);
}

TEST(ReplayHeaderTest, SameMatchComparesIdentityAndNamesOnly) {
    const Header a = MakeHeader();
    Header b = a;
    b.gameCount.Set(1);     // not part of the identity
    b.players[1].name[5].Set('Z');  // past the terminator
    EXPECT_TRUE(IsSameHeader(a, b));
    b = a;
    b.finalClock.Set(1);
    EXPECT_FALSE(IsSameHeader(a, b));
    b = a;
    b.players[1].name[1].Set('C');
    EXPECT_FALSE(IsSameHeader(a, b));
    b = a;
    b.createdMinute = 7;
    EXPECT_FALSE(IsSameHeader(a, b));
    EXPECT_FALSE(IsSameHeaderBytes(&a, &b));
    EXPECT_TRUE(IsSameHeaderBytes(&a, &a));
}

TEST(ReplayHeaderTest, RegionCodeGoesToItsOwnByte) {
    PlayerEntry entry{};
    SetRegionOrCode(entry, 47);
    EXPECT_EQ(entry.region, 47);
    EXPECT_EQ(entry.otherCode, 0);
    SetRegionOrCode(entry, 48);
    EXPECT_EQ(entry.region, 0);
    EXPECT_EQ(entry.otherCode, 48);
    EXPECT_EQ(GetRegionOrCode(entry), 48);
}

// Every code the posting list offers, both ends of the top tier, the codes around it and the
// two codes that show no level.
TEST(ReplayHeaderTest, LeagueClassCodesGiveTierLevelAndWhetherTheLevelIsNumbered) {
    struct Case {
        uint32_t code;
        const char* tier;
        const char* level;
        bool numbered;
    };
    const Case cases[] = {
        {0, "", "", false},   {1, "1", "", false},   {2, "2", "0", true},   {8, "2", "6", true},
        {9, "2", "7", true},  {10, "2", "8", false}, {14, "2", "12", true}, {15, "3", "0", true},
        {19, "3", "4", true}, {20, "2", "18", true}, {255, "2", "253", true},
    };
    for (const Case& c : cases) {
        std::string tier = "old";
        std::string level = "old";
        EXPECT_EQ(FormatLeagueClass(tier, level, c.code), c.numbered) << c.code;
        EXPECT_EQ(tier, c.tier) << c.code;
        EXPECT_EQ(level, c.level) << c.code;
    }
}

}  // namespace
}  // namespace Gumo::Replay
