#include "engine/core/message/message_manager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "engine/core/handle/handle_manager.h"
#include "engine/core/memory/allocator.h"
#include "engine/core/memory/global_allocator.h"
#include "tests/support/counting_allocator.h"
#include "engine/core/message/message.h"
#include "engine/core/object/messenger.h"
#include "engine/core/registration/singleton_node.h"
#include "engine/core/registration/singleton_order.h"

namespace rk::fnd {
namespace {

using TrackingAllocator = test_support::CountingAllocator;

// A derived message with a payload its clone has to carry along.
class ScoreMessage final : public Message {
public:
    static constexpr uint32_t kId = 8542;
    explicit ScoreMessage(uint32_t score) : Message(kId), score(score) {}
    MessageAsyncHandler* Clone(qel::fnd::IAllocator* allocator) const override {
        return CloneMessage(*this, allocator);
    }
    uint32_t score;
};

struct Received {
    uint32_t id;
    uint32_t sender;
    uint32_t receiver;
    uint32_t score;
};

class Receiver : public Messenger {
public:
    using Messenger::Messenger;
    bool OnMessage(Message& m) override {
        uint32_t score = m.GetId() == ScoreMessage::kId ? static_cast<ScoreMessage&>(m).score : 0;
        log.push_back({m.GetId(), m.GetSender().value, m.GetReceiver().value, score});
        if (forwardTo != nullptr) {
            Message next(m.GetId() + 1000);
            SendMessage(Handle::FromObject(forwardTo), next);
        }
        if (dispatchInside) {
            GetMessageManager()->DispatchMessages();
        }
        return answer;
    }
    bool IsAcceptingMessages() const override {
        ++acceptQueries;
        return accepting;
    }
    std::vector<Received> log;
    bool answer = true;
    bool accepting = true;
    mutable int acceptQueries = 0;
    Receiver* forwardTo = nullptr;
    bool dispatchInside = false;
};

std::vector<uint32_t> Ids(const std::vector<Received>& log) {
    std::vector<uint32_t> ids;
    for (const Received& r : log) ids.push_back(r.id);
    return ids;
}

class MessageManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousHolder_ = GetGlobalAllocatorHolder();
        holder_ = &heap;
        SetGlobalAllocatorHolder(&holder_);
        ASSERT_EQ(MessageManager::GetInstance(), nullptr);
        MessageManager::GetSingletonNode().instance = MessageManager::Create();
        manager = MessageManager::GetInstance();
        ASSERT_NE(manager, nullptr);
    }
    void TearDown() override {
        qel::fnd::SingletonNode& node = MessageManager::GetSingletonNode();
        node.destroy(node.instance);
        node.instance = nullptr;
        EXPECT_EQ(GetGlobalHandleManager(), nullptr);
        EXPECT_EQ(heap.LiveBlocks(), 0u) << "something the manager allocated was not given back";
        EXPECT_EQ(heap.ForeignFrees(), 0u);
        SetGlobalAllocatorHolder(previousHolder_);
    }
    TrackingAllocator heap;
    MessageManager* manager = nullptr;

private:
    AllocatorHolder holder_ = nullptr;
    AllocatorHolder* previousHolder_ = nullptr;
};

TEST_F(MessageManagerTest, MessengersGetHandlesFromTheProcessWideTable) {
    Receiver a, b;
    EXPECT_EQ(a.GetHandle(), 0x00010000u);
    EXPECT_EQ(b.GetHandle(), 0x00010001u);
    EXPECT_EQ(a.GetMessageManager(), manager);
    EXPECT_EQ(GetGlobalHandleManager()->SlotCount(), MessageManager::kHandleTableSlots);
    EXPECT_EQ(Handle{b.GetHandle()}.Resolve(GetGlobalHandleManager()), &b);
    EXPECT_EQ(a.GetClass(), &Messenger::ClassRecord);
}

