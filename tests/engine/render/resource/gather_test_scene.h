#pragma once
// A small world for gather tests and benchmarks: models of a few draw items, instances with
// local boxes placed by a matrix, one camera looking down -z, and a parameter builder whose
// slot flags the test chooses.
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/render/resource/model_data.h"
#include "engine/render/resource/model_instance.h"
#include "engine/render/resource/occluder_collection.h"
#include "engine/render/resource/rendering_pass_gatherer.h"

namespace gather_test {

namespace vr = rk::vadrel;

inline vr::Matrix44 Identity() { return {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}}; }

inline vr::Matrix44 Translation(float x, float y, float z) {
    vr::Matrix44 m = Identity();
    m.m[3][0] = x;
    m.m[3][1] = y;
    m.m[3][2] = z;
    return m;
}

// Standard-depth perspective from 0.5 to 500, looking down -z.
inline vr::Matrix44 Perspective() {
    constexpr float n = 0.5f;
    constexpr float f = 500.0f;
    vr::Matrix44 p{};
    p.m[0][0] = 1.0f;
    p.m[1][1] = 1.0f;
    p.m[2][2] = f / (n - f);
    p.m[2][3] = -1.0f;
    p.m[3][2] = n * f / (n - f);
    return p;
}

class SlotFlagBuilder final : public vr::GatherParameterBuilder {
public:
    uint64_t Create(const vr::RenderingPassGatherState&) override { return 1; }
    void Build(uint64_t, vr::ScratchAllocator&, uint32_t, uint32_t) override { ++builds; }
    uint32_t GetSlotFlags(uint64_t, uint32_t slot) const override { return slotFlags[slot & 63]; }
    void Release(uint64_t) override { ++releases; }

    uint32_t slotFlags[64] = {};
    uint32_t builds = 0;
    uint32_t releases = 0;
};

// A quad facing the camera, as occluder geometry of the model's first group.
class QuadOccluderSource final : public vr::RefCountObject, public vr::OccluderSource {
public:
    QuadOccluderSource(float halfSize, float z) {
        const float corners[4][3] = {{-halfSize, -halfSize, z}, {halfSize, -halfSize, z}, {halfSize, halfSize, z},
                                     {-halfSize, halfSize, z}};
        for (int i = 0; i < 4; ++i) {
            for (int a = 0; a < 3; ++a) positions_[i][a] = corners[i][a];
        }
        range_ = {vr::kTriangleListTopology, indices_, 6};
        subMesh_ = {{positions_, sizeof(positions_[0]), 4, &range_, 1}, 0};
    }
    uint32_t GetOccluderSubMeshes(uint32_t group, const vr::OccluderSubMesh** out) const override {
        *out = &subMesh_;
        return group == 0 ? 1 : 0;
    }

private:
    float positions_[4][3];
    uint16_t indices_[6] = {0, 1, 2, 0, 2, 3};
    vr::OccluderIndexRange range_;
    vr::OccluderSubMesh subMesh_;
};

struct SceneInstance {
    vr::ModelInstance instance;
    vr::Matrix44 matrix;
    const vr::Matrix44* pointers[1];
    vr::InstanceMatrixSet set;
    float bounds[6];
};

class GatherScene {
public:
    GatherScene() {
        matrices_[0] = Identity();  // view
        matrices_[1] = Perspective();
        parameterSet_ = {nullptr, 0, matrices_, 2};
    }
    ~GatherScene() {
        for (vr::ModelData* model : models_) model->Release();
    }
    GatherScene(const GatherScene&) = delete;
    GatherScene& operator=(const GatherScene&) = delete;

    // A model of one group and mesh with `drawItems` items; item k's key is `keyBase` + k.
    vr::ModelData* AddModel(uint32_t drawItems, uint32_t keyBase = 0, vr::RefCountObject* source = nullptr) {
        vr::ModelData* model = vr::ModelData::Create(1, static_cast<uint16_t>(drawItems), 1, 2, 0);
        model->AddRef();
        model->Groups()[0] = {0, 1, static_cast<uint16_t>(drawItems), 0};
        model->Meshes()[0] = {{0, 0, 0, 0}, drawItems, 0};
        for (uint32_t k = 0; k < drawItems; ++k) {
            model->DrawItems()[k] = {nullptr, vr::ModelDrawItemRecord::kNoBinding, {0, keyBase + k}};
        }
        model->SetGroupMask(1);
        if (source != nullptr) {
            source->AddRef();
            model->References()[vr::ModelData::kSourceModelReference] = source;
            model->SetResourceWords(nullptr, 1);
            model->SetOccluderGroupMask(1);
        }
        models_.push_back(model);
        return model;
    }

    // An instance of `model` with a cube of half size `half` around (x, y, z).
    SceneInstance& AddInstance(vr::ModelData* model, float x, float y, float z, float half = 1.0f) {
        SceneInstance& added = instances_.emplace_back();
        added.matrix = Translation(x, y, z);
        added.pointers[0] = &added.matrix;
        added.set = {added.pointers, 1};
        const float bounds[6] = {-half, -half, -half, half, half, half};
        for (int i = 0; i < 6; ++i) added.bounds[i] = bounds[i];
        added.instance.modelData = model;
        added.instance.matrixSets = &added.set;
        added.instance.matrixSetCount = 1;
        added.instance.bounds = added.bounds;
        return added;
    }

    // One pass and cull view; `listCount` lists on that view with the given sort modes.
    bool Begin(vr::RenderingPassGatherer& gatherer, const std::vector<uint32_t>& sortModes, uint32_t sortLists = 1,
               uint32_t cullFlags = 0, vr::GatherParameterBuilder* builder = nullptr) {
        if (!gatherer.Begin(builder, 1, 1, static_cast<uint32_t>(sortModes.size()), sortLists, 16, 0xFFFFFFFFu)) {
            return false;
        }
        gatherer.SetPass(0, &parameterSet_, 1);
        gatherer.SetPassFrustum(0, {{{0, 0}, {0, 0}, {0, 1}}});
        vr::CullViewRecord view;
        view.passIndex = 0;
        view.flags = cullFlags;
        gatherer.SetCullView(0, view);
        for (uint32_t i = 0; i < sortModes.size(); ++i) {
            vr::DrawListDescriptor list;
            list.viewMask = 1;
            list.cullView = 0;
            list.parameterSlot = i;
            list.sortMode = sortModes[i];
            gatherer.SetDrawList(i, list);
        }
        return true;
    }

    void RegisterAll(vr::RenderingPassGatherer& gatherer, uint32_t sortList = 0) {
        for (SceneInstance& added : instances_) (void)gatherer.RegisterInstance(&added.instance, sortList, 1);
    }

    std::deque<SceneInstance>& Instances() { return instances_; }

private:
    vr::Matrix44 matrices_[2];
    vr::GatherParameterSet parameterSet_;
    std::vector<vr::ModelData*> models_;
    std::deque<SceneInstance> instances_;
};

}  // namespace gather_test
