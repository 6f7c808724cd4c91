// The scene player that reports its layers' animations: when each report comes, which
// registration a layer keeps, and what listeners may do to the registrations while heard.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/orvanite/layer.h"
#include "src/graphic/layout/orvanite_scene_player_callbackable.h"
#include "tests/src/graphic/layout/scene_player_fixture.h"

namespace {

struct Heard {
    uint32_t kind;
    std::string layer;
    bool operator==(const Heard&) const = default;
};

class MotionLog final : public OrvaniteMotionCallback::CallbackListenerBase {
public:
    void OnMotionCallback(uint32_t kind, const OrvaniteLayerRef& layer) override {
        heard.push_back({kind, std::string(layer.Get()->GetName())});
        if (onHeard) onHeard();
    }
    std::vector<Heard> heard;
    std::function<void()> onHeard;
};

class CallbackableTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(layout_.Load());
        player_ = std::make_unique<OrvaniteScenePlayerCallbackable>(
            nullptr, OrvaniteSceneSource{layout_.project.get(), nullptr, nullptr, 0}, "main");
        blobs_ = player_->GetLayer("blobs");
        panel_ = player_->GetLayer("panel");
        blobs_.PlayAnimation(blobs_.FindAnimation("move"), true);
        panel_.PlayAnimation(panel_.FindAnimation("idle"), true);
    }
    // Updates until the blobs' animation has ended, and one more time.
    int PlayBlobsOut() {
        int updates = 0;
        while (!blobs_.IsAnimationEnded() && updates < 100) {
            player_->Update();
            ++updates;
        }
        player_->Update();
        return updates;
    }

    scene_player_test::LoadedLayout layout_;
    std::unique_ptr<OrvaniteScenePlayerCallbackable> player_;
    OrvaniteLayerRef blobs_;
    OrvaniteLayerRef panel_;
};

TEST_F(CallbackableTest, AnEndIsReportedOnceAndARegistrationThatAsksHearsEveryFrameBefore) {
    MotionLog ends;
    MotionLog frames;
    player_->AddMotionCallback(7, blobs_, &ends, false);
    player_->AddMotionCallback(3, panel_, &frames, true);
    player_->Update();
    EXPECT_TRUE(ends.heard.empty());
    EXPECT_EQ(frames.heard, (std::vector<Heard>{{3, "panel"}}));
    const int updates = PlayBlobsOut();
    ASSERT_LT(updates, 100);
    EXPECT_EQ(ends.heard, (std::vector<Heard>{{7, "blobs"}}));
    // "idle" is a third as long: once a frame until its end, then the end itself, then nothing.
    EXPECT_EQ(frames.heard.size(), static_cast<size_t>(scene_player_test::kBlinkFrames));
    EXPECT_EQ(frames.heard.back(), (Heard{3, "panel"}));
    // Played again, the end is reported again.
    blobs_.PlayAnimation(blobs_.FindAnimation("move"), true);
    PlayBlobsOut();
    EXPECT_EQ(ends.heard.size(), 2u);
}

TEST_F(CallbackableTest, ALayerKeepsOneRegistrationAndOnlyItsListenerRemovesIt) {
    MotionLog first;
    MotionLog second;
    player_->AddMotionCallback(1, blobs_, &first, false);
    player_->AddMotionCallback(2, OrvaniteLayerRef::CopyFrom(blobs_), &second, true);
    EXPECT_EQ(player_->GetMotionCallbackCount(), 1u);
    player_->Update();  // the first registration's flag stays: no report while playing
    PlayBlobsOut();
    EXPECT_TRUE(first.heard.empty());
    EXPECT_EQ(second.heard, (std::vector<Heard>{{1, "blobs"}}));  // and so does its kind
    player_->RemoveMotionCallback(blobs_, &first);
    EXPECT_EQ(player_->GetMotionCallbackCount(), 1u);
    player_->RemoveMotionCallback(blobs_, &second);
    EXPECT_EQ(player_->GetMotionCallbackCount(), 0u);
}

TEST_F(CallbackableTest, AListenerMayRemoveItselfAndTheOthersAreStillHeard) {
    MotionLog leaving;
    MotionLog staying;
    leaving.onHeard = [&] { player_->RemoveMotionCallback(panel_, &leaving); };
    player_->AddMotionCallback(0, panel_, &leaving, true);
    player_->AddMotionCallback(0, blobs_, &staying, true);
    player_->Update();
    player_->Update();
    EXPECT_EQ(leaving.heard.size(), 1u);
    EXPECT_EQ(staying.heard.size(), 2u);
    EXPECT_EQ(player_->GetMotionCallbackCount(), 1u);
}

TEST_F(CallbackableTest, PausedLayersAndAHiddenPlayerReportNothing) {
    MotionLog log;
    player_->AddMotionCallback(0, blobs_, &log, true);
    player_->AddMotionCallback(0, panel_, &log, true);
    panel_.SetPaused(true);
    player_->Update();
    EXPECT_EQ(log.heard, (std::vector<Heard>{{0, "blobs"}}));
    player_->SetVisible(false);
    player_->Update();
    EXPECT_EQ(log.heard.size(), 1u);
}

}  // namespace
