#include "tools/layout_writer/layout_dump.h"

#include <cstring>
#include <sstream>

#include "engine/ui/orvanite/layout_data.h"

namespace layout_writer {
namespace {

using namespace Orvanite;

class Dumper {
public:
    explicit Dumper(const LayoutData& data) : data_(data) {}

    bool Run(LayoutModel* out, std::string* error) {
        bool haveProject = false;
        data_.ForEachChunk([&](uint64_t chunk) {
            const auto* header = data_.Get<ChunkHeader>(chunk);
            if (header == nullptr) {
                return;
            }
            if (header->magic == kMagicTextureLists) {
                ReadTextureLists(chunk, out);
            } else if (header->magic == kMagicProject && !haveProject) {
                const auto* project = data_.Get<ProjectChunk>(chunk);
                const auto* record = project != nullptr ? data_.Get<ProjectRecord>(chunk + project->recordOffset) : nullptr;
                if (record != nullptr) {
                    haveProject = true;
                    ReadProject(*record, out);
                }
            } else {
                const auto* bytes = data_.Get<uint8_t>(chunk + 8, header->size);
                if (bytes != nullptr) {
                    out->otherChunks.push_back(ChunkModel{header->magic, std::vector<uint8_t>(bytes, bytes + header->size)});
                }
            }
        });
        if (!haveProject) {
            *error = "no project chunk";
            return false;
        }
        ResolveReferences(out);
        return true;
    }

private:
    std::string Text(uint64_t pointer) const { return std::string(data_.Name(pointer)); }

    void ReadTextureLists(uint64_t chunk, LayoutModel* out) {
        const auto* lists = data_.Get<TextureListChunk>(chunk);
        const auto* records = lists != nullptr ? data_.Get<TextureListRecord>(chunk + lists->recordsOffset, lists->count) : nullptr;
        for (uint32_t i = 0; records != nullptr && i < lists->count; ++i) {
            TextureListModel list;
            list.name = Text(records[i].name);
            const auto* textures = data_.Get<TextureRecord>(records[i].textures, records[i].count);
            for (uint32_t t = 0; textures != nullptr && t < records[i].count; ++t) {
                TextureModel texture;
                texture.label = Text(textures[t].label);
                texture.fileName = Text(textures[t].fileName);
                texture.width = textures[t].width;
                texture.height = textures[t].height;
                texture.flags = textures[t].flags;
                texture.crops = CropsUpToNextRecord(textures[t].crops);
                list.textures.push_back(std::move(texture));
            }
            out->textureLists.push_back(std::move(list));
        }
    }

    // Crop tables carry no count: the writer stores each right before the texture's label,
    // so the dump takes crops until the next pointed-to data starts.
    std::vector<CropRect> CropsUpToNextRecord(uint64_t pointer) {
        std::vector<CropRect> crops;
        if (pointer == 0) {
            return crops;
        }
        const uint64_t end = NextStringAfter(pointer);
        for (uint64_t at = pointer; at + sizeof(CropRect) <= end; at += sizeof(CropRect)) {
            const auto* crop = data_.Get<CropRect>(at);
            if (crop == nullptr) {
                break;
            }
            crops.push_back(*crop);
        }
        return crops;
    }

    // The pointer value that leads to a record of the image.
    [[nodiscard]] uint64_t OffsetOf(const void* record) const {
        return static_cast<uint64_t>(static_cast<const uint8_t*>(record) - data_.GetBase());
    }

    [[nodiscard]] uint64_t NextStringAfter(uint64_t pointer) const {
        uint64_t best = data_.GetSize();
        for (const uint64_t start : stringStarts_) {
            if (start > pointer && start < best) {
                best = start;
            }
        }
        return best;
    }

    CameraModel ReadCamera(const CameraRecord& record) {
        CameraModel camera;
        camera.name = Text(record.name);
        camera.id = record.id;
        std::memcpy(camera.eye, record.eye, sizeof(camera.eye));
        std::memcpy(camera.target, record.target, sizeof(camera.target));
        camera.orthographic = record.orthographic;
        camera.fieldOfView = record.fieldOfView;
        camera.nearPlane = record.nearPlane;
        camera.farPlane = record.farPlane;
        camera.kept = record.kept;
        camera.kept2 = record.kept2;
        return camera;
    }

