// A seeded computer match stepped to the middle of play, its scene's displays drawn through
// the legacy 2D layer into a bridge that only counts: the CPU time of one drawn frame of a
// two- and a four-player blob match, the draws it hands over and the allocations it makes
// (none are wanted once the frame is warm).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/game/think/think_registration.h"
#include "src/graphic/draw_list.h"
#include "src/graphic/graphic.h"
#include "src/graphic/tarvenol/render_bridge.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo8p/headless_match.h"
#include "tests/support/allocation_counter.h"

namespace {

constexpr uint32_t kSeed = 20261215;
constexpr uint16_t kComputerIdShift = 3;
constexpr uint16_t kStrongest = 11 << 2;
constexpr int kFramesIntoPlay = 900;

// Keeps the renderables in their drawing order and counts the draws handed to it.
class CountingBridge final : public Tarvenol::RenderBridge {
public:
    struct Renderable {
        void* owner;
        Tarvenol::RenderCallback render;
        uint8_t order;
        uint64_t sequence;
    };

    void* CreateRenderable(void* owner, Tarvenol::RenderCallback render, uint8_t order) override {
        renderables.push_back(std::make_unique<Renderable>(Renderable{owner, render, order, ++sequence_}));
        return renderables.back().get();
    }
    void SetRenderableOrder(void* renderable, uint8_t order) override {
        static_cast<Renderable*>(renderable)->order = order;
        static_cast<Renderable*>(renderable)->sequence = ++sequence_;
    }
    void ReleaseRenderable(void* renderable) override {
        std::erase_if(renderables, [&](const auto& held) { return held.get() == renderable; });
    }
    bool Draw(void*, const Tarvenol::DrawBatch&) override {
        ++draws;
        return true;
    }
    void* CreateTexture(const uint8_t*, uint32_t, uint32_t*, uint32_t*) override { return nullptr; }
    void ReleaseTexture(void*) override {}
    void SetScreenColor(const float*) override {}
    void GetMainViewSize(uint32_t* width, uint32_t* height) override {
        *width = 1920;
        *height = 1080;
    }
    void SetRenderSize(uint32_t, uint32_t) override {}

    // The renderables in the HUD group's order: by order byte, newest first among equal ones.
    std::vector<Renderable*> Ordered() const {
        std::vector<Renderable*> out;
        for (const auto& r : renderables) out.push_back(r.get());
        std::sort(out.begin(), out.end(), [](const Renderable* a, const Renderable* b) {
            return a->order != b->order ? a->order < b->order : a->sequence > b->sequence;
        });
        return out;
    }

    std::vector<std::unique_ptr<Renderable>> renderables;
    uint64_t draws = 0;

private:
    uint64_t sequence_ = 0;
};

void DrawMatchScene(benchmark::State& state, uint8_t players) {
    CountingBridge bridge;
    Tarvenol::SetRenderBridge(&bridge);
    Graphic::Create(1920, 1080);
    GameState::Reset();
    for (uint32_t p = 0; p < players; ++p) {
        GameState::PlayerSetup& setup = GameState::Get().playerSetups[p];
        setup.control = static_cast<uint16_t>((p + 1) << kComputerIdShift);
        setup.gumoLevel = kStrongest;
        setup.characterId = static_cast<uint8_t>(p);
    }
    Gumo::Think::RegisterBrains();
    {
        Gumo::P2P::HeadlessMatch::Setup setup;
        setup.gameKind = Gumo::kKindNormal;
        setup.playContext = 0;
        setup.playerCount = players;
        setup.seed = kSeed;
        setup.displays = true;
        Gumo::P2P::HeadlessMatch match(setup);
        for (int i = 0; i < 600 && match.GetScene()->GetState() != Gumo::Main::kStatePlay; ++i) match.Step();
        for (int i = 0; i < kFramesIntoPlay; ++i) match.Step();
        const std::vector<CountingBridge::Renderable*> order = bridge.Ordered();
        Graphic* graphic = Graphic::GetInstance();
        int context = 0;
        const auto drawFrame = [&] {
            graphic->BeginFrame();
            for (CountingBridge::Renderable* r : order) r->render(r->owner, &context);
            graphic->Flush();
            DrawList::ClearLists();
        };
        drawFrame();  // warm: the batches reach their size
        const uint64_t drawsBefore = bridge.draws;
        const uint64_t newsBefore = test_support::GlobalNewCount();
        for (auto _ : state) drawFrame();
        const auto frames = static_cast<double>(state.iterations());
        state.counters["draws_per_frame"] = static_cast<double>(bridge.draws - drawsBefore) / frames;
        state.counters["allocations_per_frame"] =
            static_cast<double>(test_support::GlobalNewCount() - newsBefore) / frames;
    }
    Graphic::Destroy();
    Tarvenol::SetRenderBridge(nullptr);
}

void BM_TwoPlayerSceneFrame(benchmark::State& state) { DrawMatchScene(state, 2); }
void BM_FourPlayerSceneFrame(benchmark::State& state) { DrawMatchScene(state, 4); }

BENCHMARK(BM_TwoPlayerSceneFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FourPlayerSceneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
