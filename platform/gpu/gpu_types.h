#pragma once
#include <cstdint>

// Descriptions and codes of the GPU layer. The numbering of formats, usages, bind flags,
// comparison functions, blend factors and the like follows the numbering the renderer and
// its files use (texture files store format numbers directly), so values pass through
// unchanged from the engine to this layer.
namespace platform::gpu {

using Format = uint32_t;
inline constexpr Format kFormatUnknown = 0;
inline constexpr Format kFormatR32G32B32A32Typeless = 1;
inline constexpr Format kFormatR32G32B32A32Float = 2;
inline constexpr Format kFormatR32G32B32A32Uint = 3;
inline constexpr Format kFormatR32G32B32A32Sint = 4;
inline constexpr Format kFormatR32G32B32Typeless = 5;
inline constexpr Format kFormatR32G32B32Float = 6;
inline constexpr Format kFormatR32G32B32Uint = 7;
inline constexpr Format kFormatR32G32B32Sint = 8;
inline constexpr Format kFormatR16G16B16A16Typeless = 9;
inline constexpr Format kFormatR16G16B16A16Float = 10;
inline constexpr Format kFormatR16G16B16A16Unorm = 11;
inline constexpr Format kFormatR16G16B16A16Uint = 12;
inline constexpr Format kFormatR16G16B16A16Snorm = 13;
inline constexpr Format kFormatR16G16B16A16Sint = 14;
inline constexpr Format kFormatR32G32Typeless = 15;
inline constexpr Format kFormatR32G32Float = 16;
inline constexpr Format kFormatR32G32Uint = 17;
inline constexpr Format kFormatR32G32Sint = 18;
inline constexpr Format kFormatR10G10B10A2Typeless = 23;
inline constexpr Format kFormatR10G10B10A2Unorm = 24;
inline constexpr Format kFormatR10G10B10A2Uint = 25;
inline constexpr Format kFormatR11G11B10Float = 26;
inline constexpr Format kFormatR8G8B8A8Typeless = 27;
inline constexpr Format kFormatR8G8B8A8Unorm = 28;
inline constexpr Format kFormatR8G8B8A8UnormSrgb = 29;
inline constexpr Format kFormatR8G8B8A8Uint = 30;
inline constexpr Format kFormatR8G8B8A8Snorm = 31;
inline constexpr Format kFormatR8G8B8A8Sint = 32;
inline constexpr Format kFormatR16G16Typeless = 33;
inline constexpr Format kFormatR16G16Float = 34;
inline constexpr Format kFormatR16G16Unorm = 35;
inline constexpr Format kFormatR16G16Uint = 36;
inline constexpr Format kFormatR16G16Snorm = 37;
inline constexpr Format kFormatR16G16Sint = 38;
inline constexpr Format kFormatR32Typeless = 39;
inline constexpr Format kFormatD32Float = 40;
inline constexpr Format kFormatR32Float = 41;
inline constexpr Format kFormatR32Uint = 42;
inline constexpr Format kFormatR32Sint = 43;
inline constexpr Format kFormatR24G8Typeless = 44;
inline constexpr Format kFormatD24UnormS8Uint = 45;
inline constexpr Format kFormatR24UnormX8Typeless = 46;
inline constexpr Format kFormatX24TypelessG8Uint = 47;
inline constexpr Format kFormatR8G8Typeless = 48;
inline constexpr Format kFormatR8G8Unorm = 49;
inline constexpr Format kFormatR8G8Uint = 50;
inline constexpr Format kFormatR8G8Snorm = 51;
inline constexpr Format kFormatR8G8Sint = 52;
inline constexpr Format kFormatR16Typeless = 53;
inline constexpr Format kFormatR16Float = 54;
inline constexpr Format kFormatD16Unorm = 55;
inline constexpr Format kFormatR16Unorm = 56;
inline constexpr Format kFormatR16Uint = 57;
inline constexpr Format kFormatR16Snorm = 58;
inline constexpr Format kFormatR16Sint = 59;
inline constexpr Format kFormatR8Typeless = 60;
inline constexpr Format kFormatR8Unorm = 61;
inline constexpr Format kFormatR8Uint = 62;
inline constexpr Format kFormatR8Snorm = 63;
inline constexpr Format kFormatR8Sint = 64;
inline constexpr Format kFormatA8Unorm = 65;
inline constexpr Format kFormatBc1Typeless = 70;
inline constexpr Format kFormatBc1Unorm = 71;
inline constexpr Format kFormatBc1UnormSrgb = 72;
inline constexpr Format kFormatBc2Typeless = 73;
inline constexpr Format kFormatBc2Unorm = 74;
inline constexpr Format kFormatBc2UnormSrgb = 75;
inline constexpr Format kFormatBc3Typeless = 76;
inline constexpr Format kFormatBc3Unorm = 77;
inline constexpr Format kFormatBc3UnormSrgb = 78;
inline constexpr Format kFormatBc4Typeless = 79;
inline constexpr Format kFormatBc4Unorm = 80;
inline constexpr Format kFormatBc4Snorm = 81;
inline constexpr Format kFormatBc5Typeless = 82;
inline constexpr Format kFormatBc5Unorm = 83;
inline constexpr Format kFormatBc5Snorm = 84;
inline constexpr Format kFormatB5G6R5Unorm = 85;
inline constexpr Format kFormatB5G5R5A1Unorm = 86;
inline constexpr Format kFormatB8G8R8A8Unorm = 87;
inline constexpr Format kFormatB8G8R8X8Unorm = 88;
inline constexpr Format kFormatB8G8R8A8Typeless = 90;
inline constexpr Format kFormatB8G8R8A8UnormSrgb = 91;
inline constexpr Format kFormatB8G8R8X8Typeless = 92;
inline constexpr Format kFormatB8G8R8X8UnormSrgb = 93;
inline constexpr Format kFormatBc6hTypeless = 94;
inline constexpr Format kFormatBc6hUf16 = 95;
inline constexpr Format kFormatBc6hSf16 = 96;
inline constexpr Format kFormatBc7Typeless = 97;
inline constexpr Format kFormatBc7Unorm = 98;
inline constexpr Format kFormatBc7UnormSrgb = 99;
inline constexpr Format kFormatCount = 100;

// Results: negative values are failures.
inline constexpr int32_t kOk = 0;
inline constexpr int32_t kFalse = 1;
inline constexpr int32_t kErrorFail = static_cast<int32_t>(0x80004005u);
inline constexpr int32_t kErrorInvalidArgument = static_cast<int32_t>(0x80070057u);
inline constexpr int32_t kErrorOutOfMemory = static_cast<int32_t>(0x8007000Eu);
inline constexpr int32_t kErrorStillDrawing = static_cast<int32_t>(0x887A000Au);
inline constexpr int32_t kErrorUnsupported = static_cast<int32_t>(0x887A0004u);
[[nodiscard]] inline bool IsOk(int32_t result) { return result >= 0; }

enum class Usage : uint32_t { kDefault = 0, kImmutable = 1, kDynamic = 2, kStaging = 3 };

// Bind flags.
inline constexpr uint32_t kBindVertexBuffer = 0x1;
inline constexpr uint32_t kBindIndexBuffer = 0x2;
inline constexpr uint32_t kBindConstantBuffer = 0x4;
inline constexpr uint32_t kBindShaderResource = 0x8;
inline constexpr uint32_t kBindStreamOutput = 0x10;
inline constexpr uint32_t kBindRenderTarget = 0x20;
inline constexpr uint32_t kBindDepthStencil = 0x40;
inline constexpr uint32_t kBindUnorderedAccess = 0x80;

inline constexpr uint32_t kCpuAccessWrite = 0x10000;
inline constexpr uint32_t kCpuAccessRead = 0x20000;

// Miscellaneous resource flags.
inline constexpr uint32_t kMiscGenerateMips = 0x1;
inline constexpr uint32_t kMiscShared = 0x2;
inline constexpr uint32_t kMiscTextureCube = 0x4;
inline constexpr uint32_t kMiscDrawIndirectArgs = 0x10;
inline constexpr uint32_t kMiscBufferAllowRawViews = 0x20;
inline constexpr uint32_t kMiscBufferStructured = 0x40;

enum class ResourceDimension : uint32_t { kUnknown = 0, kBuffer = 1, kTexture1D = 2, kTexture2D = 3, kTexture3D = 4 };

struct BufferDesc {
    uint32_t byteWidth = 0;
    Usage usage = Usage::kDefault;
    uint32_t bindFlags = 0;
    uint32_t cpuAccessFlags = 0;
    uint32_t miscFlags = 0;
    uint32_t structureByteStride = 0;
};

struct SampleDesc {
    uint32_t count = 1;
    uint32_t quality = 0;
};

// One description for 1D, 2D and 3D textures: `depth` is used by 3D textures and
// `arraySize` by the others.
struct TextureDesc {
    ResourceDimension dimension = ResourceDimension::kTexture2D;
    uint32_t width = 0;
    uint32_t height = 1;
    uint32_t depth = 1;
    uint32_t mipLevels = 1;
    uint32_t arraySize = 1;
    Format format = kFormatUnknown;
    SampleDesc sample;
    Usage usage = Usage::kDefault;
    uint32_t bindFlags = 0;
    uint32_t cpuAccessFlags = 0;
    uint32_t miscFlags = 0;
};

struct SubresourceData {
    const void* data = nullptr;
    uint32_t rowPitch = 0;
    uint32_t slicePitch = 0;
};

// The dimension a view sees its resource as.
enum class ViewDimension : uint32_t {
    kUnknown = 0,
    kBuffer = 1,
    kTexture1D = 2,
    kTexture1DArray = 3,
    kTexture2D = 4,
    kTexture2DArray = 5,
    kTexture2DMS = 6,
    kTexture2DMSArray = 7,
    kTexture3D = 8,
    kTextureCube = 9,
    kTextureCubeArray = 10,
    kBufferEx = 11,
};

// One view description for every view kind. Textures read the mip and slice fields,
// buffers the element fields; 3D render targets and unordered-access views use the
// slice fields for depth slices.
struct ViewDesc {
    Format format = kFormatUnknown;
    ViewDimension dimension = ViewDimension::kUnknown;
    uint32_t mostDetailedMip = 0;  // the mip slice of target views
    uint32_t mipLevels = 1;
    uint32_t firstArraySlice = 0;  // first face for cube arrays
    uint32_t arraySize = 1;        // number of cubes for cube arrays
    uint32_t firstElement = 0;
    uint32_t numElements = 0;
    uint32_t flags = 0;            // raw buffer views: kBufferViewRaw
};
inline constexpr uint32_t kBufferViewRaw = 0x1;

enum class Filter : uint32_t {
    kMinMagMipPoint = 0x00,
    kMinMagPointMipLinear = 0x01,
    kMinPointMagLinearMipPoint = 0x04,
    kMinPointMagMipLinear = 0x05,
    kMinLinearMagMipPoint = 0x10,
    kMinLinearMagPointMipLinear = 0x11,
    kMinMagLinearMipPoint = 0x14,
    kMinMagMipLinear = 0x15,
    kAnisotropic = 0x55,
};
enum class AddressMode : uint32_t { kWrap = 1, kMirror = 2, kClamp = 3, kBorder = 4, kMirrorOnce = 5 };
enum class Comparison : uint32_t {
    kNever = 1, kLess = 2, kEqual = 3, kLessEqual = 4, kGreater = 5, kNotEqual = 6,
    kGreaterEqual = 7, kAlways = 8,
};

struct SamplerDesc {
    Filter filter = Filter::kMinMagMipLinear;
    AddressMode addressU = AddressMode::kClamp;
    AddressMode addressV = AddressMode::kClamp;
    AddressMode addressW = AddressMode::kClamp;
    float mipLodBias = 0.0f;
    uint32_t maxAnisotropy = 1;
    Comparison comparison = Comparison::kNever;
    float borderColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float minLod = -3.402823466e38f;
    float maxLod = 3.402823466e38f;
};

enum class FillMode : uint32_t { kWireframe = 2, kSolid = 3 };
enum class CullMode : uint32_t { kNone = 1, kFront = 2, kBack = 3 };

struct RasterizerDesc {
    FillMode fillMode = FillMode::kSolid;
    CullMode cullMode = CullMode::kBack;
    bool frontCounterClockwise = false;
    int32_t depthBias = 0;
    float depthBiasClamp = 0.0f;
    float slopeScaledDepthBias = 0.0f;
    bool depthClipEnable = true;
    bool scissorEnable = false;
    bool multisampleEnable = false;
    bool antialiasedLineEnable = false;
    bool operator==(const RasterizerDesc&) const = default;
};

enum class StencilOp : uint32_t {
    kKeep = 1, kZero = 2, kReplace = 3, kIncrSat = 4, kDecrSat = 5, kInvert = 6, kIncr = 7, kDecr = 8,
};
struct StencilFaceDesc {
    StencilOp failOp = StencilOp::kKeep;
    StencilOp depthFailOp = StencilOp::kKeep;
    StencilOp passOp = StencilOp::kKeep;
    Comparison func = Comparison::kAlways;
    bool operator==(const StencilFaceDesc&) const = default;
};
struct DepthStencilDesc {
    bool depthEnable = true;
    bool depthWriteAll = true;
    Comparison depthFunc = Comparison::kLess;
    bool stencilEnable = false;
    uint8_t stencilReadMask = 0xFF;
    uint8_t stencilWriteMask = 0xFF;
    StencilFaceDesc frontFace;
    StencilFaceDesc backFace;
    bool operator==(const DepthStencilDesc&) const = default;
};

enum class Blend : uint32_t {
    kZero = 1, kOne = 2, kSrcColor = 3, kInvSrcColor = 4, kSrcAlpha = 5, kInvSrcAlpha = 6,
    kDestAlpha = 7, kInvDestAlpha = 8, kDestColor = 9, kInvDestColor = 10, kSrcAlphaSat = 11,
    kBlendFactor = 14, kInvBlendFactor = 15,
};
enum class BlendOp : uint32_t { kAdd = 1, kSubtract = 2, kRevSubtract = 3, kMin = 4, kMax = 5 };
inline constexpr uint8_t kColorWriteAll = 0xF;

struct RenderTargetBlendDesc {
    bool blendEnable = false;
    Blend srcBlend = Blend::kOne;
    Blend destBlend = Blend::kZero;
    BlendOp blendOp = BlendOp::kAdd;
    Blend srcBlendAlpha = Blend::kOne;
    Blend destBlendAlpha = Blend::kZero;
    BlendOp blendOpAlpha = BlendOp::kAdd;
    uint8_t writeMask = kColorWriteAll;
    bool operator==(const RenderTargetBlendDesc&) const = default;
};
inline constexpr uint32_t kMaxRenderTargets = 8;
struct BlendDesc {
    bool alphaToCoverageEnable = false;
    bool independentBlendEnable = false;
    RenderTargetBlendDesc renderTarget[kMaxRenderTargets];
    bool operator==(const BlendDesc&) const = default;
};

// One vertex attribute: `location` is the shader input it feeds (inputs are numbered in
// the order the vertex program declares them).
struct InputElementDesc {
    const char* semanticName = nullptr;
    uint32_t semanticIndex = 0;
    Format format = kFormatUnknown;
    uint32_t inputSlot = 0;
    uint32_t alignedByteOffset = 0;
    bool perInstance = false;
    uint32_t instanceStepRate = 0;
};
inline constexpr uint32_t kAppendAlignedElement = 0xFFFFFFFFu;

enum class PrimitiveTopology : uint32_t {
    kUndefined = 0, kPointList = 1, kLineList = 2, kLineStrip = 3, kTriangleList = 4,
    kTriangleStrip = 5,
};

struct Viewport {
    float topLeftX = 0.0f;
    float topLeftY = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float minDepth = 0.0f;
    float maxDepth = 1.0f;
    bool operator==(const Viewport&) const = default;
};

struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    bool operator==(const Rect&) const = default;
};

