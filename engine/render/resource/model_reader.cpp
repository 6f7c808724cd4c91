#include "engine/render/resource/model_reader.h"

#include "engine/render/device/shared_object_registry.h"

#include <cstring>
#include <limits>

#include "engine/render/base/scratch_allocator.h"
#include "engine/render/device/device_types.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/device/shared_object_registry.h"
#include "engine/render/resource/material.h"
#include "engine/render/resource/material_builder.h"
#include "engine/render/resource/geometry_buffer_builder.h"
#include "engine/render/resource/material_reader.h"
#include "engine/render/resource/mesh_resource.h"
#include "engine/render/resource/model_builder.h"
#include "engine/render/resource/record_nodes.h"
#include "engine/render/resource/vertex_layout.h"

namespace rk::vadrel {
namespace {

constexpr uint64_t kModelPlainContextField = 12;
constexpr uint64_t kModelVersionField = 4;
constexpr uint64_t kModelNodePayload = 16;
// Model context fields.
constexpr uint64_t kModelGroupCount = 0;
constexpr uint64_t kModelGroups = 4;
constexpr uint64_t kModelNodeCount = 16;
constexpr uint64_t kModelNodes = 20;
constexpr uint64_t kModelNodeMatrices = 24;
constexpr uint64_t kModelMatrixBytes = 64;
constexpr uint64_t kModelContextBytes = 28;
constexpr uint64_t kModelUserBox = 28;
// Node records.
constexpr uint64_t kReaderNodeParent = 0;
constexpr uint64_t kReaderNodeName = 4;
// Mesh group records.
constexpr uint64_t kReaderGroupOpaque = 0;
constexpr uint64_t kReaderGroupTransparent = 8;
constexpr uint64_t kReaderGroupPunchThrough = 16;
constexpr uint64_t kReaderGroupSpecialCount = 24;
constexpr uint64_t kReaderGroupSpecialNames = 28;
constexpr uint64_t kReaderGroupSpecialCounts = 32;
constexpr uint64_t kReaderGroupSpecialLists = 36;
constexpr uint64_t kReaderGroupName = 40;
// Mesh records.
constexpr uint64_t kReaderMeshMaterial = 0;
constexpr uint64_t kReaderMeshIndexCount = 4;
constexpr uint64_t kReaderMeshIndices = 8;
constexpr uint64_t kReaderMeshBoneCount = 28;
constexpr uint64_t kReaderMeshBones = 32;
constexpr uint64_t kReaderMeshRecordBytes = 36;

constexpr uint64_t kReaderGeometryAlignment = 64;
constexpr uint16_t kReaderStripRestartIndex = 0xFFFF;
constexpr uint64_t kReaderPositionBytes = 12;

uint64_t ModelAlignGeometry(uint64_t bytes) { return (bytes + kReaderGeometryAlignment - 1) / kReaderGeometryAlignment * kReaderGeometryAlignment; }

const char* ModelSemanticName(uint8_t semantic) {
    static const char* const kNames[] = {"POSITION", "BLENDWEIGHT", "BLENDINDICES", "NORMAL",  "TANGENT",
                                         "BINORMAL", "COLOR",       "TEXCOORD",     "UNUSED"};
    return kNames[semantic < 8 ? semantic : 8];
}

// The device format of an engine element format code.
platform::gpu::Format ModelDeviceFormat(uint8_t format) {
    namespace gpu = platform::gpu;
    switch (format) {
    case 1:
    case 2: return gpu::kFormatR8G8B8A8Unorm;
    case 3:
    case 4: return gpu::kFormatR8G8B8A8Uint;
    case 10: return gpu::kFormatR32Float;
    case 11: return gpu::kFormatR32G32Float;
    case 12: return gpu::kFormatR32G32B32Float;
    case 13: return gpu::kFormatR32G32B32A32Float;
    case 14: return gpu::kFormatR16G16Float;
    case 15: return gpu::kFormatR16G16B16A16Float;
    case 23: return gpu::kFormatR16G16B16A16Uint;
    default: return gpu::kFormatUnknown;
    }
}

uint32_t ModelDescribeLayout(const VertexLayout& layout, platform::gpu::InputElementDesc* out) {
    for (uint32_t i = 0; i < layout.elementCount; ++i) {
        const VertexElementRecord& e = layout.elements[i];
        out[i] = {};
        out[i].semanticName = ModelSemanticName(e.semantic);
        out[i].semanticIndex = e.semanticIndex;
        out[i].format = ModelDeviceFormat(e.format);
        out[i].inputSlot = e.stream;
        out[i].alignedByteOffset = e.offset;
    }
    return layout.elementCount;
}

// The layout as the device's vertex-format records, which keep the engine's format codes.
uint32_t ModelDescribeElementRecords(const VertexLayout& layout, ImplGpu::VertexElement* out) {
    for (uint32_t i = 0; i < layout.elementCount; ++i) {
        const VertexElementRecord& e = layout.elements[i];
        out[i] = {e.offset, e.semantic, e.semanticIndex, e.format, e.stream, 0, 0};
    }
    return layout.elementCount;
}

int32_t ModelPositionOffset(const VertexLayout& layout) {
    for (uint32_t i = 0; i < layout.declaredCount; ++i) {
        if (layout.elements[i].semantic == kVertexPosition) {
            return layout.elements[i].offset + kReaderPositionBytes <= layout.stride ? layout.elements[i].offset : -1;
        }
    }
    return -1;
}

void ModelGrowBox(DrawItem& item, const float (&p)[3]) {
    for (int a = 0; a < 3; ++a) {
        item.boxMin[a] = std::min(item.boxMin[a], p[a]);
        item.boxMax[a] = std::max(item.boxMax[a], p[a]);
    }
}

// An attribute-only material from one "SCAParam" node, shared; null when refused.
Material* ModelBuildNodeMaterial(const RecordView& view, uint64_t node, uint64_t end) {
    ScratchAllocator scratch;
    MaterialBuilder builder(&scratch);
    if (!ReadMaterialAttributes(view, node, end, builder) || !builder.EndMeasure(nullptr)) return nullptr;
    if (!ReadMaterialAttributes(view, node, end, builder)) return nullptr;
    Material* material = builder.Finish(true);
    if (material != nullptr) MaterialBuilder::ResetTransientValues(material, false);
    return material;
}

}  // namespace

bool ModelReader::Refuse(const RecordView& view, const char* reason) {
    view.Fail(reason);
    if (reason_ == nullptr) reason_ = view.Reason();
    return false;
}

void ModelReader::CloseDrawState() {
    if (!stateOpen_) return;
    stateOpen_ = false;
    if (!builder_.IsFilling()) (void)builder_.AddDrawItem(states_.back().record, states_.back().subDraws);
    item_ = nullptr;
}

bool ModelReader::ReadModel(const ModelLevelSource* levels, uint32_t count) {
    const bool filling = builder_.IsFilling();
    if (!filling) states_.clear();
    nextState_ = 0;
    vertexBytes_ = 0;
    indexBytes_ = 0;
    if (filling) {
        vertices_.assign(vertices_.size(), 0);
        indices_.assign(indices_.size(), 0);
    }
    for (uint32_t l = 0; l < count; ++l) {
        CloseDrawState();
        const RecordView view(levels[l].data, levels[l].size);
        if (!builder_.SetLevel(levels[l].level, 0)) return Refuse(view, "a model has more than 32 levels");
        if (!ReadLevel(view)) {
            if (reason_ == nullptr) reason_ = view.Reason() != nullptr ? view.Reason() : "a model level was refused";
            return false;
        }
    }
    CloseDrawState();
    if (!filling) {
        vertices_.assign(vertexBytes_, 0);
        indices_.assign(indexBytes_, 0);
    }
    return true;
}

bool ModelReader::ReadLevel(const RecordView& view) {
    if (!view.Covers(0, kModelNodePayload)) return false;
    if (IsNodeFormRecord(view, 0)) return ReadNodeFormModel(view);
    version_ = view.U32(kModelVersionField);
    builder_.SetTopology(kDefaultTopology);
    const uint64_t offset = view.U32(kModelPlainContextField);
    if (offset >= view.Size()) return view.Fail("the model context lies outside its data");
    return terrain_ ? ReadTerrainContext(view, offset) : ReadModelContext(view, offset);
}

bool ModelReader::ReadNodeFormModel(const RecordView& view) {
    return ForEachRecordChild(view, 0, view.Size(), [&](const RecordNode& model) {
        if (!model.Is("Model   ") || !model.HasChildren()) return true;
        uint32_t topology = kDefaultTopology;
        bool useUserBox = false;
        return ForEachRecordChild(view, model.at, model.end, [&](const RecordNode& child) {
            if (child.Is("UserAABB")) {
                useUserBox = child.value != 0;
            } else if (child.Is("Topology")) {
                topology = child.value;
            } else if (child.Is("Contexts")) {
                builder_.SetTopology(topology);
                version_ = child.value;
                const uint64_t context = child.at + kModelNodePayload;
                if (!(terrain_ ? ReadTerrainContext(view, context) : ReadModelContext(view, context))) return false;
                return !useUserBox || terrain_ || ReadUserBox(view, context);
            } else if (child.Is("NodesExt")) {
                return ForEachRecordChild(view, child.at, child.end, [&](const RecordNode& node) {
                    if (!node.Is("NodePrms") || !node.HasChildren()) return true;
                    return ForEachRecordChild(view, node.at, node.end, [&](const RecordNode& attributes) {
                        if (!attributes.Is("SCAParam")) return true;
                        Material* material = ModelBuildNodeMaterial(view, attributes.at, attributes.end);
                        if (material == nullptr) return view.Fail("a node's attributes were refused");
                        builder_.SetNodeMaterial(node.value, material);
                        material->Release();
                        return true;
                    });
                });
            }
            return true;
        });
    });
}

bool ModelReader::ReadUserBox(const RecordView& view, uint64_t context) {
    const uint64_t box = view.Follow(context + kModelUserBox);
    if (!view.CoversArray(box, 6, 4)) return false;
    // The file keeps {min x, max x, min y, max y, min z, max z}.
    for (uint32_t a = 0; a < 3; ++a) {
        userBox_[a] = view.Float(box + 8 * a);
        userBox_[3 + a] = view.Float(box + 8 * a + 4);
    }
    hasUserBox_ = true;
    builder_.KeepOwnBox(true);
    return true;
}

bool ModelReader::ReadModelContext(const RecordView& view, uint64_t context) {
    if (!view.Covers(context, kModelContextBytes)) return false;
    const uint32_t nodeCount = view.U32(context + kModelNodeCount);
    const uint64_t nodes = nodeCount != 0 ? view.Follow(context + kModelNodes) : 0;
    if (!view.CoversArray(nodes, nodeCount, 4)) return false;
    const uint64_t matrices = nodeCount != 0 ? view.Follow(context + kModelNodeMatrices) : 0;
    if (!view.CoversArray(matrices, nodeCount, kModelMatrixBytes)) return false;
    if (!builder_.IsFilling() && !builder_.BeginNodes(nodeCount)) return view.Fail("a model has too many nodes");
    for (uint32_t i = 0; i < nodeCount; ++i) {
        const uint64_t node = view.Follow(nodes + 4 * i);
        const uint32_t parent = view.U32(node + kReaderNodeParent);
        const char* name = view.FollowText(node + kReaderNodeName);
        if (view.Failed()) return false;
        if (builder_.IsFilling()) {
            builder_.SetNodeParent(i, static_cast<uint16_t>(parent));
        } else {
            builder_.SetNodeName(i, name);
            // Stored transposed: element (r, c) is the file's (c, r).
            float matrix[16];
            for (uint32_t r = 0; r < 4; ++r) {
                for (uint32_t c = 0; c < 4; ++c) matrix[r * 4 + c] = view.Float(matrices + i * kModelMatrixBytes + (c * 4 + r) * 4);
            }
            builder_.SetNodeMatrix(i, matrix);
        }
    }
    return ReadMeshGroups(view, context);
}

bool ModelReader::ReadTerrainContext(const RecordView& view, uint64_t context) {
    if (!builder_.IsFilling() && !builder_.BeginNodes(1)) return view.Fail("a model has too many nodes");
    return ReadMeshGroups(view, context);
}

bool ModelReader::ReadMeshGroups(const RecordView& view, uint64_t context) {
    const uint32_t count = view.U32(context + kModelGroupCount);
    const uint64_t groups = count != 0 ? view.Follow(context + kModelGroups) : 0;
    if (!view.CoversArray(groups, count, 4)) return false;
    for (uint32_t g = 0; g < count; ++g) {
        if (!ReadMeshGroup(view, view.Follow(groups + 4 * g))) return false;
    }
    return !view.Failed();
}

bool ModelReader::ReadMeshList(const RecordView& view, uint64_t countField, const char* category) {
    const uint32_t count = view.U32(countField);
    if (count == 0) return !view.Failed();
    const uint64_t list = view.Follow(countField + 4);
    if (!view.CoversArray(list, count, 4)) return false;
    builder_.SetMeshName(category);
    for (uint32_t m = 0; m < count; ++m) {
        if (!ReadMesh(view, view.Follow(list + 4 * m))) return false;
    }
    return true;
}

bool ModelReader::ReadMeshGroup(const RecordView& view, uint64_t group) {
    const char* name = view.Text(group + kReaderGroupName);
    if (view.Failed()) return false;
    builder_.SetGroupName(name);
    builder_.SetDrawKey(0);
    if (!ReadMeshList(view, group + kReaderGroupOpaque, "opaque") ||
        !ReadMeshList(view, group + kReaderGroupTransparent, "transparent") ||
        !ReadMeshList(view, group + kReaderGroupPunchThrough, "punchthrough")) {
        return false;
    }
    const uint32_t specials = view.U32(group + kReaderGroupSpecialCount);
    if (specials == 0) return !view.Failed();
    const uint64_t names = view.Follow(group + kReaderGroupSpecialNames);
    const uint64_t counts = view.Follow(group + kReaderGroupSpecialCounts);
    const uint64_t lists = view.Follow(group + kReaderGroupSpecialLists);
    if (!view.CoversArray(names, specials, 4) || !view.CoversArray(counts, specials, 4) ||
        !view.CoversArray(lists, specials, 4)) {
        return false;
    }
    for (uint32_t s = 0; s < specials; ++s) {
        const uint32_t meshes = view.U32(view.Follow(counts + 4 * s));
        if (view.Failed()) return false;
        if (meshes == 0) continue;
        builder_.SetMeshName(view.FollowText(names + 4 * s));
        const uint64_t list = view.Follow(lists + 4 * s);
        if (!view.CoversArray(list, meshes, 4)) return false;
        for (uint32_t m = 0; m < meshes; ++m) {
            if (!ReadMesh(view, view.Follow(list + 4 * m))) return false;
        }
    }
    return !view.Failed();
}

bool ModelReader::ReadMesh(const RecordView& view, uint64_t mesh) {
    if (!view.Covers(mesh, kReaderMeshRecordBytes)) return false;
    const uint32_t boneCount = view.U32(mesh + kReaderMeshBoneCount);
    if (boneCount > kMaxBones) return view.Fail("a mesh has more bones than its palette holds");
    const bool wide = version_ >= kWideBoneIndexVersion;
    uint16_t palette[kMaxBones];
    if (boneCount != 0) {
        const uint64_t bones = view.Follow(mesh + kReaderMeshBones);
        if (!view.CoversArray(bones, boneCount, wide ? 2 : 1)) return false;
        uint8_t mapped[kMaxBones];
        bool remapped;
        if (wide) {
            uint16_t raw[kMaxBones];
            std::memcpy(raw, view.At(bones), boneCount * 2);
            remapped = builder_.RemapBoneIndices16(mapped, raw, boneCount);
        } else {
            remapped = builder_.RemapBoneIndices8(mapped, view.At(bones), boneCount);
        }
        for (uint32_t b = 0; b < boneCount; ++b) {
            palette[b] = remapped ? mapped[b] : wide ? view.U16(bones + 2 * b) : view.U8(bones + b);
        }
    }
    VertexLayout layout;
    if (!ParseVertexDeclaration(&layout, view, mesh, boneCount != 0 ? palette : nullptr, boneCount)) return false;
    const char* material = view.FollowText(mesh + kReaderMeshMaterial);
    if (view.Failed()) return false;
    if (!builder_.SetMaterial(material)) return view.Fail("a material name could not be kept");
    platform::gpu::InputElementDesc elements[VertexLayout::kMaxElements];
    if (!builder_.SetVertexFormat(elements, ModelDescribeLayout(layout, elements), 0)) {
        return view.Fail("a vertex layout was refused");
    }
    ImplGpu::VertexElement records[VertexLayout::kMaxElements];
    if (!builder_.SetVertexElementRecords(records, ModelDescribeElementRecords(layout, records))) {
        return view.Fail("a vertex layout was refused");
    }
    const uint64_t vertexStart = vertexBytes_;
    const uint64_t vertexBytes = layout.vertexCount * layout.stride;
    vertexBytes_ += ModelAlignGeometry(vertexBytes);
    if (vertexBytes_ > std::numeric_limits<uint32_t>::max()) return view.Fail("a model's vertices pass 4 GiB");
    if (builder_.IsFilling()) {
        if (vertexStart + vertexBytes > vertices_.size()) return view.Fail("the filling run passed the measured vertices");
        ConvertVertices(layout, vertices_.data() + vertexStart);
    }
    const uint32_t buffers[1] = {0};
    const uint32_t offsets[1] = {static_cast<uint32_t>(vertexStart)};
    const uint32_t strides[1] = {static_cast<uint32_t>(layout.stride)};
    const uint32_t fourths[1] = {0};
    builder_.SetVertexStreams(buffers, offsets, strides, fourths, 1);
    return AddMeshDrawItem(view, mesh, vertexStart, layout.stride, static_cast<uint32_t>(layout.vertexCount),
                           ModelPositionOffset(layout));
}

bool ModelReader::AddMeshDrawItem(const RecordView& view, uint64_t mesh, uint64_t vertexStart, uint64_t stride,
                                  uint32_t vertexCount, int32_t positionOffset) {
    const uint32_t indexCount = view.U32(mesh + kReaderMeshIndexCount);
    const uint64_t indices = indexCount != 0 ? view.Follow(mesh + kReaderMeshIndices) : 0;
    if (!view.CoversArray(indices, indexCount, 2)) return false;
    for (uint32_t i = 0; i < indexCount; ++i) {
        const uint16_t index = view.U16(indices + 2 * i);
        if (index != kReaderStripRestartIndex && index >= vertexCount) return view.Fail("an index lies past its mesh's vertices");
    }
    const int32_t record =
        builder_.AddDrawRecord(const_cast<NameSymbolEntry*>(builder_.GetMeshName()),
                               const_cast<NameSymbolEntry*>(builder_.GetGroupName()), builder_.GetDrawKey());
    if (record < 0) return view.Fail("a mesh has no level");
    const bool filling = builder_.IsFilling();
    if (builder_.IsDirty() || !stateOpen_ || (!filling && states_.back().record != record)) {
        CloseDrawState();
        stateOpen_ = true;
        subDraw_ = 0;
        if (!filling) {
            states_.push_back({record, 0});
        } else {
            if (nextState_ >= states_.size()) return view.Fail("the filling run passed the measured draws");
            const DrawState& state = states_[nextState_++];
            item_ = builder_.AddDrawItem(state.record, state.subDraws);
            if (item_ == nullptr) return view.Fail("a draw item could not be placed");
            for (int a = 0; a < 3; ++a) {
                item_->boxMin[a] = std::numeric_limits<float>::max();
                item_->boxMax[a] = std::numeric_limits<float>::lowest();
            }
        }
        builder_.ClearDirty();
    }
    const uint64_t indexStart = indexBytes_;
    indexBytes_ += ModelAlignGeometry(uint64_t{indexCount} * 2);
    if (indexBytes_ > std::numeric_limits<uint32_t>::max()) return view.Fail("a model's indices pass 4 GiB");
    if (!filling) {
        ++states_.back().subDraws;
        return true;
    }
    if (item_ == nullptr || subDraw_ >= item_->subDrawCount || indexStart + uint64_t{indexCount} * 2 > indices_.size()) {
        return view.Fail("the filling run passed the measured draws");
    }
    auto* subDraws = const_cast<GeometryDrawItem::SubDraw*>(item_->subDraws);
    subDraws[subDraw_++] = {static_cast<uint32_t>(indexStart), indexCount};
    for (uint32_t i = 0; i < indexCount; ++i) {
        const uint16_t index = view.U16(indices + 2 * i);
        std::memcpy(&indices_[indexStart + 2 * i], &index, sizeof(index));
        if (index == kReaderStripRestartIndex || positionOffset < 0) continue;
        float position[3];
        std::memcpy(position, &vertices_[vertexStart + index * stride + static_cast<uint32_t>(positionOffset)],
                    sizeof(position));
        ModelGrowBox(*item_, position);
    }
    return true;
}

namespace {

constexpr uint64_t kReaderVertexAlignment = 16;
constexpr uint64_t kReaderIndexAlignment = 2;

template <class Bytes>
bool FillReaderStream(GeometryBufferBuilder& buffers, uint32_t stream, const Bytes& bytes, uint64_t alignment) {
    if (bytes.empty()) return true;
    void* place = buffers.AllocateFrom(stream, bytes.size(), alignment);
    if (place == nullptr) return false;
    std::memcpy(place, bytes.data(), bytes.size());
    return true;
}

MeshResource* BuildModelOfKind(ImplGpu::RenderingDeviceGpu* device, const ModelLevelSource* levels, uint32_t count,
                               bool terrain, const char** reason) {
    auto refuse = [&](const char* why) -> MeshResource* {
        if (reason != nullptr) *reason = why;
        return nullptr;
    };
    ModelBuilder builder(device);
    ModelReader reader(builder, terrain);
    if (!reader.ReadModel(levels, count)) return refuse(reader.Reason());
    GeometryBufferBuilder buffers;
    if (!builder.PlanMemory(buffers)) return refuse("the model's memory could not be planned");
    // The measuring run sized the converted vertices and indices; their streams are filled
    // from the reader once the filling run has converted them.
    buffers.Reserve(GeometryBufferBuilder::kVertices, reader.GetVertexData().size(), kReaderVertexAlignment);
    buffers.Reserve(GeometryBufferBuilder::kIndices, reader.GetIndexData().size(), kReaderIndexAlignment);
    if (!buffers.Allocate()) return refuse("the model's memory could not be planned");
    if (builder.CreateMeshResource(buffers) == nullptr) return refuse("the model could not be made");
    if (!reader.ReadModel(levels, count)) return refuse(reader.Reason());
    if (!FillReaderStream(buffers, GeometryBufferBuilder::kVertices, reader.GetVertexData(), kReaderVertexAlignment) ||
        !FillReaderStream(buffers, GeometryBufferBuilder::kIndices, reader.GetIndexData(), kReaderIndexAlignment)) {
        return refuse("the filling run passed the measured vertices");
    }
    if (device != nullptr) buffers.CreateGpuBuffers(device);
    MeshResource* mesh = builder.FinishMeshResource(buffers);
    if (mesh == nullptr) return refuse("the model could not be finished");
    if (reader.HasUserBox()) mesh->SetBoundingBox(reader.GetUserBox());
    mesh->AddRef();
    return mesh;
}

}  // namespace

MeshResource* BuildModel(ImplGpu::RenderingDeviceGpu* device, const ModelLevelSource* levels, uint32_t count,
                         const char** reason) {
    return BuildModelOfKind(device, levels, count, false, reason);
}

MeshResource* BuildTerrainModel(ImplGpu::RenderingDeviceGpu* device, const ModelLevelSource* levels, uint32_t count,
                                const char** reason) {
    return BuildModelOfKind(device, levels, count, true, reason);
}

}  // namespace rk::vadrel
