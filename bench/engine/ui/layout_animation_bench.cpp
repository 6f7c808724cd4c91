#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/ui/orvanite/project.h"
#include "tools/layout_writer/layout_writer.h"

namespace {

using namespace Orvanite;

std::vector<uint8_t> KeyBytes(std::initializer_list<std::pair<int32_t, float>> keys) {
    std::vector<uint8_t> bytes;
    for (const auto& [frame, value] : keys) {
        const auto* f = reinterpret_cast<const uint8_t*>(&frame);
        const auto* v = reinterpret_cast<const uint8_t*>(&value);
        bytes.insert(bytes.end(), f, f + 4);
        bytes.insert(bytes.end(), v, v + 4);
    }
    return bytes;
}

constexpr uint32_t kCasts = 500;
constexpr uint32_t kAnimationFrames = 120;

// One layer of 500 image casts, each moved and faded by its own tracks over 120 frames.
layout_writer::LayoutModel FiveHundredAnimatedCasts(bool loop) {
    layout_writer::LayoutModel model;
    model.projectName = "bench";
    layout_writer::SceneModel scene;
    scene.name = "scene";
    layout_writer::LayerModel layer;
    layer.name = "layer";
    layout_writer::AnimationModel animation;
    animation.name = "loop";
    animation.frameCount = kAnimationFrames;
    animation.loop = loop ? 1 : 0;
    for (uint32_t i = 0; i < kCasts; ++i) {
        layout_writer::CastModel cast;
        cast.name = "c" + std::to_string(i);
        cast.id = i + 1;
        cast.flags = kCastKindImage;
        cast.nextSibling = i + 1 < kCasts ? static_cast<int16_t>(i + 1) : -1;
        cast.image = layout_writer::ImageModel{};
        cast.image->width = 16;
        cast.image->height = 16;
        cast.image->flags = 4u << 19;
        cast.transform2D.x = static_cast<float>(i % 40) * 20.0f;
        layout_writer::TrackModel position;
        position.kind = 1;
        position.flags = kInterpolationHermite | static_cast<uint32_t>(ValueType::kFloat);
        position.keyCount = 3;
        position.lastFrame = kAnimationFrames;
        for (const auto& [frame, value] : {std::pair{0, 0.0f}, std::pair{60, 100.0f}, std::pair{120, 0.0f}}) {
            const float slopes[2] = {0.0f, 0.0f};
            const auto bytes = KeyBytes({{frame, value}});
            position.keys.insert(position.keys.end(), bytes.begin(), bytes.end());
            position.keys.insert(position.keys.end(), reinterpret_cast<const uint8_t*>(slopes), reinterpret_cast<const uint8_t*>(slopes) + 8);
        }
        layout_writer::TrackModel alpha;
        alpha.kind = 24;
        alpha.flags = kInterpolationLinear | static_cast<uint32_t>(ValueType::kFloat);
        alpha.keyCount = 2;
        alpha.lastFrame = kAnimationFrames;
        alpha.keys = KeyBytes({{0, 1.0f}, {120, 0.2f}});
        animation.links.push_back({static_cast<uint16_t>(i + 1), {position, alpha}});
        layer.casts.push_back(std::move(cast));
    }
    layer.animations.push_back(animation);
    scene.layers.push_back(std::move(layer));
    model.scenes.push_back(std::move(scene));
    return model;
}

// The five hundred casts' layout loaded, and its project; the file and data outlive the project.
struct LoadedCasts {
    std::vector<uint8_t> file;
    LayoutData data;
    std::unique_ptr<Project> project;

    bool Load(benchmark::State& state, bool moving) {
        file = layout_writer::WriteLayout(FiveHundredAnimatedCasts(moving));
        if (data.Load(file.data(), file.size()) != LoadError::kNone) {
            state.SkipWithError("layout did not load");
            return false;
        }
        project = Project::CreateFromData(data);
        return true;
    }
};

// One update is one frame of the layout runtime while every cast moves.
void BM_Animate500Casts(benchmark::State& state) {
    LoadedCasts casts;
    if (!casts.Load(state, true)) return;
    const auto& project = casts.project;
    for (auto _ : state) {
        project->Update(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * kCasts);
}
BENCHMARK(BM_Animate500Casts)->Unit(benchmark::kMicrosecond);

// The same casts once their animation has played out, as most of a screen's layers stand
// through a match: each frame still updates them, with nothing left to move.
void BM_Update500SettledCasts(benchmark::State& state) {
    LoadedCasts casts;
    if (!casts.Load(state, false)) return;
    const auto& project = casts.project;
    project->GetScenes()[0]->GetLayers()[0]->SetFrame(static_cast<float>(kAnimationFrames));
    project->Update(1.0f / 60.0f);
    for (auto _ : state) {
        project->Update(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * kCasts);
}
BENCHMARK(BM_Update500SettledCasts)->Unit(benchmark::kMicrosecond);

}  // namespace
