#include "src/overlay/main_menu/online_menu_state.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "src/network/base64.h"
#include "src/ui/outgame_context.h"

namespace {

class OnlineMenuStateTest : public ::testing::Test {
protected:
    app::ui::OutgameContext context_;
    app::ui::OutgameContextScope scope_{&context_};
};

TEST_F(OnlineMenuStateTest, FreshStateHasItsDefaults) {
    EXPECT_EQ(OnlineMenuState::GetRoomFlag(0), 1);
    EXPECT_EQ(OnlineMenuState::GetRoomFlag(1), 1);
    for (uint32_t i = 2; i < OnlineMenuRecord::kRoomFlagCount; ++i) EXPECT_EQ(OnlineMenuState::GetRoomFlag(i), 0) << i;
    EXPECT_EQ(*OnlineMenuState::GetRoomFlagMask(), 3u);
    EXPECT_EQ(OnlineMenuState::GetRatingMode(), OnlineMenuState::kNoRatingMode);
    EXPECT_EQ(OnlineMenuState::GetRoomRule(), 0);
    EXPECT_EQ(OnlineMenuState::GetMenuPage(), 0);
}

TEST_F(OnlineMenuStateTest, PageAndClubStepOfFourOrMoreReadAsZero) {
    struct Case {
        int32_t stored;
        int32_t read;
    };
    for (const Case c : {Case{0, 0}, Case{3, 3}, Case{4, 0}, Case{9, 0}, Case{-1, 0}}) {
        OnlineMenuState::SetMenuPage(c.stored);
        OnlineMenuState::SetClubStep(c.stored);
        EXPECT_EQ(OnlineMenuState::GetMenuPage(), c.read) << c.stored;
        EXPECT_EQ(OnlineMenuState::GetClubStep(), c.read) << c.stored;
    }
}

TEST_F(OnlineMenuStateTest, RoomFlagsMirrorIntoTheMaskAndIgnoreIndicesPastTheLast) {
    OnlineMenuState::SetRoomFlag(16, 1);
    OnlineMenuState::SetRoomFlag(0, 0);
    EXPECT_EQ(*OnlineMenuState::GetRoomFlagMask(), (1u << 16) | 2u);
    const OnlineMenuRecord before = context_.onlineMenu;
    OnlineMenuState::SetRoomFlag(17, 1);
    OnlineMenuState::SetRoomFlag(31, 1);
    EXPECT_EQ(*OnlineMenuState::GetRoomFlagMask(), before.roomFlagMask);
    EXPECT_EQ(context_.onlineMenu.roomFlags, before.roomFlags);
    EXPECT_EQ(context_.onlineMenu.leagueLatency, before.leagueLatency) << "nothing past the flags is written";
}

TEST_F(OnlineMenuStateTest, RoomRuleGroupEightIsRulesEightToThirteen) {
    for (int32_t rule = 0; rule <= 14; ++rule) {
        OnlineMenuState::SetRoomRule(rule);
        EXPECT_EQ(OnlineMenuState::IsRoomRuleGroup8(), rule >= 8 && rule <= 13) << rule;
    }
}

TEST_F(OnlineMenuStateTest, RoomMakingBlockRoundTripsWithItsKind) {
    std::array<uint32_t, OnlineMenuRecord::kRoomMakingWords> block{};
    for (uint32_t i = 0; i < block.size(); ++i) block[i] = 0x01000000u * i + i;
    OnlineMenuState::SaveRoomMakingBlock(block.data(), 7);
    std::array<uint32_t, OnlineMenuRecord::kRoomMakingWords> back{};
    EXPECT_EQ(OnlineMenuState::LoadRoomMakingBlock(back.data()), 7);
    EXPECT_EQ(back, block);
}

TEST_F(OnlineMenuStateTest, CurrentRoomAnswersItsRoomRule) {
    OnlineRoomSettings room{};
    room.settingsKind = 6;
    room.playerLimit = 4;
    EXPECT_EQ(OnlineMenuState::SetCurrentRoomSettings(room), 7);
    EXPECT_EQ(OnlineMenuState::GetCurrentRoomSettings().playerLimit, 4);
}

TEST_F(OnlineMenuStateTest, EachContextKeepsItsOwnRecord) {
    OnlineMenuState::SetRatingMode(2);
    app::ui::OutgameContext other;
    {
        app::ui::OutgameContextScope otherScope(&other);
        EXPECT_EQ(OnlineMenuState::GetRatingMode(), OnlineMenuState::kNoRatingMode);
    }
    EXPECT_EQ(OnlineMenuState::GetRatingMode(), 2);
    OnlineMenuState::Reset();
    EXPECT_EQ(OnlineMenuState::GetRatingMode(), OnlineMenuState::kNoRatingMode);
}

OnlineRoomSettings SampleRoom() {
    OnlineRoomSettings room{};
    const std::u16string name = u"Host";
    std::memcpy(room.hostName, name.data(), name.size() * sizeof(char16_t));
    room.settingsKind = 3;
    room.playerLimit = 2;
    room.players = 1;
    room.spectatorLimit = SpectatorLimitFor(2, true);
    room.roomTag = 5;
    room.style = 3;
    room.flags = 0x20;
    room.creationTime = 0x0102030405060708ull;
    room.hostCountry = 248;
    room.members[3][79] = 0xEE;
    return room;
}

TEST(OnlineRoomSettingsTest, EncodesToItsLobbyLengthAndDecodesBack) {
    const OnlineRoomSettings room = SampleRoom();
    const std::string text = EncodeRoomSettings(room);
    EXPECT_EQ(text.size(), OnlineRoomSettings::kEncodedLength);
    OnlineRoomSettings back{};
    ASSERT_TRUE(DecodeRoomSettings(text, &back));
    EXPECT_EQ(std::memcmp(&back, &room, sizeof room), 0);
}

TEST(OnlineRoomSettingsTest, LongerValueLeavesTheRecordAndShorterOverwritesItsStart) {
    const OnlineRoomSettings room = SampleRoom();
    OnlineRoomSettings record = room;
    std::array<uint8_t, sizeof(OnlineRoomSettings) + 1> longer{};
    longer.fill(0x55);
    EXPECT_FALSE(DecodeRoomSettings(app::net::EncodeBase64(longer.data(), longer.size()), &record));
    EXPECT_EQ(std::memcmp(&record, &room, sizeof room), 0);

    const std::array<uint8_t, 5> shorter{0xAA, 0xBB, 0xCC, 0xDD, 0xEE};
    EXPECT_TRUE(DecodeRoomSettings(app::net::EncodeBase64(shorter.data(), shorter.size()), &record));
    EXPECT_EQ(std::memcmp(&record, shorter.data(), shorter.size()), 0);
    const auto* recordBytes = reinterpret_cast<const uint8_t*>(&record);
    const auto* roomBytes = reinterpret_cast<const uint8_t*>(&room);
    EXPECT_EQ(std::memcmp(recordBytes + shorter.size(), roomBytes + shorter.size(), sizeof room - shorter.size()), 0);
}

TEST(OnlineRoomSettingsTest, MalformedValuesLeaveTheRecord) {
    const OnlineRoomSettings room = SampleRoom();
    for (const std::string text : {"", "A", "AB=C", "!!!!", "QUJD*"}) {
        OnlineRoomSettings record = room;
        EXPECT_FALSE(DecodeRoomSettings(text, &record)) << text;
        EXPECT_EQ(std::memcmp(&record, &room, sizeof room), 0) << text;
    }
}

TEST(OnlineRoomSettingsTest, NewRoomsStoreKindsAndSpectatorSeatsAsTheLobbyTakesThem) {
    struct KindCase {
        int32_t kind;
        uint8_t stored;
    };
    for (const KindCase c : {KindCase{0, 0}, KindCase{12, 12}, KindCase{13, 0}, KindCase{-1, 0}}) {
        EXPECT_EQ(StoredSettingsKind(c.kind), c.stored) << c.kind;
    }
    EXPECT_EQ(SpectatorLimitFor(2, true), 6);
    EXPECT_EQ(2 + SpectatorLimitFor(2, true), 8) << "members a lobby of two players with spectators holds";
    EXPECT_EQ(SpectatorLimitFor(4, true), 4);
    EXPECT_EQ(SpectatorLimitFor(2, false), 0);
}

}  // namespace
