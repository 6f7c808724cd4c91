#include <gtest/gtest.h>

#include <memory>

#include "engine/framework/game/game_object_class.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo8p/headless_match.h"
#include "tests/engine/ui/collision/ui_game_world.h"

namespace demo_prompt_test {

using Gumo::P2P::HeadlessMatch;

constexpr int kFramesToBuild = 60;

// Stands for the title's prompt: the scene only makes and keeps it.
class MarkerPrompt final : public rk::game::GameObject {
public:
    explicit MarkerPrompt(qel::fnd::IAllocator* allocator) : GameObject(allocator) {}
    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator) { return new (allocator) MarkerPrompt(allocator); }
};
const rk::game::GameObjectClass kMarkerPrompt{"ObjDemoPressStart", sizeof(MarkerPrompt), &MarkerPrompt::Create};

class DemoPromptTest : public rk::ui::test::UiGameWorld {
protected:
    void SetUp() override {
        UiGameWorld::SetUp();
        GameState::Reset();
    }
    std::unique_ptr<HeadlessMatch> Start(int32_t playContext, bool displays) {
        HeadlessMatch::Setup setup;
        setup.gameKind = Gumo::kKindNormal;
        setup.playContext = playContext;
        setup.displays = displays;
        setup.partMakers.demoPrompt = &kMarkerPrompt;
        setup.partMakers.uiGame = game_;
        auto match = std::make_unique<HeadlessMatch>(setup);
        EXPECT_NE(match->GetScene(), nullptr);
        // The scene builds its match once its resources are in, a few frames on.
        for (int i = 0; i < kFramesToBuild && match->GetScene()->GetManager() == nullptr; ++i) match->Step();
        EXPECT_NE(match->GetScene()->GetManager(), nullptr);
        return match;
    }
};

// Only a demonstration someone watches says how to leave it, and the prompt goes with it.
TEST_F(DemoPromptTest, ADrawnDemonstrationShowsThePromptUntilItsSceneGoes) {
    rk::game::GameObjectHandle prompt;
    {
        std::unique_ptr<HeadlessMatch> demo = Start(Gumo::kContextDemo, true);
        ASSERT_NE(demo->GetScene()->GetDemoPrompt(), nullptr);
        EXPECT_NE(dynamic_cast<MarkerPrompt*>(demo->GetScene()->GetDemoPrompt()), nullptr);
        prompt = rk::game::GameObjectHandle(demo->GetScene()->GetDemoPrompt());
    }
    game_->RemoveKilledObjects();
    EXPECT_EQ(prompt.Get(), nullptr) << "killed with the scene";

    EXPECT_EQ(Start(Gumo::kContextVersus, true)->GetScene()->GetDemoPrompt(), nullptr);
    EXPECT_EQ(Start(Gumo::kContextDemo, false)->GetScene()->GetDemoPrompt(), nullptr) << "nobody watches";
}

}  // namespace demo_prompt_test
