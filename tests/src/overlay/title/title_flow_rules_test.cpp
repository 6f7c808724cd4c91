#include "src/overlay/title/title_flow_rules.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace TitleFlow;

TEST(TitleFlowRules, NoticesOnlyForJapaneseAndTheirHoldTimes) {
    EXPECT_TRUE(ShowsAttentionNotices(kJapaneseLanguage));
    for (uint32_t language : {0u, 1u, 6u, 8u}) EXPECT_FALSE(ShowsAttentionNotices(language));
    EXPECT_FALSE(AttentionNoticeEnds(119, true));
    EXPECT_TRUE(AttentionNoticeEnds(120, true));
    EXPECT_FALSE(AttentionNoticeEnds(299, false));
    EXPECT_TRUE(AttentionNoticeEnds(300, false));
}

TEST(TitleFlowRules, ConnectLobbyArgument) {
    struct Case {
        const char* line;
        bool requested;
        uint64_t id;
        bool error;
    };
    const Case cases[] = {
        {"game +connect_lobby 123 more", true, 123, false},
        {"game +connect_lobby 18446744073709551615", true, 18'446'744'073'709'551'615ull, false},
        {"game +connect_lobby ", true, 0, false},
        {"game +connect_lobby 12ab", true, 12, false},
        {"game +connect_lobby", false, 0, true},
        {"game +connect_lobby 18446744073709551616", false, 0, true},
        {"game +connect_lobby 99999999999999999999999", false, 0, true},
        {"game --other", false, 0, false},
    };
    for (const Case& c : cases) {
        const LobbyRequest request = ParseConnectLobbyArgument(c.line);
        EXPECT_EQ(request.requested, c.requested) << c.line;
        EXPECT_EQ(request.lobbyId, c.id) << c.line;
        EXPECT_EQ(!request.error.empty(), c.error) << c.line;
    }
}

uint32_t g_next = 0;
uint32_t Cycling(uint32_t n) { return g_next++ % n; }

TEST(TitleFlowRules, ShufflePicksEachCandidateOnceThenStartsOver) {
    g_next = 0;
    uint32_t word = 0;
    std::set<uint32_t> seen;
    seen.insert(PickLogoVariation(&word, &Cycling));
    EXPECT_EQ(word >> 24, 1u);
    for (int i = 1; i < 24; ++i) {
        const uint32_t pick = PickLogoVariation(&word, &Cycling);
        EXPECT_LT(pick, 40u);
        EXPECT_TRUE(seen.insert(pick % 32).second) << pick;
    }
    for (int i = 24; i < 40; ++i) (void)PickLogoVariation(&word, &Cycling);
    EXPECT_EQ(word, 0u);
    const uint32_t title = PickTitleVariation(&word, &Cycling);
    EXPECT_TRUE(title == 0 || title == 3 || title == 6);
}

TEST(TitleFlowRules, DemonstrationsCycleAndKeepTheNoticeFlag) {
    uint32_t word = 0x0100;  // autosave notice shown
    const int32_t kinds[] = {2, 9, 1};
    for (int32_t kind : kinds) {
        word = AdvanceDemoIndex(word);
        EXPECT_EQ(word & 0xFF00u, 0x0100u);
        EXPECT_EQ(GetDemoEntry(word & 0xFF).gameKind, kind);
    }
    EXPECT_EQ(DemoMatchScene(9), 34u);
    EXPECT_EQ(DemoMatchScene(2), 16u);
}

}  // namespace