struct Box {
    uint32_t left = 0;
    uint32_t top = 0;
    uint32_t front = 0;
    uint32_t right = 0;
    uint32_t bottom = 0;
    uint32_t back = 0;
};

enum class MapMode : uint32_t { kRead = 1, kWrite = 2, kReadWrite = 3, kWriteDiscard = 4, kWriteNoOverwrite = 5 };
inline constexpr uint32_t kMapFlagDoNotWait = 0x100000;
struct MappedSubresource {
    void* data = nullptr;
    uint32_t rowPitch = 0;
    uint32_t depthPitch = 0;
};

inline constexpr uint32_t kClearDepth = 0x1;
inline constexpr uint32_t kClearStencil = 0x2;

enum class QueryKind : uint32_t { kEvent = 0, kOcclusion = 1, kTimestamp = 2, kTimestampDisjoint = 3, kOcclusionPredicate = 5 };
inline constexpr uint32_t kQueryMiscPredicateHint = 0x1;
struct QueryDesc {
    QueryKind kind = QueryKind::kEvent;
    uint32_t miscFlags = 0;
};
struct TimestampDisjointData {
    uint64_t frequency = 0;
    uint32_t disjoint = 0;
};

enum class ShaderStage : uint32_t { kVertex = 0, kPixel = 1, kCompute = 2 };
inline constexpr uint32_t kStageCount = 3;
inline constexpr uint32_t kConstantBufferSlots = 14;
inline constexpr uint32_t kShaderResourceSlots = 16;
inline constexpr uint32_t kSamplerSlots = 16;
inline constexpr uint32_t kUnorderedAccessSlots = 8;
inline constexpr uint32_t kVertexBufferSlots = 32;
inline constexpr uint32_t kViewportSlots = 16;

// What the renderer needs of the GPU at least; a device below any of these is refused at
// start-up with a message naming the shortfall.
struct DeviceLimits {
    uint32_t maxUniformBlockSize = 0;
    uint32_t maxUniformBufferBindings = 0;
    uint32_t maxTextureUnits = 0;
    uint32_t maxColorAttachments = 0;
    uint32_t maxViewports = 0;
    uint32_t maxVertexAttributes = 0;
    uint32_t maxTextureSize = 0;
};

}  // namespace platform::gpu