TEST_F(MessageManagerTest, ImmediateSendStampsBothEndsAndReturnsTheAnswer) {
    Receiver sender, receiver;
    Message m(7);
    EXPECT_TRUE(sender.SendMessageImm(Handle::FromObject(&receiver), m));
    ASSERT_EQ(receiver.log.size(), 1u);
    EXPECT_EQ(receiver.log[0].sender, sender.GetHandle());
    EXPECT_EQ(receiver.log[0].receiver, receiver.GetHandle());
    receiver.answer = false;
    EXPECT_FALSE(sender.SendMessageImm(Handle::FromObject(&receiver), m));
}

TEST_F(MessageManagerTest, TargetMaskOutsideTheReceiveMaskIsRefusedBeforeAnythingElse) {
    Receiver sender, receiver;
    receiver.SetReceiveMask(0x0000FFFFu);
    Message m(7);
    m.SetTargetMask(0xFFFF0000u);
    m.SetReceiver(Handle{0x1234});
    EXPECT_FALSE(sender.SendMessageImm(Handle::FromObject(&receiver), m));
    EXPECT_EQ(receiver.acceptQueries, 0);
    EXPECT_EQ(m.GetReceiver().value, 0x1234u);
    EXPECT_TRUE(receiver.log.empty());
}

TEST_F(MessageManagerTest, MessengerThatRefusesMessagesIsNotReached) {
    Receiver sender, receiver;
    receiver.accepting = false;
    Message m(7);
    EXPECT_FALSE(sender.SendMessageImm(Handle::FromObject(&receiver), m));
    EXPECT_EQ(receiver.acceptQueries, 1);
    EXPECT_EQ(m.GetReceiver().value, 0u);
    EXPECT_TRUE(receiver.log.empty());
}

TEST_F(MessageManagerTest, UnresolvableReceiverIsNeitherPostedNorSent) {
    Receiver sender;
    Message m(7);
    for (uint32_t handle : {0u, 0x0000FFFFu, 0x00050000u}) {
        EXPECT_EQ(sender.SendMessage(Handle{handle}, m), nullptr) << handle;
        EXPECT_FALSE(sender.SendMessageImm(Handle{handle}, m)) << handle;
    }
    EXPECT_EQ(m.GetSender().value, sender.GetHandle());
    EXPECT_EQ(manager->GetQueue().PendingCount(), 0u);
}

TEST_F(MessageManagerTest, PostedMessagesArriveAtTheNextDispatchInPostingOrder) {
    Receiver sender, receiver;
    for (uint32_t id = 1; id <= 3; ++id) {
        Message m(id);
        ASSERT_NE(sender.SendMessage(Handle::FromObject(&receiver), m), nullptr);
    }
    EXPECT_TRUE(receiver.log.empty());
    manager->DispatchMessages();
    EXPECT_EQ(Ids(receiver.log), (std::vector<uint32_t>{1, 2, 3}));
    EXPECT_EQ(receiver.log[0].sender, sender.GetHandle());
    manager->DispatchMessages();
    EXPECT_EQ(receiver.log.size(), 3u);
}

TEST_F(MessageManagerTest, AFramesQueueHoldsOneHundredPosts) {
    Receiver sender, receiver;
    for (uint32_t id = 0; id < 100; ++id) {
        Message m(id);
        ASSERT_NE(sender.SendMessage(Handle::FromObject(&receiver), m), nullptr) << id;
    }
    Message dropped(100);
    EXPECT_EQ(sender.SendMessage(Handle::FromObject(&receiver), dropped), nullptr);
    manager->DispatchMessages();
    ASSERT_EQ(receiver.log.size(), 100u);
    for (uint32_t id = 0; id < 100; ++id) EXPECT_EQ(receiver.log[id].id, id);
    // The next frame has room again.
    Message again(200);
    EXPECT_NE(sender.SendMessage(Handle::FromObject(&receiver), again), nullptr);
    manager->DispatchMessages();
    EXPECT_EQ(receiver.log.back().id, 200u);
}

