#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/base/ref_count_object.h"
#include "engine/render/resource/mesh_resource.h"

namespace rk::vadrel {

// The one block a model's draw items live in. The mesh resource keeps it alive through its
// owner list; it gives back the buffer references its geometry draw items hold, then the
// block.
class ModelMemoryBlock final : public RefCountObject {
public:
    ~ModelMemoryBlock() override;
    [[nodiscard]] uint8_t* Data() const { return data_; }
    // The draw items placed in the block whose references it gives back.
    void Track(GeometryDrawItem* item) { items_.push_back(item); }

private:
    friend class ModelMemoryPlanner;
    uint8_t* data_ = nullptr;
    std::vector<GeometryDrawItem*> items_;
};

// Plans a model's memory: sizes are registered while measuring, one block is laid out,
// and slices are taken in the same order while filling. It also carries the model's index
// and vertex buffers, which the loader makes.
class ModelMemoryPlanner {
public:
    ModelMemoryPlanner() = default;
    ~ModelMemoryPlanner();
    ModelMemoryPlanner(const ModelMemoryPlanner&) = delete;
    ModelMemoryPlanner& operator=(const ModelMemoryPlanner&) = delete;

    void Register(uint64_t bytes);
    // Makes the block; false when memory runs out or it is laid out already.
    bool Layout();
    // The next slice (zeroed, 16-byte aligned); null past the registered sizes.
    [[nodiscard]] void* Take(uint64_t bytes);
    [[nodiscard]] ModelMemoryBlock* GetOwner() const { return owner_; }
    [[nodiscard]] uint64_t GetPlannedSize() const { return planned_; }
    // Takes a reference on each.
    void SetBuffers(IRenderResource* indices, IRenderResource* vertices);
    [[nodiscard]] IRenderResource* GetIndexBuffer() const { return indices_; }
    [[nodiscard]] IRenderResource* GetVertexBuffer() const { return vertices_; }

private:
    uint64_t planned_ = 0;
    uint64_t used_ = 0;
    ModelMemoryBlock* owner_ = nullptr;  // counted
    IRenderResource* indices_ = nullptr;
    IRenderResource* vertices_ = nullptr;
};

}  // namespace rk::vadrel