    void ReadProject(const ProjectRecord& record, LayoutModel* out) {
        out->projectName = Text(record.name);
        out->defaultCamera = ReadCamera(record.defaultCamera);
        out->frameRate = record.frameRate;
        const auto* scenes = data_.Get<SceneRecord>(record.scenes, record.sceneCount);
        for (uint32_t s = 0; scenes != nullptr && s < record.sceneCount; ++s) {
            out->scenes.push_back(ReadScene(scenes[s], static_cast<int32_t>(s)));
        }
    }

    SceneModel ReadScene(const SceneRecord& record, int32_t sceneIndex) {
        SceneModel scene;
        scene.name = Text(record.name);
        scene.id = record.id;
        scene.flags = record.flags;
        scene.skip = record.skip;
        scene.cameraIndex = record.cameraIndex;
        scene.width = record.width;
        scene.height = record.height;
        // Camera tables have no count: they end where the next pointed-to data starts.
        if (record.cameras != 0) {
            const uint64_t count = (NextStringAfter(record.cameras) - record.cameras) / sizeof(CameraRecord);
            const auto* cameras = data_.Get<CameraRecord>(record.cameras, count);
            for (uint64_t c = 0; cameras != nullptr && c < count; ++c) {
                scene.cameras.push_back(ReadCamera(cameras[c]));
            }
        }
        const auto* layers = data_.Get<LayerRecord>(record.layers, record.layerCount);
        for (uint32_t l = 0; layers != nullptr && l < record.layerCount; ++l) {
            layerOffsets_.push_back({OffsetOf(&layers[l]), sceneIndex, static_cast<int32_t>(l)});
            scene.layers.push_back(ReadLayer(layers[l]));
        }
        return scene;
    }

    LayerModel ReadLayer(const LayerRecord& record) {
        LayerModel layer;
        layer.name = Text(record.name);
        layer.id = record.id;
        layer.flags = record.flags;
        layer.startAnimation = record.startAnimation;
        const bool threeD = (record.flags & kLayer3D) != 0;
        const auto* casts = data_.Get<CastRecord>(record.casts, record.castCount);
        for (uint32_t c = 0; casts != nullptr && c < record.castCount; ++c) {
            CastModel cast = ReadCast(casts[c]);
            if (threeD) {
                if (const auto* t = data_.Get<Transform3DRecord>(record.transforms, record.castCount)) cast.transform3D = t[c];
            } else if (const auto* t = data_.Get<Transform2DRecord>(record.transforms, record.castCount)) {
                cast.transform2D = t[c];
            }
            layer.casts.push_back(std::move(cast));
        }
        const auto* animations = data_.Get<AnimationRecord>(record.animations, record.animationCount);
        for (uint32_t a = 0; animations != nullptr && a < record.animationCount; ++a) {
            layer.animations.push_back(ReadAnimation(animations[a]));
        }
        return layer;
    }

    std::vector<CropRef> Crops(uint64_t pointer, uint32_t count) {
        const auto* crops = data_.Get<CropRef>(pointer, count);
        return crops != nullptr ? std::vector<CropRef>(crops, crops + count) : std::vector<CropRef>();
    }

    std::optional<EffectModel> Effect(uint32_t kind, uint64_t pointer) {
        const uint32_t size = (kind & 0xF) == 1 ? sizeof(TrailRecord) : (kind & 0xF) == 2 ? sizeof(ReflectionRecord) : 0;
        if (kind == 0 && pointer == 0) {
            return std::nullopt;
        }
        EffectModel effect;
        effect.kind = kind;
        if (const auto* bytes = size != 0 ? data_.Get<uint8_t>(pointer, size) : nullptr) {
            effect.record.assign(bytes, bytes + size);
        }
        return effect;
    }