TEST_F(MessageManagerTest, PostMadeDuringADispatchArrivesAtTheNextOne) {
    Receiver sender, first, second;
    first.forwardTo = &second;
    Message m(5);
    sender.SendMessage(Handle::FromObject(&first), m);
    manager->DispatchMessages();
    EXPECT_EQ(first.log.size(), 1u);
    EXPECT_TRUE(second.log.empty());
    manager->DispatchMessages();
    ASSERT_EQ(second.log.size(), 1u);
    EXPECT_EQ(second.log[0].id, 1005u);
    EXPECT_EQ(second.log[0].sender, first.GetHandle());
}

TEST_F(MessageManagerTest, DispatchFromInsideADeliveryLosesAndRepeatsNothing) {
    Receiver sender, first, second;
    first.forwardTo = &second;
    first.dispatchInside = true;
    Message a(1), b(2);
    sender.SendMessage(Handle::FromObject(&first), a);
    sender.SendMessage(Handle::FromObject(&first), b);
    manager->DispatchMessages();
    EXPECT_EQ(Ids(first.log), (std::vector<uint32_t>{1, 2}));
    EXPECT_TRUE(second.log.empty());
    manager->DispatchMessages();
    EXPECT_EQ(Ids(second.log), (std::vector<uint32_t>{1001, 1002}));
}

TEST_F(MessageManagerTest, MessageToAReceiverThatDiedIsDroppedAndItsHolderFreed) {
    Receiver sender;
    auto* receiver = new (&heap) Receiver();
    receiver->AddRef();
    Message m(9);
    MessageAsyncHandler* holder = sender.SendMessage(Handle::FromObject(receiver), m);
    ASSERT_NE(holder, nullptr);
    holder->AddRef();  // keep it to look at its state
    receiver->Release();
    // Nobody else receives the dead receiver's message either.
    Receiver successor;
    manager->DispatchMessages();
    EXPECT_TRUE(successor.log.empty());
    EXPECT_EQ(holder->GetState(), MessageAsyncHandler::State::kNotHandled);
    holder->Release();
}

TEST_F(MessageManagerTest, HolderRecordsWhetherTheReceiverHandledIt) {
    Receiver sender, receiver;
    Message m(1);
    MessageAsyncHandler* handled = sender.SendMessage(Handle::FromObject(&receiver), m);
    handled->AddRef();
    EXPECT_EQ(handled->GetState(), MessageAsyncHandler::State::kQueued);
    manager->DispatchMessages();
    EXPECT_EQ(handled->GetState(), MessageAsyncHandler::State::kHandled);
    handled->Release();

    receiver.answer = false;
    MessageAsyncHandler* refused = sender.SendMessage(Handle::FromObject(&receiver), m);
    refused->AddRef();
    manager->DispatchMessages();
    EXPECT_EQ(refused->GetState(), MessageAsyncHandler::State::kNotHandled);
    refused->Release();
}

TEST_F(MessageManagerTest, DerivedMessageArrivesWithItsPayload) {
    Receiver sender, receiver;
    ScoreMessage m(31415);
    m.SetFlag(3);
    MessageAsyncHandler* holder = sender.SendMessage(Handle::FromObject(&receiver), m);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->GetMessage()->GetFlag(), 3);
    m.score = 0;  // the queue holds its own copy
    manager->DispatchMessages();
    ASSERT_EQ(receiver.log.size(), 1u);
    EXPECT_EQ(receiver.log[0].id, ScoreMessage::kId);
    EXPECT_EQ(receiver.log[0].score, 31415u);
}

TEST_F(MessageManagerTest, MessengerOutlivingTheManagerUnregistersSafely) {
    Receiver late;
    qel::fnd::SingletonNode& node = MessageManager::GetSingletonNode();
    node.destroy(node.instance);
    node.instance = nullptr;
    EXPECT_EQ(GetGlobalHandleManager(), nullptr);
    Message m(1);
    EXPECT_EQ(late.SendMessage(Handle{late.GetHandle()}, m), nullptr);
    // `late` is destroyed after this: it must not touch the manager that is gone.
    node.instance = MessageManager::Create();
}

