#include "tools/layout_writer/layout_writer.h"

#include <cstring>
#include <string>

namespace layout_writer {
namespace {

using namespace Orvanite;

class Blob {
public:
    [[nodiscard]] uint64_t Size() const { return bytes_.size(); }
    void Align(uint64_t alignment) { bytes_.resize((bytes_.size() + alignment - 1) / alignment * alignment, 0); }
    uint64_t Reserve(uint64_t size, uint64_t alignment = 8) {
        Align(alignment);
        const uint64_t at = bytes_.size();
        bytes_.resize(at + size, 0);
        return at;
    }
    template <class T>
    uint64_t Put(const T& value, uint64_t alignment = 8) {
        const uint64_t at = Reserve(sizeof(T), alignment);
        std::memcpy(bytes_.data() + at, &value, sizeof(T));
        return at;
    }
    template <class T>
    void Write(uint64_t at, const T& value) {
        std::memcpy(bytes_.data() + at, &value, sizeof(T));
    }
    uint64_t PutBytes(const void* data, uint64_t size, uint64_t alignment = 8) {
        const uint64_t at = Reserve(size, alignment);
        if (size != 0) {
            std::memcpy(bytes_.data() + at, data, size);
        }
        return at;
    }
    uint64_t PutString(const std::string& text) { return PutBytes(text.c_str(), text.size() + 1, 1); }
    // Points the 8-byte field at `field` to `target` and lists it for relocation.
    void Point(uint64_t field, uint64_t target) {
        Write<uint64_t>(field, target);
        pointers_.push_back(field);
    }
    void PointString(uint64_t field, const std::string& text) { Point(field, PutString(text)); }
    [[nodiscard]] std::vector<uint8_t>& Bytes() { return bytes_; }
    [[nodiscard]] const std::vector<uint64_t>& Pointers() const { return pointers_; }

private:
    std::vector<uint8_t> bytes_;
    std::vector<uint64_t> pointers_;
};

struct ReferenceFixup {
    uint64_t field;
    int32_t scene;
    int32_t layer;
};

class Writer {
public:
    explicit Writer(const LayoutModel& model) : model_(model) {}

    std::vector<uint8_t> Run() {
        const uint64_t header = blob_.Reserve(sizeof(FileHeader));
        uint32_t chunks = 0;
        WriteTextureChunk();
        ++chunks;
        for (const ChunkModel& chunk : model_.otherChunks) {
            // The reader finds each chunk right behind the one before, and records start on
            // eight bytes: a chunk's size counts the padding that keeps the next one aligned.
            const uint64_t paddedSize = (chunk.data.size() + 7) & ~uint64_t{7};
            const uint64_t at = blob_.Reserve(8 + paddedSize);
            blob_.Write(at, ChunkHeader{chunk.magic, static_cast<uint32_t>(paddedSize)});
            if (!chunk.data.empty()) {
                std::memcpy(blob_.Bytes().data() + at + 8, chunk.data.data(), chunk.data.size());
            }
            ++chunks;
        }
        WriteProjectChunk();
        ++chunks;
        for (const ReferenceFixup& fixup : fixups_) {
            if (fixup.scene >= 0 && static_cast<size_t>(fixup.scene) < layerRecords_.size() && fixup.layer >= 0 &&
                static_cast<size_t>(fixup.layer) < layerRecords_[fixup.scene].size()) {
                blob_.Point(fixup.field, layerRecords_[fixup.scene][fixup.layer]);
            }
        }
        const uint64_t relocation = blob_.Reserve(sizeof(RelocationBlock) + 4 * blob_.Pointers().size());
        const std::vector<uint64_t> pointers = blob_.Pointers();
        blob_.Write(relocation, RelocationBlock{0, static_cast<uint32_t>(pointers.size()), 0});
        for (size_t i = 0; i < pointers.size(); ++i) {
            blob_.Write(relocation + sizeof(RelocationBlock) + 4 * i, static_cast<int32_t>(pointers[i]));
        }
        FileHeader file{};
        file.magic = kMagicLayout;
        file.sizeMinus8 = sizeof(FileHeader) - 8;
        file.chunkCount = chunks;
        file.relocationOffset = static_cast<uint32_t>(relocation);
        blob_.Write(header, file);
        return std::move(blob_.Bytes());
    }

private:
    // A chunk's size runs from its header to the current end.
    void CloseChunk(uint64_t chunk) {
        blob_.Align(8);
        blob_.Write<uint32_t>(chunk + 4, static_cast<uint32_t>(blob_.Size() - chunk - 8));
    }

