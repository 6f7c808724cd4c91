// A screen of many legacy sprites: the CPU time of one frame of the legacy 2D layer
// (registration, the HUD group's draw callbacks, batching, the draws handed to the render
// bridge), the draws per frame and the allocations per frame once the frame is warm. The
// bridge here only counts, so the figure is the layer's own cost without the driver's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "src/graphic/draw_list.h"
#include "src/graphic/graphic.h"
#include "src/graphic/res_tex.h"
#include "src/graphic/sprite.h"
#include "src/graphic/tarvenol/render_bridge.h"
#include "tests/support/allocation_counter.h"

namespace {

// Keeps the renderables in draw order and counts what reaches it.
class CountingBridge final : public Tarvenol::RenderBridge {
public:
    struct Held {
        void* owner;
        Tarvenol::RenderCallback render;
        uint8_t order;
    };
    void* CreateRenderable(void* owner, Tarvenol::RenderCallback render, uint8_t order) override {
        held.push_back(std::make_unique<Held>(Held{owner, render, order}));
        Sort();
        return held.back().get();
    }
    void SetRenderableOrder(void* renderable, uint8_t order) override {
        static_cast<Held*>(renderable)->order = order;
        Sort();
    }
    void ReleaseRenderable(void* renderable) override {
        std::erase_if(held, [&](const auto& h) { return h.get() == renderable; });
        Sort();
    }
    bool Draw(void*, const Tarvenol::DrawBatch& batch) override {
        ++draws;
        vertices += batch.vertexCount;
        return true;
    }
    // Each texture is a distinct address the batches tell apart.
    void* CreateTexture(const uint8_t*, uint32_t, uint32_t* width, uint32_t* height) override {
        *width = 256;
        *height = 256;
        return &textureNames[textureCount++ % kTextureNames];
    }
    void ReleaseTexture(void*) override {}
    void SetScreenColor(const float*) override {}
    void GetMainViewSize(uint32_t* width, uint32_t* height) override {
        *width = 1920;
        *height = 1080;
    }
    void SetRenderSize(uint32_t, uint32_t) override {}

    void RenderGroup(void* context) {
        for (Held* h : order) h->render(h->owner, context);
    }

    static constexpr uint32_t kTextureNames = 16;
    uint8_t textureNames[kTextureNames] = {};
    uint32_t textureCount = 0;
    std::vector<std::unique_ptr<Held>> held;
    std::vector<Held*> order;
    uint64_t draws = 0;
    uint64_t vertices = 0;

private:
    void Sort() {
        order.clear();
        for (auto& h : held) order.push_back(h.get());
        std::stable_sort(order.begin(), order.end(), [](Held* a, Held* b) { return a->order < b->order; });
    }
};

// `sprites` sprites over `textures` sheets, one priority band per sheet, each sprite moving
// and turning every frame as a display would set it.
void BM_LegacySpriteScreen(benchmark::State& state) {
    const auto spriteCount = static_cast<int32_t>(state.range(0));
    const auto textureCount = static_cast<int32_t>(state.range(1));
    CountingBridge bridge;
    Tarvenol::SetRenderBridge(&bridge);
    Graphic::Create(1920, 1080);
    DrawList::Clear();
    std::vector<uint8_t> file(128, 1);
    std::vector<std::unique_ptr<ResTex>> textures;
    for (int32_t t = 0; t < textureCount; ++t) {
        textures.push_back(std::make_unique<ResTex>(nullptr, 0));
        (void)textures.back()->CreateFromData(file.data(), static_cast<uint32_t>(file.size()));
    }
    std::vector<std::unique_ptr<Sprite>> sprites;
    for (int32_t i = 0; i < spriteCount; ++i) {
        const int32_t sheet = i % textureCount;
        sprites.push_back(std::make_unique<Sprite>(nullptr, textures[static_cast<size_t>(sheet)].get()));
        sprites.back()->SetRect(static_cast<float>(i % 8) * 32, 0, 32, 32);
        sprites.back()->SetPriority(static_cast<uint8_t>(10 + sheet));
    }
    int context = 0;
    auto frame = [&](uint32_t tick) {
        for (int32_t i = 0; i < spriteCount; ++i) {
            const float position[2] = {static_cast<float>((i * 37 + tick) % 1920), static_cast<float>((i * 17) % 1080)};
            sprites[static_cast<size_t>(i)]->SetPosition(position);
            sprites[static_cast<size_t>(i)]->SetRotation(static_cast<uint16_t>(tick * 64 + i));
            sprites[static_cast<size_t>(i)]->Exec();
        }
        bridge.RenderGroup(&context);
        Graphic::GetInstance()->Flush();
        DrawList::ClearLists();
    };
    frame(0);  // the first frame sizes the batch arrays
    uint32_t tick = 1;
    const uint64_t drawsBefore = bridge.draws;
    const uint64_t allocationsBefore = test_support::GlobalNewCount();
    for (auto _ : state) frame(tick++);
    const auto frames = static_cast<double>(state.iterations());
    state.counters["draws_per_frame"] = static_cast<double>(bridge.draws - drawsBefore) / frames;
    state.counters["allocations_per_frame"] =
        static_cast<double>(test_support::GlobalNewCount() - allocationsBefore) / frames;
    sprites.clear();
    textures.clear();
    Graphic::Destroy();
    Tarvenol::SetRenderBridge(nullptr);
}
BENCHMARK(BM_LegacySpriteScreen)->Args({500, 1})->Args({2000, 1})->Args({2000, 4})->Unit(benchmark::kMicrosecond);

}  // namespace
