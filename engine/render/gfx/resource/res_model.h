#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/math/matrix.h"
#include "engine/render/gfx/resource/resource_dependency_resolver.h"
#include "engine/resource/resource/managed_resource.h"

namespace rk::vadrel {
class MeshResource;
class ModelSet;
}  // namespace rk::vadrel

namespace rk::gfnd {

// A model file ("model") turned into the renderer's model data, and optionally a set of
// level-of-detail models merged into one model data on demand. It answers what visual
// model components and tools ask of a model: its nodes, their parents, names and bind
// poses, and its materials. The terrain model is the same resource in terrain mode.
class ResModel : public fnd::ManagedResource {
public:
    enum class Mode : uint32_t { Model = 0, Terrain = 1 };
    static constexpr uint32_t kNoParent = 0xFFFFFFFFu;

    explicit ResModel(qel::fnd::IAllocator* allocator) : ResModel(allocator, Mode::Model) {}
    ~ResModel() override;
    ResModel(const ResModel&) = delete;
    ResModel& operator=(const ResModel&) = delete;

    [[nodiscard]] static const fnd::ResourceTypeInfo* GetTypeInfo();

    void OnLoad(void* data, uint64_t size, void* context) override;
    void OnUnload(void* data, uint64_t size) override;
    void OnReload(void* data, uint64_t size) override;
    // Binds the model's materials to what the load holds, keeping each found resource.
    void ResolveReferences(fnd::ResourceResolver* resolver) override;

    // Builds the model data from a resource archive or a relocatable model block; false,
    // keeping the previous model, for bytes the renderer refuses.
    bool LoadModel(void* data, uint64_t size, const char** reason = nullptr);

    [[nodiscard]] Mode GetMode() const { return mode_; }
    // The model data used: the merged level-of-detail model when there is a set. Null when
    // nothing is loaded.
    [[nodiscard]] vadrel::MeshResource* GetModelData();
    [[nodiscard]] uint32_t GetNodeCount();
    [[nodiscard]] const char* GetNodeName(uint32_t index);
    // kNoParent for a root node or an index past the last.
    [[nodiscard]] uint32_t GetNodeParent(uint32_t index) const;
    // One matrix per node of the model (none for a terrain model).
    [[nodiscard]] const qel::math::Matrix44* GetBindPoseMatrices(uint32_t* count) const;
    [[nodiscard]] bool HasMaterial(const char* name) const;
    void CollectMaterialNames(std::vector<const char*>* names) const;

    [[nodiscard]] uint32_t GetLodCount() const;
    // Makes a set of `count` levels with this model as level 0; nothing for a count below 2
    // or when a set exists.
    void SetLodCount(uint32_t count);
    // Enters the other resource's model (its merged model when it has a set) as level
    // `index`; nothing without a set.
    void SetLodModel(uint32_t index, ResModel* other);
    [[nodiscard]] bool IsLodModel() const { return false; }
    [[nodiscard]] ResModel* GetSelf() { return this; }
    [[nodiscard]] const ResourceDependencies& GetDependencies() const { return dependencies_; }

protected:
    ResModel(qel::fnd::IAllocator* allocator, Mode mode) : fnd::ManagedResource(allocator), mode_(mode) {}

private:
    // The merged model, made on first need; null without a set.
    [[nodiscard]] vadrel::MeshResource* EnsureMergedModel();
    // The model the material queries see: the merged model only when it exists already.
    [[nodiscard]] const vadrel::MeshResource* MaterialModel() const;
    void ReplaceModel(vadrel::MeshResource* model);
    void RebuildBindPoses();

    Mode mode_;
    vadrel::ModelSet* lodSet_ = nullptr;
    vadrel::MeshResource* merged_ = nullptr;
    vadrel::MeshResource* model_ = nullptr;
    ResourceDependencies dependencies_;
    std::vector<qel::math::Matrix44> bindPoses_;
};

// The terrain model: a model resource in terrain mode, without bind poses.
class ResTerrainModel final : public ResModel {
public:
    explicit ResTerrainModel(qel::fnd::IAllocator* allocator) : ResModel(allocator, Mode::Terrain) {}
    [[nodiscard]] static const fnd::ResourceTypeInfo* GetTypeInfo();
};

}  // namespace rk::gfnd
