// The frames of a run whose registration lists are not cleared between frames, as a match's
// set-up frames before anything is drawn: every draw object registers again each frame while
// it is still on its list. The time per registration shows whether it grows with the number of
// objects on the list.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "src/graphic/draw_list.h"

namespace {

class IdleDrawObj final : public DrawList::Obj {
public:
    IdleDrawObj() : DrawList::Obj(nullptr, 0) {}
    void Draw(void*) override {}
};

constexpr int kFramesPerPass = 8;
// A few priorities, as the field displays use: most objects share one.
constexpr uint8_t kPriorities[] = {1, 1, 1, 20, 40};

void BM_DrawListRegisterUncleared(benchmark::State& state) {
    const auto count = static_cast<size_t>(state.range(0));
    DrawList::Clear();
    std::vector<std::unique_ptr<IdleDrawObj>> objects;
    for (size_t i = 0; i < count; ++i) {
        objects.push_back(std::make_unique<IdleDrawObj>());
        objects.back()->SetPriority(kPriorities[i % std::size(kPriorities)]);
    }
    for (auto _ : state) {
        for (int frame = 0; frame < kFramesPerPass; ++frame) {
            for (const auto& object : objects) object->Register();
        }
        benchmark::DoNotOptimize(DrawList::GetListHead(1));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kFramesPerPass * static_cast<int64_t>(count));
    objects.clear();
    DrawList::Clear();
}
BENCHMARK(BM_DrawListRegisterUncleared)->Arg(64)->Arg(512)->Arg(4096);

}  // namespace
