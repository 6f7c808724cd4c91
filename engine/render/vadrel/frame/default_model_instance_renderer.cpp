#include "engine/render/vadrel/frame/default_model_instance_renderer.h"

#include "engine/render/base/name_symbol_table.h"
#include "engine/render/resource/rendering_pass_gatherer.h"

namespace rk::vadrel {

namespace {

constexpr uint32_t kDefaultLayer = 6;
constexpr uint32_t kLayerShift = 28;

constexpr const char* kDefaultRendererNames[] = {"shadowpass", "heightmappass", "zprepass", "zprepass_pt",
                                                 "shadowpass_punchthrough", "opaque", "punchthrough"};

uint64_t DefaultRendererWord(const NameSymbolEntry* name) { return reinterpret_cast<uint64_t>(name); }

}  // namespace

DefaultModelInstanceRenderer::DefaultModelInstanceRenderer() {
    for (uint32_t i = 0; i < kNameCount; ++i) names_[i] = NameSymbolTable::Intern(kDefaultRendererNames[i]);
}

DefaultModelInstanceRenderer::~DefaultModelInstanceRenderer() {
    for (NameSymbolEntry* name : names_) {
        if (name != nullptr) name->Release();
    }
}

void DefaultModelInstanceRenderer::SetupPass(uint32_t pass, RenderingPassGatherer& gatherer) {
    // The record (1, 65536, 0): matrix 0 of set 1, matrix 1 of set 0, matrix 0 of set 0.
    const PassFrustumReferences frustum{{{1, 0}, {0, 1}, {0, 0}}};
    (void)gatherer.SetPassFrustum(pass, frustum);
}

uint64_t DefaultModelInstanceRenderer::RequiredMeshPass(uint64_t pass) const {
    if (pass == 0) return 0;
    for (Name depthOnly : {kShadowPass, kHeightMapPass, kDepthPrepass}) {
        if (pass == DefaultRendererWord(names_[depthOnly])) return DefaultRendererWord(names_[kOpaque]);
    }
    for (Name punchThrough : {kDepthPrepassPunchThrough, kShadowPassPunchThrough}) {
        if (pass == DefaultRendererWord(names_[punchThrough])) return DefaultRendererWord(names_[kPunchThrough]);
    }
    return 0;
}

uint32_t DefaultModelInstanceRenderer::BuildDrawItems(const ModelInstanceDescription& description,
                                                      InstanceDrawItems& items) {
    const uint32_t count = ModelInstanceRenderer::BuildDrawItems(description, items);
    for (uint32_t i = 0; i < count; ++i) {
        MeshDrawItem& item = items.items[i];
        if (item.mesh == nullptr) continue;
        const uint64_t required = RequiredMeshPass(item.key.category);
        if (required != 0 && MeshKeyOf(*item.mesh).category != required) item.flags |= MeshDrawItem::kExcluded;
    }
    return count;
}

bool DefaultModelInstanceRenderer::CombineDrawKeys(const MeshRecord* mesh, DrawKey a, DrawKey b, DrawKey& out,
                                                   uint32_t sequence) const {
    (void)mesh;
    out.flags = a.flags | b.flags;
    const uint32_t layer = b.key >> kLayerShift;
    out.key = ((layer != 0 ? layer - 1 : kDefaultLayer) << kLayerShift) | a.key;
    if ((out.flags & DrawKey::kKeyUnchanged) == 0) out.key += sequence;
    return true;
}

}  // namespace rk::vadrel