    CastModel ReadCast(const CastRecord& record) {
        CastModel cast;
        cast.name = Text(record.name);
        cast.id = record.id;
        cast.flags = record.flags;
        cast.firstChild = record.firstChild;
        cast.nextSibling = record.nextSibling;
        const uint32_t kind = record.flags & kCastKindMask;
        if (kind == kCastKindImage && record.kind != 0) {
            if (const auto* image = data_.Get<ImageRecord>(record.kind)) {
                cast.image = ReadImage(*image);
            }
        } else if (kind == kCastKindSlice && record.kind != 0) {
            if (const auto* slice = data_.Get<SliceRecord>(record.kind)) {
                cast.slice = ReadSlice(*slice, record.kind);
            }
        } else if (kind == kCastKindReference && record.kind != 0) {
            if (const auto* reference = data_.Get<ReferenceRecord>(record.kind)) {
                cast.reference = ReferenceModel{-1, -1, reference->flags, reference->animationId};
                pendingReferences_.push_back(reference->layer);
            }
        }
        if (const auto* block = record.userData != 0 ? data_.Get<UserDataBlock>(record.userData) : nullptr) {
            std::vector<UserDataItemModel> items;
            const auto* records = data_.Get<UserDataItem>(block->items, block->count);
            for (uint32_t i = 0; records != nullptr && i < block->count; ++i) {
                UserDataItemModel item;
                item.name = Text(records[i].name);
                item.type = records[i].type;
                if (item.type == UserDataItemModel::kString) {
                    const std::string text = Text(records[i].value);
                    item.value.assign(text.begin(), text.end());
                } else {
                    const uint32_t size = item.type == UserDataItemModel::kByte ? 1 : 4;
                    if (const auto* bytes = data_.Get<uint8_t>(records[i].value, size)) {
                        item.value.assign(bytes, bytes + size);
                    }
                }
                items.push_back(std::move(item));
            }
            cast.userData = std::move(items);
        }
        return cast;
    }

    ImageModel ReadImage(const ImageRecord& record) {
        ImageModel image;
        image.flags = record.flags;
        image.width = record.width;
        image.height = record.height;
        image.pivotX = record.pivotX;
        image.pivotY = record.pivotY;
        std::memcpy(image.vertexColors, record.vertexColors, sizeof(image.vertexColors));
        for (int s = 0; s < 2; ++s) {
            image.startCrop[s] = record.startCrop[s];
            image.crops[s] = Crops(record.crops[s], record.cropCount[s]);
        }
        if (const auto* text = record.text != 0 ? data_.Get<TextRecord>(record.text) : nullptr) {
            TextModel model;
            model.flags = text->flags;
            model.text = Text(text->text);
            model.scaleX = text->scaleX;
            model.scaleY = text->scaleY;
            model.margins[0] = text->marginLeft;
            model.margins[1] = text->marginRight;
            model.margins[2] = text->marginTop;
            model.margins[3] = text->marginBottom;
            model.spacing = text->spacing;
            model.lineHeight = text->lineHeight;
            if (const auto* font = text->font != 0 ? data_.Get<FontRecord>(text->font) : nullptr) {
                FontModel fontModel;
                if (const auto* glyphs = data_.Get<FontGlyph>(font->glyphs, font->glyphCount)) {
                    fontModel.glyphs.assign(glyphs, glyphs + font->glyphCount);
                }
                model.font = std::move(fontModel);
            }
            image.text = std::move(model);
        }
        image.effect = Effect(record.effectKind, record.effect);
        return image;
    }

    SliceModel ReadSlice(const SliceRecord& record, uint64_t address) {
        SliceModel slice;
        slice.flags = record.flags;
        slice.width = record.width;
        slice.height = record.height;
        slice.pivotX = record.pivotX;
        slice.pivotY = record.pivotY;
        std::memcpy(slice.vertexColors, record.vertexColors, sizeof(slice.vertexColors));
        slice.fixedWidth = record.fixedWidth;
        slice.fixedHeight = record.fixedHeight;
        slice.columns = record.columns;
        slice.rows = record.rows;
        slice.fixedColumns = record.fixedColumns;
        slice.fixedRows = record.fixedRows;
        slice.crops = Crops(record.crops, record.cropCount);
        slice.effect = Effect(record.effectKind, record.effect);
        const uint64_t cells = static_cast<uint64_t>(record.columns) * record.rows;
        if (const auto* cellRecords = data_.Get<SliceCellRecord>(address + sizeof(SliceRecord), cells)) {
            slice.cells.assign(cellRecords, cellRecords + cells);
        }
        return slice;
    }

