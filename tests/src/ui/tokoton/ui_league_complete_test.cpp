#include "src/ui/tokoton/ui_league_complete.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace app::ui {
namespace {

// Writes down what the mark asks of its layer; the "out" ends when the test says so.
class RecordingLayer final : public UILeagueComplete::Layer {
public:
    void Show() override { log.push_back("show"); }
    void ClearQueue() override { log.push_back("clear"); }
    void Queue(std::string_view animation) override { log.push_back("queue " + std::string(animation)); }
    void PlayQueue() override { log.push_back("play"); }
    void PlayQueueThenNotify(UILeagueComplete* mark) override {
        log.push_back("play notify");
        pending = mark;
    }
    void ApplyPattern(std::string_view pattern) override { log.push_back("pattern " + std::string(pattern)); }
    void EndOut() {
        UILeagueComplete* mark = pending;
        pending = nullptr;
        if (mark != nullptr) mark->OnAnimationEnd();
    }
    [[nodiscard]] size_t Count(const std::string& entry) const {
        size_t n = 0;
        for (const std::string& e : log) n += e == entry ? 1 : 0;
        return n;
    }
    std::vector<std::string> log;
    UILeagueComplete* pending = nullptr;
};

TEST(UILeagueComplete, ShowsWithItsIconAndNothingWithoutALayer) {
    UILeagueComplete mark;
    mark.PlayAnimation(2);
    EXPECT_EQ(mark.GetState(), UILeagueComplete::State::kClosed) << "no layer yet";
    mark.Close();
    RecordingLayer layer;
    mark.SetLayer(&layer);
    mark.PlayAnimation(9);
    EXPECT_EQ(layer.log, (std::vector<std::string>{"show", "clear", "queue in", "queue loop", "play", "pattern typ_icon1"}));
    EXPECT_EQ(mark.GetState(), UILeagueComplete::State::kOpen);
    mark.PlayAnimation(9);
    EXPECT_EQ(layer.log.size(), 6u) << "the same icon again: nothing";
}

TEST(UILeagueComplete, QuickMovesLeaveOnceAndComeBackWithTheLastIcon) {
    RecordingLayer layer;
    UILeagueComplete mark;
    mark.SetLayer(&layer);
    mark.PlayAnimation(0);
    mark.PlayAnimation(2);
    mark.PlayAnimation(4);
    mark.PlayAnimation(2);
    EXPECT_EQ(layer.Count("queue out"), 1u);
    EXPECT_EQ(mark.GetState(), UILeagueComplete::State::kClosing);
    EXPECT_TRUE(mark.IsReopenPending());
    layer.EndOut();
    EXPECT_EQ(mark.GetState(), UILeagueComplete::State::kOpen);
    EXPECT_EQ(layer.log.back(), "pattern typ_icon3");
}

TEST(UILeagueComplete, CloseWhileClosingCancelsTheReopen) {
    RecordingLayer layer;
    UILeagueComplete mark;
    mark.SetLayer(&layer);
    mark.PlayAnimation(1);
    mark.PlayAnimation(3);
    mark.Close();
    EXPECT_FALSE(mark.IsReopenPending());
    layer.EndOut();
    EXPECT_EQ(mark.GetState(), UILeagueComplete::State::kClosed);
    EXPECT_EQ(layer.Count("queue in"), 1u) << "it stays hidden after out";
}

TEST(UILeagueComplete, CloseWhenOpenPlaysOut) {
    RecordingLayer layer;
    UILeagueComplete mark;
    mark.SetLayer(&layer);
    mark.PlayAnimation(5);
    mark.Close();
    EXPECT_EQ(mark.GetState(), UILeagueComplete::State::kClosing);
    EXPECT_EQ(layer.log.back(), "play notify");
    layer.EndOut();
    EXPECT_EQ(mark.GetState(), UILeagueComplete::State::kClosed);
    EXPECT_EQ(UILeagueComplete::IconPattern(5), "typ_icon6");
}

}  // namespace
}  // namespace app::ui
