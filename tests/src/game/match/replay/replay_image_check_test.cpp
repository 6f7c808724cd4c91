#include "src/game/match/replay/replay_image_check.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "src/game/match/replay/operation_stream.h"

namespace Gumo::Replay {
namespace {

// Two games of two players with short streams and one logged event in the first game.
std::unique_ptr<Image> MakeValidImage() {
    auto image = std::make_unique<Image>();
    ClearFile(*image);
    StampHeader(image->header);
    image->header.playerCount = 2;
    image->header.gameKind = 11;
    image->header.playContext = 1;
    image->header.gameCount.Set(2);
    const char16_t name[] = u"PLAYER";
    for (uint32_t i = 0; i < 6; ++i) image->header.players[0].name[i].Set(name[i]);
    // The two seats of the match are present, each in its own slot.
    image->header.players[0].slotBits = 0x08;
    image->header.players[1].slotBits = 0x09;

    uint8_t* area = image->body.dataArea;
    uint32_t next = 2 * kGameRecordSize;
    uint32_t logTop = kDataAreaSize;
    for (uint32_t g = 0; g < 2; ++g) {
        auto* record = reinterpret_cast<GameRecord*>(area + g * kGameRecordSize);
        record->seed.Set(1234 + g);
        for (uint32_t p = 0; p < 2; ++p) {
            FlatStreamStore store({area + next, 64});
            OperationStreamWriter<FlatStreamStore> writer;
            for (uint32_t f = 0; f < 100; ++f) {
                EXPECT_TRUE(writer.Append(static_cast<uint8_t>((f / 7 + p) & 0x3F), store));
            }
            record->streamOffset[p].Set(next);
            record->streamLength[p].Set(store.Size());
            next += store.Size();
        }
        const uint16_t entries = g == 0 ? 1 : 0;
        const uint32_t length = kLogCountSlotSize + kLogEntrySize * entries;
        record->logLength.Set(length);
        area[logTop - 4] = static_cast<uint8_t>(entries);
        logTop -= length;
    }
    return image;
}

std::span<const uint8_t> Bytes(const Image& image) {
    return {reinterpret_cast<const uint8_t*>(&image), sizeof(image)};
}

GameRecord& GameRecordAt(Image& image, uint32_t game) {
    return *reinterpret_cast<GameRecord*>(image.body.dataArea + game * kGameRecordSize);
}

TEST(ReplayImageCheckTest, AcceptsARecordedImageAndReadsItsParts) {
    auto image = MakeValidImage();
    const ImageCheck check = CheckImage(Bytes(*image));
    ASSERT_TRUE(check.IsValid()) << DescribeImageCheck(check);
    EXPECT_EQ(GetGameRecord(*image, 1)->seed.Get(), 1235u);
    EXPECT_EQ(GetGameRecord(*image, 2), nullptr);
    EXPECT_EQ(GetStream(*image, 0, 0).data(), image->body.dataArea + 2 * kGameRecordSize);
    EXPECT_TRUE(GetStream(*image, 0, 2).empty());
    EXPECT_EQ(GetLogEntryCount(*image, 0), 1);
    EXPECT_EQ(GetLogEntryCount(*image, 1), 0);
    EXPECT_EQ(GetLogSection(*image, 0).data() + 12, image->body.dataArea + kDataAreaSize);
    EXPECT_EQ(GetLogSection(*image, 1).data() + 16, image->body.dataArea + kDataAreaSize);
}

TEST(ReplayImageCheckTest, RefusesAnImageOfTheWrongSize) {
    auto image = MakeValidImage();
    const ImageCheck check = CheckImage(Bytes(*image).first(sizeof(Header)));
    EXPECT_EQ(check.error, ImageError::kWrongSize);
    EXPECT_EQ(DescribeImageCheck(check), "replay is 436 bytes long, expected 144948");
}

struct CorruptCase {
    const char* name;
    std::function<void(Image&)> corrupt;
    ImageError error;
};

class ReplayImageCorruptTest : public ::testing::TestWithParam<CorruptCase> {};

TEST_P(ReplayImageCorruptTest, RefusesWithAClearError) {
    const CorruptCase& c = GetParam();
    auto image = MakeValidImage();
    c.corrupt(*image);
    // A copy of exactly the image's size, so that ASan sees any read past it.
    std::vector<uint8_t> bytes(Bytes(*image).begin(), Bytes(*image).end());
    const ImageCheck check = CheckImage(bytes);
    EXPECT_EQ(check.error, c.error) << DescribeImageCheck(check);
    EXPECT_FALSE(DescribeImageCheck(check).empty());
    EXPECT_NE(DescribeImageCheck(check), "replay is valid");
}

void SetName(LeU16 (&name)[kNameUnits], uint16_t unit) {
    for (LeU16& u : name) u.Set(unit);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReplayImageCorruptTest,
    ::testing::Values(
        CorruptCase{"Magic", [](Image& i) { i.header.magic[3] = 'X'; }, ImageError::kBadMagic},
        CorruptCase{"NoPlayers", [](Image& i) { i.header.playerCount = 0; },
                    ImageError::kBadPlayerCount},
        CorruptCase{"FivePlayers", [](Image& i) { i.header.playerCount = 5; },
                    ImageError::kBadPlayerCount},
        CorruptCase{"GameKind", [](Image& i) { i.header.gameKind = 15; },
                    ImageError::kBadGameKind},
        CorruptCase{"PlayContext", [](Image& i) { i.header.playContext = 9; },
                    ImageError::kBadPlayContext},
        CorruptCase{"NoGames", [](Image& i) { i.header.gameCount.Set(0); },
                    ImageError::kBadGameCount},
        CorruptCase{"TooManyGames", [](Image& i) { i.header.gameCount.Set(1121); },
                    ImageError::kBadGameCount},
        CorruptCase{"MaxGamesLeaveNoRoomForStreams",
                    [](Image& i) { i.header.gameCount.Set(1120); }, ImageError::kBadActionLog},
        CorruptCase{"PlayerNameUnterminated",
                    [](Image& i) { SetName(i.header.players[3].name, 'A'); },
                    ImageError::kBadPlayerName},
        CorruptCase{"ContributorNameUnterminated",
                    [](Image& i) { SetName(i.header.contributorName, 'A'); },
                    ImageError::kBadPlayerName},
        CorruptCase{"StreamPastTheArea",
                    [](Image& i) { GameRecordAt(i, 1).streamOffset[1].Set(kDataAreaSize - 2); },
                    ImageError::kBadStream},
        CorruptCase{"StreamIntoTheRecords",
                    [](Image& i) { GameRecordAt(i, 0).streamOffset[0].Set(200); },
                    ImageError::kBadStream},
        CorruptCase{"StreamOverTheLog",
                    [](Image& i) { GameRecordAt(i, 0).streamLength[1].Set(kDataAreaSize - 300); },
                    ImageError::kBadStream},
        CorruptCase{"StreamLengthWraps",
                    [](Image& i) {
                        GameRecordAt(i, 0).streamOffset[0].Set(0xFFFFFF00u);
                        GameRecordAt(i, 0).streamLength[0].Set(0x200u);
                    },
                    ImageError::kBadStream},
        CorruptCase{"UnusedSeatStreamOutside",
                    [](Image& i) {
                        GameRecordAt(i, 1).streamOffset[3].Set(0xFFFFFFF0u);
                        GameRecordAt(i, 1).streamLength[3].Set(1);
                    },
                    ImageError::kBadStream},
        CorruptCase{"LogLongerThanTheArea",
                    [](Image& i) { GameRecordAt(i, 1).logLength.Set(0xFFFFFFFFu); },
                    ImageError::kBadActionLog},
        CorruptCase{"LogShorterThanItsCountSlot",
                    [](Image& i) { GameRecordAt(i, 1).logLength.Set(2); }, ImageError::kBadActionLog},
        CorruptCase{"LogCountPastItsSection",
                    [](Image& i) { i.body.dataArea[kDataAreaSize - 4] = 2; },
                    ImageError::kBadActionLog},
        // Values that playback copies into the match.
        CorruptCase{"VersionNewerThanTheFormat", [](Image& i) { i.header.version = 20; },
                    ImageError::kBadHeaderValue},
        CorruptCase{"UnknownOnlineKind", [](Image& i) { i.header.onlineKind = 7; }, ImageError::kBadHeaderValue},
        CorruptCase{"LocalPlayerBeyondTheSeats", [](Image& i) { i.header.localPlayerIndex = 2; },
                    ImageError::kBadHeaderValue},
        CorruptCase{"SpectatorFlagNotAFlag", [](Image& i) { i.body.spectator = 2; }, ImageError::kBadHeaderValue},
        CorruptCase{"ModeRuleFlagNotAFlag", [](Image& i) { i.header.modeRuleBytes[4] = 2; },
                    ImageError::kBadModeRules},
        CorruptCase{"ModeRuleTheKindDoesNotKeep", [](Image& i) { i.header.modeRuleA.Set(5); },
                    ImageError::kBadModeRules},
        CorruptCase{"VersusGarbageKindNamesNoGarbage",
                    [](Image& i) {
                        i.header.gameKind = 1;
                        i.header.modeRuleBytes[3] = 2;
                    },
                    ImageError::kBadModeRules},
        CorruptCase{"SeatOfTheMatchAbsent", [](Image& i) { i.header.players[1].slotBits = 0; },
                    ImageError::kBadPlayerEntry},
        CorruptCase{"SeatBeyondThePlayerCountPresent", [](Image& i) { i.header.players[2].slotBits = 0x0A; },
                    ImageError::kBadPlayerEntry},
        CorruptCase{"SeatInAnotherSlot", [](Image& i) { i.header.players[1].slotBits = 0x08; },
                    ImageError::kBadPlayerEntry},
        CorruptCase{"EntryTeamDiffersFromTheSummary", [](Image& i) { i.header.players[0].team = 2; },
                    ImageError::kBadPlayerEntry},
        CorruptCase{"SummaryTeamOutOfRange", [](Image& i) { i.body.summaries[1].team = 9; },
                    ImageError::kBadPlayerSummary},
        CorruptCase{"SummaryLevelWiderThanItsBits", [](Image& i) { i.body.summaries[0].klotLevel.Set(0x4000); },
                    ImageError::kBadPlayerSummary},
        CorruptCase{"SummaryFlagNotAFlag", [](Image& i) { i.body.summaries[0].controlBit9 = 3; },
                    ImageError::kBadPlayerSummary},
        CorruptCase{"HandicapWiderThanItsBits", [](Image& i) { GameRecordAt(i, 1).handicap[0] = 8; },
                    ImageError::kBadGameRecord},
        CorruptCase{"HandicapOfASeatBeyondThePlayerCount", [](Image& i) { GameRecordAt(i, 0).handicap[3] = 1; },
                    ImageError::kBadGameRecord},
        CorruptCase{"StreamOfASeatBeyondThePlayerCount",
                    [](Image& i) {
                        GameRecordAt(i, 0).streamOffset[2].Set(GameRecordAt(i, 0).streamOffset[0].Get());
                        GameRecordAt(i, 0).streamLength[2].Set(1);
                    },
                    ImageError::kBadGameRecord},
        CorruptCase{"RunWithoutItsCount",
                    [](Image& i) {
                        const uint32_t at = GameRecordAt(i, 1).streamOffset[0].Get();
                        i.body.dataArea[at] = 0x81;
                        i.body.dataArea[at + 1] = 0;
                    },
                    ImageError::kBadGameRecord},
        CorruptCase{"EndFrameBeyondTheLongestGame", [](Image& i) { GameRecordAt(i, 0).frameCount.Set(0xFFFFFFFFu); },
                    ImageError::kBadGameRecord}),
    [](const auto& info) { return info.param.name; });

TEST(ReplayImageCheckTest, AcceptsAnEmptyStreamWithAnyOffset) {
    auto image = MakeValidImage();
    GameRecordAt(*image, 0).streamOffset[3].Set(0xFFFFFFFFu);
    EXPECT_TRUE(CheckImage(Bytes(*image)).IsValid());
    EXPECT_TRUE(GetStream(*image, 0, 3).empty());
}

TEST(ReplayImageCheckTest, NamesTheValueThatIsOutOfRange) {
    auto image = MakeValidImage();
    image->body.summaries[1].team = 9;
    EXPECT_EQ(DescribeImageCheck(CheckImage(Bytes(*image))), "replay player 1 summary: team is 9, expected 0 to 4");
    image = MakeValidImage();
    GameRecordAt(*image, 1).handicap[0] = 8;
    EXPECT_EQ(DescribeImageCheck(CheckImage(Bytes(*image))), "replay game 1, player 0: handicap is 8, expected 0 to 7");
}

TEST(ReplayImageCheckTest, DescribesWhereTheFaultLies) {
    auto image = MakeValidImage();
    GameRecordAt(*image, 1).streamLength[1].Set(kDataAreaSize);
    EXPECT_EQ(DescribeImageCheck(CheckImage(Bytes(*image))),
              "replay game 1, player 1: operation stream lies outside its area");
}

}  // namespace
}  // namespace Gumo::Replay
