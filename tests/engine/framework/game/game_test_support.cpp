#include "tests/engine/framework/game/game_test_support.h"

namespace rk::game::test {
namespace {

const GOComponentFamily kTestFamily{"test"};
EventLog gFactoryLog;

GOComponent* MakeTestComponent(qel::fnd::IAllocator* allocator) {
    return new (allocator) TestComponent(allocator, &gFactoryLog, "made");
}

}  // namespace

const ClassNode TestComponent::kNode{&GOComponent::kClassNode};
const GOComponentClass TestComponent::kRecord{"GOCTest", &kNode, nullptr, &kTestFamily,
                                              sizeof(TestComponent), &MakeTestComponent, 16,
                                              nullptr};

}  // namespace rk::game::test