    AnimationModel ReadAnimation(const AnimationRecord& record) {
        AnimationModel animation;
        animation.name = Text(record.name);
        animation.id = record.id;
        animation.frameCount = record.frameCount;
        animation.loop = record.loop;
        const auto* links = data_.Get<LinkRecord>(record.links, record.linkCount);
        for (uint32_t l = 0; links != nullptr && l < record.linkCount; ++l) {
            LinkModel link;
            link.castId = links[l].castId;
            const auto* tracks = data_.Get<TrackRecord>(links[l].tracks, links[l].trackCount);
            for (uint32_t t = 0; tracks != nullptr && t < links[l].trackCount; ++t) {
                TrackModel track;
                track.kind = tracks[t].kind;
                track.keyCount = tracks[t].keyCount;
                track.flags = tracks[t].flags;
                track.firstFrame = tracks[t].firstFrame;
                track.lastFrame = tracks[t].lastFrame;
                const uint64_t size = static_cast<uint64_t>(KeySize(track.flags & kInterpolationMask, track.flags & kValueTypeMask)) *
                                      track.keyCount;
                if (const auto* keys = size != 0 ? data_.Get<uint8_t>(tracks[t].keys, size) : nullptr) {
                    track.keys.assign(keys, keys + size);
                }
                link.tracks.push_back(std::move(track));
            }
            animation.links.push_back(std::move(link));
        }
        return animation;
    }

    void ResolveReferences(LayoutModel* out) {
        size_t next = 0;
        for (SceneModel& scene : out->scenes) {
            for (LayerModel& layer : scene.layers) {
                for (CastModel& cast : layer.casts) {
                    if (!cast.reference || next >= pendingReferences_.size()) {
                        continue;
                    }
                    const uint64_t target = pendingReferences_[next++];
                    for (const LayerOffset& layerAt : layerOffsets_) {
                        if (layerAt.offset == target) {
                            cast.reference->scene = layerAt.scene;
                            cast.reference->layer = layerAt.layer;
                        }
                    }
                }
            }
        }
    }

public:
    void CollectStrings() {
        // Every pointer the relocation block lists that leads to a string start bounds crop tables.
        const auto* base = data_.GetBase();
        FileHeader header;
        std::memcpy(&header, base, sizeof(header));
        RelocationBlock block;
        std::memcpy(&block, base + header.relocationOffset, sizeof(block));
        for (uint32_t i = 0; i < block.count; ++i) {
            int32_t field = 0;
            std::memcpy(&field, base + header.relocationOffset + sizeof(RelocationBlock) + 4 * i, sizeof(field));
            uint64_t pointer = 0;
            std::memcpy(&pointer, base + field, sizeof(pointer));
            stringStarts_.push_back(pointer);
        }
    }

private:
    struct LayerOffset {
        uint64_t offset;
        int32_t scene;
        int32_t layer;
    };

    const LayoutData& data_;
    std::vector<uint64_t> stringStarts_;
    std::vector<LayerOffset> layerOffsets_;
    std::vector<uint64_t> pendingReferences_;
};

}  // namespace

bool DumpLayout(const std::vector<uint8_t>& file, LayoutModel* out, std::string* error) {
    std::vector<uint8_t> image = file;
    LayoutData data;
    if (data.Load(image.data(), image.size()) != LoadError::kNone) {
        *error = "not a layout file this reader accepts";
        return false;
    }
    *out = LayoutModel{};
    Dumper dumper(data);
    dumper.CollectStrings();
    return dumper.Run(out, error);
}

std::string DescribeLayout(const LayoutModel& model) {
    std::ostringstream out;
    out << "project \"" << model.projectName << "\" frame rate " << model.frameRate << "\n";
    for (const TextureListModel& list : model.textureLists) {
        out << "texture list \"" << list.name << "\": " << list.textures.size() << " textures\n";
    }
    for (const ChunkModel& chunk : model.otherChunks) {
        out << "chunk 0x" << std::hex << chunk.magic << std::dec << ": " << chunk.data.size() << " bytes\n";
    }
    for (const SceneModel& scene : model.scenes) {
        out << "scene \"" << scene.name << "\"" << (scene.skip != 0 ? " (skipped)" : "") << "\n";
        for (const LayerModel& layer : scene.layers) {
            out << "  layer \"" << layer.name << "\": " << layer.casts.size() << " casts, " << layer.animations.size()
                << " animations\n";
            for (const CastModel& cast : layer.casts) {
                out << "    cast \"" << cast.name << "\" id " << cast.id << " kind " << (cast.flags & kCastKindMask) << "\n";
            }
        }
    }
    return out.str();
}

}  // namespace layout_writer
