#include "engine/framework/game/request_queue_fsm.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rk::game {
namespace {

using ::testing::ElementsAre;

class CountingQueue : public RequestQueueFsm {
public:
    CountingQueue() : RequestQueueFsm(nullptr) {}
    bool OnAttach(GameManager*) override {
        log.push_back("attach");
        return true;
    }
    void OnDetach() override { log.push_back("detach"); }
    void StartRequest(const FsmRequest& request, const TinyFsmEvent&) override {
        log.push_back("start " + std::to_string(request.id));
        updatesLeft = request.argument;
    }
    void CancelRequest() override {}
    void PreUpdate(float) override { ++preUpdates; }
    bool IsRequestDone(TinyFsmState*, const TinyFsmEvent&) override { return updatesLeft-- == 0; }

    std::vector<std::string> log;
    uint32_t updatesLeft = 0;
    int preUpdates = 0;
};

TEST(RequestQueueFsmTest, RunsRequestsOneAfterAnotherInOrder) {
    CountingQueue queue;
    queue.Attach(nullptr);
    queue.Attach(nullptr);  // attaching twice starts once
    queue.PushRequest({0, 7, 1});
    queue.PushRequest({0, 8, 0});
    for (int i = 0; i < 6; ++i) queue.Update(0.016f);
    queue.Detach();
    EXPECT_THAT(queue.log, ElementsAre("attach", "start 7", "start 8", "detach"));
    EXPECT_EQ(queue.GetPendingCount(), 0u);
    EXPECT_EQ(queue.preUpdates, 6);
    EXPECT_FALSE(queue.IsAttached());
}

TEST(RequestQueueFsmTest, RequestIsNotDoneBeforeTheClassSaysSo) {
    CountingQueue queue;
    queue.Attach(nullptr);
    queue.PushRequest({0, 1, 3});
    queue.Update(0.0f);
    EXPECT_TRUE(queue.IsRunningRequest());
    for (int i = 0; i < 3; ++i) queue.Update(0.0f);
    EXPECT_TRUE(queue.IsRunningRequest());
    queue.Update(0.0f);
    EXPECT_FALSE(queue.IsRunningRequest());
    EXPECT_EQ(queue.GetPendingCount(), 0u);
}

}  // namespace
}  // namespace rk::game
