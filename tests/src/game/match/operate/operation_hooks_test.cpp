#include "src/game/rules/operation_hooks.h"

#include <gtest/gtest.h>

#include <barrier>
#include <cstdint>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "src/game/rules/match_context.h"

namespace {

using Gumo::MatchContext;
using Gumo::MatchContextScope;
using Gumo::Operate::IOperationSink;
using Gumo::Operate::IOperationSource;
using Gumo::Operate::RecordOperation;
using Gumo::Operate::SetOperationSink;
using Gumo::Operate::SetOperationSource;
using Gumo::Operate::SubstituteOperation;

// Plays back its bytes for one player, in order, and counts every question.
class ScriptedSource final : public IOperationSource {
public:
    ScriptedSource(std::vector<uint8_t> bytes, uint32_t player) : bytes_(std::move(bytes)), player_(player) {}
    bool TakeOperation(uint32_t playerIndex, uint8_t* byte) override {
        ++asked;
        if (playerIndex != player_ || next_ >= bytes_.size()) return false;
        *byte = bytes_[next_++];
        return true;
    }
    int asked = 0;

private:
    std::vector<uint8_t> bytes_;
    uint32_t player_;
    size_t next_ = 0;
};

class KeptSink final : public IOperationSink {
public:
    void AddOperation(uint32_t playerIndex, uint8_t byte) override { bytes.emplace_back(playerIndex, byte); }
    std::vector<std::pair<uint32_t, uint8_t>> bytes;
};

struct SubstituteCase {
    const char* name;
    bool withSource;
    std::vector<uint8_t> script;  // played back for player 0
    uint32_t askedPlayer;
    bool withOperation;  // false: no word to write to
    bool substituted;
    uint16_t after;  // the word after the call, from 0x1FF
    int sourceAsked;
};

class SubstituteTest : public ::testing::TestWithParam<SubstituteCase> {};

TEST_P(SubstituteTest, ReplacesTheWholeWordOnlyWhenTheSourceGivesAByte) {
    const SubstituteCase& c = GetParam();
    MatchContext context;
    MatchContextScope scope(&context, MatchContextScope::Tasks::kLeave);
    ScriptedSource source(c.script, 0);
    if (c.withSource) SetOperationSource(&source);
    uint16_t word = 0x1FF;
    EXPECT_EQ(SubstituteOperation(c.askedPlayer, c.withOperation ? &word : nullptr), c.substituted);
    EXPECT_EQ(word, c.after);
    EXPECT_EQ(source.asked, c.sourceAsked);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SubstituteTest,
    ::testing::Values(SubstituteCase{"NoSource", false, {0x12}, 0, true, false, 0x1FF, 0},
                      SubstituteCase{"SourceGivesAByte", true, {0x12}, 0, true, true, 0x012, 1},
                      SubstituteCase{"SourceGivesZero", true, {0x00}, 0, true, true, 0x000, 1},
                      SubstituteCase{"OtherPlayerIsLeftAlone", true, {0x12}, 1, true, false, 0x1FF, 1},
                      SubstituteCase{"SourceRunOut", true, {}, 0, true, false, 0x1FF, 1},
                      SubstituteCase{"NoWordLeavesTheByteUntaken", true, {0x12}, 0, false, false, 0x1FF, 0}),
    [](const ::testing::TestParamInfo<SubstituteCase>& info) { return std::string(info.param.name); });

TEST(OperationHooksTest, RecordingReachesTheSinkWithItsSeatOnlyWhileOneIsRegistered) {
    MatchContext context;
    MatchContextScope scope(&context, MatchContextScope::Tasks::kLeave);
    KeptSink sink;
    RecordOperation(0, 0x01);  // nobody records yet
    SetOperationSink(&sink);
    RecordOperation(0, 0x02);
    RecordOperation(3, 0x00);
    SetOperationSink(nullptr);
    RecordOperation(1, 0x04);
    const std::vector<std::pair<uint32_t, uint8_t>> expected = {{0u, uint8_t{0x02}}, {3u, uint8_t{0x00}}};
    EXPECT_EQ(sink.bytes, expected);
}

// Two matches stepped at once on two threads, each with its hooks registered before either
// steps: every byte goes to and comes from its own match's hooks only.
TEST(OperationHooksTest, TwoMatchesSideBySideKeepTheirOwnHooks) {
    constexpr int kFrames = 500;
    struct Side {
        KeptSink sink;
        std::vector<uint16_t> words;
    };
    Side sides[2];
    std::barrier registered(2);
    auto play = [&](int side) {
        MatchContext context;
        MatchContextScope scope(&context, MatchContextScope::Tasks::kLeave);
        ScriptedSource source(std::vector<uint8_t>(kFrames, static_cast<uint8_t>(0x10 + side)), 0);
        SetOperationSink(&sides[side].sink);
        SetOperationSource(&source);
        registered.arrive_and_wait();
        for (int frame = 0; frame < kFrames; ++frame) {
            uint16_t word = 0;
            if (SubstituteOperation(0, &word)) sides[side].words.push_back(word);
            RecordOperation(static_cast<uint32_t>(side), static_cast<uint8_t>(frame));
        }
    };
    std::thread other(play, 1);
    play(0);
    other.join();
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        ASSERT_EQ(sides[side].words.size(), static_cast<size_t>(kFrames));
        ASSERT_EQ(sides[side].sink.bytes.size(), static_cast<size_t>(kFrames));
        for (int frame = 0; frame < kFrames; ++frame) {
            EXPECT_EQ(sides[side].words[frame], 0x10 + side);
            EXPECT_EQ(sides[side].sink.bytes[frame].first, static_cast<uint32_t>(side));
            EXPECT_EQ(sides[side].sink.bytes[frame].second, static_cast<uint8_t>(frame));
        }
    }
}