TEST_F(MessageManagerTest, PostsFromSeveralThreadsEachTakeTheirOwnSlot) {
    Receiver receiver;
    std::atomic<int> accepted{0};
    std::atomic<int> dropped{0};
    auto poster = [&] {
        for (int i = 0; i < 30; ++i) {
            Message m(1);
            m.SetReceiver(Handle::FromObject(&receiver));
            (manager->PostMessage(m) != nullptr ? accepted : dropped)++;
        }
    };
    std::thread t[4] = {std::thread(poster), std::thread(poster), std::thread(poster),
                        std::thread(poster)};
    for (auto& th : t) th.join();
    EXPECT_EQ(accepted.load(), 100);
    EXPECT_EQ(dropped.load(), 20);
    manager->DispatchMessages();
    EXPECT_EQ(receiver.log.size(), 100u);
}

TEST(MessageManagerCreateTest, WaitsForTheDefaultAllocator) {
    AllocatorHolder* previous = GetGlobalAllocatorHolder();
    SetGlobalAllocatorHolder(nullptr);
    qel::fnd::SingletonNode& node = MessageManager::GetSingletonNode();
    EXPECT_EQ(node.create(), nullptr);
    EXPECT_EQ(node.order, qel::fnd::ToOrder(qel::fnd::SingletonOrder::kMessageManager));

    TrackingAllocator heap;
    AllocatorHolder holder = &heap;
    SetGlobalAllocatorHolder(&holder);
    heap.RefuseFrom(heap.Requests() + 3);  // the manager and one slot array, then nothing
    EXPECT_EQ(node.create(), nullptr);
    EXPECT_EQ(heap.LiveBlocks(), 0u);
    EXPECT_EQ(GetGlobalHandleManager(), nullptr);
    heap.RefuseFrom(0);
    void* instance = node.create();
    ASSERT_NE(instance, nullptr);
    node.destroy(instance);
    EXPECT_EQ(heap.LiveBlocks(), 0u);
    SetGlobalAllocatorHolder(previous);
}

TEST(MessageQueueTest, CopyThatCannotBeMadeLosesOnlyItsOwnSlot) {
    TrackingAllocator heap;
    MessageQueue queue;
    ASSERT_TRUE(queue.Initialize(&heap, 3));
    heap.SetRefuseAll(true);
    EXPECT_EQ(queue.Push(Message(1)), nullptr);
    heap.SetRefuseAll(false);
    EXPECT_NE(queue.Push(Message(2)), nullptr);
    std::vector<uint32_t> ids;
    queue.Flush([](Message& m, void* c) {
        static_cast<std::vector<uint32_t>*>(c)->push_back(m.GetId());
        return true;
    }, &ids);
    EXPECT_EQ(ids, std::vector<uint32_t>{2});
    queue.Clear();
    EXPECT_EQ(heap.LiveBlocks(), 0u);
}

TEST(MessageQueueTest, ClearReleasesWhatIsStillQueued) {
    TrackingAllocator heap;
    {
        MessageQueue queue;
        ASSERT_TRUE(queue.Initialize(&heap, 4));
        queue.Push(ScoreMessage(1));
        queue.Push(Message(2));
        EXPECT_EQ(queue.PendingCount(), 2u);
        queue.Clear();
        EXPECT_EQ(heap.LiveBlocks(), 0u);
        EXPECT_EQ(queue.Push(Message(3)), nullptr) << "a cleared queue has no slots";
    }
    {
        MessageQueue queue;
        ASSERT_TRUE(queue.Initialize(&heap, 4));
        queue.Push(Message(2));
    }  // the destructor clears as well
    EXPECT_EQ(heap.LiveBlocks(), 0u);
}

// A message larger than any kept block, and one more aligned than a block's header.
class BulkyMessage final : public Message {
public:
    static constexpr uint32_t kId = 8543;
    BulkyMessage() : Message(kId) { bytes[0] = 7; }
    MessageAsyncHandler* Clone(qel::fnd::IAllocator* allocator) const override { return CloneMessage(*this, allocator); }
    uint8_t bytes[2048]{};
};

class AlignedMessage final : public Message {
public:
    static constexpr uint32_t kId = 8544;
    AlignedMessage() : Message(kId) {}
    MessageAsyncHandler* Clone(qel::fnd::IAllocator* allocator) const override { return CloneMessage(*this, allocator); }
    alignas(64) uint32_t value = 99;
};

