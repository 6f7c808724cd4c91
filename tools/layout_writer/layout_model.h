#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/orvanite/layout_format.h"

// A layout file as plain values: what the writer turns into a file and the dump reads
// back out of one. Bytes the runtime never reads are not modelled; the writer writes 0.
namespace layout_writer {

struct TextureModel {
    std::string label;
    std::string fileName;
    uint16_t width = 0;
    uint16_t height = 0;
    uint32_t flags = 0;
    std::vector<Orvanite::CropRect> crops;
};

struct TextureListModel {
    std::string name;
    std::vector<TextureModel> textures;
};

struct CameraModel {
    std::string name;
    uint32_t id = 0;
    float eye[4] = {0.0f, 0.0f, 1000.0f, 0.0f};
    float target[4] = {};
    uint8_t orthographic = 1;
    int32_t fieldOfView = 0;
    float nearPlane = 1.0f;
    float farPlane = 10000.0f;
    uint32_t kept = 0;
    uint64_t kept2 = 0;
};

struct TrackModel {
    uint16_t kind = 0;
    uint16_t keyCount = 0;
    uint32_t flags = 0;
    int32_t firstFrame = 0;
    int32_t lastFrame = 0;
    // keyCount keys of the layout the flags select.
    std::vector<uint8_t> keys;
};

struct LinkModel {
    uint16_t castId = 0;
    std::vector<TrackModel> tracks;
};

struct AnimationModel {
    std::string name;
    uint32_t id = 0;
    uint32_t frameCount = 0;
    uint8_t loop = 0;
    std::vector<LinkModel> links;
};

struct UserDataItemModel {
    static constexpr uint32_t kInt = 0;
    static constexpr uint32_t kFloat = 1;
    static constexpr uint32_t kByte = 2;
    static constexpr uint32_t kString = 3;

    std::string name;
    uint32_t type = kInt;
    // The value's bytes: 4 for an int or float, 1 for a byte, the text (without its NUL)
    // for a string.
    std::vector<uint8_t> value;
};

struct FontModel {
    std::vector<Orvanite::FontGlyph> glyphs;
};

struct TextModel {
    uint32_t flags = 0;
    std::string text;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    int16_t margins[4] = {};
    int16_t spacing = 0;
    int16_t lineHeight = 0;
    std::optional<FontModel> font;
};

struct EffectModel {
    uint32_t kind = 0;  // 1 trail (40 bytes), 2 reflection (48 bytes)
    std::vector<uint8_t> record;
};

struct ImageModel {
    uint32_t flags = 0;
    float width = 0.0f;
    float height = 0.0f;
    float pivotX = 0.0f;
    float pivotY = 0.0f;
    uint32_t vertexColors[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    uint16_t startCrop[2] = {};
    std::vector<Orvanite::CropRef> crops[2];
    std::optional<TextModel> text;
    std::optional<EffectModel> effect;
};

struct SliceModel {
    uint32_t flags = 0;
    float width = 0.0f;
    float height = 0.0f;
    float pivotX = 0.0f;
    float pivotY = 0.0f;
    uint32_t vertexColors[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    float fixedWidth = 0.0f;
    float fixedHeight = 0.0f;
    uint16_t columns = 0;
    uint16_t rows = 0;
    uint16_t fixedColumns = 0;
    uint16_t fixedRows = 0;
    std::vector<Orvanite::CropRef> crops;
    std::optional<EffectModel> effect;
    std::vector<Orvanite::SliceCellRecord> cells;  // columns x rows, row by row
};

struct ReferenceModel {
    // The shown layer by its place in the project; -1 shows nothing.
    int32_t scene = -1;
    int32_t layer = -1;
    uint32_t flags = 0;
    uint32_t animationId = 0;
};

struct CastModel {
    std::string name;
    uint32_t id = 0;
    uint32_t flags = 0;
    int16_t firstChild = -1;
    int16_t nextSibling = -1;
    std::optional<ImageModel> image;
    std::optional<SliceModel> slice;
    std::optional<ReferenceModel> reference;
    std::optional<std::vector<UserDataItemModel>> userData;
    Orvanite::Transform2DRecord transform2D{0xFFFFFFFFu, 0, 1, {}, 0.0f, 0.0f, 0, 1.0f, 1.0f, 0, 0};
    Orvanite::Transform3DRecord transform3D{0xFFFFFFFFu, 0, 1, {}, {}, {}, 0, {1.0f, 1.0f, 1.0f, 0.0f}};
};

struct LayerModel {
    std::string name;
    uint32_t id = 0;
    uint32_t flags = 0;
    uint32_t startAnimation = 0;
    std::vector<CastModel> casts;
    std::vector<AnimationModel> animations;
};

struct SceneModel {
    std::string name;
    uint32_t id = 0;
    uint32_t flags = 0;
    uint8_t skip = 0;
    uint16_t cameraIndex = 0xFFFF;
    std::vector<CameraModel> cameras;
    float width = 1920.0f;
    float height = 1080.0f;
    std::vector<LayerModel> layers;
};

struct ChunkModel {
    uint32_t magic = 0;
    std::vector<uint8_t> data;  // after the 8-byte chunk header
};

struct LayoutModel {
    std::vector<TextureListModel> textureLists;
    std::vector<ChunkModel> otherChunks;  // written between the texture lists and the project
    std::string projectName;
    CameraModel defaultCamera;
    float frameRate = 60.0f;
    std::vector<SceneModel> scenes;
};

}  // namespace layout_writer