    void WriteTextureChunk() {
        const uint64_t chunk = blob_.Reserve(sizeof(TextureListChunk));
        const auto count = static_cast<uint32_t>(model_.textureLists.size());
        blob_.Write(chunk, TextureListChunk{{kMagicTextureLists, 0}, sizeof(TextureListChunk), count});
        const uint64_t lists = blob_.Reserve(sizeof(TextureListRecord) * count);
        for (uint32_t i = 0; i < count; ++i) {
            const TextureListModel& list = model_.textureLists[i];
            const uint64_t record = lists + sizeof(TextureListRecord) * i;
            blob_.Write<uint32_t>(record + offsetof(TextureListRecord, count), static_cast<uint32_t>(list.textures.size()));
            blob_.PointString(record + offsetof(TextureListRecord, name), list.name);
            if (list.textures.empty()) {
                continue;
            }
            const uint64_t textures = blob_.Reserve(sizeof(TextureRecord) * list.textures.size());
            blob_.Point(record + offsetof(TextureListRecord, textures), textures);
            for (size_t t = 0; t < list.textures.size(); ++t) {
                const TextureModel& texture = list.textures[t];
                const uint64_t at = textures + sizeof(TextureRecord) * t;
                blob_.Write<uint16_t>(at + offsetof(TextureRecord, width), texture.width);
                blob_.Write<uint16_t>(at + offsetof(TextureRecord, height), texture.height);
                blob_.Write<uint32_t>(at + offsetof(TextureRecord, flags), texture.flags);
                // The crops go right before the strings: their table has no count, and the
                // dump ends it where the next pointed-to data starts.
                if (!texture.crops.empty()) {
                    blob_.Point(at + offsetof(TextureRecord, crops),
                                blob_.PutBytes(texture.crops.data(), sizeof(CropRect) * texture.crops.size()));
                }
                blob_.PointString(at + offsetof(TextureRecord, label), texture.label);
                blob_.PointString(at + offsetof(TextureRecord, fileName), texture.fileName);
            }
        }
        CloseChunk(chunk);
    }

    void WriteCamera(uint64_t at, const CameraModel& camera) {
        CameraRecord record{};
        record.id = camera.id;
        std::memcpy(record.eye, camera.eye, sizeof(record.eye));
        std::memcpy(record.target, camera.target, sizeof(record.target));
        record.orthographic = camera.orthographic;
        record.fieldOfView = camera.fieldOfView;
        record.nearPlane = camera.nearPlane;
        record.farPlane = camera.farPlane;
        record.kept = camera.kept;
        record.kept2 = camera.kept2;
        blob_.Write(at, record);
        blob_.PointString(at + offsetof(CameraRecord, name), camera.name);
    }

    void WriteProjectChunk() {
        const uint64_t chunk = blob_.Reserve(sizeof(ProjectChunk));
        blob_.Write(chunk, ProjectChunk{{kMagicProject, 0}, sizeof(ProjectChunk), 0});
        const uint64_t project = blob_.Reserve(sizeof(ProjectRecord));
        blob_.Write<uint16_t>(project + offsetof(ProjectRecord, sceneCount), static_cast<uint16_t>(model_.scenes.size()));
        blob_.Write<float>(project + offsetof(ProjectRecord, frameRate), model_.frameRate);
        WriteCamera(project + offsetof(ProjectRecord, defaultCamera), model_.defaultCamera);
        blob_.PointString(project + offsetof(ProjectRecord, name), model_.projectName);
        layerRecords_.resize(model_.scenes.size());
        if (!model_.scenes.empty()) {
            const uint64_t scenes = blob_.Reserve(sizeof(SceneRecord) * model_.scenes.size());
            blob_.Point(project + offsetof(ProjectRecord, scenes), scenes);
            for (size_t s = 0; s < model_.scenes.size(); ++s) {
                WriteScene(scenes + sizeof(SceneRecord) * s, model_.scenes[s], layerRecords_[s]);
            }
        }
        CloseChunk(chunk);
    }