bool CountDelivery(Message& message, void* context) {
    auto* seen = static_cast<std::vector<uint32_t>*>(context);
    seen->push_back(message.GetId() == ScoreMessage::kId ? static_cast<ScoreMessage&>(message).score : message.GetId());
    return true;
}

TEST(MessageQueueTest, SteadyFramesReuseTheCopiesOfEarlierFrames) {
    TrackingAllocator heap;
    MessageQueue queue;
    ASSERT_TRUE(queue.Initialize(&heap, 8));
    std::vector<uint32_t> seen;
    auto frame = [&](uint32_t n) {
        queue.Push(ScoreMessage(n));
        queue.Push(Message(n + 1));
        queue.Push(ScoreMessage(n + 2));
        queue.Flush(&CountDelivery, &seen);
    };
    frame(100);
    const uint64_t afterFirstFrame = heap.Requests();
    for (uint32_t i = 0; i < 50; ++i) frame(200 + i * 3);
    EXPECT_EQ(heap.Requests(), afterFirstFrame) << "a steady frame asked the allocator for its copies";
    ASSERT_EQ(seen.size(), 51u * 3u);
    EXPECT_EQ((std::vector<uint32_t>{seen[150], seen[151], seen[152]}), (std::vector<uint32_t>{347, 348, 349}))
        << "a reused block carried an earlier message";
    queue.Clear();
    EXPECT_EQ(heap.LiveBlocks(), 0u);
}

TEST(MessageQueueTest, AHolderKeptPastTheQueueStaysWholeAndIsFreedByItsLastRelease) {
    TrackingAllocator heap;
    MessageAsyncHandler* kept = nullptr;
    {
        MessageQueue queue;
        ASSERT_TRUE(queue.Initialize(&heap, 4));
        kept = queue.Push(ScoreMessage(41));
        ASSERT_NE(kept, nullptr);
        kept->AddRef();
        queue.Push(Message(5));
        std::vector<uint32_t> seen;
        queue.Flush(&CountDelivery, &seen);
        EXPECT_EQ(kept->GetState(), MessageAsyncHandler::State::kHandled);
    }
    EXPECT_GT(heap.LiveBlocks(), 0u);
    EXPECT_EQ(static_cast<ScoreMessage*>(kept->GetMessage())->score, 41u);
    kept->Release();
    EXPECT_EQ(heap.LiveBlocks(), 0u) << "the holder or the pool it came from was not given back";
    EXPECT_EQ(heap.ForeignFrees(), 0u);
}

TEST(MessageQueueTest, CopiesTooLargeOrTooAlignedToKeepArriveWholeAndAreGivenBack) {
    TrackingAllocator heap;
    MessageQueue queue;
    ASSERT_TRUE(queue.Initialize(&heap, 4));
    const uint64_t idle = heap.LiveBlocks();
    MessageAsyncHandler* bulky = queue.Push(BulkyMessage());
    MessageAsyncHandler* aligned = queue.Push(AlignedMessage());
    ASSERT_NE(bulky, nullptr);
    ASSERT_NE(aligned, nullptr);
    auto* alignedCopy = static_cast<AlignedMessage*>(aligned->GetMessage());
    EXPECT_EQ(reinterpret_cast<uintptr_t>(&alignedCopy->value) % 64, 0u);
    EXPECT_EQ(alignedCopy->value, 99u);
    EXPECT_EQ(static_cast<BulkyMessage*>(bulky->GetMessage())->bytes[0], 7);
    std::vector<uint32_t> seen;
    queue.Flush(&CountDelivery, &seen);
    EXPECT_EQ(seen, (std::vector<uint32_t>{BulkyMessage::kId, AlignedMessage::kId}));
    EXPECT_EQ(heap.LiveBlocks(), idle) << "a copy that cannot be kept stayed allocated";
    queue.Clear();
    EXPECT_EQ(heap.LiveBlocks(), 0u);
    EXPECT_EQ(heap.ForeignFrees(), 0u);
}

}  // namespace
}  // namespace rk::fnd
