#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>

// Records of a layout file, read in place from the file image. Pointer fields hold file
// offsets, which the reader resolves against the image; 0 is no pointer.
namespace Orvanite {

static_assert(std::endian::native == std::endian::little, "layout files are read in place");

inline constexpr uint32_t kMagicLayout = 0x46495753;        // "SWIF"
inline constexpr uint32_t kMagicTextureLists = 0x4C545753;  // "SWTL"
inline constexpr uint32_t kMagicProject = 0x52505753;       // "SWPR"

struct FileHeader {
    uint32_t magic;
    uint32_t sizeMinus8;
    uint32_t chunkCount;
    uint8_t notRead[8];
    uint32_t relocationOffset;
};
static_assert(sizeof(FileHeader) == 0x18 && offsetof(FileHeader, relocationOffset) == 0x14);

struct RelocationBlock {
    uint64_t notRead;
    uint32_t count;
    uint32_t applied;
    // int32_t offsets[count] follow.
};
static_assert(sizeof(RelocationBlock) == 0x10);

struct ChunkHeader {
    uint32_t magic;
    uint32_t size;
};

struct TextureListChunk {
    ChunkHeader header;
    uint32_t recordsOffset;
    uint32_t count;
};
static_assert(sizeof(TextureListChunk) == 0x10);

struct ProjectChunk {
    ChunkHeader header;
    uint32_t recordOffset;
    uint32_t notRead;
};
static_assert(sizeof(ProjectChunk) == 0x10);

struct TextureListRecord {
    uint64_t name;
    uint32_t notRead;
    uint32_t count;
    uint64_t textures;
    uint64_t notRead2;
};
static_assert(sizeof(TextureListRecord) == 32);

struct TextureRecord {
    uint64_t label;
    uint64_t fileName;
    uint32_t notRead;
    uint16_t width;
    uint16_t height;
    uint32_t flags;
    uint32_t notRead2;
    uint64_t crops;
    uint64_t notRead3;
};
static_assert(sizeof(TextureRecord) == 48 && offsetof(TextureRecord, crops) == 0x20);

struct CropRect {
    float left;
    float top;
    float right;
    float bottom;
};
static_assert(sizeof(CropRect) == 16);

struct CropRef {
    int16_t list;
    int16_t texture;
    int16_t crop;
};
static_assert(sizeof(CropRef) == 6);

struct CameraRecord {
    uint64_t name;
    uint32_t id;
    uint32_t notRead;
    float eye[4];
    float target[4];
    uint8_t orthographic;
    uint8_t pad[3];
    int32_t fieldOfView;
    float nearPlane;
    float farPlane;
    uint32_t kept;
    uint32_t pad2;
    uint64_t kept2;
};
static_assert(sizeof(CameraRecord) == 80 && offsetof(CameraRecord, fieldOfView) == 0x34 &&
              offsetof(CameraRecord, kept2) == 0x48);

struct ProjectRecord {
    uint64_t name;
    uint16_t sceneCount;
    uint8_t notRead[6];
    uint64_t scenes;
    uint8_t notRead2[24];
    CameraRecord defaultCamera;
    uint64_t notRead3;
    float frameRate;
    uint32_t pad;
};
static_assert(offsetof(ProjectRecord, defaultCamera) == 0x30 && offsetof(ProjectRecord, frameRate) == 0x88);

struct SceneRecord {
    uint64_t name;
    uint32_t id;
    uint32_t flags;
    uint8_t skip;
    uint8_t pad[3];
    uint32_t layerCount;
    uint64_t layers;
    uint16_t notRead;
    uint16_t cameraIndex;
    uint32_t notRead2;
    uint64_t cameras;
    uint32_t notRead3;
    float width;
    float height;
    uint8_t notRead4[12];
};
static_assert(sizeof(SceneRecord) == 72 && offsetof(SceneRecord, cameraIndex) == 0x22 &&
              offsetof(SceneRecord, width) == 0x34);

struct LayerRecord {
    uint64_t name;
    uint32_t id;
    uint32_t flags;
    uint32_t castCount;
    uint32_t pad;
    uint64_t casts;
    uint64_t transforms;
    uint32_t animationCount;
    uint32_t pad2;
    uint64_t animations;
    uint32_t startAnimation;
    uint8_t notRead[12];
};
static_assert(sizeof(LayerRecord) == 72 && offsetof(LayerRecord, startAnimation) == 0x38);

struct CastRecord {
    uint64_t name;
    uint32_t id;
    uint32_t flags;
    uint64_t kind;
    int16_t firstChild;
    int16_t nextSibling;
    uint32_t notRead;
    uint64_t userData;
};
static_assert(sizeof(CastRecord) == 40 && offsetof(CastRecord, userData) == 0x20);

struct Transform2DRecord {
    uint32_t color;
    uint32_t color2;
    uint8_t display;
    uint8_t pad[3];
    float x;
    float y;
    int32_t rotation;
    float scaleX;
    float scaleY;
    uint16_t kept0;
    uint16_t kept1;
};
static_assert(sizeof(Transform2DRecord) == 36);

struct Transform3DRecord {
    uint32_t color;
    uint32_t color2;
    uint8_t display;
    uint8_t pad[7];
    float position[4];
    int32_t rotation[3];
    uint32_t pad2;
    float scale[4];
};
static_assert(sizeof(Transform3DRecord) == 64 && offsetof(Transform3DRecord, scale) == 0x30);

struct ImageRecord {
    uint32_t flags;
    float width;
    float height;
    float pivotX;
    float pivotY;
    uint32_t vertexColors[4];
    uint16_t startCrop[2];
    uint16_t cropCount[2];
    uint32_t notRead;
    uint64_t crops[2];
    uint64_t text;
    uint32_t effectKind;
    uint32_t pad;
    uint64_t effect;
};
static_assert(sizeof(ImageRecord) == 0x58 && offsetof(ImageRecord, crops) == 0x30 && offsetof(ImageRecord, effect) == 0x50);

struct SliceCellRecord {
    uint32_t flags;
    float fixedWidth;
    float fixedHeight;
    uint32_t color;
    uint32_t color2;
    uint32_t vertexColors[4];
    uint16_t crop;
    uint16_t notRead;
};
static_assert(sizeof(SliceCellRecord) == 40);

struct SliceRecord {
    uint32_t flags;
    float width;
    float height;
    float pivotX;
    float pivotY;
    uint32_t vertexColors[4];
    float fixedWidth;
    float fixedHeight;
    uint16_t columns;
    uint16_t rows;
    uint16_t fixedColumns;
    uint16_t fixedRows;
    uint16_t cropCount;
    uint16_t pad;
    uint64_t crops;
    uint32_t effectKind;
    uint32_t pad2;
    uint64_t effect;
    // SliceCellRecord cells[columns * rows] follow.
};
static_assert(sizeof(SliceRecord) == 0x50 && offsetof(SliceRecord, crops) == 0x38);

struct ReferenceRecord {
    uint64_t layer;
    uint32_t flags;
    uint32_t animationId;
};
static_assert(sizeof(ReferenceRecord) == 16);

struct TextRecord {
    uint32_t flags;
    uint32_t pad;
    uint64_t text;
    float scaleX;
    float scaleY;
    int16_t marginLeft;
    int16_t marginRight;
    int16_t marginTop;
    int16_t marginBottom;
    int16_t spacing;
    int16_t lineHeight;
    uint32_t pad2;
    uint64_t font;
};
static_assert(sizeof(TextRecord) == 0x30 && offsetof(TextRecord, font) == 0x28);

struct FontRecord {
    uint8_t notRead[0x12];
    uint16_t glyphCount;
    uint32_t pad;
    uint64_t glyphs;
};
static_assert(sizeof(FontRecord) == 0x20 && offsetof(FontRecord, glyphs) == 0x18);

struct FontGlyph {
    uint16_t code;
    int16_t list;
    int16_t texture;
    int16_t crop;
};
static_assert(sizeof(FontGlyph) == 8);

struct UserDataBlock {
    uint32_t count;
    uint32_t pad;
    uint64_t items;
};

struct UserDataItem {
    uint64_t name;
    uint32_t type;
    uint32_t pad;
    uint64_t value;
};
static_assert(sizeof(UserDataItem) == 24);

struct TrailRecord {
    uint8_t notRead[12];
    uint32_t copies;
    uint32_t interval;
    uint32_t flags;
    uint32_t color;
    uint8_t notRead2[12];
};
static_assert(sizeof(TrailRecord) == 40);

struct ReflectionRecord {
    uint8_t notRead[12];
    float distance;
    float length;
    float scale1;
    float scale2;
    uint32_t flags;
    uint32_t tint;
    uint8_t notRead2[12];
};
static_assert(sizeof(ReflectionRecord) == 48);

struct AnimationRecord {
    uint64_t name;
    uint32_t id;
    uint32_t linkCount;
    uint32_t frameCount;
    uint32_t pad;
    uint64_t links;
    uint64_t notRead;
    uint8_t loop;
    uint8_t pad2[7];
};
static_assert(sizeof(AnimationRecord) == 48 && offsetof(AnimationRecord, loop) == 0x28);

struct LinkRecord {
    uint16_t castId;
    uint16_t trackCount;
    uint32_t pad;
    uint64_t tracks;
};
static_assert(sizeof(LinkRecord) == 16);

struct TrackRecord {
    uint16_t kind;
    uint16_t keyCount;
    uint32_t flags;
    int32_t firstFrame;
    int32_t lastFrame;
    uint64_t keys;
};
static_assert(sizeof(TrackRecord) == 24);

// Track flags.
inline constexpr uint32_t kInterpolationMask = 0x3;
inline constexpr uint32_t kInterpolationStep = 0;
inline constexpr uint32_t kInterpolationLinear = 1;
inline constexpr uint32_t kInterpolationHermite = 2;
inline constexpr uint32_t kInterpolationPerKey = 3;
inline constexpr uint32_t kValueTypeMask = 0xF0;
inline constexpr uint32_t kRepeatMask = 0x300;
inline constexpr uint32_t kRepeat = 0x100;

enum class ValueType : uint32_t {
    kFloat = 0x10,
    kInt = 0x20,
    kBool = 0x30,
    kIntLinear = 0x40,
    kColor = 0x50,
    kUnsigned = 0x60,
    kDouble = 0x70,
    kByte = 0x80,
};

// Size of one key for an interpolation mode and value type; 0 where the pair has no keys.
[[nodiscard]] uint32_t KeySize(uint32_t interpolation, uint32_t valueType);

// Cast flags.
inline constexpr uint32_t kCastKindMask = 0xF;
inline constexpr uint32_t kCastKindImage = 1;
inline constexpr uint32_t kCastKindSlice = 2;
inline constexpr uint32_t kCastKindReference = 3;
inline constexpr uint32_t kCastInheritColor = 0x20;
inline constexpr uint32_t kCastInheritDisplay = 0x40;
inline constexpr uint32_t kCastInheritColor2 = 0x80;
inline constexpr uint32_t kCastHidden = 0x1000;
inline constexpr uint32_t kCastKeepVertexColors = 0x2000000;
inline constexpr uint32_t kLayer3D = 0x1;
inline constexpr uint32_t kLayerHidden = 0x100;

}  // namespace Orvanite