    void WriteScene(uint64_t at, const SceneModel& scene, std::vector<uint64_t>& layerRecords) {
        SceneRecord record{};
        record.id = scene.id;
        record.flags = scene.flags;
        record.skip = scene.skip;
        record.layerCount = static_cast<uint32_t>(scene.layers.size());
        record.cameraIndex = scene.cameraIndex;
        record.width = scene.width;
        record.height = scene.height;
        blob_.Write(at, record);
        blob_.PointString(at + offsetof(SceneRecord, name), scene.name);
        // The camera table has no count either: the layer table or the first camera's name
        // follows it directly.
        const uint64_t cameras = blob_.Reserve(sizeof(CameraRecord) * scene.cameras.size());
        const uint64_t layers = blob_.Reserve(sizeof(LayerRecord) * scene.layers.size());
        if (!scene.cameras.empty()) {
            blob_.Point(at + offsetof(SceneRecord, cameras), cameras);
            for (size_t c = 0; c < scene.cameras.size(); ++c) {
                WriteCamera(cameras + sizeof(CameraRecord) * c, scene.cameras[c]);
            }
        }
        if (scene.layers.empty()) {
            return;
        }
        blob_.Point(at + offsetof(SceneRecord, layers), layers);
        for (size_t l = 0; l < scene.layers.size(); ++l) {
            layerRecords.push_back(layers + sizeof(LayerRecord) * l);
        }
        for (size_t l = 0; l < scene.layers.size(); ++l) {
            WriteLayer(layers + sizeof(LayerRecord) * l, scene.layers[l]);
        }
    }

    void WriteLayer(uint64_t at, const LayerModel& layer) {
        LayerRecord record{};
        record.id = layer.id;
        record.flags = layer.flags;
        record.castCount = static_cast<uint32_t>(layer.casts.size());
        record.animationCount = static_cast<uint32_t>(layer.animations.size());
        record.startAnimation = layer.startAnimation;
        blob_.Write(at, record);
        blob_.PointString(at + offsetof(LayerRecord, name), layer.name);
        const bool threeD = (layer.flags & kLayer3D) != 0;
        if (!layer.casts.empty()) {
            const uint64_t casts = blob_.Reserve(sizeof(CastRecord) * layer.casts.size());
            blob_.Point(at + offsetof(LayerRecord, casts), casts);
            const uint64_t transforms =
                blob_.Reserve((threeD ? sizeof(Transform3DRecord) : sizeof(Transform2DRecord)) * layer.casts.size());
            blob_.Point(at + offsetof(LayerRecord, transforms), transforms);
            for (size_t c = 0; c < layer.casts.size(); ++c) {
                const CastModel& cast = layer.casts[c];
                if (threeD) {
                    blob_.Write(transforms + sizeof(Transform3DRecord) * c, cast.transform3D);
                } else {
                    blob_.Write(transforms + sizeof(Transform2DRecord) * c, cast.transform2D);
                }
                WriteCast(casts + sizeof(CastRecord) * c, cast);
            }
        }
        if (!layer.animations.empty()) {
            const uint64_t animations = blob_.Reserve(sizeof(AnimationRecord) * layer.animations.size());
            blob_.Point(at + offsetof(LayerRecord, animations), animations);
            for (size_t a = 0; a < layer.animations.size(); ++a) {
                WriteAnimation(animations + sizeof(AnimationRecord) * a, layer.animations[a]);
            }
        }
    }

