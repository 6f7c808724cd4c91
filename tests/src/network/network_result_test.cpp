#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/network/network_result.h"

namespace app::net {
namespace {

struct ErrorScreen : INetworkErrorSink {
    std::vector<std::string> log;
    int32_t subKind = 0;
    void StopAllSound() override { log.push_back("stop sound"); }
    [[nodiscard]] int32_t GetNetworkErrorSubKind() const override { return subKind; }
    void ShowNetworkError(int32_t kind, int32_t sub) override {
        log.push_back("show " + std::to_string(kind) + " " + std::to_string(sub));
        subKind = sub;
    }
};

struct KindCase {
    int32_t code;
    int32_t level;
    int32_t kind;
};

TEST(NetworkErrorKindTest, MapsCodeAndLevelToTheErrorScreensKind) {
    const KindCase cases[] = {
        {-27, 3, 18}, {-25, 4, 16}, {-22, 3, 2}, {-22, 2, 12}, {-20, 4, 11}, {-20, 2, 11},
        {-19, 2, 10}, {-14, 4, 5},  {-12, 3, 3}, {-11, 3, 0},  {-1, 4, 0},   {-11, 2, 1},
        {-25, 2, 1},  {-40, 3, 2},  {5, 4, 2},
    };
    for (const KindCase& c : cases) {
        EXPECT_EQ(NetworkErrorKind(c.code, c.level), c.kind) << c.code << " at level " << c.level;
    }
}

TEST(NetworkResultTest, AGraverReportQueuesBehindTheShownOneAndALesserOneIsDropped) {
    ErrorScreen screen;
    NetworkResult result(1, &screen);
    result.Post(-20, 4);
    result.Post(-11, 2);
    EXPECT_EQ(screen.log, (std::vector<std::string>{"stop sound", "show 11 0"}));
    EXPECT_EQ(result.GetLastIndex(), 0) << "the time-out is no graver than the kick";
    result.Dismiss();
    EXPECT_FALSE(result.HasPending());

    screen.log.clear();
    result.Post(-11, 2);
    result.Post(-20, 4);
    EXPECT_EQ(screen.log, (std::vector<std::string>{"stop sound", "show 1 0"}));
    EXPECT_EQ(result.GetLastIndex(), 1);
    result.Dismiss();
    EXPECT_EQ(screen.log.back(), "show 11 0") << "the queued kick shows next";
    result.Dismiss();
    EXPECT_FALSE(result.HasPending());
}

TEST(NetworkResultTest, AnUnlistedCodeCarriesItselfAsSubKindAndIsReplacedByAGraverReport) {
    ErrorScreen screen;
    NetworkResult result(1, &screen);
    result.Post(-40, 3);
    EXPECT_EQ(screen.log.back(), "show 2 -40");
    result.Post(-20, 4);
    EXPECT_EQ(result.GetLastIndex(), 0) << "a nonzero sub-kind makes the report replace the last";
    EXPECT_EQ(screen.log.back(), "show 11 0");
}

TEST(NetworkResultTest, LevelOneGoesToTheHandlerAloneAndEmptiesTheQueue) {
    ErrorScreen screen;
    NetworkResult result(1, &screen);
    std::vector<int32_t> handled;
    result.SetHandler(
        [](int32_t code, int32_t level, int32_t one, void* context) {
            auto* out = static_cast<std::vector<int32_t>*>(context);
            out->insert(out->end(), {code, level, one});
        },
        &handled);
    result.Post(-5, 1);
    EXPECT_EQ(handled, (std::vector<int32_t>{-5, 1, 1}));
    EXPECT_FALSE(result.HasPending());
    EXPECT_TRUE(screen.log.empty());
}

}  // namespace
}  // namespace app::net
