#include "src/overlay/internet_menu/league_standby_players.h"

#include <gtest/gtest.h>

#include "src/network/league/league_match.h"
#include "src/network/wire.h"

namespace app::ui {
namespace {

namespace member = league_member;

net::UserRecord LeagueMemberRecord(const char* name) {
    net::UserRecord record{};
    for (size_t i = 0; name[i] != 0; ++i) record.bytes[2 * i] = static_cast<uint8_t>(name[i]);
    return record;
}

TEST(LeagueStandbyPlayersTest, AMemberRecordFillsEveryLineOfTheCard) {
    net::UserRecord record = LeagueMemberRecord("Hana");
    record.bytes[member::kCharacter] = 12;
    record.bytes[member::kSkin] = 1;
    record.bytes[member::kLeagueByte] = 0xC0 | 33;  // rule bits above the level
    record.bytes[member::kRankId] = 4;
    record.bytes[member::kRegion] = 13;
    record.bytes[member::kClass] = 7;
    net::wire::PutU32(record.bytes + member::kRegionalRank, 321);
    net::wire::PutU32(record.bytes + member::kWorldRank, 45678);
    net::wire::PutU16(record.bytes + member::kRating, 1734);
    record.bytes[member::kLeagueTypeFlag] = 1;
    record.bytes[member::kLeagueType] = 5;
    record.bytes[member::kIconParts] = 3;
    record.bytes[member::kIconParts + 2] = 9;
    const LeagueStandbyPlayer player = ReadLeagueStandbyPlayer(record, 2);
    EXPECT_EQ(player.name, "Hana");
    EXPECT_EQ(player.leagueKind, 2);
    EXPECT_EQ(player.character, 12);
    EXPECT_EQ(player.skin, 1);
    EXPECT_EQ(player.leagueLevel, 33);
    EXPECT_EQ(player.rankId, 4);
    EXPECT_EQ(player.region, 13);
    EXPECT_EQ(player.leagueClass, 7);
    EXPECT_EQ(player.regionalRank, 321u);
    EXPECT_EQ(player.worldRank, 45678u);
    EXPECT_EQ(player.rating, 1734);
    EXPECT_EQ(player.leagueType, 5);
    EXPECT_EQ(player.iconParts, (std::array<uint8_t, 3>{3, 0, 9}));
}

TEST(LeagueStandbyPlayersTest, EdgesOfTheRecordReadAsTheCardShowsThem) {
    net::UserRecord record = LeagueMemberRecord("Gil");
    // A level above 40 shows as 40; no home region gives the country byte's.
    record.bytes[member::kLeagueByte] = 50;
    record.bytes[member::kCountry] = 120;
    EXPECT_EQ(ReadLeagueStandbyPlayer(record, 0).leagueLevel, 40);
    EXPECT_EQ(ReadLeagueStandbyPlayer(record, 0).region, 120);
    // A type with its flag off, or past the sixth, shows no type.
    struct Case {
        uint8_t flag;
        uint8_t type;
        int32_t shown;
    };
    for (const Case c : {Case{0, 2, -1}, Case{1, 2, 2}, Case{1, 0, 0}, Case{1, 6, -1}}) {
        record.bytes[member::kLeagueTypeFlag] = c.flag;
        record.bytes[member::kLeagueType] = c.type;
        EXPECT_EQ(LeagueTypeOfRecord(record), c.shown) << int{c.flag} << " " << int{c.type};
    }
    // The empty seat's entry.
    const LeagueStandbyPlayer empty;
    EXPECT_EQ(empty.name, "----");
    EXPECT_EQ(empty.leagueLevel, 50);
    EXPECT_EQ(empty.leagueKind, -1);
    EXPECT_EQ(empty.character, 6);
    EXPECT_EQ(empty.region, 183);
    EXPECT_EQ(empty.rankId, 1);
    EXPECT_EQ(empty.leagueClass, 1);
}

TEST(LeagueStandbyPlayersTest, ClassesMoveWithinTheirRangeAndBelongToTheirDivisions) {
    EXPECT_EQ(LeagueClassAfter(1, false), 1);
    EXPECT_EQ(LeagueClassAfter(1, true), 2);
    EXPECT_EQ(LeagueClassAfter(15, true), 15);
    EXPECT_EQ(LeagueClassAfter(9, false), 8);
    const int32_t divisions[16] = {0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 6, 7};
    for (uint8_t leagueClass = 0; leagueClass < 16; ++leagueClass) {
        EXPECT_EQ(LeagueDivisionOf(leagueClass), divisions[leagueClass]) << int{leagueClass};
    }
}

// The cards' counters and ratings decide a promotion or a demotion for either player.
TEST(LeagueStandbyPlayersTest, TheCardsTellAPromotionOrADemotion) {
    constexpr uint32_t kClassWins = net::kPlayerCardOffset + 20;
    constexpr uint32_t kClassLosses = net::kPlayerCardOffset + 22;
    constexpr uint32_t kLossStreak = net::kPlayerCardOffset + 24;
    auto card = [](uint8_t leagueClass, uint16_t rating, uint16_t wins, uint16_t losses, uint16_t streak) {
        net::UserRecord record = LeagueMemberRecord("x");
        record.bytes[member::kClass] = leagueClass;
        net::wire::PutU16(record.bytes + member::kRating, rating);
        net::wire::PutU16(record.bytes + kClassWins, wins);
        net::wire::PutU16(record.bytes + kClassLosses, losses);
        net::wire::PutU16(record.bytes + kLossStreak, streak);
        return record;
    };
    // Class 1 goes up after three wins against someone not lower and within 400.
    EXPECT_EQ(ReadLeagueClassChange(card(1, 1500, 3, 0, 0), card(1, 1500, 0, 0, 0)), LeagueClassChange::kPromotion);
    EXPECT_EQ(ReadLeagueClassChange(card(1, 1500, 2, 0, 0), card(1, 1500, 0, 0, 0)), LeagueClassChange::kNone);
    EXPECT_EQ(ReadLeagueClassChange(card(1, 1500, 3, 0, 0), card(1, 1400, 0, 0, 0)), LeagueClassChange::kNone);
    EXPECT_EQ(ReadLeagueClassChange(card(1, 1500, 3, 0, 0), card(1, 1901, 0, 0, 0)), LeagueClassChange::kNone);
    // Class 4 goes down after ten losses with three in a row.
    EXPECT_EQ(ReadLeagueClassChange(card(4, 1500, 0, 10, 3), card(4, 1450, 0, 0, 0)), LeagueClassChange::kDemotion);
    EXPECT_EQ(ReadLeagueClassChange(card(4, 1500, 0, 10, 2), card(4, 1450, 0, 0, 0)), LeagueClassChange::kNone);
}

}  // namespace
}  // namespace app::ui
