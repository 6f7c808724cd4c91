#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/resource/record_view.h"

namespace rk::vadrel {

class MeshResource;
class ModelBuilder;
namespace ImplGpu {
class RenderingDeviceGpu;
}  // namespace ImplGpu

// One level of detail of a model: its number, and its resolved model record (the record
// begins at the view's start).
struct ModelLevelSource {
    uint32_t level = 0;
    const uint8_t* data = nullptr;
    uint64_t size = 0;
};

// Walks resolved model records of the in-house model format family and drives the model
// builder, once measuring and once filling with the same calls. The vertices are converted
// into native form and the indices copied into the reader's own geometry, which becomes the
// model's vertex and index buffers. A record that reaches outside its data, an index past
// its mesh's vertices or more bones than the palette holds refuses the model.
class ModelReader {
public:
    static constexpr uint32_t kMaxBones = 256;
    static constexpr uint32_t kDefaultTopology = 4;
    static constexpr uint32_t kWideBoneIndexVersion = 6;

    explicit ModelReader(ModelBuilder& builder, bool terrain = false) : builder_(builder), terrain_(terrain) {}

    // One run over the levels; false with Reason() when a record is refused.
    [[nodiscard]] bool ReadModel(const ModelLevelSource* levels, uint32_t count);
    [[nodiscard]] const char* Reason() const { return reason_; }
    // Native vertex and index data written by the filling run.
    [[nodiscard]] const std::vector<uint8_t>& GetVertexData() const { return vertices_; }
    [[nodiscard]] const std::vector<uint8_t>& GetIndexData() const { return indices_; }
    // The box the file gives for the model ("UserAABB"), minima then maxima, when it does.
    [[nodiscard]] bool HasUserBox() const { return hasUserBox_; }
    [[nodiscard]] const float (&GetUserBox() const)[6] { return userBox_; }

private:
    struct DrawState {
        int32_t record;
        uint32_t subDraws;
    };
    bool ReadLevel(const RecordView& view);
    bool ReadNodeFormModel(const RecordView& view);
    bool ReadModelContext(const RecordView& view, uint64_t context);
    bool ReadUserBox(const RecordView& view, uint64_t context);
    bool ReadTerrainContext(const RecordView& view, uint64_t context);
    bool ReadMeshGroups(const RecordView& view, uint64_t context);
    bool ReadMeshGroup(const RecordView& view, uint64_t group);
    bool ReadMeshList(const RecordView& view, uint64_t countField, const char* category);
    bool ReadMesh(const RecordView& view, uint64_t mesh);
    bool ReadNodeAttributes(const RecordView& view, uint64_t node, uint64_t end);
    bool AddMeshDrawItem(const RecordView& view, uint64_t mesh, uint64_t vertexStart, uint64_t stride,
                         uint32_t vertexCount, int32_t positionOffset);
    void CloseDrawState();
    bool Refuse(const RecordView& view, const char* reason);

    ModelBuilder& builder_;
    bool terrain_;
    uint32_t version_ = 0;
    std::vector<uint8_t> vertices_;
    std::vector<uint8_t> indices_;
    uint64_t vertexBytes_ = 0;
    uint64_t indexBytes_ = 0;
    std::vector<DrawState> states_;
    uint32_t nextState_ = 0;
    bool stateOpen_ = false;
    struct GeometryDrawItem* item_ = nullptr;
    uint32_t subDraw_ = 0;
    const char* reason_ = nullptr;
    bool hasUserBox_ = false;
    float userBox_[6] = {};
};

// Builds a full (or terrain) model from its levels: the mesh resource with one reference for
// the caller, or null with `reason`. Without a device the model has no GPU buffers.
[[nodiscard]] MeshResource* BuildModel(ImplGpu::RenderingDeviceGpu* device, const ModelLevelSource* levels,
                                       uint32_t count, const char** reason);
[[nodiscard]] MeshResource* BuildTerrainModel(ImplGpu::RenderingDeviceGpu* device, const ModelLevelSource* levels,
                                              uint32_t count, const char** reason);

}  // namespace rk::vadrel
