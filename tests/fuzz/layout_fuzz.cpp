#include <cstddef>
#include <cstdint>

#include "engine/ui/orvanite/project.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

class NullDraw final : public Orvanite::DrawInterface {
public:
    void DrawQuads2D(void*, const Orvanite::Cast*, const Orvanite::DrawRecord* records, int32_t count,
                     const std::vector<Orvanite::TextureList>&, uint32_t) override {
        Touch(records, count);
    }
    void DrawQuads3D(void*, const Orvanite::Cast*, const Orvanite::DrawRecord* records, int32_t count,
                     const std::vector<Orvanite::TextureList>&, uint32_t) override {
        Touch(records, count);
    }
    volatile float sink = 0.0f;

private:
    void Touch(const Orvanite::DrawRecord* records, int32_t count) {
        for (int32_t i = 0; i < count; ++i) sink = sink + records[i].corners[3][0];
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto buffer = fuzz::Copy(data, size);
    Orvanite::LayoutData layout;
    if (layout.Load(buffer->Data(), size) != Orvanite::LoadError::kNone) {
        return 0;
    }
    const auto project = Orvanite::Project::CreateFromData(layout);
    if (project == nullptr) {
        return 0;
    }
    for (const Orvanite::TextureList& list : project->GetTextureLists()) {
        for (uint32_t i = 0; i < list.GetCount() && i < 64; ++i) (void)list.GetTextureName(i);
    }
    NullDraw draw;
    for (const auto& scene : project->GetScenes()) {
        for (const auto& layer : scene->GetLayers()) {
            layer->SetAnimationIndex(1);
            layer->SetLoop(true);
        }
    }
    for (int frame = 0; frame < 4; ++frame) {
        project->Update(0.4f);
        project->Draw(draw, nullptr);
    }
    return 0;
}