// A match whose hooks were asked every frame ends; the next match on the same thread begins
// without hooks, then registers its own: neither sees the first match's.
TEST(OperationHooksTest, AMatchBegunAfterAnotherEndedSeesOnlyItsOwnHooks) {
    KeptSink firstSink;
    ScriptedSource firstSource({0x01, 0x02, 0x03}, 0);
    {
        MatchContext first;
        MatchContextScope scope(&first, MatchContextScope::Tasks::kLeave);
        SetOperationSink(&firstSink);
        SetOperationSource(&firstSource);
        uint16_t word = 0;
        ASSERT_TRUE(SubstituteOperation(0, &word));
        RecordOperation(0, static_cast<uint8_t>(word));
    }
    {
        MatchContext second;
        MatchContextScope scope(&second, MatchContextScope::Tasks::kLeave);
        uint16_t word = 0x1FF;
        EXPECT_FALSE(SubstituteOperation(0, &word));
        EXPECT_EQ(word, 0x1FF);
        RecordOperation(0, 0x40);

        KeptSink secondSink;
        ScriptedSource secondSource({0x22}, 0);
        SetOperationSink(&secondSink);
        SetOperationSource(&secondSource);
        ASSERT_TRUE(SubstituteOperation(0, &word));
        EXPECT_EQ(word, 0x22);
        RecordOperation(0, 0x08);
        const std::vector<std::pair<uint32_t, uint8_t>> secondExpected = {{0u, uint8_t{0x08}}};
        EXPECT_EQ(secondSink.bytes, secondExpected);
        SetOperationSink(nullptr);
        SetOperationSource(nullptr);
    }
    const std::vector<std::pair<uint32_t, uint8_t>> firstExpected = {{0u, uint8_t{0x01}}};
    EXPECT_EQ(firstSink.bytes, firstExpected);
    EXPECT_EQ(firstSource.asked, 1);
    // The process's own context never had hooks registered.
    EXPECT_EQ(Gumo::Operate::GetOperationSink(), nullptr);
    EXPECT_EQ(Gumo::Operate::GetOperationSource(), nullptr);
}

}  // namespace
