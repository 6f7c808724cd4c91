#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "src/game/mode/party_item_names.h"
#include "src/game/mode/party_scene_display.h"

namespace {

using Gumo::GameMode::Party::ItemNameBanner;

// Records what the banner asks of the scene, with the frame it asked on.
class BannerRecorder final : public Gumo::GameMode::Party::PartySceneDisplay {
public:
    bool ShowItemName(uint32_t player, uint32_t item) override {
        events.push_back(std::to_string(frame) + " show " + std::to_string(player) + ":" + std::to_string(item));
        return hasField;
    }
    void HideItemName(uint32_t player) override {
        events.push_back(std::to_string(frame) + " hide " + std::to_string(player));
    }
    void ShowNextGood(uint32_t) override {}
    void ShowNextBad(uint32_t) override {}

    uint32_t frame = 0;
    bool hasField = true;
    std::vector<std::string> events;
};

class ItemNameBannerTest : public ::testing::Test {
protected:
    ItemNameBannerTest() { banner.SetPlayer(2); }
    void Frames(uint32_t n, float speed = 1.0f) {
        for (uint32_t i = 0; i < n; ++i) {
            ++display.frame;
            banner.Update(&display, speed);
        }
    }

    BannerRecorder display;
    ItemNameBanner banner;
};

TEST_F(ItemNameBannerTest, NamesShowOneAtATimeForTheirFramesAndTheNextFollowsTheFrameAfter) {
    struct Case {
        float speed;
        std::vector<std::string> events;
    };
    for (const Case& c : {Case{1.0f, {"1 show 2:4", "73 hide 2", "74 show 2:0", "146 hide 2"}},
                          Case{2.0f, {"1 show 2:4", "37 hide 2", "38 show 2:0", "74 hide 2"}},
                          Case{1.5f, {"1 show 2:4", "49 hide 2", "50 show 2:0", "98 hide 2"}}}) {
        display = BannerRecorder{};
        banner = ItemNameBanner{};
        banner.SetPlayer(2);
        banner.Enqueue(4);
        banner.Enqueue(0);
        Frames(200, c.speed);
        EXPECT_EQ(display.events, c.events) << "speed " << c.speed;
        EXPECT_FALSE(banner.IsShown());
    }
}

TEST_F(ItemNameBannerTest, TheQueueKeepsOneOfEachItemAndDropsANinth) {
    banner.Enqueue(3);
    banner.Enqueue(3);
    EXPECT_EQ(banner.GetWaitingCount(), 1u) << "an item already waiting is not queued twice";
    for (uint32_t item = 0; item <= 11; ++item) banner.Enqueue(item);
    EXPECT_EQ(banner.GetWaitingCount(), ItemNameBanner::kQueueSize);
    EXPECT_TRUE(banner.IsNotQueued(10)) << "past the eighth, items are dropped";
    Frames(1);
    EXPECT_EQ(display.events, std::vector<std::string>{"1 show 2:3"});
    EXPECT_TRUE(banner.IsNotQueued(3)) << "the shown item has left the queue";
    banner.Enqueue(3);
    EXPECT_FALSE(banner.IsNotQueued(3)) << "and may wait again";
}

TEST_F(ItemNameBannerTest, WithoutAFieldDisplayTheItemIsUsedUpAndTheBannerStaysHidden) {
    display.hasField = false;
    banner.Enqueue(6);
    banner.Enqueue(11);
    Frames(2);
    EXPECT_EQ(display.events, (std::vector<std::string>{"1 show 2:6", "2 show 2:11"}));
    EXPECT_FALSE(banner.IsShown());
    EXPECT_EQ(banner.GetWaitingCount(), 0u);
    // No scene at all: the queue still drains.
    banner.Enqueue(1);
    banner.Update(nullptr, 1.0f);
    EXPECT_EQ(banner.GetWaitingCount(), 0u);
}

TEST_F(ItemNameBannerTest, ClearingHidesTheBannerAndForgetsTheWaitingNames) {
    banner.Enqueue(2);
    banner.Enqueue(5);
    Frames(10);
    ASSERT_TRUE(banner.IsShown());
    banner.Clear(&display);
    EXPECT_FALSE(banner.IsShown());
    EXPECT_EQ(banner.GetWaitingCount(), 0u);
    Frames(100);
    EXPECT_EQ(display.events, (std::vector<std::string>{"1 show 2:2", "10 hide 2"}));
}

}  // namespace
