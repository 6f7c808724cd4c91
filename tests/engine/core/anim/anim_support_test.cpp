#include "engine/core/anim/anim_support.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "tests/support/counting_allocator.h"

namespace rk::anim {
namespace {

TEST(AnimSupportTest, IdentityTransformIsSharedAndInitialisedAcrossThreads) {
    const math::Transform* seen[4] = {};
    std::vector<std::thread> threads;
    for (auto& slot : seen) {
        threads.emplace_back([&slot] { slot = GetIdentityTransform(); });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    for (const math::Transform* transform : seen) {
        ASSERT_EQ(transform, seen[0]);
    }
    const math::Transform& identity = *seen[0];
    EXPECT_EQ(reinterpret_cast<uintptr_t>(&identity) % 16, 0u);
    EXPECT_FLOAT_EQ(identity.rotation.w, 1.0f);
    EXPECT_FLOAT_EQ(identity.scale.x, 1.0f);
    EXPECT_FLOAT_EQ(identity.scale.w, 0.0f);
    EXPECT_FLOAT_EQ(identity.position.x, 0.0f);
}

struct RecordingSink final : AnimatorLogSink {
    bool ReceiveRecord(const char* channelName, const LogRecordPair* pairs, uint64_t count,
                       uint32_t kind) override {
        received.push_back(std::string(channelName) + ":" + pairs[0].key + "=" + pairs[0].value + "/" +
                           std::to_string(count) + "/" + std::to_string(kind));
        return answer;
    }
    std::vector<std::string> received;
    bool answer = true;
};

TEST(AnimSupportTest, LogChannelSendsOnlyWhenOnAndConnected) {
    RecordingSink sink;
    test_support::CountingAllocator allocator;
    AnimatorLogChannel channel("Animator", &allocator);
    const LogRecordPair pairs[] = {{"CategoryName", "Idle"}, {"MotionCount", "2"}};
    channel.SetSink(&sink);
    EXPECT_FALSE(channel.Send(pairs, 2, AnimatorLogChannel::kStateRecordKind));
    EXPECT_TRUE(sink.received.empty());
    channel.SetEnabled(true);
    EXPECT_TRUE(channel.Send(pairs, 2, AnimatorLogChannel::kStateRecordKind));
    sink.answer = false;
    EXPECT_FALSE(channel.Send(pairs, 1, 3));
    EXPECT_EQ(sink.received, (std::vector<std::string>{"Animator:CategoryName=Idle/2/19", "Animator:CategoryName=Idle/1/3"}));
    channel.SetSink(nullptr);
    EXPECT_FALSE(channel.Send(pairs, 2, 19));
}

}  // namespace
}  // namespace rk::anim
