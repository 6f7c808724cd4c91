#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <new>
#include <string_view>
#include <type_traits>

#include "engine/core/reflection/rfl_attributes.h"
#include "engine/core/reflection/rfl_member_list.h"
#include "engine/core/reflection/rfl_registry_filler.h"
#include "engine/core/reflection/rfl_type_code.h"
#include "engine/core/reflection/rfl_type_info.h"
#include "engine/core/reflection/rfl_type_record.h"
#include "engine/render/fx/vadrel_fx_parameter.h"

// The reflection records of the FX parameter records: names, sizes, enum tables, members with
// their flags, captions and ranges. The parameter files, the XML writer and the property
// editor find them by name.
//
// Each record is described once, as a list of its members with what the C++ type cannot say
// (caption, range, flags, and the kind where one storage serves two kinds); the member's
// offset, element type, array length, enum table and nested record are all taken from the
// record itself, so a record and its reflection cannot disagree. Everything but the
// registrations is constant data, so nothing here runs at start-up beyond linking the records
// into the registries.

namespace rk::vadrel {
namespace {

using rk::fnd::CaptionAttribute;
using rk::fnd::kCaptionAttributeRecord;
using rk::fnd::kRangeColor8Record;
using rk::fnd::kRangeFloatRecord;
using rk::fnd::kRangeSint32Record;
using rk::fnd::kRangeUint32Record;
using rk::fnd::kRangeVector3Record;
using rk::fnd::kRangeVector4Record;
using rk::fnd::RangeColor8;
using rk::fnd::RangeFloat;
using rk::fnd::RangeSint32;
using rk::fnd::RangeUint32;
using rk::fnd::RangeVector3;
using rk::fnd::RangeVector4;
using rk::fnd::RflAttribute;
using rk::fnd::RflAttributeList;
using rk::fnd::RflClassRegistration;
using rk::fnd::RflEnumRecord;
using rk::fnd::RflEnumValue;
using rk::fnd::RflMemberKind;
using rk::fnd::RflMemberRecord;
using rk::fnd::RflNaturalKind;
using rk::fnd::RflStoredAs;
using rk::fnd::RflType;
using rk::fnd::RflTypeInfo;
using rk::fnd::RflTypeRecord;

// The limits an empty range stands for: the whole range of the member's type.
constexpr float kLowestFloat = std::numeric_limits<float>::lowest();
constexpr float kHighestFloat = std::numeric_limits<float>::max();
constexpr int32_t kLowestSint32 = std::numeric_limits<int32_t>::lowest();
constexpr int32_t kHighestSint32 = std::numeric_limits<int32_t>::max();
constexpr int32_t kLowestSint8 = std::numeric_limits<int8_t>::lowest();
constexpr int32_t kHighestSint8 = std::numeric_limits<int8_t>::max();
constexpr uint32_t kHighestUint32 = std::numeric_limits<uint32_t>::max();

// The enum table and the record a member of each C++ type points at; each is set where its
// table or record is defined below, and a member whose type has none fails to compile.
template <class Enum>
constexpr const RflEnumRecord* kFxEnumOf = nullptr;
template <class Record>
constexpr const RflTypeRecord* kFxRecordOf = nullptr;

// The attribute name and value record of each range kind.
template <class Range>
struct FxRangeKind;
template <>
struct FxRangeKind<RangeFloat> {
    static constexpr const char* kName = "RangeFloat";
    static constexpr const RflTypeRecord* kRecord = &kRangeFloatRecord;
};
template <>
struct FxRangeKind<RangeSint32> {
    static constexpr const char* kName = "RangeSint32";
    static constexpr const RflTypeRecord* kRecord = &kRangeSint32Record;
};
template <>
struct FxRangeKind<RangeUint32> {
    static constexpr const char* kName = "RangeUint32";
    static constexpr const RflTypeRecord* kRecord = &kRangeUint32Record;
};
template <>
struct FxRangeKind<RangeColor8> {
    static constexpr const char* kName = "RangeColor8";
    static constexpr const RflTypeRecord* kRecord = &kRangeColor8Record;
};
template <>
struct FxRangeKind<RangeVector3> {
    static constexpr const char* kName = "RangeVector3";
    static constexpr const RflTypeRecord* kRecord = &kRangeVector3Record;
};
template <>
struct FxRangeKind<RangeVector4> {
    static constexpr const char* kName = "RangeVector4";
    static constexpr const RflTypeRecord* kRecord = &kRangeVector4Record;
};

// A member without a range attribute (flags, enums, structs, matrices).
struct FxNoRange {};

// Vector ranges hold the same limit and step in every component.
template <class Range>
constexpr Range FxSplatRange(float min, float max, float step) {
    return Range{{min, min, min, min}, {max, max, max, max}, {step, step, step, step}};
}

// A member's attributes: its caption, then its range when it has one.
constexpr std::array<RflAttribute, 1> FxAttributeEntries(const CaptionAttribute& caption, const FxNoRange&) {
    return {{{"Caption", {&caption, &kCaptionAttributeRecord}}}};
}
template <class Range>
constexpr std::array<RflAttribute, 2> FxAttributeEntries(const CaptionAttribute& caption, const Range& range) {
    return {{{"Caption", {&caption, &kCaptionAttributeRecord}},
             {FxRangeKind<Range>::kName, {&range, FxRangeKind<Range>::kRecord}}}};
}

// One member's record; the enum table and nested record it points at are those of its C++
// type.
template <class Member>
constexpr RflMemberRecord FxMember(const char* name, uint8_t kind, uint32_t flags, std::size_t offset,
                                   const RflAttributeList* attributes) {
    using Element = std::remove_extent_t<Member>;
    const RflEnumRecord* enumRecord = nullptr;
    const RflTypeRecord* classRecord = nullptr;
    if constexpr (std::is_enum_v<Element>) {
        static_assert(kFxEnumOf<Element> != nullptr, "enum member without a table");
        enumRecord = kFxEnumOf<Element>;
    } else if constexpr (RflNaturalKind<Element>() == RflType::kStruct) {
        static_assert(kFxRecordOf<Element> != nullptr, "struct member whose record is not defined yet");
        classRecord = kFxRecordOf<Element>;
    }
    return rk::fnd::RflMemberOf<Member>(name, kind, flags, offset, attributes, classRecord, enumRecord);
}

template <std::size_t N>
constexpr const RflEnumRecord* FxFindEnum(const RflEnumRecord (&enums)[N], std::string_view name) {
    for (const RflEnumRecord& table : enums) {
        if (std::string_view(table.name) == name) {
            return &table;
        }
    }
    return nullptr;
}

template <class Record>
void ConstructFxRecord(void* object, qel::fnd::IAllocator*) {
    new (object) Record();
}

// A member's range, written as its kind with limits and step, or None.
#define FX_RANGE_None FxNoRange{}
#define FX_RANGE_Float(min, max, step) RangeFloat{min, max, step}
#define FX_RANGE_Sint32(min, max, step) RangeSint32{min, max, step}
#define FX_RANGE_Uint32(min, max, step) RangeUint32{min, max, step}
#define FX_RANGE_Color8(min, max, step) RangeColor8{min, max, step}
#define FX_RANGE_Vector3(min, max, step) FxSplatRange<RangeVector3>(min, max, step)
#define FX_RANGE_Vector4(min, max, step) FxSplatRange<RangeVector4>(min, max, step)

// A record's description is FX_MEMBERS_<Record>(MEMBER, AS): MEMBER(name, caption, range,
// flags) for a member reflected as its C++ type, AS(kind, name, caption, range, flags) for
// one whose storage serves another kind. Its enum tables are FX_ENUMS_<Record>(ENUM), each
// ENUM(Record, EnumType) naming the values array k<Record>_<EnumType>Values.
#define FX_MEMBER_ATTRIBUTES(name, caption, range, flags)                                   \
    static constexpr CaptionAttribute name##Caption{caption};                               \
    static constexpr auto name##Range = FX_RANGE_##range;                                   \
    static constexpr auto name##Entries = FxAttributeEntries(name##Caption, name##Range);   \
    static constexpr RflAttributeList name##Attributes{name##Entries.data(),                \
                                                       static_cast<int32_t>(name##Entries.size())};
#define FX_AS_ATTRIBUTES(kind, name, caption, range, flags) FX_MEMBER_ATTRIBUTES(name, caption, range, flags)
#define FX_MEMBER_RECORD(name, caption, range, flags)                                                   \
    FxMember<decltype(Record::name)>(#name, RflMemberKind<decltype(Record::name)>(),                   \
                                     flags, offsetof(Record, name), &name##Attributes),
#define FX_AS_RECORD(kind, name, caption, range, flags)                                                          \
    FxMember<decltype(Record::name)>(#name, RflStoredAs<decltype(Record::name)>(RflType::k##kind),              \
                                     flags, offsetof(Record, name), &name##Attributes),
#define FX_DEFINE_TABLES(R)                                                                        \
    struct R##Tables {                                                                             \
        using Record = R;                                                                          \
        FX_MEMBERS_##R(FX_MEMBER_ATTRIBUTES, FX_AS_ATTRIBUTES)                                     \
        static constexpr RflMemberRecord kMembers[] = {FX_MEMBERS_##R(FX_MEMBER_RECORD, FX_AS_RECORD)}; \
    };
#define FX_DEFINE_TYPE_RECORD(R, enums, enumCount)                                                  \
    constexpr RflTypeRecord k##R##Record{#R, nullptr, sizeof(R), enums, enumCount, R##Tables::kMembers, \
                                         static_cast<uint32_t>(std::size(R##Tables::kMembers)), nullptr, nullptr}; \
    template <>                                                                                     \
    constexpr const RflTypeRecord* kFxRecordOf<R> = &k##R##Record;
#define FX_DEFINE_RECORD(R) \
    FX_DEFINE_TABLES(R)     \
    FX_DEFINE_TYPE_RECORD(R, nullptr, 0)

#define FX_ENUM_VALUE(R, name, caption) {static_cast<int32_t>(R::name), #name, caption, 0}
#define FX_ENUM_RECORD(R, E) {#E, k##R##_##E##Values, static_cast<uint32_t>(std::size(k##R##_##E##Values))},
#define FX_ENUM_LINK(R, E) \
    template <>            \
    constexpr const RflEnumRecord* kFxEnumOf<R::E> = FxFindEnum(k##R##Enums, #E);
#define FX_DEFINE_RECORD_WITH_ENUMS(R)                                       \
    constexpr RflEnumRecord k##R##Enums[] = {FX_ENUMS_##R(FX_ENUM_RECORD)}; \
    FX_ENUMS_##R(FX_ENUM_LINK)                                               \
    FX_DEFINE_TABLES(R)                                                      \
    FX_DEFINE_TYPE_RECORD(R, k##R##Enums, static_cast<uint32_t>(std::size(k##R##Enums)))

// Each record's description follows, nested records before the records that hold them.

// DebugScreenOption
constexpr RflEnumValue kDebugScreenOption_ChannelModeValues[] = {
    FX_ENUM_VALUE(DebugScreenOption, CHANNELMODE_RGB, "RGB"),
    FX_ENUM_VALUE(DebugScreenOption, CHANNELMODE_RRR, "R"),
    FX_ENUM_VALUE(DebugScreenOption, CHANNELMODE_GGG, "G"),
    FX_ENUM_VALUE(DebugScreenOption, CHANNELMODE_BBB, "B"),
    FX_ENUM_VALUE(DebugScreenOption, CHANNELMODE_AAA, "A"),
    FX_ENUM_VALUE(DebugScreenOption, CHANNELMODE_RG, "RG"),
    FX_ENUM_VALUE(DebugScreenOption, CHANNELMODE_BA, "BA"),
};
constexpr RflEnumValue kDebugScreenOption_DebugScreenTypeValues[] = {
    FX_ENUM_VALUE(DebugScreenOption, DEBUG_SCREEN_GBUFFER0, "GBuffer0"),
    FX_ENUM_VALUE(DebugScreenOption, DEBUG_SCREEN_GBUFFER1, "GBuffer1"),
    FX_ENUM_VALUE(DebugScreenOption, DEBUG_SCREEN_GBUFFER2, "GBuffer2"),
    FX_ENUM_VALUE(DebugScreenOption, DEBUG_SCREEN_GBUFFER3, "GBuffer3"),
    FX_ENUM_VALUE(DebugScreenOption, DEBUG_SCREEN_DEPTHBUFFER, "DepthBuffer"),
    FX_ENUM_VALUE(DebugScreenOption, DEBUG_SCREEN_CSM0, "カスケード0"),
    FX_ENUM_VALUE(DebugScreenOption, DEBUG_SCREEN_CSM1, "カスケード1"),
    FX_ENUM_VALUE(DebugScreenOption, DEBUG_SCREEN_CSM2, "カスケード2"),
    FX_ENUM_VALUE(DebugScreenOption, DEBUG_SCREEN_CSM3, "カスケード3"),
    FX_ENUM_VALUE(DebugScreenOption, DEBUG_SCREEN_HDR, "HDRバッファ"),
    FX_ENUM_VALUE(DebugScreenOption, DEBUG_SCREEN_BLOOM, "ブルーム"),
    FX_ENUM_VALUE(DebugScreenOption, DEBUG_SCREEN_RLR, "RLR"),
    FX_ENUM_VALUE(DebugScreenOption, DEBUG_SCREEN_GODRAY, "ゴッドレイ"),
    FX_ENUM_VALUE(DebugScreenOption, DEBUG_SCREEN_SSAO, "SSAO"),
    FX_ENUM_VALUE(DebugScreenOption, DEBUG_SCREEN_CSM_CACHE0, nullptr),
    FX_ENUM_VALUE(DebugScreenOption, DEBUG_SCREEN_CSM_CACHE1, nullptr),
    FX_ENUM_VALUE(DebugScreenOption, DEBUG_SCREEN_CSM_CACHE2, nullptr),
    FX_ENUM_VALUE(DebugScreenOption, DEBUG_SCREEN_CSM_CACHE3, nullptr),
    FX_ENUM_VALUE(DebugScreenOption, DEBUG_SCREEN_CSM_CACHE4, nullptr),
    FX_ENUM_VALUE(DebugScreenOption, DEBUG_SCREEN_CSM_CACHE5, nullptr),
    FX_ENUM_VALUE(DebugScreenOption, DEBUG_SCREEN_CUSTOM0, "プログラムカスタム0"),
    FX_ENUM_VALUE(DebugScreenOption, DEBUG_SCREEN_CUSTOM1, "プログラムカスタム1"),
    FX_ENUM_VALUE(DebugScreenOption, DEBUG_SCREEN_CUSTOM2, "プログラムカスタム2"),
    FX_ENUM_VALUE(DebugScreenOption, DEBUG_SCREEN_CUSTOM3, "プログラムカスタム3"),
};
constexpr RflEnumValue kDebugScreenOption_ErrorCheckTypeValues[] = {
    FX_ENUM_VALUE(DebugScreenOption, ERROR_CHECK_NONE, "エラーチェックしない"),
    FX_ENUM_VALUE(DebugScreenOption, ERROR_CHECK_NAN, "NANチェック"),
    FX_ENUM_VALUE(DebugScreenOption, ERROR_CHECK_ALBEDO, "Albedoチェック"),
    FX_ENUM_VALUE(DebugScreenOption, ERROR_CHECK_NORMAL, "Normalチェック"),
};
constexpr RflEnumValue kDebugScreenOption_VisualizeModeValues[] = {
    FX_ENUM_VALUE(DebugScreenOption, DEFAULT, nullptr),
    FX_ENUM_VALUE(DebugScreenOption, HEATMAP_TYPE0, nullptr),
    FX_ENUM_VALUE(DebugScreenOption, HEATMAP_TYPE1, nullptr),
    FX_ENUM_VALUE(DebugScreenOption, HEATMAP_TYPE2, nullptr),
    FX_ENUM_VALUE(DebugScreenOption, VECTOR2D_TYPE0, nullptr),
    FX_ENUM_VALUE(DebugScreenOption, VECTOR2D_TYPE1, nullptr),
    FX_ENUM_VALUE(DebugScreenOption, VECTOR2D_TYPE2, nullptr),
};
#define FX_ENUMS_DebugScreenOption(ENUM) ENUM(DebugScreenOption, ChannelMode) ENUM(DebugScreenOption, DebugScreenType) ENUM(DebugScreenOption, ErrorCheckType) ENUM(DebugScreenOption, VisualizeMode)
#define FX_MEMBERS_DebugScreenOption(MEMBER, AS) \
    MEMBER(enable, "enable", None, 0) \
    MEMBER(fullScreen, "フルスクリーン", None, 0) \
    MEMBER(channelMode, "カラーチャンネルタイプ", None, 0) \
    MEMBER(min, "最小", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(max, "最大", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(renderTargetType, "renderTargetType", Sint32(kLowestSint32, kHighestSint32, 1), 0xc00) \
    MEMBER(depthTargetType, "depthTargetType", Sint32(kLowestSint32, kHighestSint32, 1), 0xc00) \
    MEMBER(screenType, "スクリーンタイプ", None, 0) \
    MEMBER(errorCheck, "エラーチェック", None, 0) \
    MEMBER(visualizeMode, "可視化モード", None, 0)
FX_DEFINE_RECORD_WITH_ENUMS(DebugScreenOption)

// GlobalUserParamOption
#define FX_MEMBERS_GlobalUserParamOption(MEMBER, AS) \
    MEMBER(enable, "enable", None, 0x400) \
    MEMBER(value, "value", Vector4(kLowestFloat, kHighestFloat, 0.001f), 0)
FX_DEFINE_RECORD(GlobalUserParamOption)

// FxRenderOption
constexpr RflEnumValue kFxRenderOption_DebugViewTypeValues[] = {
    FX_ENUM_VALUE(FxRenderOption, DEBUG_VIEW_DEFAULT, "通常表示"),
    FX_ENUM_VALUE(FxRenderOption, DEBUG_VIEW_DIR_DIFFUSE, "DirectionalDiffuse結果"),
    FX_ENUM_VALUE(FxRenderOption, DEBUG_VIEW_DIR_SPECULAR, "DirectionalSpecular結果"),
    FX_ENUM_VALUE(FxRenderOption, DEBUG_VIEW_AMB_DIFFUSE, "AmbientDiffuse結果"),
    FX_ENUM_VALUE(FxRenderOption, DEBUG_VIEW_AMB_SPECULAR, "AmbientSpecular結果"),
    FX_ENUM_VALUE(FxRenderOption, DEBUG_VIEW_ONLY_IBL, "IBLのみ"),
    FX_ENUM_VALUE(FxRenderOption, DEBUG_VIEW_ONLY_IBL_SURF_NORMAL, "法線マップを無視したIBLのみ"),
    FX_ENUM_VALUE(FxRenderOption, DEBUG_VIEW_SHADOW, "Shadow,Occlusion結果"),
    FX_ENUM_VALUE(FxRenderOption, DEBUG_VIEW_WHITE_ALBEDO, "WhiteAlbedo"),
    FX_ENUM_VALUE(FxRenderOption, DEBUG_VIEW_WHITE_ALBEDO_NO_AO, "AOマップを無視したWhiteAlbedo"),
    FX_ENUM_VALUE(FxRenderOption, DEBUG_VIEW_USER0, "USER0"),
    FX_ENUM_VALUE(FxRenderOption, DEBUG_VIEW_USER1, "USER1"),
    FX_ENUM_VALUE(FxRenderOption, DEBUG_VIEW_USER2, "USER2"),
    FX_ENUM_VALUE(FxRenderOption, DEBUG_VIEW_USER3, "USER3"),
    FX_ENUM_VALUE(FxRenderOption, DEBUG_VIEW_ALBEDO, "ALBEDO"),
    FX_ENUM_VALUE(FxRenderOption, DEBUG_VIEW_ALBEDO_CHECK_OUTLIER, "ALBEDO_CHECK_OUTLIER"),
    FX_ENUM_VALUE(FxRenderOption, DEBUG_VIEW_OPACITY, "OPACITY"),
    FX_ENUM_VALUE(FxRenderOption, DEBUG_VIEW_NORMAL, "NORMAL"),
    FX_ENUM_VALUE(FxRenderOption, DEBUG_VIEW_ROUGHNESS, "ROUGHNESS"),
    FX_ENUM_VALUE(FxRenderOption, DEBUG_VIEW_AMBIENT, "AMBIENT"),
    FX_ENUM_VALUE(FxRenderOption, DEBUG_VIEW_CAVITY, "CAVITY"),
    FX_ENUM_VALUE(FxRenderOption, DEBUG_VIEW_REFLECTANCE, "REFLECTANCE"),
    FX_ENUM_VALUE(FxRenderOption, DEBUG_VIEW_METALLIC, "METALLIC"),
    FX_ENUM_VALUE(FxRenderOption, DEBUG_VIEW_LOCAL_LIGHT, "LOCAL_LIGHT"),
    FX_ENUM_VALUE(FxRenderOption, DEBUG_VIEW_SCATTERING_FEX, "SCATTERING_Fex"),
    FX_ENUM_VALUE(FxRenderOption, DEBUG_VIEW_SCATTERING_LIN, "SCATTERING_Lin"),
    FX_ENUM_VALUE(FxRenderOption, DEBUG_VIEW_SSAO, "SSAO"),
    FX_ENUM_VALUE(FxRenderOption, DEBUG_VIEW_RLR, "RLR"),
    FX_ENUM_VALUE(FxRenderOption, DEBUG_VIEW_IBL_DIFFUSE, "IBL_DIFFUSE"),
    FX_ENUM_VALUE(FxRenderOption, DEBUG_VIEW_IBL_SPECULAR, "IBL_SPECULAR"),
    FX_ENUM_VALUE(FxRenderOption, DEBUG_VIEW_ENV_BRDF, "ENV_BRDF"),
    FX_ENUM_VALUE(FxRenderOption, DEBUG_VIEW_WORLD_POSITION, "WORLD_POSITION"),
    FX_ENUM_VALUE(FxRenderOption, DEBUG_VIEW_SHADING_MODEL_ID, "SHADING_MODEL_ID"),
    FX_ENUM_VALUE(FxRenderOption, DEBUG_VIEW_IBL_CAPTURE, "IblCapture時に、特定の深度に対してアルファを塗る"),
    FX_ENUM_VALUE(FxRenderOption, DEBUG_VIEW_IBL_SKY_TERRAIN, "SkyとTerrainのみ撮影"),
    FX_ENUM_VALUE(FxRenderOption, DEBUG_VIEW_WRITE_DEPTH_TO_ALPHA, "深度をアルファに書き込む"),
    FX_ENUM_VALUE(FxRenderOption, DEBUG_VIEW_COUNT, nullptr),
    FX_ENUM_VALUE(FxRenderOption, DEBUG_VIEW_INVALID, nullptr),
};
constexpr RflEnumValue kFxRenderOption_LocalLightCullingTypeValues[] = {
    FX_ENUM_VALUE(FxRenderOption, LOCAL_LIGHT_CULLING_TYPE_NONE, "なし"),
    FX_ENUM_VALUE(FxRenderOption, LOCAL_LIGHT_CULLING_TYPE_CPU_TILE, "CPU タイルカリング"),
    FX_ENUM_VALUE(FxRenderOption, LOCAL_LIGHT_CULLING_TYPE_GPU_TILE, "GPU タイルカリング"),
    FX_ENUM_VALUE(FxRenderOption, LOCAL_LIGHT_CULLING_TYPE_GPU_CLUSTER, nullptr),
    FX_ENUM_VALUE(FxRenderOption, LOCAL_LIGHT_CULLING_TYPE_COUNT, nullptr),
    FX_ENUM_VALUE(FxRenderOption, LOCAL_LIGHT_CULLING_TYPE_DEFAULT, nullptr),
};
constexpr RflEnumValue kFxRenderOption_TextureViewTypeValues[] = {
    FX_ENUM_VALUE(FxRenderOption, TEXTURE_VIEW_NONE, nullptr),
    FX_ENUM_VALUE(FxRenderOption, TEXTURE_VIEW_DEPTH, nullptr),
    FX_ENUM_VALUE(FxRenderOption, TEXTURE_VIEW_BLOOM_POWER, nullptr),
    FX_ENUM_VALUE(FxRenderOption, TEXTURE_VIEW_BLOOM_BRIGHT, nullptr),
    FX_ENUM_VALUE(FxRenderOption, TEXTURE_VIEW_BLOOM_FINAL, nullptr),
    FX_ENUM_VALUE(FxRenderOption, TEXTURE_VIEW_GLARE, nullptr),
    FX_ENUM_VALUE(FxRenderOption, TEXTURE_VIEW_LUMINANCE, nullptr),
    FX_ENUM_VALUE(FxRenderOption, TEXTURE_VIEW_DOF_BOKEH, nullptr),
    FX_ENUM_VALUE(FxRenderOption, TEXTURE_VIEW_DOF_BOKEH_NEAR, nullptr),
    FX_ENUM_VALUE(FxRenderOption, TEXTURE_VIEW_SSAO_SOURCE, nullptr),
    FX_ENUM_VALUE(FxRenderOption, TEXTURE_VIEW_DOWNSAMPLE, nullptr),
    FX_ENUM_VALUE(FxRenderOption, TEXTURE_VIEW_COUNT, nullptr),
};
constexpr RflEnumValue kFxRenderOption_AmbientSpecularTypeValues[] = {
    FX_ENUM_VALUE(FxRenderOption, AMBIENT_SPECULAR_NONE, "なし"),
    FX_ENUM_VALUE(FxRenderOption, AMBIENT_SPECULAR_SG, "SG"),
    FX_ENUM_VALUE(FxRenderOption, AMBIENT_SPECULAR_IBL, "IBL"),
    FX_ENUM_VALUE(FxRenderOption, AMBIENT_SPECULAR_BLEND, "SGとIBLのブレンド"),
};
constexpr RflEnumValue kFxRenderOption_DebugScreenViewValues[] = {
    FX_ENUM_VALUE(FxRenderOption, DEBUG_SCREEN_VIEW_DEFAULT, "個別操作"),
    FX_ENUM_VALUE(FxRenderOption, DEBUG_SCREEN_VIEW_ALL_ENABLE, "全部ON"),
    FX_ENUM_VALUE(FxRenderOption, DEBUG_SCREEN_VIEW_ALL_DISABLE, "全部OFF"),
};
#define FX_ENUMS_FxRenderOption(ENUM) ENUM(FxRenderOption, DebugViewType) ENUM(FxRenderOption, LocalLightCullingType) ENUM(FxRenderOption, TextureViewType) ENUM(FxRenderOption, AmbientSpecularType) ENUM(FxRenderOption, DebugScreenView)
#define FX_MEMBERS_FxRenderOption(MEMBER, AS) \
    MEMBER(debugViewType, "デバッグ表示", None, 0) \
    MEMBER(clearRenderTarget, "RenderTargetをクリア", None, 0) \
    MEMBER(enableDrawCubeProbe, "IBLProbeのBoxを表示する", None, 0) \
    MEMBER(enableDirectionalLight, "平行光源有効", None, 0) \
    MEMBER(enablePointLight, "点光源有効", None, 0) \
    MEMBER(enableEffectDeformation, "歪みエフェクトを使うか", None, 0) \
    MEMBER(localLightCullingType, "LocalLightCullingType", None, 0) \
    MEMBER(localLightScale, "LocalLightの輝度スケール", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(shadowIBLAttenuation, "影内IBL減衰度", Float(0.0f, 1.0f, 0.001f), 0) \
    MEMBER(maxCubeProbe, "描画に使うIBLProbeの最大数", Sint32(0, 24, 1), 0) \
    MEMBER(debugEnableDrawLocalLight, "[DEBUG] LocalLight表示", None, 0) \
    MEMBER(debugTextureViewType, "[DEBUG] バッファ表示", None, 0) \
    MEMBER(debugEnableOutputTextureView, "[DEBUG] バッファ表示を出力", None, 0) \
    MEMBER(debugScreenshotResolutionHeight, "debugScreenshotResolutionHeight", Sint32(kLowestSint32, kHighestSint32, 1), 0xc00) \
    MEMBER(debugScreenshotDepthNear, "[DEBUG]デプス出力時の near", Float(0.01f, kHighestFloat, 0.001f), 0) \
    MEMBER(debugScreenshotDepthFar, "[DEBUG]デプス出力時の far", Float(1.0f, kHighestFloat, 0.001f), 0) \
    MEMBER(debugAmbientSpecularType, "[DEBUG] 影内スペキュラタイプ", None, 0) \
    MEMBER(debugEnableSGGIVer2nd, "[DEBUG] SG GITexture V2を使う", None, 0) \
    MEMBER(debugScreen, "[DEBUG] DebugScreen", None, 0) \
    MEMBER(debugScreenView, "[DEBUG] DebugScreen表示", None, 0) \
    MEMBER(enableMSAA, "enableMSAA", None, 0xc00) \
    MEMBER(debugEnableDrawFrustumCullFrustum, "[FrustumCulling] Frustum表示", None, 0) \
    MEMBER(debugEnableFixFrustumCullFrustum, "[FrustumCulling] Frustum位置固定", None, 0) \
    MEMBER(debugDrawFrustumCullGroupSettingIndex, "[FrustumCulling] 表示グループインデックス", Sint32(0, 31, 1), 0) \
    MEMBER(debugEnableOcclusionCullingView, "[OcclusionCulling] Occluder表示", None, 0) \
    MEMBER(debugOccluderVertThreshold, "[OcclusionCulling] Occluderの最大頂点数", Sint32(0, kHighestSint32, 1), 0) \
    MEMBER(globalUserParam, "[DEBUG]ユーザーパラメータ", None, 0)
FX_DEFINE_RECORD_WITH_ENUMS(FxRenderOption)

// FxSGGIParameter
#define FX_MEMBERS_FxSGGIParameter(MEMBER, AS) \
    MEMBER(sgStartSmoothness, "SGブレンド開始Smoothness", Float(0.0f, 1.0f, 0.001f), 0) \
    MEMBER(sgEndSmoothness, "SGブレンド終了Smoothness", Float(0.0f, 1.0f, 0.001f), 0) \
    MEMBER(doStartSmoothness, "DOブレンド開始Smoothness", Float(0.0f, 1.0f, 0.001f), 0) \
    MEMBER(doEndSmoothness, "DOブレンド終了Smoothness", Float(0.0f, 1.0f, 0.001f), 0) \
    MEMBER(doOffset, "DOオフセット", Float(0.0f, 1.0f, 0.001f), 0)
FX_DEFINE_RECORD(FxSGGIParameter)

// FxRLRParameter
#define FX_MEMBERS_FxRLRParameter(MEMBER, AS) \
    MEMBER(enable, "Enable", None, 0) \
    MEMBER(traceSky, "天球をトレース", None, 0) \
    MEMBER(useTrans, "半透明に適用", None, 0) \
    MEMBER(rayMarchingCount, "レイマーチ数", Float(1.0f, 128.0f, 1.0f), 0) \
    MEMBER(planeNormalDist, "面法線距離", Float(0.0f, 100000.0f, 1.0f), 0) \
    MEMBER(traceThreshold, "トレース閾値", Float(0.0f, 1000.0f, 1.0f), 0) \
    MEMBER(resolveReproj, "リプロジェクション強度", Float(0.0f, 1.0f, 0.001f), 0) \
    MEMBER(overrideRatio, "IBLとのブレンド率", Float(0.0f, 1.0f, 0.001f), 0) \
    MEMBER(maxRoughness, "RLRが表示される最大Roughness", Float(0.0f, 1.0f, 0.001f), 0) \
    MEMBER(roughnessLevel, "Roughnessでのボケ具合", Float(0.0f, 6.0f, 0.001f), 0)
FX_DEFINE_RECORD(FxRLRParameter)

// FxPlanarReflectionParameter
#define FX_MEMBERS_FxPlanarReflectionParameter(MEMBER, AS) \
    MEMBER(enable, "有効", None, 0) \
    MEMBER(plane, "平面", Vector4(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(width, "解像度:幅", Uint32(0u, kHighestUint32, 1u), 0) \
    MEMBER(height, "解像度:高さ", Uint32(0u, kHighestUint32, 1u), 0)
FX_DEFINE_RECORD(FxPlanarReflectionParameter)

// FxBloomParameter
constexpr RflEnumValue kFxBloomParameter_ThresholdTypeValues[] = {
    FX_ENUM_VALUE(FxBloomParameter, THRESHOLD_TYPE_BRIGHTNESS, "明度"),
    FX_ENUM_VALUE(FxBloomParameter, THRESHOLD_TYPE_LUMINANCE, "輝度"),
    FX_ENUM_VALUE(FxBloomParameter, THRESHOLD_TYPE_COUNT, nullptr),
};
constexpr RflEnumValue kFxBloomParameter_RenderTargetSizeValues[] = {
    FX_ENUM_VALUE(FxBloomParameter, RTSIZE_ONE_FOURTH, "1/4"),
    FX_ENUM_VALUE(FxBloomParameter, RTSIZE_ONE_EIGHTH, "1/8"),
    FX_ENUM_VALUE(FxBloomParameter, RTSIZE_ONE_SIXTEENTH, "1/16"),
    FX_ENUM_VALUE(FxBloomParameter, RTSIZE_COUNT, nullptr),
};
constexpr RflEnumValue kFxBloomParameter_GlareTypeValues[] = {
    FX_ENUM_VALUE(FxBloomParameter, GLARE_DISABLE, nullptr),
    FX_ENUM_VALUE(FxBloomParameter, GLARE_CAMERA, nullptr),
    FX_ENUM_VALUE(FxBloomParameter, GLARE_NATURAL, nullptr),
    FX_ENUM_VALUE(FxBloomParameter, GLARE_CHEAP_LENS, nullptr),
    FX_ENUM_VALUE(FxBloomParameter, GLARE_FILTER_CROSS_SCREEN, nullptr),
    FX_ENUM_VALUE(FxBloomParameter, GLARE_FILTER_CROSS_SCREEN_SPECTRAL, nullptr),
    FX_ENUM_VALUE(FxBloomParameter, GLARE_FILTER_SNOW_CROSS, nullptr),
    FX_ENUM_VALUE(FxBloomParameter, GLARE_FILTER_SNOW_CROSS_SPECTRAL, nullptr),
    FX_ENUM_VALUE(FxBloomParameter, GLARE_FILTER_SUNNY_CROSS, nullptr),
    FX_ENUM_VALUE(FxBloomParameter, GLARE_FILTER_SUNNY_CROSS_SPECTRAL, nullptr),
    FX_ENUM_VALUE(FxBloomParameter, GLARE_CINECAM_VERTICAL_SLITS, nullptr),
    FX_ENUM_VALUE(FxBloomParameter, GLARE_CINECAM_HORIZONTAL_SLITS, nullptr),
    FX_ENUM_VALUE(FxBloomParameter, GLARE_CINECAM_ANAMORPHIC, nullptr),
    FX_ENUM_VALUE(FxBloomParameter, GLARE_COUNT, nullptr),
    FX_ENUM_VALUE(FxBloomParameter, GLARE_DEFAULT, nullptr),
};
#define FX_ENUMS_FxBloomParameter(ENUM) ENUM(FxBloomParameter, ThresholdType) ENUM(FxBloomParameter, RenderTargetSize) ENUM(FxBloomParameter, GlareType)
#define FX_MEMBERS_FxBloomParameter(MEMBER, AS) \
    MEMBER(enable, "ブルームを有効", None, 0) \
    MEMBER(bloomThreshold, "ブルームのしきい値", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(bloomMax, "ブルームの最大値", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(bloomScale, "ブルームの強さ", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(thresholdType, "ブルームしきい値タイプ", None, 0) \
    MEMBER(starScale, "スターの強さ", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(ghostCount, "ゴーストの数", Sint32(kLowestSint32, kHighestSint32, 1), 0) \
    MEMBER(ghostScale, "ゴーストの強さ", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(haloScale, "ハロの強さ", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(sampleRadiusScale, "サンプル半径スケール", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(renderTargetSize, "RenderTargetの大きさ", None, 0) \
    MEMBER(blurQuality, "ブラー品質", Sint32(0, 9, 1), 0) \
    MEMBER(glareType, "グレアタイプ", None, 0)
FX_DEFINE_RECORD_WITH_ENUMS(FxBloomParameter)

// FxManualExposureParameter
#define FX_MEMBERS_FxManualExposureParameter(MEMBER, AS) \
    MEMBER(exposureValue, "露光値", Float(-1000.0f, 1000.0f, 0.0001f), 0)
FX_DEFINE_RECORD(FxManualExposureParameter)

// FxAutoExposureParameter
#define FX_MEMBERS_FxAutoExposureParameter(MEMBER, AS) \
    MEMBER(middleGray, "ミドルグレイ", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(lumMax, "最大輝度", Float(0.0f, kHighestFloat, 0.001f), 0) \
    MEMBER(lumMin, "最小輝度", Float(0.0f, kHighestFloat, 0.001f), 0) \
    MEMBER(adaptedRatio, "順応時間割合", Float(kLowestFloat, 1.0f, 0.0001f), 0)
FX_DEFINE_RECORD(FxAutoExposureParameter)

// FxCameraControlParameter
constexpr RflEnumValue kFxCameraControlParameter_ExposureValues[] = {
    FX_ENUM_VALUE(FxCameraControlParameter, EXPOSURE_MANUAL, "手動露出"),
    FX_ENUM_VALUE(FxCameraControlParameter, EXPOSURE_AUTO, "自動露出"),
};
#define FX_ENUMS_FxCameraControlParameter(ENUM) ENUM(FxCameraControlParameter, Exposure)
#define FX_MEMBERS_FxCameraControlParameter(MEMBER, AS) \
    MEMBER(exposureType, "露出方法", None, 0) \
    MEMBER(manualExposure, "手動露出", None, 0) \
    MEMBER(autoExposure, "自動露出", None, 0)
FX_DEFINE_RECORD_WITH_ENUMS(FxCameraControlParameter)

// FxToneMapParameterFilmic
#define FX_MEMBERS_FxToneMapParameterFilmic(MEMBER, AS) \
    MEMBER(whitePoint, "ホワイトポイント", Float(0.0f, kHighestFloat, 0.001f), 0) \
    MEMBER(toeStrength, "暗い部分の強さ", Float(0.0f, kHighestFloat, 0.001f), 0) \
    MEMBER(linearAngle, "中間区間の角度", Float(0.0f, kHighestFloat, 0.001f), 0) \
    MEMBER(linearStrength, "中間区間の強さ", Float(0.0f, kHighestFloat, 0.001f), 0) \
    MEMBER(shoulderStrength, "明るい部分の強さ", Float(0.0f, kHighestFloat, 0.001f), 0)
FX_DEFINE_RECORD(FxToneMapParameterFilmic)

// FxToneMapParameterGT
#define FX_MEMBERS_FxToneMapParameterGT(MEMBER, AS) \
    MEMBER(maxDisplayBrightness, "モニター最大輝度", Float(1.0f, 100.0f, 1.0f), 0) \
    MEMBER(contrast, "コントラスト", Float(0.0f, 5.0f, 0.001f), 0) \
    MEMBER(linearSectionStart, "線形区間の始まり", Float(0.0f, 1.0f, 0.001f), 0) \
    MEMBER(linearSectionLength, "線形区間の長さ", Float(kLowestFloat, 1.0f, 0.001f), 0) \
    MEMBER(black, "黒の締り", Float(kLowestFloat, 3.0f, 0.001f), 0)
FX_DEFINE_RECORD(FxToneMapParameterGT)

// FxToneMapParameter
constexpr RflEnumValue kFxToneMapParameter_TonemapValues[] = {
    FX_ENUM_VALUE(FxToneMapParameter, TONEMAP_DISNEY, "通常"),
    FX_ENUM_VALUE(FxToneMapParameter, TONEMAP_FILMIC, "フィルム"),
    FX_ENUM_VALUE(FxToneMapParameter, TONEMAP_ACES, "ACES"),
    FX_ENUM_VALUE(FxToneMapParameter, TONEMAP_GT, "GT"),
};
#define FX_ENUMS_FxToneMapParameter(ENUM) ENUM(FxToneMapParameter, Tonemap)
#define FX_MEMBERS_FxToneMapParameter(MEMBER, AS) \
    MEMBER(tonemapType, "トーンマップタイプ", None, 0) \
    MEMBER(tonemapParamFilmic, "Filmic", None, 0) \
    MEMBER(tonemapParamGT, "GT", None, 0) \
    MEMBER(updateLuminance, "輝度を更新する", None, 0)
FX_DEFINE_RECORD_WITH_ENUMS(FxToneMapParameter)

// FxColorContrastParameter
constexpr RflEnumValue kFxColorContrastParameter_LutIndexValues[] = {
    FX_ENUM_VALUE(FxColorContrastParameter, LUT_INDEX_DEFAULT, nullptr),
    FX_ENUM_VALUE(FxColorContrastParameter, LUT_INDEX_WB, nullptr),
    FX_ENUM_VALUE(FxColorContrastParameter, LUT_INDEX_USER_0, nullptr),
    FX_ENUM_VALUE(FxColorContrastParameter, LUT_INDEX_USER_1, nullptr),
    FX_ENUM_VALUE(FxColorContrastParameter, LUT_INDEX_USER_2, nullptr),
    FX_ENUM_VALUE(FxColorContrastParameter, LUT_INDEX_USER_3, nullptr),
    FX_ENUM_VALUE(FxColorContrastParameter, LUT_INDEX_USER_4, nullptr),
    FX_ENUM_VALUE(FxColorContrastParameter, LUT_INDEX_USER_5, nullptr),
    FX_ENUM_VALUE(FxColorContrastParameter, LUT_INDEX_COUNT, nullptr),
};
#define FX_ENUMS_FxColorContrastParameter(ENUM) ENUM(FxColorContrastParameter, LutIndex)
#define FX_MEMBERS_FxColorContrastParameter(MEMBER, AS) \
    MEMBER(enable, "色補正を有効", None, 0) \
    MEMBER(contrast, "コントラスト", Float(0.0f, 1.0f, 0.001f), 0) \
    MEMBER(dynamicRange, "ダイナミックレンジ", Float(1.0f, 4.0f, 0.001f), 0) \
    MEMBER(crushShadows, "暗部コントラスト", Float(0.0f, 1.0f, 0.001f), 0) \
    MEMBER(crushHilights, "明部コントラスト", Float(0.0f, 1.0f, 0.001f), 0) \
    MEMBER(useLut, "LUTを有効", None, 0) \
    MEMBER(lutIndex0, "LUT0", None, 0) \
    MEMBER(lutIndex1, "LUT1", None, 0) \
    MEMBER(blendRatio, "ブレンド率", Float(0.0f, 1.0f, 0.001f), 0) \
    MEMBER(useHlsCorrection, "HLSを有効", None, 0) \
    MEMBER(hlsHueOffset, "[HLS]色相オフセット値[°]", Float(-360.0f, 360.0f, 1.0f), 0) \
    MEMBER(hlsLightnessOffset, "[HLS]明度オフセット値[%]", Float(-100.0f, 100.0f, 1.0f), 0) \
    MEMBER(hlsSaturationOffset, "[HLS]彩度オフセット値[%]", Float(-100.0f, 100.0f, 1.0f), 0) \
    MEMBER(hlsColorOffset, "[HLS]RGBオフセット値", Sint32(kLowestSint32, kHighestSint32, 1), 0)
FX_DEFINE_RECORD_WITH_ENUMS(FxColorContrastParameter)

// FxLightScatteringParameter
#define FX_MEMBERS_FxLightScatteringParameter(MEMBER, AS) \
    MEMBER(enable, "Enable", None, 0) \
    AS(Vector3, color, "平行光の色スケール", Vector3(0.0f, 1000000.0f, 1.0f), 0) \
    MEMBER(inScatteringScale, "平行光の強さ", Float(0.0f, 1000.0f, 1.0f), 0) \
    AS(Vector3, betaRayleigh, "Rayleigh", Vector3(0.0f, 10.0f, 0.001f), 0) \
    MEMBER(betaMie, "Mie", Float(0.0f, 10.0f, 0.001f), 0) \
    MEMBER(g, "Mie Power", Float(-0.999f, 0.999f, 0.001f), 0) \
    MEMBER(znear, "Near", Float(0.0f, 1000000.0f, 1.0f), 0) \
    MEMBER(zfar, "Far", Float(0.0f, 1000000.0f, 1.0f), 0) \
    MEMBER(depthScale, "Depth Scale", Float(0.0f, 100.0f, 1.0f), 0)
FX_DEFINE_RECORD(FxLightScatteringParameter)

// FxDOFParameter
constexpr RflEnumValue kFxDOFParameter_RenderTargetSizeValues[] = {
    FX_ENUM_VALUE(FxDOFParameter, RTSIZE_FULL_SCALE, "等倍"),
    FX_ENUM_VALUE(FxDOFParameter, RTSIZE_HALF_SCALE, "1/2"),
    FX_ENUM_VALUE(FxDOFParameter, RTSIZE_QUARTER_SCALE, "1/4"),
    FX_ENUM_VALUE(FxDOFParameter, RTSIZE_COUNT, nullptr),
    FX_ENUM_VALUE(FxDOFParameter, RTSIZE_INVALID, nullptr),
};
#define FX_ENUMS_FxDOFParameter(ENUM) ENUM(FxDOFParameter, RenderTargetSize)
#define FX_MEMBERS_FxDOFParameter(MEMBER, AS) \
    MEMBER(enable, "DOFを有効", None, 0) \
    MEMBER(useFocusLookAt, "LookAt位置でピント", None, 0) \
    MEMBER(foregroundBokehMaxDepth, "前ボケ最大深度(近)", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(foregroundBokehStartDepth, "前ボケ最小深度", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(backgroundBokehStartDepth, "後ボケ最小深度", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(backgroundBokehMaxDepth, "後ボケ最大深度(遠)", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(enableCircleDOF, "錯乱円を使うか", None, 0) \
    MEMBER(cocMaxRadius, "錯乱円の最大半径", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(bokehRadiusScale, "ボケの錯乱円のスケール", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(bokehSampleCount, "ボケのサンプル数", Sint32(kLowestSint32, kHighestSint32, 1), 0) \
    MEMBER(skyFocusDistance, "天球のピント距離[0.0だとボケる]", Float(0.0f, kHighestFloat, 0.001f), 0) \
    MEMBER(bokehBias, "MAXボケの比率[0.0だとボケない]", Float(0.0f, 1.0f, 0.001f), 0) \
    MEMBER(drawFocalPlane, "ピントが合う位置の表示", None, 0) \
    MEMBER(rtScale, "解像度スケール", None, 0) \
    MEMBER(enableSWA, "enableSWA", None, 0x800) \
    MEMBER(swaFocus, "swaFocus", Float(kLowestFloat, kHighestFloat, 0.001f), 0x800) \
    MEMBER(swaFocusRange, "swaFocusRange", Float(kLowestFloat, kHighestFloat, 0.001f), 0x800) \
    MEMBER(swaNear, "swaNear", Float(kLowestFloat, kHighestFloat, 0.001f), 0x800) \
    MEMBER(swaFar, "swaFar", Float(kLowestFloat, kHighestFloat, 0.001f), 0x800) \
    MEMBER(enableEnhancedForeBokeh, "前ボケを強調する", None, 0) \
    MEMBER(foreBokehScale, "前ボケスケール", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(foreBokehMaxLuminance, "前ボケ強調時の最大輝度", Float(kLowestFloat, kHighestFloat, 0.001f), 0)
FX_DEFINE_RECORD_WITH_ENUMS(FxDOFParameter)

// FxShadowMapParameter
constexpr RflEnumValue kFxShadowMapParameter_ShadowRenderingTypeValues[] = {
    FX_ENUM_VALUE(FxShadowMapParameter, SHADOW_RENDERING_TYPE_SHADOW_MAP, nullptr),
    FX_ENUM_VALUE(FxShadowMapParameter, SHADOW_RENDERING_TYPE_PLANAR_PROJECTION, nullptr),
    FX_ENUM_VALUE(FxShadowMapParameter, SHADOW_RENDERING_TYPE_PLANAR_PROJECTION_SHADOW_MAP, nullptr),
    FX_ENUM_VALUE(FxShadowMapParameter, SHADOW_RENDERING_TYPE_MULTI_SHADOW_MAP, nullptr),
    FX_ENUM_VALUE(FxShadowMapParameter, SHADOW_RENDERING_TYPE_COUNT, nullptr),
};
constexpr RflEnumValue kFxShadowMapParameter_ShadowFilterValues[] = {
    FX_ENUM_VALUE(FxShadowMapParameter, SHADOW_FILTER_POINT, nullptr),
    FX_ENUM_VALUE(FxShadowMapParameter, SHADOW_FILTER_PCF, nullptr),
    FX_ENUM_VALUE(FxShadowMapParameter, SHADOW_FILTER_ESM, nullptr),
    FX_ENUM_VALUE(FxShadowMapParameter, SHADOW_FILTER_MSM, nullptr),
    FX_ENUM_VALUE(FxShadowMapParameter, SHADOW_FILTER_VSM_POINT, nullptr),
    FX_ENUM_VALUE(FxShadowMapParameter, SHADOW_FILTER_VSM_LINEAR, nullptr),
    FX_ENUM_VALUE(FxShadowMapParameter, SHADOW_FILTER_VSM_ANISO_2, nullptr),
    FX_ENUM_VALUE(FxShadowMapParameter, SHADOW_FILTER_VSM_ANISO_4, nullptr),
    FX_ENUM_VALUE(FxShadowMapParameter, SHADOW_FILTER_VSM_ANISO_8, nullptr),
    FX_ENUM_VALUE(FxShadowMapParameter, SHADOW_FILTER_VSM_ANISO_16, nullptr),
    FX_ENUM_VALUE(FxShadowMapParameter, SHADOW_FILTER_COUNT, nullptr),
    FX_ENUM_VALUE(FxShadowMapParameter, SHADOW_FILTER_VSM_FIRST, nullptr),
    FX_ENUM_VALUE(FxShadowMapParameter, SHADOW_FILTER_VSM_LAST, nullptr),
};
constexpr RflEnumValue kFxShadowMapParameter_ShadowRangeTypeValues[] = {
    FX_ENUM_VALUE(FxShadowMapParameter, SHADOW_RANGE_TYPE_CAMERA_LOOKAT, nullptr),
    FX_ENUM_VALUE(FxShadowMapParameter, SHADOW_RANGE_TYPE_POSITION_MANUAL, nullptr),
    FX_ENUM_VALUE(FxShadowMapParameter, SHADOW_RANGE_TYPE_FULL_MANUAL, nullptr),
    FX_ENUM_VALUE(FxShadowMapParameter, SHADOW_RANGE_TYPE_COUNT, nullptr),
    FX_ENUM_VALUE(FxShadowMapParameter, SHADOW_RANGE_TYPE_DEFAULT, nullptr),
};
constexpr RflEnumValue kFxShadowMapParameter_FitProjectionValues[] = {
    FX_ENUM_VALUE(FxShadowMapParameter, FIT_PROJECTION_TO_CASCADES, nullptr),
    FX_ENUM_VALUE(FxShadowMapParameter, FIT_PROJECTION_TO_SCENE, nullptr),
};
constexpr RflEnumValue kFxShadowMapParameter_FitNearFarValues[] = {
    FX_ENUM_VALUE(FxShadowMapParameter, FIT_NEARFAR_ZERO_ONE, nullptr),
    FX_ENUM_VALUE(FxShadowMapParameter, FIT_NEARFAR_AABB, nullptr),
    FX_ENUM_VALUE(FxShadowMapParameter, FIT_NEARFAR_SCENE_AABB, nullptr),
};
constexpr RflEnumValue kFxShadowMapParameter_PartitionTypeValues[] = {
    FX_ENUM_VALUE(FxShadowMapParameter, PARTITION_PSSM, nullptr),
    FX_ENUM_VALUE(FxShadowMapParameter, PARTITION_MANUAL, nullptr),
};
#define FX_ENUMS_FxShadowMapParameter(ENUM) ENUM(FxShadowMapParameter, ShadowRenderingType) ENUM(FxShadowMapParameter, ShadowFilter) ENUM(FxShadowMapParameter, ShadowRangeType) ENUM(FxShadowMapParameter, FitProjection) ENUM(FxShadowMapParameter, FitNearFar) ENUM(FxShadowMapParameter, PartitionType)
#define FX_MEMBERS_FxShadowMapParameter(MEMBER, AS) \
    MEMBER(renderingType, "renderingType", None, 0xc00) \
    MEMBER(enable, "シャドウマップを有効にする", None, 0) \
    MEMBER(shadowFilter, "シャドウマップフィルター", None, 0) \
    MEMBER(shadowRangeType, "shadowRangeType", None, 0) \
    MEMBER(fitProjection, "fitProjection", None, 0) \
    MEMBER(fitNearFar, "fitNearFar", None, 0) \
    MEMBER(partitionType, "カスケード分割", None, 0) \
    MEMBER(sceneRange, "シーンレンジ", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(sceneCenter, "シーン中心", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(manualLightPos, "manualLightPos", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(pssmLambda, "pssmLambda", Float(0.0f, 1.0f, 0.001f), 0) \
    MEMBER(cascadeOffset, "カスケードのNearPlaneからのオフセット", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(cascadeLevel, "カスケードレベル", Sint32(1, 4, 1), 0) \
    MEMBER(cascadeSplits, "カスケード分割割合", Float(0.0f, 1.0f, 0.001f), 0) \
    MEMBER(cascadeBias, "カスケードごとのバイアス値", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(bias, "バイアス", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(offset, "オフセット", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(normalBias, "法線バイアス", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(width, "シャドウマップの幅", Sint32(512, kHighestSint32, 1), 0) \
    MEMBER(height, "シャドウマップの高さ", Sint32(512, kHighestSint32, 1), 0) \
    MEMBER(blurQuality, "ブラー品質", Sint32(kLowestSint32, kHighestSint32, 1), 0) \
    MEMBER(blurSize, "blurSize", Sint32(0, kHighestSint32, 1), 0) \
    MEMBER(fadeoutDistance, "フェードアウト距離", Float(0.0f, kHighestFloat, 0.001f), 0) \
    MEMBER(cascadeTransitionfadeDistance, "カスケード間の遷移距離", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(enableCSMCache, "enableCSMCache", None, 0) \
    MEMBER(csmCacheMaxHeight, "csmCacheMaxHeight", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(csmCacheMinHeight, "csmCacheMinHeight", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(csmCacheMaxRenderPass, "csmCacheMaxRenderPass", Sint32(kLowestSint32, kHighestSint32, 1), 0) \
    MEMBER(csmCacheFixedFovy, "CSMキャッシュ使用時の固定画角", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(csmCacheLightDirectionThreshold, "csmCacheLightDirectionThreshold", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(csmCacheFramesToRender, "csmCacheFramesToRender", Sint32(kLowestSint32, kHighestSint32, 1), 0) \
    MEMBER(shadowCameraViewMatrix, "シャドウカメラViewMatrix", None, 0) \
    MEMBER(shadowCameraProjectionMatrix, "シャドウカメラProjectionMatrix", None, 0) \
    MEMBER(shadowCameraNearDepth, "シャドウカメラNearDepth", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(shadowCameraFarDepth, "シャドウカメラFarDepth", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(shadowCameraLookAtDepth, "シャドウカメラLookAtDepth", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(enableBackFaceShadow, "裏面シャドウ", None, 0) \
    MEMBER(enableShadowCamera, "フラスタムの計算をシャドウカメラで行う", None, 0) \
    MEMBER(enableDrawSceneAABB, "enableDrawSceneAABB", None, 0) \
    MEMBER(enableDrawShadowFrustum, "影のフラスタムを表示する", None, 0) \
    MEMBER(enableDrawCascade, "enableDrawCascade", None, 0) \
    MEMBER(enableDrawCameraFrustum, "enableDrawCameraFrustum", None, 0) \
    MEMBER(enableDrawCSMCache, "enableDrawCSMCache", None, 0) \
    MEMBER(enableClearOnCSMCacheIsInvalidated, "enableClearOnCSMCacheIsInvalidated", None, 0) \
    MEMBER(enablePauseCamera, "enablePauseCamera", None, 0)
FX_DEFINE_RECORD_WITH_ENUMS(FxShadowMapParameter)

// FxSSAO_Parameter
#define FX_MEMBERS_FxSSAO_Parameter(MEMBER, AS) \
    MEMBER(intensity, "強さ", Float(0.0f, 1.0f, 0.001f), 0) \
    MEMBER(radius, "半径", Float(0.1f, 500.0f, 1.0f), 0) \
    MEMBER(fadeoutDistance, "フェードアウト終了距離", Float(0.0f, 20000.0f, 1.0f), 0) \
    MEMBER(fadeoutRadius, "フェードアウト開始距離", Float(0.0f, 20000.0f, 1.0f), 0) \
    MEMBER(power, "計算された暗色化効果の強度", Float(0.1f, 20000.0f, 1.0f), 0) \
    MEMBER(bias, "バイアス", Float(0.0f, 10.0f, 0.001f), 0) \
    MEMBER(occlusionDistance, "AOが発生するオブジェクト間の距離", Float(0.0f, 20000.0f, 1.0f), 0) \
    MEMBER(directLightingInfluence, "直接光への影響度", Float(0.0f, 1.0f, 0.001f), 0)
FX_DEFINE_RECORD(FxSSAO_Parameter)

// FxHBAO_Parameter
#define FX_MEMBERS_FxHBAO_Parameter(MEMBER, AS) \
    MEMBER(hbaoPower, "HBAO_強度", Float(0.001f, 1000.0f, 1.0f), 0) \
    MEMBER(hbaoBias, "HBAO_角度バイアス", Float(0.0f, 3.14159f, 0.001f), 0) \
    MEMBER(hbaoRadius, "HBAO_サンプリング半径", Float(0.0f, 100.0f, 1.0f), 0) \
    MEMBER(hbaoFalloff, "HBAO_距離減衰", Float(0.0f, 1000.0f, 1.0f), 0) \
    MEMBER(hbaoSteps, "HBAO_ステップ数", Float(1.0f, 64.0f, 1.0f), 0) \
    MEMBER(hbaoGitter, "HBAO_Gitter", Float(0.001f, 1000.0f, 1.0f), 0) \
    MEMBER(hbaoRaycount, "HBAO_Ray数", Sint32(1, 32, 1), 0) \
    MEMBER(hbaoGiMaskEnable, "HBAO_gi_maskを有効", None, 0)
FX_DEFINE_RECORD(FxHBAO_Parameter)

// FxSSS_Parameter
#define FX_MEMBERS_FxSSS_Parameter(MEMBER, AS) \
    MEMBER(sssRayLength, "SSS_1回の距離", Float(0.001f, 10000.0f, 1.0f), 0) \
    MEMBER(sssRaycount, "SSS_計算回数", Sint32(1, 127, 1), 0) \
    MEMBER(sssBias, "SSS_影の鮮明度", Float(0.0f, 1000.0f, 1.0f), 0) \
    MEMBER(sssIntensity, "SSS_強度", Float(0.0f, 1000.0f, 1.0f), 0) \
    MEMBER(sssDepthMin, "SSS_減衰開始距離", Float(0.0f, 1000.0f, 1.0f), 0) \
    MEMBER(sssDepthMax, "SSS_減衰終了距離", Float(0.0f, 1000.0f, 1.0f), 0) \
    MEMBER(sssLightDistance, "SSS_ライト距離", Float(0.1f, 1000000.0f, 1.0f), 0) \
    MEMBER(sssThickness, "SSS_厚み", Float(0.0f, 1000.0f, 1.0f), 0) \
    MEMBER(sssGiMaskEnable, "SSS_gi_maskを有効", None, 0) \
    MEMBER(sssLimit, "SSS_距離制限", Float(0.0f, 100000.0f, 1.0f), 0)
FX_DEFINE_RECORD(FxSSS_Parameter)

// FxSSAOParameter
constexpr RflEnumValue kFxSSAOParameter_SSAOTypeValues[] = {
    FX_ENUM_VALUE(FxSSAOParameter, SSAO, "SSAO"),
    FX_ENUM_VALUE(FxSSAOParameter, HBAO, "HBAO"),
    FX_ENUM_VALUE(FxSSAOParameter, HBAO_SSS, "HBAOとSSS"),
    FX_ENUM_VALUE(FxSSAOParameter, SSS, "SSS"),
    FX_ENUM_VALUE(FxSSAOParameter, TYPE_COUNT, nullptr),
};
constexpr RflEnumValue kFxSSAOParameter_RenderTargetSizeValues[] = {
    FX_ENUM_VALUE(FxSSAOParameter, RTSIZE_SAME_AS_FRAMEBUFFER, "等倍"),
    FX_ENUM_VALUE(FxSSAOParameter, RTSIZE_ONE_SECOND, "1/2"),
    FX_ENUM_VALUE(FxSSAOParameter, RTSIZE_ONE_FORTH, "1/4"),
    FX_ENUM_VALUE(FxSSAOParameter, RTSIZE_COUNT, nullptr),
};
constexpr RflEnumValue kFxSSAOParameter_BLURTypeValues[] = {
    FX_ENUM_VALUE(FxSSAOParameter, None, "None"),
    FX_ENUM_VALUE(FxSSAOParameter, Gauss2x2, "2x2"),
    FX_ENUM_VALUE(FxSSAOParameter, Gauss3x3, "3x3"),
    FX_ENUM_VALUE(FxSSAOParameter, Gauss4x4, "4x4"),
    FX_ENUM_VALUE(FxSSAOParameter, Gauss5x5, "5x5"),
    FX_ENUM_VALUE(FxSSAOParameter, Gauss6x6, "6x6"),
    FX_ENUM_VALUE(FxSSAOParameter, Gauss7x7, "7x7"),
    FX_ENUM_VALUE(FxSSAOParameter, Gauss8x8, "8x8"),
    FX_ENUM_VALUE(FxSSAOParameter, Gauss9x9, "9x9"),
    FX_ENUM_VALUE(FxSSAOParameter, BLUR_COUNT, nullptr),
};
#define FX_ENUMS_FxSSAOParameter(ENUM) ENUM(FxSSAOParameter, SSAOType) ENUM(FxSSAOParameter, RenderTargetSize) ENUM(FxSSAOParameter, BLURType)
#define FX_MEMBERS_FxSSAOParameter(MEMBER, AS) \
    MEMBER(enable, "SSAOを有効", None, 0) \
    MEMBER(postType, "SSAOの種類", None, 0) \
    MEMBER(renderTargetSize, "サイズ", None, 0) \
    MEMBER(blurStep, "Blurサイズ", None, 0) \
    MEMBER(ssaoParam, "SSAO設定", None, 0) \
    MEMBER(hbaoParam, "HBAO設定", None, 0) \
    MEMBER(sssParam, "SSS設定", None, 0)
FX_DEFINE_RECORD_WITH_ENUMS(FxSSAOParameter)

// FxSHLightFieldParameter
constexpr RflEnumValue kFxSHLightFieldParameter_DebugDrawTypeValues[] = {
    FX_ENUM_VALUE(FxSHLightFieldParameter, DEBUG_DRAW_NONE, "デバッグ描画なし"),
    FX_ENUM_VALUE(FxSHLightFieldParameter, DEBUG_DRAW_ONLY_ENABLED, "有効なもののみ"),
    FX_ENUM_VALUE(FxSHLightFieldParameter, DEBUG_DRAW_ALL, "全て"),
};
#define FX_ENUMS_FxSHLightFieldParameter(ENUM) ENUM(FxSHLightFieldParameter, DebugDrawType)
#define FX_MEMBERS_FxSHLightFieldParameter(MEMBER, AS) \
    MEMBER(enable, "有効", None, 0) \
    MEMBER(debugDrawType, "デバッグ描画タイプ", None, 0) \
    MEMBER(showSkyVisibility, "デバッグ描画SkyVisibility表示", None, 0) \
    MEMBER(debugProbeSize, "デバッグ描画プローブサイズ", Float(0.0f, kHighestFloat, 0.001f), 0) \
    AS(Vector3, multiplyColorUp, "乗算カラー:上", Vector3(kLowestFloat, kHighestFloat, 0.001f), 0) \
    AS(Vector3, multiplyColorDown, "乗算カラー:下", Vector3(kLowestFloat, kHighestFloat, 0.001f), 0)
FX_DEFINE_RECORD_WITH_ENUMS(FxSHLightFieldParameter)

// FxScreenBlurParameter
constexpr RflEnumValue kFxScreenBlurParameter_BlurTypeValues[] = {
    FX_ENUM_VALUE(FxScreenBlurParameter, BLURTYPE_PREV_SURFACE, "1フレーム前合成ブラー"),
    FX_ENUM_VALUE(FxScreenBlurParameter, BLURTYPE_RADIAL, "放射ブラー"),
    FX_ENUM_VALUE(FxScreenBlurParameter, BLURTYPE_CAMERA, "カメラブラー"),
    FX_ENUM_VALUE(FxScreenBlurParameter, BLURTYPE_COUNT, nullptr),
};
constexpr RflEnumValue kFxScreenBlurParameter_FocusTypeValues[] = {
    FX_ENUM_VALUE(FxScreenBlurParameter, FOCUSTYPE_CENTER, "画面中心"),
    FX_ENUM_VALUE(FxScreenBlurParameter, FOCUSTYPE_LOOKAT, "注視点"),
    FX_ENUM_VALUE(FxScreenBlurParameter, FOCUSTYPE_USER_SETTING, "ユーザー設定"),
    FX_ENUM_VALUE(FxScreenBlurParameter, FOCUSTYPE_COUNT, nullptr),
};
#define FX_ENUMS_FxScreenBlurParameter(ENUM) ENUM(FxScreenBlurParameter, BlurType) ENUM(FxScreenBlurParameter, FocusType)
#define FX_MEMBERS_FxScreenBlurParameter(MEMBER, AS) \
    MEMBER(enable, "画面ブラーを有効", None, 0) \
    MEMBER(blurType, "ブラータイプ", None, 0) \
    MEMBER(blurPower, "ブラーの強さ", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(focusType, "フォーカス位置タイプ", None, 0) \
    AS(Vector3, focusPosition, "ユーザー設定のフォーカス位置", Vector3(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(focusRange, "ブラーがかからない範囲", Float(0.0f, 1.0f, 0.001f), 0) \
    MEMBER(alphaSlope, "ブラーのα値スケール", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(sampleNum, "サンプル数", Sint32(1, 50, 1), 0) \
    MEMBER(singleDirectionOpt, "軽量カメラブラー", None, 0)
FX_DEFINE_RECORD_WITH_ENUMS(FxScreenBlurParameter)

// FxOcclusionCapsuleParameter
constexpr RflEnumValue kFxOcclusionCapsuleParameter_CullingTypeValues[] = {
    FX_ENUM_VALUE(FxOcclusionCapsuleParameter, OCCLUSION_CAPSULE_CULLING_TYPE_NONE, "なし"),
    FX_ENUM_VALUE(FxOcclusionCapsuleParameter, OCCLUSION_CAPSULE_CULLING_TYPE_GPU_TILE, "GPU タイルカリング"),
};
#define FX_ENUMS_FxOcclusionCapsuleParameter(ENUM) ENUM(FxOcclusionCapsuleParameter, CullingType)
#define FX_MEMBERS_FxOcclusionCapsuleParameter(MEMBER, AS) \
    MEMBER(enable, "Enable", None, 0) \
    MEMBER(cullingType, "CullingType", None, 0) \
    MEMBER(enableOcclusion, "Occlusion有効", None, 0) \
    AS(Color8, occlusionColor, "Occlusionカラー", Color8(0x00000000u, 0xFFFFFFFFu, 0x01010101u), 0) \
    MEMBER(occlusionPower, "Occlusion濃さ", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(enableSpecularOcclusion, "SpecularOcclusion有効", None, 0) \
    MEMBER(specularOcclusionAlpha, "SpecularOcclusion透明度", Float(0.0f, 1.0f, 0.001f), 0) \
    MEMBER(specularOcclusionPower, "SpecularOcclusion濃さ", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(specularOcclusionConeAngle, "SpecularOcclusionコーン角度", Float(0.0f, 120.0f, 1.0f), 0) \
    MEMBER(enableShadow, "Shadow有効", None, 0) \
    AS(Color8, shadowColor, "Shadowカラー", Color8(0x00000000u, 0xFFFFFFFFu, 0x01010101u), 0) \
    MEMBER(shadowPower, "Shadow濃さ", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(shadowConeAngle, "Shadowコーン角度", Float(0.0f, 120.0f, 1.0f), 0) \
    MEMBER(cullingDistance, "有効範囲", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(enableManualLight, "手動でのライト設定を有効にする", None, 0) \
    MEMBER(manualLightCount, "手動設定ライトの数", Sint32(0, 4, 1), 0) \
    AS(Vector3, manualLightPos, "手動設定ライト位置", Vector3(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(debugDraw, "デバッグ描画", None, 0)
FX_DEFINE_RECORD_WITH_ENUMS(FxOcclusionCapsuleParameter)

// FxEffectParameter
#define FX_MEMBERS_FxEffectParameter(MEMBER, AS) \
    MEMBER(lightFieldColorCoefficient, "LightFieldColor係数", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(invTonemapCoefficient, "強度オフセット係数", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    AS(Vector3, shadowColor, "影色", Vector3(kLowestFloat, kHighestFloat, 0.001f), 0) \
    AS(Vector3, directionalLightOverwrite, "並行光色", Vector3(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(directionalLightIntensityOverwrite, "平行光Intensity", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(overwriteDirectionalLight, "平行光色を上書きする", None, 0) \
    MEMBER(localLightIntensityScale, "ポイントライトの強度スケール", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(lodDistances, "LOD距離", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(enableVisualizeOverdraw, "オーバードローをデバッグスクリーンに出力する", None, 0) \
    MEMBER(renderWireframe, "ワイヤーフレーム表示", None, 0)
FX_DEFINE_RECORD(FxEffectParameter)

// FxScreenSpaceGodrayParameter
#define FX_MEMBERS_FxScreenSpaceGodrayParameter(MEMBER, AS) \
    MEMBER(enable, "Enable", None, 0) \
    MEMBER(rayMarchingCount, "サンプル数", Float(1.0f, 64.0f, 1.0f), 0) \
    MEMBER(density, "光筋の長さ", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(decay, "減衰率", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(threshold, "しきい値", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(lumMax, "最大値", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(intensity, "強さ", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(enableDither, "ディザ有効", None, 0) \
    AS(Vector3, lightPos, "lightPos", Vector3(kLowestFloat, kHighestFloat, 0.001f), 0x800) \
    AS(Vector3, lightDir, "lightDir", Vector3(kLowestFloat, kHighestFloat, 0.001f), 0x800)
FX_DEFINE_RECORD(FxScreenSpaceGodrayParameter)

// FxGodrayParameter
#define FX_MEMBERS_FxGodrayParameter(MEMBER, AS) \
    MEMBER(enable, "Enable", None, 0) \
    MEMBER(isUseShadowmap, "シャドウマップの使用", None, 0) \
    MEMBER(isVariableStep, "可変レイマーチ", None, 0) \
    MEMBER(shadow, "shadow", None, 0xc00) \
    AS(Matrix34, box, "表示範囲", None, 0) \
    AS(Vector3, color, "色スケール", Vector3(0.0f, 1.0f, 0.001f), 0) \
    MEMBER(density, "フォグの濃さ", Float(0.0f, kHighestFloat, 0.001f), 0) \
    MEMBER(anisotropy, "光の拡散具合", Float(0.0f, kHighestFloat, 0.001f), 0) \
    MEMBER(range, "有効範囲", Float(0.0f, kHighestFloat, 0.001f), 0) \
    MEMBER(rayMarchingCount, "レイマーチ数", Float(1.0f, 64.0f, 1.0f), 0) \
    MEMBER(rayMarchingStep, "rayMarchingStep", Float(kLowestFloat, kHighestFloat, 0.001f), 0xc00) \
    MEMBER(isScanFromBack, "isScanFromBack", None, 0xc00) \
    MEMBER(boxCount, "boxCount", Sint32(kLowestSint32, kHighestSint32, 1), 0xc00)
FX_DEFINE_RECORD(FxGodrayParameter)

// FxHeatHazeParameter
#define FX_MEMBERS_FxHeatHazeParameter(MEMBER, AS) \
    MEMBER(enable, "Enable", None, 0) \
    MEMBER(speed, "スピード", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(scale, "スケール", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(cycle, "周期", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(nearDepth, "かかり始める距離", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(farDepth, "最大になる距離", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(maxHeight, "高度制限", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(parallaxCorrectFactor, "視差補正係数", Float(kLowestFloat, kHighestFloat, 0.001f), 0)
FX_DEFINE_RECORD(FxHeatHazeParameter)

// FxSunPosAngle
#define FX_MEMBERS_FxSunPosAngle(MEMBER, AS) \
    MEMBER(azimuthAngle, "方位角", Float(-180.0f, 180.0f, 0.1f), 0) \
    MEMBER(elevationAngle, "仰角", Float(-90.0f, 90.0f, 0.1f), 0)
FX_DEFINE_RECORD(FxSunPosAngle)

// FxSunPosEarth
#define FX_MEMBERS_FxSunPosEarth(MEMBER, AS) \
    MEMBER(azimuthAngle, "方位角補正", Float(-180.0f, 180.0f, 0.1f), 0) \
    MEMBER(latitude, "緯度", Float(-90.0f, 90.0f, 0.1f), 0) \
    MEMBER(longitude, "経度", Float(-180.0f, 180.0f, 0.1f), 0) \
    MEMBER(month, "月", Sint32(1, 12, 1), 0) \
    MEMBER(day, "日", Sint32(1, 31, 1), 0) \
    MEMBER(time, "時", Float(0.0f, 24.0f, 0.1f), 0) \
    MEMBER(enableAnimation, "アニメーション有効化", None, 0) \
    MEMBER(animationSpeed, "時勢変化速度", Float(0.0f, 10.0f, 0.01f), 0)
FX_DEFINE_RECORD(FxSunPosEarth)

// FxSun
constexpr RflEnumValue kFxSun_SunPosTypeValues[] = {
    FX_ENUM_VALUE(FxSun, SUN_POS_TYPE_NONE, "指定しない"),
    FX_ENUM_VALUE(FxSun, SUN_POS_TYPE_ANGLE, "角度で指定"),
    FX_ENUM_VALUE(FxSun, SUN_POS_TYPE_EARTH, "緯度経度で指定"),
};
#define FX_ENUMS_FxSun(ENUM) ENUM(FxSun, SunPosType)
#define FX_MEMBERS_FxSun(MEMBER, AS) \
    MEMBER(solarRadiusScale, "太陽の大きさ", Float(0.0f, 10.0f, 0.1f), 0) \
    MEMBER(sunPosType, "太陽位置の指定方法", None, 0) \
    MEMBER(posTypeAngle, "角度で設定", None, 0) \
    MEMBER(posTypeEarth, "日時で設定", None, 0)
FX_DEFINE_RECORD_WITH_ENUMS(FxSun)

// FxScatteringSkyNight
#define FX_MEMBERS_FxScatteringSkyNight(MEMBER, AS) \
    MEMBER(lunarIntensityInSky, "天球上の月の明るさ", Float(0.0f, kHighestFloat, 0.001f), 0) \
    MEMBER(lunarIntensityInCloud, "雲を照らすライトの強さ", Float(0.0f, kHighestFloat, 0.001f), 0) \
    MEMBER(lunarIntensity, "平行光の強さ", Float(0.0f, kHighestFloat, 0.001f), 0) \
    MEMBER(skyIntensity, "空の明るさ", Float(0.0f, kHighestFloat, 0.001f), 0)
FX_DEFINE_RECORD(FxScatteringSkyNight)

// FxScatteringSky
#define FX_MEMBERS_FxScatteringSky(MEMBER, AS) \
    MEMBER(illuminanceScale, "illuminanceScale", Float(kLowestFloat, kHighestFloat, 0.001f), 0xc00) \
    AS(Color8, rayleighColor, "大気の色補正", Color8(0x00000000u, 0xFFFFFFFFu, 0x01010101u), 0) \
    AS(Color8, groundAlbedo, "地面のアルベド", Color8(0x00000000u, 0xFFFFFFFFu, 0x01010101u), 0) \
    MEMBER(enableScattering, "スキャッタリング有効化", None, 0) \
    MEMBER(scatteringRatio, "スキャッタリング具合", Float(0.0f, 1.0f, 0.001f), 0) \
    MEMBER(night, "夜の天球", None, 0) \
    MEMBER(enableLimitY, "Y方向の追従制限", None, 0) \
    MEMBER(debugSkyCubeIntensity, "[debug] GBufferCubeの輝度スケール", Float(0.0f, kHighestFloat, 0.001f), 0)
FX_DEFINE_RECORD(FxScatteringSky)

// FxCloudBlendParameter
#define FX_MEMBERS_FxCloudBlendParameter(MEMBER, AS) \
    MEMBER(enable, "雲テクスチャの切り替え", None, 0) \
    MEMBER(probability, "切り替わる確率", Float(0.0f, 1.0f, 0.001f), 0)
FX_DEFINE_RECORD(FxCloudBlendParameter)

// FxCloudParameter
#define FX_MEMBERS_FxCloudParameter(MEMBER, AS) \
    MEMBER(enable, "雲描画有効化", None, 0) \
    MEMBER(enableAnimation, "アニメーション有効化", None, 0) \
    MEMBER(animationFrame, "現在のフレーム数", Float(0.0f, kHighestFloat, 0.01f), 0) \
    MEMBER(animationSpeed, "アニメーション速度", Float(0.0f, 20.0f, 0.01f), 0) \
    MEMBER(animationAngle, "雲の流れる向き", Float(0.0f, 360.0f, 0.1f), 0) \
    MEMBER(skyHorizonOffset, "水平線の位置", Float(-0.5f, 0.5f, 0.01f), 0) \
    MEMBER(cloudStartHeight, "雲の高さ", Float(0.0f, 3000.0f, 0.1f), 0) \
    MEMBER(cloudCoverageSpeed, "R:雲範囲変化速度", Float(0.0f, 20.0f, 0.1f), 0) \
    MEMBER(cloudTypeSpeed, "G:雲厚み変化速度", Float(0.0f, 20.0f, 0.1f), 0) \
    MEMBER(cloudWetnessSpeed, "B:雲の暗さ変化速度", Float(0.0f, 20.0f, 0.1f), 0) \
    MEMBER(enableShadow, "雲影有効化", None, 0) \
    MEMBER(shadowCoverage, "影を落とす範囲[m]", Sint32(0, 8192, 256), 0) \
    MEMBER(shadowValueMin, "雲の遮蔽最低値", Float(0.0f, 1.0f, 0.001f), 0) \
    MEMBER(blendParam, "雲の切り替え", None, 0)
FX_DEFINE_RECORD(FxCloudParameter)

// FxCrepuscularRay
#define FX_MEMBERS_FxCrepuscularRay(MEMBER, AS) \
    MEMBER(enable, "ゴッドレイ有効化", None, 0) \
    MEMBER(density, "密度", Float(0.0f, 1.0f, 0.01f), 0) \
    MEMBER(decay, "減衰率", Float(0.5f, 1.0f, 0.01f), 0) \
    MEMBER(weight, "重み", Float(0.0f, 1.0f, 0.01f), 0)
FX_DEFINE_RECORD(FxCrepuscularRay)

// FxManualHeightFog
#define FX_MEMBERS_FxManualHeightFog(MEMBER, AS) \
    AS(Vector3, sunColor, "太陽カラー", Vector3(0.0f, 500000.0f, 0.01f), 0) \
    AS(Vector3, ambColor, "アンビエントカラー", Vector3(0.0f, 100000.0f, 0.01f), 0)
FX_DEFINE_RECORD(FxManualHeightFog)

// FxHeightFog
#define FX_MEMBERS_FxHeightFog(MEMBER, AS) \
    MEMBER(enable, "ハイトフォグ有効化", None, 0) \
    MEMBER(heightScale, "高さスケール", Float(0.0f, 10000.0f, 0.1f), 0) \
    MEMBER(distanceOffset, "距離オフセット", Float(-1000.0f, 1000.0f, 1.0f), 0) \
    MEMBER(distanceScale, "距離スケール", Float(0.0f, 10000.0f, 0.1f), 0) \
    AS(Vector3, rayleighScale, "レイリー補正", Vector3(0.0f, 1000.0f, 0.1f), 0) \
    AS(Vector3, mieScale, "ミー補正", Vector3(0.0f, 1000.0f, 0.1f), 0) \
    MEMBER(noiseBlend, "ノイズ乗算(-1)/加算選択(1)", Float(-1.0f, 1.0f, 0.1f), 0) \
    MEMBER(noiseScale, "ノイズスケール", Float(0.0f, 10000.0f, 1.0f), 0) \
    MEMBER(noiseDistance, "ノイズ最大距離", Float(0.0f, 10000.0f, 1.0f), 0) \
    MEMBER(animationSpeed, "ノイズの流れる速度", Float(0.0f, 10.0f, 0.0001f), 0) \
    MEMBER(animationAngle, "ノイズの流れる向き", Float(0.0f, 360.0f, 0.1f), 0) \
    MEMBER(isAtmospheric, "大気と連動させる", None, 0) \
    MEMBER(manualFog, "連動しない場合", None, 0)
FX_DEFINE_RECORD(FxHeightFog)

// FxAtmosphereParameter
#define FX_MEMBERS_FxAtmosphereParameter(MEMBER, AS) \
    MEMBER(enable, "リアルタイム天球を有効", None, 0) \
    MEMBER(sunParam, "太陽", None, 0) \
    MEMBER(scatteringSkyParam, "天球", None, 0) \
    MEMBER(cloudParam, "雲", None, 0) \
    MEMBER(crepuscularRayParam, "ゴッドレイ", None, 0) \
    MEMBER(heightFogParam, "ハイトフォグ", None, 0)
FX_DEFINE_RECORD(FxAtmosphereParameter)

// FxSceneEnvironmentParameter
#define FX_MEMBERS_FxSceneEnvironmentParameter(MEMBER, AS) \
    MEMBER(windRotationY, "風の方向:Z軸", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(windStrength, "風の強さ", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(windNoise, "風の複雑度", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(windAmplitude, "風の振幅", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(windFrequencies, "風の周期", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(enableTreadGrass, "草の押し倒し有効", None, 0) \
    MEMBER(grassLodDistance, "草のLOD距離", Vector4(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(enableHighLight, "暗い時の目立たせ有効", None, 0) \
    MEMBER(highLightThreshold, "この値より暗い時に目立たせる", Float(0.0f, kHighestFloat, 0.001f), 0) \
    MEMBER(highLightObjectAmbientScale, "オブジェクト:覆い焼き", Float(0.0f, kHighestFloat, 0.001f), 0) \
    MEMBER(highLightObjectAlbedoHeighten, "オブジェクト:明るさ", Float(0.0f, kHighestFloat, 0.001f), 0) \
    MEMBER(highLightCharaAmbientScale, "キャラ:覆い焼き", Float(0.0f, kHighestFloat, 0.001f), 0) \
    MEMBER(highLightCharaAlbedoHeighten, "キャラ:明るさ", Float(0.0f, kHighestFloat, 0.001f), 0) \
    MEMBER(highLightCharaFalloffScale, "キャラ:Falloff強さ", Float(0.0f, kHighestFloat, 0.001f), 0)
FX_DEFINE_RECORD(FxSceneEnvironmentParameter)

// FxTAAParameter
#define FX_MEMBERS_FxTAAParameter(MEMBER, AS) \
    MEMBER(enableUpscaling, "アップスケーリングを有効にする", None, 0) \
    MEMBER(jitterScale, "ジッタースケール", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(mipBias, "ミップバイアス", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(sharpnessPower, "シャープネスフィルタの強さ", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(baseWeight, "最新フレームの基準ウェイト", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(velocityVarianceBasedWeightBias, "速度分散に応じた最新フレームのウェイトバイアス", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(colorSpaceClippingScale, "色空間のスケール", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(colorSpaceClippingScaleForStatic, "色空間のスケール[静止物]", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(velocityVarianceMin, "エッジを改善する最小速度分散", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(velocityVarianceMax, "エッジを改善する最大速度分散", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(debugVisualizeVelcotiyVariance, "速度分散を可視化する", None, 0) \
    MEMBER(debug, "debug", Vector4(kLowestFloat, kHighestFloat, 0.001f), 0)
FX_DEFINE_RECORD(FxTAAParameter)

// FxLODParameter
#define FX_MEMBERS_FxLODParameter(MEMBER, AS) \
    MEMBER(enableDebugDrawLayerRange, "デバッグ表示", None, 0) \
    MEMBER(layerRange, "レイヤー範囲[m]", Float(1.0f, 1e8f, 1.0f), 0)
FX_DEFINE_RECORD(FxLODParameter)

// FxDensityLodParameter
#define FX_MEMBERS_FxDensityLodParameter(MEMBER, AS) \
    MEMBER(lodRatio, "Lod切り替え割合", Float(0.0f, 1.0f, 0.01f), 0) \
    MEMBER(lodRise, "Dither上昇率", Float(0.001f, 100.0f, 0.1f), 0) \
    MEMBER(lodDecrease, "Dither減少率", Float(0.001f, 100.0f, 0.1f), 0) \
    MEMBER(lodThreshold, "Dither閾値(カメラ移動速度)", Float(0.0f, 90.0f, 0.1f), 0)
FX_DEFINE_RECORD(FxDensityLodParameter)

// FxDensityDebugParameter
#define FX_MEMBERS_FxDensityDebugParameter(MEMBER, AS) \
    MEMBER(underSelect, "デバッグ１", None, 0) \
    MEMBER(unit, "表示間隔調整", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(chunk, "区間数調整", Sint32(-128, 127, 1), 0)
FX_DEFINE_RECORD(FxDensityDebugParameter)

// FxDensityParameter
constexpr RflEnumValue kFxDensityParameter_PlacementTypeValues[] = {
    FX_ENUM_VALUE(FxDensityParameter, CirclePacking, "円充填"),
    FX_ENUM_VALUE(FxDensityParameter, RandomPos, "ランダム"),
    FX_ENUM_VALUE(FxDensityParameter, PT_COUNT, nullptr),
};
#define FX_ENUMS_FxDensityParameter(ENUM) ENUM(FxDensityParameter, PlacementType)
#define FX_MEMBERS_FxDensityParameter(MEMBER, AS) \
    MEMBER(enable, "動的配置有効", None, 0) \
    MEMBER(precomputeEnable, "リソース配置有効", None, 0) \
    MEMBER(cameraUpdate, "カメラ有効", None, 0) \
    MEMBER(placement, "配置の基本種別", None, 0) \
    MEMBER(placementScale, "random時の位置調整", Float(0.0f, 2.0f, 0.01f), 0) \
    MEMBER(alphaEnable, "AlphaMap有効", None, 0) \
    MEMBER(alphaThreshold, "AlphaMapの閾値", Float(0.0f, 1.0f, 0.01f), 0) \
    MEMBER(alphaScale, "AlphaMapのスケール影響度", Float(0.0f, 10.0f, 0.01f), 0) \
    MEMBER(complementEnable, "DensityMap補完有効", None, 0) \
    MEMBER(disableCut, "草刈り無効", None, 0) \
    MEMBER(lodParam, "LodDither設定", None, 0) \
    MEMBER(debugParam, "デバッグ機能", None, 0)
FX_DEFINE_RECORD_WITH_ENUMS(FxDensityParameter)

// FxChromaticAberrationParameter
#define FX_MEMBERS_FxChromaticAberrationParameter(MEMBER, AS) \
    MEMBER(enable, "有効", None, 0) \
    MEMBER(offsetR, "変位R", Float(-1.0f, 1.0f, 0.001f), 0) \
    MEMBER(offsetG, "変位G", Float(-1.0f, 1.0f, 0.001f), 0) \
    MEMBER(offsetB, "変位B", Float(-1.0f, 1.0f, 0.001f), 0) \
    MEMBER(curve, "変位ガンマ", Float(-10.0f, 10.0f, 0.01f), 0) \
    MEMBER(scaleX, "変位スケールX", Float(-10.0f, 10.0f, 0.001f), 0) \
    MEMBER(scaleY, "変位スケールY", Float(-10.0f, 10.0f, 0.001f), 0) \
    MEMBER(centerX, "中心位置X", Float(0.0f, 1.0f, 0.001f), 0) \
    MEMBER(centerY, "中心位置Y", Float(0.0f, 1.0f, 0.001f), 0)
FX_DEFINE_RECORD(FxChromaticAberrationParameter)

// FxVfImageCircleParameter
#define FX_MEMBERS_FxVfImageCircleParameter(MEMBER, AS) \
    MEMBER(centerX, "中心点X", Float(-1.0f, 1.0f, 0.01f), 0) \
    MEMBER(centerY, "中心点Y", Float(-1.0f, 1.0f, 0.01f), 0) \
    MEMBER(scaleX, "スケールX", Float(0.001f, 10.0f, 0.01f), 0) \
    MEMBER(scaleY, "スケールY", Float(0.001f, 10.0f, 0.01f), 0) \
    MEMBER(scale, "スケール全体", Float(0.001f, 10.0f, 0.01f), 0) \
    MEMBER(rotation, "回転", Float(-360.0f, 360.0f, 5.0f), 0)
FX_DEFINE_RECORD(FxVfImageCircleParameter)

// FxVfLineParameter
#define FX_MEMBERS_FxVfLineParameter(MEMBER, AS) \
    MEMBER(centerX, "中心点X", Float(-1.0f, 1.0f, 0.01f), 0) \
    MEMBER(centerY, "中心点Y", Float(-1.0f, 1.0f, 0.01f), 0) \
    MEMBER(directionX, "方向X", Float(-1.0f, 1.0f, 0.01f), 0) \
    MEMBER(directionY, "方向Y", Float(-1.0f, 1.0f, 0.01f), 0) \
    MEMBER(rotation, "回転", Float(-360.0f, 360.0f, 5.0f), 0)
FX_DEFINE_RECORD(FxVfLineParameter)

// FxVfDepthParameter
#define FX_MEMBERS_FxVfDepthParameter(MEMBER, AS) \
    MEMBER(enable, "有効", None, 0) \
    MEMBER(minPenumbraScale, "最小半影スケール", Float(-100.0f, 100.0f, 0.01f), 0) \
    MEMBER(maxPenumbraScale, "最大半影スケール", Float(-100.0f, 100.0f, 0.01f), 0) \
    MEMBER(bokehScale, "ボケ領域スケール", Float(0.0f, 100.0f, 0.1f), 0) \
    MEMBER(minDofOpacityScale, "最小DOF透明度スケール", Float(0.0f, 1.0f, 0.01f), 0) \
    MEMBER(maxDofOpacityScale, "最大DOF透明度スケール", Float(0.0f, 1.0f, 0.01f), 0) \
    MEMBER(minOpacityScale, "最小透明度スケール", Float(0.0f, 1.0f, 0.01f), 0) \
    MEMBER(maxOpacityScale, "最大透明度スケール", Float(0.0f, 1.0f, 0.01f), 0) \
    MEMBER(minOpacityDist, "最小透明度距離", Float(0.0f, 1.0f, 0.01f), 0) \
    MEMBER(maxOpacityDist, "最大透明度距離", Float(0.0f, 10000.0f, 0.01f), 0)
FX_DEFINE_RECORD(FxVfDepthParameter)

// FxVignetteParameter
constexpr RflEnumValue kFxVignetteParameter_GradationModeValues[] = {
    FX_ENUM_VALUE(FxVignetteParameter, GRADATION_MODE_CIRCLE, "円"),
    FX_ENUM_VALUE(FxVignetteParameter, GRADATION_MODE_LINE, "直線"),
};
constexpr RflEnumValue kFxVignetteParameter_BlendModeValues[] = {
    FX_ENUM_VALUE(FxVignetteParameter, BLEND_MODE_ALPHA_BLEND, "アルファブレンド"),
    FX_ENUM_VALUE(FxVignetteParameter, BLEND_MODE_ADD, "加算"),
    FX_ENUM_VALUE(FxVignetteParameter, BLEND_MODE_MUL, "乗算"),
    FX_ENUM_VALUE(FxVignetteParameter, BLEND_MODE_SCREEN, "スクリーン"),
    FX_ENUM_VALUE(FxVignetteParameter, BLEND_MODE_OVERLAY, "オーバーレイ"),
};
#define FX_ENUMS_FxVignetteParameter(ENUM) ENUM(FxVignetteParameter, GradationMode) ENUM(FxVignetteParameter, BlendMode)
#define FX_MEMBERS_FxVignetteParameter(MEMBER, AS) \
    MEMBER(enable, "有効", None, 0) \
    MEMBER(gradationType, "グラデーションタイプ", None, 0) \
    MEMBER(blendMode, "ブレンドモード", None, 0) \
    AS(Vector3, color, "カラー", Vector3(0.0f, 1.0f, 0.01f), 0) \
    MEMBER(opacity, "不透明度", Float(0.0f, 1.0f, 0.01f), 0) \
    MEMBER(imageCircle, "イメージサークル", None, 0) \
    MEMBER(line, "直線", None, 0) \
    MEMBER(penumbraScale, "半影スケール", Float(-100.0f, 100.0f, 0.01f), 0) \
    MEMBER(intensity, "強度", Float(0.0f, 10.0f, 0.01f), 0) \
    MEMBER(depth, "奥行き", None, 0)
FX_DEFINE_RECORD_WITH_ENUMS(FxVignetteParameter)

// FxColorAccessibilityFilterParameter
constexpr RflEnumValue kFxColorAccessibilityFilterParameter_ColorblinidSimulationTypeValues[] = {
    FX_ENUM_VALUE(FxColorAccessibilityFilterParameter, COLORBLIND_SIM_NONE, "なし"),
    FX_ENUM_VALUE(FxColorAccessibilityFilterParameter, COLORBLIND_SIM_PROTANOPIA, "1型色覚[赤]"),
    FX_ENUM_VALUE(FxColorAccessibilityFilterParameter, COLORBLIND_SIM_DEUTERANOPIA, "2型色覚[緑]"),
    FX_ENUM_VALUE(FxColorAccessibilityFilterParameter, COLORBLIND_SIM_TRITANOPIA, "3型色覚[青]"),
    FX_ENUM_VALUE(FxColorAccessibilityFilterParameter, COLORBLIND_SIM_ALL, "並べて表示"),
};
#define FX_ENUMS_FxColorAccessibilityFilterParameter(ENUM) ENUM(FxColorAccessibilityFilterParameter, ColorblinidSimulationType)
#define FX_MEMBERS_FxColorAccessibilityFilterParameter(MEMBER, AS) \
    MEMBER(enable, "有効", None, 0) \
    MEMBER(daltonizeFactor, "フィルタ強度", Float(0.0f, 1.0f, 0.001f), 0) \
    MEMBER(protanopiaFactor, "1型色覚[赤]", Float(0.0f, 1.0f, 0.001f), 0) \
    MEMBER(deuteranopiaFactor, "2型色覚[緑]", Float(0.0f, 1.0f, 0.001f), 0) \
    MEMBER(tritanopiaFactor, "3型色覚[青]", Float(0.0f, 1.0f, 0.001f), 0) \
    MEMBER(brightness, "輝度", Float(0.0f, 1.0f, 0.001f), 0) \
    MEMBER(contrast, "コントラスト", Float(0.0f, 1.0f, 0.001f), 0) \
    MEMBER(maskIntensity, "マスクテクスチャの影響度", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(simulationType, "[開発用]色覚シミュレーション", None, 0)
FX_DEFINE_RECORD_WITH_ENUMS(FxColorAccessibilityFilterParameter)

// VadrelFxParameter
#define FX_MEMBERS_VadrelFxParameter(MEMBER, AS) \
    MEMBER(renderOption, "描画設定", None, 0) \
    MEMBER(sggi, "SG", None, 0) \
    MEMBER(rlr, "ローカルリフレクション", None, 0) \
    MEMBER(planarReflection, "プラナーリフレクション", None, 0) \
    MEMBER(bloom, "ブルーム", None, 0) \
    MEMBER(cameraControl, "カメラ露出", None, 0) \
    MEMBER(tonemap, "トーンマップ", None, 0) \
    MEMBER(colorContrast, "色補正", None, 0) \
    MEMBER(lightscattering, "ライトスキャッタリング", None, 0) \
    MEMBER(dof, "DOF", None, 0) \
    MEMBER(shadowmap, "シャドウマップ", None, 0) \
    MEMBER(ssao, "SSAO", None, 0) \
    MEMBER(shlightfield, "ライトフィールド", None, 0) \
    MEMBER(blur, "画面ブラー", None, 0) \
    MEMBER(occlusionCapsule, "オクルージョンカプセル", None, 0) \
    MEMBER(effect, "エフェクト", None, 0) \
    MEMBER(ssGodray, "スクリーンスペースゴッドレイ", None, 0) \
    MEMBER(godray, "ボリューメトリックライト", None, 0) \
    MEMBER(heatHaze, "陽炎", None, 0) \
    MEMBER(atmosphere, "大気光学系", None, 0) \
    MEMBER(sceneEnv, "シーン環境", None, 0) \
    MEMBER(taa, "TAA", None, 0) \
    MEMBER(lod, "LOD", None, 0) \
    MEMBER(density, "植生マップ", None, 0) \
    MEMBER(chromaticAberration, "色収差", None, 0) \
    MEMBER(vignette, "ビネット", None, 0) \
    MEMBER(colorAccessibility, "色覚フィルタ", None, 0)
FX_DEFINE_RECORD(VadrelFxParameter)

// FxRenderTargetSetting
constexpr RflEnumValue kFxRenderTargetSetting_BloomRenderTargetSizeValues[] = {
    FX_ENUM_VALUE(FxRenderTargetSetting, BLOOM_RTSIZE_ONE_FOURTH, "1/4"),
    FX_ENUM_VALUE(FxRenderTargetSetting, BLOOM_RTSIZE_ONE_EIGHTH, "1/8"),
    FX_ENUM_VALUE(FxRenderTargetSetting, BLOOM_RTSIZE_ONE_SIXTEENTH, "1/16"),
    FX_ENUM_VALUE(FxRenderTargetSetting, BLOOM_RTSIZE_COUNT, nullptr),
};
constexpr RflEnumValue kFxRenderTargetSetting_DOFRenderTargetSizeValues[] = {
    FX_ENUM_VALUE(FxRenderTargetSetting, DOF_RTSIZE_FULL_SCALE, "等倍"),
    FX_ENUM_VALUE(FxRenderTargetSetting, DOF_RTSIZE_HALF_SCALE, "1/2"),
    FX_ENUM_VALUE(FxRenderTargetSetting, DOF_RTSIZE_QUARTER_SCALE, "1/4"),
    FX_ENUM_VALUE(FxRenderTargetSetting, DOF_RTSIZE_COUNT, nullptr),
    FX_ENUM_VALUE(FxRenderTargetSetting, DOF_RTSIZE_INVALID, nullptr),
};
#define FX_ENUMS_FxRenderTargetSetting(ENUM) ENUM(FxRenderTargetSetting, BloomRenderTargetSize) ENUM(FxRenderTargetSetting, DOFRenderTargetSize)
#define FX_MEMBERS_FxRenderTargetSetting(MEMBER, AS) \
    MEMBER(bloomRenderTargetScale, "ブルームRenderTargetの大きさ", None, 0) \
    MEMBER(dofRenderTargetScale, "DOF解像度スケール", None, 0) \
    MEMBER(shadowMapWidth, "シャドウマップの幅", Sint32(512, kHighestSint32, 1), 0) \
    MEMBER(shadowMapHeight, "シャドウマップの高さ", Sint32(512, kHighestSint32, 1), 0)
FX_DEFINE_RECORD_WITH_ENUMS(FxRenderTargetSetting)

// FxAntiAliasing
constexpr RflEnumValue kFxAntiAliasing_AntiAliasingTypeValues[] = {
    FX_ENUM_VALUE(FxAntiAliasing, AATYPE_NONE, "アンチエイリアスなし"),
    FX_ENUM_VALUE(FxAntiAliasing, AATYPE_TAA, "TAA"),
    FX_ENUM_VALUE(FxAntiAliasing, AATYPE_FXAA, "FXAA"),
    FX_ENUM_VALUE(FxAntiAliasing, AATYPE_SMAA, "SMAA"),
    FX_ENUM_VALUE(FxAntiAliasing, AATYPE_LAST, "アンチエイリアスなし"),
};
#define FX_ENUMS_FxAntiAliasing(ENUM) ENUM(FxAntiAliasing, AntiAliasingType)
#define FX_MEMBERS_FxAntiAliasing(MEMBER, AS) \
    MEMBER(aaType, "アンチエイリアスタイプ", None, 0)
FX_DEFINE_RECORD_WITH_ENUMS(FxAntiAliasing)

// FxDetailParameter
#define FX_MEMBERS_FxDetailParameter(MEMBER, AS) \
    MEMBER(detailDistance, "Detailmapが消える距離[m]", Float(0.0f, 1e8f, 1.0f), 0) \
    MEMBER(detailFadeRange, "切り替え時のぼかしの強さ", Float(0.0f, 1e8f, 1.0f), 0)
FX_DEFINE_RECORD(FxDetailParameter)

// VadrelFxSceneConfig
#define FX_MEMBERS_VadrelFxSceneConfig(MEMBER, AS) \
    MEMBER(rendertarget, "RenderTargetの大きさ", None, 0) \
    MEMBER(antialiasing, "アンチエイリアス", None, 0) \
    MEMBER(detail, "DetailMap設定", None, 0)
FX_DEFINE_RECORD(VadrelFxSceneConfig)

// StageCommonParameter
#define FX_MEMBERS_StageCommonParameter(MEMBER, AS) \
    MEMBER(deadline, "死亡高度", Float(kLowestFloat, kHighestFloat, 0.001f), 0)
FX_DEFINE_RECORD(StageCommonParameter)

// StageCameraParameter
#define FX_MEMBERS_StageCameraParameter(MEMBER, AS) \
    MEMBER(zNear, "Near", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(zFar, "Far", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(fovy, "Fovy", Float(kLowestFloat, kHighestFloat, 0.001f), 0)
FX_DEFINE_RECORD(StageCameraParameter)

// StageTerrainPrecisionParameter
#define FX_MEMBERS_StageTerrainPrecisionParameter(MEMBER, AS) \
    MEMBER(heightRange, "ハイトマップレンジ", Float(0.0f, 10000.0f, 1.0f), 0)
FX_DEFINE_RECORD(StageTerrainPrecisionParameter)

// StageTerrainMaterialParameter
#define FX_MEMBERS_StageTerrainMaterialParameter(MEMBER, AS) \
    MEMBER(uvScaleDetail, "DetailテクスチャのUVスケール", Float(1.0f, 10000.0f, 1.0f), 0) \
    MEMBER(uvScaleBase, "BaseテクスチャのUVスケール", Float(1.0f, 10000.0f, 1.0f), 0) \
    MEMBER(detailDistance, "Detailテクスチャが消える距離[m]", Float(0.0f, 1e8f, 1.0f), 0) \
    MEMBER(detailFadeRange, "切り替え時のぼかしの強さ", Float(0.0f, 1e8f, 1.0f), 0)
FX_DEFINE_RECORD(StageTerrainMaterialParameter)

// StageTerrainParameter
#define FX_MEMBERS_StageTerrainParameter(MEMBER, AS) \
    MEMBER(useHeightMapTerrain, "ハイトマップ地形", None, 0) \
    MEMBER(useHalfPrecision, "ハイトマップ精度16bit", None, 0) \
    MEMBER(precision, "16bit時のパラメータ", None, 0) \
    MEMBER(worldSize, "地形の大きさ[メートル]", Sint32(512, 4096, 512), 0) \
    MEMBER(heightScale, "ハイトマップ高さスケール", Float(0.0f, 1.0f, 0.001f), 0) \
    MEMBER(smallestCellSize, "メッシュ最小分割単位", Float(0.01f, kHighestFloat, 0.01f), 0) \
    MEMBER(material, "素材設定", None, 0)
FX_DEFINE_RECORD(StageTerrainParameter)

// StageConfig
#define FX_MEMBERS_StageConfig(MEMBER, AS) \
    MEMBER(common, "基本設定", None, 0) \
    MEMBER(camera, "カメラ設定", None, 0) \
    MEMBER(terrain, "地形設定", None, 0)
FX_DEFINE_RECORD(StageConfig)

// VadrelFxSceneData
#define FX_MEMBERS_VadrelFxSceneData(MEMBER, AS) \
    MEMBER(config, "共通設定", None, 0) \
    MEMBER(items, "パラメータリスト", None, 0) \
    MEMBER(stageConfig, "ステージ設定", None, 0)
FX_DEFINE_RECORD(VadrelFxSceneData)

// FxPlanarProjectionShadowParameter
#define FX_MEMBERS_FxPlanarProjectionShadowParameter(MEMBER, AS) \
    MEMBER(enable, "有効", None, 0) \
    MEMBER(projectionPlane, "投影する平面", Vector4(kLowestFloat, kHighestFloat, 0.001f), 0) \
    AS(Vector3, lightPosition, "平面投影のライト位置", Vector3(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(lightCount, "平面投影のライト数", Sint32(0, 4, 1), 0) \
    MEMBER(vanishStart, "影が消え始める距離", Float(0.0f, kHighestFloat, 0.001f), 0) \
    MEMBER(vanishDistance, "影が消える距離", Float(0.1f, kHighestFloat, 0.001f), 0) \
    MEMBER(projectionBias, "投影時の潰すバイアス", Float(0.1f, kHighestFloat, 0.001f), 0) \
    AS(Vector3, shadowMapBoxSize, "描画範囲のボックスサイズ", Vector3(kLowestFloat, kHighestFloat, 0.001f), 0) \
    AS(Vector3, shadowMapBoxOffset, "描画範囲のボックスオフセット", Vector3(kLowestFloat, kHighestFloat, 0.001f), 0)
FX_DEFINE_RECORD(FxPlanarProjectionShadowParameter)

// FxShadowHeightMapParameter
#define FX_MEMBERS_FxShadowHeightMapParameter(MEMBER, AS) \
    MEMBER(enable, "有効", None, 0) \
    MEMBER(bias, "バイアス", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(distanceFalloff, "距離によるフォールオフ", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(heightFalloffMinHeight, "高さによるフォールオフ 最小高さ", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(heightFalloffDistance, "高さによるフォールオフ ボケ足", Float(0.0f, kHighestFloat, 0.001f), 0)
FX_DEFINE_RECORD(FxShadowHeightMapParameter)

// FxHeightMapParameter
#define FX_MEMBERS_FxHeightMapParameter(MEMBER, AS) \
    MEMBER(enable, "有効", None, 0) \
    MEMBER(enableMultiHeightmap, "画面分割時に独立させる", None, 0) \
    MEMBER(debugDrawFrustum, "フラスタム描画有効", None, 0) \
    MEMBER(reprojection, "reprojection", None, 0x800) \
    MEMBER(renderTargetWidth, "レンダーターゲット幅", Uint32(0u, 2048u, 128u), 0) \
    MEMBER(renderTargetHeight, "レンダーターゲット高さ", Uint32(0u, 2048u, 128u), 0) \
    MEMBER(referenceValue, "クリア値", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(heightScale, "高さスケール", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(fadeTime, "消失時間", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(colorMask, "変位による色影響度", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(viewMatrix, "viewMatrix", None, 0x800) \
    MEMBER(projMatrix, "projMatrix", None, 0x800)
FX_DEFINE_RECORD(FxHeightMapParameter)

// FxDirectionalRadialBlurParameter
#define FX_MEMBERS_FxDirectionalRadialBlurParameter(MEMBER, AS) \
    MEMBER(enable, "有効", None, 0) \
    AS(Vector3, center, "中心", Vector3(kLowestFloat, kHighestFloat, 0.001f), 0) \
    AS(Vector3, direction, "方向", Vector3(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(blurPowerMax, "ブラーの強さ最大", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(blurPowerMin, "ブラーの強さ最小", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(focusRange, "ブラーがかからない範囲", Float(0.0f, 1.0f, 0.001f), 0) \
    MEMBER(alphaSlope, "ブラーのα値スケール", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(sampleNum, "サンプル数", Sint32(1, 20, 1), 0)
FX_DEFINE_RECORD(FxDirectionalRadialBlurParameter)

// FxFXAAParameter
constexpr RflEnumValue kFxFXAAParameter_QualityTypeValues[] = {
    FX_ENUM_VALUE(FxFXAAParameter, QUALITY_LOW, "Low"),
    FX_ENUM_VALUE(FxFXAAParameter, QUALITY_MEDIUM, "Medium"),
    FX_ENUM_VALUE(FxFXAAParameter, QUALITY_HIGH, "High"),
    FX_ENUM_VALUE(FxFXAAParameter, QUALITY_COUNT, nullptr),
};
#define FX_ENUMS_FxFXAAParameter(ENUM) ENUM(FxFXAAParameter, QualityType)
#define FX_MEMBERS_FxFXAAParameter(MEMBER, AS) \
    MEMBER(qualityType, "品質", None, 0)
FX_DEFINE_RECORD_WITH_ENUMS(FxFXAAParameter)

// FxSMAAParameter
constexpr RflEnumValue kFxSMAAParameter_PresetValues[] = {
    FX_ENUM_VALUE(FxSMAAParameter, PRESET_SPEED, "速度優先"),
    FX_ENUM_VALUE(FxSMAAParameter, PRESET_QUALITY, "画質優先"),
};
constexpr RflEnumValue kFxSMAAParameter_TestModeValues[] = {
    FX_ENUM_VALUE(FxSMAAParameter, TEST_MODE_DISABLE, "disable"),
    FX_ENUM_VALUE(FxSMAAParameter, TEST_MODE_1, "test1"),
    FX_ENUM_VALUE(FxSMAAParameter, TEST_MODE_2, "test2"),
};
#define FX_ENUMS_FxSMAAParameter(ENUM) ENUM(FxSMAAParameter, Preset) ENUM(FxSMAAParameter, TestMode)
#define FX_MEMBERS_FxSMAAParameter(MEMBER, AS) \
    MEMBER(preset, "プリセット", None, 0) \
    MEMBER(testMode, "TestMode", None, 0x400)
FX_DEFINE_RECORD_WITH_ENUMS(FxSMAAParameter)

// FxDynamicResolutionParameter
constexpr RflEnumValue kFxDynamicResolutionParameter_ModeValues[] = {
    FX_ENUM_VALUE(FxDynamicResolutionParameter, DISABLE, "無効"),
    FX_ENUM_VALUE(FxDynamicResolutionParameter, ENABLE, "有効"),
    FX_ENUM_VALUE(FxDynamicResolutionParameter, FIXED_RESOLUTION, "固定の解像度"),
};
#define FX_ENUMS_FxDynamicResolutionParameter(ENUM) ENUM(FxDynamicResolutionParameter, Mode)
#define FX_MEMBERS_FxDynamicResolutionParameter(MEMBER, AS) \
    MEMBER(mode, "動的解像度モード", None, 0) \
    MEMBER(fixedResolutionRatio, "解像度：固定解像度モードのみ有効", Float(0.0f, 1.0f, 0.001f), 0) \
    MEMBER(minResolutionRatio, "最小解像度比", Float(0.0f, 1.0f, 0.001f), 0) \
    MEMBER(minTargetTimeDifference, "拡大用の目標時間との差", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(maxTargetTimeDifference, "縮小用の目標時間との差", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(increaseRate, "解像度の拡大率", Float(0.0f, 1.0f, 0.001f), 0) \
    MEMBER(decreaseRate, "解像度の縮小率", Float(0.0f, 1.0f, 0.001f), 0) \
    MEMBER(increaseMaxScaleDelta, "解像度の拡大最大変化率", Float(0.0f, 1.0f, 0.001f), 0) \
    MEMBER(decreaseMaxScaleDelta, "解像度の縮小最大変化率", Float(0.0f, 1.0f, 0.001f), 0) \
    MEMBER(debugSineFluctuation, "チェック用:強制的に時間経過に応じて解像度変化させる", None, 0)
FX_DEFINE_RECORD_WITH_ENUMS(FxDynamicResolutionParameter)

// FxCloudShadowParameter
#define FX_MEMBERS_FxCloudShadowParameter(MEMBER, AS) \
    MEMBER(enableShadow, "雲影有効化", None, 0) \
    MEMBER(shadowCoverage, "影を落とす範囲[m]", Sint32(0, 8192, 256), 0) \
    MEMBER(shadowValueMin, "雲の遮蔽最低値", Float(0.0f, 1.0f, 0.001f), 0)
FX_DEFINE_RECORD(FxCloudShadowParameter)

// FxDistanceFogParameter
#define FX_MEMBERS_FxDistanceFogParameter(MEMBER, AS) \
    MEMBER(enable, "Enable", None, 0) \
    AS(Vector3, color, "フォグカラー", Vector3(0.0f, 1.0f, 0.01f), 0) \
    MEMBER(intensity, "フォグカラー強度", Float(-50000.0f, 50000.0f, 0.1f), 0) \
    MEMBER(nearDist, "最近距離", Float(0.0f, 50000.0f, 0.1f), 0) \
    MEMBER(farDist, "最遠距離", Float(0.0f, 50000.0f, 0.1f), 0) \
    MEMBER(influence, "影響度", Float(0.0f, 1.0f, 0.01f), 0)
FX_DEFINE_RECORD(FxDistanceFogParameter)

// FxHeightFogParameter
#define FX_MEMBERS_FxHeightFogParameter(MEMBER, AS) \
    MEMBER(enable, "Enable", None, 0) \
    AS(Vector3, color, "フォグカラー", Vector3(0.0f, 1.0f, 0.01f), 0) \
    MEMBER(intensity, "フォグカラー強度", Float(-20.0f, 50000.0f, 0.1f), 0) \
    MEMBER(minHeight, "最小の高さ", Float(-50000.0f, 50000.0f, 0.1f), 0) \
    MEMBER(maxHeight, "最大の高さ", Float(-50000.0f, 50000.0f, 0.1f), 0) \
    MEMBER(nearDist, "最近距離", Float(0.0f, 50000.0f, 0.1f), 0) \
    MEMBER(farDist, "最遠距離", Float(0.0f, 50000.0f, 0.1f), 0) \
    MEMBER(influence, "影響度", Float(0.0f, 1.0f, 0.01f), 0)
FX_DEFINE_RECORD(FxHeightFogParameter)

// FxFogParameter
#define FX_MEMBERS_FxFogParameter(MEMBER, AS) \
    MEMBER(distanceFogParam, "距離フォグ", None, 0) \
    MEMBER(heightFogParam, "高さフォグ", None, 0)
FX_DEFINE_RECORD(FxFogParameter)

// FxDensityWindParameter
#define FX_MEMBERS_FxDensityWindParameter(MEMBER, AS) \
    MEMBER(windDir, "風向き[0 = 0,0,1]", Float(0.0f, 360.0f, 0.1f), 0) \
    MEMBER(windPower, "最大角度", Float(0.0f, 90.0f, 0.1f), 0) \
    MEMBER(windLenght, "風の波長", Float(0.1f, 1000.0f, 0.1f), 0) \
    MEMBER(windSpeed, "風の速度", Float(0.1f, 100.0f, 0.1f), 0) \
    MEMBER(windRalenght, "風のずれの波長", Float(0.1f, 1000.0f, 0.1f), 0) \
    MEMBER(windRaamp, "風のずれの強さ", Float(0.0f, 100.0f, 1.0f), 0) \
    MEMBER(windRalevel, "風のずれの段階", Float(1.0f, 100.0f, 1.0f), 0) \
    MEMBER(windRtpower, "戻り幅の割合", Float(-1.0f, 1.0f, 0.01f), 0)
FX_DEFINE_RECORD(FxDensityWindParameter)

// FxWindComputeDebugParameter
#define FX_MEMBERS_FxWindComputeDebugParameter(MEMBER, AS) \
    MEMBER(debugEnable, "バッファ表示", None, 0) \
    MEMBER(debugSpace, "空間表示", None, 0) \
    MEMBER(debugGlobal, "グローバル風を空間に表示", None, 0) \
    MEMBER(debugSpaceAll, "全空間表示", None, 0) \
    MEMBER(spaceIndex, "表示する空間の番号", Sint32(0, 31, 1), 0) \
    MEMBER(spaceThreshold, "空間表示する風の閾値", Float(0.0f, 1000.0f, 0.1f), 0) \
    MEMBER(min, "最小", Float(-100.0f, 100.0f, 0.1f), 0) \
    MEMBER(max, "最大", Float(-100.0f, 100.0f, 0.1f), 0)
FX_DEFINE_RECORD(FxWindComputeDebugParameter)

// FxWindComputeParameter
#define FX_MEMBERS_FxWindComputeParameter(MEMBER, AS) \
    MEMBER(enable, "有効", None, 0) \
    MEMBER(update, "更新", None, 0) \
    MEMBER(timeScale, "時間係数", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(decreaseRate, "減少率", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    AS(Vector3, globalWind, "風向き", Vector3(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(globalWindPower, "風の強さ", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(globalWindSpeed, "風揺れの速さ", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(globalWindOffset, "風揺れ戻り量", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    AS(Vector3, globalSecondWind, "2つ目風向き", Vector3(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(globalSecondWindPower, "2つ目風の強さ", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(globalSecondWindSpeed, "2つ目風揺れの速さ", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(globalSecondWindOffset, "2つ目風揺れ戻り量", Float(kLowestFloat, kHighestFloat, 0.001f), 0) \
    MEMBER(debugParam, "debugParam", None, 0)
FX_DEFINE_RECORD(FxWindComputeParameter)

// FxInteractionDebugParameter
#define FX_MEMBERS_FxInteractionDebugParameter(MEMBER, AS) \
    MEMBER(enable, "衝突バッファ表示有効", None, 0) \
    MEMBER(collisionEnable, "衝突空間表示有効", None, 0) \
    MEMBER(threshold, "空間表示する閾値", Float(0.0f, 1000.0f, 0.1f), 0)
FX_DEFINE_RECORD(FxInteractionDebugParameter)

// FxInteractionParameter
#define FX_MEMBERS_FxInteractionParameter(MEMBER, AS) \
    MEMBER(enable, "衝突有効", None, 0) \
    MEMBER(power, "強度係数", Float(0.0f, 16.0f, 0.01f), 0) \
    MEMBER(decrease, "減少値", Float(0.0f, 10.0f, 0.01f), 0) \
    MEMBER(timeScale, "時間係数", Float(0.0f, 2.0f, 0.01f), 0) \
    MEMBER(debug, "debug", None, 0)
FX_DEFINE_RECORD(FxInteractionParameter)

// FxGpuEnvironmentParameter
#define FX_MEMBERS_FxGpuEnvironmentParameter(MEMBER, AS) \
    MEMBER(interaction, "衝突設定", None, 0)
FX_DEFINE_RECORD(FxGpuEnvironmentParameter)

// FxTerrainMaterialBlendingParameter
#define FX_MEMBERS_FxTerrainMaterialBlendingParameter(MEMBER, AS) \
    MEMBER(enable, "ブレンドを有効", None, 0) \
    MEMBER(blendOffset, "ブレンドオフセット", Float(0.0f, 1.0f, 0.001f), 0) \
    MEMBER(blendLength, "ブレンド幅", Float(0.0f, 1.0f, 0.001f), 0) \
    MEMBER(blendPower, "ブレンド強度", Float(0.0f, 10.0f, 0.001f), 0) \
    MEMBER(blendHightPower, "ハイトブレンド強度", Float(0.0f, 1.0f, 0.001f), 0)
FX_DEFINE_RECORD(FxTerrainMaterialBlendingParameter)

// Every record in the registries, in the order they are linked.
#define FX_REGISTERED_RECORDS(RECORD) \
    RECORD(DebugScreenOption) \
    RECORD(GlobalUserParamOption) \
    RECORD(FxRenderOption) \
    RECORD(FxSGGIParameter) \
    RECORD(FxRLRParameter) \
    RECORD(FxPlanarReflectionParameter) \
    RECORD(FxBloomParameter) \
    RECORD(FxManualExposureParameter) \
    RECORD(FxAutoExposureParameter) \
    RECORD(FxCameraControlParameter) \
    RECORD(FxToneMapParameterFilmic) \
    RECORD(FxToneMapParameterGT) \
    RECORD(FxToneMapParameter) \
    RECORD(FxColorContrastParameter) \
    RECORD(FxLightScatteringParameter) \
    RECORD(FxDOFParameter) \
    RECORD(FxShadowMapParameter) \
    RECORD(FxSSAO_Parameter) \
    RECORD(FxHBAO_Parameter) \
    RECORD(FxSSS_Parameter) \
    RECORD(FxSSAOParameter) \
    RECORD(FxSHLightFieldParameter) \
    RECORD(FxScreenBlurParameter) \
    RECORD(FxOcclusionCapsuleParameter) \
    RECORD(FxEffectParameter) \
    RECORD(FxScreenSpaceGodrayParameter) \
    RECORD(FxGodrayParameter) \
    RECORD(FxHeatHazeParameter) \
    RECORD(FxSunPosAngle) \
    RECORD(FxSunPosEarth) \
    RECORD(FxSun) \
    RECORD(FxScatteringSkyNight) \
    RECORD(FxScatteringSky) \
    RECORD(FxCloudBlendParameter) \
    RECORD(FxCloudParameter) \
    RECORD(FxCrepuscularRay) \
    RECORD(FxManualHeightFog) \
    RECORD(FxHeightFog) \
    RECORD(FxAtmosphereParameter) \
    RECORD(FxSceneEnvironmentParameter) \
    RECORD(FxTAAParameter) \
    RECORD(FxLODParameter) \
    RECORD(FxDensityLodParameter) \
    RECORD(FxDensityDebugParameter) \
    RECORD(FxDensityParameter) \
    RECORD(FxChromaticAberrationParameter) \
    RECORD(FxVfImageCircleParameter) \
    RECORD(FxVfLineParameter) \
    RECORD(FxVfDepthParameter) \
    RECORD(FxVignetteParameter) \
    RECORD(FxColorAccessibilityFilterParameter) \
    RECORD(VadrelFxParameter) \
    RECORD(FxRenderTargetSetting) \
    RECORD(FxAntiAliasing) \
    RECORD(FxDetailParameter) \
    RECORD(VadrelFxSceneConfig) \
    RECORD(StageCommonParameter) \
    RECORD(StageCameraParameter) \
    RECORD(StageTerrainPrecisionParameter) \
    RECORD(StageTerrainMaterialParameter) \
    RECORD(StageTerrainParameter) \
    RECORD(StageConfig) \
    RECORD(VadrelFxSceneData) \
    RECORD(FxPlanarProjectionShadowParameter) \
    RECORD(FxShadowHeightMapParameter) \
    RECORD(FxHeightMapParameter) \
    RECORD(FxDirectionalRadialBlurParameter) \
    RECORD(FxFXAAParameter) \
    RECORD(FxSMAAParameter) \
    RECORD(FxDynamicResolutionParameter) \
    RECORD(FxCloudShadowParameter) \
    RECORD(FxDistanceFogParameter) \
    RECORD(FxHeightFogParameter) \
    RECORD(FxFogParameter) \
    RECORD(FxDensityWindParameter) \
    RECORD(FxWindComputeDebugParameter) \
    RECORD(FxWindComputeParameter) \
    RECORD(FxInteractionDebugParameter) \
    RECORD(FxInteractionParameter) \
    RECORD(FxGpuEnvironmentParameter) \
    RECORD(FxTerrainMaterialBlendingParameter)

#define FX_REGISTER(R)                                                                                   \
    constexpr RflTypeInfo k##R##Info{#R, #R, &ConstructFxRecord<R>, nullptr, nullptr, sizeof(R)}; \
    const RflClassRegistration g##R##Registration(k##R##Record, k##R##Info);
FX_REGISTERED_RECORDS(FX_REGISTER)

}  // namespace

#define FX_DEFINE_GET_RFL_CLASS(R) \
    const RflTypeRecord& R::GetRflClass() { return k##R##Record; }
FX_REGISTERED_RECORDS(FX_DEFINE_GET_RFL_CLASS)

}  // namespace rk::vadrel
