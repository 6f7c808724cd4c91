// A button animator's sequences reach the button's game object at once through its
// messenger, one message per sequence started, and nothing reaches an object that is gone.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/message/message_manager.h"
#include "engine/ui/element/button_sequence_messenger.h"
#include "engine/ui/element/ui_button_animator.h"
#include "tests/engine/ui/collision/ui_game_world.h"

namespace rk::ui {
namespace {

struct Received {
    const void* source = nullptr;
    uint32_t sequence = 0;
    uint32_t lastValueMeanwhile = 0;
};

// Keeps the sequence messages it is handed, with what the messenger said while handing it.
class SequenceListener final : public rk::game::GameObject {
public:
    explicit SequenceListener(qel::fnd::IAllocator* allocator) : GameObject(allocator) {}
    bool OnMessage(rk::fnd::Message& message) override {
        if (message.GetId() != UIButtonSequenceMessage::kId) return false;
        const auto& sequence = static_cast<const UIButtonSequenceMessage&>(message);
        const auto* messenger = static_cast<const ButtonSequenceMessenger*>(sequence.GetSource());
        received.push_back({sequence.GetSource(), sequence.GetSequence(), messenger->GetLastValue()});
        return true;
    }
    std::vector<Received> received;
};

class ButtonSequenceMessengerTest : public test::UiGameWorld {
protected:
    void SetUp() override {
        test::UiGameWorld::SetUp();
        object_ = new (&heap_) SequenceListener(&heap_);
        game_->AddGameObject(object_);
        messenger_ = new (&heap_) ButtonSequenceMessenger(&heap_, rk::game::GameObjectHandle(object_));
        messenger_->AddRef();
    }
    void TearDown() override {
        messenger_->Release();
        test::UiGameWorld::TearDown();
    }

    SequenceListener* object_ = nullptr;
    ButtonSequenceMessenger* messenger_ = nullptr;
};

TEST_F(ButtonSequenceMessengerTest, TheObjectHearsAtOnceWithTheMessengerAndTheNumber) {
    messenger_->OnSequence(4);
    ASSERT_EQ(object_->received.size(), 1u) << "delivered before any queue is dispatched";
    EXPECT_EQ(object_->received[0].source, messenger_);
    EXPECT_EQ(object_->received[0].sequence, 4u);
    EXPECT_EQ(object_->received[0].lastValueMeanwhile, 4u);
    EXPECT_EQ(messenger_->GetLastValue(), ButtonSequenceMessenger::kNoValue);
    rk::fnd::MessageManager::GetInstance()->DispatchMessages();
    EXPECT_EQ(object_->received.size(), 1u) << "and not posted a second time";
}

TEST_F(ButtonSequenceMessengerTest, NothingIsSentOnceTheObjectIsGone) {
    game_->KillAllGameObjects();
    game_->RemoveKilledObjects();
    messenger_->OnSequence(2);  // the object is freed: reaching it would be a use after free
    EXPECT_EQ(messenger_->GetLastValue(), ButtonSequenceMessenger::kNoValue);
}

TEST_F(ButtonSequenceMessengerTest, EverySequenceTheAnimatorStartsIsToldOnce) {
    auto* animator = new (&heap_) UIButtonAnimator(&heap_, nullptr, nullptr);
    animator->AddRef();
    UIButtonAnimatorDesc desc;
    desc.listener = messenger_;
    animator->Setup(desc);
    animator->Appear();
    animator->Highlight();
    animator->Highlight();  // already lit: starts nothing
    animator->Unhighlight();
    animator->Press();
    animator->Press();  // decided: starts nothing
    animator->Release();
    std::vector<uint32_t> sequences;
    for (const Received& r : object_->received) {
        EXPECT_EQ(r.source, messenger_);
        sequences.push_back(r.sequence);
    }
    using S = UIButtonSequence;
    EXPECT_EQ(sequences, (std::vector<uint32_t>{static_cast<uint32_t>(S::kAppear), static_cast<uint32_t>(S::kHighlight),
                                                static_cast<uint32_t>(S::kUnhighlight), static_cast<uint32_t>(S::kPress)}));
}

}  // namespace
}  // namespace rk::ui