    void WriteCast(uint64_t at, const CastModel& cast) {
        CastRecord record{};
        record.id = cast.id;
        record.flags = cast.flags;
        record.firstChild = cast.firstChild;
        record.nextSibling = cast.nextSibling;
        blob_.Write(at, record);
        blob_.PointString(at + offsetof(CastRecord, name), cast.name);
        const uint64_t kindField = at + offsetof(CastRecord, kind);
        if (cast.image) {
            blob_.Point(kindField, WriteImage(*cast.image));
        } else if (cast.slice) {
            blob_.Point(kindField, WriteSlice(*cast.slice));
        } else if (cast.reference) {
            const uint64_t reference = blob_.Put(ReferenceRecord{0, cast.reference->flags, cast.reference->animationId});
            fixups_.push_back({reference + offsetof(ReferenceRecord, layer), cast.reference->scene, cast.reference->layer});
            blob_.Point(kindField, reference);
        }
        if (cast.userData) {
            const auto& items = *cast.userData;
            const uint64_t block = blob_.Put(UserDataBlock{static_cast<uint32_t>(items.size()), 0, 0});
            blob_.Point(at + offsetof(CastRecord, userData), block);
            if (!items.empty()) {
                const uint64_t records = blob_.Reserve(sizeof(UserDataItem) * items.size());
                blob_.Point(block + offsetof(UserDataBlock, items), records);
                for (size_t i = 0; i < items.size(); ++i) {
                    const uint64_t item = records + sizeof(UserDataItem) * i;
                    blob_.Write<uint32_t>(item + offsetof(UserDataItem, type), items[i].type);
                    blob_.PointString(item + offsetof(UserDataItem, name), items[i].name);
                    std::vector<uint8_t> value = items[i].value;
                    if (items[i].type == UserDataItemModel::kString) {
                        value.push_back(0);
                    }
                    blob_.Point(item + offsetof(UserDataItem, value), blob_.PutBytes(value.data(), value.size(), 4));
                }
            }
        }
    }

    void WriteCrops(uint64_t field, const std::vector<CropRef>& crops) {
        if (!crops.empty()) {
            blob_.Point(field, blob_.PutBytes(crops.data(), sizeof(CropRef) * crops.size(), 2));
        }
    }

    void WriteEffect(uint64_t kindField, uint64_t effectField, const std::optional<EffectModel>& effect) {
        if (!effect) {
            return;
        }
        blob_.Write<uint32_t>(kindField, effect->kind);
        if (!effect->record.empty()) {
            blob_.Point(effectField, blob_.PutBytes(effect->record.data(), effect->record.size(), 4));
        }
    }

    uint64_t WriteImage(const ImageModel& image) {
        ImageRecord record{};
        record.flags = image.flags;
        record.width = image.width;
        record.height = image.height;
        record.pivotX = image.pivotX;
        record.pivotY = image.pivotY;
        std::memcpy(record.vertexColors, image.vertexColors, sizeof(record.vertexColors));
        for (int s = 0; s < 2; ++s) {
            record.startCrop[s] = image.startCrop[s];
            record.cropCount[s] = static_cast<uint16_t>(image.crops[s].size());
        }
        const uint64_t at = blob_.Put(record);
        for (int s = 0; s < 2; ++s) {
            WriteCrops(at + offsetof(ImageRecord, crops) + 8 * static_cast<uint64_t>(s), image.crops[s]);
        }
        if (image.text) {
            blob_.Point(at + offsetof(ImageRecord, text), WriteText(*image.text));
        }
        WriteEffect(at + offsetof(ImageRecord, effectKind), at + offsetof(ImageRecord, effect), image.effect);
        return at;
    }

