#include "engine/render/vadrel/scene/sc_ibl.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "engine/core/math/matrix.h"
#include "engine/render/base/name_symbol_table.h"
#include "engine/render/base/parameter_value_set.h"
#include "engine/render/base/renderer_type_id.h"
#include "engine/render/base/scratch_allocator.h"
#include "engine/render/device/device_resources.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/vadrel/frame/fx_parameter_stack.h"
#include "engine/render/vadrel/frame/render_buffer_set.h"
#include "engine/render/vadrel/frame/render_manager_base.h"
#include "engine/render/vadrel/frame/render_target_table.h"
#include "engine/render/vadrel/frame/rendering_pipeline.h"
#include "engine/render/vadrel/scene/render_scene.h"

namespace rk::vadrel {
namespace {

constexpr uint32_t kIblRlrTarget = 47;
constexpr uint32_t kIblTextureType = RendererTypeId("Texture");
constexpr float kIblFrustumNear = 1.0f;
constexpr float kIblFrustumFar = -0.5f;

// One candidate of the selection.
struct ProbeCandidate {
    uint32_t probe;
    float distance;
    float priority;
};

template <class T>
void HoldIblResource(T*& slot, T* object) {
    if (object != nullptr) object->AddRef();
    if (slot != nullptr) slot->Release();
    slot = object;
}

bool IblBoxesMeet(const float aMin[4], const float aMax[4], const ProbeBox& b) {
    for (int axis = 0; axis < 3; ++axis) {
        if (aMax[axis] < b.minimum[axis] || aMin[axis] > b.maximum[axis]) return false;
    }
    return true;
}

void SetIblTexture(ParameterValueSet& set, const char* name, IRenderResource* texture) {
    for (uint32_t i = 0; i < set.GetCount(kParameterTexture); ++i) {
        const NameSymbolEntry* entry = set.GetName(kParameterTexture, i);
        if (entry != nullptr && std::strcmp(entry->GetText(), name) == 0) set.SetTexture(i, texture);
    }
}

const TextureInfo* IblTextureInfo(const IRenderResource* texture) {
    const auto* view = dynamic_cast<const ImplGpu::ViewObjectGpu*>(texture);
    return view != nullptr ? &view->Info() : nullptr;
}

}  // namespace

void ClearProbeConstants(ProbeConstants& constants) { std::memset(&constants, 0, sizeof(constants)); }

ProbeTree::ProbeTree() {
    nodes_.reserve(kReserved);
    probes_.reserve(kReserved);
}

ProbeTree::~ProbeTree() {
    for (IBLProbe& probe : probes_) {
        if (probe.cubeMap != nullptr) probe.cubeMap->Release();
    }
    if (array_ != nullptr) array_->Release();
}

void ProbeTree::AddProbe(const IBLProbe& probe) {
    probes_.push_back(probe);
    if (probe.cubeMap != nullptr) probe.cubeMap->AddRef();
}

void ProbeTree::SetProbeArrayTexture(IRenderResource* texture) { HoldIblResource(array_, texture); }

void ProbeTree::SetMaxProbes(uint32_t count) { maxProbes_ = std::min(count, kMaxViewProbes); }

uint32_t* ProbeTree::Query(uint32_t* out, uint32_t* end, const ProbeBox& box, int32_t node) const {
    // An explicit stack instead of recursion, and a visit budget of one per node: a tree
    // whose links point back at their ancestors cannot keep the walk going.
    const uint32_t nodeCount = GetNodeCount();
    std::vector<int32_t> stack;
    stack.push_back(node);
    uint32_t visits = 0;
    while (!stack.empty() && out < end && visits < nodeCount) {
        const int32_t i = stack.back();
        stack.pop_back();
        if (i < 0 || static_cast<uint32_t>(i) >= nodeCount) continue;
        ++visits;
        const ProbeTreeNode& current = nodes_[static_cast<uint32_t>(i)];
        if (current.probe >= 0 && static_cast<uint32_t>(current.probe) < GetProbeCount()) {
            *out++ = static_cast<uint32_t>(current.probe);
        }
        if (!IblBoxesMeet(current.minimum, current.maximum, box)) continue;
        // The left child is visited first.
        stack.push_back(current.right);
        stack.push_back(current.left);
    }
    return out;
}

float ProbeTree::DistanceToBox(const IBLProbe& probe, const float point[3]) {
    const float* centre = &probe.box[9];
    const float offset[3] = {point[0] - centre[0], point[1] - centre[1], point[2] - centre[2]};
    float closest[3] = {centre[0], centre[1], centre[2]};
    for (int axis = 0; axis < 3; ++axis) {
        const float* a = &probe.box[axis * 3];
        const float length = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
        if (length == 0.0f) continue;
        const float along = (offset[0] * a[0] + offset[1] * a[1] + offset[2] * a[2]) / length;
        const float clamped = std::clamp(along, -length, length);
        for (int k = 0; k < 3; ++k) closest[k] += clamped * a[k] / length;
    }
    const float d[3] = {point[0] - closest[0], point[1] - closest[1], point[2] - closest[2]};
    return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

void ProbeTree::SelectProbes(const ProbeBox& box, const float cameraPosition[3], ProbeConstants& out,
                             ScratchAllocator& scratch) const {
    ClearProbeConstants(out);
    const uint32_t nodeCount = GetNodeCount();
    if (nodeCount == 0) return;
    auto* found = static_cast<uint32_t*>(scratch.Allocate(uint64_t{nodeCount} * sizeof(uint32_t)));
    auto* candidates = static_cast<ProbeCandidate*>(scratch.Allocate(uint64_t{nodeCount} * sizeof(ProbeCandidate)));
    if (found == nullptr || candidates == nullptr) return;
    const uint32_t* last = Query(found, found + nodeCount, box, 0);
    uint32_t m = static_cast<uint32_t>(last - found);
    for (uint32_t i = 0; i < m; ++i) {
        const IBLProbe& probe = probes_[found[i]];
        candidates[i] = {found[i], DistanceToBox(probe, cameraPosition), probe.priority};
    }
    if (m >= maxProbes_) {
        std::stable_sort(candidates, candidates + m,
                         [](const ProbeCandidate& a, const ProbeCandidate& b) { return a.distance < b.distance; });
        m = maxProbes_;
    }
    std::stable_sort(candidates, candidates + m,
                     [](const ProbeCandidate& a, const ProbeCandidate& b) { return a.priority < b.priority; });
    for (uint32_t k = 0; k < m; ++k) {
        const IBLProbe& probe = probes_[candidates[k].probe];
        out.cubeMaps[k] = probe.cubeMap;
        std::memcpy(out.data[k * 3], probe.data, sizeof(probe.data));
        std::memcpy(out.position[k], probe.position, sizeof(probe.position));
        std::memcpy(out.parameter[k], probe.parameter, sizeof(probe.parameter));
        std::memcpy(out.sh[k * 7], probe.sh, sizeof(probe.sh));
        out.indices[k] = candidates[k].probe;
        out.priorities[k] = candidates[k].priority;
    }
    out.count[0] = static_cast<float>(m);
}

void ProbeTree::SelectProbesForView(const float view[16], const float projection[16], const float cameraPosition[3],
                                    ProbeConstants& out, ScratchAllocator& scratch) const {
    qel::math::Matrix44 v;
    qel::math::Matrix44 p;
    std::memcpy(v.m, view, sizeof(v.m));
    std::memcpy(p.m, projection, sizeof(p.m));
    qel::math::Matrix44 product;
    qel::math::MultiplyMatrix4x4(&product, v, p);
    qel::math::Matrix44 inverse;
    if (!qel::math::Matrix44Inverse(&inverse, product)) inverse = product;
    ProbeBox box;
    for (int axis = 0; axis < 3; ++axis) {
        box.minimum[axis] = FLT_MAX;
        box.maximum[axis] = -FLT_MAX;
    }
    for (float z : {kIblFrustumNear, kIblFrustumFar}) {
        for (float y : {-1.0f, 1.0f}) {
            for (float x : {-1.0f, 1.0f}) {
                const qel::math::Vector4 corner = qel::math::TransformPointProjective(inverse, {x, y, z, 1.0f});
                const float c[3] = {corner.x, corner.y, corner.z};
                for (int axis = 0; axis < 3; ++axis) {
                    box.minimum[axis] = std::min(box.minimum[axis], c[axis]);
                    box.maximum[axis] = std::max(box.maximum[axis], c[axis]);
                }
            }
        }
    }
    SelectProbes(box, cameraPosition, out, scratch);
}

void ProbeTree::CopyDirtyProbes(ImplGpu::RenderingContextGpu* context) {
    const TextureInfo* info = IblTextureInfo(array_);
    if (context == nullptr || info == nullptr) return;
    const uint32_t mips = std::max(info->mipLevels, 1u);
    const bool cubes = info->dimension == kDimensionTextureCube || info->dimension == kDimensionTextureCubeArray;
    const uint64_t slices = uint64_t{std::max(info->arraySize, 1u)} * (cubes ? kCubeFaces : 1u);
    for (uint32_t i = 0; i < GetProbeCount(); ++i) {
        IBLProbe& probe = probes_[i];
        if (!probe.dirty || probe.cubeMap == nullptr) continue;
        if (uint64_t{kCubeFaces} * (i + 1) > slices) continue;
        for (uint32_t f = 0; f < kCubeFaces; ++f) {
            for (uint32_t l = 0; l < mips; ++l) {
                const uint32_t position[3] = {0, 0, 0};
                (void)context->CopySubresourceRegion(array_, (kCubeFaces * i + f) * mips + l, position, probe.cubeMap,
                                                     f * mips + l, nullptr);
            }
        }
        probe.dirty = false;
    }
}

SCIBL::~SCIBL() {
    if (tree_ != nullptr) tree_->Release();
    if (sky_ != nullptr) sky_->Release();
}

void SCIBL::Initialize(const SceneComponentContext& context) {
    if (RenderScene* scene = GetScene()) {
        auto* hook = new IBLViewHook(this);
        if (hook != nullptr) scene->AddHook(hook);
    }
    HoldIblResource(tree_, new ProbeTree());
    context_ = context.manager != nullptr ? context.manager->GetImmediateContext() : nullptr;
}

void SCIBL::Update(const SceneUpdate& update) {
    (void)update;
    if (tree_ != nullptr) tree_->CopyDirtyProbes(context_);
}

void SCIBL::SetIBLTexture(IRenderResource* texture) { HoldIblResource(sky_, texture); }

void IBLViewHook::ApplyToView(void* bindings, void* viewContext) {
    auto* ibl = static_cast<SCIBL*>(GetComponent());
    if (bindings == nullptr || viewContext == nullptr || ibl == nullptr) return;
    ParameterValueSet& set = *static_cast<ParameterValueSet*>(bindings);
    const RenderView& view = *static_cast<const RenderView*>(viewContext);
    RenderManagerBase* manager = view.manager;
    IRenderResource* defaultCube = manager != nullptr ? manager->GetBuiltinTexture(RenderManagerBase::kBlackCube) : nullptr;
    IRenderResource* default2D = manager != nullptr ? manager->GetBuiltinTexture(RenderManagerBase::kWhite) : nullptr;
    SetIblTexture(set, "s_IBL", ibl->GetIBLTexture() != nullptr ? ibl->GetIBLTexture() : defaultCube);
    RenderBufferSet* buffers = manager != nullptr ? manager->GetRenderBuffers() : nullptr;
    IRenderResource* brdf = nullptr;
    if (buffers != nullptr && buffers->GetRegistry() != nullptr) {
        NameSymbolEntry* name = NameSymbolTable::Intern("env_brdf");
        brdf = dynamic_cast<IRenderResource*>(buffers->GetRegistry()->Find(kIblTextureType, name));
        if (name != nullptr) name->Release();
    }
    SetIblTexture(set, "s_EnvBRDF", brdf != nullptr ? brdf : default2D);
    const FxRenderOptionValues option = view.fx != nullptr ? view.fx->GetRenderOptionValues() : FxRenderOptionValues{};
    const float iblParameter[4] = {option.shadowIBLAttenuation, 0.0f, 0.0f, 0.0f};
    (void)set.SetFloat4ArrayByName("u_ibl_param", iblParameter, 1);
    if (buffers != nullptr) SetIblTexture(set, "s_RLR", buffers->GetTable().GetView(RenderTargetHandle(kIblRlrTarget)));
    ProbeTree* tree = ibl->GetProbeTree();
    SetIblTexture(set, "s_IBLProbeArray",
                  tree != nullptr && tree->GetProbeArrayTexture() != nullptr ? tree->GetProbeArrayTexture() : defaultCube);
    if (tree == nullptr || view.scratch == nullptr || view.frame.cameraCount == 0) return;
    auto* constants = static_cast<ProbeConstants*>(view.scratch->Allocate(sizeof(ProbeConstants)));
    if (constants == nullptr) return;
    ClearProbeConstants(*constants);
    const uint32_t cameraIndex = view.cameraIndex < view.frame.cameraCount ? view.cameraIndex : 0;
    const FrameCamera& camera = view.frame.cameras[cameraIndex];
    qel::math::Matrix44 cameraView;
    std::memcpy(cameraView.m, camera.view, sizeof(cameraView.m));
    qel::math::Matrix44 world;
    if (!qel::math::InvertMatrix(cameraView, &world)) world = cameraView;
    const float position[3] = {world.m[3][0], world.m[3][1], world.m[3][2]};
    tree->SelectProbesForView(camera.view, camera.projection, position, *constants, *view.scratch);
    (void)set.SetFloat4ArrayByName("g_probe_data", &constants->data[0][0], kMaxViewProbes * 3);
    (void)set.SetFloat4ArrayByName("g_probe_pos", &constants->position[0][0], kMaxViewProbes);
    (void)set.SetFloat4ArrayByName("g_probe_param", &constants->parameter[0][0], kMaxViewProbes);
    (void)set.SetFloat4ArrayByName("g_probe_shparam", &constants->sh[0][0], kMaxViewProbes * 7);
    (void)set.SetFloat4ArrayByName("g_probe_count", constants->count, 1);
}

}  // namespace rk::vadrel