    uint64_t WriteText(const TextModel& text) {
        TextRecord record{};
        record.flags = text.flags;
        record.scaleX = text.scaleX;
        record.scaleY = text.scaleY;
        record.marginLeft = text.margins[0];
        record.marginRight = text.margins[1];
        record.marginTop = text.margins[2];
        record.marginBottom = text.margins[3];
        record.spacing = text.spacing;
        record.lineHeight = text.lineHeight;
        const uint64_t at = blob_.Put(record);
        blob_.PointString(at + offsetof(TextRecord, text), text.text);
        if (text.font) {
            FontRecord font{};
            font.glyphCount = static_cast<uint16_t>(text.font->glyphs.size());
            const uint64_t fontAt = blob_.Put(font);
            blob_.Point(at + offsetof(TextRecord, font), fontAt);
            if (!text.font->glyphs.empty()) {
                blob_.Point(fontAt + offsetof(FontRecord, glyphs),
                            blob_.PutBytes(text.font->glyphs.data(), sizeof(FontGlyph) * text.font->glyphs.size()));
            }
        }
        return at;
    }

    uint64_t WriteSlice(const SliceModel& slice) {
        SliceRecord record{};
        record.flags = slice.flags;
        record.width = slice.width;
        record.height = slice.height;
        record.pivotX = slice.pivotX;
        record.pivotY = slice.pivotY;
        std::memcpy(record.vertexColors, slice.vertexColors, sizeof(record.vertexColors));
        record.fixedWidth = slice.fixedWidth;
        record.fixedHeight = slice.fixedHeight;
        record.columns = slice.columns;
        record.rows = slice.rows;
        record.fixedColumns = slice.fixedColumns;
        record.fixedRows = slice.fixedRows;
        record.cropCount = static_cast<uint16_t>(slice.crops.size());
        const uint64_t at = blob_.Put(record);
        blob_.PutBytes(slice.cells.data(), sizeof(SliceCellRecord) * slice.cells.size(), 4);
        WriteCrops(at + offsetof(SliceRecord, crops), slice.crops);
        WriteEffect(at + offsetof(SliceRecord, effectKind), at + offsetof(SliceRecord, effect), slice.effect);
        return at;
    }

    void WriteAnimation(uint64_t at, const AnimationModel& animation) {
        AnimationRecord record{};
        record.id = animation.id;
        record.linkCount = static_cast<uint32_t>(animation.links.size());
        record.frameCount = animation.frameCount;
        record.loop = animation.loop;
        blob_.Write(at, record);
        blob_.PointString(at + offsetof(AnimationRecord, name), animation.name);
        if (animation.links.empty()) {
            return;
        }
        const uint64_t links = blob_.Reserve(sizeof(LinkRecord) * animation.links.size());
        blob_.Point(at + offsetof(AnimationRecord, links), links);
        for (size_t l = 0; l < animation.links.size(); ++l) {
            const LinkModel& link = animation.links[l];
            const uint64_t linkAt = links + sizeof(LinkRecord) * l;
            blob_.Write(linkAt, LinkRecord{link.castId, static_cast<uint16_t>(link.tracks.size()), 0, 0});
            if (link.tracks.empty()) {
                continue;
            }
            const uint64_t tracks = blob_.Reserve(sizeof(TrackRecord) * link.tracks.size());
            blob_.Point(linkAt + offsetof(LinkRecord, tracks), tracks);
            for (size_t t = 0; t < link.tracks.size(); ++t) {
                const TrackModel& track = link.tracks[t];
                const uint64_t trackAt = tracks + sizeof(TrackRecord) * t;
                blob_.Write(trackAt, TrackRecord{track.kind, track.keyCount, track.flags, track.firstFrame, track.lastFrame, 0});
                if (!track.keys.empty()) {
                    blob_.Point(trackAt + offsetof(TrackRecord, keys), blob_.PutBytes(track.keys.data(), track.keys.size()));
                }
            }
        }
    }

    const LayoutModel& model_;
    Blob blob_;
    std::vector<ReferenceFixup> fixups_;
    std::vector<std::vector<uint64_t>> layerRecords_;
};

}  // namespace

std::vector<uint8_t> WriteLayout(const LayoutModel& model) { return Writer(model).Run(); }

}  // namespace layout_writer
