#include <cstddef>
#include <limits>
#include <new>

#include "engine/core/reflection/rfl_attributes.h"
#include "engine/core/reflection/rfl_registry_filler.h"
#include "engine/core/reflection/rfl_type_code.h"
#include "engine/core/reflection/rfl_type_info.h"
#include "engine/core/reflection/rfl_type_record.h"
#include "engine/render/fx/vadrel_fx_parameter.h"

// The reflection records of the FX parameter records: names, sizes, enum tables, members with
// their flags, captions and ranges. The parameter files, the XML writer and the property
// editor find them by name. Everything but the registrations is constant data, so nothing
// here runs at start-up beyond linking the records into the registries.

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
using rk::fnd::RflMemberRecord;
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

constexpr RflEnumValue kDebugScreenOption_ChannelModeValues[] = {
    {0, "CHANNELMODE_RGB", "RGB", 0},
    {1, "CHANNELMODE_RRR", "R", 0},
    {2, "CHANNELMODE_GGG", "G", 0},
    {3, "CHANNELMODE_BBB", "B", 0},
    {4, "CHANNELMODE_AAA", "A", 0},
    {5, "CHANNELMODE_RG", "RG", 0},
    {6, "CHANNELMODE_BA", "BA", 0},
};
constexpr RflEnumValue kDebugScreenOption_DebugScreenTypeValues[] = {
    {0, "DEBUG_SCREEN_GBUFFER0", "GBuffer0", 0},
    {1, "DEBUG_SCREEN_GBUFFER1", "GBuffer1", 0},
    {2, "DEBUG_SCREEN_GBUFFER2", "GBuffer2", 0},
    {3, "DEBUG_SCREEN_GBUFFER3", "GBuffer3", 0},
    {4, "DEBUG_SCREEN_DEPTHBUFFER", "DepthBuffer", 0},
    {5, "DEBUG_SCREEN_CSM0", "カスケード0", 0},
    {6, "DEBUG_SCREEN_CSM1", "カスケード1", 0},
    {7, "DEBUG_SCREEN_CSM2", "カスケード2", 0},
    {8, "DEBUG_SCREEN_CSM3", "カスケード3", 0},
    {9, "DEBUG_SCREEN_HDR", "HDRバッファ", 0},
    {10, "DEBUG_SCREEN_BLOOM", "ブルーム", 0},
    {11, "DEBUG_SCREEN_RLR", "RLR", 0},
    {12, "DEBUG_SCREEN_GODRAY", "ゴッドレイ", 0},
    {13, "DEBUG_SCREEN_SSAO", "SSAO", 0},
    {14, "DEBUG_SCREEN_CSM_CACHE0", nullptr, 0},
    {15, "DEBUG_SCREEN_CSM_CACHE1", nullptr, 0},
    {16, "DEBUG_SCREEN_CSM_CACHE2", nullptr, 0},
    {17, "DEBUG_SCREEN_CSM_CACHE3", nullptr, 0},
    {18, "DEBUG_SCREEN_CSM_CACHE4", nullptr, 0},
    {19, "DEBUG_SCREEN_CSM_CACHE5", nullptr, 0},
    {20, "DEBUG_SCREEN_CUSTOM0", "プログラムカスタム0", 0},
    {21, "DEBUG_SCREEN_CUSTOM1", "プログラムカスタム1", 0},
    {22, "DEBUG_SCREEN_CUSTOM2", "プログラムカスタム2", 0},
    {23, "DEBUG_SCREEN_CUSTOM3", "プログラムカスタム3", 0},
};
constexpr RflEnumValue kDebugScreenOption_ErrorCheckTypeValues[] = {
    {0, "ERROR_CHECK_NONE", "エラーチェックしない", 0},
    {1, "ERROR_CHECK_NAN", "NANチェック", 0},
    {2, "ERROR_CHECK_ALBEDO", "Albedoチェック", 0},
    {3, "ERROR_CHECK_NORMAL", "Normalチェック", 0},
};
constexpr RflEnumValue kDebugScreenOption_VisualizeModeValues[] = {
    {0, "DEFAULT", nullptr, 0},
    {1, "HEATMAP_TYPE0", nullptr, 0},
    {2, "HEATMAP_TYPE1", nullptr, 0},
    {3, "HEATMAP_TYPE2", nullptr, 0},
    {4, "VECTOR2D_TYPE0", nullptr, 0},
    {5, "VECTOR2D_TYPE1", nullptr, 0},
    {6, "VECTOR2D_TYPE2", nullptr, 0},
};
constexpr RflEnumRecord kDebugScreenOptionEnums[] = {
    {"ChannelMode", kDebugScreenOption_ChannelModeValues, 7},
    {"DebugScreenType", kDebugScreenOption_DebugScreenTypeValues, 24},
    {"ErrorCheckType", kDebugScreenOption_ErrorCheckTypeValues, 4},
    {"VisualizeMode", kDebugScreenOption_VisualizeModeValues, 7},
};
constexpr CaptionAttribute kDebugScreenOptionCaptions[] = {
    {"enable"},
    {"フルスクリーン"},
    {"カラーチャンネルタイプ"},
    {"最小"},
    {"最大"},
    {"renderTargetType"},
    {"depthTargetType"},
    {"スクリーンタイプ"},
    {"エラーチェック"},
    {"可視化モード"},
};
constexpr RangeFloat kDebugScreenOptionRangeFloats[] = {
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
};
constexpr RangeSint32 kDebugScreenOptionRangeSint32s[] = {
    {kLowestSint32, kHighestSint32, 1},
    {kLowestSint32, kHighestSint32, 1},
};
constexpr RflAttribute kDebugScreenOptionAttributeEntries[] = {
    {"Caption", {&kDebugScreenOptionCaptions[0], &kCaptionAttributeRecord}},
    {"Caption", {&kDebugScreenOptionCaptions[1], &kCaptionAttributeRecord}},
    {"Caption", {&kDebugScreenOptionCaptions[2], &kCaptionAttributeRecord}},
    {"Caption", {&kDebugScreenOptionCaptions[3], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kDebugScreenOptionRangeFloats[0], &kRangeFloatRecord}},
    {"Caption", {&kDebugScreenOptionCaptions[4], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kDebugScreenOptionRangeFloats[1], &kRangeFloatRecord}},
    {"Caption", {&kDebugScreenOptionCaptions[5], &kCaptionAttributeRecord}},
    {"RangeSint32", {&kDebugScreenOptionRangeSint32s[0], &kRangeSint32Record}},
    {"Caption", {&kDebugScreenOptionCaptions[6], &kCaptionAttributeRecord}},
    {"RangeSint32", {&kDebugScreenOptionRangeSint32s[1], &kRangeSint32Record}},
    {"Caption", {&kDebugScreenOptionCaptions[7], &kCaptionAttributeRecord}},
    {"Caption", {&kDebugScreenOptionCaptions[8], &kCaptionAttributeRecord}},
    {"Caption", {&kDebugScreenOptionCaptions[9], &kCaptionAttributeRecord}},
};
constexpr RflAttributeList kDebugScreenOptionAttributes[] = {
    {&kDebugScreenOptionAttributeEntries[0], 1},
    {&kDebugScreenOptionAttributeEntries[1], 1},
    {&kDebugScreenOptionAttributeEntries[2], 1},
    {&kDebugScreenOptionAttributeEntries[3], 2},
    {&kDebugScreenOptionAttributeEntries[5], 2},
    {&kDebugScreenOptionAttributeEntries[7], 2},
    {&kDebugScreenOptionAttributeEntries[9], 2},
    {&kDebugScreenOptionAttributeEntries[11], 1},
    {&kDebugScreenOptionAttributeEntries[12], 1},
    {&kDebugScreenOptionAttributeEntries[13], 1},
};
constexpr RflMemberRecord kDebugScreenOptionMembers[] = {
    {"enable", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(DebugScreenOption, enable), &kDebugScreenOptionAttributes[0]},
    {"fullScreen", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(DebugScreenOption, fullScreen), &kDebugScreenOptionAttributes[1]},
    {"channelMode", nullptr, &kDebugScreenOptionEnums[0], RflType::kEnum, RflType::kSint8, 0, 0x0, offsetof(DebugScreenOption, channelMode), &kDebugScreenOptionAttributes[2]},
    {"min", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(DebugScreenOption, min), &kDebugScreenOptionAttributes[3]},
    {"max", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(DebugScreenOption, max), &kDebugScreenOptionAttributes[4]},
    {"renderTargetType", nullptr, nullptr, RflType::kSint32, 0, 0, 0xc00, offsetof(DebugScreenOption, renderTargetType), &kDebugScreenOptionAttributes[5]},
    {"depthTargetType", nullptr, nullptr, RflType::kSint32, 0, 0, 0xc00, offsetof(DebugScreenOption, depthTargetType), &kDebugScreenOptionAttributes[6]},
    {"screenType", nullptr, &kDebugScreenOptionEnums[1], RflType::kEnum, RflType::kSint8, 0, 0x0, offsetof(DebugScreenOption, screenType), &kDebugScreenOptionAttributes[7]},
    {"errorCheck", nullptr, &kDebugScreenOptionEnums[2], RflType::kEnum, RflType::kSint8, 0, 0x0, offsetof(DebugScreenOption, errorCheck), &kDebugScreenOptionAttributes[8]},
    {"visualizeMode", nullptr, &kDebugScreenOptionEnums[3], RflType::kEnum, RflType::kSint8, 0, 0x0, offsetof(DebugScreenOption, visualizeMode), &kDebugScreenOptionAttributes[9]},
};
constexpr RflTypeRecord kDebugScreenOptionRecord{"DebugScreenOption", nullptr, sizeof(DebugScreenOption), kDebugScreenOptionEnums, 4, kDebugScreenOptionMembers, 10, nullptr, nullptr};

constexpr CaptionAttribute kGlobalUserParamOptionCaptions[] = {
    {"enable"},
    {"value"},
};
constexpr RangeVector4 kGlobalUserParamOptionRangeVector4s[] = {
    {{kLowestFloat, kLowestFloat, kLowestFloat, kLowestFloat}, {kHighestFloat, kHighestFloat, kHighestFloat, kHighestFloat}, {0.001f, 0.001f, 0.001f, 0.001f}},
};
constexpr RflAttribute kGlobalUserParamOptionAttributeEntries[] = {
    {"Caption", {&kGlobalUserParamOptionCaptions[0], &kCaptionAttributeRecord}},
    {"Caption", {&kGlobalUserParamOptionCaptions[1], &kCaptionAttributeRecord}},
    {"RangeVector4", {&kGlobalUserParamOptionRangeVector4s[0], &kRangeVector4Record}},
};
constexpr RflAttributeList kGlobalUserParamOptionAttributes[] = {
    {&kGlobalUserParamOptionAttributeEntries[0], 1},
    {&kGlobalUserParamOptionAttributeEntries[1], 2},
};
constexpr RflMemberRecord kGlobalUserParamOptionMembers[] = {
    {"enable", nullptr, nullptr, RflType::kBool, 0, 0, 0x400, offsetof(GlobalUserParamOption, enable), &kGlobalUserParamOptionAttributes[0]},
    {"value", nullptr, nullptr, RflType::kVector4, 0, 0, 0x0, offsetof(GlobalUserParamOption, value), &kGlobalUserParamOptionAttributes[1]},
};
constexpr RflTypeRecord kGlobalUserParamOptionRecord{"GlobalUserParamOption", nullptr, sizeof(GlobalUserParamOption), nullptr, 0, kGlobalUserParamOptionMembers, 2, nullptr, nullptr};

constexpr RflEnumValue kFxRenderOption_DebugViewTypeValues[] = {
    {0, "DEBUG_VIEW_DEFAULT", "通常表示", 0},
    {1, "DEBUG_VIEW_DIR_DIFFUSE", "DirectionalDiffuse結果", 0},
    {2, "DEBUG_VIEW_DIR_SPECULAR", "DirectionalSpecular結果", 0},
    {3, "DEBUG_VIEW_AMB_DIFFUSE", "AmbientDiffuse結果", 0},
    {4, "DEBUG_VIEW_AMB_SPECULAR", "AmbientSpecular結果", 0},
    {5, "DEBUG_VIEW_ONLY_IBL", "IBLのみ", 0},
    {6, "DEBUG_VIEW_ONLY_IBL_SURF_NORMAL", "法線マップを無視したIBLのみ", 0},
    {7, "DEBUG_VIEW_SHADOW", "Shadow,Occlusion結果", 0},
    {8, "DEBUG_VIEW_WHITE_ALBEDO", "WhiteAlbedo", 0},
    {9, "DEBUG_VIEW_WHITE_ALBEDO_NO_AO", "AOマップを無視したWhiteAlbedo", 0},
    {10, "DEBUG_VIEW_USER0", "USER0", 0},
    {11, "DEBUG_VIEW_USER1", "USER1", 0},
    {12, "DEBUG_VIEW_USER2", "USER2", 0},
    {13, "DEBUG_VIEW_USER3", "USER3", 0},
    {14, "DEBUG_VIEW_ALBEDO", "ALBEDO", 0},
    {15, "DEBUG_VIEW_ALBEDO_CHECK_OUTLIER", "ALBEDO_CHECK_OUTLIER", 0},
    {16, "DEBUG_VIEW_OPACITY", "OPACITY", 0},
    {17, "DEBUG_VIEW_NORMAL", "NORMAL", 0},
    {18, "DEBUG_VIEW_ROUGHNESS", "ROUGHNESS", 0},
    {19, "DEBUG_VIEW_AMBIENT", "AMBIENT", 0},
    {20, "DEBUG_VIEW_CAVITY", "CAVITY", 0},
    {21, "DEBUG_VIEW_REFLECTANCE", "REFLECTANCE", 0},
    {22, "DEBUG_VIEW_METALLIC", "METALLIC", 0},
    {23, "DEBUG_VIEW_LOCAL_LIGHT", "LOCAL_LIGHT", 0},
    {24, "DEBUG_VIEW_SCATTERING_FEX", "SCATTERING_Fex", 0},
    {25, "DEBUG_VIEW_SCATTERING_LIN", "SCATTERING_Lin", 0},
    {26, "DEBUG_VIEW_SSAO", "SSAO", 0},
    {27, "DEBUG_VIEW_RLR", "RLR", 0},
    {28, "DEBUG_VIEW_IBL_DIFFUSE", "IBL_DIFFUSE", 0},
    {29, "DEBUG_VIEW_IBL_SPECULAR", "IBL_SPECULAR", 0},
    {30, "DEBUG_VIEW_ENV_BRDF", "ENV_BRDF", 0},
    {31, "DEBUG_VIEW_WORLD_POSITION", "WORLD_POSITION", 0},
    {32, "DEBUG_VIEW_SHADING_MODEL_ID", "SHADING_MODEL_ID", 0},
    {33, "DEBUG_VIEW_IBL_CAPTURE", "IblCapture時に、特定の深度に対してアルファを塗る", 0},
    {34, "DEBUG_VIEW_IBL_SKY_TERRAIN", "SkyとTerrainのみ撮影", 0},
    {35, "DEBUG_VIEW_WRITE_DEPTH_TO_ALPHA", "深度をアルファに書き込む", 0},
    {36, "DEBUG_VIEW_COUNT", nullptr, 0},
    {36, "DEBUG_VIEW_INVALID", nullptr, 0},
};
constexpr RflEnumValue kFxRenderOption_LocalLightCullingTypeValues[] = {
    {0, "LOCAL_LIGHT_CULLING_TYPE_NONE", "なし", 0},
    {1, "LOCAL_LIGHT_CULLING_TYPE_CPU_TILE", "CPU タイルカリング", 0},
    {2, "LOCAL_LIGHT_CULLING_TYPE_GPU_TILE", "GPU タイルカリング", 0},
    {3, "LOCAL_LIGHT_CULLING_TYPE_GPU_CLUSTER", nullptr, 0},
    {4, "LOCAL_LIGHT_CULLING_TYPE_COUNT", nullptr, 0},
    {0, "LOCAL_LIGHT_CULLING_TYPE_DEFAULT", nullptr, 0},
};
constexpr RflEnumValue kFxRenderOption_TextureViewTypeValues[] = {
    {0, "TEXTURE_VIEW_NONE", nullptr, 0},
    {1, "TEXTURE_VIEW_DEPTH", nullptr, 0},
    {2, "TEXTURE_VIEW_BLOOM_POWER", nullptr, 0},
    {3, "TEXTURE_VIEW_BLOOM_BRIGHT", nullptr, 0},
    {4, "TEXTURE_VIEW_BLOOM_FINAL", nullptr, 0},
    {5, "TEXTURE_VIEW_GLARE", nullptr, 0},
    {6, "TEXTURE_VIEW_LUMINANCE", nullptr, 0},
    {7, "TEXTURE_VIEW_DOF_BOKEH", nullptr, 0},
    {8, "TEXTURE_VIEW_DOF_BOKEH_NEAR", nullptr, 0},
    {9, "TEXTURE_VIEW_SSAO_SOURCE", nullptr, 0},
    {10, "TEXTURE_VIEW_DOWNSAMPLE", nullptr, 0},
    {11, "TEXTURE_VIEW_COUNT", nullptr, 0},
};
constexpr RflEnumValue kFxRenderOption_AmbientSpecularTypeValues[] = {
    {0, "AMBIENT_SPECULAR_NONE", "なし", 0},
    {1, "AMBIENT_SPECULAR_SG", "SG", 0},
    {2, "AMBIENT_SPECULAR_IBL", "IBL", 0},
    {3, "AMBIENT_SPECULAR_BLEND", "SGとIBLのブレンド", 0},
};
constexpr RflEnumValue kFxRenderOption_DebugScreenViewValues[] = {
    {0, "DEBUG_SCREEN_VIEW_DEFAULT", "個別操作", 0},
    {1, "DEBUG_SCREEN_VIEW_ALL_ENABLE", "全部ON", 0},
    {2, "DEBUG_SCREEN_VIEW_ALL_DISABLE", "全部OFF", 0},
};
constexpr RflEnumRecord kFxRenderOptionEnums[] = {
    {"DebugViewType", kFxRenderOption_DebugViewTypeValues, 38},
    {"LocalLightCullingType", kFxRenderOption_LocalLightCullingTypeValues, 6},
    {"TextureViewType", kFxRenderOption_TextureViewTypeValues, 12},
    {"AmbientSpecularType", kFxRenderOption_AmbientSpecularTypeValues, 4},
    {"DebugScreenView", kFxRenderOption_DebugScreenViewValues, 3},
};
constexpr CaptionAttribute kFxRenderOptionCaptions[] = {
    {"デバッグ表示"},
    {"RenderTargetをクリア"},
    {"IBLProbeのBoxを表示する"},
    {"平行光源有効"},
    {"点光源有効"},
    {"歪みエフェクトを使うか"},
    {"LocalLightCullingType"},
    {"LocalLightの輝度スケール"},
    {"影内IBL減衰度"},
    {"描画に使うIBLProbeの最大数"},
    {"[DEBUG] LocalLight表示"},
    {"[DEBUG] バッファ表示"},
    {"[DEBUG] バッファ表示を出力"},
    {"debugScreenshotResolutionHeight"},
    {"[DEBUG]デプス出力時の near"},
    {"[DEBUG]デプス出力時の far"},
    {"[DEBUG] 影内スペキュラタイプ"},
    {"[DEBUG] SG GITexture V2を使う"},
    {"[DEBUG] DebugScreen"},
    {"[DEBUG] DebugScreen表示"},
    {"enableMSAA"},
    {"[FrustumCulling] Frustum表示"},
    {"[FrustumCulling] Frustum位置固定"},
    {"[FrustumCulling] 表示グループインデックス"},
    {"[OcclusionCulling] Occluder表示"},
    {"[OcclusionCulling] Occluderの最大頂点数"},
    {"[DEBUG]ユーザーパラメータ"},
};
constexpr RangeFloat kFxRenderOptionRangeFloats[] = {
    {kLowestFloat, kHighestFloat, 0.001f},
    {0.0f, 1.0f, 0.001f},
    {0.01f, kHighestFloat, 0.001f},
    {1.0f, kHighestFloat, 0.001f},
};
constexpr RangeSint32 kFxRenderOptionRangeSint32s[] = {
    {0, 24, 1},
    {kLowestSint32, kHighestSint32, 1},
    {0, 31, 1},
    {0, kHighestSint32, 1},
};
constexpr RflAttribute kFxRenderOptionAttributeEntries[] = {
    {"Caption", {&kFxRenderOptionCaptions[0], &kCaptionAttributeRecord}},
    {"Caption", {&kFxRenderOptionCaptions[1], &kCaptionAttributeRecord}},
    {"Caption", {&kFxRenderOptionCaptions[2], &kCaptionAttributeRecord}},
    {"Caption", {&kFxRenderOptionCaptions[3], &kCaptionAttributeRecord}},
    {"Caption", {&kFxRenderOptionCaptions[4], &kCaptionAttributeRecord}},
    {"Caption", {&kFxRenderOptionCaptions[5], &kCaptionAttributeRecord}},
    {"Caption", {&kFxRenderOptionCaptions[6], &kCaptionAttributeRecord}},
    {"Caption", {&kFxRenderOptionCaptions[7], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxRenderOptionRangeFloats[0], &kRangeFloatRecord}},
    {"Caption", {&kFxRenderOptionCaptions[8], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxRenderOptionRangeFloats[1], &kRangeFloatRecord}},
    {"Caption", {&kFxRenderOptionCaptions[9], &kCaptionAttributeRecord}},
    {"RangeSint32", {&kFxRenderOptionRangeSint32s[0], &kRangeSint32Record}},
    {"Caption", {&kFxRenderOptionCaptions[10], &kCaptionAttributeRecord}},
    {"Caption", {&kFxRenderOptionCaptions[11], &kCaptionAttributeRecord}},
    {"Caption", {&kFxRenderOptionCaptions[12], &kCaptionAttributeRecord}},
    {"Caption", {&kFxRenderOptionCaptions[13], &kCaptionAttributeRecord}},
    {"RangeSint32", {&kFxRenderOptionRangeSint32s[1], &kRangeSint32Record}},
    {"Caption", {&kFxRenderOptionCaptions[14], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxRenderOptionRangeFloats[2], &kRangeFloatRecord}},
    {"Caption", {&kFxRenderOptionCaptions[15], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxRenderOptionRangeFloats[3], &kRangeFloatRecord}},
    {"Caption", {&kFxRenderOptionCaptions[16], &kCaptionAttributeRecord}},
    {"Caption", {&kFxRenderOptionCaptions[17], &kCaptionAttributeRecord}},
    {"Caption", {&kFxRenderOptionCaptions[18], &kCaptionAttributeRecord}},
    {"Caption", {&kFxRenderOptionCaptions[19], &kCaptionAttributeRecord}},
    {"Caption", {&kFxRenderOptionCaptions[20], &kCaptionAttributeRecord}},
    {"Caption", {&kFxRenderOptionCaptions[21], &kCaptionAttributeRecord}},
    {"Caption", {&kFxRenderOptionCaptions[22], &kCaptionAttributeRecord}},
    {"Caption", {&kFxRenderOptionCaptions[23], &kCaptionAttributeRecord}},
    {"RangeSint32", {&kFxRenderOptionRangeSint32s[2], &kRangeSint32Record}},
    {"Caption", {&kFxRenderOptionCaptions[24], &kCaptionAttributeRecord}},
    {"Caption", {&kFxRenderOptionCaptions[25], &kCaptionAttributeRecord}},
    {"RangeSint32", {&kFxRenderOptionRangeSint32s[3], &kRangeSint32Record}},
    {"Caption", {&kFxRenderOptionCaptions[26], &kCaptionAttributeRecord}},
};
constexpr RflAttributeList kFxRenderOptionAttributes[] = {
    {&kFxRenderOptionAttributeEntries[0], 1},
    {&kFxRenderOptionAttributeEntries[1], 1},
    {&kFxRenderOptionAttributeEntries[2], 1},
    {&kFxRenderOptionAttributeEntries[3], 1},
    {&kFxRenderOptionAttributeEntries[4], 1},
    {&kFxRenderOptionAttributeEntries[5], 1},
    {&kFxRenderOptionAttributeEntries[6], 1},
    {&kFxRenderOptionAttributeEntries[7], 2},
    {&kFxRenderOptionAttributeEntries[9], 2},
    {&kFxRenderOptionAttributeEntries[11], 2},
    {&kFxRenderOptionAttributeEntries[13], 1},
    {&kFxRenderOptionAttributeEntries[14], 1},
    {&kFxRenderOptionAttributeEntries[15], 1},
    {&kFxRenderOptionAttributeEntries[16], 2},
    {&kFxRenderOptionAttributeEntries[18], 2},
    {&kFxRenderOptionAttributeEntries[20], 2},
    {&kFxRenderOptionAttributeEntries[22], 1},
    {&kFxRenderOptionAttributeEntries[23], 1},
    {&kFxRenderOptionAttributeEntries[24], 1},
    {&kFxRenderOptionAttributeEntries[25], 1},
    {&kFxRenderOptionAttributeEntries[26], 1},
    {&kFxRenderOptionAttributeEntries[27], 1},
    {&kFxRenderOptionAttributeEntries[28], 1},
    {&kFxRenderOptionAttributeEntries[29], 2},
    {&kFxRenderOptionAttributeEntries[31], 1},
    {&kFxRenderOptionAttributeEntries[32], 2},
    {&kFxRenderOptionAttributeEntries[34], 1},
};
constexpr RflMemberRecord kFxRenderOptionMembers[] = {
    {"debugViewType", nullptr, &kFxRenderOptionEnums[0], RflType::kEnum, RflType::kSint8, 0, 0x0, offsetof(FxRenderOption, debugViewType), &kFxRenderOptionAttributes[0]},
    {"clearRenderTarget", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxRenderOption, clearRenderTarget), &kFxRenderOptionAttributes[1]},
    {"enableDrawCubeProbe", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxRenderOption, enableDrawCubeProbe), &kFxRenderOptionAttributes[2]},
    {"enableDirectionalLight", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxRenderOption, enableDirectionalLight), &kFxRenderOptionAttributes[3]},
    {"enablePointLight", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxRenderOption, enablePointLight), &kFxRenderOptionAttributes[4]},
    {"enableEffectDeformation", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxRenderOption, enableEffectDeformation), &kFxRenderOptionAttributes[5]},
    {"localLightCullingType", nullptr, &kFxRenderOptionEnums[1], RflType::kEnum, RflType::kSint8, 0, 0x0, offsetof(FxRenderOption, localLightCullingType), &kFxRenderOptionAttributes[6]},
    {"localLightScale", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxRenderOption, localLightScale), &kFxRenderOptionAttributes[7]},
    {"shadowIBLAttenuation", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxRenderOption, shadowIBLAttenuation), &kFxRenderOptionAttributes[8]},
    {"maxCubeProbe", nullptr, nullptr, RflType::kSint32, 0, 0, 0x0, offsetof(FxRenderOption, maxCubeProbe), &kFxRenderOptionAttributes[9]},
    {"debugEnableDrawLocalLight", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxRenderOption, debugEnableDrawLocalLight), &kFxRenderOptionAttributes[10]},
    {"debugTextureViewType", nullptr, &kFxRenderOptionEnums[2], RflType::kEnum, RflType::kSint8, 0, 0x0, offsetof(FxRenderOption, debugTextureViewType), &kFxRenderOptionAttributes[11]},
    {"debugEnableOutputTextureView", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxRenderOption, debugEnableOutputTextureView), &kFxRenderOptionAttributes[12]},
    {"debugScreenshotResolutionHeight", nullptr, nullptr, RflType::kSint32, 0, 0, 0xc00, offsetof(FxRenderOption, debugScreenshotResolutionHeight), &kFxRenderOptionAttributes[13]},
    {"debugScreenshotDepthNear", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxRenderOption, debugScreenshotDepthNear), &kFxRenderOptionAttributes[14]},
    {"debugScreenshotDepthFar", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxRenderOption, debugScreenshotDepthFar), &kFxRenderOptionAttributes[15]},
    {"debugAmbientSpecularType", nullptr, &kFxRenderOptionEnums[3], RflType::kEnum, RflType::kSint8, 0, 0x0, offsetof(FxRenderOption, debugAmbientSpecularType), &kFxRenderOptionAttributes[16]},
    {"debugEnableSGGIVer2nd", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxRenderOption, debugEnableSGGIVer2nd), &kFxRenderOptionAttributes[17]},
    {"debugScreen", &kDebugScreenOptionRecord, nullptr, RflType::kStruct, 0, 16, 0x0, offsetof(FxRenderOption, debugScreen), &kFxRenderOptionAttributes[18]},
    {"debugScreenView", nullptr, &kFxRenderOptionEnums[4], RflType::kEnum, RflType::kSint8, 0, 0x0, offsetof(FxRenderOption, debugScreenView), &kFxRenderOptionAttributes[19]},
    {"enableMSAA", nullptr, nullptr, RflType::kBool, 0, 0, 0xc00, offsetof(FxRenderOption, enableMSAA), &kFxRenderOptionAttributes[20]},
    {"debugEnableDrawFrustumCullFrustum", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxRenderOption, debugEnableDrawFrustumCullFrustum), &kFxRenderOptionAttributes[21]},
    {"debugEnableFixFrustumCullFrustum", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxRenderOption, debugEnableFixFrustumCullFrustum), &kFxRenderOptionAttributes[22]},
    {"debugDrawFrustumCullGroupSettingIndex", nullptr, nullptr, RflType::kSint32, 0, 0, 0x0, offsetof(FxRenderOption, debugDrawFrustumCullGroupSettingIndex), &kFxRenderOptionAttributes[23]},
    {"debugEnableOcclusionCullingView", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxRenderOption, debugEnableOcclusionCullingView), &kFxRenderOptionAttributes[24]},
    {"debugOccluderVertThreshold", nullptr, nullptr, RflType::kSint32, 0, 0, 0x0, offsetof(FxRenderOption, debugOccluderVertThreshold), &kFxRenderOptionAttributes[25]},
    {"globalUserParam", &kGlobalUserParamOptionRecord, nullptr, RflType::kStruct, 0, 4, 0x0, offsetof(FxRenderOption, globalUserParam), &kFxRenderOptionAttributes[26]},
};
constexpr RflTypeRecord kFxRenderOptionRecord{"FxRenderOption", nullptr, sizeof(FxRenderOption), kFxRenderOptionEnums, 5, kFxRenderOptionMembers, 27, nullptr, nullptr};

constexpr CaptionAttribute kFxSGGIParameterCaptions[] = {
    {"SGブレンド開始Smoothness"},
    {"SGブレンド終了Smoothness"},
    {"DOブレンド開始Smoothness"},
    {"DOブレンド終了Smoothness"},
    {"DOオフセット"},
};
constexpr RangeFloat kFxSGGIParameterRangeFloats[] = {
    {0.0f, 1.0f, 0.001f},
    {0.0f, 1.0f, 0.001f},
    {0.0f, 1.0f, 0.001f},
    {0.0f, 1.0f, 0.001f},
    {0.0f, 1.0f, 0.001f},
};
constexpr RflAttribute kFxSGGIParameterAttributeEntries[] = {
    {"Caption", {&kFxSGGIParameterCaptions[0], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxSGGIParameterRangeFloats[0], &kRangeFloatRecord}},
    {"Caption", {&kFxSGGIParameterCaptions[1], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxSGGIParameterRangeFloats[1], &kRangeFloatRecord}},
    {"Caption", {&kFxSGGIParameterCaptions[2], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxSGGIParameterRangeFloats[2], &kRangeFloatRecord}},
    {"Caption", {&kFxSGGIParameterCaptions[3], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxSGGIParameterRangeFloats[3], &kRangeFloatRecord}},
    {"Caption", {&kFxSGGIParameterCaptions[4], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxSGGIParameterRangeFloats[4], &kRangeFloatRecord}},
};
constexpr RflAttributeList kFxSGGIParameterAttributes[] = {
    {&kFxSGGIParameterAttributeEntries[0], 2},
    {&kFxSGGIParameterAttributeEntries[2], 2},
    {&kFxSGGIParameterAttributeEntries[4], 2},
    {&kFxSGGIParameterAttributeEntries[6], 2},
    {&kFxSGGIParameterAttributeEntries[8], 2},
};
constexpr RflMemberRecord kFxSGGIParameterMembers[] = {
    {"sgStartSmoothness", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxSGGIParameter, sgStartSmoothness), &kFxSGGIParameterAttributes[0]},
    {"sgEndSmoothness", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxSGGIParameter, sgEndSmoothness), &kFxSGGIParameterAttributes[1]},
    {"doStartSmoothness", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxSGGIParameter, doStartSmoothness), &kFxSGGIParameterAttributes[2]},
    {"doEndSmoothness", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxSGGIParameter, doEndSmoothness), &kFxSGGIParameterAttributes[3]},
    {"doOffset", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxSGGIParameter, doOffset), &kFxSGGIParameterAttributes[4]},
};
constexpr RflTypeRecord kFxSGGIParameterRecord{"FxSGGIParameter", nullptr, sizeof(FxSGGIParameter), nullptr, 0, kFxSGGIParameterMembers, 5, nullptr, nullptr};

constexpr CaptionAttribute kFxRLRParameterCaptions[] = {
    {"Enable"},
    {"天球をトレース"},
    {"半透明に適用"},
    {"レイマーチ数"},
    {"面法線距離"},
    {"トレース閾値"},
    {"リプロジェクション強度"},
    {"IBLとのブレンド率"},
    {"RLRが表示される最大Roughness"},
    {"Roughnessでのボケ具合"},
};
constexpr RangeFloat kFxRLRParameterRangeFloats[] = {
    {1.0f, 128.0f, 1.0f},
    {0.0f, 100000.0f, 1.0f},
    {0.0f, 1000.0f, 1.0f},
    {0.0f, 1.0f, 0.001f},
    {0.0f, 1.0f, 0.001f},
    {0.0f, 1.0f, 0.001f},
    {0.0f, 6.0f, 0.001f},
};
constexpr RflAttribute kFxRLRParameterAttributeEntries[] = {
    {"Caption", {&kFxRLRParameterCaptions[0], &kCaptionAttributeRecord}},
    {"Caption", {&kFxRLRParameterCaptions[1], &kCaptionAttributeRecord}},
    {"Caption", {&kFxRLRParameterCaptions[2], &kCaptionAttributeRecord}},
    {"Caption", {&kFxRLRParameterCaptions[3], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxRLRParameterRangeFloats[0], &kRangeFloatRecord}},
    {"Caption", {&kFxRLRParameterCaptions[4], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxRLRParameterRangeFloats[1], &kRangeFloatRecord}},
    {"Caption", {&kFxRLRParameterCaptions[5], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxRLRParameterRangeFloats[2], &kRangeFloatRecord}},
    {"Caption", {&kFxRLRParameterCaptions[6], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxRLRParameterRangeFloats[3], &kRangeFloatRecord}},
    {"Caption", {&kFxRLRParameterCaptions[7], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxRLRParameterRangeFloats[4], &kRangeFloatRecord}},
    {"Caption", {&kFxRLRParameterCaptions[8], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxRLRParameterRangeFloats[5], &kRangeFloatRecord}},
    {"Caption", {&kFxRLRParameterCaptions[9], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxRLRParameterRangeFloats[6], &kRangeFloatRecord}},
};
constexpr RflAttributeList kFxRLRParameterAttributes[] = {
    {&kFxRLRParameterAttributeEntries[0], 1},
    {&kFxRLRParameterAttributeEntries[1], 1},
    {&kFxRLRParameterAttributeEntries[2], 1},
    {&kFxRLRParameterAttributeEntries[3], 2},
    {&kFxRLRParameterAttributeEntries[5], 2},
    {&kFxRLRParameterAttributeEntries[7], 2},
    {&kFxRLRParameterAttributeEntries[9], 2},
    {&kFxRLRParameterAttributeEntries[11], 2},
    {&kFxRLRParameterAttributeEntries[13], 2},
    {&kFxRLRParameterAttributeEntries[15], 2},
};
constexpr RflMemberRecord kFxRLRParameterMembers[] = {
    {"enable", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxRLRParameter, enable), &kFxRLRParameterAttributes[0]},
    {"traceSky", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxRLRParameter, traceSky), &kFxRLRParameterAttributes[1]},
    {"useTrans", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxRLRParameter, useTrans), &kFxRLRParameterAttributes[2]},
    {"rayMarchingCount", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxRLRParameter, rayMarchingCount), &kFxRLRParameterAttributes[3]},
    {"planeNormalDist", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxRLRParameter, planeNormalDist), &kFxRLRParameterAttributes[4]},
    {"traceThreshold", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxRLRParameter, traceThreshold), &kFxRLRParameterAttributes[5]},
    {"resolveReproj", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxRLRParameter, resolveReproj), &kFxRLRParameterAttributes[6]},
    {"overrideRatio", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxRLRParameter, overrideRatio), &kFxRLRParameterAttributes[7]},
    {"maxRoughness", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxRLRParameter, maxRoughness), &kFxRLRParameterAttributes[8]},
    {"roughnessLevel", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxRLRParameter, roughnessLevel), &kFxRLRParameterAttributes[9]},
};
constexpr RflTypeRecord kFxRLRParameterRecord{"FxRLRParameter", nullptr, sizeof(FxRLRParameter), nullptr, 0, kFxRLRParameterMembers, 10, nullptr, nullptr};

constexpr CaptionAttribute kFxPlanarReflectionParameterCaptions[] = {
    {"有効"},
    {"平面"},
    {"解像度:幅"},
    {"解像度:高さ"},
};
constexpr RangeVector4 kFxPlanarReflectionParameterRangeVector4s[] = {
    {{kLowestFloat, kLowestFloat, kLowestFloat, kLowestFloat}, {kHighestFloat, kHighestFloat, kHighestFloat, kHighestFloat}, {0.001f, 0.001f, 0.001f, 0.001f}},
};
constexpr RangeUint32 kFxPlanarReflectionParameterRangeUint32s[] = {
    {0u, kHighestUint32, 1u},
    {0u, kHighestUint32, 1u},
};
constexpr RflAttribute kFxPlanarReflectionParameterAttributeEntries[] = {
    {"Caption", {&kFxPlanarReflectionParameterCaptions[0], &kCaptionAttributeRecord}},
    {"Caption", {&kFxPlanarReflectionParameterCaptions[1], &kCaptionAttributeRecord}},
    {"RangeVector4", {&kFxPlanarReflectionParameterRangeVector4s[0], &kRangeVector4Record}},
    {"Caption", {&kFxPlanarReflectionParameterCaptions[2], &kCaptionAttributeRecord}},
    {"RangeUint32", {&kFxPlanarReflectionParameterRangeUint32s[0], &kRangeUint32Record}},
    {"Caption", {&kFxPlanarReflectionParameterCaptions[3], &kCaptionAttributeRecord}},
    {"RangeUint32", {&kFxPlanarReflectionParameterRangeUint32s[1], &kRangeUint32Record}},
};
constexpr RflAttributeList kFxPlanarReflectionParameterAttributes[] = {
    {&kFxPlanarReflectionParameterAttributeEntries[0], 1},
    {&kFxPlanarReflectionParameterAttributeEntries[1], 2},
    {&kFxPlanarReflectionParameterAttributeEntries[3], 2},
    {&kFxPlanarReflectionParameterAttributeEntries[5], 2},
};
constexpr RflMemberRecord kFxPlanarReflectionParameterMembers[] = {
    {"enable", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxPlanarReflectionParameter, enable), &kFxPlanarReflectionParameterAttributes[0]},
    {"plane", nullptr, nullptr, RflType::kVector4, 0, 0, 0x0, offsetof(FxPlanarReflectionParameter, plane), &kFxPlanarReflectionParameterAttributes[1]},
    {"width", nullptr, nullptr, RflType::kUint32, 0, 0, 0x0, offsetof(FxPlanarReflectionParameter, width), &kFxPlanarReflectionParameterAttributes[2]},
    {"height", nullptr, nullptr, RflType::kUint32, 0, 0, 0x0, offsetof(FxPlanarReflectionParameter, height), &kFxPlanarReflectionParameterAttributes[3]},
};
constexpr RflTypeRecord kFxPlanarReflectionParameterRecord{"FxPlanarReflectionParameter", nullptr, sizeof(FxPlanarReflectionParameter), nullptr, 0, kFxPlanarReflectionParameterMembers, 4, nullptr, nullptr};

constexpr RflEnumValue kFxBloomParameter_ThresholdTypeValues[] = {
    {0, "THRESHOLD_TYPE_BRIGHTNESS", "明度", 0},
    {1, "THRESHOLD_TYPE_LUMINANCE", "輝度", 0},
    {2, "THRESHOLD_TYPE_COUNT", nullptr, 0},
};
constexpr RflEnumValue kFxBloomParameter_RenderTargetSizeValues[] = {
    {0, "RTSIZE_ONE_FOURTH", "1/4", 0},
    {1, "RTSIZE_ONE_EIGHTH", "1/8", 0},
    {2, "RTSIZE_ONE_SIXTEENTH", "1/16", 0},
    {3, "RTSIZE_COUNT", nullptr, 0},
};
constexpr RflEnumValue kFxBloomParameter_GlareTypeValues[] = {
    {0, "GLARE_DISABLE", nullptr, 0},
    {1, "GLARE_CAMERA", nullptr, 0},
    {2, "GLARE_NATURAL", nullptr, 0},
    {3, "GLARE_CHEAP_LENS", nullptr, 0},
    {4, "GLARE_FILTER_CROSS_SCREEN", nullptr, 0},
    {5, "GLARE_FILTER_CROSS_SCREEN_SPECTRAL", nullptr, 0},
    {6, "GLARE_FILTER_SNOW_CROSS", nullptr, 0},
    {7, "GLARE_FILTER_SNOW_CROSS_SPECTRAL", nullptr, 0},
    {8, "GLARE_FILTER_SUNNY_CROSS", nullptr, 0},
    {9, "GLARE_FILTER_SUNNY_CROSS_SPECTRAL", nullptr, 0},
    {10, "GLARE_CINECAM_VERTICAL_SLITS", nullptr, 0},
    {11, "GLARE_CINECAM_HORIZONTAL_SLITS", nullptr, 0},
    {12, "GLARE_CINECAM_ANAMORPHIC", nullptr, 0},
    {13, "GLARE_COUNT", nullptr, 0},
    {4, "GLARE_DEFAULT", nullptr, 0},
};
constexpr RflEnumRecord kFxBloomParameterEnums[] = {
    {"ThresholdType", kFxBloomParameter_ThresholdTypeValues, 3},
    {"RenderTargetSize", kFxBloomParameter_RenderTargetSizeValues, 4},
    {"GlareType", kFxBloomParameter_GlareTypeValues, 15},
};
constexpr CaptionAttribute kFxBloomParameterCaptions[] = {
    {"ブルームを有効"},
    {"ブルームのしきい値"},
    {"ブルームの最大値"},
    {"ブルームの強さ"},
    {"ブルームしきい値タイプ"},
    {"スターの強さ"},
    {"ゴーストの数"},
    {"ゴーストの強さ"},
    {"ハロの強さ"},
    {"サンプル半径スケール"},
    {"RenderTargetの大きさ"},
    {"ブラー品質"},
    {"グレアタイプ"},
};
constexpr RangeFloat kFxBloomParameterRangeFloats[] = {
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
};
constexpr RangeSint32 kFxBloomParameterRangeSint32s[] = {
    {kLowestSint32, kHighestSint32, 1},
    {0, 9, 1},
};
constexpr RflAttribute kFxBloomParameterAttributeEntries[] = {
    {"Caption", {&kFxBloomParameterCaptions[0], &kCaptionAttributeRecord}},
    {"Caption", {&kFxBloomParameterCaptions[1], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxBloomParameterRangeFloats[0], &kRangeFloatRecord}},
    {"Caption", {&kFxBloomParameterCaptions[2], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxBloomParameterRangeFloats[1], &kRangeFloatRecord}},
    {"Caption", {&kFxBloomParameterCaptions[3], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxBloomParameterRangeFloats[2], &kRangeFloatRecord}},
    {"Caption", {&kFxBloomParameterCaptions[4], &kCaptionAttributeRecord}},
    {"Caption", {&kFxBloomParameterCaptions[5], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxBloomParameterRangeFloats[3], &kRangeFloatRecord}},
    {"Caption", {&kFxBloomParameterCaptions[6], &kCaptionAttributeRecord}},
    {"RangeSint32", {&kFxBloomParameterRangeSint32s[0], &kRangeSint32Record}},
    {"Caption", {&kFxBloomParameterCaptions[7], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxBloomParameterRangeFloats[4], &kRangeFloatRecord}},
    {"Caption", {&kFxBloomParameterCaptions[8], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxBloomParameterRangeFloats[5], &kRangeFloatRecord}},
    {"Caption", {&kFxBloomParameterCaptions[9], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxBloomParameterRangeFloats[6], &kRangeFloatRecord}},
    {"Caption", {&kFxBloomParameterCaptions[10], &kCaptionAttributeRecord}},
    {"Caption", {&kFxBloomParameterCaptions[11], &kCaptionAttributeRecord}},
    {"RangeSint32", {&kFxBloomParameterRangeSint32s[1], &kRangeSint32Record}},
    {"Caption", {&kFxBloomParameterCaptions[12], &kCaptionAttributeRecord}},
};
constexpr RflAttributeList kFxBloomParameterAttributes[] = {
    {&kFxBloomParameterAttributeEntries[0], 1},
    {&kFxBloomParameterAttributeEntries[1], 2},
    {&kFxBloomParameterAttributeEntries[3], 2},
    {&kFxBloomParameterAttributeEntries[5], 2},
    {&kFxBloomParameterAttributeEntries[7], 1},
    {&kFxBloomParameterAttributeEntries[8], 2},
    {&kFxBloomParameterAttributeEntries[10], 2},
    {&kFxBloomParameterAttributeEntries[12], 2},
    {&kFxBloomParameterAttributeEntries[14], 2},
    {&kFxBloomParameterAttributeEntries[16], 2},
    {&kFxBloomParameterAttributeEntries[18], 1},
    {&kFxBloomParameterAttributeEntries[19], 2},
    {&kFxBloomParameterAttributeEntries[21], 1},
};
constexpr RflMemberRecord kFxBloomParameterMembers[] = {
    {"enable", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxBloomParameter, enable), &kFxBloomParameterAttributes[0]},
    {"bloomThreshold", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxBloomParameter, bloomThreshold), &kFxBloomParameterAttributes[1]},
    {"bloomMax", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxBloomParameter, bloomMax), &kFxBloomParameterAttributes[2]},
    {"bloomScale", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxBloomParameter, bloomScale), &kFxBloomParameterAttributes[3]},
    {"thresholdType", nullptr, &kFxBloomParameterEnums[0], RflType::kEnum, RflType::kSint8, 0, 0x0, offsetof(FxBloomParameter, thresholdType), &kFxBloomParameterAttributes[4]},
    {"starScale", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxBloomParameter, starScale), &kFxBloomParameterAttributes[5]},
    {"ghostCount", nullptr, nullptr, RflType::kSint32, 0, 0, 0x0, offsetof(FxBloomParameter, ghostCount), &kFxBloomParameterAttributes[6]},
    {"ghostScale", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxBloomParameter, ghostScale), &kFxBloomParameterAttributes[7]},
    {"haloScale", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxBloomParameter, haloScale), &kFxBloomParameterAttributes[8]},
    {"sampleRadiusScale", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxBloomParameter, sampleRadiusScale), &kFxBloomParameterAttributes[9]},
    {"renderTargetSize", nullptr, &kFxBloomParameterEnums[1], RflType::kEnum, RflType::kSint8, 0, 0x0, offsetof(FxBloomParameter, renderTargetSize), &kFxBloomParameterAttributes[10]},
    {"blurQuality", nullptr, nullptr, RflType::kSint32, 0, 0, 0x0, offsetof(FxBloomParameter, blurQuality), &kFxBloomParameterAttributes[11]},
    {"glareType", nullptr, &kFxBloomParameterEnums[2], RflType::kEnum, RflType::kSint8, 0, 0x0, offsetof(FxBloomParameter, glareType), &kFxBloomParameterAttributes[12]},
};
constexpr RflTypeRecord kFxBloomParameterRecord{"FxBloomParameter", nullptr, sizeof(FxBloomParameter), kFxBloomParameterEnums, 3, kFxBloomParameterMembers, 13, nullptr, nullptr};

constexpr CaptionAttribute kFxManualExposureParameterCaptions[] = {
    {"露光値"},
};
constexpr RangeFloat kFxManualExposureParameterRangeFloats[] = {
    {-1000.0f, 1000.0f, 0.0001f},
};
constexpr RflAttribute kFxManualExposureParameterAttributeEntries[] = {
    {"Caption", {&kFxManualExposureParameterCaptions[0], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxManualExposureParameterRangeFloats[0], &kRangeFloatRecord}},
};
constexpr RflAttributeList kFxManualExposureParameterAttributes[] = {
    {&kFxManualExposureParameterAttributeEntries[0], 2},
};
constexpr RflMemberRecord kFxManualExposureParameterMembers[] = {
    {"exposureValue", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxManualExposureParameter, exposureValue), &kFxManualExposureParameterAttributes[0]},
};
constexpr RflTypeRecord kFxManualExposureParameterRecord{"FxManualExposureParameter", nullptr, sizeof(FxManualExposureParameter), nullptr, 0, kFxManualExposureParameterMembers, 1, nullptr, nullptr};

constexpr CaptionAttribute kFxAutoExposureParameterCaptions[] = {
    {"ミドルグレイ"},
    {"最大輝度"},
    {"最小輝度"},
    {"順応時間割合"},
};
constexpr RangeFloat kFxAutoExposureParameterRangeFloats[] = {
    {kLowestFloat, kHighestFloat, 0.001f},
    {0.0f, kHighestFloat, 0.001f},
    {0.0f, kHighestFloat, 0.001f},
    {kLowestFloat, 1.0f, 0.0001f},
};
constexpr RflAttribute kFxAutoExposureParameterAttributeEntries[] = {
    {"Caption", {&kFxAutoExposureParameterCaptions[0], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxAutoExposureParameterRangeFloats[0], &kRangeFloatRecord}},
    {"Caption", {&kFxAutoExposureParameterCaptions[1], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxAutoExposureParameterRangeFloats[1], &kRangeFloatRecord}},
    {"Caption", {&kFxAutoExposureParameterCaptions[2], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxAutoExposureParameterRangeFloats[2], &kRangeFloatRecord}},
    {"Caption", {&kFxAutoExposureParameterCaptions[3], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxAutoExposureParameterRangeFloats[3], &kRangeFloatRecord}},
};
constexpr RflAttributeList kFxAutoExposureParameterAttributes[] = {
    {&kFxAutoExposureParameterAttributeEntries[0], 2},
    {&kFxAutoExposureParameterAttributeEntries[2], 2},
    {&kFxAutoExposureParameterAttributeEntries[4], 2},
    {&kFxAutoExposureParameterAttributeEntries[6], 2},
};
constexpr RflMemberRecord kFxAutoExposureParameterMembers[] = {
    {"middleGray", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxAutoExposureParameter, middleGray), &kFxAutoExposureParameterAttributes[0]},
    {"lumMax", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxAutoExposureParameter, lumMax), &kFxAutoExposureParameterAttributes[1]},
    {"lumMin", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxAutoExposureParameter, lumMin), &kFxAutoExposureParameterAttributes[2]},
    {"adaptedRatio", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxAutoExposureParameter, adaptedRatio), &kFxAutoExposureParameterAttributes[3]},
};
constexpr RflTypeRecord kFxAutoExposureParameterRecord{"FxAutoExposureParameter", nullptr, sizeof(FxAutoExposureParameter), nullptr, 0, kFxAutoExposureParameterMembers, 4, nullptr, nullptr};

constexpr RflEnumValue kFxCameraControlParameter_ExposureValues[] = {
    {0, "EXPOSURE_MANUAL", "手動露出", 0},
    {1, "EXPOSURE_AUTO", "自動露出", 0},
};
constexpr RflEnumRecord kFxCameraControlParameterEnums[] = {
    {"Exposure", kFxCameraControlParameter_ExposureValues, 2},
};
constexpr CaptionAttribute kFxCameraControlParameterCaptions[] = {
    {"露出方法"},
    {"手動露出"},
    {"自動露出"},
};
constexpr RflAttribute kFxCameraControlParameterAttributeEntries[] = {
    {"Caption", {&kFxCameraControlParameterCaptions[0], &kCaptionAttributeRecord}},
    {"Caption", {&kFxCameraControlParameterCaptions[1], &kCaptionAttributeRecord}},
    {"Caption", {&kFxCameraControlParameterCaptions[2], &kCaptionAttributeRecord}},
};
constexpr RflAttributeList kFxCameraControlParameterAttributes[] = {
    {&kFxCameraControlParameterAttributeEntries[0], 1},
    {&kFxCameraControlParameterAttributeEntries[1], 1},
    {&kFxCameraControlParameterAttributeEntries[2], 1},
};
constexpr RflMemberRecord kFxCameraControlParameterMembers[] = {
    {"exposureType", nullptr, &kFxCameraControlParameterEnums[0], RflType::kEnum, RflType::kSint8, 0, 0x0, offsetof(FxCameraControlParameter, exposureType), &kFxCameraControlParameterAttributes[0]},
    {"manualExposure", &kFxManualExposureParameterRecord, nullptr, RflType::kStruct, 0, 0, 0x0, offsetof(FxCameraControlParameter, manualExposure), &kFxCameraControlParameterAttributes[1]},
    {"autoExposure", &kFxAutoExposureParameterRecord, nullptr, RflType::kStruct, 0, 0, 0x0, offsetof(FxCameraControlParameter, autoExposure), &kFxCameraControlParameterAttributes[2]},
};
constexpr RflTypeRecord kFxCameraControlParameterRecord{"FxCameraControlParameter", nullptr, sizeof(FxCameraControlParameter), kFxCameraControlParameterEnums, 1, kFxCameraControlParameterMembers, 3, nullptr, nullptr};

constexpr CaptionAttribute kFxToneMapParameterFilmicCaptions[] = {
    {"ホワイトポイント"},
    {"暗い部分の強さ"},
    {"中間区間の角度"},
    {"中間区間の強さ"},
    {"明るい部分の強さ"},
};
constexpr RangeFloat kFxToneMapParameterFilmicRangeFloats[] = {
    {0.0f, kHighestFloat, 0.001f},
    {0.0f, kHighestFloat, 0.001f},
    {0.0f, kHighestFloat, 0.001f},
    {0.0f, kHighestFloat, 0.001f},
    {0.0f, kHighestFloat, 0.001f},
};
constexpr RflAttribute kFxToneMapParameterFilmicAttributeEntries[] = {
    {"Caption", {&kFxToneMapParameterFilmicCaptions[0], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxToneMapParameterFilmicRangeFloats[0], &kRangeFloatRecord}},
    {"Caption", {&kFxToneMapParameterFilmicCaptions[1], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxToneMapParameterFilmicRangeFloats[1], &kRangeFloatRecord}},
    {"Caption", {&kFxToneMapParameterFilmicCaptions[2], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxToneMapParameterFilmicRangeFloats[2], &kRangeFloatRecord}},
    {"Caption", {&kFxToneMapParameterFilmicCaptions[3], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxToneMapParameterFilmicRangeFloats[3], &kRangeFloatRecord}},
    {"Caption", {&kFxToneMapParameterFilmicCaptions[4], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxToneMapParameterFilmicRangeFloats[4], &kRangeFloatRecord}},
};
constexpr RflAttributeList kFxToneMapParameterFilmicAttributes[] = {
    {&kFxToneMapParameterFilmicAttributeEntries[0], 2},
    {&kFxToneMapParameterFilmicAttributeEntries[2], 2},
    {&kFxToneMapParameterFilmicAttributeEntries[4], 2},
    {&kFxToneMapParameterFilmicAttributeEntries[6], 2},
    {&kFxToneMapParameterFilmicAttributeEntries[8], 2},
};
constexpr RflMemberRecord kFxToneMapParameterFilmicMembers[] = {
    {"whitePoint", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxToneMapParameterFilmic, whitePoint), &kFxToneMapParameterFilmicAttributes[0]},
    {"toeStrength", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxToneMapParameterFilmic, toeStrength), &kFxToneMapParameterFilmicAttributes[1]},
    {"linearAngle", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxToneMapParameterFilmic, linearAngle), &kFxToneMapParameterFilmicAttributes[2]},
    {"linearStrength", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxToneMapParameterFilmic, linearStrength), &kFxToneMapParameterFilmicAttributes[3]},
    {"shoulderStrength", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxToneMapParameterFilmic, shoulderStrength), &kFxToneMapParameterFilmicAttributes[4]},
};
constexpr RflTypeRecord kFxToneMapParameterFilmicRecord{"FxToneMapParameterFilmic", nullptr, sizeof(FxToneMapParameterFilmic), nullptr, 0, kFxToneMapParameterFilmicMembers, 5, nullptr, nullptr};

constexpr CaptionAttribute kFxToneMapParameterGTCaptions[] = {
    {"モニター最大輝度"},
    {"コントラスト"},
    {"線形区間の始まり"},
    {"線形区間の長さ"},
    {"黒の締り"},
};
constexpr RangeFloat kFxToneMapParameterGTRangeFloats[] = {
    {1.0f, 100.0f, 1.0f},
    {0.0f, 5.0f, 0.001f},
    {0.0f, 1.0f, 0.001f},
    {kLowestFloat, 1.0f, 0.001f},
    {kLowestFloat, 3.0f, 0.001f},
};
constexpr RflAttribute kFxToneMapParameterGTAttributeEntries[] = {
    {"Caption", {&kFxToneMapParameterGTCaptions[0], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxToneMapParameterGTRangeFloats[0], &kRangeFloatRecord}},
    {"Caption", {&kFxToneMapParameterGTCaptions[1], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxToneMapParameterGTRangeFloats[1], &kRangeFloatRecord}},
    {"Caption", {&kFxToneMapParameterGTCaptions[2], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxToneMapParameterGTRangeFloats[2], &kRangeFloatRecord}},
    {"Caption", {&kFxToneMapParameterGTCaptions[3], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxToneMapParameterGTRangeFloats[3], &kRangeFloatRecord}},
    {"Caption", {&kFxToneMapParameterGTCaptions[4], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxToneMapParameterGTRangeFloats[4], &kRangeFloatRecord}},
};
constexpr RflAttributeList kFxToneMapParameterGTAttributes[] = {
    {&kFxToneMapParameterGTAttributeEntries[0], 2},
    {&kFxToneMapParameterGTAttributeEntries[2], 2},
    {&kFxToneMapParameterGTAttributeEntries[4], 2},
    {&kFxToneMapParameterGTAttributeEntries[6], 2},
    {&kFxToneMapParameterGTAttributeEntries[8], 2},
};
constexpr RflMemberRecord kFxToneMapParameterGTMembers[] = {
    {"maxDisplayBrightness", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxToneMapParameterGT, maxDisplayBrightness), &kFxToneMapParameterGTAttributes[0]},
    {"contrast", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxToneMapParameterGT, contrast), &kFxToneMapParameterGTAttributes[1]},
    {"linearSectionStart", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxToneMapParameterGT, linearSectionStart), &kFxToneMapParameterGTAttributes[2]},
    {"linearSectionLength", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxToneMapParameterGT, linearSectionLength), &kFxToneMapParameterGTAttributes[3]},
    {"black", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxToneMapParameterGT, black), &kFxToneMapParameterGTAttributes[4]},
};
constexpr RflTypeRecord kFxToneMapParameterGTRecord{"FxToneMapParameterGT", nullptr, sizeof(FxToneMapParameterGT), nullptr, 0, kFxToneMapParameterGTMembers, 5, nullptr, nullptr};

constexpr RflEnumValue kFxToneMapParameter_TonemapValues[] = {
    {0, "TONEMAP_DISNEY", "通常", 0},
    {1, "TONEMAP_FILMIC", "フィルム", 0},
    {2, "TONEMAP_ACES", "ACES", 0},
    {3, "TONEMAP_GT", "GT", 0},
};
constexpr RflEnumRecord kFxToneMapParameterEnums[] = {
    {"Tonemap", kFxToneMapParameter_TonemapValues, 4},
};
constexpr CaptionAttribute kFxToneMapParameterCaptions[] = {
    {"トーンマップタイプ"},
    {"Filmic"},
    {"GT"},
    {"輝度を更新する"},
};
constexpr RflAttribute kFxToneMapParameterAttributeEntries[] = {
    {"Caption", {&kFxToneMapParameterCaptions[0], &kCaptionAttributeRecord}},
    {"Caption", {&kFxToneMapParameterCaptions[1], &kCaptionAttributeRecord}},
    {"Caption", {&kFxToneMapParameterCaptions[2], &kCaptionAttributeRecord}},
    {"Caption", {&kFxToneMapParameterCaptions[3], &kCaptionAttributeRecord}},
};
constexpr RflAttributeList kFxToneMapParameterAttributes[] = {
    {&kFxToneMapParameterAttributeEntries[0], 1},
    {&kFxToneMapParameterAttributeEntries[1], 1},
    {&kFxToneMapParameterAttributeEntries[2], 1},
    {&kFxToneMapParameterAttributeEntries[3], 1},
};
constexpr RflMemberRecord kFxToneMapParameterMembers[] = {
    {"tonemapType", nullptr, &kFxToneMapParameterEnums[0], RflType::kEnum, RflType::kSint8, 0, 0x0, offsetof(FxToneMapParameter, tonemapType), &kFxToneMapParameterAttributes[0]},
    {"tonemapParamFilmic", &kFxToneMapParameterFilmicRecord, nullptr, RflType::kStruct, 0, 0, 0x0, offsetof(FxToneMapParameter, tonemapParamFilmic), &kFxToneMapParameterAttributes[1]},
    {"tonemapParamGT", &kFxToneMapParameterGTRecord, nullptr, RflType::kStruct, 0, 0, 0x0, offsetof(FxToneMapParameter, tonemapParamGT), &kFxToneMapParameterAttributes[2]},
    {"updateLuminance", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxToneMapParameter, updateLuminance), &kFxToneMapParameterAttributes[3]},
};
constexpr RflTypeRecord kFxToneMapParameterRecord{"FxToneMapParameter", nullptr, sizeof(FxToneMapParameter), kFxToneMapParameterEnums, 1, kFxToneMapParameterMembers, 4, nullptr, nullptr};

constexpr RflEnumValue kFxColorContrastParameter_LutIndexValues[] = {
    {0, "LUT_INDEX_DEFAULT", nullptr, 0},
    {1, "LUT_INDEX_WB", nullptr, 0},
    {2, "LUT_INDEX_USER_0", nullptr, 0},
    {3, "LUT_INDEX_USER_1", nullptr, 0},
    {4, "LUT_INDEX_USER_2", nullptr, 0},
    {5, "LUT_INDEX_USER_3", nullptr, 0},
    {6, "LUT_INDEX_USER_4", nullptr, 0},
    {7, "LUT_INDEX_USER_5", nullptr, 0},
    {8, "LUT_INDEX_COUNT", nullptr, 0},
};
constexpr RflEnumRecord kFxColorContrastParameterEnums[] = {
    {"LutIndex", kFxColorContrastParameter_LutIndexValues, 9},
};
constexpr CaptionAttribute kFxColorContrastParameterCaptions[] = {
    {"色補正を有効"},
    {"コントラスト"},
    {"ダイナミックレンジ"},
    {"暗部コントラスト"},
    {"明部コントラスト"},
    {"LUTを有効"},
    {"LUT0"},
    {"LUT1"},
    {"ブレンド率"},
    {"HLSを有効"},
    {"[HLS]色相オフセット値[°]"},
    {"[HLS]明度オフセット値[%]"},
    {"[HLS]彩度オフセット値[%]"},
    {"[HLS]RGBオフセット値"},
};
constexpr RangeFloat kFxColorContrastParameterRangeFloats[] = {
    {0.0f, 1.0f, 0.001f},
    {1.0f, 4.0f, 0.001f},
    {0.0f, 1.0f, 0.001f},
    {0.0f, 1.0f, 0.001f},
    {0.0f, 1.0f, 0.001f},
    {-360.0f, 360.0f, 1.0f},
    {-100.0f, 100.0f, 1.0f},
    {-100.0f, 100.0f, 1.0f},
};
constexpr RangeSint32 kFxColorContrastParameterRangeSint32s[] = {
    {kLowestSint32, kHighestSint32, 1},
};
constexpr RflAttribute kFxColorContrastParameterAttributeEntries[] = {
    {"Caption", {&kFxColorContrastParameterCaptions[0], &kCaptionAttributeRecord}},
    {"Caption", {&kFxColorContrastParameterCaptions[1], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxColorContrastParameterRangeFloats[0], &kRangeFloatRecord}},
    {"Caption", {&kFxColorContrastParameterCaptions[2], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxColorContrastParameterRangeFloats[1], &kRangeFloatRecord}},
    {"Caption", {&kFxColorContrastParameterCaptions[3], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxColorContrastParameterRangeFloats[2], &kRangeFloatRecord}},
    {"Caption", {&kFxColorContrastParameterCaptions[4], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxColorContrastParameterRangeFloats[3], &kRangeFloatRecord}},
    {"Caption", {&kFxColorContrastParameterCaptions[5], &kCaptionAttributeRecord}},
    {"Caption", {&kFxColorContrastParameterCaptions[6], &kCaptionAttributeRecord}},
    {"Caption", {&kFxColorContrastParameterCaptions[7], &kCaptionAttributeRecord}},
    {"Caption", {&kFxColorContrastParameterCaptions[8], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxColorContrastParameterRangeFloats[4], &kRangeFloatRecord}},
    {"Caption", {&kFxColorContrastParameterCaptions[9], &kCaptionAttributeRecord}},
    {"Caption", {&kFxColorContrastParameterCaptions[10], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxColorContrastParameterRangeFloats[5], &kRangeFloatRecord}},
    {"Caption", {&kFxColorContrastParameterCaptions[11], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxColorContrastParameterRangeFloats[6], &kRangeFloatRecord}},
    {"Caption", {&kFxColorContrastParameterCaptions[12], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxColorContrastParameterRangeFloats[7], &kRangeFloatRecord}},
    {"Caption", {&kFxColorContrastParameterCaptions[13], &kCaptionAttributeRecord}},
    {"RangeSint32", {&kFxColorContrastParameterRangeSint32s[0], &kRangeSint32Record}},
};
constexpr RflAttributeList kFxColorContrastParameterAttributes[] = {
    {&kFxColorContrastParameterAttributeEntries[0], 1},
    {&kFxColorContrastParameterAttributeEntries[1], 2},
    {&kFxColorContrastParameterAttributeEntries[3], 2},
    {&kFxColorContrastParameterAttributeEntries[5], 2},
    {&kFxColorContrastParameterAttributeEntries[7], 2},
    {&kFxColorContrastParameterAttributeEntries[9], 1},
    {&kFxColorContrastParameterAttributeEntries[10], 1},
    {&kFxColorContrastParameterAttributeEntries[11], 1},
    {&kFxColorContrastParameterAttributeEntries[12], 2},
    {&kFxColorContrastParameterAttributeEntries[14], 1},
    {&kFxColorContrastParameterAttributeEntries[15], 2},
    {&kFxColorContrastParameterAttributeEntries[17], 2},
    {&kFxColorContrastParameterAttributeEntries[19], 2},
    {&kFxColorContrastParameterAttributeEntries[21], 2},
};
constexpr RflMemberRecord kFxColorContrastParameterMembers[] = {
    {"enable", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxColorContrastParameter, enable), &kFxColorContrastParameterAttributes[0]},
    {"contrast", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxColorContrastParameter, contrast), &kFxColorContrastParameterAttributes[1]},
    {"dynamicRange", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxColorContrastParameter, dynamicRange), &kFxColorContrastParameterAttributes[2]},
    {"crushShadows", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxColorContrastParameter, crushShadows), &kFxColorContrastParameterAttributes[3]},
    {"crushHilights", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxColorContrastParameter, crushHilights), &kFxColorContrastParameterAttributes[4]},
    {"useLut", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxColorContrastParameter, useLut), &kFxColorContrastParameterAttributes[5]},
    {"lutIndex0", nullptr, &kFxColorContrastParameterEnums[0], RflType::kEnum, RflType::kSint32, 0, 0x0, offsetof(FxColorContrastParameter, lutIndex0), &kFxColorContrastParameterAttributes[6]},
    {"lutIndex1", nullptr, &kFxColorContrastParameterEnums[0], RflType::kEnum, RflType::kSint32, 0, 0x0, offsetof(FxColorContrastParameter, lutIndex1), &kFxColorContrastParameterAttributes[7]},
    {"blendRatio", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxColorContrastParameter, blendRatio), &kFxColorContrastParameterAttributes[8]},
    {"useHlsCorrection", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxColorContrastParameter, useHlsCorrection), &kFxColorContrastParameterAttributes[9]},
    {"hlsHueOffset", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxColorContrastParameter, hlsHueOffset), &kFxColorContrastParameterAttributes[10]},
    {"hlsLightnessOffset", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxColorContrastParameter, hlsLightnessOffset), &kFxColorContrastParameterAttributes[11]},
    {"hlsSaturationOffset", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxColorContrastParameter, hlsSaturationOffset), &kFxColorContrastParameterAttributes[12]},
    {"hlsColorOffset", nullptr, nullptr, RflType::kSint32, 0, 3, 0x0, offsetof(FxColorContrastParameter, hlsColorOffset), &kFxColorContrastParameterAttributes[13]},
};
constexpr RflTypeRecord kFxColorContrastParameterRecord{"FxColorContrastParameter", nullptr, sizeof(FxColorContrastParameter), kFxColorContrastParameterEnums, 1, kFxColorContrastParameterMembers, 14, nullptr, nullptr};

constexpr CaptionAttribute kFxLightScatteringParameterCaptions[] = {
    {"Enable"},
    {"平行光の色スケール"},
    {"平行光の強さ"},
    {"Rayleigh"},
    {"Mie"},
    {"Mie Power"},
    {"Near"},
    {"Far"},
    {"Depth Scale"},
};
constexpr RangeVector3 kFxLightScatteringParameterRangeVector3s[] = {
    {{0.0f, 0.0f, 0.0f, 0.0f}, {1000000.0f, 1000000.0f, 1000000.0f, 1000000.0f}, {1.0f, 1.0f, 1.0f, 1.0f}},
    {{0.0f, 0.0f, 0.0f, 0.0f}, {10.0f, 10.0f, 10.0f, 10.0f}, {0.001f, 0.001f, 0.001f, 0.001f}},
};
constexpr RangeFloat kFxLightScatteringParameterRangeFloats[] = {
    {0.0f, 1000.0f, 1.0f},
    {0.0f, 10.0f, 0.001f},
    {-0.999f, 0.999f, 0.001f},
    {0.0f, 1000000.0f, 1.0f},
    {0.0f, 1000000.0f, 1.0f},
    {0.0f, 100.0f, 1.0f},
};
constexpr RflAttribute kFxLightScatteringParameterAttributeEntries[] = {
    {"Caption", {&kFxLightScatteringParameterCaptions[0], &kCaptionAttributeRecord}},
    {"Caption", {&kFxLightScatteringParameterCaptions[1], &kCaptionAttributeRecord}},
    {"RangeVector3", {&kFxLightScatteringParameterRangeVector3s[0], &kRangeVector3Record}},
    {"Caption", {&kFxLightScatteringParameterCaptions[2], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxLightScatteringParameterRangeFloats[0], &kRangeFloatRecord}},
    {"Caption", {&kFxLightScatteringParameterCaptions[3], &kCaptionAttributeRecord}},
    {"RangeVector3", {&kFxLightScatteringParameterRangeVector3s[1], &kRangeVector3Record}},
    {"Caption", {&kFxLightScatteringParameterCaptions[4], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxLightScatteringParameterRangeFloats[1], &kRangeFloatRecord}},
    {"Caption", {&kFxLightScatteringParameterCaptions[5], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxLightScatteringParameterRangeFloats[2], &kRangeFloatRecord}},
    {"Caption", {&kFxLightScatteringParameterCaptions[6], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxLightScatteringParameterRangeFloats[3], &kRangeFloatRecord}},
    {"Caption", {&kFxLightScatteringParameterCaptions[7], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxLightScatteringParameterRangeFloats[4], &kRangeFloatRecord}},
    {"Caption", {&kFxLightScatteringParameterCaptions[8], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxLightScatteringParameterRangeFloats[5], &kRangeFloatRecord}},
};
constexpr RflAttributeList kFxLightScatteringParameterAttributes[] = {
    {&kFxLightScatteringParameterAttributeEntries[0], 1},
    {&kFxLightScatteringParameterAttributeEntries[1], 2},
    {&kFxLightScatteringParameterAttributeEntries[3], 2},
    {&kFxLightScatteringParameterAttributeEntries[5], 2},
    {&kFxLightScatteringParameterAttributeEntries[7], 2},
    {&kFxLightScatteringParameterAttributeEntries[9], 2},
    {&kFxLightScatteringParameterAttributeEntries[11], 2},
    {&kFxLightScatteringParameterAttributeEntries[13], 2},
    {&kFxLightScatteringParameterAttributeEntries[15], 2},
};
constexpr RflMemberRecord kFxLightScatteringParameterMembers[] = {
    {"enable", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxLightScatteringParameter, enable), &kFxLightScatteringParameterAttributes[0]},
    {"color", nullptr, nullptr, RflType::kVector3, 0, 0, 0x0, offsetof(FxLightScatteringParameter, color), &kFxLightScatteringParameterAttributes[1]},
    {"inScatteringScale", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxLightScatteringParameter, inScatteringScale), &kFxLightScatteringParameterAttributes[2]},
    {"betaRayleigh", nullptr, nullptr, RflType::kVector3, 0, 0, 0x0, offsetof(FxLightScatteringParameter, betaRayleigh), &kFxLightScatteringParameterAttributes[3]},
    {"betaMie", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxLightScatteringParameter, betaMie), &kFxLightScatteringParameterAttributes[4]},
    {"g", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxLightScatteringParameter, g), &kFxLightScatteringParameterAttributes[5]},
    {"znear", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxLightScatteringParameter, znear), &kFxLightScatteringParameterAttributes[6]},
    {"zfar", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxLightScatteringParameter, zfar), &kFxLightScatteringParameterAttributes[7]},
    {"depthScale", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxLightScatteringParameter, depthScale), &kFxLightScatteringParameterAttributes[8]},
};
constexpr RflTypeRecord kFxLightScatteringParameterRecord{"FxLightScatteringParameter", nullptr, sizeof(FxLightScatteringParameter), nullptr, 0, kFxLightScatteringParameterMembers, 9, nullptr, nullptr};

constexpr RflEnumValue kFxDOFParameter_RenderTargetSizeValues[] = {
    {0, "RTSIZE_FULL_SCALE", "等倍", 0},
    {1, "RTSIZE_HALF_SCALE", "1/2", 0},
    {2, "RTSIZE_QUARTER_SCALE", "1/4", 0},
    {3, "RTSIZE_COUNT", nullptr, 0},
    {3, "RTSIZE_INVALID", nullptr, 0},
};
constexpr RflEnumRecord kFxDOFParameterEnums[] = {
    {"RenderTargetSize", kFxDOFParameter_RenderTargetSizeValues, 5},
};
constexpr CaptionAttribute kFxDOFParameterCaptions[] = {
    {"DOFを有効"},
    {"LookAt位置でピント"},
    {"前ボケ最大深度(近)"},
    {"前ボケ最小深度"},
    {"後ボケ最小深度"},
    {"後ボケ最大深度(遠)"},
    {"錯乱円を使うか"},
    {"錯乱円の最大半径"},
    {"ボケの錯乱円のスケール"},
    {"ボケのサンプル数"},
    {"天球のピント距離[0.0だとボケる]"},
    {"MAXボケの比率[0.0だとボケない]"},
    {"ピントが合う位置の表示"},
    {"解像度スケール"},
    {"enableSWA"},
    {"swaFocus"},
    {"swaFocusRange"},
    {"swaNear"},
    {"swaFar"},
    {"前ボケを強調する"},
    {"前ボケスケール"},
    {"前ボケ強調時の最大輝度"},
};
constexpr RangeFloat kFxDOFParameterRangeFloats[] = {
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
    {0.0f, kHighestFloat, 0.001f},
    {0.0f, 1.0f, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
};
constexpr RangeSint32 kFxDOFParameterRangeSint32s[] = {
    {kLowestSint32, kHighestSint32, 1},
};
constexpr RflAttribute kFxDOFParameterAttributeEntries[] = {
    {"Caption", {&kFxDOFParameterCaptions[0], &kCaptionAttributeRecord}},
    {"Caption", {&kFxDOFParameterCaptions[1], &kCaptionAttributeRecord}},
    {"Caption", {&kFxDOFParameterCaptions[2], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxDOFParameterRangeFloats[0], &kRangeFloatRecord}},
    {"Caption", {&kFxDOFParameterCaptions[3], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxDOFParameterRangeFloats[1], &kRangeFloatRecord}},
    {"Caption", {&kFxDOFParameterCaptions[4], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxDOFParameterRangeFloats[2], &kRangeFloatRecord}},
    {"Caption", {&kFxDOFParameterCaptions[5], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxDOFParameterRangeFloats[3], &kRangeFloatRecord}},
    {"Caption", {&kFxDOFParameterCaptions[6], &kCaptionAttributeRecord}},
    {"Caption", {&kFxDOFParameterCaptions[7], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxDOFParameterRangeFloats[4], &kRangeFloatRecord}},
    {"Caption", {&kFxDOFParameterCaptions[8], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxDOFParameterRangeFloats[5], &kRangeFloatRecord}},
    {"Caption", {&kFxDOFParameterCaptions[9], &kCaptionAttributeRecord}},
    {"RangeSint32", {&kFxDOFParameterRangeSint32s[0], &kRangeSint32Record}},
    {"Caption", {&kFxDOFParameterCaptions[10], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxDOFParameterRangeFloats[6], &kRangeFloatRecord}},
    {"Caption", {&kFxDOFParameterCaptions[11], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxDOFParameterRangeFloats[7], &kRangeFloatRecord}},
    {"Caption", {&kFxDOFParameterCaptions[12], &kCaptionAttributeRecord}},
    {"Caption", {&kFxDOFParameterCaptions[13], &kCaptionAttributeRecord}},
    {"Caption", {&kFxDOFParameterCaptions[14], &kCaptionAttributeRecord}},
    {"Caption", {&kFxDOFParameterCaptions[15], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxDOFParameterRangeFloats[8], &kRangeFloatRecord}},
    {"Caption", {&kFxDOFParameterCaptions[16], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxDOFParameterRangeFloats[9], &kRangeFloatRecord}},
    {"Caption", {&kFxDOFParameterCaptions[17], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxDOFParameterRangeFloats[10], &kRangeFloatRecord}},
    {"Caption", {&kFxDOFParameterCaptions[18], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxDOFParameterRangeFloats[11], &kRangeFloatRecord}},
    {"Caption", {&kFxDOFParameterCaptions[19], &kCaptionAttributeRecord}},
    {"Caption", {&kFxDOFParameterCaptions[20], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxDOFParameterRangeFloats[12], &kRangeFloatRecord}},
    {"Caption", {&kFxDOFParameterCaptions[21], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxDOFParameterRangeFloats[13], &kRangeFloatRecord}},
};
constexpr RflAttributeList kFxDOFParameterAttributes[] = {
    {&kFxDOFParameterAttributeEntries[0], 1},
    {&kFxDOFParameterAttributeEntries[1], 1},
    {&kFxDOFParameterAttributeEntries[2], 2},
    {&kFxDOFParameterAttributeEntries[4], 2},
    {&kFxDOFParameterAttributeEntries[6], 2},
    {&kFxDOFParameterAttributeEntries[8], 2},
    {&kFxDOFParameterAttributeEntries[10], 1},
    {&kFxDOFParameterAttributeEntries[11], 2},
    {&kFxDOFParameterAttributeEntries[13], 2},
    {&kFxDOFParameterAttributeEntries[15], 2},
    {&kFxDOFParameterAttributeEntries[17], 2},
    {&kFxDOFParameterAttributeEntries[19], 2},
    {&kFxDOFParameterAttributeEntries[21], 1},
    {&kFxDOFParameterAttributeEntries[22], 1},
    {&kFxDOFParameterAttributeEntries[23], 1},
    {&kFxDOFParameterAttributeEntries[24], 2},
    {&kFxDOFParameterAttributeEntries[26], 2},
    {&kFxDOFParameterAttributeEntries[28], 2},
    {&kFxDOFParameterAttributeEntries[30], 2},
    {&kFxDOFParameterAttributeEntries[32], 1},
    {&kFxDOFParameterAttributeEntries[33], 2},
    {&kFxDOFParameterAttributeEntries[35], 2},
};
constexpr RflMemberRecord kFxDOFParameterMembers[] = {
    {"enable", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxDOFParameter, enable), &kFxDOFParameterAttributes[0]},
    {"useFocusLookAt", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxDOFParameter, useFocusLookAt), &kFxDOFParameterAttributes[1]},
    {"foregroundBokehMaxDepth", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxDOFParameter, foregroundBokehMaxDepth), &kFxDOFParameterAttributes[2]},
    {"foregroundBokehStartDepth", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxDOFParameter, foregroundBokehStartDepth), &kFxDOFParameterAttributes[3]},
    {"backgroundBokehStartDepth", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxDOFParameter, backgroundBokehStartDepth), &kFxDOFParameterAttributes[4]},
    {"backgroundBokehMaxDepth", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxDOFParameter, backgroundBokehMaxDepth), &kFxDOFParameterAttributes[5]},
    {"enableCircleDOF", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxDOFParameter, enableCircleDOF), &kFxDOFParameterAttributes[6]},
    {"cocMaxRadius", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxDOFParameter, cocMaxRadius), &kFxDOFParameterAttributes[7]},
    {"bokehRadiusScale", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxDOFParameter, bokehRadiusScale), &kFxDOFParameterAttributes[8]},
    {"bokehSampleCount", nullptr, nullptr, RflType::kSint32, 0, 0, 0x0, offsetof(FxDOFParameter, bokehSampleCount), &kFxDOFParameterAttributes[9]},
    {"skyFocusDistance", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxDOFParameter, skyFocusDistance), &kFxDOFParameterAttributes[10]},
    {"bokehBias", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxDOFParameter, bokehBias), &kFxDOFParameterAttributes[11]},
    {"drawFocalPlane", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxDOFParameter, drawFocalPlane), &kFxDOFParameterAttributes[12]},
    {"rtScale", nullptr, &kFxDOFParameterEnums[0], RflType::kEnum, RflType::kSint32, 0, 0x0, offsetof(FxDOFParameter, rtScale), &kFxDOFParameterAttributes[13]},
    {"enableSWA", nullptr, nullptr, RflType::kBool, 0, 0, 0x800, offsetof(FxDOFParameter, enableSWA), &kFxDOFParameterAttributes[14]},
    {"swaFocus", nullptr, nullptr, RflType::kFloat, 0, 0, 0x800, offsetof(FxDOFParameter, swaFocus), &kFxDOFParameterAttributes[15]},
    {"swaFocusRange", nullptr, nullptr, RflType::kFloat, 0, 0, 0x800, offsetof(FxDOFParameter, swaFocusRange), &kFxDOFParameterAttributes[16]},
    {"swaNear", nullptr, nullptr, RflType::kFloat, 0, 0, 0x800, offsetof(FxDOFParameter, swaNear), &kFxDOFParameterAttributes[17]},
    {"swaFar", nullptr, nullptr, RflType::kFloat, 0, 0, 0x800, offsetof(FxDOFParameter, swaFar), &kFxDOFParameterAttributes[18]},
    {"enableEnhancedForeBokeh", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxDOFParameter, enableEnhancedForeBokeh), &kFxDOFParameterAttributes[19]},
    {"foreBokehScale", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxDOFParameter, foreBokehScale), &kFxDOFParameterAttributes[20]},
    {"foreBokehMaxLuminance", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxDOFParameter, foreBokehMaxLuminance), &kFxDOFParameterAttributes[21]},
};
constexpr RflTypeRecord kFxDOFParameterRecord{"FxDOFParameter", nullptr, sizeof(FxDOFParameter), kFxDOFParameterEnums, 1, kFxDOFParameterMembers, 22, nullptr, nullptr};

constexpr RflEnumValue kFxShadowMapParameter_ShadowRenderingTypeValues[] = {
    {0, "SHADOW_RENDERING_TYPE_SHADOW_MAP", nullptr, 0},
    {1, "SHADOW_RENDERING_TYPE_PLANAR_PROJECTION", nullptr, 0},
    {2, "SHADOW_RENDERING_TYPE_PLANAR_PROJECTION_SHADOW_MAP", nullptr, 0},
    {3, "SHADOW_RENDERING_TYPE_MULTI_SHADOW_MAP", nullptr, 0},
    {4, "SHADOW_RENDERING_TYPE_COUNT", nullptr, 0},
};
constexpr RflEnumValue kFxShadowMapParameter_ShadowFilterValues[] = {
    {0, "SHADOW_FILTER_POINT", nullptr, 0},
    {1, "SHADOW_FILTER_PCF", nullptr, 0},
    {2, "SHADOW_FILTER_ESM", nullptr, 0},
    {3, "SHADOW_FILTER_MSM", nullptr, 0},
    {4, "SHADOW_FILTER_VSM_POINT", nullptr, 0},
    {5, "SHADOW_FILTER_VSM_LINEAR", nullptr, 0},
    {6, "SHADOW_FILTER_VSM_ANISO_2", nullptr, 0},
    {7, "SHADOW_FILTER_VSM_ANISO_4", nullptr, 0},
    {8, "SHADOW_FILTER_VSM_ANISO_8", nullptr, 0},
    {9, "SHADOW_FILTER_VSM_ANISO_16", nullptr, 0},
    {10, "SHADOW_FILTER_COUNT", nullptr, 0},
    {4, "SHADOW_FILTER_VSM_FIRST", nullptr, 0},
    {9, "SHADOW_FILTER_VSM_LAST", nullptr, 0},
};
constexpr RflEnumValue kFxShadowMapParameter_ShadowRangeTypeValues[] = {
    {0, "SHADOW_RANGE_TYPE_CAMERA_LOOKAT", nullptr, 0},
    {1, "SHADOW_RANGE_TYPE_POSITION_MANUAL", nullptr, 0},
    {2, "SHADOW_RANGE_TYPE_FULL_MANUAL", nullptr, 0},
    {3, "SHADOW_RANGE_TYPE_COUNT", nullptr, 0},
    {0, "SHADOW_RANGE_TYPE_DEFAULT", nullptr, 0},
};
constexpr RflEnumValue kFxShadowMapParameter_FitProjectionValues[] = {
    {0, "FIT_PROJECTION_TO_CASCADES", nullptr, 0},
    {1, "FIT_PROJECTION_TO_SCENE", nullptr, 0},
};
constexpr RflEnumValue kFxShadowMapParameter_FitNearFarValues[] = {
    {0, "FIT_NEARFAR_ZERO_ONE", nullptr, 0},
    {1, "FIT_NEARFAR_AABB", nullptr, 0},
    {2, "FIT_NEARFAR_SCENE_AABB", nullptr, 0},
};
constexpr RflEnumValue kFxShadowMapParameter_PartitionTypeValues[] = {
    {0, "PARTITION_PSSM", nullptr, 0},
    {1, "PARTITION_MANUAL", nullptr, 0},
};
constexpr RflEnumRecord kFxShadowMapParameterEnums[] = {
    {"ShadowRenderingType", kFxShadowMapParameter_ShadowRenderingTypeValues, 5},
    {"ShadowFilter", kFxShadowMapParameter_ShadowFilterValues, 13},
    {"ShadowRangeType", kFxShadowMapParameter_ShadowRangeTypeValues, 5},
    {"FitProjection", kFxShadowMapParameter_FitProjectionValues, 2},
    {"FitNearFar", kFxShadowMapParameter_FitNearFarValues, 3},
    {"PartitionType", kFxShadowMapParameter_PartitionTypeValues, 2},
};
constexpr CaptionAttribute kFxShadowMapParameterCaptions[] = {
    {"renderingType"},
    {"シャドウマップを有効にする"},
    {"シャドウマップフィルター"},
    {"shadowRangeType"},
    {"fitProjection"},
    {"fitNearFar"},
    {"カスケード分割"},
    {"シーンレンジ"},
    {"シーン中心"},
    {"manualLightPos"},
    {"pssmLambda"},
    {"カスケードのNearPlaneからのオフセット"},
    {"カスケードレベル"},
    {"カスケード分割割合"},
    {"カスケードごとのバイアス値"},
    {"バイアス"},
    {"オフセット"},
    {"法線バイアス"},
    {"シャドウマップの幅"},
    {"シャドウマップの高さ"},
    {"ブラー品質"},
    {"blurSize"},
    {"フェードアウト距離"},
    {"カスケード間の遷移距離"},
    {"enableCSMCache"},
    {"csmCacheMaxHeight"},
    {"csmCacheMinHeight"},
    {"csmCacheMaxRenderPass"},
    {"CSMキャッシュ使用時の固定画角"},
    {"csmCacheLightDirectionThreshold"},
    {"csmCacheFramesToRender"},
    {"シャドウカメラViewMatrix"},
    {"シャドウカメラProjectionMatrix"},
    {"シャドウカメラNearDepth"},
    {"シャドウカメラFarDepth"},
    {"シャドウカメラLookAtDepth"},
    {"裏面シャドウ"},
    {"フラスタムの計算をシャドウカメラで行う"},
    {"enableDrawSceneAABB"},
    {"影のフラスタムを表示する"},
    {"enableDrawCascade"},
    {"enableDrawCameraFrustum"},
    {"enableDrawCSMCache"},
    {"enableClearOnCSMCacheIsInvalidated"},
    {"enablePauseCamera"},
};
constexpr RangeFloat kFxShadowMapParameterRangeFloats[] = {
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
    {0.0f, 1.0f, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
    {0.0f, 1.0f, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
    {0.0f, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
};
constexpr RangeSint32 kFxShadowMapParameterRangeSint32s[] = {
    {1, 4, 1},
    {512, kHighestSint32, 1},
    {512, kHighestSint32, 1},
    {kLowestSint32, kHighestSint32, 1},
    {0, kHighestSint32, 1},
    {kLowestSint32, kHighestSint32, 1},
    {kLowestSint32, kHighestSint32, 1},
};
constexpr RflAttribute kFxShadowMapParameterAttributeEntries[] = {
    {"Caption", {&kFxShadowMapParameterCaptions[0], &kCaptionAttributeRecord}},
    {"Caption", {&kFxShadowMapParameterCaptions[1], &kCaptionAttributeRecord}},
    {"Caption", {&kFxShadowMapParameterCaptions[2], &kCaptionAttributeRecord}},
    {"Caption", {&kFxShadowMapParameterCaptions[3], &kCaptionAttributeRecord}},
    {"Caption", {&kFxShadowMapParameterCaptions[4], &kCaptionAttributeRecord}},
    {"Caption", {&kFxShadowMapParameterCaptions[5], &kCaptionAttributeRecord}},
    {"Caption", {&kFxShadowMapParameterCaptions[6], &kCaptionAttributeRecord}},
    {"Caption", {&kFxShadowMapParameterCaptions[7], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxShadowMapParameterRangeFloats[0], &kRangeFloatRecord}},
    {"Caption", {&kFxShadowMapParameterCaptions[8], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxShadowMapParameterRangeFloats[1], &kRangeFloatRecord}},
    {"Caption", {&kFxShadowMapParameterCaptions[9], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxShadowMapParameterRangeFloats[2], &kRangeFloatRecord}},
    {"Caption", {&kFxShadowMapParameterCaptions[10], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxShadowMapParameterRangeFloats[3], &kRangeFloatRecord}},
    {"Caption", {&kFxShadowMapParameterCaptions[11], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxShadowMapParameterRangeFloats[4], &kRangeFloatRecord}},
    {"Caption", {&kFxShadowMapParameterCaptions[12], &kCaptionAttributeRecord}},
    {"RangeSint32", {&kFxShadowMapParameterRangeSint32s[0], &kRangeSint32Record}},
    {"Caption", {&kFxShadowMapParameterCaptions[13], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxShadowMapParameterRangeFloats[5], &kRangeFloatRecord}},
    {"Caption", {&kFxShadowMapParameterCaptions[14], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxShadowMapParameterRangeFloats[6], &kRangeFloatRecord}},
    {"Caption", {&kFxShadowMapParameterCaptions[15], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxShadowMapParameterRangeFloats[7], &kRangeFloatRecord}},
    {"Caption", {&kFxShadowMapParameterCaptions[16], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxShadowMapParameterRangeFloats[8], &kRangeFloatRecord}},
    {"Caption", {&kFxShadowMapParameterCaptions[17], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxShadowMapParameterRangeFloats[9], &kRangeFloatRecord}},
    {"Caption", {&kFxShadowMapParameterCaptions[18], &kCaptionAttributeRecord}},
    {"RangeSint32", {&kFxShadowMapParameterRangeSint32s[1], &kRangeSint32Record}},
    {"Caption", {&kFxShadowMapParameterCaptions[19], &kCaptionAttributeRecord}},
    {"RangeSint32", {&kFxShadowMapParameterRangeSint32s[2], &kRangeSint32Record}},
    {"Caption", {&kFxShadowMapParameterCaptions[20], &kCaptionAttributeRecord}},
    {"RangeSint32", {&kFxShadowMapParameterRangeSint32s[3], &kRangeSint32Record}},
    {"Caption", {&kFxShadowMapParameterCaptions[21], &kCaptionAttributeRecord}},
    {"RangeSint32", {&kFxShadowMapParameterRangeSint32s[4], &kRangeSint32Record}},
    {"Caption", {&kFxShadowMapParameterCaptions[22], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxShadowMapParameterRangeFloats[10], &kRangeFloatRecord}},
    {"Caption", {&kFxShadowMapParameterCaptions[23], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxShadowMapParameterRangeFloats[11], &kRangeFloatRecord}},
    {"Caption", {&kFxShadowMapParameterCaptions[24], &kCaptionAttributeRecord}},
    {"Caption", {&kFxShadowMapParameterCaptions[25], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxShadowMapParameterRangeFloats[12], &kRangeFloatRecord}},
    {"Caption", {&kFxShadowMapParameterCaptions[26], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxShadowMapParameterRangeFloats[13], &kRangeFloatRecord}},
    {"Caption", {&kFxShadowMapParameterCaptions[27], &kCaptionAttributeRecord}},
    {"RangeSint32", {&kFxShadowMapParameterRangeSint32s[5], &kRangeSint32Record}},
    {"Caption", {&kFxShadowMapParameterCaptions[28], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxShadowMapParameterRangeFloats[14], &kRangeFloatRecord}},
    {"Caption", {&kFxShadowMapParameterCaptions[29], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxShadowMapParameterRangeFloats[15], &kRangeFloatRecord}},
    {"Caption", {&kFxShadowMapParameterCaptions[30], &kCaptionAttributeRecord}},
    {"RangeSint32", {&kFxShadowMapParameterRangeSint32s[6], &kRangeSint32Record}},
    {"Caption", {&kFxShadowMapParameterCaptions[31], &kCaptionAttributeRecord}},
    {"Caption", {&kFxShadowMapParameterCaptions[32], &kCaptionAttributeRecord}},
    {"Caption", {&kFxShadowMapParameterCaptions[33], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxShadowMapParameterRangeFloats[16], &kRangeFloatRecord}},
    {"Caption", {&kFxShadowMapParameterCaptions[34], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxShadowMapParameterRangeFloats[17], &kRangeFloatRecord}},
    {"Caption", {&kFxShadowMapParameterCaptions[35], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxShadowMapParameterRangeFloats[18], &kRangeFloatRecord}},
    {"Caption", {&kFxShadowMapParameterCaptions[36], &kCaptionAttributeRecord}},
    {"Caption", {&kFxShadowMapParameterCaptions[37], &kCaptionAttributeRecord}},
    {"Caption", {&kFxShadowMapParameterCaptions[38], &kCaptionAttributeRecord}},
    {"Caption", {&kFxShadowMapParameterCaptions[39], &kCaptionAttributeRecord}},
    {"Caption", {&kFxShadowMapParameterCaptions[40], &kCaptionAttributeRecord}},
    {"Caption", {&kFxShadowMapParameterCaptions[41], &kCaptionAttributeRecord}},
    {"Caption", {&kFxShadowMapParameterCaptions[42], &kCaptionAttributeRecord}},
    {"Caption", {&kFxShadowMapParameterCaptions[43], &kCaptionAttributeRecord}},
    {"Caption", {&kFxShadowMapParameterCaptions[44], &kCaptionAttributeRecord}},
};
constexpr RflAttributeList kFxShadowMapParameterAttributes[] = {
    {&kFxShadowMapParameterAttributeEntries[0], 1},
    {&kFxShadowMapParameterAttributeEntries[1], 1},
    {&kFxShadowMapParameterAttributeEntries[2], 1},
    {&kFxShadowMapParameterAttributeEntries[3], 1},
    {&kFxShadowMapParameterAttributeEntries[4], 1},
    {&kFxShadowMapParameterAttributeEntries[5], 1},
    {&kFxShadowMapParameterAttributeEntries[6], 1},
    {&kFxShadowMapParameterAttributeEntries[7], 2},
    {&kFxShadowMapParameterAttributeEntries[9], 2},
    {&kFxShadowMapParameterAttributeEntries[11], 2},
    {&kFxShadowMapParameterAttributeEntries[13], 2},
    {&kFxShadowMapParameterAttributeEntries[15], 2},
    {&kFxShadowMapParameterAttributeEntries[17], 2},
    {&kFxShadowMapParameterAttributeEntries[19], 2},
    {&kFxShadowMapParameterAttributeEntries[21], 2},
    {&kFxShadowMapParameterAttributeEntries[23], 2},
    {&kFxShadowMapParameterAttributeEntries[25], 2},
    {&kFxShadowMapParameterAttributeEntries[27], 2},
    {&kFxShadowMapParameterAttributeEntries[29], 2},
    {&kFxShadowMapParameterAttributeEntries[31], 2},
    {&kFxShadowMapParameterAttributeEntries[33], 2},
    {&kFxShadowMapParameterAttributeEntries[35], 2},
    {&kFxShadowMapParameterAttributeEntries[37], 2},
    {&kFxShadowMapParameterAttributeEntries[39], 2},
    {&kFxShadowMapParameterAttributeEntries[41], 1},
    {&kFxShadowMapParameterAttributeEntries[42], 2},
    {&kFxShadowMapParameterAttributeEntries[44], 2},
    {&kFxShadowMapParameterAttributeEntries[46], 2},
    {&kFxShadowMapParameterAttributeEntries[48], 2},
    {&kFxShadowMapParameterAttributeEntries[50], 2},
    {&kFxShadowMapParameterAttributeEntries[52], 2},
    {&kFxShadowMapParameterAttributeEntries[54], 1},
    {&kFxShadowMapParameterAttributeEntries[55], 1},
    {&kFxShadowMapParameterAttributeEntries[56], 2},
    {&kFxShadowMapParameterAttributeEntries[58], 2},
    {&kFxShadowMapParameterAttributeEntries[60], 2},
    {&kFxShadowMapParameterAttributeEntries[62], 1},
    {&kFxShadowMapParameterAttributeEntries[63], 1},
    {&kFxShadowMapParameterAttributeEntries[64], 1},
    {&kFxShadowMapParameterAttributeEntries[65], 1},
    {&kFxShadowMapParameterAttributeEntries[66], 1},
    {&kFxShadowMapParameterAttributeEntries[67], 1},
    {&kFxShadowMapParameterAttributeEntries[68], 1},
    {&kFxShadowMapParameterAttributeEntries[69], 1},
    {&kFxShadowMapParameterAttributeEntries[70], 1},
};
constexpr RflMemberRecord kFxShadowMapParameterMembers[] = {
    {"renderingType", nullptr, &kFxShadowMapParameterEnums[0], RflType::kEnum, RflType::kSint8, 0, 0xc00, offsetof(FxShadowMapParameter, renderingType), &kFxShadowMapParameterAttributes[0]},
    {"enable", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxShadowMapParameter, enable), &kFxShadowMapParameterAttributes[1]},
    {"shadowFilter", nullptr, &kFxShadowMapParameterEnums[1], RflType::kEnum, RflType::kSint8, 0, 0x0, offsetof(FxShadowMapParameter, shadowFilter), &kFxShadowMapParameterAttributes[2]},
    {"shadowRangeType", nullptr, &kFxShadowMapParameterEnums[2], RflType::kEnum, RflType::kSint8, 0, 0x0, offsetof(FxShadowMapParameter, shadowRangeType), &kFxShadowMapParameterAttributes[3]},
    {"fitProjection", nullptr, &kFxShadowMapParameterEnums[3], RflType::kEnum, RflType::kSint8, 0, 0x0, offsetof(FxShadowMapParameter, fitProjection), &kFxShadowMapParameterAttributes[4]},
    {"fitNearFar", nullptr, &kFxShadowMapParameterEnums[4], RflType::kEnum, RflType::kSint8, 0, 0x0, offsetof(FxShadowMapParameter, fitNearFar), &kFxShadowMapParameterAttributes[5]},
    {"partitionType", nullptr, &kFxShadowMapParameterEnums[5], RflType::kEnum, RflType::kSint8, 0, 0x0, offsetof(FxShadowMapParameter, partitionType), &kFxShadowMapParameterAttributes[6]},
    {"sceneRange", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxShadowMapParameter, sceneRange), &kFxShadowMapParameterAttributes[7]},
    {"sceneCenter", nullptr, nullptr, RflType::kFloat, 0, 3, 0x0, offsetof(FxShadowMapParameter, sceneCenter), &kFxShadowMapParameterAttributes[8]},
    {"manualLightPos", nullptr, nullptr, RflType::kFloat, 0, 3, 0x0, offsetof(FxShadowMapParameter, manualLightPos), &kFxShadowMapParameterAttributes[9]},
    {"pssmLambda", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxShadowMapParameter, pssmLambda), &kFxShadowMapParameterAttributes[10]},
    {"cascadeOffset", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxShadowMapParameter, cascadeOffset), &kFxShadowMapParameterAttributes[11]},
    {"cascadeLevel", nullptr, nullptr, RflType::kSint32, 0, 0, 0x0, offsetof(FxShadowMapParameter, cascadeLevel), &kFxShadowMapParameterAttributes[12]},
    {"cascadeSplits", nullptr, nullptr, RflType::kFloat, 0, 4, 0x0, offsetof(FxShadowMapParameter, cascadeSplits), &kFxShadowMapParameterAttributes[13]},
    {"cascadeBias", nullptr, nullptr, RflType::kFloat, 0, 4, 0x0, offsetof(FxShadowMapParameter, cascadeBias), &kFxShadowMapParameterAttributes[14]},
    {"bias", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxShadowMapParameter, bias), &kFxShadowMapParameterAttributes[15]},
    {"offset", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxShadowMapParameter, offset), &kFxShadowMapParameterAttributes[16]},
    {"normalBias", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxShadowMapParameter, normalBias), &kFxShadowMapParameterAttributes[17]},
    {"width", nullptr, nullptr, RflType::kSint32, 0, 0, 0x0, offsetof(FxShadowMapParameter, width), &kFxShadowMapParameterAttributes[18]},
    {"height", nullptr, nullptr, RflType::kSint32, 0, 0, 0x0, offsetof(FxShadowMapParameter, height), &kFxShadowMapParameterAttributes[19]},
    {"blurQuality", nullptr, nullptr, RflType::kSint32, 0, 0, 0x0, offsetof(FxShadowMapParameter, blurQuality), &kFxShadowMapParameterAttributes[20]},
    {"blurSize", nullptr, nullptr, RflType::kSint32, 0, 0, 0x0, offsetof(FxShadowMapParameter, blurSize), &kFxShadowMapParameterAttributes[21]},
    {"fadeoutDistance", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxShadowMapParameter, fadeoutDistance), &kFxShadowMapParameterAttributes[22]},
    {"cascadeTransitionfadeDistance", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxShadowMapParameter, cascadeTransitionfadeDistance), &kFxShadowMapParameterAttributes[23]},
    {"enableCSMCache", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxShadowMapParameter, enableCSMCache), &kFxShadowMapParameterAttributes[24]},
    {"csmCacheMaxHeight", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxShadowMapParameter, csmCacheMaxHeight), &kFxShadowMapParameterAttributes[25]},
    {"csmCacheMinHeight", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxShadowMapParameter, csmCacheMinHeight), &kFxShadowMapParameterAttributes[26]},
    {"csmCacheMaxRenderPass", nullptr, nullptr, RflType::kSint32, 0, 0, 0x0, offsetof(FxShadowMapParameter, csmCacheMaxRenderPass), &kFxShadowMapParameterAttributes[27]},
    {"csmCacheFixedFovy", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxShadowMapParameter, csmCacheFixedFovy), &kFxShadowMapParameterAttributes[28]},
    {"csmCacheLightDirectionThreshold", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxShadowMapParameter, csmCacheLightDirectionThreshold), &kFxShadowMapParameterAttributes[29]},
    {"csmCacheFramesToRender", nullptr, nullptr, RflType::kSint32, 0, 3, 0x0, offsetof(FxShadowMapParameter, csmCacheFramesToRender), &kFxShadowMapParameterAttributes[30]},
    {"shadowCameraViewMatrix", nullptr, nullptr, RflType::kMatrix44, 0, 0, 0x0, offsetof(FxShadowMapParameter, shadowCameraViewMatrix), &kFxShadowMapParameterAttributes[31]},
    {"shadowCameraProjectionMatrix", nullptr, nullptr, RflType::kMatrix44, 0, 0, 0x0, offsetof(FxShadowMapParameter, shadowCameraProjectionMatrix), &kFxShadowMapParameterAttributes[32]},
    {"shadowCameraNearDepth", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxShadowMapParameter, shadowCameraNearDepth), &kFxShadowMapParameterAttributes[33]},
    {"shadowCameraFarDepth", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxShadowMapParameter, shadowCameraFarDepth), &kFxShadowMapParameterAttributes[34]},
    {"shadowCameraLookAtDepth", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxShadowMapParameter, shadowCameraLookAtDepth), &kFxShadowMapParameterAttributes[35]},
    {"enableBackFaceShadow", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxShadowMapParameter, enableBackFaceShadow), &kFxShadowMapParameterAttributes[36]},
    {"enableShadowCamera", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxShadowMapParameter, enableShadowCamera), &kFxShadowMapParameterAttributes[37]},
    {"enableDrawSceneAABB", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxShadowMapParameter, enableDrawSceneAABB), &kFxShadowMapParameterAttributes[38]},
    {"enableDrawShadowFrustum", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxShadowMapParameter, enableDrawShadowFrustum), &kFxShadowMapParameterAttributes[39]},
    {"enableDrawCascade", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxShadowMapParameter, enableDrawCascade), &kFxShadowMapParameterAttributes[40]},
    {"enableDrawCameraFrustum", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxShadowMapParameter, enableDrawCameraFrustum), &kFxShadowMapParameterAttributes[41]},
    {"enableDrawCSMCache", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxShadowMapParameter, enableDrawCSMCache), &kFxShadowMapParameterAttributes[42]},
    {"enableClearOnCSMCacheIsInvalidated", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxShadowMapParameter, enableClearOnCSMCacheIsInvalidated), &kFxShadowMapParameterAttributes[43]},
    {"enablePauseCamera", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxShadowMapParameter, enablePauseCamera), &kFxShadowMapParameterAttributes[44]},
};
constexpr RflTypeRecord kFxShadowMapParameterRecord{"FxShadowMapParameter", nullptr, sizeof(FxShadowMapParameter), kFxShadowMapParameterEnums, 6, kFxShadowMapParameterMembers, 45, nullptr, nullptr};

constexpr CaptionAttribute kFxSSAO_ParameterCaptions[] = {
    {"強さ"},
    {"半径"},
    {"フェードアウト終了距離"},
    {"フェードアウト開始距離"},
    {"計算された暗色化効果の強度"},
    {"バイアス"},
    {"AOが発生するオブジェクト間の距離"},
    {"直接光への影響度"},
};
constexpr RangeFloat kFxSSAO_ParameterRangeFloats[] = {
    {0.0f, 1.0f, 0.001f},
    {0.1f, 500.0f, 1.0f},
    {0.0f, 20000.0f, 1.0f},
    {0.0f, 20000.0f, 1.0f},
    {0.1f, 20000.0f, 1.0f},
    {0.0f, 10.0f, 0.001f},
    {0.0f, 20000.0f, 1.0f},
    {0.0f, 1.0f, 0.001f},
};
constexpr RflAttribute kFxSSAO_ParameterAttributeEntries[] = {
    {"Caption", {&kFxSSAO_ParameterCaptions[0], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxSSAO_ParameterRangeFloats[0], &kRangeFloatRecord}},
    {"Caption", {&kFxSSAO_ParameterCaptions[1], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxSSAO_ParameterRangeFloats[1], &kRangeFloatRecord}},
    {"Caption", {&kFxSSAO_ParameterCaptions[2], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxSSAO_ParameterRangeFloats[2], &kRangeFloatRecord}},
    {"Caption", {&kFxSSAO_ParameterCaptions[3], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxSSAO_ParameterRangeFloats[3], &kRangeFloatRecord}},
    {"Caption", {&kFxSSAO_ParameterCaptions[4], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxSSAO_ParameterRangeFloats[4], &kRangeFloatRecord}},
    {"Caption", {&kFxSSAO_ParameterCaptions[5], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxSSAO_ParameterRangeFloats[5], &kRangeFloatRecord}},
    {"Caption", {&kFxSSAO_ParameterCaptions[6], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxSSAO_ParameterRangeFloats[6], &kRangeFloatRecord}},
    {"Caption", {&kFxSSAO_ParameterCaptions[7], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxSSAO_ParameterRangeFloats[7], &kRangeFloatRecord}},
};
constexpr RflAttributeList kFxSSAO_ParameterAttributes[] = {
    {&kFxSSAO_ParameterAttributeEntries[0], 2},
    {&kFxSSAO_ParameterAttributeEntries[2], 2},
    {&kFxSSAO_ParameterAttributeEntries[4], 2},
    {&kFxSSAO_ParameterAttributeEntries[6], 2},
    {&kFxSSAO_ParameterAttributeEntries[8], 2},
    {&kFxSSAO_ParameterAttributeEntries[10], 2},
    {&kFxSSAO_ParameterAttributeEntries[12], 2},
    {&kFxSSAO_ParameterAttributeEntries[14], 2},
};
constexpr RflMemberRecord kFxSSAO_ParameterMembers[] = {
    {"intensity", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxSSAO_Parameter, intensity), &kFxSSAO_ParameterAttributes[0]},
    {"radius", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxSSAO_Parameter, radius), &kFxSSAO_ParameterAttributes[1]},
    {"fadeoutDistance", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxSSAO_Parameter, fadeoutDistance), &kFxSSAO_ParameterAttributes[2]},
    {"fadeoutRadius", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxSSAO_Parameter, fadeoutRadius), &kFxSSAO_ParameterAttributes[3]},
    {"power", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxSSAO_Parameter, power), &kFxSSAO_ParameterAttributes[4]},
    {"bias", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxSSAO_Parameter, bias), &kFxSSAO_ParameterAttributes[5]},
    {"occlusionDistance", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxSSAO_Parameter, occlusionDistance), &kFxSSAO_ParameterAttributes[6]},
    {"directLightingInfluence", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxSSAO_Parameter, directLightingInfluence), &kFxSSAO_ParameterAttributes[7]},
};
constexpr RflTypeRecord kFxSSAO_ParameterRecord{"FxSSAO_Parameter", nullptr, sizeof(FxSSAO_Parameter), nullptr, 0, kFxSSAO_ParameterMembers, 8, nullptr, nullptr};

constexpr CaptionAttribute kFxHBAO_ParameterCaptions[] = {
    {"HBAO_強度"},
    {"HBAO_角度バイアス"},
    {"HBAO_サンプリング半径"},
    {"HBAO_距離減衰"},
    {"HBAO_ステップ数"},
    {"HBAO_Gitter"},
    {"HBAO_Ray数"},
    {"HBAO_gi_maskを有効"},
};
constexpr RangeFloat kFxHBAO_ParameterRangeFloats[] = {
    {0.001f, 1000.0f, 1.0f},
    {0.0f, 3.14159f, 0.001f},
    {0.0f, 100.0f, 1.0f},
    {0.0f, 1000.0f, 1.0f},
    {1.0f, 64.0f, 1.0f},
    {0.001f, 1000.0f, 1.0f},
};
constexpr RangeSint32 kFxHBAO_ParameterRangeSint32s[] = {
    {1, 32, 1},
};
constexpr RflAttribute kFxHBAO_ParameterAttributeEntries[] = {
    {"Caption", {&kFxHBAO_ParameterCaptions[0], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxHBAO_ParameterRangeFloats[0], &kRangeFloatRecord}},
    {"Caption", {&kFxHBAO_ParameterCaptions[1], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxHBAO_ParameterRangeFloats[1], &kRangeFloatRecord}},
    {"Caption", {&kFxHBAO_ParameterCaptions[2], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxHBAO_ParameterRangeFloats[2], &kRangeFloatRecord}},
    {"Caption", {&kFxHBAO_ParameterCaptions[3], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxHBAO_ParameterRangeFloats[3], &kRangeFloatRecord}},
    {"Caption", {&kFxHBAO_ParameterCaptions[4], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxHBAO_ParameterRangeFloats[4], &kRangeFloatRecord}},
    {"Caption", {&kFxHBAO_ParameterCaptions[5], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxHBAO_ParameterRangeFloats[5], &kRangeFloatRecord}},
    {"Caption", {&kFxHBAO_ParameterCaptions[6], &kCaptionAttributeRecord}},
    {"RangeSint32", {&kFxHBAO_ParameterRangeSint32s[0], &kRangeSint32Record}},
    {"Caption", {&kFxHBAO_ParameterCaptions[7], &kCaptionAttributeRecord}},
};
constexpr RflAttributeList kFxHBAO_ParameterAttributes[] = {
    {&kFxHBAO_ParameterAttributeEntries[0], 2},
    {&kFxHBAO_ParameterAttributeEntries[2], 2},
    {&kFxHBAO_ParameterAttributeEntries[4], 2},
    {&kFxHBAO_ParameterAttributeEntries[6], 2},
    {&kFxHBAO_ParameterAttributeEntries[8], 2},
    {&kFxHBAO_ParameterAttributeEntries[10], 2},
    {&kFxHBAO_ParameterAttributeEntries[12], 2},
    {&kFxHBAO_ParameterAttributeEntries[14], 1},
};
constexpr RflMemberRecord kFxHBAO_ParameterMembers[] = {
    {"hbaoPower", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxHBAO_Parameter, hbaoPower), &kFxHBAO_ParameterAttributes[0]},
    {"hbaoBias", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxHBAO_Parameter, hbaoBias), &kFxHBAO_ParameterAttributes[1]},
    {"hbaoRadius", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxHBAO_Parameter, hbaoRadius), &kFxHBAO_ParameterAttributes[2]},
    {"hbaoFalloff", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxHBAO_Parameter, hbaoFalloff), &kFxHBAO_ParameterAttributes[3]},
    {"hbaoSteps", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxHBAO_Parameter, hbaoSteps), &kFxHBAO_ParameterAttributes[4]},
    {"hbaoGitter", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxHBAO_Parameter, hbaoGitter), &kFxHBAO_ParameterAttributes[5]},
    {"hbaoRaycount", nullptr, nullptr, RflType::kSint8, 0, 0, 0x0, offsetof(FxHBAO_Parameter, hbaoRaycount), &kFxHBAO_ParameterAttributes[6]},
    {"hbaoGiMaskEnable", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxHBAO_Parameter, hbaoGiMaskEnable), &kFxHBAO_ParameterAttributes[7]},
};
constexpr RflTypeRecord kFxHBAO_ParameterRecord{"FxHBAO_Parameter", nullptr, sizeof(FxHBAO_Parameter), nullptr, 0, kFxHBAO_ParameterMembers, 8, nullptr, nullptr};

constexpr CaptionAttribute kFxSSS_ParameterCaptions[] = {
    {"SSS_1回の距離"},
    {"SSS_計算回数"},
    {"SSS_影の鮮明度"},
    {"SSS_強度"},
    {"SSS_減衰開始距離"},
    {"SSS_減衰終了距離"},
    {"SSS_ライト距離"},
    {"SSS_厚み"},
    {"SSS_gi_maskを有効"},
    {"SSS_距離制限"},
};
constexpr RangeFloat kFxSSS_ParameterRangeFloats[] = {
    {0.001f, 10000.0f, 1.0f},
    {0.0f, 1000.0f, 1.0f},
    {0.0f, 1000.0f, 1.0f},
    {0.0f, 1000.0f, 1.0f},
    {0.0f, 1000.0f, 1.0f},
    {0.1f, 1000000.0f, 1.0f},
    {0.0f, 1000.0f, 1.0f},
    {0.0f, 100000.0f, 1.0f},
};
constexpr RangeSint32 kFxSSS_ParameterRangeSint32s[] = {
    {1, 127, 1},
};
constexpr RflAttribute kFxSSS_ParameterAttributeEntries[] = {
    {"Caption", {&kFxSSS_ParameterCaptions[0], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxSSS_ParameterRangeFloats[0], &kRangeFloatRecord}},
    {"Caption", {&kFxSSS_ParameterCaptions[1], &kCaptionAttributeRecord}},
    {"RangeSint32", {&kFxSSS_ParameterRangeSint32s[0], &kRangeSint32Record}},
    {"Caption", {&kFxSSS_ParameterCaptions[2], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxSSS_ParameterRangeFloats[1], &kRangeFloatRecord}},
    {"Caption", {&kFxSSS_ParameterCaptions[3], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxSSS_ParameterRangeFloats[2], &kRangeFloatRecord}},
    {"Caption", {&kFxSSS_ParameterCaptions[4], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxSSS_ParameterRangeFloats[3], &kRangeFloatRecord}},
    {"Caption", {&kFxSSS_ParameterCaptions[5], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxSSS_ParameterRangeFloats[4], &kRangeFloatRecord}},
    {"Caption", {&kFxSSS_ParameterCaptions[6], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxSSS_ParameterRangeFloats[5], &kRangeFloatRecord}},
    {"Caption", {&kFxSSS_ParameterCaptions[7], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxSSS_ParameterRangeFloats[6], &kRangeFloatRecord}},
    {"Caption", {&kFxSSS_ParameterCaptions[8], &kCaptionAttributeRecord}},
    {"Caption", {&kFxSSS_ParameterCaptions[9], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxSSS_ParameterRangeFloats[7], &kRangeFloatRecord}},
};
constexpr RflAttributeList kFxSSS_ParameterAttributes[] = {
    {&kFxSSS_ParameterAttributeEntries[0], 2},
    {&kFxSSS_ParameterAttributeEntries[2], 2},
    {&kFxSSS_ParameterAttributeEntries[4], 2},
    {&kFxSSS_ParameterAttributeEntries[6], 2},
    {&kFxSSS_ParameterAttributeEntries[8], 2},
    {&kFxSSS_ParameterAttributeEntries[10], 2},
    {&kFxSSS_ParameterAttributeEntries[12], 2},
    {&kFxSSS_ParameterAttributeEntries[14], 2},
    {&kFxSSS_ParameterAttributeEntries[16], 1},
    {&kFxSSS_ParameterAttributeEntries[17], 2},
};
constexpr RflMemberRecord kFxSSS_ParameterMembers[] = {
    {"sssRayLength", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxSSS_Parameter, sssRayLength), &kFxSSS_ParameterAttributes[0]},
    {"sssRaycount", nullptr, nullptr, RflType::kSint8, 0, 0, 0x0, offsetof(FxSSS_Parameter, sssRaycount), &kFxSSS_ParameterAttributes[1]},
    {"sssBias", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxSSS_Parameter, sssBias), &kFxSSS_ParameterAttributes[2]},
    {"sssIntensity", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxSSS_Parameter, sssIntensity), &kFxSSS_ParameterAttributes[3]},
    {"sssDepthMin", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxSSS_Parameter, sssDepthMin), &kFxSSS_ParameterAttributes[4]},
    {"sssDepthMax", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxSSS_Parameter, sssDepthMax), &kFxSSS_ParameterAttributes[5]},
    {"sssLightDistance", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxSSS_Parameter, sssLightDistance), &kFxSSS_ParameterAttributes[6]},
    {"sssThickness", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxSSS_Parameter, sssThickness), &kFxSSS_ParameterAttributes[7]},
    {"sssGiMaskEnable", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxSSS_Parameter, sssGiMaskEnable), &kFxSSS_ParameterAttributes[8]},
    {"sssLimit", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxSSS_Parameter, sssLimit), &kFxSSS_ParameterAttributes[9]},
};
constexpr RflTypeRecord kFxSSS_ParameterRecord{"FxSSS_Parameter", nullptr, sizeof(FxSSS_Parameter), nullptr, 0, kFxSSS_ParameterMembers, 10, nullptr, nullptr};

constexpr RflEnumValue kFxSSAOParameter_SSAOTypeValues[] = {
    {0, "SSAO", "SSAO", 0},
    {1, "HBAO", "HBAO", 0},
    {2, "HBAO_SSS", "HBAOとSSS", 0},
    {3, "SSS", "SSS", 0},
    {4, "TYPE_COUNT", nullptr, 0},
};
constexpr RflEnumValue kFxSSAOParameter_RenderTargetSizeValues[] = {
    {0, "RTSIZE_SAME_AS_FRAMEBUFFER", "等倍", 0},
    {1, "RTSIZE_ONE_SECOND", "1/2", 0},
    {2, "RTSIZE_ONE_FORTH", "1/4", 0},
    {3, "RTSIZE_COUNT", nullptr, 0},
};
constexpr RflEnumValue kFxSSAOParameter_BLURTypeValues[] = {
    {1, "None", "None", 0},
    {2, "Gauss2x2", "2x2", 0},
    {3, "Gauss3x3", "3x3", 0},
    {4, "Gauss4x4", "4x4", 0},
    {5, "Gauss5x5", "5x5", 0},
    {6, "Gauss6x6", "6x6", 0},
    {7, "Gauss7x7", "7x7", 0},
    {8, "Gauss8x8", "8x8", 0},
    {9, "Gauss9x9", "9x9", 0},
    {10, "BLUR_COUNT", nullptr, 0},
};
constexpr RflEnumRecord kFxSSAOParameterEnums[] = {
    {"SSAOType", kFxSSAOParameter_SSAOTypeValues, 5},
    {"RenderTargetSize", kFxSSAOParameter_RenderTargetSizeValues, 4},
    {"BLURType", kFxSSAOParameter_BLURTypeValues, 10},
};
constexpr CaptionAttribute kFxSSAOParameterCaptions[] = {
    {"SSAOを有効"},
    {"SSAOの種類"},
    {"サイズ"},
    {"Blurサイズ"},
    {"SSAO設定"},
    {"HBAO設定"},
    {"SSS設定"},
};
constexpr RflAttribute kFxSSAOParameterAttributeEntries[] = {
    {"Caption", {&kFxSSAOParameterCaptions[0], &kCaptionAttributeRecord}},
    {"Caption", {&kFxSSAOParameterCaptions[1], &kCaptionAttributeRecord}},
    {"Caption", {&kFxSSAOParameterCaptions[2], &kCaptionAttributeRecord}},
    {"Caption", {&kFxSSAOParameterCaptions[3], &kCaptionAttributeRecord}},
    {"Caption", {&kFxSSAOParameterCaptions[4], &kCaptionAttributeRecord}},
    {"Caption", {&kFxSSAOParameterCaptions[5], &kCaptionAttributeRecord}},
    {"Caption", {&kFxSSAOParameterCaptions[6], &kCaptionAttributeRecord}},
};
constexpr RflAttributeList kFxSSAOParameterAttributes[] = {
    {&kFxSSAOParameterAttributeEntries[0], 1},
    {&kFxSSAOParameterAttributeEntries[1], 1},
    {&kFxSSAOParameterAttributeEntries[2], 1},
    {&kFxSSAOParameterAttributeEntries[3], 1},
    {&kFxSSAOParameterAttributeEntries[4], 1},
    {&kFxSSAOParameterAttributeEntries[5], 1},
    {&kFxSSAOParameterAttributeEntries[6], 1},
};
constexpr RflMemberRecord kFxSSAOParameterMembers[] = {
    {"enable", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxSSAOParameter, enable), &kFxSSAOParameterAttributes[0]},
    {"postType", nullptr, &kFxSSAOParameterEnums[0], RflType::kEnum, RflType::kSint8, 0, 0x0, offsetof(FxSSAOParameter, postType), &kFxSSAOParameterAttributes[1]},
    {"renderTargetSize", nullptr, &kFxSSAOParameterEnums[1], RflType::kEnum, RflType::kSint8, 0, 0x0, offsetof(FxSSAOParameter, renderTargetSize), &kFxSSAOParameterAttributes[2]},
    {"blurStep", nullptr, &kFxSSAOParameterEnums[2], RflType::kEnum, RflType::kSint8, 0, 0x0, offsetof(FxSSAOParameter, blurStep), &kFxSSAOParameterAttributes[3]},
    {"ssaoParam", &kFxSSAO_ParameterRecord, nullptr, RflType::kStruct, 0, 0, 0x0, offsetof(FxSSAOParameter, ssaoParam), &kFxSSAOParameterAttributes[4]},
    {"hbaoParam", &kFxHBAO_ParameterRecord, nullptr, RflType::kStruct, 0, 0, 0x0, offsetof(FxSSAOParameter, hbaoParam), &kFxSSAOParameterAttributes[5]},
    {"sssParam", &kFxSSS_ParameterRecord, nullptr, RflType::kStruct, 0, 0, 0x0, offsetof(FxSSAOParameter, sssParam), &kFxSSAOParameterAttributes[6]},
};
constexpr RflTypeRecord kFxSSAOParameterRecord{"FxSSAOParameter", nullptr, sizeof(FxSSAOParameter), kFxSSAOParameterEnums, 3, kFxSSAOParameterMembers, 7, nullptr, nullptr};

constexpr RflEnumValue kFxSHLightFieldParameter_DebugDrawTypeValues[] = {
    {0, "DEBUG_DRAW_NONE", "デバッグ描画なし", 0},
    {1, "DEBUG_DRAW_ONLY_ENABLED", "有効なもののみ", 0},
    {2, "DEBUG_DRAW_ALL", "全て", 0},
};
constexpr RflEnumRecord kFxSHLightFieldParameterEnums[] = {
    {"DebugDrawType", kFxSHLightFieldParameter_DebugDrawTypeValues, 3},
};
constexpr CaptionAttribute kFxSHLightFieldParameterCaptions[] = {
    {"有効"},
    {"デバッグ描画タイプ"},
    {"デバッグ描画SkyVisibility表示"},
    {"デバッグ描画プローブサイズ"},
    {"乗算カラー:上"},
    {"乗算カラー:下"},
};
constexpr RangeFloat kFxSHLightFieldParameterRangeFloats[] = {
    {0.0f, kHighestFloat, 0.001f},
};
constexpr RangeVector3 kFxSHLightFieldParameterRangeVector3s[] = {
    {{kLowestFloat, kLowestFloat, kLowestFloat, kLowestFloat}, {kHighestFloat, kHighestFloat, kHighestFloat, kHighestFloat}, {0.001f, 0.001f, 0.001f, 0.001f}},
    {{kLowestFloat, kLowestFloat, kLowestFloat, kLowestFloat}, {kHighestFloat, kHighestFloat, kHighestFloat, kHighestFloat}, {0.001f, 0.001f, 0.001f, 0.001f}},
};
constexpr RflAttribute kFxSHLightFieldParameterAttributeEntries[] = {
    {"Caption", {&kFxSHLightFieldParameterCaptions[0], &kCaptionAttributeRecord}},
    {"Caption", {&kFxSHLightFieldParameterCaptions[1], &kCaptionAttributeRecord}},
    {"Caption", {&kFxSHLightFieldParameterCaptions[2], &kCaptionAttributeRecord}},
    {"Caption", {&kFxSHLightFieldParameterCaptions[3], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxSHLightFieldParameterRangeFloats[0], &kRangeFloatRecord}},
    {"Caption", {&kFxSHLightFieldParameterCaptions[4], &kCaptionAttributeRecord}},
    {"RangeVector3", {&kFxSHLightFieldParameterRangeVector3s[0], &kRangeVector3Record}},
    {"Caption", {&kFxSHLightFieldParameterCaptions[5], &kCaptionAttributeRecord}},
    {"RangeVector3", {&kFxSHLightFieldParameterRangeVector3s[1], &kRangeVector3Record}},
};
constexpr RflAttributeList kFxSHLightFieldParameterAttributes[] = {
    {&kFxSHLightFieldParameterAttributeEntries[0], 1},
    {&kFxSHLightFieldParameterAttributeEntries[1], 1},
    {&kFxSHLightFieldParameterAttributeEntries[2], 1},
    {&kFxSHLightFieldParameterAttributeEntries[3], 2},
    {&kFxSHLightFieldParameterAttributeEntries[5], 2},
    {&kFxSHLightFieldParameterAttributeEntries[7], 2},
};
constexpr RflMemberRecord kFxSHLightFieldParameterMembers[] = {
    {"enable", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxSHLightFieldParameter, enable), &kFxSHLightFieldParameterAttributes[0]},
    {"debugDrawType", nullptr, &kFxSHLightFieldParameterEnums[0], RflType::kEnum, RflType::kSint8, 0, 0x0, offsetof(FxSHLightFieldParameter, debugDrawType), &kFxSHLightFieldParameterAttributes[1]},
    {"showSkyVisibility", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxSHLightFieldParameter, showSkyVisibility), &kFxSHLightFieldParameterAttributes[2]},
    {"debugProbeSize", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxSHLightFieldParameter, debugProbeSize), &kFxSHLightFieldParameterAttributes[3]},
    {"multiplyColorUp", nullptr, nullptr, RflType::kVector3, 0, 0, 0x0, offsetof(FxSHLightFieldParameter, multiplyColorUp), &kFxSHLightFieldParameterAttributes[4]},
    {"multiplyColorDown", nullptr, nullptr, RflType::kVector3, 0, 0, 0x0, offsetof(FxSHLightFieldParameter, multiplyColorDown), &kFxSHLightFieldParameterAttributes[5]},
};
constexpr RflTypeRecord kFxSHLightFieldParameterRecord{"FxSHLightFieldParameter", nullptr, sizeof(FxSHLightFieldParameter), kFxSHLightFieldParameterEnums, 1, kFxSHLightFieldParameterMembers, 6, nullptr, nullptr};

constexpr RflEnumValue kFxScreenBlurParameter_BlurTypeValues[] = {
    {0, "BLURTYPE_PREV_SURFACE", "1フレーム前合成ブラー", 0},
    {1, "BLURTYPE_RADIAL", "放射ブラー", 0},
    {2, "BLURTYPE_CAMERA", "カメラブラー", 0},
    {3, "BLURTYPE_COUNT", nullptr, 0},
};
constexpr RflEnumValue kFxScreenBlurParameter_FocusTypeValues[] = {
    {0, "FOCUSTYPE_CENTER", "画面中心", 0},
    {1, "FOCUSTYPE_LOOKAT", "注視点", 0},
    {2, "FOCUSTYPE_USER_SETTING", "ユーザー設定", 0},
    {3, "FOCUSTYPE_COUNT", nullptr, 0},
};
constexpr RflEnumRecord kFxScreenBlurParameterEnums[] = {
    {"BlurType", kFxScreenBlurParameter_BlurTypeValues, 4},
    {"FocusType", kFxScreenBlurParameter_FocusTypeValues, 4},
};
constexpr CaptionAttribute kFxScreenBlurParameterCaptions[] = {
    {"画面ブラーを有効"},
    {"ブラータイプ"},
    {"ブラーの強さ"},
    {"フォーカス位置タイプ"},
    {"ユーザー設定のフォーカス位置"},
    {"ブラーがかからない範囲"},
    {"ブラーのα値スケール"},
    {"サンプル数"},
    {"軽量カメラブラー"},
};
constexpr RangeFloat kFxScreenBlurParameterRangeFloats[] = {
    {kLowestFloat, kHighestFloat, 0.001f},
    {0.0f, 1.0f, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
};
constexpr RangeVector3 kFxScreenBlurParameterRangeVector3s[] = {
    {{kLowestFloat, kLowestFloat, kLowestFloat, kLowestFloat}, {kHighestFloat, kHighestFloat, kHighestFloat, kHighestFloat}, {0.001f, 0.001f, 0.001f, 0.001f}},
};
constexpr RangeSint32 kFxScreenBlurParameterRangeSint32s[] = {
    {1, 50, 1},
};
constexpr RflAttribute kFxScreenBlurParameterAttributeEntries[] = {
    {"Caption", {&kFxScreenBlurParameterCaptions[0], &kCaptionAttributeRecord}},
    {"Caption", {&kFxScreenBlurParameterCaptions[1], &kCaptionAttributeRecord}},
    {"Caption", {&kFxScreenBlurParameterCaptions[2], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxScreenBlurParameterRangeFloats[0], &kRangeFloatRecord}},
    {"Caption", {&kFxScreenBlurParameterCaptions[3], &kCaptionAttributeRecord}},
    {"Caption", {&kFxScreenBlurParameterCaptions[4], &kCaptionAttributeRecord}},
    {"RangeVector3", {&kFxScreenBlurParameterRangeVector3s[0], &kRangeVector3Record}},
    {"Caption", {&kFxScreenBlurParameterCaptions[5], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxScreenBlurParameterRangeFloats[1], &kRangeFloatRecord}},
    {"Caption", {&kFxScreenBlurParameterCaptions[6], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxScreenBlurParameterRangeFloats[2], &kRangeFloatRecord}},
    {"Caption", {&kFxScreenBlurParameterCaptions[7], &kCaptionAttributeRecord}},
    {"RangeSint32", {&kFxScreenBlurParameterRangeSint32s[0], &kRangeSint32Record}},
    {"Caption", {&kFxScreenBlurParameterCaptions[8], &kCaptionAttributeRecord}},
};
constexpr RflAttributeList kFxScreenBlurParameterAttributes[] = {
    {&kFxScreenBlurParameterAttributeEntries[0], 1},
    {&kFxScreenBlurParameterAttributeEntries[1], 1},
    {&kFxScreenBlurParameterAttributeEntries[2], 2},
    {&kFxScreenBlurParameterAttributeEntries[4], 1},
    {&kFxScreenBlurParameterAttributeEntries[5], 2},
    {&kFxScreenBlurParameterAttributeEntries[7], 2},
    {&kFxScreenBlurParameterAttributeEntries[9], 2},
    {&kFxScreenBlurParameterAttributeEntries[11], 2},
    {&kFxScreenBlurParameterAttributeEntries[13], 1},
};
constexpr RflMemberRecord kFxScreenBlurParameterMembers[] = {
    {"enable", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxScreenBlurParameter, enable), &kFxScreenBlurParameterAttributes[0]},
    {"blurType", nullptr, &kFxScreenBlurParameterEnums[0], RflType::kEnum, RflType::kSint8, 0, 0x0, offsetof(FxScreenBlurParameter, blurType), &kFxScreenBlurParameterAttributes[1]},
    {"blurPower", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxScreenBlurParameter, blurPower), &kFxScreenBlurParameterAttributes[2]},
    {"focusType", nullptr, &kFxScreenBlurParameterEnums[1], RflType::kEnum, RflType::kSint8, 0, 0x0, offsetof(FxScreenBlurParameter, focusType), &kFxScreenBlurParameterAttributes[3]},
    {"focusPosition", nullptr, nullptr, RflType::kVector3, 0, 0, 0x0, offsetof(FxScreenBlurParameter, focusPosition), &kFxScreenBlurParameterAttributes[4]},
    {"focusRange", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxScreenBlurParameter, focusRange), &kFxScreenBlurParameterAttributes[5]},
    {"alphaSlope", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxScreenBlurParameter, alphaSlope), &kFxScreenBlurParameterAttributes[6]},
    {"sampleNum", nullptr, nullptr, RflType::kSint32, 0, 0, 0x0, offsetof(FxScreenBlurParameter, sampleNum), &kFxScreenBlurParameterAttributes[7]},
    {"singleDirectionOpt", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxScreenBlurParameter, singleDirectionOpt), &kFxScreenBlurParameterAttributes[8]},
};
constexpr RflTypeRecord kFxScreenBlurParameterRecord{"FxScreenBlurParameter", nullptr, sizeof(FxScreenBlurParameter), kFxScreenBlurParameterEnums, 2, kFxScreenBlurParameterMembers, 9, nullptr, nullptr};

constexpr RflEnumValue kFxOcclusionCapsuleParameter_CullingTypeValues[] = {
    {0, "OCCLUSION_CAPSULE_CULLING_TYPE_NONE", "なし", 0},
    {1, "OCCLUSION_CAPSULE_CULLING_TYPE_GPU_TILE", "GPU タイルカリング", 0},
};
constexpr RflEnumRecord kFxOcclusionCapsuleParameterEnums[] = {
    {"CullingType", kFxOcclusionCapsuleParameter_CullingTypeValues, 2},
};
constexpr CaptionAttribute kFxOcclusionCapsuleParameterCaptions[] = {
    {"Enable"},
    {"CullingType"},
    {"Occlusion有効"},
    {"Occlusionカラー"},
    {"Occlusion濃さ"},
    {"SpecularOcclusion有効"},
    {"SpecularOcclusion透明度"},
    {"SpecularOcclusion濃さ"},
    {"SpecularOcclusionコーン角度"},
    {"Shadow有効"},
    {"Shadowカラー"},
    {"Shadow濃さ"},
    {"Shadowコーン角度"},
    {"有効範囲"},
    {"手動でのライト設定を有効にする"},
    {"手動設定ライトの数"},
    {"手動設定ライト位置"},
    {"デバッグ描画"},
};
constexpr RangeColor8 kFxOcclusionCapsuleParameterRangeColor8s[] = {
    {0x00000000u, 0xFFFFFFFFu, 0x01010101u},
    {0x00000000u, 0xFFFFFFFFu, 0x01010101u},
};
constexpr RangeFloat kFxOcclusionCapsuleParameterRangeFloats[] = {
    {kLowestFloat, kHighestFloat, 0.001f},
    {0.0f, 1.0f, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
    {0.0f, 120.0f, 1.0f},
    {kLowestFloat, kHighestFloat, 0.001f},
    {0.0f, 120.0f, 1.0f},
    {kLowestFloat, kHighestFloat, 0.001f},
};
constexpr RangeSint32 kFxOcclusionCapsuleParameterRangeSint32s[] = {
    {0, 4, 1},
};
constexpr RangeVector3 kFxOcclusionCapsuleParameterRangeVector3s[] = {
    {{kLowestFloat, kLowestFloat, kLowestFloat, kLowestFloat}, {kHighestFloat, kHighestFloat, kHighestFloat, kHighestFloat}, {0.001f, 0.001f, 0.001f, 0.001f}},
};
constexpr RflAttribute kFxOcclusionCapsuleParameterAttributeEntries[] = {
    {"Caption", {&kFxOcclusionCapsuleParameterCaptions[0], &kCaptionAttributeRecord}},
    {"Caption", {&kFxOcclusionCapsuleParameterCaptions[1], &kCaptionAttributeRecord}},
    {"Caption", {&kFxOcclusionCapsuleParameterCaptions[2], &kCaptionAttributeRecord}},
    {"Caption", {&kFxOcclusionCapsuleParameterCaptions[3], &kCaptionAttributeRecord}},
    {"RangeColor8", {&kFxOcclusionCapsuleParameterRangeColor8s[0], &kRangeColor8Record}},
    {"Caption", {&kFxOcclusionCapsuleParameterCaptions[4], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxOcclusionCapsuleParameterRangeFloats[0], &kRangeFloatRecord}},
    {"Caption", {&kFxOcclusionCapsuleParameterCaptions[5], &kCaptionAttributeRecord}},
    {"Caption", {&kFxOcclusionCapsuleParameterCaptions[6], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxOcclusionCapsuleParameterRangeFloats[1], &kRangeFloatRecord}},
    {"Caption", {&kFxOcclusionCapsuleParameterCaptions[7], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxOcclusionCapsuleParameterRangeFloats[2], &kRangeFloatRecord}},
    {"Caption", {&kFxOcclusionCapsuleParameterCaptions[8], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxOcclusionCapsuleParameterRangeFloats[3], &kRangeFloatRecord}},
    {"Caption", {&kFxOcclusionCapsuleParameterCaptions[9], &kCaptionAttributeRecord}},
    {"Caption", {&kFxOcclusionCapsuleParameterCaptions[10], &kCaptionAttributeRecord}},
    {"RangeColor8", {&kFxOcclusionCapsuleParameterRangeColor8s[1], &kRangeColor8Record}},
    {"Caption", {&kFxOcclusionCapsuleParameterCaptions[11], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxOcclusionCapsuleParameterRangeFloats[4], &kRangeFloatRecord}},
    {"Caption", {&kFxOcclusionCapsuleParameterCaptions[12], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxOcclusionCapsuleParameterRangeFloats[5], &kRangeFloatRecord}},
    {"Caption", {&kFxOcclusionCapsuleParameterCaptions[13], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxOcclusionCapsuleParameterRangeFloats[6], &kRangeFloatRecord}},
    {"Caption", {&kFxOcclusionCapsuleParameterCaptions[14], &kCaptionAttributeRecord}},
    {"Caption", {&kFxOcclusionCapsuleParameterCaptions[15], &kCaptionAttributeRecord}},
    {"RangeSint32", {&kFxOcclusionCapsuleParameterRangeSint32s[0], &kRangeSint32Record}},
    {"Caption", {&kFxOcclusionCapsuleParameterCaptions[16], &kCaptionAttributeRecord}},
    {"RangeVector3", {&kFxOcclusionCapsuleParameterRangeVector3s[0], &kRangeVector3Record}},
    {"Caption", {&kFxOcclusionCapsuleParameterCaptions[17], &kCaptionAttributeRecord}},
};
constexpr RflAttributeList kFxOcclusionCapsuleParameterAttributes[] = {
    {&kFxOcclusionCapsuleParameterAttributeEntries[0], 1},
    {&kFxOcclusionCapsuleParameterAttributeEntries[1], 1},
    {&kFxOcclusionCapsuleParameterAttributeEntries[2], 1},
    {&kFxOcclusionCapsuleParameterAttributeEntries[3], 2},
    {&kFxOcclusionCapsuleParameterAttributeEntries[5], 2},
    {&kFxOcclusionCapsuleParameterAttributeEntries[7], 1},
    {&kFxOcclusionCapsuleParameterAttributeEntries[8], 2},
    {&kFxOcclusionCapsuleParameterAttributeEntries[10], 2},
    {&kFxOcclusionCapsuleParameterAttributeEntries[12], 2},
    {&kFxOcclusionCapsuleParameterAttributeEntries[14], 1},
    {&kFxOcclusionCapsuleParameterAttributeEntries[15], 2},
    {&kFxOcclusionCapsuleParameterAttributeEntries[17], 2},
    {&kFxOcclusionCapsuleParameterAttributeEntries[19], 2},
    {&kFxOcclusionCapsuleParameterAttributeEntries[21], 2},
    {&kFxOcclusionCapsuleParameterAttributeEntries[23], 1},
    {&kFxOcclusionCapsuleParameterAttributeEntries[24], 2},
    {&kFxOcclusionCapsuleParameterAttributeEntries[26], 2},
    {&kFxOcclusionCapsuleParameterAttributeEntries[28], 1},
};
constexpr RflMemberRecord kFxOcclusionCapsuleParameterMembers[] = {
    {"enable", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxOcclusionCapsuleParameter, enable), &kFxOcclusionCapsuleParameterAttributes[0]},
    {"cullingType", nullptr, &kFxOcclusionCapsuleParameterEnums[0], RflType::kEnum, RflType::kSint8, 0, 0x0, offsetof(FxOcclusionCapsuleParameter, cullingType), &kFxOcclusionCapsuleParameterAttributes[1]},
    {"enableOcclusion", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxOcclusionCapsuleParameter, enableOcclusion), &kFxOcclusionCapsuleParameterAttributes[2]},
    {"occlusionColor", nullptr, nullptr, RflType::kColor8, 0, 0, 0x0, offsetof(FxOcclusionCapsuleParameter, occlusionColor), &kFxOcclusionCapsuleParameterAttributes[3]},
    {"occlusionPower", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxOcclusionCapsuleParameter, occlusionPower), &kFxOcclusionCapsuleParameterAttributes[4]},
    {"enableSpecularOcclusion", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxOcclusionCapsuleParameter, enableSpecularOcclusion), &kFxOcclusionCapsuleParameterAttributes[5]},
    {"specularOcclusionAlpha", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxOcclusionCapsuleParameter, specularOcclusionAlpha), &kFxOcclusionCapsuleParameterAttributes[6]},
    {"specularOcclusionPower", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxOcclusionCapsuleParameter, specularOcclusionPower), &kFxOcclusionCapsuleParameterAttributes[7]},
    {"specularOcclusionConeAngle", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxOcclusionCapsuleParameter, specularOcclusionConeAngle), &kFxOcclusionCapsuleParameterAttributes[8]},
    {"enableShadow", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxOcclusionCapsuleParameter, enableShadow), &kFxOcclusionCapsuleParameterAttributes[9]},
    {"shadowColor", nullptr, nullptr, RflType::kColor8, 0, 0, 0x0, offsetof(FxOcclusionCapsuleParameter, shadowColor), &kFxOcclusionCapsuleParameterAttributes[10]},
    {"shadowPower", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxOcclusionCapsuleParameter, shadowPower), &kFxOcclusionCapsuleParameterAttributes[11]},
    {"shadowConeAngle", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxOcclusionCapsuleParameter, shadowConeAngle), &kFxOcclusionCapsuleParameterAttributes[12]},
    {"cullingDistance", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxOcclusionCapsuleParameter, cullingDistance), &kFxOcclusionCapsuleParameterAttributes[13]},
    {"enableManualLight", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxOcclusionCapsuleParameter, enableManualLight), &kFxOcclusionCapsuleParameterAttributes[14]},
    {"manualLightCount", nullptr, nullptr, RflType::kSint32, 0, 0, 0x0, offsetof(FxOcclusionCapsuleParameter, manualLightCount), &kFxOcclusionCapsuleParameterAttributes[15]},
    {"manualLightPos", nullptr, nullptr, RflType::kVector3, 0, 4, 0x0, offsetof(FxOcclusionCapsuleParameter, manualLightPos), &kFxOcclusionCapsuleParameterAttributes[16]},
    {"debugDraw", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxOcclusionCapsuleParameter, debugDraw), &kFxOcclusionCapsuleParameterAttributes[17]},
};
constexpr RflTypeRecord kFxOcclusionCapsuleParameterRecord{"FxOcclusionCapsuleParameter", nullptr, sizeof(FxOcclusionCapsuleParameter), kFxOcclusionCapsuleParameterEnums, 1, kFxOcclusionCapsuleParameterMembers, 18, nullptr, nullptr};

constexpr CaptionAttribute kFxEffectParameterCaptions[] = {
    {"LightFieldColor係数"},
    {"強度オフセット係数"},
    {"影色"},
    {"並行光色"},
    {"平行光Intensity"},
    {"平行光色を上書きする"},
    {"ポイントライトの強度スケール"},
    {"LOD距離"},
    {"オーバードローをデバッグスクリーンに出力する"},
    {"ワイヤーフレーム表示"},
};
constexpr RangeFloat kFxEffectParameterRangeFloats[] = {
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
};
constexpr RangeVector3 kFxEffectParameterRangeVector3s[] = {
    {{kLowestFloat, kLowestFloat, kLowestFloat, kLowestFloat}, {kHighestFloat, kHighestFloat, kHighestFloat, kHighestFloat}, {0.001f, 0.001f, 0.001f, 0.001f}},
    {{kLowestFloat, kLowestFloat, kLowestFloat, kLowestFloat}, {kHighestFloat, kHighestFloat, kHighestFloat, kHighestFloat}, {0.001f, 0.001f, 0.001f, 0.001f}},
};
constexpr RflAttribute kFxEffectParameterAttributeEntries[] = {
    {"Caption", {&kFxEffectParameterCaptions[0], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxEffectParameterRangeFloats[0], &kRangeFloatRecord}},
    {"Caption", {&kFxEffectParameterCaptions[1], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxEffectParameterRangeFloats[1], &kRangeFloatRecord}},
    {"Caption", {&kFxEffectParameterCaptions[2], &kCaptionAttributeRecord}},
    {"RangeVector3", {&kFxEffectParameterRangeVector3s[0], &kRangeVector3Record}},
    {"Caption", {&kFxEffectParameterCaptions[3], &kCaptionAttributeRecord}},
    {"RangeVector3", {&kFxEffectParameterRangeVector3s[1], &kRangeVector3Record}},
    {"Caption", {&kFxEffectParameterCaptions[4], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxEffectParameterRangeFloats[2], &kRangeFloatRecord}},
    {"Caption", {&kFxEffectParameterCaptions[5], &kCaptionAttributeRecord}},
    {"Caption", {&kFxEffectParameterCaptions[6], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxEffectParameterRangeFloats[3], &kRangeFloatRecord}},
    {"Caption", {&kFxEffectParameterCaptions[7], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxEffectParameterRangeFloats[4], &kRangeFloatRecord}},
    {"Caption", {&kFxEffectParameterCaptions[8], &kCaptionAttributeRecord}},
    {"Caption", {&kFxEffectParameterCaptions[9], &kCaptionAttributeRecord}},
};
constexpr RflAttributeList kFxEffectParameterAttributes[] = {
    {&kFxEffectParameterAttributeEntries[0], 2},
    {&kFxEffectParameterAttributeEntries[2], 2},
    {&kFxEffectParameterAttributeEntries[4], 2},
    {&kFxEffectParameterAttributeEntries[6], 2},
    {&kFxEffectParameterAttributeEntries[8], 2},
    {&kFxEffectParameterAttributeEntries[10], 1},
    {&kFxEffectParameterAttributeEntries[11], 2},
    {&kFxEffectParameterAttributeEntries[13], 2},
    {&kFxEffectParameterAttributeEntries[15], 1},
    {&kFxEffectParameterAttributeEntries[16], 1},
};
constexpr RflMemberRecord kFxEffectParameterMembers[] = {
    {"lightFieldColorCoefficient", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxEffectParameter, lightFieldColorCoefficient), &kFxEffectParameterAttributes[0]},
    {"invTonemapCoefficient", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxEffectParameter, invTonemapCoefficient), &kFxEffectParameterAttributes[1]},
    {"shadowColor", nullptr, nullptr, RflType::kVector3, 0, 0, 0x0, offsetof(FxEffectParameter, shadowColor), &kFxEffectParameterAttributes[2]},
    {"directionalLightOverwrite", nullptr, nullptr, RflType::kVector3, 0, 0, 0x0, offsetof(FxEffectParameter, directionalLightOverwrite), &kFxEffectParameterAttributes[3]},
    {"directionalLightIntensityOverwrite", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxEffectParameter, directionalLightIntensityOverwrite), &kFxEffectParameterAttributes[4]},
    {"overwriteDirectionalLight", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxEffectParameter, overwriteDirectionalLight), &kFxEffectParameterAttributes[5]},
    {"localLightIntensityScale", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxEffectParameter, localLightIntensityScale), &kFxEffectParameterAttributes[6]},
    {"lodDistances", nullptr, nullptr, RflType::kFloat, 0, 8, 0x0, offsetof(FxEffectParameter, lodDistances), &kFxEffectParameterAttributes[7]},
    {"enableVisualizeOverdraw", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxEffectParameter, enableVisualizeOverdraw), &kFxEffectParameterAttributes[8]},
    {"renderWireframe", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxEffectParameter, renderWireframe), &kFxEffectParameterAttributes[9]},
};
constexpr RflTypeRecord kFxEffectParameterRecord{"FxEffectParameter", nullptr, sizeof(FxEffectParameter), nullptr, 0, kFxEffectParameterMembers, 10, nullptr, nullptr};

constexpr CaptionAttribute kFxScreenSpaceGodrayParameterCaptions[] = {
    {"Enable"},
    {"サンプル数"},
    {"光筋の長さ"},
    {"減衰率"},
    {"しきい値"},
    {"最大値"},
    {"強さ"},
    {"ディザ有効"},
    {"lightPos"},
    {"lightDir"},
};
constexpr RangeFloat kFxScreenSpaceGodrayParameterRangeFloats[] = {
    {1.0f, 64.0f, 1.0f},
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
};
constexpr RangeVector3 kFxScreenSpaceGodrayParameterRangeVector3s[] = {
    {{kLowestFloat, kLowestFloat, kLowestFloat, kLowestFloat}, {kHighestFloat, kHighestFloat, kHighestFloat, kHighestFloat}, {0.001f, 0.001f, 0.001f, 0.001f}},
    {{kLowestFloat, kLowestFloat, kLowestFloat, kLowestFloat}, {kHighestFloat, kHighestFloat, kHighestFloat, kHighestFloat}, {0.001f, 0.001f, 0.001f, 0.001f}},
};
constexpr RflAttribute kFxScreenSpaceGodrayParameterAttributeEntries[] = {
    {"Caption", {&kFxScreenSpaceGodrayParameterCaptions[0], &kCaptionAttributeRecord}},
    {"Caption", {&kFxScreenSpaceGodrayParameterCaptions[1], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxScreenSpaceGodrayParameterRangeFloats[0], &kRangeFloatRecord}},
    {"Caption", {&kFxScreenSpaceGodrayParameterCaptions[2], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxScreenSpaceGodrayParameterRangeFloats[1], &kRangeFloatRecord}},
    {"Caption", {&kFxScreenSpaceGodrayParameterCaptions[3], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxScreenSpaceGodrayParameterRangeFloats[2], &kRangeFloatRecord}},
    {"Caption", {&kFxScreenSpaceGodrayParameterCaptions[4], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxScreenSpaceGodrayParameterRangeFloats[3], &kRangeFloatRecord}},
    {"Caption", {&kFxScreenSpaceGodrayParameterCaptions[5], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxScreenSpaceGodrayParameterRangeFloats[4], &kRangeFloatRecord}},
    {"Caption", {&kFxScreenSpaceGodrayParameterCaptions[6], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxScreenSpaceGodrayParameterRangeFloats[5], &kRangeFloatRecord}},
    {"Caption", {&kFxScreenSpaceGodrayParameterCaptions[7], &kCaptionAttributeRecord}},
    {"Caption", {&kFxScreenSpaceGodrayParameterCaptions[8], &kCaptionAttributeRecord}},
    {"RangeVector3", {&kFxScreenSpaceGodrayParameterRangeVector3s[0], &kRangeVector3Record}},
    {"Caption", {&kFxScreenSpaceGodrayParameterCaptions[9], &kCaptionAttributeRecord}},
    {"RangeVector3", {&kFxScreenSpaceGodrayParameterRangeVector3s[1], &kRangeVector3Record}},
};
constexpr RflAttributeList kFxScreenSpaceGodrayParameterAttributes[] = {
    {&kFxScreenSpaceGodrayParameterAttributeEntries[0], 1},
    {&kFxScreenSpaceGodrayParameterAttributeEntries[1], 2},
    {&kFxScreenSpaceGodrayParameterAttributeEntries[3], 2},
    {&kFxScreenSpaceGodrayParameterAttributeEntries[5], 2},
    {&kFxScreenSpaceGodrayParameterAttributeEntries[7], 2},
    {&kFxScreenSpaceGodrayParameterAttributeEntries[9], 2},
    {&kFxScreenSpaceGodrayParameterAttributeEntries[11], 2},
    {&kFxScreenSpaceGodrayParameterAttributeEntries[13], 1},
    {&kFxScreenSpaceGodrayParameterAttributeEntries[14], 2},
    {&kFxScreenSpaceGodrayParameterAttributeEntries[16], 2},
};
constexpr RflMemberRecord kFxScreenSpaceGodrayParameterMembers[] = {
    {"enable", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxScreenSpaceGodrayParameter, enable), &kFxScreenSpaceGodrayParameterAttributes[0]},
    {"rayMarchingCount", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxScreenSpaceGodrayParameter, rayMarchingCount), &kFxScreenSpaceGodrayParameterAttributes[1]},
    {"density", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxScreenSpaceGodrayParameter, density), &kFxScreenSpaceGodrayParameterAttributes[2]},
    {"decay", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxScreenSpaceGodrayParameter, decay), &kFxScreenSpaceGodrayParameterAttributes[3]},
    {"threshold", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxScreenSpaceGodrayParameter, threshold), &kFxScreenSpaceGodrayParameterAttributes[4]},
    {"lumMax", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxScreenSpaceGodrayParameter, lumMax), &kFxScreenSpaceGodrayParameterAttributes[5]},
    {"intensity", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxScreenSpaceGodrayParameter, intensity), &kFxScreenSpaceGodrayParameterAttributes[6]},
    {"enableDither", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxScreenSpaceGodrayParameter, enableDither), &kFxScreenSpaceGodrayParameterAttributes[7]},
    {"lightPos", nullptr, nullptr, RflType::kVector3, 0, 0, 0x800, offsetof(FxScreenSpaceGodrayParameter, lightPos), &kFxScreenSpaceGodrayParameterAttributes[8]},
    {"lightDir", nullptr, nullptr, RflType::kVector3, 0, 0, 0x800, offsetof(FxScreenSpaceGodrayParameter, lightDir), &kFxScreenSpaceGodrayParameterAttributes[9]},
};
constexpr RflTypeRecord kFxScreenSpaceGodrayParameterRecord{"FxScreenSpaceGodrayParameter", nullptr, sizeof(FxScreenSpaceGodrayParameter), nullptr, 0, kFxScreenSpaceGodrayParameterMembers, 10, nullptr, nullptr};

constexpr CaptionAttribute kFxGodrayParameterCaptions[] = {
    {"Enable"},
    {"シャドウマップの使用"},
    {"可変レイマーチ"},
    {"shadow"},
    {"表示範囲"},
    {"色スケール"},
    {"フォグの濃さ"},
    {"光の拡散具合"},
    {"有効範囲"},
    {"レイマーチ数"},
    {"rayMarchingStep"},
    {"isScanFromBack"},
    {"boxCount"},
};
constexpr RangeVector3 kFxGodrayParameterRangeVector3s[] = {
    {{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, {0.001f, 0.001f, 0.001f, 0.001f}},
};
constexpr RangeFloat kFxGodrayParameterRangeFloats[] = {
    {0.0f, kHighestFloat, 0.001f},
    {0.0f, kHighestFloat, 0.001f},
    {0.0f, kHighestFloat, 0.001f},
    {1.0f, 64.0f, 1.0f},
    {kLowestFloat, kHighestFloat, 0.001f},
};
constexpr RangeSint32 kFxGodrayParameterRangeSint32s[] = {
    {kLowestSint32, kHighestSint32, 1},
};
constexpr RflAttribute kFxGodrayParameterAttributeEntries[] = {
    {"Caption", {&kFxGodrayParameterCaptions[0], &kCaptionAttributeRecord}},
    {"Caption", {&kFxGodrayParameterCaptions[1], &kCaptionAttributeRecord}},
    {"Caption", {&kFxGodrayParameterCaptions[2], &kCaptionAttributeRecord}},
    {"Caption", {&kFxGodrayParameterCaptions[3], &kCaptionAttributeRecord}},
    {"Caption", {&kFxGodrayParameterCaptions[4], &kCaptionAttributeRecord}},
    {"Caption", {&kFxGodrayParameterCaptions[5], &kCaptionAttributeRecord}},
    {"RangeVector3", {&kFxGodrayParameterRangeVector3s[0], &kRangeVector3Record}},
    {"Caption", {&kFxGodrayParameterCaptions[6], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxGodrayParameterRangeFloats[0], &kRangeFloatRecord}},
    {"Caption", {&kFxGodrayParameterCaptions[7], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxGodrayParameterRangeFloats[1], &kRangeFloatRecord}},
    {"Caption", {&kFxGodrayParameterCaptions[8], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxGodrayParameterRangeFloats[2], &kRangeFloatRecord}},
    {"Caption", {&kFxGodrayParameterCaptions[9], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxGodrayParameterRangeFloats[3], &kRangeFloatRecord}},
    {"Caption", {&kFxGodrayParameterCaptions[10], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxGodrayParameterRangeFloats[4], &kRangeFloatRecord}},
    {"Caption", {&kFxGodrayParameterCaptions[11], &kCaptionAttributeRecord}},
    {"Caption", {&kFxGodrayParameterCaptions[12], &kCaptionAttributeRecord}},
    {"RangeSint32", {&kFxGodrayParameterRangeSint32s[0], &kRangeSint32Record}},
};
constexpr RflAttributeList kFxGodrayParameterAttributes[] = {
    {&kFxGodrayParameterAttributeEntries[0], 1},
    {&kFxGodrayParameterAttributeEntries[1], 1},
    {&kFxGodrayParameterAttributeEntries[2], 1},
    {&kFxGodrayParameterAttributeEntries[3], 1},
    {&kFxGodrayParameterAttributeEntries[4], 1},
    {&kFxGodrayParameterAttributeEntries[5], 2},
    {&kFxGodrayParameterAttributeEntries[7], 2},
    {&kFxGodrayParameterAttributeEntries[9], 2},
    {&kFxGodrayParameterAttributeEntries[11], 2},
    {&kFxGodrayParameterAttributeEntries[13], 2},
    {&kFxGodrayParameterAttributeEntries[15], 2},
    {&kFxGodrayParameterAttributeEntries[17], 1},
    {&kFxGodrayParameterAttributeEntries[18], 2},
};
constexpr RflMemberRecord kFxGodrayParameterMembers[] = {
    {"enable", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxGodrayParameter, enable), &kFxGodrayParameterAttributes[0]},
    {"isUseShadowmap", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxGodrayParameter, isUseShadowmap), &kFxGodrayParameterAttributes[1]},
    {"isVariableStep", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxGodrayParameter, isVariableStep), &kFxGodrayParameterAttributes[2]},
    {"shadow", nullptr, nullptr, RflType::kMatrix44, 0, 0, 0xc00, offsetof(FxGodrayParameter, shadow), &kFxGodrayParameterAttributes[3]},
    {"box", nullptr, nullptr, RflType::kMatrix34, 0, 0, 0x0, offsetof(FxGodrayParameter, box), &kFxGodrayParameterAttributes[4]},
    {"color", nullptr, nullptr, RflType::kVector3, 0, 0, 0x0, offsetof(FxGodrayParameter, color), &kFxGodrayParameterAttributes[5]},
    {"density", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxGodrayParameter, density), &kFxGodrayParameterAttributes[6]},
    {"anisotropy", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxGodrayParameter, anisotropy), &kFxGodrayParameterAttributes[7]},
    {"range", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxGodrayParameter, range), &kFxGodrayParameterAttributes[8]},
    {"rayMarchingCount", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxGodrayParameter, rayMarchingCount), &kFxGodrayParameterAttributes[9]},
    {"rayMarchingStep", nullptr, nullptr, RflType::kFloat, 0, 0, 0xc00, offsetof(FxGodrayParameter, rayMarchingStep), &kFxGodrayParameterAttributes[10]},
    {"isScanFromBack", nullptr, nullptr, RflType::kBool, 0, 0, 0xc00, offsetof(FxGodrayParameter, isScanFromBack), &kFxGodrayParameterAttributes[11]},
    {"boxCount", nullptr, nullptr, RflType::kSint32, 0, 0, 0xc00, offsetof(FxGodrayParameter, boxCount), &kFxGodrayParameterAttributes[12]},
};
constexpr RflTypeRecord kFxGodrayParameterRecord{"FxGodrayParameter", nullptr, sizeof(FxGodrayParameter), nullptr, 0, kFxGodrayParameterMembers, 13, nullptr, nullptr};

constexpr CaptionAttribute kFxHeatHazeParameterCaptions[] = {
    {"Enable"},
    {"スピード"},
    {"スケール"},
    {"周期"},
    {"かかり始める距離"},
    {"最大になる距離"},
    {"高度制限"},
    {"視差補正係数"},
};
constexpr RangeFloat kFxHeatHazeParameterRangeFloats[] = {
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
};
constexpr RflAttribute kFxHeatHazeParameterAttributeEntries[] = {
    {"Caption", {&kFxHeatHazeParameterCaptions[0], &kCaptionAttributeRecord}},
    {"Caption", {&kFxHeatHazeParameterCaptions[1], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxHeatHazeParameterRangeFloats[0], &kRangeFloatRecord}},
    {"Caption", {&kFxHeatHazeParameterCaptions[2], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxHeatHazeParameterRangeFloats[1], &kRangeFloatRecord}},
    {"Caption", {&kFxHeatHazeParameterCaptions[3], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxHeatHazeParameterRangeFloats[2], &kRangeFloatRecord}},
    {"Caption", {&kFxHeatHazeParameterCaptions[4], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxHeatHazeParameterRangeFloats[3], &kRangeFloatRecord}},
    {"Caption", {&kFxHeatHazeParameterCaptions[5], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxHeatHazeParameterRangeFloats[4], &kRangeFloatRecord}},
    {"Caption", {&kFxHeatHazeParameterCaptions[6], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxHeatHazeParameterRangeFloats[5], &kRangeFloatRecord}},
    {"Caption", {&kFxHeatHazeParameterCaptions[7], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxHeatHazeParameterRangeFloats[6], &kRangeFloatRecord}},
};
constexpr RflAttributeList kFxHeatHazeParameterAttributes[] = {
    {&kFxHeatHazeParameterAttributeEntries[0], 1},
    {&kFxHeatHazeParameterAttributeEntries[1], 2},
    {&kFxHeatHazeParameterAttributeEntries[3], 2},
    {&kFxHeatHazeParameterAttributeEntries[5], 2},
    {&kFxHeatHazeParameterAttributeEntries[7], 2},
    {&kFxHeatHazeParameterAttributeEntries[9], 2},
    {&kFxHeatHazeParameterAttributeEntries[11], 2},
    {&kFxHeatHazeParameterAttributeEntries[13], 2},
};
constexpr RflMemberRecord kFxHeatHazeParameterMembers[] = {
    {"enable", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxHeatHazeParameter, enable), &kFxHeatHazeParameterAttributes[0]},
    {"speed", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxHeatHazeParameter, speed), &kFxHeatHazeParameterAttributes[1]},
    {"scale", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxHeatHazeParameter, scale), &kFxHeatHazeParameterAttributes[2]},
    {"cycle", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxHeatHazeParameter, cycle), &kFxHeatHazeParameterAttributes[3]},
    {"nearDepth", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxHeatHazeParameter, nearDepth), &kFxHeatHazeParameterAttributes[4]},
    {"farDepth", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxHeatHazeParameter, farDepth), &kFxHeatHazeParameterAttributes[5]},
    {"maxHeight", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxHeatHazeParameter, maxHeight), &kFxHeatHazeParameterAttributes[6]},
    {"parallaxCorrectFactor", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxHeatHazeParameter, parallaxCorrectFactor), &kFxHeatHazeParameterAttributes[7]},
};
constexpr RflTypeRecord kFxHeatHazeParameterRecord{"FxHeatHazeParameter", nullptr, sizeof(FxHeatHazeParameter), nullptr, 0, kFxHeatHazeParameterMembers, 8, nullptr, nullptr};

constexpr CaptionAttribute kFxSunPosAngleCaptions[] = {
    {"方位角"},
    {"仰角"},
};
constexpr RangeFloat kFxSunPosAngleRangeFloats[] = {
    {-180.0f, 180.0f, 0.1f},
    {-90.0f, 90.0f, 0.1f},
};
constexpr RflAttribute kFxSunPosAngleAttributeEntries[] = {
    {"Caption", {&kFxSunPosAngleCaptions[0], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxSunPosAngleRangeFloats[0], &kRangeFloatRecord}},
    {"Caption", {&kFxSunPosAngleCaptions[1], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxSunPosAngleRangeFloats[1], &kRangeFloatRecord}},
};
constexpr RflAttributeList kFxSunPosAngleAttributes[] = {
    {&kFxSunPosAngleAttributeEntries[0], 2},
    {&kFxSunPosAngleAttributeEntries[2], 2},
};
constexpr RflMemberRecord kFxSunPosAngleMembers[] = {
    {"azimuthAngle", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxSunPosAngle, azimuthAngle), &kFxSunPosAngleAttributes[0]},
    {"elevationAngle", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxSunPosAngle, elevationAngle), &kFxSunPosAngleAttributes[1]},
};
constexpr RflTypeRecord kFxSunPosAngleRecord{"FxSunPosAngle", nullptr, sizeof(FxSunPosAngle), nullptr, 0, kFxSunPosAngleMembers, 2, nullptr, nullptr};

constexpr CaptionAttribute kFxSunPosEarthCaptions[] = {
    {"方位角補正"},
    {"緯度"},
    {"経度"},
    {"月"},
    {"日"},
    {"時"},
    {"アニメーション有効化"},
    {"時勢変化速度"},
};
constexpr RangeFloat kFxSunPosEarthRangeFloats[] = {
    {-180.0f, 180.0f, 0.1f},
    {-90.0f, 90.0f, 0.1f},
    {-180.0f, 180.0f, 0.1f},
    {0.0f, 24.0f, 0.1f},
    {0.0f, 10.0f, 0.01f},
};
constexpr RangeSint32 kFxSunPosEarthRangeSint32s[] = {
    {1, 12, 1},
    {1, 31, 1},
};
constexpr RflAttribute kFxSunPosEarthAttributeEntries[] = {
    {"Caption", {&kFxSunPosEarthCaptions[0], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxSunPosEarthRangeFloats[0], &kRangeFloatRecord}},
    {"Caption", {&kFxSunPosEarthCaptions[1], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxSunPosEarthRangeFloats[1], &kRangeFloatRecord}},
    {"Caption", {&kFxSunPosEarthCaptions[2], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxSunPosEarthRangeFloats[2], &kRangeFloatRecord}},
    {"Caption", {&kFxSunPosEarthCaptions[3], &kCaptionAttributeRecord}},
    {"RangeSint32", {&kFxSunPosEarthRangeSint32s[0], &kRangeSint32Record}},
    {"Caption", {&kFxSunPosEarthCaptions[4], &kCaptionAttributeRecord}},
    {"RangeSint32", {&kFxSunPosEarthRangeSint32s[1], &kRangeSint32Record}},
    {"Caption", {&kFxSunPosEarthCaptions[5], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxSunPosEarthRangeFloats[3], &kRangeFloatRecord}},
    {"Caption", {&kFxSunPosEarthCaptions[6], &kCaptionAttributeRecord}},
    {"Caption", {&kFxSunPosEarthCaptions[7], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxSunPosEarthRangeFloats[4], &kRangeFloatRecord}},
};
constexpr RflAttributeList kFxSunPosEarthAttributes[] = {
    {&kFxSunPosEarthAttributeEntries[0], 2},
    {&kFxSunPosEarthAttributeEntries[2], 2},
    {&kFxSunPosEarthAttributeEntries[4], 2},
    {&kFxSunPosEarthAttributeEntries[6], 2},
    {&kFxSunPosEarthAttributeEntries[8], 2},
    {&kFxSunPosEarthAttributeEntries[10], 2},
    {&kFxSunPosEarthAttributeEntries[12], 1},
    {&kFxSunPosEarthAttributeEntries[13], 2},
};
constexpr RflMemberRecord kFxSunPosEarthMembers[] = {
    {"azimuthAngle", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxSunPosEarth, azimuthAngle), &kFxSunPosEarthAttributes[0]},
    {"latitude", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxSunPosEarth, latitude), &kFxSunPosEarthAttributes[1]},
    {"longitude", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxSunPosEarth, longitude), &kFxSunPosEarthAttributes[2]},
    {"month", nullptr, nullptr, RflType::kSint32, 0, 0, 0x0, offsetof(FxSunPosEarth, month), &kFxSunPosEarthAttributes[3]},
    {"day", nullptr, nullptr, RflType::kSint32, 0, 0, 0x0, offsetof(FxSunPosEarth, day), &kFxSunPosEarthAttributes[4]},
    {"time", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxSunPosEarth, time), &kFxSunPosEarthAttributes[5]},
    {"enableAnimation", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxSunPosEarth, enableAnimation), &kFxSunPosEarthAttributes[6]},
    {"animationSpeed", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxSunPosEarth, animationSpeed), &kFxSunPosEarthAttributes[7]},
};
constexpr RflTypeRecord kFxSunPosEarthRecord{"FxSunPosEarth", nullptr, sizeof(FxSunPosEarth), nullptr, 0, kFxSunPosEarthMembers, 8, nullptr, nullptr};

constexpr RflEnumValue kFxSun_SunPosTypeValues[] = {
    {0, "SUN_POS_TYPE_NONE", "指定しない", 0},
    {1, "SUN_POS_TYPE_ANGLE", "角度で指定", 0},
    {2, "SUN_POS_TYPE_EARTH", "緯度経度で指定", 0},
};
constexpr RflEnumRecord kFxSunEnums[] = {
    {"SunPosType", kFxSun_SunPosTypeValues, 3},
};
constexpr CaptionAttribute kFxSunCaptions[] = {
    {"太陽の大きさ"},
    {"太陽位置の指定方法"},
    {"角度で設定"},
    {"日時で設定"},
};
constexpr RangeFloat kFxSunRangeFloats[] = {
    {0.0f, 10.0f, 0.1f},
};
constexpr RflAttribute kFxSunAttributeEntries[] = {
    {"Caption", {&kFxSunCaptions[0], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxSunRangeFloats[0], &kRangeFloatRecord}},
    {"Caption", {&kFxSunCaptions[1], &kCaptionAttributeRecord}},
    {"Caption", {&kFxSunCaptions[2], &kCaptionAttributeRecord}},
    {"Caption", {&kFxSunCaptions[3], &kCaptionAttributeRecord}},
};
constexpr RflAttributeList kFxSunAttributes[] = {
    {&kFxSunAttributeEntries[0], 2},
    {&kFxSunAttributeEntries[2], 1},
    {&kFxSunAttributeEntries[3], 1},
    {&kFxSunAttributeEntries[4], 1},
};
constexpr RflMemberRecord kFxSunMembers[] = {
    {"solarRadiusScale", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxSun, solarRadiusScale), &kFxSunAttributes[0]},
    {"sunPosType", nullptr, &kFxSunEnums[0], RflType::kEnum, RflType::kSint8, 0, 0x0, offsetof(FxSun, sunPosType), &kFxSunAttributes[1]},
    {"posTypeAngle", &kFxSunPosAngleRecord, nullptr, RflType::kStruct, 0, 0, 0x0, offsetof(FxSun, posTypeAngle), &kFxSunAttributes[2]},
    {"posTypeEarth", &kFxSunPosEarthRecord, nullptr, RflType::kStruct, 0, 0, 0x0, offsetof(FxSun, posTypeEarth), &kFxSunAttributes[3]},
};
constexpr RflTypeRecord kFxSunRecord{"FxSun", nullptr, sizeof(FxSun), kFxSunEnums, 1, kFxSunMembers, 4, nullptr, nullptr};

constexpr CaptionAttribute kFxBrunetonSkyNightCaptions[] = {
    {"天球上の月の明るさ"},
    {"雲を照らすライトの強さ"},
    {"平行光の強さ"},
    {"空の明るさ"},
};
constexpr RangeFloat kFxBrunetonSkyNightRangeFloats[] = {
    {0.0f, kHighestFloat, 0.001f},
    {0.0f, kHighestFloat, 0.001f},
    {0.0f, kHighestFloat, 0.001f},
    {0.0f, kHighestFloat, 0.001f},
};
constexpr RflAttribute kFxBrunetonSkyNightAttributeEntries[] = {
    {"Caption", {&kFxBrunetonSkyNightCaptions[0], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxBrunetonSkyNightRangeFloats[0], &kRangeFloatRecord}},
    {"Caption", {&kFxBrunetonSkyNightCaptions[1], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxBrunetonSkyNightRangeFloats[1], &kRangeFloatRecord}},
    {"Caption", {&kFxBrunetonSkyNightCaptions[2], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxBrunetonSkyNightRangeFloats[2], &kRangeFloatRecord}},
    {"Caption", {&kFxBrunetonSkyNightCaptions[3], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxBrunetonSkyNightRangeFloats[3], &kRangeFloatRecord}},
};
constexpr RflAttributeList kFxBrunetonSkyNightAttributes[] = {
    {&kFxBrunetonSkyNightAttributeEntries[0], 2},
    {&kFxBrunetonSkyNightAttributeEntries[2], 2},
    {&kFxBrunetonSkyNightAttributeEntries[4], 2},
    {&kFxBrunetonSkyNightAttributeEntries[6], 2},
};
constexpr RflMemberRecord kFxBrunetonSkyNightMembers[] = {
    {"lunarIntensityInSky", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxBrunetonSkyNight, lunarIntensityInSky), &kFxBrunetonSkyNightAttributes[0]},
    {"lunarIntensityInCloud", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxBrunetonSkyNight, lunarIntensityInCloud), &kFxBrunetonSkyNightAttributes[1]},
    {"lunarIntensity", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxBrunetonSkyNight, lunarIntensity), &kFxBrunetonSkyNightAttributes[2]},
    {"skyIntensity", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxBrunetonSkyNight, skyIntensity), &kFxBrunetonSkyNightAttributes[3]},
};
constexpr RflTypeRecord kFxBrunetonSkyNightRecord{"FxBrunetonSkyNight", nullptr, sizeof(FxBrunetonSkyNight), nullptr, 0, kFxBrunetonSkyNightMembers, 4, nullptr, nullptr};

constexpr CaptionAttribute kFxBrunetonSkyCaptions[] = {
    {"illuminanceScale"},
    {"大気の色補正"},
    {"地面のアルベド"},
    {"スキャッタリング有効化"},
    {"スキャッタリング具合"},
    {"夜の天球"},
    {"Y方向の追従制限"},
    {"[debug] GBufferCubeの輝度スケール"},
};
constexpr RangeFloat kFxBrunetonSkyRangeFloats[] = {
    {kLowestFloat, kHighestFloat, 0.001f},
    {0.0f, 1.0f, 0.001f},
    {0.0f, kHighestFloat, 0.001f},
};
constexpr RangeColor8 kFxBrunetonSkyRangeColor8s[] = {
    {0x00000000u, 0xFFFFFFFFu, 0x01010101u},
    {0x00000000u, 0xFFFFFFFFu, 0x01010101u},
};
constexpr RflAttribute kFxBrunetonSkyAttributeEntries[] = {
    {"Caption", {&kFxBrunetonSkyCaptions[0], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxBrunetonSkyRangeFloats[0], &kRangeFloatRecord}},
    {"Caption", {&kFxBrunetonSkyCaptions[1], &kCaptionAttributeRecord}},
    {"RangeColor8", {&kFxBrunetonSkyRangeColor8s[0], &kRangeColor8Record}},
    {"Caption", {&kFxBrunetonSkyCaptions[2], &kCaptionAttributeRecord}},
    {"RangeColor8", {&kFxBrunetonSkyRangeColor8s[1], &kRangeColor8Record}},
    {"Caption", {&kFxBrunetonSkyCaptions[3], &kCaptionAttributeRecord}},
    {"Caption", {&kFxBrunetonSkyCaptions[4], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxBrunetonSkyRangeFloats[1], &kRangeFloatRecord}},
    {"Caption", {&kFxBrunetonSkyCaptions[5], &kCaptionAttributeRecord}},
    {"Caption", {&kFxBrunetonSkyCaptions[6], &kCaptionAttributeRecord}},
    {"Caption", {&kFxBrunetonSkyCaptions[7], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxBrunetonSkyRangeFloats[2], &kRangeFloatRecord}},
};
constexpr RflAttributeList kFxBrunetonSkyAttributes[] = {
    {&kFxBrunetonSkyAttributeEntries[0], 2},
    {&kFxBrunetonSkyAttributeEntries[2], 2},
    {&kFxBrunetonSkyAttributeEntries[4], 2},
    {&kFxBrunetonSkyAttributeEntries[6], 1},
    {&kFxBrunetonSkyAttributeEntries[7], 2},
    {&kFxBrunetonSkyAttributeEntries[9], 1},
    {&kFxBrunetonSkyAttributeEntries[10], 1},
    {&kFxBrunetonSkyAttributeEntries[11], 2},
};
constexpr RflMemberRecord kFxBrunetonSkyMembers[] = {
    {"illuminanceScale", nullptr, nullptr, RflType::kFloat, 0, 0, 0xc00, offsetof(FxBrunetonSky, illuminanceScale), &kFxBrunetonSkyAttributes[0]},
    {"rayleighColor", nullptr, nullptr, RflType::kColor8, 0, 0, 0x0, offsetof(FxBrunetonSky, rayleighColor), &kFxBrunetonSkyAttributes[1]},
    {"groundAlbedo", nullptr, nullptr, RflType::kColor8, 0, 0, 0x0, offsetof(FxBrunetonSky, groundAlbedo), &kFxBrunetonSkyAttributes[2]},
    {"enableScattering", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxBrunetonSky, enableScattering), &kFxBrunetonSkyAttributes[3]},
    {"scatteringRatio", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxBrunetonSky, scatteringRatio), &kFxBrunetonSkyAttributes[4]},
    {"night", &kFxBrunetonSkyNightRecord, nullptr, RflType::kStruct, 0, 0, 0x0, offsetof(FxBrunetonSky, night), &kFxBrunetonSkyAttributes[5]},
    {"enableLimitY", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxBrunetonSky, enableLimitY), &kFxBrunetonSkyAttributes[6]},
    {"debugSkyCubeIntensity", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxBrunetonSky, debugSkyCubeIntensity), &kFxBrunetonSkyAttributes[7]},
};
constexpr RflTypeRecord kFxBrunetonSkyRecord{"FxBrunetonSky", nullptr, sizeof(FxBrunetonSky), nullptr, 0, kFxBrunetonSkyMembers, 8, nullptr, nullptr};

constexpr CaptionAttribute kFxCloudBlendParameterCaptions[] = {
    {"雲テクスチャの切り替え"},
    {"切り替わる確率"},
};
constexpr RangeFloat kFxCloudBlendParameterRangeFloats[] = {
    {0.0f, 1.0f, 0.001f},
};
constexpr RflAttribute kFxCloudBlendParameterAttributeEntries[] = {
    {"Caption", {&kFxCloudBlendParameterCaptions[0], &kCaptionAttributeRecord}},
    {"Caption", {&kFxCloudBlendParameterCaptions[1], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxCloudBlendParameterRangeFloats[0], &kRangeFloatRecord}},
};
constexpr RflAttributeList kFxCloudBlendParameterAttributes[] = {
    {&kFxCloudBlendParameterAttributeEntries[0], 1},
    {&kFxCloudBlendParameterAttributeEntries[1], 2},
};
constexpr RflMemberRecord kFxCloudBlendParameterMembers[] = {
    {"enable", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxCloudBlendParameter, enable), &kFxCloudBlendParameterAttributes[0]},
    {"probability", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxCloudBlendParameter, probability), &kFxCloudBlendParameterAttributes[1]},
};
constexpr RflTypeRecord kFxCloudBlendParameterRecord{"FxCloudBlendParameter", nullptr, sizeof(FxCloudBlendParameter), nullptr, 0, kFxCloudBlendParameterMembers, 2, nullptr, nullptr};

constexpr CaptionAttribute kFxCloudParameterCaptions[] = {
    {"雲描画有効化"},
    {"アニメーション有効化"},
    {"現在のフレーム数"},
    {"アニメーション速度"},
    {"雲の流れる向き"},
    {"水平線の位置"},
    {"雲の高さ"},
    {"R:雲範囲変化速度"},
    {"G:雲厚み変化速度"},
    {"B:雲の暗さ変化速度"},
    {"雲影有効化"},
    {"影を落とす範囲[m]"},
    {"雲の遮蔽最低値"},
    {"雲の切り替え"},
};
constexpr RangeFloat kFxCloudParameterRangeFloats[] = {
    {0.0f, kHighestFloat, 0.01f},
    {0.0f, 20.0f, 0.01f},
    {0.0f, 360.0f, 0.1f},
    {-0.5f, 0.5f, 0.01f},
    {0.0f, 3000.0f, 0.1f},
    {0.0f, 20.0f, 0.1f},
    {0.0f, 20.0f, 0.1f},
    {0.0f, 20.0f, 0.1f},
    {0.0f, 1.0f, 0.001f},
};
constexpr RangeSint32 kFxCloudParameterRangeSint32s[] = {
    {0, 8192, 256},
};
constexpr RflAttribute kFxCloudParameterAttributeEntries[] = {
    {"Caption", {&kFxCloudParameterCaptions[0], &kCaptionAttributeRecord}},
    {"Caption", {&kFxCloudParameterCaptions[1], &kCaptionAttributeRecord}},
    {"Caption", {&kFxCloudParameterCaptions[2], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxCloudParameterRangeFloats[0], &kRangeFloatRecord}},
    {"Caption", {&kFxCloudParameterCaptions[3], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxCloudParameterRangeFloats[1], &kRangeFloatRecord}},
    {"Caption", {&kFxCloudParameterCaptions[4], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxCloudParameterRangeFloats[2], &kRangeFloatRecord}},
    {"Caption", {&kFxCloudParameterCaptions[5], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxCloudParameterRangeFloats[3], &kRangeFloatRecord}},
    {"Caption", {&kFxCloudParameterCaptions[6], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxCloudParameterRangeFloats[4], &kRangeFloatRecord}},
    {"Caption", {&kFxCloudParameterCaptions[7], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxCloudParameterRangeFloats[5], &kRangeFloatRecord}},
    {"Caption", {&kFxCloudParameterCaptions[8], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxCloudParameterRangeFloats[6], &kRangeFloatRecord}},
    {"Caption", {&kFxCloudParameterCaptions[9], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxCloudParameterRangeFloats[7], &kRangeFloatRecord}},
    {"Caption", {&kFxCloudParameterCaptions[10], &kCaptionAttributeRecord}},
    {"Caption", {&kFxCloudParameterCaptions[11], &kCaptionAttributeRecord}},
    {"RangeSint32", {&kFxCloudParameterRangeSint32s[0], &kRangeSint32Record}},
    {"Caption", {&kFxCloudParameterCaptions[12], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxCloudParameterRangeFloats[8], &kRangeFloatRecord}},
    {"Caption", {&kFxCloudParameterCaptions[13], &kCaptionAttributeRecord}},
};
constexpr RflAttributeList kFxCloudParameterAttributes[] = {
    {&kFxCloudParameterAttributeEntries[0], 1},
    {&kFxCloudParameterAttributeEntries[1], 1},
    {&kFxCloudParameterAttributeEntries[2], 2},
    {&kFxCloudParameterAttributeEntries[4], 2},
    {&kFxCloudParameterAttributeEntries[6], 2},
    {&kFxCloudParameterAttributeEntries[8], 2},
    {&kFxCloudParameterAttributeEntries[10], 2},
    {&kFxCloudParameterAttributeEntries[12], 2},
    {&kFxCloudParameterAttributeEntries[14], 2},
    {&kFxCloudParameterAttributeEntries[16], 2},
    {&kFxCloudParameterAttributeEntries[18], 1},
    {&kFxCloudParameterAttributeEntries[19], 2},
    {&kFxCloudParameterAttributeEntries[21], 2},
    {&kFxCloudParameterAttributeEntries[23], 1},
};
constexpr RflMemberRecord kFxCloudParameterMembers[] = {
    {"enable", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxCloudParameter, enable), &kFxCloudParameterAttributes[0]},
    {"enableAnimation", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxCloudParameter, enableAnimation), &kFxCloudParameterAttributes[1]},
    {"animationFrame", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxCloudParameter, animationFrame), &kFxCloudParameterAttributes[2]},
    {"animationSpeed", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxCloudParameter, animationSpeed), &kFxCloudParameterAttributes[3]},
    {"animationAngle", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxCloudParameter, animationAngle), &kFxCloudParameterAttributes[4]},
    {"skyHorizonOffset", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxCloudParameter, skyHorizonOffset), &kFxCloudParameterAttributes[5]},
    {"cloudStartHeight", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxCloudParameter, cloudStartHeight), &kFxCloudParameterAttributes[6]},
    {"cloudCoverageSpeed", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxCloudParameter, cloudCoverageSpeed), &kFxCloudParameterAttributes[7]},
    {"cloudTypeSpeed", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxCloudParameter, cloudTypeSpeed), &kFxCloudParameterAttributes[8]},
    {"cloudWetnessSpeed", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxCloudParameter, cloudWetnessSpeed), &kFxCloudParameterAttributes[9]},
    {"enableShadow", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxCloudParameter, enableShadow), &kFxCloudParameterAttributes[10]},
    {"shadowCoverage", nullptr, nullptr, RflType::kSint32, 0, 0, 0x0, offsetof(FxCloudParameter, shadowCoverage), &kFxCloudParameterAttributes[11]},
    {"shadowValueMin", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxCloudParameter, shadowValueMin), &kFxCloudParameterAttributes[12]},
    {"blendParam", &kFxCloudBlendParameterRecord, nullptr, RflType::kStruct, 0, 0, 0x0, offsetof(FxCloudParameter, blendParam), &kFxCloudParameterAttributes[13]},
};
constexpr RflTypeRecord kFxCloudParameterRecord{"FxCloudParameter", nullptr, sizeof(FxCloudParameter), nullptr, 0, kFxCloudParameterMembers, 14, nullptr, nullptr};

constexpr CaptionAttribute kFxCrepuscularRayCaptions[] = {
    {"ゴッドレイ有効化"},
    {"密度"},
    {"減衰率"},
    {"重み"},
};
constexpr RangeFloat kFxCrepuscularRayRangeFloats[] = {
    {0.0f, 1.0f, 0.01f},
    {0.5f, 1.0f, 0.01f},
    {0.0f, 1.0f, 0.01f},
};
constexpr RflAttribute kFxCrepuscularRayAttributeEntries[] = {
    {"Caption", {&kFxCrepuscularRayCaptions[0], &kCaptionAttributeRecord}},
    {"Caption", {&kFxCrepuscularRayCaptions[1], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxCrepuscularRayRangeFloats[0], &kRangeFloatRecord}},
    {"Caption", {&kFxCrepuscularRayCaptions[2], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxCrepuscularRayRangeFloats[1], &kRangeFloatRecord}},
    {"Caption", {&kFxCrepuscularRayCaptions[3], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxCrepuscularRayRangeFloats[2], &kRangeFloatRecord}},
};
constexpr RflAttributeList kFxCrepuscularRayAttributes[] = {
    {&kFxCrepuscularRayAttributeEntries[0], 1},
    {&kFxCrepuscularRayAttributeEntries[1], 2},
    {&kFxCrepuscularRayAttributeEntries[3], 2},
    {&kFxCrepuscularRayAttributeEntries[5], 2},
};
constexpr RflMemberRecord kFxCrepuscularRayMembers[] = {
    {"enable", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxCrepuscularRay, enable), &kFxCrepuscularRayAttributes[0]},
    {"density", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxCrepuscularRay, density), &kFxCrepuscularRayAttributes[1]},
    {"decay", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxCrepuscularRay, decay), &kFxCrepuscularRayAttributes[2]},
    {"weight", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxCrepuscularRay, weight), &kFxCrepuscularRayAttributes[3]},
};
constexpr RflTypeRecord kFxCrepuscularRayRecord{"FxCrepuscularRay", nullptr, sizeof(FxCrepuscularRay), nullptr, 0, kFxCrepuscularRayMembers, 4, nullptr, nullptr};

constexpr CaptionAttribute kFxManualHeightFogCaptions[] = {
    {"太陽カラー"},
    {"アンビエントカラー"},
};
constexpr RangeVector3 kFxManualHeightFogRangeVector3s[] = {
    {{0.0f, 0.0f, 0.0f, 0.0f}, {500000.0f, 500000.0f, 500000.0f, 500000.0f}, {0.01f, 0.01f, 0.01f, 0.01f}},
    {{0.0f, 0.0f, 0.0f, 0.0f}, {100000.0f, 100000.0f, 100000.0f, 100000.0f}, {0.01f, 0.01f, 0.01f, 0.01f}},
};
constexpr RflAttribute kFxManualHeightFogAttributeEntries[] = {
    {"Caption", {&kFxManualHeightFogCaptions[0], &kCaptionAttributeRecord}},
    {"RangeVector3", {&kFxManualHeightFogRangeVector3s[0], &kRangeVector3Record}},
    {"Caption", {&kFxManualHeightFogCaptions[1], &kCaptionAttributeRecord}},
    {"RangeVector3", {&kFxManualHeightFogRangeVector3s[1], &kRangeVector3Record}},
};
constexpr RflAttributeList kFxManualHeightFogAttributes[] = {
    {&kFxManualHeightFogAttributeEntries[0], 2},
    {&kFxManualHeightFogAttributeEntries[2], 2},
};
constexpr RflMemberRecord kFxManualHeightFogMembers[] = {
    {"sunColor", nullptr, nullptr, RflType::kVector3, 0, 0, 0x0, offsetof(FxManualHeightFog, sunColor), &kFxManualHeightFogAttributes[0]},
    {"ambColor", nullptr, nullptr, RflType::kVector3, 0, 0, 0x0, offsetof(FxManualHeightFog, ambColor), &kFxManualHeightFogAttributes[1]},
};
constexpr RflTypeRecord kFxManualHeightFogRecord{"FxManualHeightFog", nullptr, sizeof(FxManualHeightFog), nullptr, 0, kFxManualHeightFogMembers, 2, nullptr, nullptr};

constexpr CaptionAttribute kFxHeightFogCaptions[] = {
    {"ハイトフォグ有効化"},
    {"高さスケール"},
    {"距離オフセット"},
    {"距離スケール"},
    {"レイリー補正"},
    {"ミー補正"},
    {"ノイズ乗算(-1)/加算選択(1)"},
    {"ノイズスケール"},
    {"ノイズ最大距離"},
    {"ノイズの流れる速度"},
    {"ノイズの流れる向き"},
    {"大気と連動させる"},
    {"連動しない場合"},
};
constexpr RangeFloat kFxHeightFogRangeFloats[] = {
    {0.0f, 10000.0f, 0.1f},
    {-1000.0f, 1000.0f, 1.0f},
    {0.0f, 10000.0f, 0.1f},
    {-1.0f, 1.0f, 0.1f},
    {0.0f, 10000.0f, 1.0f},
    {0.0f, 10000.0f, 1.0f},
    {0.0f, 10.0f, 0.0001f},
    {0.0f, 360.0f, 0.1f},
};
constexpr RangeVector3 kFxHeightFogRangeVector3s[] = {
    {{0.0f, 0.0f, 0.0f, 0.0f}, {1000.0f, 1000.0f, 1000.0f, 1000.0f}, {0.1f, 0.1f, 0.1f, 0.1f}},
    {{0.0f, 0.0f, 0.0f, 0.0f}, {1000.0f, 1000.0f, 1000.0f, 1000.0f}, {0.1f, 0.1f, 0.1f, 0.1f}},
};
constexpr RflAttribute kFxHeightFogAttributeEntries[] = {
    {"Caption", {&kFxHeightFogCaptions[0], &kCaptionAttributeRecord}},
    {"Caption", {&kFxHeightFogCaptions[1], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxHeightFogRangeFloats[0], &kRangeFloatRecord}},
    {"Caption", {&kFxHeightFogCaptions[2], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxHeightFogRangeFloats[1], &kRangeFloatRecord}},
    {"Caption", {&kFxHeightFogCaptions[3], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxHeightFogRangeFloats[2], &kRangeFloatRecord}},
    {"Caption", {&kFxHeightFogCaptions[4], &kCaptionAttributeRecord}},
    {"RangeVector3", {&kFxHeightFogRangeVector3s[0], &kRangeVector3Record}},
    {"Caption", {&kFxHeightFogCaptions[5], &kCaptionAttributeRecord}},
    {"RangeVector3", {&kFxHeightFogRangeVector3s[1], &kRangeVector3Record}},
    {"Caption", {&kFxHeightFogCaptions[6], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxHeightFogRangeFloats[3], &kRangeFloatRecord}},
    {"Caption", {&kFxHeightFogCaptions[7], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxHeightFogRangeFloats[4], &kRangeFloatRecord}},
    {"Caption", {&kFxHeightFogCaptions[8], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxHeightFogRangeFloats[5], &kRangeFloatRecord}},
    {"Caption", {&kFxHeightFogCaptions[9], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxHeightFogRangeFloats[6], &kRangeFloatRecord}},
    {"Caption", {&kFxHeightFogCaptions[10], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxHeightFogRangeFloats[7], &kRangeFloatRecord}},
    {"Caption", {&kFxHeightFogCaptions[11], &kCaptionAttributeRecord}},
    {"Caption", {&kFxHeightFogCaptions[12], &kCaptionAttributeRecord}},
};
constexpr RflAttributeList kFxHeightFogAttributes[] = {
    {&kFxHeightFogAttributeEntries[0], 1},
    {&kFxHeightFogAttributeEntries[1], 2},
    {&kFxHeightFogAttributeEntries[3], 2},
    {&kFxHeightFogAttributeEntries[5], 2},
    {&kFxHeightFogAttributeEntries[7], 2},
    {&kFxHeightFogAttributeEntries[9], 2},
    {&kFxHeightFogAttributeEntries[11], 2},
    {&kFxHeightFogAttributeEntries[13], 2},
    {&kFxHeightFogAttributeEntries[15], 2},
    {&kFxHeightFogAttributeEntries[17], 2},
    {&kFxHeightFogAttributeEntries[19], 2},
    {&kFxHeightFogAttributeEntries[21], 1},
    {&kFxHeightFogAttributeEntries[22], 1},
};
constexpr RflMemberRecord kFxHeightFogMembers[] = {
    {"enable", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxHeightFog, enable), &kFxHeightFogAttributes[0]},
    {"heightScale", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxHeightFog, heightScale), &kFxHeightFogAttributes[1]},
    {"distanceOffset", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxHeightFog, distanceOffset), &kFxHeightFogAttributes[2]},
    {"distanceScale", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxHeightFog, distanceScale), &kFxHeightFogAttributes[3]},
    {"rayleighScale", nullptr, nullptr, RflType::kVector3, 0, 0, 0x0, offsetof(FxHeightFog, rayleighScale), &kFxHeightFogAttributes[4]},
    {"mieScale", nullptr, nullptr, RflType::kVector3, 0, 0, 0x0, offsetof(FxHeightFog, mieScale), &kFxHeightFogAttributes[5]},
    {"noiseBlend", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxHeightFog, noiseBlend), &kFxHeightFogAttributes[6]},
    {"noiseScale", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxHeightFog, noiseScale), &kFxHeightFogAttributes[7]},
    {"noiseDistance", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxHeightFog, noiseDistance), &kFxHeightFogAttributes[8]},
    {"animationSpeed", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxHeightFog, animationSpeed), &kFxHeightFogAttributes[9]},
    {"animationAngle", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxHeightFog, animationAngle), &kFxHeightFogAttributes[10]},
    {"isAtmospheric", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxHeightFog, isAtmospheric), &kFxHeightFogAttributes[11]},
    {"manualFog", &kFxManualHeightFogRecord, nullptr, RflType::kStruct, 0, 0, 0x0, offsetof(FxHeightFog, manualFog), &kFxHeightFogAttributes[12]},
};
constexpr RflTypeRecord kFxHeightFogRecord{"FxHeightFog", nullptr, sizeof(FxHeightFog), nullptr, 0, kFxHeightFogMembers, 13, nullptr, nullptr};

constexpr CaptionAttribute kFxAtmosphereParameterCaptions[] = {
    {"リアルタイム天球を有効"},
    {"太陽"},
    {"天球"},
    {"雲"},
    {"ゴッドレイ"},
    {"ハイトフォグ"},
};
constexpr RflAttribute kFxAtmosphereParameterAttributeEntries[] = {
    {"Caption", {&kFxAtmosphereParameterCaptions[0], &kCaptionAttributeRecord}},
    {"Caption", {&kFxAtmosphereParameterCaptions[1], &kCaptionAttributeRecord}},
    {"Caption", {&kFxAtmosphereParameterCaptions[2], &kCaptionAttributeRecord}},
    {"Caption", {&kFxAtmosphereParameterCaptions[3], &kCaptionAttributeRecord}},
    {"Caption", {&kFxAtmosphereParameterCaptions[4], &kCaptionAttributeRecord}},
    {"Caption", {&kFxAtmosphereParameterCaptions[5], &kCaptionAttributeRecord}},
};
constexpr RflAttributeList kFxAtmosphereParameterAttributes[] = {
    {&kFxAtmosphereParameterAttributeEntries[0], 1},
    {&kFxAtmosphereParameterAttributeEntries[1], 1},
    {&kFxAtmosphereParameterAttributeEntries[2], 1},
    {&kFxAtmosphereParameterAttributeEntries[3], 1},
    {&kFxAtmosphereParameterAttributeEntries[4], 1},
    {&kFxAtmosphereParameterAttributeEntries[5], 1},
};
constexpr RflMemberRecord kFxAtmosphereParameterMembers[] = {
    {"enable", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxAtmosphereParameter, enable), &kFxAtmosphereParameterAttributes[0]},
    {"sunParam", &kFxSunRecord, nullptr, RflType::kStruct, 0, 0, 0x0, offsetof(FxAtmosphereParameter, sunParam), &kFxAtmosphereParameterAttributes[1]},
    {"brunetonSkyParam", &kFxBrunetonSkyRecord, nullptr, RflType::kStruct, 0, 0, 0x0, offsetof(FxAtmosphereParameter, brunetonSkyParam), &kFxAtmosphereParameterAttributes[2]},
    {"cloudParam", &kFxCloudParameterRecord, nullptr, RflType::kStruct, 0, 0, 0x0, offsetof(FxAtmosphereParameter, cloudParam), &kFxAtmosphereParameterAttributes[3]},
    {"crepuscularRayParam", &kFxCrepuscularRayRecord, nullptr, RflType::kStruct, 0, 0, 0x0, offsetof(FxAtmosphereParameter, crepuscularRayParam), &kFxAtmosphereParameterAttributes[4]},
    {"heightFogParam", &kFxHeightFogRecord, nullptr, RflType::kStruct, 0, 0, 0x0, offsetof(FxAtmosphereParameter, heightFogParam), &kFxAtmosphereParameterAttributes[5]},
};
constexpr RflTypeRecord kFxAtmosphereParameterRecord{"FxAtmosphereParameter", nullptr, sizeof(FxAtmosphereParameter), nullptr, 0, kFxAtmosphereParameterMembers, 6, nullptr, nullptr};

constexpr CaptionAttribute kFxSceneEnvironmentParameterCaptions[] = {
    {"風の方向:Z軸"},
    {"風の強さ"},
    {"風の複雑度"},
    {"風の振幅"},
    {"風の周期"},
    {"草の押し倒し有効"},
    {"草のLOD距離"},
    {"暗い時の目立たせ有効"},
    {"この値より暗い時に目立たせる"},
    {"オブジェクト:覆い焼き"},
    {"オブジェクト:明るさ"},
    {"キャラ:覆い焼き"},
    {"キャラ:明るさ"},
    {"キャラ:Falloff強さ"},
};
constexpr RangeFloat kFxSceneEnvironmentParameterRangeFloats[] = {
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
    {0.0f, kHighestFloat, 0.001f},
    {0.0f, kHighestFloat, 0.001f},
    {0.0f, kHighestFloat, 0.001f},
    {0.0f, kHighestFloat, 0.001f},
    {0.0f, kHighestFloat, 0.001f},
    {0.0f, kHighestFloat, 0.001f},
};
constexpr RangeVector4 kFxSceneEnvironmentParameterRangeVector4s[] = {
    {{kLowestFloat, kLowestFloat, kLowestFloat, kLowestFloat}, {kHighestFloat, kHighestFloat, kHighestFloat, kHighestFloat}, {0.001f, 0.001f, 0.001f, 0.001f}},
};
constexpr RflAttribute kFxSceneEnvironmentParameterAttributeEntries[] = {
    {"Caption", {&kFxSceneEnvironmentParameterCaptions[0], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxSceneEnvironmentParameterRangeFloats[0], &kRangeFloatRecord}},
    {"Caption", {&kFxSceneEnvironmentParameterCaptions[1], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxSceneEnvironmentParameterRangeFloats[1], &kRangeFloatRecord}},
    {"Caption", {&kFxSceneEnvironmentParameterCaptions[2], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxSceneEnvironmentParameterRangeFloats[2], &kRangeFloatRecord}},
    {"Caption", {&kFxSceneEnvironmentParameterCaptions[3], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxSceneEnvironmentParameterRangeFloats[3], &kRangeFloatRecord}},
    {"Caption", {&kFxSceneEnvironmentParameterCaptions[4], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxSceneEnvironmentParameterRangeFloats[4], &kRangeFloatRecord}},
    {"Caption", {&kFxSceneEnvironmentParameterCaptions[5], &kCaptionAttributeRecord}},
    {"Caption", {&kFxSceneEnvironmentParameterCaptions[6], &kCaptionAttributeRecord}},
    {"RangeVector4", {&kFxSceneEnvironmentParameterRangeVector4s[0], &kRangeVector4Record}},
    {"Caption", {&kFxSceneEnvironmentParameterCaptions[7], &kCaptionAttributeRecord}},
    {"Caption", {&kFxSceneEnvironmentParameterCaptions[8], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxSceneEnvironmentParameterRangeFloats[5], &kRangeFloatRecord}},
    {"Caption", {&kFxSceneEnvironmentParameterCaptions[9], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxSceneEnvironmentParameterRangeFloats[6], &kRangeFloatRecord}},
    {"Caption", {&kFxSceneEnvironmentParameterCaptions[10], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxSceneEnvironmentParameterRangeFloats[7], &kRangeFloatRecord}},
    {"Caption", {&kFxSceneEnvironmentParameterCaptions[11], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxSceneEnvironmentParameterRangeFloats[8], &kRangeFloatRecord}},
    {"Caption", {&kFxSceneEnvironmentParameterCaptions[12], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxSceneEnvironmentParameterRangeFloats[9], &kRangeFloatRecord}},
    {"Caption", {&kFxSceneEnvironmentParameterCaptions[13], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxSceneEnvironmentParameterRangeFloats[10], &kRangeFloatRecord}},
};
constexpr RflAttributeList kFxSceneEnvironmentParameterAttributes[] = {
    {&kFxSceneEnvironmentParameterAttributeEntries[0], 2},
    {&kFxSceneEnvironmentParameterAttributeEntries[2], 2},
    {&kFxSceneEnvironmentParameterAttributeEntries[4], 2},
    {&kFxSceneEnvironmentParameterAttributeEntries[6], 2},
    {&kFxSceneEnvironmentParameterAttributeEntries[8], 2},
    {&kFxSceneEnvironmentParameterAttributeEntries[10], 1},
    {&kFxSceneEnvironmentParameterAttributeEntries[11], 2},
    {&kFxSceneEnvironmentParameterAttributeEntries[13], 1},
    {&kFxSceneEnvironmentParameterAttributeEntries[14], 2},
    {&kFxSceneEnvironmentParameterAttributeEntries[16], 2},
    {&kFxSceneEnvironmentParameterAttributeEntries[18], 2},
    {&kFxSceneEnvironmentParameterAttributeEntries[20], 2},
    {&kFxSceneEnvironmentParameterAttributeEntries[22], 2},
    {&kFxSceneEnvironmentParameterAttributeEntries[24], 2},
};
constexpr RflMemberRecord kFxSceneEnvironmentParameterMembers[] = {
    {"windRotationY", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxSceneEnvironmentParameter, windRotationY), &kFxSceneEnvironmentParameterAttributes[0]},
    {"windStrength", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxSceneEnvironmentParameter, windStrength), &kFxSceneEnvironmentParameterAttributes[1]},
    {"windNoise", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxSceneEnvironmentParameter, windNoise), &kFxSceneEnvironmentParameterAttributes[2]},
    {"windAmplitude", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxSceneEnvironmentParameter, windAmplitude), &kFxSceneEnvironmentParameterAttributes[3]},
    {"windFrequencies", nullptr, nullptr, RflType::kFloat, 0, 4, 0x0, offsetof(FxSceneEnvironmentParameter, windFrequencies), &kFxSceneEnvironmentParameterAttributes[4]},
    {"enableTreadGrass", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxSceneEnvironmentParameter, enableTreadGrass), &kFxSceneEnvironmentParameterAttributes[5]},
    {"grassLodDistance", nullptr, nullptr, RflType::kVector4, 0, 0, 0x0, offsetof(FxSceneEnvironmentParameter, grassLodDistance), &kFxSceneEnvironmentParameterAttributes[6]},
    {"enableHighLight", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxSceneEnvironmentParameter, enableHighLight), &kFxSceneEnvironmentParameterAttributes[7]},
    {"highLightThreshold", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxSceneEnvironmentParameter, highLightThreshold), &kFxSceneEnvironmentParameterAttributes[8]},
    {"highLightObjectAmbientScale", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxSceneEnvironmentParameter, highLightObjectAmbientScale), &kFxSceneEnvironmentParameterAttributes[9]},
    {"highLightObjectAlbedoHeighten", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxSceneEnvironmentParameter, highLightObjectAlbedoHeighten), &kFxSceneEnvironmentParameterAttributes[10]},
    {"highLightCharaAmbientScale", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxSceneEnvironmentParameter, highLightCharaAmbientScale), &kFxSceneEnvironmentParameterAttributes[11]},
    {"highLightCharaAlbedoHeighten", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxSceneEnvironmentParameter, highLightCharaAlbedoHeighten), &kFxSceneEnvironmentParameterAttributes[12]},
    {"highLightCharaFalloffScale", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxSceneEnvironmentParameter, highLightCharaFalloffScale), &kFxSceneEnvironmentParameterAttributes[13]},
};
constexpr RflTypeRecord kFxSceneEnvironmentParameterRecord{"FxSceneEnvironmentParameter", nullptr, sizeof(FxSceneEnvironmentParameter), nullptr, 0, kFxSceneEnvironmentParameterMembers, 14, nullptr, nullptr};

constexpr CaptionAttribute kFxTAAParameterCaptions[] = {
    {"アップスケーリングを有効にする"},
    {"ジッタースケール"},
    {"ミップバイアス"},
    {"シャープネスフィルタの強さ"},
    {"最新フレームの基準ウェイト"},
    {"速度分散に応じた最新フレームのウェイトバイアス"},
    {"色空間のスケール"},
    {"色空間のスケール[静止物]"},
    {"エッジを改善する最小速度分散"},
    {"エッジを改善する最大速度分散"},
    {"速度分散を可視化する"},
    {"debug"},
};
constexpr RangeFloat kFxTAAParameterRangeFloats[] = {
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
};
constexpr RangeVector4 kFxTAAParameterRangeVector4s[] = {
    {{kLowestFloat, kLowestFloat, kLowestFloat, kLowestFloat}, {kHighestFloat, kHighestFloat, kHighestFloat, kHighestFloat}, {0.001f, 0.001f, 0.001f, 0.001f}},
};
constexpr RflAttribute kFxTAAParameterAttributeEntries[] = {
    {"Caption", {&kFxTAAParameterCaptions[0], &kCaptionAttributeRecord}},
    {"Caption", {&kFxTAAParameterCaptions[1], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxTAAParameterRangeFloats[0], &kRangeFloatRecord}},
    {"Caption", {&kFxTAAParameterCaptions[2], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxTAAParameterRangeFloats[1], &kRangeFloatRecord}},
    {"Caption", {&kFxTAAParameterCaptions[3], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxTAAParameterRangeFloats[2], &kRangeFloatRecord}},
    {"Caption", {&kFxTAAParameterCaptions[4], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxTAAParameterRangeFloats[3], &kRangeFloatRecord}},
    {"Caption", {&kFxTAAParameterCaptions[5], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxTAAParameterRangeFloats[4], &kRangeFloatRecord}},
    {"Caption", {&kFxTAAParameterCaptions[6], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxTAAParameterRangeFloats[5], &kRangeFloatRecord}},
    {"Caption", {&kFxTAAParameterCaptions[7], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxTAAParameterRangeFloats[6], &kRangeFloatRecord}},
    {"Caption", {&kFxTAAParameterCaptions[8], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxTAAParameterRangeFloats[7], &kRangeFloatRecord}},
    {"Caption", {&kFxTAAParameterCaptions[9], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxTAAParameterRangeFloats[8], &kRangeFloatRecord}},
    {"Caption", {&kFxTAAParameterCaptions[10], &kCaptionAttributeRecord}},
    {"Caption", {&kFxTAAParameterCaptions[11], &kCaptionAttributeRecord}},
    {"RangeVector4", {&kFxTAAParameterRangeVector4s[0], &kRangeVector4Record}},
};
constexpr RflAttributeList kFxTAAParameterAttributes[] = {
    {&kFxTAAParameterAttributeEntries[0], 1},
    {&kFxTAAParameterAttributeEntries[1], 2},
    {&kFxTAAParameterAttributeEntries[3], 2},
    {&kFxTAAParameterAttributeEntries[5], 2},
    {&kFxTAAParameterAttributeEntries[7], 2},
    {&kFxTAAParameterAttributeEntries[9], 2},
    {&kFxTAAParameterAttributeEntries[11], 2},
    {&kFxTAAParameterAttributeEntries[13], 2},
    {&kFxTAAParameterAttributeEntries[15], 2},
    {&kFxTAAParameterAttributeEntries[17], 2},
    {&kFxTAAParameterAttributeEntries[19], 1},
    {&kFxTAAParameterAttributeEntries[20], 2},
};
constexpr RflMemberRecord kFxTAAParameterMembers[] = {
    {"enableUpscaling", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxTAAParameter, enableUpscaling), &kFxTAAParameterAttributes[0]},
    {"jitterScale", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxTAAParameter, jitterScale), &kFxTAAParameterAttributes[1]},
    {"mipBias", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxTAAParameter, mipBias), &kFxTAAParameterAttributes[2]},
    {"sharpnessPower", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxTAAParameter, sharpnessPower), &kFxTAAParameterAttributes[3]},
    {"baseWeight", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxTAAParameter, baseWeight), &kFxTAAParameterAttributes[4]},
    {"velocityVarianceBasedWeightBias", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxTAAParameter, velocityVarianceBasedWeightBias), &kFxTAAParameterAttributes[5]},
    {"colorSpaceClippingScale", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxTAAParameter, colorSpaceClippingScale), &kFxTAAParameterAttributes[6]},
    {"colorSpaceClippingScaleForStatic", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxTAAParameter, colorSpaceClippingScaleForStatic), &kFxTAAParameterAttributes[7]},
    {"velocityVarianceMin", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxTAAParameter, velocityVarianceMin), &kFxTAAParameterAttributes[8]},
    {"velocityVarianceMax", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxTAAParameter, velocityVarianceMax), &kFxTAAParameterAttributes[9]},
    {"debugVisualizeVelcotiyVariance", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxTAAParameter, debugVisualizeVelcotiyVariance), &kFxTAAParameterAttributes[10]},
    {"debug", nullptr, nullptr, RflType::kVector4, 0, 0, 0x0, offsetof(FxTAAParameter, debug), &kFxTAAParameterAttributes[11]},
};
constexpr RflTypeRecord kFxTAAParameterRecord{"FxTAAParameter", nullptr, sizeof(FxTAAParameter), nullptr, 0, kFxTAAParameterMembers, 12, nullptr, nullptr};

constexpr CaptionAttribute kFxLODParameterCaptions[] = {
    {"デバッグ表示"},
    {"レイヤー範囲[m]"},
};
constexpr RangeFloat kFxLODParameterRangeFloats[] = {
    {1.0f, 1e8f, 1.0f},
};
constexpr RflAttribute kFxLODParameterAttributeEntries[] = {
    {"Caption", {&kFxLODParameterCaptions[0], &kCaptionAttributeRecord}},
    {"Caption", {&kFxLODParameterCaptions[1], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxLODParameterRangeFloats[0], &kRangeFloatRecord}},
};
constexpr RflAttributeList kFxLODParameterAttributes[] = {
    {&kFxLODParameterAttributeEntries[0], 1},
    {&kFxLODParameterAttributeEntries[1], 2},
};
constexpr RflMemberRecord kFxLODParameterMembers[] = {
    {"enableDebugDrawLayerRange", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxLODParameter, enableDebugDrawLayerRange), &kFxLODParameterAttributes[0]},
    {"layerRange", nullptr, nullptr, RflType::kFloat, 0, 32, 0x0, offsetof(FxLODParameter, layerRange), &kFxLODParameterAttributes[1]},
};
constexpr RflTypeRecord kFxLODParameterRecord{"FxLODParameter", nullptr, sizeof(FxLODParameter), nullptr, 0, kFxLODParameterMembers, 2, nullptr, nullptr};

constexpr CaptionAttribute kFxDensityLodParameterCaptions[] = {
    {"Lod切り替え割合"},
    {"Dither上昇率"},
    {"Dither減少率"},
    {"Dither閾値(カメラ移動速度)"},
};
constexpr RangeFloat kFxDensityLodParameterRangeFloats[] = {
    {0.0f, 1.0f, 0.01f},
    {0.001f, 100.0f, 0.1f},
    {0.001f, 100.0f, 0.1f},
    {0.0f, 90.0f, 0.1f},
};
constexpr RflAttribute kFxDensityLodParameterAttributeEntries[] = {
    {"Caption", {&kFxDensityLodParameterCaptions[0], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxDensityLodParameterRangeFloats[0], &kRangeFloatRecord}},
    {"Caption", {&kFxDensityLodParameterCaptions[1], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxDensityLodParameterRangeFloats[1], &kRangeFloatRecord}},
    {"Caption", {&kFxDensityLodParameterCaptions[2], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxDensityLodParameterRangeFloats[2], &kRangeFloatRecord}},
    {"Caption", {&kFxDensityLodParameterCaptions[3], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxDensityLodParameterRangeFloats[3], &kRangeFloatRecord}},
};
constexpr RflAttributeList kFxDensityLodParameterAttributes[] = {
    {&kFxDensityLodParameterAttributeEntries[0], 2},
    {&kFxDensityLodParameterAttributeEntries[2], 2},
    {&kFxDensityLodParameterAttributeEntries[4], 2},
    {&kFxDensityLodParameterAttributeEntries[6], 2},
};
constexpr RflMemberRecord kFxDensityLodParameterMembers[] = {
    {"lodRatio", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxDensityLodParameter, lodRatio), &kFxDensityLodParameterAttributes[0]},
    {"lodRise", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxDensityLodParameter, lodRise), &kFxDensityLodParameterAttributes[1]},
    {"lodDecrease", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxDensityLodParameter, lodDecrease), &kFxDensityLodParameterAttributes[2]},
    {"lodThreshold", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxDensityLodParameter, lodThreshold), &kFxDensityLodParameterAttributes[3]},
};
constexpr RflTypeRecord kFxDensityLodParameterRecord{"FxDensityLodParameter", nullptr, sizeof(FxDensityLodParameter), nullptr, 0, kFxDensityLodParameterMembers, 4, nullptr, nullptr};

constexpr CaptionAttribute kFxDensityDebugParameterCaptions[] = {
    {"デバッグ１"},
    {"表示間隔調整"},
    {"区間数調整"},
};
constexpr RangeFloat kFxDensityDebugParameterRangeFloats[] = {
    {kLowestFloat, kHighestFloat, 0.001f},
};
constexpr RangeSint32 kFxDensityDebugParameterRangeSint32s[] = {
    {-128, 127, 1},
};
constexpr RflAttribute kFxDensityDebugParameterAttributeEntries[] = {
    {"Caption", {&kFxDensityDebugParameterCaptions[0], &kCaptionAttributeRecord}},
    {"Caption", {&kFxDensityDebugParameterCaptions[1], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxDensityDebugParameterRangeFloats[0], &kRangeFloatRecord}},
    {"Caption", {&kFxDensityDebugParameterCaptions[2], &kCaptionAttributeRecord}},
    {"RangeSint32", {&kFxDensityDebugParameterRangeSint32s[0], &kRangeSint32Record}},
};
constexpr RflAttributeList kFxDensityDebugParameterAttributes[] = {
    {&kFxDensityDebugParameterAttributeEntries[0], 1},
    {&kFxDensityDebugParameterAttributeEntries[1], 2},
    {&kFxDensityDebugParameterAttributeEntries[3], 2},
};
constexpr RflMemberRecord kFxDensityDebugParameterMembers[] = {
    {"underSelect", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxDensityDebugParameter, underSelect), &kFxDensityDebugParameterAttributes[0]},
    {"unit", nullptr, nullptr, RflType::kFloat, 0, 32, 0x0, offsetof(FxDensityDebugParameter, unit), &kFxDensityDebugParameterAttributes[1]},
    {"chunk", nullptr, nullptr, RflType::kSint8, 0, 32, 0x0, offsetof(FxDensityDebugParameter, chunk), &kFxDensityDebugParameterAttributes[2]},
};
constexpr RflTypeRecord kFxDensityDebugParameterRecord{"FxDensityDebugParameter", nullptr, sizeof(FxDensityDebugParameter), nullptr, 0, kFxDensityDebugParameterMembers, 3, nullptr, nullptr};

constexpr RflEnumValue kFxDensityParameter_PlacementTypeValues[] = {
    {0, "CirclePacking", "円充填", 0},
    {1, "RandomPos", "ランダム", 0},
    {2, "PT_COUNT", nullptr, 0},
};
constexpr RflEnumRecord kFxDensityParameterEnums[] = {
    {"PlacementType", kFxDensityParameter_PlacementTypeValues, 3},
};
constexpr CaptionAttribute kFxDensityParameterCaptions[] = {
    {"動的配置有効"},
    {"リソース配置有効"},
    {"カメラ有効"},
    {"配置の基本種別"},
    {"random時の位置調整"},
    {"AlphaMap有効"},
    {"AlphaMapの閾値"},
    {"AlphaMapのスケール影響度"},
    {"DensityMap補完有効"},
    {"草刈り無効"},
    {"LodDither設定"},
    {"デバッグ機能"},
};
constexpr RangeFloat kFxDensityParameterRangeFloats[] = {
    {0.0f, 2.0f, 0.01f},
    {0.0f, 1.0f, 0.01f},
    {0.0f, 10.0f, 0.01f},
};
constexpr RflAttribute kFxDensityParameterAttributeEntries[] = {
    {"Caption", {&kFxDensityParameterCaptions[0], &kCaptionAttributeRecord}},
    {"Caption", {&kFxDensityParameterCaptions[1], &kCaptionAttributeRecord}},
    {"Caption", {&kFxDensityParameterCaptions[2], &kCaptionAttributeRecord}},
    {"Caption", {&kFxDensityParameterCaptions[3], &kCaptionAttributeRecord}},
    {"Caption", {&kFxDensityParameterCaptions[4], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxDensityParameterRangeFloats[0], &kRangeFloatRecord}},
    {"Caption", {&kFxDensityParameterCaptions[5], &kCaptionAttributeRecord}},
    {"Caption", {&kFxDensityParameterCaptions[6], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxDensityParameterRangeFloats[1], &kRangeFloatRecord}},
    {"Caption", {&kFxDensityParameterCaptions[7], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxDensityParameterRangeFloats[2], &kRangeFloatRecord}},
    {"Caption", {&kFxDensityParameterCaptions[8], &kCaptionAttributeRecord}},
    {"Caption", {&kFxDensityParameterCaptions[9], &kCaptionAttributeRecord}},
    {"Caption", {&kFxDensityParameterCaptions[10], &kCaptionAttributeRecord}},
    {"Caption", {&kFxDensityParameterCaptions[11], &kCaptionAttributeRecord}},
};
constexpr RflAttributeList kFxDensityParameterAttributes[] = {
    {&kFxDensityParameterAttributeEntries[0], 1},
    {&kFxDensityParameterAttributeEntries[1], 1},
    {&kFxDensityParameterAttributeEntries[2], 1},
    {&kFxDensityParameterAttributeEntries[3], 1},
    {&kFxDensityParameterAttributeEntries[4], 2},
    {&kFxDensityParameterAttributeEntries[6], 1},
    {&kFxDensityParameterAttributeEntries[7], 2},
    {&kFxDensityParameterAttributeEntries[9], 2},
    {&kFxDensityParameterAttributeEntries[11], 1},
    {&kFxDensityParameterAttributeEntries[12], 1},
    {&kFxDensityParameterAttributeEntries[13], 1},
    {&kFxDensityParameterAttributeEntries[14], 1},
};
constexpr RflMemberRecord kFxDensityParameterMembers[] = {
    {"enable", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxDensityParameter, enable), &kFxDensityParameterAttributes[0]},
    {"precomputeEnable", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxDensityParameter, precomputeEnable), &kFxDensityParameterAttributes[1]},
    {"cameraUpdate", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxDensityParameter, cameraUpdate), &kFxDensityParameterAttributes[2]},
    {"placement", nullptr, &kFxDensityParameterEnums[0], RflType::kEnum, RflType::kSint8, 0, 0x0, offsetof(FxDensityParameter, placement), &kFxDensityParameterAttributes[3]},
    {"placementScale", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxDensityParameter, placementScale), &kFxDensityParameterAttributes[4]},
    {"alphaEnable", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxDensityParameter, alphaEnable), &kFxDensityParameterAttributes[5]},
    {"alphaThreshold", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxDensityParameter, alphaThreshold), &kFxDensityParameterAttributes[6]},
    {"alphaScale", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxDensityParameter, alphaScale), &kFxDensityParameterAttributes[7]},
    {"complementEnable", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxDensityParameter, complementEnable), &kFxDensityParameterAttributes[8]},
    {"disableCut", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxDensityParameter, disableCut), &kFxDensityParameterAttributes[9]},
    {"lodParam", &kFxDensityLodParameterRecord, nullptr, RflType::kStruct, 0, 0, 0x0, offsetof(FxDensityParameter, lodParam), &kFxDensityParameterAttributes[10]},
    {"debugParam", &kFxDensityDebugParameterRecord, nullptr, RflType::kStruct, 0, 0, 0x0, offsetof(FxDensityParameter, debugParam), &kFxDensityParameterAttributes[11]},
};
constexpr RflTypeRecord kFxDensityParameterRecord{"FxDensityParameter", nullptr, sizeof(FxDensityParameter), kFxDensityParameterEnums, 1, kFxDensityParameterMembers, 12, nullptr, nullptr};

constexpr CaptionAttribute kFxChromaticAberrationParameterCaptions[] = {
    {"有効"},
    {"変位R"},
    {"変位G"},
    {"変位B"},
    {"変位ガンマ"},
    {"変位スケールX"},
    {"変位スケールY"},
    {"中心位置X"},
    {"中心位置Y"},
};
constexpr RangeFloat kFxChromaticAberrationParameterRangeFloats[] = {
    {-1.0f, 1.0f, 0.001f},
    {-1.0f, 1.0f, 0.001f},
    {-1.0f, 1.0f, 0.001f},
    {-10.0f, 10.0f, 0.01f},
    {-10.0f, 10.0f, 0.001f},
    {-10.0f, 10.0f, 0.001f},
    {0.0f, 1.0f, 0.001f},
    {0.0f, 1.0f, 0.001f},
};
constexpr RflAttribute kFxChromaticAberrationParameterAttributeEntries[] = {
    {"Caption", {&kFxChromaticAberrationParameterCaptions[0], &kCaptionAttributeRecord}},
    {"Caption", {&kFxChromaticAberrationParameterCaptions[1], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxChromaticAberrationParameterRangeFloats[0], &kRangeFloatRecord}},
    {"Caption", {&kFxChromaticAberrationParameterCaptions[2], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxChromaticAberrationParameterRangeFloats[1], &kRangeFloatRecord}},
    {"Caption", {&kFxChromaticAberrationParameterCaptions[3], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxChromaticAberrationParameterRangeFloats[2], &kRangeFloatRecord}},
    {"Caption", {&kFxChromaticAberrationParameterCaptions[4], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxChromaticAberrationParameterRangeFloats[3], &kRangeFloatRecord}},
    {"Caption", {&kFxChromaticAberrationParameterCaptions[5], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxChromaticAberrationParameterRangeFloats[4], &kRangeFloatRecord}},
    {"Caption", {&kFxChromaticAberrationParameterCaptions[6], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxChromaticAberrationParameterRangeFloats[5], &kRangeFloatRecord}},
    {"Caption", {&kFxChromaticAberrationParameterCaptions[7], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxChromaticAberrationParameterRangeFloats[6], &kRangeFloatRecord}},
    {"Caption", {&kFxChromaticAberrationParameterCaptions[8], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxChromaticAberrationParameterRangeFloats[7], &kRangeFloatRecord}},
};
constexpr RflAttributeList kFxChromaticAberrationParameterAttributes[] = {
    {&kFxChromaticAberrationParameterAttributeEntries[0], 1},
    {&kFxChromaticAberrationParameterAttributeEntries[1], 2},
    {&kFxChromaticAberrationParameterAttributeEntries[3], 2},
    {&kFxChromaticAberrationParameterAttributeEntries[5], 2},
    {&kFxChromaticAberrationParameterAttributeEntries[7], 2},
    {&kFxChromaticAberrationParameterAttributeEntries[9], 2},
    {&kFxChromaticAberrationParameterAttributeEntries[11], 2},
    {&kFxChromaticAberrationParameterAttributeEntries[13], 2},
    {&kFxChromaticAberrationParameterAttributeEntries[15], 2},
};
constexpr RflMemberRecord kFxChromaticAberrationParameterMembers[] = {
    {"enable", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxChromaticAberrationParameter, enable), &kFxChromaticAberrationParameterAttributes[0]},
    {"offsetR", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxChromaticAberrationParameter, offsetR), &kFxChromaticAberrationParameterAttributes[1]},
    {"offsetG", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxChromaticAberrationParameter, offsetG), &kFxChromaticAberrationParameterAttributes[2]},
    {"offsetB", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxChromaticAberrationParameter, offsetB), &kFxChromaticAberrationParameterAttributes[3]},
    {"curve", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxChromaticAberrationParameter, curve), &kFxChromaticAberrationParameterAttributes[4]},
    {"scaleX", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxChromaticAberrationParameter, scaleX), &kFxChromaticAberrationParameterAttributes[5]},
    {"scaleY", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxChromaticAberrationParameter, scaleY), &kFxChromaticAberrationParameterAttributes[6]},
    {"centerX", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxChromaticAberrationParameter, centerX), &kFxChromaticAberrationParameterAttributes[7]},
    {"centerY", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxChromaticAberrationParameter, centerY), &kFxChromaticAberrationParameterAttributes[8]},
};
constexpr RflTypeRecord kFxChromaticAberrationParameterRecord{"FxChromaticAberrationParameter", nullptr, sizeof(FxChromaticAberrationParameter), nullptr, 0, kFxChromaticAberrationParameterMembers, 9, nullptr, nullptr};

constexpr CaptionAttribute kFxVfImageCircleParameterCaptions[] = {
    {"中心点X"},
    {"中心点Y"},
    {"スケールX"},
    {"スケールY"},
    {"スケール全体"},
    {"回転"},
};
constexpr RangeFloat kFxVfImageCircleParameterRangeFloats[] = {
    {-1.0f, 1.0f, 0.01f},
    {-1.0f, 1.0f, 0.01f},
    {0.001f, 10.0f, 0.01f},
    {0.001f, 10.0f, 0.01f},
    {0.001f, 10.0f, 0.01f},
    {-360.0f, 360.0f, 5.0f},
};
constexpr RflAttribute kFxVfImageCircleParameterAttributeEntries[] = {
    {"Caption", {&kFxVfImageCircleParameterCaptions[0], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxVfImageCircleParameterRangeFloats[0], &kRangeFloatRecord}},
    {"Caption", {&kFxVfImageCircleParameterCaptions[1], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxVfImageCircleParameterRangeFloats[1], &kRangeFloatRecord}},
    {"Caption", {&kFxVfImageCircleParameterCaptions[2], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxVfImageCircleParameterRangeFloats[2], &kRangeFloatRecord}},
    {"Caption", {&kFxVfImageCircleParameterCaptions[3], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxVfImageCircleParameterRangeFloats[3], &kRangeFloatRecord}},
    {"Caption", {&kFxVfImageCircleParameterCaptions[4], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxVfImageCircleParameterRangeFloats[4], &kRangeFloatRecord}},
    {"Caption", {&kFxVfImageCircleParameterCaptions[5], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxVfImageCircleParameterRangeFloats[5], &kRangeFloatRecord}},
};
constexpr RflAttributeList kFxVfImageCircleParameterAttributes[] = {
    {&kFxVfImageCircleParameterAttributeEntries[0], 2},
    {&kFxVfImageCircleParameterAttributeEntries[2], 2},
    {&kFxVfImageCircleParameterAttributeEntries[4], 2},
    {&kFxVfImageCircleParameterAttributeEntries[6], 2},
    {&kFxVfImageCircleParameterAttributeEntries[8], 2},
    {&kFxVfImageCircleParameterAttributeEntries[10], 2},
};
constexpr RflMemberRecord kFxVfImageCircleParameterMembers[] = {
    {"centerX", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxVfImageCircleParameter, centerX), &kFxVfImageCircleParameterAttributes[0]},
    {"centerY", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxVfImageCircleParameter, centerY), &kFxVfImageCircleParameterAttributes[1]},
    {"scaleX", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxVfImageCircleParameter, scaleX), &kFxVfImageCircleParameterAttributes[2]},
    {"scaleY", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxVfImageCircleParameter, scaleY), &kFxVfImageCircleParameterAttributes[3]},
    {"scale", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxVfImageCircleParameter, scale), &kFxVfImageCircleParameterAttributes[4]},
    {"rotation", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxVfImageCircleParameter, rotation), &kFxVfImageCircleParameterAttributes[5]},
};
constexpr RflTypeRecord kFxVfImageCircleParameterRecord{"FxVfImageCircleParameter", nullptr, sizeof(FxVfImageCircleParameter), nullptr, 0, kFxVfImageCircleParameterMembers, 6, nullptr, nullptr};

constexpr CaptionAttribute kFxVfLineParameterCaptions[] = {
    {"中心点X"},
    {"中心点Y"},
    {"方向X"},
    {"方向Y"},
    {"回転"},
};
constexpr RangeFloat kFxVfLineParameterRangeFloats[] = {
    {-1.0f, 1.0f, 0.01f},
    {-1.0f, 1.0f, 0.01f},
    {-1.0f, 1.0f, 0.01f},
    {-1.0f, 1.0f, 0.01f},
    {-360.0f, 360.0f, 5.0f},
};
constexpr RflAttribute kFxVfLineParameterAttributeEntries[] = {
    {"Caption", {&kFxVfLineParameterCaptions[0], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxVfLineParameterRangeFloats[0], &kRangeFloatRecord}},
    {"Caption", {&kFxVfLineParameterCaptions[1], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxVfLineParameterRangeFloats[1], &kRangeFloatRecord}},
    {"Caption", {&kFxVfLineParameterCaptions[2], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxVfLineParameterRangeFloats[2], &kRangeFloatRecord}},
    {"Caption", {&kFxVfLineParameterCaptions[3], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxVfLineParameterRangeFloats[3], &kRangeFloatRecord}},
    {"Caption", {&kFxVfLineParameterCaptions[4], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxVfLineParameterRangeFloats[4], &kRangeFloatRecord}},
};
constexpr RflAttributeList kFxVfLineParameterAttributes[] = {
    {&kFxVfLineParameterAttributeEntries[0], 2},
    {&kFxVfLineParameterAttributeEntries[2], 2},
    {&kFxVfLineParameterAttributeEntries[4], 2},
    {&kFxVfLineParameterAttributeEntries[6], 2},
    {&kFxVfLineParameterAttributeEntries[8], 2},
};
constexpr RflMemberRecord kFxVfLineParameterMembers[] = {
    {"centerX", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxVfLineParameter, centerX), &kFxVfLineParameterAttributes[0]},
    {"centerY", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxVfLineParameter, centerY), &kFxVfLineParameterAttributes[1]},
    {"directionX", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxVfLineParameter, directionX), &kFxVfLineParameterAttributes[2]},
    {"directionY", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxVfLineParameter, directionY), &kFxVfLineParameterAttributes[3]},
    {"rotation", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxVfLineParameter, rotation), &kFxVfLineParameterAttributes[4]},
};
constexpr RflTypeRecord kFxVfLineParameterRecord{"FxVfLineParameter", nullptr, sizeof(FxVfLineParameter), nullptr, 0, kFxVfLineParameterMembers, 5, nullptr, nullptr};

constexpr CaptionAttribute kFxVfDepthParameterCaptions[] = {
    {"有効"},
    {"最小半影スケール"},
    {"最大半影スケール"},
    {"ボケ領域スケール"},
    {"最小DOF透明度スケール"},
    {"最大DOF透明度スケール"},
    {"最小透明度スケール"},
    {"最大透明度スケール"},
    {"最小透明度距離"},
    {"最大透明度距離"},
};
constexpr RangeFloat kFxVfDepthParameterRangeFloats[] = {
    {-100.0f, 100.0f, 0.01f},
    {-100.0f, 100.0f, 0.01f},
    {0.0f, 100.0f, 0.1f},
    {0.0f, 1.0f, 0.01f},
    {0.0f, 1.0f, 0.01f},
    {0.0f, 1.0f, 0.01f},
    {0.0f, 1.0f, 0.01f},
    {0.0f, 1.0f, 0.01f},
    {0.0f, 10000.0f, 0.01f},
};
constexpr RflAttribute kFxVfDepthParameterAttributeEntries[] = {
    {"Caption", {&kFxVfDepthParameterCaptions[0], &kCaptionAttributeRecord}},
    {"Caption", {&kFxVfDepthParameterCaptions[1], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxVfDepthParameterRangeFloats[0], &kRangeFloatRecord}},
    {"Caption", {&kFxVfDepthParameterCaptions[2], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxVfDepthParameterRangeFloats[1], &kRangeFloatRecord}},
    {"Caption", {&kFxVfDepthParameterCaptions[3], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxVfDepthParameterRangeFloats[2], &kRangeFloatRecord}},
    {"Caption", {&kFxVfDepthParameterCaptions[4], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxVfDepthParameterRangeFloats[3], &kRangeFloatRecord}},
    {"Caption", {&kFxVfDepthParameterCaptions[5], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxVfDepthParameterRangeFloats[4], &kRangeFloatRecord}},
    {"Caption", {&kFxVfDepthParameterCaptions[6], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxVfDepthParameterRangeFloats[5], &kRangeFloatRecord}},
    {"Caption", {&kFxVfDepthParameterCaptions[7], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxVfDepthParameterRangeFloats[6], &kRangeFloatRecord}},
    {"Caption", {&kFxVfDepthParameterCaptions[8], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxVfDepthParameterRangeFloats[7], &kRangeFloatRecord}},
    {"Caption", {&kFxVfDepthParameterCaptions[9], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxVfDepthParameterRangeFloats[8], &kRangeFloatRecord}},
};
constexpr RflAttributeList kFxVfDepthParameterAttributes[] = {
    {&kFxVfDepthParameterAttributeEntries[0], 1},
    {&kFxVfDepthParameterAttributeEntries[1], 2},
    {&kFxVfDepthParameterAttributeEntries[3], 2},
    {&kFxVfDepthParameterAttributeEntries[5], 2},
    {&kFxVfDepthParameterAttributeEntries[7], 2},
    {&kFxVfDepthParameterAttributeEntries[9], 2},
    {&kFxVfDepthParameterAttributeEntries[11], 2},
    {&kFxVfDepthParameterAttributeEntries[13], 2},
    {&kFxVfDepthParameterAttributeEntries[15], 2},
    {&kFxVfDepthParameterAttributeEntries[17], 2},
};
constexpr RflMemberRecord kFxVfDepthParameterMembers[] = {
    {"enable", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxVfDepthParameter, enable), &kFxVfDepthParameterAttributes[0]},
    {"minPenumbraScale", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxVfDepthParameter, minPenumbraScale), &kFxVfDepthParameterAttributes[1]},
    {"maxPenumbraScale", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxVfDepthParameter, maxPenumbraScale), &kFxVfDepthParameterAttributes[2]},
    {"bokehScale", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxVfDepthParameter, bokehScale), &kFxVfDepthParameterAttributes[3]},
    {"minDofOpacityScale", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxVfDepthParameter, minDofOpacityScale), &kFxVfDepthParameterAttributes[4]},
    {"maxDofOpacityScale", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxVfDepthParameter, maxDofOpacityScale), &kFxVfDepthParameterAttributes[5]},
    {"minOpacityScale", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxVfDepthParameter, minOpacityScale), &kFxVfDepthParameterAttributes[6]},
    {"maxOpacityScale", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxVfDepthParameter, maxOpacityScale), &kFxVfDepthParameterAttributes[7]},
    {"minOpacityDist", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxVfDepthParameter, minOpacityDist), &kFxVfDepthParameterAttributes[8]},
    {"maxOpacityDist", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxVfDepthParameter, maxOpacityDist), &kFxVfDepthParameterAttributes[9]},
};
constexpr RflTypeRecord kFxVfDepthParameterRecord{"FxVfDepthParameter", nullptr, sizeof(FxVfDepthParameter), nullptr, 0, kFxVfDepthParameterMembers, 10, nullptr, nullptr};

constexpr RflEnumValue kFxVignetteParameter_GradationModeValues[] = {
    {0, "GRADATION_MODE_CIRCLE", "円", 0},
    {1, "GRADATION_MODE_LINE", "直線", 0},
};
constexpr RflEnumValue kFxVignetteParameter_BlendModeValues[] = {
    {0, "BLEND_MODE_ALPHA_BLEND", "アルファブレンド", 0},
    {1, "BLEND_MODE_ADD", "加算", 0},
    {2, "BLEND_MODE_MUL", "乗算", 0},
    {3, "BLEND_MODE_SCREEN", "スクリーン", 0},
    {4, "BLEND_MODE_OVERLAY", "オーバーレイ", 0},
};
constexpr RflEnumRecord kFxVignetteParameterEnums[] = {
    {"GradationMode", kFxVignetteParameter_GradationModeValues, 2},
    {"BlendMode", kFxVignetteParameter_BlendModeValues, 5},
};
constexpr CaptionAttribute kFxVignetteParameterCaptions[] = {
    {"有効"},
    {"グラデーションタイプ"},
    {"ブレンドモード"},
    {"カラー"},
    {"不透明度"},
    {"イメージサークル"},
    {"直線"},
    {"半影スケール"},
    {"強度"},
    {"奥行き"},
};
constexpr RangeVector3 kFxVignetteParameterRangeVector3s[] = {
    {{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, {0.01f, 0.01f, 0.01f, 0.01f}},
};
constexpr RangeFloat kFxVignetteParameterRangeFloats[] = {
    {0.0f, 1.0f, 0.01f},
    {-100.0f, 100.0f, 0.01f},
    {0.0f, 10.0f, 0.01f},
};
constexpr RflAttribute kFxVignetteParameterAttributeEntries[] = {
    {"Caption", {&kFxVignetteParameterCaptions[0], &kCaptionAttributeRecord}},
    {"Caption", {&kFxVignetteParameterCaptions[1], &kCaptionAttributeRecord}},
    {"Caption", {&kFxVignetteParameterCaptions[2], &kCaptionAttributeRecord}},
    {"Caption", {&kFxVignetteParameterCaptions[3], &kCaptionAttributeRecord}},
    {"RangeVector3", {&kFxVignetteParameterRangeVector3s[0], &kRangeVector3Record}},
    {"Caption", {&kFxVignetteParameterCaptions[4], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxVignetteParameterRangeFloats[0], &kRangeFloatRecord}},
    {"Caption", {&kFxVignetteParameterCaptions[5], &kCaptionAttributeRecord}},
    {"Caption", {&kFxVignetteParameterCaptions[6], &kCaptionAttributeRecord}},
    {"Caption", {&kFxVignetteParameterCaptions[7], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxVignetteParameterRangeFloats[1], &kRangeFloatRecord}},
    {"Caption", {&kFxVignetteParameterCaptions[8], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxVignetteParameterRangeFloats[2], &kRangeFloatRecord}},
    {"Caption", {&kFxVignetteParameterCaptions[9], &kCaptionAttributeRecord}},
};
constexpr RflAttributeList kFxVignetteParameterAttributes[] = {
    {&kFxVignetteParameterAttributeEntries[0], 1},
    {&kFxVignetteParameterAttributeEntries[1], 1},
    {&kFxVignetteParameterAttributeEntries[2], 1},
    {&kFxVignetteParameterAttributeEntries[3], 2},
    {&kFxVignetteParameterAttributeEntries[5], 2},
    {&kFxVignetteParameterAttributeEntries[7], 1},
    {&kFxVignetteParameterAttributeEntries[8], 1},
    {&kFxVignetteParameterAttributeEntries[9], 2},
    {&kFxVignetteParameterAttributeEntries[11], 2},
    {&kFxVignetteParameterAttributeEntries[13], 1},
};
constexpr RflMemberRecord kFxVignetteParameterMembers[] = {
    {"enable", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxVignetteParameter, enable), &kFxVignetteParameterAttributes[0]},
    {"gradationType", nullptr, &kFxVignetteParameterEnums[0], RflType::kEnum, RflType::kSint8, 0, 0x0, offsetof(FxVignetteParameter, gradationType), &kFxVignetteParameterAttributes[1]},
    {"blendMode", nullptr, &kFxVignetteParameterEnums[1], RflType::kEnum, RflType::kSint8, 0, 0x0, offsetof(FxVignetteParameter, blendMode), &kFxVignetteParameterAttributes[2]},
    {"color", nullptr, nullptr, RflType::kVector3, 0, 0, 0x0, offsetof(FxVignetteParameter, color), &kFxVignetteParameterAttributes[3]},
    {"opacity", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxVignetteParameter, opacity), &kFxVignetteParameterAttributes[4]},
    {"imageCircle", &kFxVfImageCircleParameterRecord, nullptr, RflType::kStruct, 0, 0, 0x0, offsetof(FxVignetteParameter, imageCircle), &kFxVignetteParameterAttributes[5]},
    {"line", &kFxVfLineParameterRecord, nullptr, RflType::kStruct, 0, 0, 0x0, offsetof(FxVignetteParameter, line), &kFxVignetteParameterAttributes[6]},
    {"penumbraScale", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxVignetteParameter, penumbraScale), &kFxVignetteParameterAttributes[7]},
    {"intensity", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxVignetteParameter, intensity), &kFxVignetteParameterAttributes[8]},
    {"depth", &kFxVfDepthParameterRecord, nullptr, RflType::kStruct, 0, 0, 0x0, offsetof(FxVignetteParameter, depth), &kFxVignetteParameterAttributes[9]},
};
constexpr RflTypeRecord kFxVignetteParameterRecord{"FxVignetteParameter", nullptr, sizeof(FxVignetteParameter), kFxVignetteParameterEnums, 2, kFxVignetteParameterMembers, 10, nullptr, nullptr};

constexpr RflEnumValue kFxColorAccessibilityFilterParameter_ColorblinidSimulationTypeValues[] = {
    {0, "COLORBLIND_SIM_NONE", "なし", 0},
    {1, "COLORBLIND_SIM_PROTANOPIA", "1型色覚[赤]", 0},
    {2, "COLORBLIND_SIM_DEUTERANOPIA", "2型色覚[緑]", 0},
    {3, "COLORBLIND_SIM_TRITANOPIA", "3型色覚[青]", 0},
    {4, "COLORBLIND_SIM_ALL", "並べて表示", 0},
};
constexpr RflEnumRecord kFxColorAccessibilityFilterParameterEnums[] = {
    {"ColorblinidSimulationType", kFxColorAccessibilityFilterParameter_ColorblinidSimulationTypeValues, 5},
};
constexpr CaptionAttribute kFxColorAccessibilityFilterParameterCaptions[] = {
    {"有効"},
    {"フィルタ強度"},
    {"1型色覚[赤]"},
    {"2型色覚[緑]"},
    {"3型色覚[青]"},
    {"輝度"},
    {"コントラスト"},
    {"マスクテクスチャの影響度"},
    {"[開発用]色覚シミュレーション"},
};
constexpr RangeFloat kFxColorAccessibilityFilterParameterRangeFloats[] = {
    {0.0f, 1.0f, 0.001f},
    {0.0f, 1.0f, 0.001f},
    {0.0f, 1.0f, 0.001f},
    {0.0f, 1.0f, 0.001f},
    {0.0f, 1.0f, 0.001f},
    {0.0f, 1.0f, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
};
constexpr RflAttribute kFxColorAccessibilityFilterParameterAttributeEntries[] = {
    {"Caption", {&kFxColorAccessibilityFilterParameterCaptions[0], &kCaptionAttributeRecord}},
    {"Caption", {&kFxColorAccessibilityFilterParameterCaptions[1], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxColorAccessibilityFilterParameterRangeFloats[0], &kRangeFloatRecord}},
    {"Caption", {&kFxColorAccessibilityFilterParameterCaptions[2], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxColorAccessibilityFilterParameterRangeFloats[1], &kRangeFloatRecord}},
    {"Caption", {&kFxColorAccessibilityFilterParameterCaptions[3], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxColorAccessibilityFilterParameterRangeFloats[2], &kRangeFloatRecord}},
    {"Caption", {&kFxColorAccessibilityFilterParameterCaptions[4], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxColorAccessibilityFilterParameterRangeFloats[3], &kRangeFloatRecord}},
    {"Caption", {&kFxColorAccessibilityFilterParameterCaptions[5], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxColorAccessibilityFilterParameterRangeFloats[4], &kRangeFloatRecord}},
    {"Caption", {&kFxColorAccessibilityFilterParameterCaptions[6], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxColorAccessibilityFilterParameterRangeFloats[5], &kRangeFloatRecord}},
    {"Caption", {&kFxColorAccessibilityFilterParameterCaptions[7], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxColorAccessibilityFilterParameterRangeFloats[6], &kRangeFloatRecord}},
    {"Caption", {&kFxColorAccessibilityFilterParameterCaptions[8], &kCaptionAttributeRecord}},
};
constexpr RflAttributeList kFxColorAccessibilityFilterParameterAttributes[] = {
    {&kFxColorAccessibilityFilterParameterAttributeEntries[0], 1},
    {&kFxColorAccessibilityFilterParameterAttributeEntries[1], 2},
    {&kFxColorAccessibilityFilterParameterAttributeEntries[3], 2},
    {&kFxColorAccessibilityFilterParameterAttributeEntries[5], 2},
    {&kFxColorAccessibilityFilterParameterAttributeEntries[7], 2},
    {&kFxColorAccessibilityFilterParameterAttributeEntries[9], 2},
    {&kFxColorAccessibilityFilterParameterAttributeEntries[11], 2},
    {&kFxColorAccessibilityFilterParameterAttributeEntries[13], 2},
    {&kFxColorAccessibilityFilterParameterAttributeEntries[15], 1},
};
constexpr RflMemberRecord kFxColorAccessibilityFilterParameterMembers[] = {
    {"enable", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxColorAccessibilityFilterParameter, enable), &kFxColorAccessibilityFilterParameterAttributes[0]},
    {"daltonizeFactor", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxColorAccessibilityFilterParameter, daltonizeFactor), &kFxColorAccessibilityFilterParameterAttributes[1]},
    {"protanopiaFactor", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxColorAccessibilityFilterParameter, protanopiaFactor), &kFxColorAccessibilityFilterParameterAttributes[2]},
    {"deuteranopiaFactor", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxColorAccessibilityFilterParameter, deuteranopiaFactor), &kFxColorAccessibilityFilterParameterAttributes[3]},
    {"tritanopiaFactor", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxColorAccessibilityFilterParameter, tritanopiaFactor), &kFxColorAccessibilityFilterParameterAttributes[4]},
    {"brightness", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxColorAccessibilityFilterParameter, brightness), &kFxColorAccessibilityFilterParameterAttributes[5]},
    {"contrast", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxColorAccessibilityFilterParameter, contrast), &kFxColorAccessibilityFilterParameterAttributes[6]},
    {"maskIntensity", nullptr, nullptr, RflType::kFloat, 0, 5, 0x0, offsetof(FxColorAccessibilityFilterParameter, maskIntensity), &kFxColorAccessibilityFilterParameterAttributes[7]},
    {"simulationType", nullptr, &kFxColorAccessibilityFilterParameterEnums[0], RflType::kEnum, RflType::kSint8, 0, 0x0, offsetof(FxColorAccessibilityFilterParameter, simulationType), &kFxColorAccessibilityFilterParameterAttributes[8]},
};
constexpr RflTypeRecord kFxColorAccessibilityFilterParameterRecord{"FxColorAccessibilityFilterParameter", nullptr, sizeof(FxColorAccessibilityFilterParameter), kFxColorAccessibilityFilterParameterEnums, 1, kFxColorAccessibilityFilterParameterMembers, 9, nullptr, nullptr};

constexpr CaptionAttribute kVadrelFxParameterCaptions[] = {
    {"描画設定"},
    {"SG"},
    {"ローカルリフレクション"},
    {"プラナーリフレクション"},
    {"ブルーム"},
    {"カメラ露出"},
    {"トーンマップ"},
    {"色補正"},
    {"ライトスキャッタリング"},
    {"DOF"},
    {"シャドウマップ"},
    {"SSAO"},
    {"ライトフィールド"},
    {"画面ブラー"},
    {"オクルージョンカプセル"},
    {"エフェクト"},
    {"スクリーンスペースゴッドレイ"},
    {"ボリューメトリックライト"},
    {"陽炎"},
    {"大気光学系"},
    {"シーン環境"},
    {"TAA"},
    {"LOD"},
    {"植生マップ"},
    {"色収差"},
    {"ビネット"},
    {"色覚フィルタ"},
};
constexpr RflAttribute kVadrelFxParameterAttributeEntries[] = {
    {"Caption", {&kVadrelFxParameterCaptions[0], &kCaptionAttributeRecord}},
    {"Caption", {&kVadrelFxParameterCaptions[1], &kCaptionAttributeRecord}},
    {"Caption", {&kVadrelFxParameterCaptions[2], &kCaptionAttributeRecord}},
    {"Caption", {&kVadrelFxParameterCaptions[3], &kCaptionAttributeRecord}},
    {"Caption", {&kVadrelFxParameterCaptions[4], &kCaptionAttributeRecord}},
    {"Caption", {&kVadrelFxParameterCaptions[5], &kCaptionAttributeRecord}},
    {"Caption", {&kVadrelFxParameterCaptions[6], &kCaptionAttributeRecord}},
    {"Caption", {&kVadrelFxParameterCaptions[7], &kCaptionAttributeRecord}},
    {"Caption", {&kVadrelFxParameterCaptions[8], &kCaptionAttributeRecord}},
    {"Caption", {&kVadrelFxParameterCaptions[9], &kCaptionAttributeRecord}},
    {"Caption", {&kVadrelFxParameterCaptions[10], &kCaptionAttributeRecord}},
    {"Caption", {&kVadrelFxParameterCaptions[11], &kCaptionAttributeRecord}},
    {"Caption", {&kVadrelFxParameterCaptions[12], &kCaptionAttributeRecord}},
    {"Caption", {&kVadrelFxParameterCaptions[13], &kCaptionAttributeRecord}},
    {"Caption", {&kVadrelFxParameterCaptions[14], &kCaptionAttributeRecord}},
    {"Caption", {&kVadrelFxParameterCaptions[15], &kCaptionAttributeRecord}},
    {"Caption", {&kVadrelFxParameterCaptions[16], &kCaptionAttributeRecord}},
    {"Caption", {&kVadrelFxParameterCaptions[17], &kCaptionAttributeRecord}},
    {"Caption", {&kVadrelFxParameterCaptions[18], &kCaptionAttributeRecord}},
    {"Caption", {&kVadrelFxParameterCaptions[19], &kCaptionAttributeRecord}},
    {"Caption", {&kVadrelFxParameterCaptions[20], &kCaptionAttributeRecord}},
    {"Caption", {&kVadrelFxParameterCaptions[21], &kCaptionAttributeRecord}},
    {"Caption", {&kVadrelFxParameterCaptions[22], &kCaptionAttributeRecord}},
    {"Caption", {&kVadrelFxParameterCaptions[23], &kCaptionAttributeRecord}},
    {"Caption", {&kVadrelFxParameterCaptions[24], &kCaptionAttributeRecord}},
    {"Caption", {&kVadrelFxParameterCaptions[25], &kCaptionAttributeRecord}},
    {"Caption", {&kVadrelFxParameterCaptions[26], &kCaptionAttributeRecord}},
};
constexpr RflAttributeList kVadrelFxParameterAttributes[] = {
    {&kVadrelFxParameterAttributeEntries[0], 1},
    {&kVadrelFxParameterAttributeEntries[1], 1},
    {&kVadrelFxParameterAttributeEntries[2], 1},
    {&kVadrelFxParameterAttributeEntries[3], 1},
    {&kVadrelFxParameterAttributeEntries[4], 1},
    {&kVadrelFxParameterAttributeEntries[5], 1},
    {&kVadrelFxParameterAttributeEntries[6], 1},
    {&kVadrelFxParameterAttributeEntries[7], 1},
    {&kVadrelFxParameterAttributeEntries[8], 1},
    {&kVadrelFxParameterAttributeEntries[9], 1},
    {&kVadrelFxParameterAttributeEntries[10], 1},
    {&kVadrelFxParameterAttributeEntries[11], 1},
    {&kVadrelFxParameterAttributeEntries[12], 1},
    {&kVadrelFxParameterAttributeEntries[13], 1},
    {&kVadrelFxParameterAttributeEntries[14], 1},
    {&kVadrelFxParameterAttributeEntries[15], 1},
    {&kVadrelFxParameterAttributeEntries[16], 1},
    {&kVadrelFxParameterAttributeEntries[17], 1},
    {&kVadrelFxParameterAttributeEntries[18], 1},
    {&kVadrelFxParameterAttributeEntries[19], 1},
    {&kVadrelFxParameterAttributeEntries[20], 1},
    {&kVadrelFxParameterAttributeEntries[21], 1},
    {&kVadrelFxParameterAttributeEntries[22], 1},
    {&kVadrelFxParameterAttributeEntries[23], 1},
    {&kVadrelFxParameterAttributeEntries[24], 1},
    {&kVadrelFxParameterAttributeEntries[25], 1},
    {&kVadrelFxParameterAttributeEntries[26], 1},
};
constexpr RflMemberRecord kVadrelFxParameterMembers[] = {
    {"renderOption", &kFxRenderOptionRecord, nullptr, RflType::kStruct, 0, 0, 0x0, offsetof(VadrelFxParameter, renderOption), &kVadrelFxParameterAttributes[0]},
    {"sggi", &kFxSGGIParameterRecord, nullptr, RflType::kStruct, 0, 0, 0x0, offsetof(VadrelFxParameter, sggi), &kVadrelFxParameterAttributes[1]},
    {"rlr", &kFxRLRParameterRecord, nullptr, RflType::kStruct, 0, 0, 0x0, offsetof(VadrelFxParameter, rlr), &kVadrelFxParameterAttributes[2]},
    {"planarReflection", &kFxPlanarReflectionParameterRecord, nullptr, RflType::kStruct, 0, 0, 0x0, offsetof(VadrelFxParameter, planarReflection), &kVadrelFxParameterAttributes[3]},
    {"bloom", &kFxBloomParameterRecord, nullptr, RflType::kStruct, 0, 0, 0x0, offsetof(VadrelFxParameter, bloom), &kVadrelFxParameterAttributes[4]},
    {"cameraControl", &kFxCameraControlParameterRecord, nullptr, RflType::kStruct, 0, 0, 0x0, offsetof(VadrelFxParameter, cameraControl), &kVadrelFxParameterAttributes[5]},
    {"tonemap", &kFxToneMapParameterRecord, nullptr, RflType::kStruct, 0, 0, 0x0, offsetof(VadrelFxParameter, tonemap), &kVadrelFxParameterAttributes[6]},
    {"colorContrast", &kFxColorContrastParameterRecord, nullptr, RflType::kStruct, 0, 0, 0x0, offsetof(VadrelFxParameter, colorContrast), &kVadrelFxParameterAttributes[7]},
    {"lightscattering", &kFxLightScatteringParameterRecord, nullptr, RflType::kStruct, 0, 0, 0x0, offsetof(VadrelFxParameter, lightscattering), &kVadrelFxParameterAttributes[8]},
    {"dof", &kFxDOFParameterRecord, nullptr, RflType::kStruct, 0, 0, 0x0, offsetof(VadrelFxParameter, dof), &kVadrelFxParameterAttributes[9]},
    {"shadowmap", &kFxShadowMapParameterRecord, nullptr, RflType::kStruct, 0, 0, 0x0, offsetof(VadrelFxParameter, shadowmap), &kVadrelFxParameterAttributes[10]},
    {"ssao", &kFxSSAOParameterRecord, nullptr, RflType::kStruct, 0, 0, 0x0, offsetof(VadrelFxParameter, ssao), &kVadrelFxParameterAttributes[11]},
    {"shlightfield", &kFxSHLightFieldParameterRecord, nullptr, RflType::kStruct, 0, 0, 0x0, offsetof(VadrelFxParameter, shlightfield), &kVadrelFxParameterAttributes[12]},
    {"blur", &kFxScreenBlurParameterRecord, nullptr, RflType::kStruct, 0, 0, 0x0, offsetof(VadrelFxParameter, blur), &kVadrelFxParameterAttributes[13]},
    {"occlusionCapsule", &kFxOcclusionCapsuleParameterRecord, nullptr, RflType::kStruct, 0, 0, 0x0, offsetof(VadrelFxParameter, occlusionCapsule), &kVadrelFxParameterAttributes[14]},
    {"effect", &kFxEffectParameterRecord, nullptr, RflType::kStruct, 0, 0, 0x0, offsetof(VadrelFxParameter, effect), &kVadrelFxParameterAttributes[15]},
    {"ssGodray", &kFxScreenSpaceGodrayParameterRecord, nullptr, RflType::kStruct, 0, 0, 0x0, offsetof(VadrelFxParameter, ssGodray), &kVadrelFxParameterAttributes[16]},
    {"godray", &kFxGodrayParameterRecord, nullptr, RflType::kStruct, 0, 0, 0x0, offsetof(VadrelFxParameter, godray), &kVadrelFxParameterAttributes[17]},
    {"heatHaze", &kFxHeatHazeParameterRecord, nullptr, RflType::kStruct, 0, 0, 0x0, offsetof(VadrelFxParameter, heatHaze), &kVadrelFxParameterAttributes[18]},
    {"atmosphere", &kFxAtmosphereParameterRecord, nullptr, RflType::kStruct, 0, 0, 0x0, offsetof(VadrelFxParameter, atmosphere), &kVadrelFxParameterAttributes[19]},
    {"sceneEnv", &kFxSceneEnvironmentParameterRecord, nullptr, RflType::kStruct, 0, 0, 0x0, offsetof(VadrelFxParameter, sceneEnv), &kVadrelFxParameterAttributes[20]},
    {"taa", &kFxTAAParameterRecord, nullptr, RflType::kStruct, 0, 0, 0x0, offsetof(VadrelFxParameter, taa), &kVadrelFxParameterAttributes[21]},
    {"lod", &kFxLODParameterRecord, nullptr, RflType::kStruct, 0, 0, 0x0, offsetof(VadrelFxParameter, lod), &kVadrelFxParameterAttributes[22]},
    {"density", &kFxDensityParameterRecord, nullptr, RflType::kStruct, 0, 0, 0x0, offsetof(VadrelFxParameter, density), &kVadrelFxParameterAttributes[23]},
    {"chromaticAberration", &kFxChromaticAberrationParameterRecord, nullptr, RflType::kStruct, 0, 0, 0x0, offsetof(VadrelFxParameter, chromaticAberration), &kVadrelFxParameterAttributes[24]},
    {"vignette", &kFxVignetteParameterRecord, nullptr, RflType::kStruct, 0, 0, 0x0, offsetof(VadrelFxParameter, vignette), &kVadrelFxParameterAttributes[25]},
    {"colorAccessibility", &kFxColorAccessibilityFilterParameterRecord, nullptr, RflType::kStruct, 0, 0, 0x0, offsetof(VadrelFxParameter, colorAccessibility), &kVadrelFxParameterAttributes[26]},
};
constexpr RflTypeRecord kVadrelFxParameterRecord{"VadrelFxParameter", nullptr, sizeof(VadrelFxParameter), nullptr, 0, kVadrelFxParameterMembers, 27, nullptr, nullptr};

constexpr RflEnumValue kFxRenderTargetSetting_BloomRenderTargetSizeValues[] = {
    {0, "BLOOM_RTSIZE_ONE_FOURTH", "1/4", 0},
    {1, "BLOOM_RTSIZE_ONE_EIGHTH", "1/8", 0},
    {2, "BLOOM_RTSIZE_ONE_SIXTEENTH", "1/16", 0},
    {3, "BLOOM_RTSIZE_COUNT", nullptr, 0},
};
constexpr RflEnumValue kFxRenderTargetSetting_DOFRenderTargetSizeValues[] = {
    {0, "DOF_RTSIZE_FULL_SCALE", "等倍", 0},
    {1, "DOF_RTSIZE_HALF_SCALE", "1/2", 0},
    {2, "DOF_RTSIZE_QUARTER_SCALE", "1/4", 0},
    {3, "DOF_RTSIZE_COUNT", nullptr, 0},
    {3, "DOF_RTSIZE_INVALID", nullptr, 0},
};
constexpr RflEnumRecord kFxRenderTargetSettingEnums[] = {
    {"BloomRenderTargetSize", kFxRenderTargetSetting_BloomRenderTargetSizeValues, 4},
    {"DOFRenderTargetSize", kFxRenderTargetSetting_DOFRenderTargetSizeValues, 5},
};
constexpr CaptionAttribute kFxRenderTargetSettingCaptions[] = {
    {"ブルームRenderTargetの大きさ"},
    {"DOF解像度スケール"},
    {"シャドウマップの幅"},
    {"シャドウマップの高さ"},
};
constexpr RangeSint32 kFxRenderTargetSettingRangeSint32s[] = {
    {512, kHighestSint32, 1},
    {512, kHighestSint32, 1},
};
constexpr RflAttribute kFxRenderTargetSettingAttributeEntries[] = {
    {"Caption", {&kFxRenderTargetSettingCaptions[0], &kCaptionAttributeRecord}},
    {"Caption", {&kFxRenderTargetSettingCaptions[1], &kCaptionAttributeRecord}},
    {"Caption", {&kFxRenderTargetSettingCaptions[2], &kCaptionAttributeRecord}},
    {"RangeSint32", {&kFxRenderTargetSettingRangeSint32s[0], &kRangeSint32Record}},
    {"Caption", {&kFxRenderTargetSettingCaptions[3], &kCaptionAttributeRecord}},
    {"RangeSint32", {&kFxRenderTargetSettingRangeSint32s[1], &kRangeSint32Record}},
};
constexpr RflAttributeList kFxRenderTargetSettingAttributes[] = {
    {&kFxRenderTargetSettingAttributeEntries[0], 1},
    {&kFxRenderTargetSettingAttributeEntries[1], 1},
    {&kFxRenderTargetSettingAttributeEntries[2], 2},
    {&kFxRenderTargetSettingAttributeEntries[4], 2},
};
constexpr RflMemberRecord kFxRenderTargetSettingMembers[] = {
    {"bloomRenderTargetScale", nullptr, &kFxRenderTargetSettingEnums[0], RflType::kEnum, RflType::kSint8, 0, 0x0, offsetof(FxRenderTargetSetting, bloomRenderTargetScale), &kFxRenderTargetSettingAttributes[0]},
    {"dofRenderTargetScale", nullptr, &kFxRenderTargetSettingEnums[1], RflType::kEnum, RflType::kSint32, 0, 0x0, offsetof(FxRenderTargetSetting, dofRenderTargetScale), &kFxRenderTargetSettingAttributes[1]},
    {"shadowMapWidth", nullptr, nullptr, RflType::kSint32, 0, 0, 0x0, offsetof(FxRenderTargetSetting, shadowMapWidth), &kFxRenderTargetSettingAttributes[2]},
    {"shadowMapHeight", nullptr, nullptr, RflType::kSint32, 0, 0, 0x0, offsetof(FxRenderTargetSetting, shadowMapHeight), &kFxRenderTargetSettingAttributes[3]},
};
constexpr RflTypeRecord kFxRenderTargetSettingRecord{"FxRenderTargetSetting", nullptr, sizeof(FxRenderTargetSetting), kFxRenderTargetSettingEnums, 2, kFxRenderTargetSettingMembers, 4, nullptr, nullptr};

constexpr RflEnumValue kFxAntiAliasing_AntiAliasingTypeValues[] = {
    {0, "AATYPE_NONE", "アンチエイリアスなし", 0},
    {1, "AATYPE_TAA", "TAA", 0},
    {2, "AATYPE_FXAA", "FXAA", 0},
    {3, "AATYPE_SMAA", "SMAA", 0},
    {4, "AATYPE_LAST", "アンチエイリアスなし", 0},
};
constexpr RflEnumRecord kFxAntiAliasingEnums[] = {
    {"AntiAliasingType", kFxAntiAliasing_AntiAliasingTypeValues, 5},
};
constexpr CaptionAttribute kFxAntiAliasingCaptions[] = {
    {"アンチエイリアスタイプ"},
};
constexpr RflAttribute kFxAntiAliasingAttributeEntries[] = {
    {"Caption", {&kFxAntiAliasingCaptions[0], &kCaptionAttributeRecord}},
};
constexpr RflAttributeList kFxAntiAliasingAttributes[] = {
    {&kFxAntiAliasingAttributeEntries[0], 1},
};
constexpr RflMemberRecord kFxAntiAliasingMembers[] = {
    {"aaType", nullptr, &kFxAntiAliasingEnums[0], RflType::kEnum, RflType::kSint8, 0, 0x0, offsetof(FxAntiAliasing, aaType), &kFxAntiAliasingAttributes[0]},
};
constexpr RflTypeRecord kFxAntiAliasingRecord{"FxAntiAliasing", nullptr, sizeof(FxAntiAliasing), kFxAntiAliasingEnums, 1, kFxAntiAliasingMembers, 1, nullptr, nullptr};

constexpr CaptionAttribute kFxDetailParameterCaptions[] = {
    {"Detailmapが消える距離[m]"},
    {"切り替え時のぼかしの強さ"},
};
constexpr RangeFloat kFxDetailParameterRangeFloats[] = {
    {0.0f, 1e8f, 1.0f},
    {0.0f, 1e8f, 1.0f},
};
constexpr RflAttribute kFxDetailParameterAttributeEntries[] = {
    {"Caption", {&kFxDetailParameterCaptions[0], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxDetailParameterRangeFloats[0], &kRangeFloatRecord}},
    {"Caption", {&kFxDetailParameterCaptions[1], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxDetailParameterRangeFloats[1], &kRangeFloatRecord}},
};
constexpr RflAttributeList kFxDetailParameterAttributes[] = {
    {&kFxDetailParameterAttributeEntries[0], 2},
    {&kFxDetailParameterAttributeEntries[2], 2},
};
constexpr RflMemberRecord kFxDetailParameterMembers[] = {
    {"detailDistance", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxDetailParameter, detailDistance), &kFxDetailParameterAttributes[0]},
    {"detailFadeRange", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxDetailParameter, detailFadeRange), &kFxDetailParameterAttributes[1]},
};
constexpr RflTypeRecord kFxDetailParameterRecord{"FxDetailParameter", nullptr, sizeof(FxDetailParameter), nullptr, 0, kFxDetailParameterMembers, 2, nullptr, nullptr};

constexpr CaptionAttribute kVadrelFxSceneConfigCaptions[] = {
    {"RenderTargetの大きさ"},
    {"アンチエイリアス"},
    {"DetailMap設定"},
};
constexpr RflAttribute kVadrelFxSceneConfigAttributeEntries[] = {
    {"Caption", {&kVadrelFxSceneConfigCaptions[0], &kCaptionAttributeRecord}},
    {"Caption", {&kVadrelFxSceneConfigCaptions[1], &kCaptionAttributeRecord}},
    {"Caption", {&kVadrelFxSceneConfigCaptions[2], &kCaptionAttributeRecord}},
};
constexpr RflAttributeList kVadrelFxSceneConfigAttributes[] = {
    {&kVadrelFxSceneConfigAttributeEntries[0], 1},
    {&kVadrelFxSceneConfigAttributeEntries[1], 1},
    {&kVadrelFxSceneConfigAttributeEntries[2], 1},
};
constexpr RflMemberRecord kVadrelFxSceneConfigMembers[] = {
    {"rendertarget", &kFxRenderTargetSettingRecord, nullptr, RflType::kStruct, 0, 0, 0x0, offsetof(VadrelFxSceneConfig, rendertarget), &kVadrelFxSceneConfigAttributes[0]},
    {"antialiasing", &kFxAntiAliasingRecord, nullptr, RflType::kStruct, 0, 0, 0x0, offsetof(VadrelFxSceneConfig, antialiasing), &kVadrelFxSceneConfigAttributes[1]},
    {"detail", &kFxDetailParameterRecord, nullptr, RflType::kStruct, 0, 0, 0x0, offsetof(VadrelFxSceneConfig, detail), &kVadrelFxSceneConfigAttributes[2]},
};
constexpr RflTypeRecord kVadrelFxSceneConfigRecord{"VadrelFxSceneConfig", nullptr, sizeof(VadrelFxSceneConfig), nullptr, 0, kVadrelFxSceneConfigMembers, 3, nullptr, nullptr};

constexpr CaptionAttribute kStageCommonParameterCaptions[] = {
    {"死亡高度"},
};
constexpr RangeFloat kStageCommonParameterRangeFloats[] = {
    {kLowestFloat, kHighestFloat, 0.001f},
};
constexpr RflAttribute kStageCommonParameterAttributeEntries[] = {
    {"Caption", {&kStageCommonParameterCaptions[0], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kStageCommonParameterRangeFloats[0], &kRangeFloatRecord}},
};
constexpr RflAttributeList kStageCommonParameterAttributes[] = {
    {&kStageCommonParameterAttributeEntries[0], 2},
};
constexpr RflMemberRecord kStageCommonParameterMembers[] = {
    {"deadline", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(StageCommonParameter, deadline), &kStageCommonParameterAttributes[0]},
};
constexpr RflTypeRecord kStageCommonParameterRecord{"StageCommonParameter", nullptr, sizeof(StageCommonParameter), nullptr, 0, kStageCommonParameterMembers, 1, nullptr, nullptr};

constexpr CaptionAttribute kStageCameraParameterCaptions[] = {
    {"Near"},
    {"Far"},
    {"Fovy"},
};
constexpr RangeFloat kStageCameraParameterRangeFloats[] = {
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
};
constexpr RflAttribute kStageCameraParameterAttributeEntries[] = {
    {"Caption", {&kStageCameraParameterCaptions[0], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kStageCameraParameterRangeFloats[0], &kRangeFloatRecord}},
    {"Caption", {&kStageCameraParameterCaptions[1], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kStageCameraParameterRangeFloats[1], &kRangeFloatRecord}},
    {"Caption", {&kStageCameraParameterCaptions[2], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kStageCameraParameterRangeFloats[2], &kRangeFloatRecord}},
};
constexpr RflAttributeList kStageCameraParameterAttributes[] = {
    {&kStageCameraParameterAttributeEntries[0], 2},
    {&kStageCameraParameterAttributeEntries[2], 2},
    {&kStageCameraParameterAttributeEntries[4], 2},
};
constexpr RflMemberRecord kStageCameraParameterMembers[] = {
    {"zNear", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(StageCameraParameter, zNear), &kStageCameraParameterAttributes[0]},
    {"zFar", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(StageCameraParameter, zFar), &kStageCameraParameterAttributes[1]},
    {"fovy", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(StageCameraParameter, fovy), &kStageCameraParameterAttributes[2]},
};
constexpr RflTypeRecord kStageCameraParameterRecord{"StageCameraParameter", nullptr, sizeof(StageCameraParameter), nullptr, 0, kStageCameraParameterMembers, 3, nullptr, nullptr};

constexpr CaptionAttribute kStageTerrainPrecisionParameterCaptions[] = {
    {"ハイトマップレンジ"},
};
constexpr RangeFloat kStageTerrainPrecisionParameterRangeFloats[] = {
    {0.0f, 10000.0f, 1.0f},
};
constexpr RflAttribute kStageTerrainPrecisionParameterAttributeEntries[] = {
    {"Caption", {&kStageTerrainPrecisionParameterCaptions[0], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kStageTerrainPrecisionParameterRangeFloats[0], &kRangeFloatRecord}},
};
constexpr RflAttributeList kStageTerrainPrecisionParameterAttributes[] = {
    {&kStageTerrainPrecisionParameterAttributeEntries[0], 2},
};
constexpr RflMemberRecord kStageTerrainPrecisionParameterMembers[] = {
    {"heightRange", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(StageTerrainPrecisionParameter, heightRange), &kStageTerrainPrecisionParameterAttributes[0]},
};
constexpr RflTypeRecord kStageTerrainPrecisionParameterRecord{"StageTerrainPrecisionParameter", nullptr, sizeof(StageTerrainPrecisionParameter), nullptr, 0, kStageTerrainPrecisionParameterMembers, 1, nullptr, nullptr};

constexpr CaptionAttribute kStageTerrainMaterialParameterCaptions[] = {
    {"DetailテクスチャのUVスケール"},
    {"BaseテクスチャのUVスケール"},
    {"Detailテクスチャが消える距離[m]"},
    {"切り替え時のぼかしの強さ"},
};
constexpr RangeFloat kStageTerrainMaterialParameterRangeFloats[] = {
    {1.0f, 10000.0f, 1.0f},
    {1.0f, 10000.0f, 1.0f},
    {0.0f, 1e8f, 1.0f},
    {0.0f, 1e8f, 1.0f},
};
constexpr RflAttribute kStageTerrainMaterialParameterAttributeEntries[] = {
    {"Caption", {&kStageTerrainMaterialParameterCaptions[0], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kStageTerrainMaterialParameterRangeFloats[0], &kRangeFloatRecord}},
    {"Caption", {&kStageTerrainMaterialParameterCaptions[1], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kStageTerrainMaterialParameterRangeFloats[1], &kRangeFloatRecord}},
    {"Caption", {&kStageTerrainMaterialParameterCaptions[2], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kStageTerrainMaterialParameterRangeFloats[2], &kRangeFloatRecord}},
    {"Caption", {&kStageTerrainMaterialParameterCaptions[3], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kStageTerrainMaterialParameterRangeFloats[3], &kRangeFloatRecord}},
};
constexpr RflAttributeList kStageTerrainMaterialParameterAttributes[] = {
    {&kStageTerrainMaterialParameterAttributeEntries[0], 2},
    {&kStageTerrainMaterialParameterAttributeEntries[2], 2},
    {&kStageTerrainMaterialParameterAttributeEntries[4], 2},
    {&kStageTerrainMaterialParameterAttributeEntries[6], 2},
};
constexpr RflMemberRecord kStageTerrainMaterialParameterMembers[] = {
    {"uvScaleDetail", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(StageTerrainMaterialParameter, uvScaleDetail), &kStageTerrainMaterialParameterAttributes[0]},
    {"uvScaleBase", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(StageTerrainMaterialParameter, uvScaleBase), &kStageTerrainMaterialParameterAttributes[1]},
    {"detailDistance", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(StageTerrainMaterialParameter, detailDistance), &kStageTerrainMaterialParameterAttributes[2]},
    {"detailFadeRange", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(StageTerrainMaterialParameter, detailFadeRange), &kStageTerrainMaterialParameterAttributes[3]},
};
constexpr RflTypeRecord kStageTerrainMaterialParameterRecord{"StageTerrainMaterialParameter", nullptr, sizeof(StageTerrainMaterialParameter), nullptr, 0, kStageTerrainMaterialParameterMembers, 4, nullptr, nullptr};

constexpr CaptionAttribute kStageTerrainParameterCaptions[] = {
    {"ハイトマップ地形"},
    {"ハイトマップ精度16bit"},
    {"16bit時のパラメータ"},
    {"地形の大きさ[メートル]"},
    {"ハイトマップ高さスケール"},
    {"メッシュ最小分割単位"},
    {"素材設定"},
};
constexpr RangeSint32 kStageTerrainParameterRangeSint32s[] = {
    {512, 4096, 512},
};
constexpr RangeFloat kStageTerrainParameterRangeFloats[] = {
    {0.0f, 1.0f, 0.001f},
    {0.01f, kHighestFloat, 0.01f},
};
constexpr RflAttribute kStageTerrainParameterAttributeEntries[] = {
    {"Caption", {&kStageTerrainParameterCaptions[0], &kCaptionAttributeRecord}},
    {"Caption", {&kStageTerrainParameterCaptions[1], &kCaptionAttributeRecord}},
    {"Caption", {&kStageTerrainParameterCaptions[2], &kCaptionAttributeRecord}},
    {"Caption", {&kStageTerrainParameterCaptions[3], &kCaptionAttributeRecord}},
    {"RangeSint32", {&kStageTerrainParameterRangeSint32s[0], &kRangeSint32Record}},
    {"Caption", {&kStageTerrainParameterCaptions[4], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kStageTerrainParameterRangeFloats[0], &kRangeFloatRecord}},
    {"Caption", {&kStageTerrainParameterCaptions[5], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kStageTerrainParameterRangeFloats[1], &kRangeFloatRecord}},
    {"Caption", {&kStageTerrainParameterCaptions[6], &kCaptionAttributeRecord}},
};
constexpr RflAttributeList kStageTerrainParameterAttributes[] = {
    {&kStageTerrainParameterAttributeEntries[0], 1},
    {&kStageTerrainParameterAttributeEntries[1], 1},
    {&kStageTerrainParameterAttributeEntries[2], 1},
    {&kStageTerrainParameterAttributeEntries[3], 2},
    {&kStageTerrainParameterAttributeEntries[5], 2},
    {&kStageTerrainParameterAttributeEntries[7], 2},
    {&kStageTerrainParameterAttributeEntries[9], 1},
};
constexpr RflMemberRecord kStageTerrainParameterMembers[] = {
    {"useHeightMapTerrain", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(StageTerrainParameter, useHeightMapTerrain), &kStageTerrainParameterAttributes[0]},
    {"useHalfPrecision", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(StageTerrainParameter, useHalfPrecision), &kStageTerrainParameterAttributes[1]},
    {"precision", &kStageTerrainPrecisionParameterRecord, nullptr, RflType::kStruct, 0, 0, 0x0, offsetof(StageTerrainParameter, precision), &kStageTerrainParameterAttributes[2]},
    {"worldSize", nullptr, nullptr, RflType::kSint32, 0, 0, 0x0, offsetof(StageTerrainParameter, worldSize), &kStageTerrainParameterAttributes[3]},
    {"heightScale", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(StageTerrainParameter, heightScale), &kStageTerrainParameterAttributes[4]},
    {"smallestCellSize", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(StageTerrainParameter, smallestCellSize), &kStageTerrainParameterAttributes[5]},
    {"material", &kStageTerrainMaterialParameterRecord, nullptr, RflType::kStruct, 0, 0, 0x0, offsetof(StageTerrainParameter, material), &kStageTerrainParameterAttributes[6]},
};
constexpr RflTypeRecord kStageTerrainParameterRecord{"StageTerrainParameter", nullptr, sizeof(StageTerrainParameter), nullptr, 0, kStageTerrainParameterMembers, 7, nullptr, nullptr};

constexpr CaptionAttribute kStageConfigCaptions[] = {
    {"基本設定"},
    {"カメラ設定"},
    {"地形設定"},
};
constexpr RflAttribute kStageConfigAttributeEntries[] = {
    {"Caption", {&kStageConfigCaptions[0], &kCaptionAttributeRecord}},
    {"Caption", {&kStageConfigCaptions[1], &kCaptionAttributeRecord}},
    {"Caption", {&kStageConfigCaptions[2], &kCaptionAttributeRecord}},
};
constexpr RflAttributeList kStageConfigAttributes[] = {
    {&kStageConfigAttributeEntries[0], 1},
    {&kStageConfigAttributeEntries[1], 1},
    {&kStageConfigAttributeEntries[2], 1},
};
constexpr RflMemberRecord kStageConfigMembers[] = {
    {"common", &kStageCommonParameterRecord, nullptr, RflType::kStruct, 0, 0, 0x0, offsetof(StageConfig, common), &kStageConfigAttributes[0]},
    {"camera", &kStageCameraParameterRecord, nullptr, RflType::kStruct, 0, 0, 0x0, offsetof(StageConfig, camera), &kStageConfigAttributes[1]},
    {"terrain", &kStageTerrainParameterRecord, nullptr, RflType::kStruct, 0, 0, 0x0, offsetof(StageConfig, terrain), &kStageConfigAttributes[2]},
};
constexpr RflTypeRecord kStageConfigRecord{"StageConfig", nullptr, sizeof(StageConfig), nullptr, 0, kStageConfigMembers, 3, nullptr, nullptr};

constexpr CaptionAttribute kVadrelFxSceneDataCaptions[] = {
    {"共通設定"},
    {"パラメータリスト"},
    {"ステージ設定"},
};
constexpr RflAttribute kVadrelFxSceneDataAttributeEntries[] = {
    {"Caption", {&kVadrelFxSceneDataCaptions[0], &kCaptionAttributeRecord}},
    {"Caption", {&kVadrelFxSceneDataCaptions[1], &kCaptionAttributeRecord}},
    {"Caption", {&kVadrelFxSceneDataCaptions[2], &kCaptionAttributeRecord}},
};
constexpr RflAttributeList kVadrelFxSceneDataAttributes[] = {
    {&kVadrelFxSceneDataAttributeEntries[0], 1},
    {&kVadrelFxSceneDataAttributeEntries[1], 1},
    {&kVadrelFxSceneDataAttributeEntries[2], 1},
};
constexpr RflMemberRecord kVadrelFxSceneDataMembers[] = {
    {"config", &kVadrelFxSceneConfigRecord, nullptr, RflType::kStruct, 0, 0, 0x0, offsetof(VadrelFxSceneData, config), &kVadrelFxSceneDataAttributes[0]},
    {"items", &kVadrelFxParameterRecord, nullptr, RflType::kStruct, 0, 16, 0x0, offsetof(VadrelFxSceneData, items), &kVadrelFxSceneDataAttributes[1]},
    {"stageConfig", &kStageConfigRecord, nullptr, RflType::kStruct, 0, 0, 0x0, offsetof(VadrelFxSceneData, stageConfig), &kVadrelFxSceneDataAttributes[2]},
};
constexpr RflTypeRecord kVadrelFxSceneDataRecord{"VadrelFxSceneData", nullptr, sizeof(VadrelFxSceneData), nullptr, 0, kVadrelFxSceneDataMembers, 3, nullptr, nullptr};

constexpr CaptionAttribute kFxPlanarProjectionShadowParameterCaptions[] = {
    {"有効"},
    {"投影する平面"},
    {"平面投影のライト位置"},
    {"平面投影のライト数"},
    {"影が消え始める距離"},
    {"影が消える距離"},
    {"投影時の潰すバイアス"},
    {"描画範囲のボックスサイズ"},
    {"描画範囲のボックスオフセット"},
};
constexpr RangeVector4 kFxPlanarProjectionShadowParameterRangeVector4s[] = {
    {{kLowestFloat, kLowestFloat, kLowestFloat, kLowestFloat}, {kHighestFloat, kHighestFloat, kHighestFloat, kHighestFloat}, {0.001f, 0.001f, 0.001f, 0.001f}},
};
constexpr RangeVector3 kFxPlanarProjectionShadowParameterRangeVector3s[] = {
    {{kLowestFloat, kLowestFloat, kLowestFloat, kLowestFloat}, {kHighestFloat, kHighestFloat, kHighestFloat, kHighestFloat}, {0.001f, 0.001f, 0.001f, 0.001f}},
    {{kLowestFloat, kLowestFloat, kLowestFloat, kLowestFloat}, {kHighestFloat, kHighestFloat, kHighestFloat, kHighestFloat}, {0.001f, 0.001f, 0.001f, 0.001f}},
    {{kLowestFloat, kLowestFloat, kLowestFloat, kLowestFloat}, {kHighestFloat, kHighestFloat, kHighestFloat, kHighestFloat}, {0.001f, 0.001f, 0.001f, 0.001f}},
};
constexpr RangeSint32 kFxPlanarProjectionShadowParameterRangeSint32s[] = {
    {0, 4, 1},
};
constexpr RangeFloat kFxPlanarProjectionShadowParameterRangeFloats[] = {
    {0.0f, kHighestFloat, 0.001f},
    {0.1f, kHighestFloat, 0.001f},
    {0.1f, kHighestFloat, 0.001f},
};
constexpr RflAttribute kFxPlanarProjectionShadowParameterAttributeEntries[] = {
    {"Caption", {&kFxPlanarProjectionShadowParameterCaptions[0], &kCaptionAttributeRecord}},
    {"Caption", {&kFxPlanarProjectionShadowParameterCaptions[1], &kCaptionAttributeRecord}},
    {"RangeVector4", {&kFxPlanarProjectionShadowParameterRangeVector4s[0], &kRangeVector4Record}},
    {"Caption", {&kFxPlanarProjectionShadowParameterCaptions[2], &kCaptionAttributeRecord}},
    {"RangeVector3", {&kFxPlanarProjectionShadowParameterRangeVector3s[0], &kRangeVector3Record}},
    {"Caption", {&kFxPlanarProjectionShadowParameterCaptions[3], &kCaptionAttributeRecord}},
    {"RangeSint32", {&kFxPlanarProjectionShadowParameterRangeSint32s[0], &kRangeSint32Record}},
    {"Caption", {&kFxPlanarProjectionShadowParameterCaptions[4], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxPlanarProjectionShadowParameterRangeFloats[0], &kRangeFloatRecord}},
    {"Caption", {&kFxPlanarProjectionShadowParameterCaptions[5], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxPlanarProjectionShadowParameterRangeFloats[1], &kRangeFloatRecord}},
    {"Caption", {&kFxPlanarProjectionShadowParameterCaptions[6], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxPlanarProjectionShadowParameterRangeFloats[2], &kRangeFloatRecord}},
    {"Caption", {&kFxPlanarProjectionShadowParameterCaptions[7], &kCaptionAttributeRecord}},
    {"RangeVector3", {&kFxPlanarProjectionShadowParameterRangeVector3s[1], &kRangeVector3Record}},
    {"Caption", {&kFxPlanarProjectionShadowParameterCaptions[8], &kCaptionAttributeRecord}},
    {"RangeVector3", {&kFxPlanarProjectionShadowParameterRangeVector3s[2], &kRangeVector3Record}},
};
constexpr RflAttributeList kFxPlanarProjectionShadowParameterAttributes[] = {
    {&kFxPlanarProjectionShadowParameterAttributeEntries[0], 1},
    {&kFxPlanarProjectionShadowParameterAttributeEntries[1], 2},
    {&kFxPlanarProjectionShadowParameterAttributeEntries[3], 2},
    {&kFxPlanarProjectionShadowParameterAttributeEntries[5], 2},
    {&kFxPlanarProjectionShadowParameterAttributeEntries[7], 2},
    {&kFxPlanarProjectionShadowParameterAttributeEntries[9], 2},
    {&kFxPlanarProjectionShadowParameterAttributeEntries[11], 2},
    {&kFxPlanarProjectionShadowParameterAttributeEntries[13], 2},
    {&kFxPlanarProjectionShadowParameterAttributeEntries[15], 2},
};
constexpr RflMemberRecord kFxPlanarProjectionShadowParameterMembers[] = {
    {"enable", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxPlanarProjectionShadowParameter, enable), &kFxPlanarProjectionShadowParameterAttributes[0]},
    {"projectionPlane", nullptr, nullptr, RflType::kVector4, 0, 0, 0x0, offsetof(FxPlanarProjectionShadowParameter, projectionPlane), &kFxPlanarProjectionShadowParameterAttributes[1]},
    {"lightPosition", nullptr, nullptr, RflType::kVector3, 0, 4, 0x0, offsetof(FxPlanarProjectionShadowParameter, lightPosition), &kFxPlanarProjectionShadowParameterAttributes[2]},
    {"lightCount", nullptr, nullptr, RflType::kSint8, 0, 0, 0x0, offsetof(FxPlanarProjectionShadowParameter, lightCount), &kFxPlanarProjectionShadowParameterAttributes[3]},
    {"vanishStart", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxPlanarProjectionShadowParameter, vanishStart), &kFxPlanarProjectionShadowParameterAttributes[4]},
    {"vanishDistance", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxPlanarProjectionShadowParameter, vanishDistance), &kFxPlanarProjectionShadowParameterAttributes[5]},
    {"projectionBias", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxPlanarProjectionShadowParameter, projectionBias), &kFxPlanarProjectionShadowParameterAttributes[6]},
    {"shadowMapBoxSize", nullptr, nullptr, RflType::kVector3, 0, 0, 0x0, offsetof(FxPlanarProjectionShadowParameter, shadowMapBoxSize), &kFxPlanarProjectionShadowParameterAttributes[7]},
    {"shadowMapBoxOffset", nullptr, nullptr, RflType::kVector3, 0, 0, 0x0, offsetof(FxPlanarProjectionShadowParameter, shadowMapBoxOffset), &kFxPlanarProjectionShadowParameterAttributes[8]},
};
constexpr RflTypeRecord kFxPlanarProjectionShadowParameterRecord{"FxPlanarProjectionShadowParameter", nullptr, sizeof(FxPlanarProjectionShadowParameter), nullptr, 0, kFxPlanarProjectionShadowParameterMembers, 9, nullptr, nullptr};

constexpr CaptionAttribute kFxShadowHeightMapParameterCaptions[] = {
    {"有効"},
    {"バイアス"},
    {"距離によるフォールオフ"},
    {"高さによるフォールオフ 最小高さ"},
    {"高さによるフォールオフ ボケ足"},
};
constexpr RangeFloat kFxShadowHeightMapParameterRangeFloats[] = {
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
    {0.0f, kHighestFloat, 0.001f},
};
constexpr RflAttribute kFxShadowHeightMapParameterAttributeEntries[] = {
    {"Caption", {&kFxShadowHeightMapParameterCaptions[0], &kCaptionAttributeRecord}},
    {"Caption", {&kFxShadowHeightMapParameterCaptions[1], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxShadowHeightMapParameterRangeFloats[0], &kRangeFloatRecord}},
    {"Caption", {&kFxShadowHeightMapParameterCaptions[2], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxShadowHeightMapParameterRangeFloats[1], &kRangeFloatRecord}},
    {"Caption", {&kFxShadowHeightMapParameterCaptions[3], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxShadowHeightMapParameterRangeFloats[2], &kRangeFloatRecord}},
    {"Caption", {&kFxShadowHeightMapParameterCaptions[4], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxShadowHeightMapParameterRangeFloats[3], &kRangeFloatRecord}},
};
constexpr RflAttributeList kFxShadowHeightMapParameterAttributes[] = {
    {&kFxShadowHeightMapParameterAttributeEntries[0], 1},
    {&kFxShadowHeightMapParameterAttributeEntries[1], 2},
    {&kFxShadowHeightMapParameterAttributeEntries[3], 2},
    {&kFxShadowHeightMapParameterAttributeEntries[5], 2},
    {&kFxShadowHeightMapParameterAttributeEntries[7], 2},
};
constexpr RflMemberRecord kFxShadowHeightMapParameterMembers[] = {
    {"enable", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxShadowHeightMapParameter, enable), &kFxShadowHeightMapParameterAttributes[0]},
    {"bias", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxShadowHeightMapParameter, bias), &kFxShadowHeightMapParameterAttributes[1]},
    {"distanceFalloff", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxShadowHeightMapParameter, distanceFalloff), &kFxShadowHeightMapParameterAttributes[2]},
    {"heightFalloffMinHeight", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxShadowHeightMapParameter, heightFalloffMinHeight), &kFxShadowHeightMapParameterAttributes[3]},
    {"heightFalloffDistance", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxShadowHeightMapParameter, heightFalloffDistance), &kFxShadowHeightMapParameterAttributes[4]},
};
constexpr RflTypeRecord kFxShadowHeightMapParameterRecord{"FxShadowHeightMapParameter", nullptr, sizeof(FxShadowHeightMapParameter), nullptr, 0, kFxShadowHeightMapParameterMembers, 5, nullptr, nullptr};

constexpr CaptionAttribute kFxHeightMapParameterCaptions[] = {
    {"有効"},
    {"画面分割時に独立させる"},
    {"フラスタム描画有効"},
    {"reprojection"},
    {"レンダーターゲット幅"},
    {"レンダーターゲット高さ"},
    {"クリア値"},
    {"高さスケール"},
    {"消失時間"},
    {"変位による色影響度"},
    {"viewMatrix"},
    {"projMatrix"},
};
constexpr RangeUint32 kFxHeightMapParameterRangeUint32s[] = {
    {0u, 2048u, 128u},
    {0u, 2048u, 128u},
};
constexpr RangeFloat kFxHeightMapParameterRangeFloats[] = {
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
};
constexpr RflAttribute kFxHeightMapParameterAttributeEntries[] = {
    {"Caption", {&kFxHeightMapParameterCaptions[0], &kCaptionAttributeRecord}},
    {"Caption", {&kFxHeightMapParameterCaptions[1], &kCaptionAttributeRecord}},
    {"Caption", {&kFxHeightMapParameterCaptions[2], &kCaptionAttributeRecord}},
    {"Caption", {&kFxHeightMapParameterCaptions[3], &kCaptionAttributeRecord}},
    {"Caption", {&kFxHeightMapParameterCaptions[4], &kCaptionAttributeRecord}},
    {"RangeUint32", {&kFxHeightMapParameterRangeUint32s[0], &kRangeUint32Record}},
    {"Caption", {&kFxHeightMapParameterCaptions[5], &kCaptionAttributeRecord}},
    {"RangeUint32", {&kFxHeightMapParameterRangeUint32s[1], &kRangeUint32Record}},
    {"Caption", {&kFxHeightMapParameterCaptions[6], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxHeightMapParameterRangeFloats[0], &kRangeFloatRecord}},
    {"Caption", {&kFxHeightMapParameterCaptions[7], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxHeightMapParameterRangeFloats[1], &kRangeFloatRecord}},
    {"Caption", {&kFxHeightMapParameterCaptions[8], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxHeightMapParameterRangeFloats[2], &kRangeFloatRecord}},
    {"Caption", {&kFxHeightMapParameterCaptions[9], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxHeightMapParameterRangeFloats[3], &kRangeFloatRecord}},
    {"Caption", {&kFxHeightMapParameterCaptions[10], &kCaptionAttributeRecord}},
    {"Caption", {&kFxHeightMapParameterCaptions[11], &kCaptionAttributeRecord}},
};
constexpr RflAttributeList kFxHeightMapParameterAttributes[] = {
    {&kFxHeightMapParameterAttributeEntries[0], 1},
    {&kFxHeightMapParameterAttributeEntries[1], 1},
    {&kFxHeightMapParameterAttributeEntries[2], 1},
    {&kFxHeightMapParameterAttributeEntries[3], 1},
    {&kFxHeightMapParameterAttributeEntries[4], 2},
    {&kFxHeightMapParameterAttributeEntries[6], 2},
    {&kFxHeightMapParameterAttributeEntries[8], 2},
    {&kFxHeightMapParameterAttributeEntries[10], 2},
    {&kFxHeightMapParameterAttributeEntries[12], 2},
    {&kFxHeightMapParameterAttributeEntries[14], 2},
    {&kFxHeightMapParameterAttributeEntries[16], 1},
    {&kFxHeightMapParameterAttributeEntries[17], 1},
};
constexpr RflMemberRecord kFxHeightMapParameterMembers[] = {
    {"enable", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxHeightMapParameter, enable), &kFxHeightMapParameterAttributes[0]},
    {"enableMultiHeightmap", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxHeightMapParameter, enableMultiHeightmap), &kFxHeightMapParameterAttributes[1]},
    {"debugDrawFrustum", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxHeightMapParameter, debugDrawFrustum), &kFxHeightMapParameterAttributes[2]},
    {"reprojection", nullptr, nullptr, RflType::kBool, 0, 0, 0x800, offsetof(FxHeightMapParameter, reprojection), &kFxHeightMapParameterAttributes[3]},
    {"renderTargetWidth", nullptr, nullptr, RflType::kUint32, 0, 0, 0x0, offsetof(FxHeightMapParameter, renderTargetWidth), &kFxHeightMapParameterAttributes[4]},
    {"renderTargetHeight", nullptr, nullptr, RflType::kUint32, 0, 0, 0x0, offsetof(FxHeightMapParameter, renderTargetHeight), &kFxHeightMapParameterAttributes[5]},
    {"referenceValue", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxHeightMapParameter, referenceValue), &kFxHeightMapParameterAttributes[6]},
    {"heightScale", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxHeightMapParameter, heightScale), &kFxHeightMapParameterAttributes[7]},
    {"fadeTime", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxHeightMapParameter, fadeTime), &kFxHeightMapParameterAttributes[8]},
    {"colorMask", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxHeightMapParameter, colorMask), &kFxHeightMapParameterAttributes[9]},
    {"viewMatrix", nullptr, nullptr, RflType::kMatrix44, 0, 0, 0x800, offsetof(FxHeightMapParameter, viewMatrix), &kFxHeightMapParameterAttributes[10]},
    {"projMatrix", nullptr, nullptr, RflType::kMatrix44, 0, 0, 0x800, offsetof(FxHeightMapParameter, projMatrix), &kFxHeightMapParameterAttributes[11]},
};
constexpr RflTypeRecord kFxHeightMapParameterRecord{"FxHeightMapParameter", nullptr, sizeof(FxHeightMapParameter), nullptr, 0, kFxHeightMapParameterMembers, 12, nullptr, nullptr};

constexpr CaptionAttribute kFxDirectionalRadialBlurParameterCaptions[] = {
    {"有効"},
    {"中心"},
    {"方向"},
    {"ブラーの強さ最大"},
    {"ブラーの強さ最小"},
    {"ブラーがかからない範囲"},
    {"ブラーのα値スケール"},
    {"サンプル数"},
};
constexpr RangeVector3 kFxDirectionalRadialBlurParameterRangeVector3s[] = {
    {{kLowestFloat, kLowestFloat, kLowestFloat, kLowestFloat}, {kHighestFloat, kHighestFloat, kHighestFloat, kHighestFloat}, {0.001f, 0.001f, 0.001f, 0.001f}},
    {{kLowestFloat, kLowestFloat, kLowestFloat, kLowestFloat}, {kHighestFloat, kHighestFloat, kHighestFloat, kHighestFloat}, {0.001f, 0.001f, 0.001f, 0.001f}},
};
constexpr RangeFloat kFxDirectionalRadialBlurParameterRangeFloats[] = {
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
    {0.0f, 1.0f, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
};
constexpr RangeSint32 kFxDirectionalRadialBlurParameterRangeSint32s[] = {
    {1, 20, 1},
};
constexpr RflAttribute kFxDirectionalRadialBlurParameterAttributeEntries[] = {
    {"Caption", {&kFxDirectionalRadialBlurParameterCaptions[0], &kCaptionAttributeRecord}},
    {"Caption", {&kFxDirectionalRadialBlurParameterCaptions[1], &kCaptionAttributeRecord}},
    {"RangeVector3", {&kFxDirectionalRadialBlurParameterRangeVector3s[0], &kRangeVector3Record}},
    {"Caption", {&kFxDirectionalRadialBlurParameterCaptions[2], &kCaptionAttributeRecord}},
    {"RangeVector3", {&kFxDirectionalRadialBlurParameterRangeVector3s[1], &kRangeVector3Record}},
    {"Caption", {&kFxDirectionalRadialBlurParameterCaptions[3], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxDirectionalRadialBlurParameterRangeFloats[0], &kRangeFloatRecord}},
    {"Caption", {&kFxDirectionalRadialBlurParameterCaptions[4], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxDirectionalRadialBlurParameterRangeFloats[1], &kRangeFloatRecord}},
    {"Caption", {&kFxDirectionalRadialBlurParameterCaptions[5], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxDirectionalRadialBlurParameterRangeFloats[2], &kRangeFloatRecord}},
    {"Caption", {&kFxDirectionalRadialBlurParameterCaptions[6], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxDirectionalRadialBlurParameterRangeFloats[3], &kRangeFloatRecord}},
    {"Caption", {&kFxDirectionalRadialBlurParameterCaptions[7], &kCaptionAttributeRecord}},
    {"RangeSint32", {&kFxDirectionalRadialBlurParameterRangeSint32s[0], &kRangeSint32Record}},
};
constexpr RflAttributeList kFxDirectionalRadialBlurParameterAttributes[] = {
    {&kFxDirectionalRadialBlurParameterAttributeEntries[0], 1},
    {&kFxDirectionalRadialBlurParameterAttributeEntries[1], 2},
    {&kFxDirectionalRadialBlurParameterAttributeEntries[3], 2},
    {&kFxDirectionalRadialBlurParameterAttributeEntries[5], 2},
    {&kFxDirectionalRadialBlurParameterAttributeEntries[7], 2},
    {&kFxDirectionalRadialBlurParameterAttributeEntries[9], 2},
    {&kFxDirectionalRadialBlurParameterAttributeEntries[11], 2},
    {&kFxDirectionalRadialBlurParameterAttributeEntries[13], 2},
};
constexpr RflMemberRecord kFxDirectionalRadialBlurParameterMembers[] = {
    {"enable", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxDirectionalRadialBlurParameter, enable), &kFxDirectionalRadialBlurParameterAttributes[0]},
    {"center", nullptr, nullptr, RflType::kVector3, 0, 0, 0x0, offsetof(FxDirectionalRadialBlurParameter, center), &kFxDirectionalRadialBlurParameterAttributes[1]},
    {"direction", nullptr, nullptr, RflType::kVector3, 0, 0, 0x0, offsetof(FxDirectionalRadialBlurParameter, direction), &kFxDirectionalRadialBlurParameterAttributes[2]},
    {"blurPowerMax", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxDirectionalRadialBlurParameter, blurPowerMax), &kFxDirectionalRadialBlurParameterAttributes[3]},
    {"blurPowerMin", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxDirectionalRadialBlurParameter, blurPowerMin), &kFxDirectionalRadialBlurParameterAttributes[4]},
    {"focusRange", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxDirectionalRadialBlurParameter, focusRange), &kFxDirectionalRadialBlurParameterAttributes[5]},
    {"alphaSlope", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxDirectionalRadialBlurParameter, alphaSlope), &kFxDirectionalRadialBlurParameterAttributes[6]},
    {"sampleNum", nullptr, nullptr, RflType::kSint32, 0, 0, 0x0, offsetof(FxDirectionalRadialBlurParameter, sampleNum), &kFxDirectionalRadialBlurParameterAttributes[7]},
};
constexpr RflTypeRecord kFxDirectionalRadialBlurParameterRecord{"FxDirectionalRadialBlurParameter", nullptr, sizeof(FxDirectionalRadialBlurParameter), nullptr, 0, kFxDirectionalRadialBlurParameterMembers, 8, nullptr, nullptr};

constexpr RflEnumValue kFxFXAAParameter_QualityTypeValues[] = {
    {0, "QUALITY_LOW", "Low", 0},
    {1, "QUALITY_MEDIUM", "Medium", 0},
    {2, "QUALITY_HIGH", "High", 0},
    {3, "QUALITY_COUNT", nullptr, 0},
};
constexpr RflEnumRecord kFxFXAAParameterEnums[] = {
    {"QualityType", kFxFXAAParameter_QualityTypeValues, 4},
};
constexpr CaptionAttribute kFxFXAAParameterCaptions[] = {
    {"品質"},
};
constexpr RflAttribute kFxFXAAParameterAttributeEntries[] = {
    {"Caption", {&kFxFXAAParameterCaptions[0], &kCaptionAttributeRecord}},
};
constexpr RflAttributeList kFxFXAAParameterAttributes[] = {
    {&kFxFXAAParameterAttributeEntries[0], 1},
};
constexpr RflMemberRecord kFxFXAAParameterMembers[] = {
    {"qualityType", nullptr, &kFxFXAAParameterEnums[0], RflType::kEnum, RflType::kSint8, 0, 0x0, offsetof(FxFXAAParameter, qualityType), &kFxFXAAParameterAttributes[0]},
};
constexpr RflTypeRecord kFxFXAAParameterRecord{"FxFXAAParameter", nullptr, sizeof(FxFXAAParameter), kFxFXAAParameterEnums, 1, kFxFXAAParameterMembers, 1, nullptr, nullptr};

constexpr RflEnumValue kFxSMAAParameter_PresetValues[] = {
    {0, "PRESET_SPEED", "速度優先", 0},
    {1, "PRESET_QUALITY", "画質優先", 0},
};
constexpr RflEnumValue kFxSMAAParameter_TestModeValues[] = {
    {0, "TEST_MODE_DISABLE", "disable", 0},
    {1, "TEST_MODE_1", "test1", 0},
    {2, "TEST_MODE_2", "test2", 0},
};
constexpr RflEnumRecord kFxSMAAParameterEnums[] = {
    {"Preset", kFxSMAAParameter_PresetValues, 2},
    {"TestMode", kFxSMAAParameter_TestModeValues, 3},
};
constexpr CaptionAttribute kFxSMAAParameterCaptions[] = {
    {"プリセット"},
    {"TestMode"},
};
constexpr RflAttribute kFxSMAAParameterAttributeEntries[] = {
    {"Caption", {&kFxSMAAParameterCaptions[0], &kCaptionAttributeRecord}},
    {"Caption", {&kFxSMAAParameterCaptions[1], &kCaptionAttributeRecord}},
};
constexpr RflAttributeList kFxSMAAParameterAttributes[] = {
    {&kFxSMAAParameterAttributeEntries[0], 1},
    {&kFxSMAAParameterAttributeEntries[1], 1},
};
constexpr RflMemberRecord kFxSMAAParameterMembers[] = {
    {"preset", nullptr, &kFxSMAAParameterEnums[0], RflType::kEnum, RflType::kSint8, 0, 0x0, offsetof(FxSMAAParameter, preset), &kFxSMAAParameterAttributes[0]},
    {"testMode", nullptr, &kFxSMAAParameterEnums[1], RflType::kEnum, RflType::kSint8, 0, 0x400, offsetof(FxSMAAParameter, testMode), &kFxSMAAParameterAttributes[1]},
};
constexpr RflTypeRecord kFxSMAAParameterRecord{"FxSMAAParameter", nullptr, sizeof(FxSMAAParameter), kFxSMAAParameterEnums, 2, kFxSMAAParameterMembers, 2, nullptr, nullptr};

constexpr RflEnumValue kFxDynamicResolutionParameter_ModeValues[] = {
    {0, "DISABLE", "無効", 0},
    {1, "ENABLE", "有効", 0},
    {2, "FIXED_RESOLUTION", "固定の解像度", 0},
};
constexpr RflEnumRecord kFxDynamicResolutionParameterEnums[] = {
    {"Mode", kFxDynamicResolutionParameter_ModeValues, 3},
};
constexpr CaptionAttribute kFxDynamicResolutionParameterCaptions[] = {
    {"動的解像度モード"},
    {"解像度：固定解像度モードのみ有効"},
    {"最小解像度比"},
    {"拡大用の目標時間との差"},
    {"縮小用の目標時間との差"},
    {"解像度の拡大率"},
    {"解像度の縮小率"},
    {"解像度の拡大最大変化率"},
    {"解像度の縮小最大変化率"},
    {"チェック用:強制的に時間経過に応じて解像度変化させる"},
};
constexpr RangeFloat kFxDynamicResolutionParameterRangeFloats[] = {
    {0.0f, 1.0f, 0.001f},
    {0.0f, 1.0f, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
    {0.0f, 1.0f, 0.001f},
    {0.0f, 1.0f, 0.001f},
    {0.0f, 1.0f, 0.001f},
    {0.0f, 1.0f, 0.001f},
};
constexpr RflAttribute kFxDynamicResolutionParameterAttributeEntries[] = {
    {"Caption", {&kFxDynamicResolutionParameterCaptions[0], &kCaptionAttributeRecord}},
    {"Caption", {&kFxDynamicResolutionParameterCaptions[1], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxDynamicResolutionParameterRangeFloats[0], &kRangeFloatRecord}},
    {"Caption", {&kFxDynamicResolutionParameterCaptions[2], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxDynamicResolutionParameterRangeFloats[1], &kRangeFloatRecord}},
    {"Caption", {&kFxDynamicResolutionParameterCaptions[3], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxDynamicResolutionParameterRangeFloats[2], &kRangeFloatRecord}},
    {"Caption", {&kFxDynamicResolutionParameterCaptions[4], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxDynamicResolutionParameterRangeFloats[3], &kRangeFloatRecord}},
    {"Caption", {&kFxDynamicResolutionParameterCaptions[5], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxDynamicResolutionParameterRangeFloats[4], &kRangeFloatRecord}},
    {"Caption", {&kFxDynamicResolutionParameterCaptions[6], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxDynamicResolutionParameterRangeFloats[5], &kRangeFloatRecord}},
    {"Caption", {&kFxDynamicResolutionParameterCaptions[7], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxDynamicResolutionParameterRangeFloats[6], &kRangeFloatRecord}},
    {"Caption", {&kFxDynamicResolutionParameterCaptions[8], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxDynamicResolutionParameterRangeFloats[7], &kRangeFloatRecord}},
    {"Caption", {&kFxDynamicResolutionParameterCaptions[9], &kCaptionAttributeRecord}},
};
constexpr RflAttributeList kFxDynamicResolutionParameterAttributes[] = {
    {&kFxDynamicResolutionParameterAttributeEntries[0], 1},
    {&kFxDynamicResolutionParameterAttributeEntries[1], 2},
    {&kFxDynamicResolutionParameterAttributeEntries[3], 2},
    {&kFxDynamicResolutionParameterAttributeEntries[5], 2},
    {&kFxDynamicResolutionParameterAttributeEntries[7], 2},
    {&kFxDynamicResolutionParameterAttributeEntries[9], 2},
    {&kFxDynamicResolutionParameterAttributeEntries[11], 2},
    {&kFxDynamicResolutionParameterAttributeEntries[13], 2},
    {&kFxDynamicResolutionParameterAttributeEntries[15], 2},
    {&kFxDynamicResolutionParameterAttributeEntries[17], 1},
};
constexpr RflMemberRecord kFxDynamicResolutionParameterMembers[] = {
    {"mode", nullptr, &kFxDynamicResolutionParameterEnums[0], RflType::kEnum, RflType::kSint8, 0, 0x0, offsetof(FxDynamicResolutionParameter, mode), &kFxDynamicResolutionParameterAttributes[0]},
    {"fixedResolutionRatio", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxDynamicResolutionParameter, fixedResolutionRatio), &kFxDynamicResolutionParameterAttributes[1]},
    {"minResolutionRatio", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxDynamicResolutionParameter, minResolutionRatio), &kFxDynamicResolutionParameterAttributes[2]},
    {"minTargetTimeDifference", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxDynamicResolutionParameter, minTargetTimeDifference), &kFxDynamicResolutionParameterAttributes[3]},
    {"maxTargetTimeDifference", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxDynamicResolutionParameter, maxTargetTimeDifference), &kFxDynamicResolutionParameterAttributes[4]},
    {"increaseRate", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxDynamicResolutionParameter, increaseRate), &kFxDynamicResolutionParameterAttributes[5]},
    {"decreaseRate", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxDynamicResolutionParameter, decreaseRate), &kFxDynamicResolutionParameterAttributes[6]},
    {"increaseMaxScaleDelta", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxDynamicResolutionParameter, increaseMaxScaleDelta), &kFxDynamicResolutionParameterAttributes[7]},
    {"decreaseMaxScaleDelta", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxDynamicResolutionParameter, decreaseMaxScaleDelta), &kFxDynamicResolutionParameterAttributes[8]},
    {"debugSineFluctuation", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxDynamicResolutionParameter, debugSineFluctuation), &kFxDynamicResolutionParameterAttributes[9]},
};
constexpr RflTypeRecord kFxDynamicResolutionParameterRecord{"FxDynamicResolutionParameter", nullptr, sizeof(FxDynamicResolutionParameter), kFxDynamicResolutionParameterEnums, 1, kFxDynamicResolutionParameterMembers, 10, nullptr, nullptr};

constexpr CaptionAttribute kFxCloudShadowParameterCaptions[] = {
    {"雲影有効化"},
    {"影を落とす範囲[m]"},
    {"雲の遮蔽最低値"},
};
constexpr RangeSint32 kFxCloudShadowParameterRangeSint32s[] = {
    {0, 8192, 256},
};
constexpr RangeFloat kFxCloudShadowParameterRangeFloats[] = {
    {0.0f, 1.0f, 0.001f},
};
constexpr RflAttribute kFxCloudShadowParameterAttributeEntries[] = {
    {"Caption", {&kFxCloudShadowParameterCaptions[0], &kCaptionAttributeRecord}},
    {"Caption", {&kFxCloudShadowParameterCaptions[1], &kCaptionAttributeRecord}},
    {"RangeSint32", {&kFxCloudShadowParameterRangeSint32s[0], &kRangeSint32Record}},
    {"Caption", {&kFxCloudShadowParameterCaptions[2], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxCloudShadowParameterRangeFloats[0], &kRangeFloatRecord}},
};
constexpr RflAttributeList kFxCloudShadowParameterAttributes[] = {
    {&kFxCloudShadowParameterAttributeEntries[0], 1},
    {&kFxCloudShadowParameterAttributeEntries[1], 2},
    {&kFxCloudShadowParameterAttributeEntries[3], 2},
};
constexpr RflMemberRecord kFxCloudShadowParameterMembers[] = {
    {"enableShadow", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxCloudShadowParameter, enableShadow), &kFxCloudShadowParameterAttributes[0]},
    {"shadowCoverage", nullptr, nullptr, RflType::kSint32, 0, 0, 0x0, offsetof(FxCloudShadowParameter, shadowCoverage), &kFxCloudShadowParameterAttributes[1]},
    {"shadowValueMin", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxCloudShadowParameter, shadowValueMin), &kFxCloudShadowParameterAttributes[2]},
};
constexpr RflTypeRecord kFxCloudShadowParameterRecord{"FxCloudShadowParameter", nullptr, sizeof(FxCloudShadowParameter), nullptr, 0, kFxCloudShadowParameterMembers, 3, nullptr, nullptr};

constexpr CaptionAttribute kFxDistanceFogParameterCaptions[] = {
    {"Enable"},
    {"フォグカラー"},
    {"フォグカラー強度"},
    {"最近距離"},
    {"最遠距離"},
    {"影響度"},
};
constexpr RangeVector3 kFxDistanceFogParameterRangeVector3s[] = {
    {{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, {0.01f, 0.01f, 0.01f, 0.01f}},
};
constexpr RangeFloat kFxDistanceFogParameterRangeFloats[] = {
    {-50000.0f, 50000.0f, 0.1f},
    {0.0f, 50000.0f, 0.1f},
    {0.0f, 50000.0f, 0.1f},
    {0.0f, 1.0f, 0.01f},
};
constexpr RflAttribute kFxDistanceFogParameterAttributeEntries[] = {
    {"Caption", {&kFxDistanceFogParameterCaptions[0], &kCaptionAttributeRecord}},
    {"Caption", {&kFxDistanceFogParameterCaptions[1], &kCaptionAttributeRecord}},
    {"RangeVector3", {&kFxDistanceFogParameterRangeVector3s[0], &kRangeVector3Record}},
    {"Caption", {&kFxDistanceFogParameterCaptions[2], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxDistanceFogParameterRangeFloats[0], &kRangeFloatRecord}},
    {"Caption", {&kFxDistanceFogParameterCaptions[3], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxDistanceFogParameterRangeFloats[1], &kRangeFloatRecord}},
    {"Caption", {&kFxDistanceFogParameterCaptions[4], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxDistanceFogParameterRangeFloats[2], &kRangeFloatRecord}},
    {"Caption", {&kFxDistanceFogParameterCaptions[5], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxDistanceFogParameterRangeFloats[3], &kRangeFloatRecord}},
};
constexpr RflAttributeList kFxDistanceFogParameterAttributes[] = {
    {&kFxDistanceFogParameterAttributeEntries[0], 1},
    {&kFxDistanceFogParameterAttributeEntries[1], 2},
    {&kFxDistanceFogParameterAttributeEntries[3], 2},
    {&kFxDistanceFogParameterAttributeEntries[5], 2},
    {&kFxDistanceFogParameterAttributeEntries[7], 2},
    {&kFxDistanceFogParameterAttributeEntries[9], 2},
};
constexpr RflMemberRecord kFxDistanceFogParameterMembers[] = {
    {"enable", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxDistanceFogParameter, enable), &kFxDistanceFogParameterAttributes[0]},
    {"color", nullptr, nullptr, RflType::kVector3, 0, 0, 0x0, offsetof(FxDistanceFogParameter, color), &kFxDistanceFogParameterAttributes[1]},
    {"intensity", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxDistanceFogParameter, intensity), &kFxDistanceFogParameterAttributes[2]},
    {"nearDist", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxDistanceFogParameter, nearDist), &kFxDistanceFogParameterAttributes[3]},
    {"farDist", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxDistanceFogParameter, farDist), &kFxDistanceFogParameterAttributes[4]},
    {"influence", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxDistanceFogParameter, influence), &kFxDistanceFogParameterAttributes[5]},
};
constexpr RflTypeRecord kFxDistanceFogParameterRecord{"FxDistanceFogParameter", nullptr, sizeof(FxDistanceFogParameter), nullptr, 0, kFxDistanceFogParameterMembers, 6, nullptr, nullptr};

constexpr CaptionAttribute kFxHeightFogParameterCaptions[] = {
    {"Enable"},
    {"フォグカラー"},
    {"フォグカラー強度"},
    {"最小の高さ"},
    {"最大の高さ"},
    {"最近距離"},
    {"最遠距離"},
    {"影響度"},
};
constexpr RangeVector3 kFxHeightFogParameterRangeVector3s[] = {
    {{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, {0.01f, 0.01f, 0.01f, 0.01f}},
};
constexpr RangeFloat kFxHeightFogParameterRangeFloats[] = {
    {-20.0f, 50000.0f, 0.1f},
    {-50000.0f, 50000.0f, 0.1f},
    {-50000.0f, 50000.0f, 0.1f},
    {0.0f, 50000.0f, 0.1f},
    {0.0f, 50000.0f, 0.1f},
    {0.0f, 1.0f, 0.01f},
};
constexpr RflAttribute kFxHeightFogParameterAttributeEntries[] = {
    {"Caption", {&kFxHeightFogParameterCaptions[0], &kCaptionAttributeRecord}},
    {"Caption", {&kFxHeightFogParameterCaptions[1], &kCaptionAttributeRecord}},
    {"RangeVector3", {&kFxHeightFogParameterRangeVector3s[0], &kRangeVector3Record}},
    {"Caption", {&kFxHeightFogParameterCaptions[2], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxHeightFogParameterRangeFloats[0], &kRangeFloatRecord}},
    {"Caption", {&kFxHeightFogParameterCaptions[3], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxHeightFogParameterRangeFloats[1], &kRangeFloatRecord}},
    {"Caption", {&kFxHeightFogParameterCaptions[4], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxHeightFogParameterRangeFloats[2], &kRangeFloatRecord}},
    {"Caption", {&kFxHeightFogParameterCaptions[5], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxHeightFogParameterRangeFloats[3], &kRangeFloatRecord}},
    {"Caption", {&kFxHeightFogParameterCaptions[6], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxHeightFogParameterRangeFloats[4], &kRangeFloatRecord}},
    {"Caption", {&kFxHeightFogParameterCaptions[7], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxHeightFogParameterRangeFloats[5], &kRangeFloatRecord}},
};
constexpr RflAttributeList kFxHeightFogParameterAttributes[] = {
    {&kFxHeightFogParameterAttributeEntries[0], 1},
    {&kFxHeightFogParameterAttributeEntries[1], 2},
    {&kFxHeightFogParameterAttributeEntries[3], 2},
    {&kFxHeightFogParameterAttributeEntries[5], 2},
    {&kFxHeightFogParameterAttributeEntries[7], 2},
    {&kFxHeightFogParameterAttributeEntries[9], 2},
    {&kFxHeightFogParameterAttributeEntries[11], 2},
    {&kFxHeightFogParameterAttributeEntries[13], 2},
};
constexpr RflMemberRecord kFxHeightFogParameterMembers[] = {
    {"enable", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxHeightFogParameter, enable), &kFxHeightFogParameterAttributes[0]},
    {"color", nullptr, nullptr, RflType::kVector3, 0, 0, 0x0, offsetof(FxHeightFogParameter, color), &kFxHeightFogParameterAttributes[1]},
    {"intensity", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxHeightFogParameter, intensity), &kFxHeightFogParameterAttributes[2]},
    {"minHeight", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxHeightFogParameter, minHeight), &kFxHeightFogParameterAttributes[3]},
    {"maxHeight", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxHeightFogParameter, maxHeight), &kFxHeightFogParameterAttributes[4]},
    {"nearDist", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxHeightFogParameter, nearDist), &kFxHeightFogParameterAttributes[5]},
    {"farDist", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxHeightFogParameter, farDist), &kFxHeightFogParameterAttributes[6]},
    {"influence", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxHeightFogParameter, influence), &kFxHeightFogParameterAttributes[7]},
};
constexpr RflTypeRecord kFxHeightFogParameterRecord{"FxHeightFogParameter", nullptr, sizeof(FxHeightFogParameter), nullptr, 0, kFxHeightFogParameterMembers, 8, nullptr, nullptr};

constexpr CaptionAttribute kFxFogParameterCaptions[] = {
    {"距離フォグ"},
    {"高さフォグ"},
};
constexpr RflAttribute kFxFogParameterAttributeEntries[] = {
    {"Caption", {&kFxFogParameterCaptions[0], &kCaptionAttributeRecord}},
    {"Caption", {&kFxFogParameterCaptions[1], &kCaptionAttributeRecord}},
};
constexpr RflAttributeList kFxFogParameterAttributes[] = {
    {&kFxFogParameterAttributeEntries[0], 1},
    {&kFxFogParameterAttributeEntries[1], 1},
};
constexpr RflMemberRecord kFxFogParameterMembers[] = {
    {"distanceFogParam", &kFxDistanceFogParameterRecord, nullptr, RflType::kStruct, 0, 0, 0x0, offsetof(FxFogParameter, distanceFogParam), &kFxFogParameterAttributes[0]},
    {"heightFogParam", &kFxHeightFogParameterRecord, nullptr, RflType::kStruct, 0, 0, 0x0, offsetof(FxFogParameter, heightFogParam), &kFxFogParameterAttributes[1]},
};
constexpr RflTypeRecord kFxFogParameterRecord{"FxFogParameter", nullptr, sizeof(FxFogParameter), nullptr, 0, kFxFogParameterMembers, 2, nullptr, nullptr};

constexpr CaptionAttribute kFxDensityWindParameterCaptions[] = {
    {"風向き[0 = 0,0,1]"},
    {"最大角度"},
    {"風の波長"},
    {"風の速度"},
    {"風のずれの波長"},
    {"風のずれの強さ"},
    {"風のずれの段階"},
    {"戻り幅の割合"},
};
constexpr RangeFloat kFxDensityWindParameterRangeFloats[] = {
    {0.0f, 360.0f, 0.1f},
    {0.0f, 90.0f, 0.1f},
    {0.1f, 1000.0f, 0.1f},
    {0.1f, 100.0f, 0.1f},
    {0.1f, 1000.0f, 0.1f},
    {0.0f, 100.0f, 1.0f},
    {1.0f, 100.0f, 1.0f},
    {-1.0f, 1.0f, 0.01f},
};
constexpr RflAttribute kFxDensityWindParameterAttributeEntries[] = {
    {"Caption", {&kFxDensityWindParameterCaptions[0], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxDensityWindParameterRangeFloats[0], &kRangeFloatRecord}},
    {"Caption", {&kFxDensityWindParameterCaptions[1], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxDensityWindParameterRangeFloats[1], &kRangeFloatRecord}},
    {"Caption", {&kFxDensityWindParameterCaptions[2], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxDensityWindParameterRangeFloats[2], &kRangeFloatRecord}},
    {"Caption", {&kFxDensityWindParameterCaptions[3], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxDensityWindParameterRangeFloats[3], &kRangeFloatRecord}},
    {"Caption", {&kFxDensityWindParameterCaptions[4], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxDensityWindParameterRangeFloats[4], &kRangeFloatRecord}},
    {"Caption", {&kFxDensityWindParameterCaptions[5], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxDensityWindParameterRangeFloats[5], &kRangeFloatRecord}},
    {"Caption", {&kFxDensityWindParameterCaptions[6], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxDensityWindParameterRangeFloats[6], &kRangeFloatRecord}},
    {"Caption", {&kFxDensityWindParameterCaptions[7], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxDensityWindParameterRangeFloats[7], &kRangeFloatRecord}},
};
constexpr RflAttributeList kFxDensityWindParameterAttributes[] = {
    {&kFxDensityWindParameterAttributeEntries[0], 2},
    {&kFxDensityWindParameterAttributeEntries[2], 2},
    {&kFxDensityWindParameterAttributeEntries[4], 2},
    {&kFxDensityWindParameterAttributeEntries[6], 2},
    {&kFxDensityWindParameterAttributeEntries[8], 2},
    {&kFxDensityWindParameterAttributeEntries[10], 2},
    {&kFxDensityWindParameterAttributeEntries[12], 2},
    {&kFxDensityWindParameterAttributeEntries[14], 2},
};
constexpr RflMemberRecord kFxDensityWindParameterMembers[] = {
    {"windDir", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxDensityWindParameter, windDir), &kFxDensityWindParameterAttributes[0]},
    {"windPower", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxDensityWindParameter, windPower), &kFxDensityWindParameterAttributes[1]},
    {"windLenght", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxDensityWindParameter, windLenght), &kFxDensityWindParameterAttributes[2]},
    {"windSpeed", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxDensityWindParameter, windSpeed), &kFxDensityWindParameterAttributes[3]},
    {"windRalenght", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxDensityWindParameter, windRalenght), &kFxDensityWindParameterAttributes[4]},
    {"windRaamp", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxDensityWindParameter, windRaamp), &kFxDensityWindParameterAttributes[5]},
    {"windRalevel", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxDensityWindParameter, windRalevel), &kFxDensityWindParameterAttributes[6]},
    {"windRtpower", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxDensityWindParameter, windRtpower), &kFxDensityWindParameterAttributes[7]},
};
constexpr RflTypeRecord kFxDensityWindParameterRecord{"FxDensityWindParameter", nullptr, sizeof(FxDensityWindParameter), nullptr, 0, kFxDensityWindParameterMembers, 8, nullptr, nullptr};

constexpr CaptionAttribute kFxWindComputeDebugParameterCaptions[] = {
    {"バッファ表示"},
    {"空間表示"},
    {"グローバル風を空間に表示"},
    {"全空間表示"},
    {"表示する空間の番号"},
    {"空間表示する風の閾値"},
    {"最小"},
    {"最大"},
};
constexpr RangeSint32 kFxWindComputeDebugParameterRangeSint32s[] = {
    {0, 31, 1},
};
constexpr RangeFloat kFxWindComputeDebugParameterRangeFloats[] = {
    {0.0f, 1000.0f, 0.1f},
    {-100.0f, 100.0f, 0.1f},
    {-100.0f, 100.0f, 0.1f},
};
constexpr RflAttribute kFxWindComputeDebugParameterAttributeEntries[] = {
    {"Caption", {&kFxWindComputeDebugParameterCaptions[0], &kCaptionAttributeRecord}},
    {"Caption", {&kFxWindComputeDebugParameterCaptions[1], &kCaptionAttributeRecord}},
    {"Caption", {&kFxWindComputeDebugParameterCaptions[2], &kCaptionAttributeRecord}},
    {"Caption", {&kFxWindComputeDebugParameterCaptions[3], &kCaptionAttributeRecord}},
    {"Caption", {&kFxWindComputeDebugParameterCaptions[4], &kCaptionAttributeRecord}},
    {"RangeSint32", {&kFxWindComputeDebugParameterRangeSint32s[0], &kRangeSint32Record}},
    {"Caption", {&kFxWindComputeDebugParameterCaptions[5], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxWindComputeDebugParameterRangeFloats[0], &kRangeFloatRecord}},
    {"Caption", {&kFxWindComputeDebugParameterCaptions[6], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxWindComputeDebugParameterRangeFloats[1], &kRangeFloatRecord}},
    {"Caption", {&kFxWindComputeDebugParameterCaptions[7], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxWindComputeDebugParameterRangeFloats[2], &kRangeFloatRecord}},
};
constexpr RflAttributeList kFxWindComputeDebugParameterAttributes[] = {
    {&kFxWindComputeDebugParameterAttributeEntries[0], 1},
    {&kFxWindComputeDebugParameterAttributeEntries[1], 1},
    {&kFxWindComputeDebugParameterAttributeEntries[2], 1},
    {&kFxWindComputeDebugParameterAttributeEntries[3], 1},
    {&kFxWindComputeDebugParameterAttributeEntries[4], 2},
    {&kFxWindComputeDebugParameterAttributeEntries[6], 2},
    {&kFxWindComputeDebugParameterAttributeEntries[8], 2},
    {&kFxWindComputeDebugParameterAttributeEntries[10], 2},
};
constexpr RflMemberRecord kFxWindComputeDebugParameterMembers[] = {
    {"debugEnable", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxWindComputeDebugParameter, debugEnable), &kFxWindComputeDebugParameterAttributes[0]},
    {"debugSpace", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxWindComputeDebugParameter, debugSpace), &kFxWindComputeDebugParameterAttributes[1]},
    {"debugGlobal", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxWindComputeDebugParameter, debugGlobal), &kFxWindComputeDebugParameterAttributes[2]},
    {"debugSpaceAll", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxWindComputeDebugParameter, debugSpaceAll), &kFxWindComputeDebugParameterAttributes[3]},
    {"spaceIndex", nullptr, nullptr, RflType::kSint32, 0, 0, 0x0, offsetof(FxWindComputeDebugParameter, spaceIndex), &kFxWindComputeDebugParameterAttributes[4]},
    {"spaceThreshold", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxWindComputeDebugParameter, spaceThreshold), &kFxWindComputeDebugParameterAttributes[5]},
    {"min", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxWindComputeDebugParameter, min), &kFxWindComputeDebugParameterAttributes[6]},
    {"max", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxWindComputeDebugParameter, max), &kFxWindComputeDebugParameterAttributes[7]},
};
constexpr RflTypeRecord kFxWindComputeDebugParameterRecord{"FxWindComputeDebugParameter", nullptr, sizeof(FxWindComputeDebugParameter), nullptr, 0, kFxWindComputeDebugParameterMembers, 8, nullptr, nullptr};

constexpr CaptionAttribute kFxWindComputeParameterCaptions[] = {
    {"有効"},
    {"更新"},
    {"時間係数"},
    {"減少率"},
    {"風向き"},
    {"風の強さ"},
    {"風揺れの速さ"},
    {"風揺れ戻り量"},
    {"2つ目風向き"},
    {"2つ目風の強さ"},
    {"2つ目風揺れの速さ"},
    {"2つ目風揺れ戻り量"},
    {"debugParam"},
};
constexpr RangeFloat kFxWindComputeParameterRangeFloats[] = {
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
    {kLowestFloat, kHighestFloat, 0.001f},
};
constexpr RangeVector3 kFxWindComputeParameterRangeVector3s[] = {
    {{kLowestFloat, kLowestFloat, kLowestFloat, kLowestFloat}, {kHighestFloat, kHighestFloat, kHighestFloat, kHighestFloat}, {0.001f, 0.001f, 0.001f, 0.001f}},
    {{kLowestFloat, kLowestFloat, kLowestFloat, kLowestFloat}, {kHighestFloat, kHighestFloat, kHighestFloat, kHighestFloat}, {0.001f, 0.001f, 0.001f, 0.001f}},
};
constexpr RflAttribute kFxWindComputeParameterAttributeEntries[] = {
    {"Caption", {&kFxWindComputeParameterCaptions[0], &kCaptionAttributeRecord}},
    {"Caption", {&kFxWindComputeParameterCaptions[1], &kCaptionAttributeRecord}},
    {"Caption", {&kFxWindComputeParameterCaptions[2], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxWindComputeParameterRangeFloats[0], &kRangeFloatRecord}},
    {"Caption", {&kFxWindComputeParameterCaptions[3], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxWindComputeParameterRangeFloats[1], &kRangeFloatRecord}},
    {"Caption", {&kFxWindComputeParameterCaptions[4], &kCaptionAttributeRecord}},
    {"RangeVector3", {&kFxWindComputeParameterRangeVector3s[0], &kRangeVector3Record}},
    {"Caption", {&kFxWindComputeParameterCaptions[5], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxWindComputeParameterRangeFloats[2], &kRangeFloatRecord}},
    {"Caption", {&kFxWindComputeParameterCaptions[6], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxWindComputeParameterRangeFloats[3], &kRangeFloatRecord}},
    {"Caption", {&kFxWindComputeParameterCaptions[7], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxWindComputeParameterRangeFloats[4], &kRangeFloatRecord}},
    {"Caption", {&kFxWindComputeParameterCaptions[8], &kCaptionAttributeRecord}},
    {"RangeVector3", {&kFxWindComputeParameterRangeVector3s[1], &kRangeVector3Record}},
    {"Caption", {&kFxWindComputeParameterCaptions[9], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxWindComputeParameterRangeFloats[5], &kRangeFloatRecord}},
    {"Caption", {&kFxWindComputeParameterCaptions[10], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxWindComputeParameterRangeFloats[6], &kRangeFloatRecord}},
    {"Caption", {&kFxWindComputeParameterCaptions[11], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxWindComputeParameterRangeFloats[7], &kRangeFloatRecord}},
    {"Caption", {&kFxWindComputeParameterCaptions[12], &kCaptionAttributeRecord}},
};
constexpr RflAttributeList kFxWindComputeParameterAttributes[] = {
    {&kFxWindComputeParameterAttributeEntries[0], 1},
    {&kFxWindComputeParameterAttributeEntries[1], 1},
    {&kFxWindComputeParameterAttributeEntries[2], 2},
    {&kFxWindComputeParameterAttributeEntries[4], 2},
    {&kFxWindComputeParameterAttributeEntries[6], 2},
    {&kFxWindComputeParameterAttributeEntries[8], 2},
    {&kFxWindComputeParameterAttributeEntries[10], 2},
    {&kFxWindComputeParameterAttributeEntries[12], 2},
    {&kFxWindComputeParameterAttributeEntries[14], 2},
    {&kFxWindComputeParameterAttributeEntries[16], 2},
    {&kFxWindComputeParameterAttributeEntries[18], 2},
    {&kFxWindComputeParameterAttributeEntries[20], 2},
    {&kFxWindComputeParameterAttributeEntries[22], 1},
};
constexpr RflMemberRecord kFxWindComputeParameterMembers[] = {
    {"enable", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxWindComputeParameter, enable), &kFxWindComputeParameterAttributes[0]},
    {"update", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxWindComputeParameter, update), &kFxWindComputeParameterAttributes[1]},
    {"timeScale", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxWindComputeParameter, timeScale), &kFxWindComputeParameterAttributes[2]},
    {"decreaseRate", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxWindComputeParameter, decreaseRate), &kFxWindComputeParameterAttributes[3]},
    {"globalWind", nullptr, nullptr, RflType::kVector3, 0, 0, 0x0, offsetof(FxWindComputeParameter, globalWind), &kFxWindComputeParameterAttributes[4]},
    {"globalWindPower", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxWindComputeParameter, globalWindPower), &kFxWindComputeParameterAttributes[5]},
    {"globalWindSpeed", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxWindComputeParameter, globalWindSpeed), &kFxWindComputeParameterAttributes[6]},
    {"globalWindOffset", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxWindComputeParameter, globalWindOffset), &kFxWindComputeParameterAttributes[7]},
    {"globalSecondWind", nullptr, nullptr, RflType::kVector3, 0, 0, 0x0, offsetof(FxWindComputeParameter, globalSecondWind), &kFxWindComputeParameterAttributes[8]},
    {"globalSecondWindPower", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxWindComputeParameter, globalSecondWindPower), &kFxWindComputeParameterAttributes[9]},
    {"globalSecondWindSpeed", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxWindComputeParameter, globalSecondWindSpeed), &kFxWindComputeParameterAttributes[10]},
    {"globalSecondWindOffset", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxWindComputeParameter, globalSecondWindOffset), &kFxWindComputeParameterAttributes[11]},
    {"debugParam", &kFxWindComputeDebugParameterRecord, nullptr, RflType::kStruct, 0, 0, 0x0, offsetof(FxWindComputeParameter, debugParam), &kFxWindComputeParameterAttributes[12]},
};
constexpr RflTypeRecord kFxWindComputeParameterRecord{"FxWindComputeParameter", nullptr, sizeof(FxWindComputeParameter), nullptr, 0, kFxWindComputeParameterMembers, 13, nullptr, nullptr};

constexpr CaptionAttribute kFxInteractionDebugParameterCaptions[] = {
    {"衝突バッファ表示有効"},
    {"衝突空間表示有効"},
    {"空間表示する閾値"},
};
constexpr RangeFloat kFxInteractionDebugParameterRangeFloats[] = {
    {0.0f, 1000.0f, 0.1f},
};
constexpr RflAttribute kFxInteractionDebugParameterAttributeEntries[] = {
    {"Caption", {&kFxInteractionDebugParameterCaptions[0], &kCaptionAttributeRecord}},
    {"Caption", {&kFxInteractionDebugParameterCaptions[1], &kCaptionAttributeRecord}},
    {"Caption", {&kFxInteractionDebugParameterCaptions[2], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxInteractionDebugParameterRangeFloats[0], &kRangeFloatRecord}},
};
constexpr RflAttributeList kFxInteractionDebugParameterAttributes[] = {
    {&kFxInteractionDebugParameterAttributeEntries[0], 1},
    {&kFxInteractionDebugParameterAttributeEntries[1], 1},
    {&kFxInteractionDebugParameterAttributeEntries[2], 2},
};
constexpr RflMemberRecord kFxInteractionDebugParameterMembers[] = {
    {"enable", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxInteractionDebugParameter, enable), &kFxInteractionDebugParameterAttributes[0]},
    {"collisionEnable", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxInteractionDebugParameter, collisionEnable), &kFxInteractionDebugParameterAttributes[1]},
    {"threshold", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxInteractionDebugParameter, threshold), &kFxInteractionDebugParameterAttributes[2]},
};
constexpr RflTypeRecord kFxInteractionDebugParameterRecord{"FxInteractionDebugParameter", nullptr, sizeof(FxInteractionDebugParameter), nullptr, 0, kFxInteractionDebugParameterMembers, 3, nullptr, nullptr};

constexpr CaptionAttribute kFxInteractionParameterCaptions[] = {
    {"衝突有効"},
    {"強度係数"},
    {"減少値"},
    {"時間係数"},
    {"debug"},
};
constexpr RangeFloat kFxInteractionParameterRangeFloats[] = {
    {0.0f, 16.0f, 0.01f},
    {0.0f, 10.0f, 0.01f},
    {0.0f, 2.0f, 0.01f},
};
constexpr RflAttribute kFxInteractionParameterAttributeEntries[] = {
    {"Caption", {&kFxInteractionParameterCaptions[0], &kCaptionAttributeRecord}},
    {"Caption", {&kFxInteractionParameterCaptions[1], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxInteractionParameterRangeFloats[0], &kRangeFloatRecord}},
    {"Caption", {&kFxInteractionParameterCaptions[2], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxInteractionParameterRangeFloats[1], &kRangeFloatRecord}},
    {"Caption", {&kFxInteractionParameterCaptions[3], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxInteractionParameterRangeFloats[2], &kRangeFloatRecord}},
    {"Caption", {&kFxInteractionParameterCaptions[4], &kCaptionAttributeRecord}},
};
constexpr RflAttributeList kFxInteractionParameterAttributes[] = {
    {&kFxInteractionParameterAttributeEntries[0], 1},
    {&kFxInteractionParameterAttributeEntries[1], 2},
    {&kFxInteractionParameterAttributeEntries[3], 2},
    {&kFxInteractionParameterAttributeEntries[5], 2},
    {&kFxInteractionParameterAttributeEntries[7], 1},
};
constexpr RflMemberRecord kFxInteractionParameterMembers[] = {
    {"enable", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxInteractionParameter, enable), &kFxInteractionParameterAttributes[0]},
    {"power", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxInteractionParameter, power), &kFxInteractionParameterAttributes[1]},
    {"decrease", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxInteractionParameter, decrease), &kFxInteractionParameterAttributes[2]},
    {"timeScale", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxInteractionParameter, timeScale), &kFxInteractionParameterAttributes[3]},
    {"debug", &kFxInteractionDebugParameterRecord, nullptr, RflType::kStruct, 0, 0, 0x0, offsetof(FxInteractionParameter, debug), &kFxInteractionParameterAttributes[4]},
};
constexpr RflTypeRecord kFxInteractionParameterRecord{"FxInteractionParameter", nullptr, sizeof(FxInteractionParameter), nullptr, 0, kFxInteractionParameterMembers, 5, nullptr, nullptr};

constexpr CaptionAttribute kFxGpuEnvironmentParameterCaptions[] = {
    {"衝突設定"},
};
constexpr RflAttribute kFxGpuEnvironmentParameterAttributeEntries[] = {
    {"Caption", {&kFxGpuEnvironmentParameterCaptions[0], &kCaptionAttributeRecord}},
};
constexpr RflAttributeList kFxGpuEnvironmentParameterAttributes[] = {
    {&kFxGpuEnvironmentParameterAttributeEntries[0], 1},
};
constexpr RflMemberRecord kFxGpuEnvironmentParameterMembers[] = {
    {"interaction", &kFxInteractionParameterRecord, nullptr, RflType::kStruct, 0, 0, 0x0, offsetof(FxGpuEnvironmentParameter, interaction), &kFxGpuEnvironmentParameterAttributes[0]},
};
constexpr RflTypeRecord kFxGpuEnvironmentParameterRecord{"FxGpuEnvironmentParameter", nullptr, sizeof(FxGpuEnvironmentParameter), nullptr, 0, kFxGpuEnvironmentParameterMembers, 1, nullptr, nullptr};

constexpr CaptionAttribute kFxTerrainMaterialBlendingParameterCaptions[] = {
    {"ブレンドを有効"},
    {"ブレンドオフセット"},
    {"ブレンド幅"},
    {"ブレンド強度"},
    {"ハイトブレンド強度"},
};
constexpr RangeFloat kFxTerrainMaterialBlendingParameterRangeFloats[] = {
    {0.0f, 1.0f, 0.001f},
    {0.0f, 1.0f, 0.001f},
    {0.0f, 10.0f, 0.001f},
    {0.0f, 1.0f, 0.001f},
};
constexpr RflAttribute kFxTerrainMaterialBlendingParameterAttributeEntries[] = {
    {"Caption", {&kFxTerrainMaterialBlendingParameterCaptions[0], &kCaptionAttributeRecord}},
    {"Caption", {&kFxTerrainMaterialBlendingParameterCaptions[1], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxTerrainMaterialBlendingParameterRangeFloats[0], &kRangeFloatRecord}},
    {"Caption", {&kFxTerrainMaterialBlendingParameterCaptions[2], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxTerrainMaterialBlendingParameterRangeFloats[1], &kRangeFloatRecord}},
    {"Caption", {&kFxTerrainMaterialBlendingParameterCaptions[3], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxTerrainMaterialBlendingParameterRangeFloats[2], &kRangeFloatRecord}},
    {"Caption", {&kFxTerrainMaterialBlendingParameterCaptions[4], &kCaptionAttributeRecord}},
    {"RangeFloat", {&kFxTerrainMaterialBlendingParameterRangeFloats[3], &kRangeFloatRecord}},
};
constexpr RflAttributeList kFxTerrainMaterialBlendingParameterAttributes[] = {
    {&kFxTerrainMaterialBlendingParameterAttributeEntries[0], 1},
    {&kFxTerrainMaterialBlendingParameterAttributeEntries[1], 2},
    {&kFxTerrainMaterialBlendingParameterAttributeEntries[3], 2},
    {&kFxTerrainMaterialBlendingParameterAttributeEntries[5], 2},
    {&kFxTerrainMaterialBlendingParameterAttributeEntries[7], 2},
};
constexpr RflMemberRecord kFxTerrainMaterialBlendingParameterMembers[] = {
    {"enable", nullptr, nullptr, RflType::kBool, 0, 0, 0x0, offsetof(FxTerrainMaterialBlendingParameter, enable), &kFxTerrainMaterialBlendingParameterAttributes[0]},
    {"blendOffset", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxTerrainMaterialBlendingParameter, blendOffset), &kFxTerrainMaterialBlendingParameterAttributes[1]},
    {"blendLength", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxTerrainMaterialBlendingParameter, blendLength), &kFxTerrainMaterialBlendingParameterAttributes[2]},
    {"blendPower", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxTerrainMaterialBlendingParameter, blendPower), &kFxTerrainMaterialBlendingParameterAttributes[3]},
    {"blendHightPower", nullptr, nullptr, RflType::kFloat, 0, 0, 0x0, offsetof(FxTerrainMaterialBlendingParameter, blendHightPower), &kFxTerrainMaterialBlendingParameterAttributes[4]},
};
constexpr RflTypeRecord kFxTerrainMaterialBlendingParameterRecord{"FxTerrainMaterialBlendingParameter", nullptr, sizeof(FxTerrainMaterialBlendingParameter), nullptr, 0, kFxTerrainMaterialBlendingParameterMembers, 5, nullptr, nullptr};

void ConstructDebugScreenOption(void* object, qel::fnd::IAllocator*) { new (object) DebugScreenOption(); }
void ConstructGlobalUserParamOption(void* object, qel::fnd::IAllocator*) { new (object) GlobalUserParamOption(); }
void ConstructFxRenderOption(void* object, qel::fnd::IAllocator*) { new (object) FxRenderOption(); }
void ConstructFxSGGIParameter(void* object, qel::fnd::IAllocator*) { new (object) FxSGGIParameter(); }
void ConstructFxRLRParameter(void* object, qel::fnd::IAllocator*) { new (object) FxRLRParameter(); }
void ConstructFxPlanarReflectionParameter(void* object, qel::fnd::IAllocator*) { new (object) FxPlanarReflectionParameter(); }
void ConstructFxBloomParameter(void* object, qel::fnd::IAllocator*) { new (object) FxBloomParameter(); }
void ConstructFxManualExposureParameter(void* object, qel::fnd::IAllocator*) { new (object) FxManualExposureParameter(); }
void ConstructFxAutoExposureParameter(void* object, qel::fnd::IAllocator*) { new (object) FxAutoExposureParameter(); }
void ConstructFxCameraControlParameter(void* object, qel::fnd::IAllocator*) { new (object) FxCameraControlParameter(); }
void ConstructFxToneMapParameterFilmic(void* object, qel::fnd::IAllocator*) { new (object) FxToneMapParameterFilmic(); }
void ConstructFxToneMapParameterGT(void* object, qel::fnd::IAllocator*) { new (object) FxToneMapParameterGT(); }
void ConstructFxToneMapParameter(void* object, qel::fnd::IAllocator*) { new (object) FxToneMapParameter(); }
void ConstructFxColorContrastParameter(void* object, qel::fnd::IAllocator*) { new (object) FxColorContrastParameter(); }
void ConstructFxLightScatteringParameter(void* object, qel::fnd::IAllocator*) { new (object) FxLightScatteringParameter(); }
void ConstructFxDOFParameter(void* object, qel::fnd::IAllocator*) { new (object) FxDOFParameter(); }
void ConstructFxShadowMapParameter(void* object, qel::fnd::IAllocator*) { new (object) FxShadowMapParameter(); }
void ConstructFxSSAO_Parameter(void* object, qel::fnd::IAllocator*) { new (object) FxSSAO_Parameter(); }
void ConstructFxHBAO_Parameter(void* object, qel::fnd::IAllocator*) { new (object) FxHBAO_Parameter(); }
void ConstructFxSSS_Parameter(void* object, qel::fnd::IAllocator*) { new (object) FxSSS_Parameter(); }
void ConstructFxSSAOParameter(void* object, qel::fnd::IAllocator*) { new (object) FxSSAOParameter(); }
void ConstructFxSHLightFieldParameter(void* object, qel::fnd::IAllocator*) { new (object) FxSHLightFieldParameter(); }
void ConstructFxScreenBlurParameter(void* object, qel::fnd::IAllocator*) { new (object) FxScreenBlurParameter(); }
void ConstructFxOcclusionCapsuleParameter(void* object, qel::fnd::IAllocator*) { new (object) FxOcclusionCapsuleParameter(); }
void ConstructFxEffectParameter(void* object, qel::fnd::IAllocator*) { new (object) FxEffectParameter(); }
void ConstructFxScreenSpaceGodrayParameter(void* object, qel::fnd::IAllocator*) { new (object) FxScreenSpaceGodrayParameter(); }
void ConstructFxGodrayParameter(void* object, qel::fnd::IAllocator*) { new (object) FxGodrayParameter(); }
void ConstructFxHeatHazeParameter(void* object, qel::fnd::IAllocator*) { new (object) FxHeatHazeParameter(); }
void ConstructFxSunPosAngle(void* object, qel::fnd::IAllocator*) { new (object) FxSunPosAngle(); }
void ConstructFxSunPosEarth(void* object, qel::fnd::IAllocator*) { new (object) FxSunPosEarth(); }
void ConstructFxSun(void* object, qel::fnd::IAllocator*) { new (object) FxSun(); }
void ConstructFxBrunetonSkyNight(void* object, qel::fnd::IAllocator*) { new (object) FxBrunetonSkyNight(); }
void ConstructFxBrunetonSky(void* object, qel::fnd::IAllocator*) { new (object) FxBrunetonSky(); }
void ConstructFxCloudBlendParameter(void* object, qel::fnd::IAllocator*) { new (object) FxCloudBlendParameter(); }
void ConstructFxCloudParameter(void* object, qel::fnd::IAllocator*) { new (object) FxCloudParameter(); }
void ConstructFxCrepuscularRay(void* object, qel::fnd::IAllocator*) { new (object) FxCrepuscularRay(); }
void ConstructFxManualHeightFog(void* object, qel::fnd::IAllocator*) { new (object) FxManualHeightFog(); }
void ConstructFxHeightFog(void* object, qel::fnd::IAllocator*) { new (object) FxHeightFog(); }
void ConstructFxAtmosphereParameter(void* object, qel::fnd::IAllocator*) { new (object) FxAtmosphereParameter(); }
void ConstructFxSceneEnvironmentParameter(void* object, qel::fnd::IAllocator*) { new (object) FxSceneEnvironmentParameter(); }
void ConstructFxTAAParameter(void* object, qel::fnd::IAllocator*) { new (object) FxTAAParameter(); }
void ConstructFxLODParameter(void* object, qel::fnd::IAllocator*) { new (object) FxLODParameter(); }
void ConstructFxDensityLodParameter(void* object, qel::fnd::IAllocator*) { new (object) FxDensityLodParameter(); }
void ConstructFxDensityDebugParameter(void* object, qel::fnd::IAllocator*) { new (object) FxDensityDebugParameter(); }
void ConstructFxDensityParameter(void* object, qel::fnd::IAllocator*) { new (object) FxDensityParameter(); }
void ConstructFxChromaticAberrationParameter(void* object, qel::fnd::IAllocator*) { new (object) FxChromaticAberrationParameter(); }
void ConstructFxVfImageCircleParameter(void* object, qel::fnd::IAllocator*) { new (object) FxVfImageCircleParameter(); }
void ConstructFxVfLineParameter(void* object, qel::fnd::IAllocator*) { new (object) FxVfLineParameter(); }
void ConstructFxVfDepthParameter(void* object, qel::fnd::IAllocator*) { new (object) FxVfDepthParameter(); }
void ConstructFxVignetteParameter(void* object, qel::fnd::IAllocator*) { new (object) FxVignetteParameter(); }
void ConstructFxColorAccessibilityFilterParameter(void* object, qel::fnd::IAllocator*) { new (object) FxColorAccessibilityFilterParameter(); }
void ConstructVadrelFxParameter(void* object, qel::fnd::IAllocator*) { new (object) VadrelFxParameter(); }
void ConstructFxRenderTargetSetting(void* object, qel::fnd::IAllocator*) { new (object) FxRenderTargetSetting(); }
void ConstructFxAntiAliasing(void* object, qel::fnd::IAllocator*) { new (object) FxAntiAliasing(); }
void ConstructFxDetailParameter(void* object, qel::fnd::IAllocator*) { new (object) FxDetailParameter(); }
void ConstructVadrelFxSceneConfig(void* object, qel::fnd::IAllocator*) { new (object) VadrelFxSceneConfig(); }
void ConstructStageCommonParameter(void* object, qel::fnd::IAllocator*) { new (object) StageCommonParameter(); }
void ConstructStageCameraParameter(void* object, qel::fnd::IAllocator*) { new (object) StageCameraParameter(); }
void ConstructStageTerrainPrecisionParameter(void* object, qel::fnd::IAllocator*) { new (object) StageTerrainPrecisionParameter(); }
void ConstructStageTerrainMaterialParameter(void* object, qel::fnd::IAllocator*) { new (object) StageTerrainMaterialParameter(); }
void ConstructStageTerrainParameter(void* object, qel::fnd::IAllocator*) { new (object) StageTerrainParameter(); }
void ConstructStageConfig(void* object, qel::fnd::IAllocator*) { new (object) StageConfig(); }
void ConstructVadrelFxSceneData(void* object, qel::fnd::IAllocator*) { new (object) VadrelFxSceneData(); }
void ConstructFxPlanarProjectionShadowParameter(void* object, qel::fnd::IAllocator*) { new (object) FxPlanarProjectionShadowParameter(); }
void ConstructFxShadowHeightMapParameter(void* object, qel::fnd::IAllocator*) { new (object) FxShadowHeightMapParameter(); }
void ConstructFxHeightMapParameter(void* object, qel::fnd::IAllocator*) { new (object) FxHeightMapParameter(); }
void ConstructFxDirectionalRadialBlurParameter(void* object, qel::fnd::IAllocator*) { new (object) FxDirectionalRadialBlurParameter(); }
void ConstructFxFXAAParameter(void* object, qel::fnd::IAllocator*) { new (object) FxFXAAParameter(); }
void ConstructFxSMAAParameter(void* object, qel::fnd::IAllocator*) { new (object) FxSMAAParameter(); }
void ConstructFxDynamicResolutionParameter(void* object, qel::fnd::IAllocator*) { new (object) FxDynamicResolutionParameter(); }
void ConstructFxCloudShadowParameter(void* object, qel::fnd::IAllocator*) { new (object) FxCloudShadowParameter(); }
void ConstructFxDistanceFogParameter(void* object, qel::fnd::IAllocator*) { new (object) FxDistanceFogParameter(); }
void ConstructFxHeightFogParameter(void* object, qel::fnd::IAllocator*) { new (object) FxHeightFogParameter(); }
void ConstructFxFogParameter(void* object, qel::fnd::IAllocator*) { new (object) FxFogParameter(); }
void ConstructFxDensityWindParameter(void* object, qel::fnd::IAllocator*) { new (object) FxDensityWindParameter(); }
void ConstructFxWindComputeDebugParameter(void* object, qel::fnd::IAllocator*) { new (object) FxWindComputeDebugParameter(); }
void ConstructFxWindComputeParameter(void* object, qel::fnd::IAllocator*) { new (object) FxWindComputeParameter(); }
void ConstructFxInteractionDebugParameter(void* object, qel::fnd::IAllocator*) { new (object) FxInteractionDebugParameter(); }
void ConstructFxInteractionParameter(void* object, qel::fnd::IAllocator*) { new (object) FxInteractionParameter(); }
void ConstructFxGpuEnvironmentParameter(void* object, qel::fnd::IAllocator*) { new (object) FxGpuEnvironmentParameter(); }
void ConstructFxTerrainMaterialBlendingParameter(void* object, qel::fnd::IAllocator*) { new (object) FxTerrainMaterialBlendingParameter(); }

constexpr RflTypeInfo kDebugScreenOptionInfo{"DebugScreenOption", "DebugScreenOption", &ConstructDebugScreenOption, nullptr, nullptr, sizeof(DebugScreenOption)};
const RflClassRegistration gDebugScreenOptionRegistration(kDebugScreenOptionRecord, kDebugScreenOptionInfo);
constexpr RflTypeInfo kGlobalUserParamOptionInfo{"GlobalUserParamOption", "GlobalUserParamOption", &ConstructGlobalUserParamOption, nullptr, nullptr, sizeof(GlobalUserParamOption)};
const RflClassRegistration gGlobalUserParamOptionRegistration(kGlobalUserParamOptionRecord, kGlobalUserParamOptionInfo);
constexpr RflTypeInfo kFxRenderOptionInfo{"FxRenderOption", "FxRenderOption", &ConstructFxRenderOption, nullptr, nullptr, sizeof(FxRenderOption)};
const RflClassRegistration gFxRenderOptionRegistration(kFxRenderOptionRecord, kFxRenderOptionInfo);
constexpr RflTypeInfo kFxSGGIParameterInfo{"FxSGGIParameter", "FxSGGIParameter", &ConstructFxSGGIParameter, nullptr, nullptr, sizeof(FxSGGIParameter)};
const RflClassRegistration gFxSGGIParameterRegistration(kFxSGGIParameterRecord, kFxSGGIParameterInfo);
constexpr RflTypeInfo kFxRLRParameterInfo{"FxRLRParameter", "FxRLRParameter", &ConstructFxRLRParameter, nullptr, nullptr, sizeof(FxRLRParameter)};
const RflClassRegistration gFxRLRParameterRegistration(kFxRLRParameterRecord, kFxRLRParameterInfo);
constexpr RflTypeInfo kFxPlanarReflectionParameterInfo{"FxPlanarReflectionParameter", "FxPlanarReflectionParameter", &ConstructFxPlanarReflectionParameter, nullptr, nullptr, sizeof(FxPlanarReflectionParameter)};
const RflClassRegistration gFxPlanarReflectionParameterRegistration(kFxPlanarReflectionParameterRecord, kFxPlanarReflectionParameterInfo);
constexpr RflTypeInfo kFxBloomParameterInfo{"FxBloomParameter", "FxBloomParameter", &ConstructFxBloomParameter, nullptr, nullptr, sizeof(FxBloomParameter)};
const RflClassRegistration gFxBloomParameterRegistration(kFxBloomParameterRecord, kFxBloomParameterInfo);
constexpr RflTypeInfo kFxManualExposureParameterInfo{"FxManualExposureParameter", "FxManualExposureParameter", &ConstructFxManualExposureParameter, nullptr, nullptr, sizeof(FxManualExposureParameter)};
const RflClassRegistration gFxManualExposureParameterRegistration(kFxManualExposureParameterRecord, kFxManualExposureParameterInfo);
constexpr RflTypeInfo kFxAutoExposureParameterInfo{"FxAutoExposureParameter", "FxAutoExposureParameter", &ConstructFxAutoExposureParameter, nullptr, nullptr, sizeof(FxAutoExposureParameter)};
const RflClassRegistration gFxAutoExposureParameterRegistration(kFxAutoExposureParameterRecord, kFxAutoExposureParameterInfo);
constexpr RflTypeInfo kFxCameraControlParameterInfo{"FxCameraControlParameter", "FxCameraControlParameter", &ConstructFxCameraControlParameter, nullptr, nullptr, sizeof(FxCameraControlParameter)};
const RflClassRegistration gFxCameraControlParameterRegistration(kFxCameraControlParameterRecord, kFxCameraControlParameterInfo);
constexpr RflTypeInfo kFxToneMapParameterFilmicInfo{"FxToneMapParameterFilmic", "FxToneMapParameterFilmic", &ConstructFxToneMapParameterFilmic, nullptr, nullptr, sizeof(FxToneMapParameterFilmic)};
const RflClassRegistration gFxToneMapParameterFilmicRegistration(kFxToneMapParameterFilmicRecord, kFxToneMapParameterFilmicInfo);
constexpr RflTypeInfo kFxToneMapParameterGTInfo{"FxToneMapParameterGT", "FxToneMapParameterGT", &ConstructFxToneMapParameterGT, nullptr, nullptr, sizeof(FxToneMapParameterGT)};
const RflClassRegistration gFxToneMapParameterGTRegistration(kFxToneMapParameterGTRecord, kFxToneMapParameterGTInfo);
constexpr RflTypeInfo kFxToneMapParameterInfo{"FxToneMapParameter", "FxToneMapParameter", &ConstructFxToneMapParameter, nullptr, nullptr, sizeof(FxToneMapParameter)};
const RflClassRegistration gFxToneMapParameterRegistration(kFxToneMapParameterRecord, kFxToneMapParameterInfo);
constexpr RflTypeInfo kFxColorContrastParameterInfo{"FxColorContrastParameter", "FxColorContrastParameter", &ConstructFxColorContrastParameter, nullptr, nullptr, sizeof(FxColorContrastParameter)};
const RflClassRegistration gFxColorContrastParameterRegistration(kFxColorContrastParameterRecord, kFxColorContrastParameterInfo);
constexpr RflTypeInfo kFxLightScatteringParameterInfo{"FxLightScatteringParameter", "FxLightScatteringParameter", &ConstructFxLightScatteringParameter, nullptr, nullptr, sizeof(FxLightScatteringParameter)};
const RflClassRegistration gFxLightScatteringParameterRegistration(kFxLightScatteringParameterRecord, kFxLightScatteringParameterInfo);
constexpr RflTypeInfo kFxDOFParameterInfo{"FxDOFParameter", "FxDOFParameter", &ConstructFxDOFParameter, nullptr, nullptr, sizeof(FxDOFParameter)};
const RflClassRegistration gFxDOFParameterRegistration(kFxDOFParameterRecord, kFxDOFParameterInfo);
constexpr RflTypeInfo kFxShadowMapParameterInfo{"FxShadowMapParameter", "FxShadowMapParameter", &ConstructFxShadowMapParameter, nullptr, nullptr, sizeof(FxShadowMapParameter)};
const RflClassRegistration gFxShadowMapParameterRegistration(kFxShadowMapParameterRecord, kFxShadowMapParameterInfo);
constexpr RflTypeInfo kFxSSAO_ParameterInfo{"FxSSAO_Parameter", "FxSSAO_Parameter", &ConstructFxSSAO_Parameter, nullptr, nullptr, sizeof(FxSSAO_Parameter)};
const RflClassRegistration gFxSSAO_ParameterRegistration(kFxSSAO_ParameterRecord, kFxSSAO_ParameterInfo);
constexpr RflTypeInfo kFxHBAO_ParameterInfo{"FxHBAO_Parameter", "FxHBAO_Parameter", &ConstructFxHBAO_Parameter, nullptr, nullptr, sizeof(FxHBAO_Parameter)};
const RflClassRegistration gFxHBAO_ParameterRegistration(kFxHBAO_ParameterRecord, kFxHBAO_ParameterInfo);
constexpr RflTypeInfo kFxSSS_ParameterInfo{"FxSSS_Parameter", "FxSSS_Parameter", &ConstructFxSSS_Parameter, nullptr, nullptr, sizeof(FxSSS_Parameter)};
const RflClassRegistration gFxSSS_ParameterRegistration(kFxSSS_ParameterRecord, kFxSSS_ParameterInfo);
constexpr RflTypeInfo kFxSSAOParameterInfo{"FxSSAOParameter", "FxSSAOParameter", &ConstructFxSSAOParameter, nullptr, nullptr, sizeof(FxSSAOParameter)};
const RflClassRegistration gFxSSAOParameterRegistration(kFxSSAOParameterRecord, kFxSSAOParameterInfo);
constexpr RflTypeInfo kFxSHLightFieldParameterInfo{"FxSHLightFieldParameter", "FxSHLightFieldParameter", &ConstructFxSHLightFieldParameter, nullptr, nullptr, sizeof(FxSHLightFieldParameter)};
const RflClassRegistration gFxSHLightFieldParameterRegistration(kFxSHLightFieldParameterRecord, kFxSHLightFieldParameterInfo);
constexpr RflTypeInfo kFxScreenBlurParameterInfo{"FxScreenBlurParameter", "FxScreenBlurParameter", &ConstructFxScreenBlurParameter, nullptr, nullptr, sizeof(FxScreenBlurParameter)};
const RflClassRegistration gFxScreenBlurParameterRegistration(kFxScreenBlurParameterRecord, kFxScreenBlurParameterInfo);
constexpr RflTypeInfo kFxOcclusionCapsuleParameterInfo{"FxOcclusionCapsuleParameter", "FxOcclusionCapsuleParameter", &ConstructFxOcclusionCapsuleParameter, nullptr, nullptr, sizeof(FxOcclusionCapsuleParameter)};
const RflClassRegistration gFxOcclusionCapsuleParameterRegistration(kFxOcclusionCapsuleParameterRecord, kFxOcclusionCapsuleParameterInfo);
constexpr RflTypeInfo kFxEffectParameterInfo{"FxEffectParameter", "FxEffectParameter", &ConstructFxEffectParameter, nullptr, nullptr, sizeof(FxEffectParameter)};
const RflClassRegistration gFxEffectParameterRegistration(kFxEffectParameterRecord, kFxEffectParameterInfo);
constexpr RflTypeInfo kFxScreenSpaceGodrayParameterInfo{"FxScreenSpaceGodrayParameter", "FxScreenSpaceGodrayParameter", &ConstructFxScreenSpaceGodrayParameter, nullptr, nullptr, sizeof(FxScreenSpaceGodrayParameter)};
const RflClassRegistration gFxScreenSpaceGodrayParameterRegistration(kFxScreenSpaceGodrayParameterRecord, kFxScreenSpaceGodrayParameterInfo);
constexpr RflTypeInfo kFxGodrayParameterInfo{"FxGodrayParameter", "FxGodrayParameter", &ConstructFxGodrayParameter, nullptr, nullptr, sizeof(FxGodrayParameter)};
const RflClassRegistration gFxGodrayParameterRegistration(kFxGodrayParameterRecord, kFxGodrayParameterInfo);
constexpr RflTypeInfo kFxHeatHazeParameterInfo{"FxHeatHazeParameter", "FxHeatHazeParameter", &ConstructFxHeatHazeParameter, nullptr, nullptr, sizeof(FxHeatHazeParameter)};
const RflClassRegistration gFxHeatHazeParameterRegistration(kFxHeatHazeParameterRecord, kFxHeatHazeParameterInfo);
constexpr RflTypeInfo kFxSunPosAngleInfo{"FxSunPosAngle", "FxSunPosAngle", &ConstructFxSunPosAngle, nullptr, nullptr, sizeof(FxSunPosAngle)};
const RflClassRegistration gFxSunPosAngleRegistration(kFxSunPosAngleRecord, kFxSunPosAngleInfo);
constexpr RflTypeInfo kFxSunPosEarthInfo{"FxSunPosEarth", "FxSunPosEarth", &ConstructFxSunPosEarth, nullptr, nullptr, sizeof(FxSunPosEarth)};
const RflClassRegistration gFxSunPosEarthRegistration(kFxSunPosEarthRecord, kFxSunPosEarthInfo);
constexpr RflTypeInfo kFxSunInfo{"FxSun", "FxSun", &ConstructFxSun, nullptr, nullptr, sizeof(FxSun)};
const RflClassRegistration gFxSunRegistration(kFxSunRecord, kFxSunInfo);
constexpr RflTypeInfo kFxBrunetonSkyNightInfo{"FxBrunetonSkyNight", "FxBrunetonSkyNight", &ConstructFxBrunetonSkyNight, nullptr, nullptr, sizeof(FxBrunetonSkyNight)};
const RflClassRegistration gFxBrunetonSkyNightRegistration(kFxBrunetonSkyNightRecord, kFxBrunetonSkyNightInfo);
constexpr RflTypeInfo kFxBrunetonSkyInfo{"FxBrunetonSky", "FxBrunetonSky", &ConstructFxBrunetonSky, nullptr, nullptr, sizeof(FxBrunetonSky)};
const RflClassRegistration gFxBrunetonSkyRegistration(kFxBrunetonSkyRecord, kFxBrunetonSkyInfo);
constexpr RflTypeInfo kFxCloudBlendParameterInfo{"FxCloudBlendParameter", "FxCloudBlendParameter", &ConstructFxCloudBlendParameter, nullptr, nullptr, sizeof(FxCloudBlendParameter)};
const RflClassRegistration gFxCloudBlendParameterRegistration(kFxCloudBlendParameterRecord, kFxCloudBlendParameterInfo);
constexpr RflTypeInfo kFxCloudParameterInfo{"FxCloudParameter", "FxCloudParameter", &ConstructFxCloudParameter, nullptr, nullptr, sizeof(FxCloudParameter)};
const RflClassRegistration gFxCloudParameterRegistration(kFxCloudParameterRecord, kFxCloudParameterInfo);
constexpr RflTypeInfo kFxCrepuscularRayInfo{"FxCrepuscularRay", "FxCrepuscularRay", &ConstructFxCrepuscularRay, nullptr, nullptr, sizeof(FxCrepuscularRay)};
const RflClassRegistration gFxCrepuscularRayRegistration(kFxCrepuscularRayRecord, kFxCrepuscularRayInfo);
constexpr RflTypeInfo kFxManualHeightFogInfo{"FxManualHeightFog", "FxManualHeightFog", &ConstructFxManualHeightFog, nullptr, nullptr, sizeof(FxManualHeightFog)};
const RflClassRegistration gFxManualHeightFogRegistration(kFxManualHeightFogRecord, kFxManualHeightFogInfo);
constexpr RflTypeInfo kFxHeightFogInfo{"FxHeightFog", "FxHeightFog", &ConstructFxHeightFog, nullptr, nullptr, sizeof(FxHeightFog)};
const RflClassRegistration gFxHeightFogRegistration(kFxHeightFogRecord, kFxHeightFogInfo);
constexpr RflTypeInfo kFxAtmosphereParameterInfo{"FxAtmosphereParameter", "FxAtmosphereParameter", &ConstructFxAtmosphereParameter, nullptr, nullptr, sizeof(FxAtmosphereParameter)};
const RflClassRegistration gFxAtmosphereParameterRegistration(kFxAtmosphereParameterRecord, kFxAtmosphereParameterInfo);
constexpr RflTypeInfo kFxSceneEnvironmentParameterInfo{"FxSceneEnvironmentParameter", "FxSceneEnvironmentParameter", &ConstructFxSceneEnvironmentParameter, nullptr, nullptr, sizeof(FxSceneEnvironmentParameter)};
const RflClassRegistration gFxSceneEnvironmentParameterRegistration(kFxSceneEnvironmentParameterRecord, kFxSceneEnvironmentParameterInfo);
constexpr RflTypeInfo kFxTAAParameterInfo{"FxTAAParameter", "FxTAAParameter", &ConstructFxTAAParameter, nullptr, nullptr, sizeof(FxTAAParameter)};
const RflClassRegistration gFxTAAParameterRegistration(kFxTAAParameterRecord, kFxTAAParameterInfo);
constexpr RflTypeInfo kFxLODParameterInfo{"FxLODParameter", "FxLODParameter", &ConstructFxLODParameter, nullptr, nullptr, sizeof(FxLODParameter)};
const RflClassRegistration gFxLODParameterRegistration(kFxLODParameterRecord, kFxLODParameterInfo);
constexpr RflTypeInfo kFxDensityLodParameterInfo{"FxDensityLodParameter", "FxDensityLodParameter", &ConstructFxDensityLodParameter, nullptr, nullptr, sizeof(FxDensityLodParameter)};
const RflClassRegistration gFxDensityLodParameterRegistration(kFxDensityLodParameterRecord, kFxDensityLodParameterInfo);
constexpr RflTypeInfo kFxDensityDebugParameterInfo{"FxDensityDebugParameter", "FxDensityDebugParameter", &ConstructFxDensityDebugParameter, nullptr, nullptr, sizeof(FxDensityDebugParameter)};
const RflClassRegistration gFxDensityDebugParameterRegistration(kFxDensityDebugParameterRecord, kFxDensityDebugParameterInfo);
constexpr RflTypeInfo kFxDensityParameterInfo{"FxDensityParameter", "FxDensityParameter", &ConstructFxDensityParameter, nullptr, nullptr, sizeof(FxDensityParameter)};
const RflClassRegistration gFxDensityParameterRegistration(kFxDensityParameterRecord, kFxDensityParameterInfo);
constexpr RflTypeInfo kFxChromaticAberrationParameterInfo{"FxChromaticAberrationParameter", "FxChromaticAberrationParameter", &ConstructFxChromaticAberrationParameter, nullptr, nullptr, sizeof(FxChromaticAberrationParameter)};
const RflClassRegistration gFxChromaticAberrationParameterRegistration(kFxChromaticAberrationParameterRecord, kFxChromaticAberrationParameterInfo);
constexpr RflTypeInfo kFxVfImageCircleParameterInfo{"FxVfImageCircleParameter", "FxVfImageCircleParameter", &ConstructFxVfImageCircleParameter, nullptr, nullptr, sizeof(FxVfImageCircleParameter)};
const RflClassRegistration gFxVfImageCircleParameterRegistration(kFxVfImageCircleParameterRecord, kFxVfImageCircleParameterInfo);
constexpr RflTypeInfo kFxVfLineParameterInfo{"FxVfLineParameter", "FxVfLineParameter", &ConstructFxVfLineParameter, nullptr, nullptr, sizeof(FxVfLineParameter)};
const RflClassRegistration gFxVfLineParameterRegistration(kFxVfLineParameterRecord, kFxVfLineParameterInfo);
constexpr RflTypeInfo kFxVfDepthParameterInfo{"FxVfDepthParameter", "FxVfDepthParameter", &ConstructFxVfDepthParameter, nullptr, nullptr, sizeof(FxVfDepthParameter)};
const RflClassRegistration gFxVfDepthParameterRegistration(kFxVfDepthParameterRecord, kFxVfDepthParameterInfo);
constexpr RflTypeInfo kFxVignetteParameterInfo{"FxVignetteParameter", "FxVignetteParameter", &ConstructFxVignetteParameter, nullptr, nullptr, sizeof(FxVignetteParameter)};
const RflClassRegistration gFxVignetteParameterRegistration(kFxVignetteParameterRecord, kFxVignetteParameterInfo);
constexpr RflTypeInfo kFxColorAccessibilityFilterParameterInfo{"FxColorAccessibilityFilterParameter", "FxColorAccessibilityFilterParameter", &ConstructFxColorAccessibilityFilterParameter, nullptr, nullptr, sizeof(FxColorAccessibilityFilterParameter)};
const RflClassRegistration gFxColorAccessibilityFilterParameterRegistration(kFxColorAccessibilityFilterParameterRecord, kFxColorAccessibilityFilterParameterInfo);
constexpr RflTypeInfo kVadrelFxParameterInfo{"VadrelFxParameter", "VadrelFxParameter", &ConstructVadrelFxParameter, nullptr, nullptr, sizeof(VadrelFxParameter)};
const RflClassRegistration gVadrelFxParameterRegistration(kVadrelFxParameterRecord, kVadrelFxParameterInfo);
constexpr RflTypeInfo kFxRenderTargetSettingInfo{"FxRenderTargetSetting", "FxRenderTargetSetting", &ConstructFxRenderTargetSetting, nullptr, nullptr, sizeof(FxRenderTargetSetting)};
const RflClassRegistration gFxRenderTargetSettingRegistration(kFxRenderTargetSettingRecord, kFxRenderTargetSettingInfo);
constexpr RflTypeInfo kFxAntiAliasingInfo{"FxAntiAliasing", "FxAntiAliasing", &ConstructFxAntiAliasing, nullptr, nullptr, sizeof(FxAntiAliasing)};
const RflClassRegistration gFxAntiAliasingRegistration(kFxAntiAliasingRecord, kFxAntiAliasingInfo);
constexpr RflTypeInfo kFxDetailParameterInfo{"FxDetailParameter", "FxDetailParameter", &ConstructFxDetailParameter, nullptr, nullptr, sizeof(FxDetailParameter)};
const RflClassRegistration gFxDetailParameterRegistration(kFxDetailParameterRecord, kFxDetailParameterInfo);
constexpr RflTypeInfo kVadrelFxSceneConfigInfo{"VadrelFxSceneConfig", "VadrelFxSceneConfig", &ConstructVadrelFxSceneConfig, nullptr, nullptr, sizeof(VadrelFxSceneConfig)};
const RflClassRegistration gVadrelFxSceneConfigRegistration(kVadrelFxSceneConfigRecord, kVadrelFxSceneConfigInfo);
constexpr RflTypeInfo kStageCommonParameterInfo{"StageCommonParameter", "StageCommonParameter", &ConstructStageCommonParameter, nullptr, nullptr, sizeof(StageCommonParameter)};
const RflClassRegistration gStageCommonParameterRegistration(kStageCommonParameterRecord, kStageCommonParameterInfo);
constexpr RflTypeInfo kStageCameraParameterInfo{"StageCameraParameter", "StageCameraParameter", &ConstructStageCameraParameter, nullptr, nullptr, sizeof(StageCameraParameter)};
const RflClassRegistration gStageCameraParameterRegistration(kStageCameraParameterRecord, kStageCameraParameterInfo);
constexpr RflTypeInfo kStageTerrainPrecisionParameterInfo{"StageTerrainPrecisionParameter", "StageTerrainPrecisionParameter", &ConstructStageTerrainPrecisionParameter, nullptr, nullptr, sizeof(StageTerrainPrecisionParameter)};
const RflClassRegistration gStageTerrainPrecisionParameterRegistration(kStageTerrainPrecisionParameterRecord, kStageTerrainPrecisionParameterInfo);
constexpr RflTypeInfo kStageTerrainMaterialParameterInfo{"StageTerrainMaterialParameter", "StageTerrainMaterialParameter", &ConstructStageTerrainMaterialParameter, nullptr, nullptr, sizeof(StageTerrainMaterialParameter)};
const RflClassRegistration gStageTerrainMaterialParameterRegistration(kStageTerrainMaterialParameterRecord, kStageTerrainMaterialParameterInfo);
constexpr RflTypeInfo kStageTerrainParameterInfo{"StageTerrainParameter", "StageTerrainParameter", &ConstructStageTerrainParameter, nullptr, nullptr, sizeof(StageTerrainParameter)};
const RflClassRegistration gStageTerrainParameterRegistration(kStageTerrainParameterRecord, kStageTerrainParameterInfo);
constexpr RflTypeInfo kStageConfigInfo{"StageConfig", "StageConfig", &ConstructStageConfig, nullptr, nullptr, sizeof(StageConfig)};
const RflClassRegistration gStageConfigRegistration(kStageConfigRecord, kStageConfigInfo);
constexpr RflTypeInfo kVadrelFxSceneDataInfo{"VadrelFxSceneData", "VadrelFxSceneData", &ConstructVadrelFxSceneData, nullptr, nullptr, sizeof(VadrelFxSceneData)};
const RflClassRegistration gVadrelFxSceneDataRegistration(kVadrelFxSceneDataRecord, kVadrelFxSceneDataInfo);
constexpr RflTypeInfo kFxPlanarProjectionShadowParameterInfo{"FxPlanarProjectionShadowParameter", "FxPlanarProjectionShadowParameter", &ConstructFxPlanarProjectionShadowParameter, nullptr, nullptr, sizeof(FxPlanarProjectionShadowParameter)};
const RflClassRegistration gFxPlanarProjectionShadowParameterRegistration(kFxPlanarProjectionShadowParameterRecord, kFxPlanarProjectionShadowParameterInfo);
constexpr RflTypeInfo kFxShadowHeightMapParameterInfo{"FxShadowHeightMapParameter", "FxShadowHeightMapParameter", &ConstructFxShadowHeightMapParameter, nullptr, nullptr, sizeof(FxShadowHeightMapParameter)};
const RflClassRegistration gFxShadowHeightMapParameterRegistration(kFxShadowHeightMapParameterRecord, kFxShadowHeightMapParameterInfo);
constexpr RflTypeInfo kFxHeightMapParameterInfo{"FxHeightMapParameter", "FxHeightMapParameter", &ConstructFxHeightMapParameter, nullptr, nullptr, sizeof(FxHeightMapParameter)};
const RflClassRegistration gFxHeightMapParameterRegistration(kFxHeightMapParameterRecord, kFxHeightMapParameterInfo);
constexpr RflTypeInfo kFxDirectionalRadialBlurParameterInfo{"FxDirectionalRadialBlurParameter", "FxDirectionalRadialBlurParameter", &ConstructFxDirectionalRadialBlurParameter, nullptr, nullptr, sizeof(FxDirectionalRadialBlurParameter)};
const RflClassRegistration gFxDirectionalRadialBlurParameterRegistration(kFxDirectionalRadialBlurParameterRecord, kFxDirectionalRadialBlurParameterInfo);
constexpr RflTypeInfo kFxFXAAParameterInfo{"FxFXAAParameter", "FxFXAAParameter", &ConstructFxFXAAParameter, nullptr, nullptr, sizeof(FxFXAAParameter)};
const RflClassRegistration gFxFXAAParameterRegistration(kFxFXAAParameterRecord, kFxFXAAParameterInfo);
constexpr RflTypeInfo kFxSMAAParameterInfo{"FxSMAAParameter", "FxSMAAParameter", &ConstructFxSMAAParameter, nullptr, nullptr, sizeof(FxSMAAParameter)};
const RflClassRegistration gFxSMAAParameterRegistration(kFxSMAAParameterRecord, kFxSMAAParameterInfo);
constexpr RflTypeInfo kFxDynamicResolutionParameterInfo{"FxDynamicResolutionParameter", "FxDynamicResolutionParameter", &ConstructFxDynamicResolutionParameter, nullptr, nullptr, sizeof(FxDynamicResolutionParameter)};
const RflClassRegistration gFxDynamicResolutionParameterRegistration(kFxDynamicResolutionParameterRecord, kFxDynamicResolutionParameterInfo);
constexpr RflTypeInfo kFxCloudShadowParameterInfo{"FxCloudShadowParameter", "FxCloudShadowParameter", &ConstructFxCloudShadowParameter, nullptr, nullptr, sizeof(FxCloudShadowParameter)};
const RflClassRegistration gFxCloudShadowParameterRegistration(kFxCloudShadowParameterRecord, kFxCloudShadowParameterInfo);
constexpr RflTypeInfo kFxDistanceFogParameterInfo{"FxDistanceFogParameter", "FxDistanceFogParameter", &ConstructFxDistanceFogParameter, nullptr, nullptr, sizeof(FxDistanceFogParameter)};
const RflClassRegistration gFxDistanceFogParameterRegistration(kFxDistanceFogParameterRecord, kFxDistanceFogParameterInfo);
constexpr RflTypeInfo kFxHeightFogParameterInfo{"FxHeightFogParameter", "FxHeightFogParameter", &ConstructFxHeightFogParameter, nullptr, nullptr, sizeof(FxHeightFogParameter)};
const RflClassRegistration gFxHeightFogParameterRegistration(kFxHeightFogParameterRecord, kFxHeightFogParameterInfo);
constexpr RflTypeInfo kFxFogParameterInfo{"FxFogParameter", "FxFogParameter", &ConstructFxFogParameter, nullptr, nullptr, sizeof(FxFogParameter)};
const RflClassRegistration gFxFogParameterRegistration(kFxFogParameterRecord, kFxFogParameterInfo);
constexpr RflTypeInfo kFxDensityWindParameterInfo{"FxDensityWindParameter", "FxDensityWindParameter", &ConstructFxDensityWindParameter, nullptr, nullptr, sizeof(FxDensityWindParameter)};
const RflClassRegistration gFxDensityWindParameterRegistration(kFxDensityWindParameterRecord, kFxDensityWindParameterInfo);
constexpr RflTypeInfo kFxWindComputeDebugParameterInfo{"FxWindComputeDebugParameter", "FxWindComputeDebugParameter", &ConstructFxWindComputeDebugParameter, nullptr, nullptr, sizeof(FxWindComputeDebugParameter)};
const RflClassRegistration gFxWindComputeDebugParameterRegistration(kFxWindComputeDebugParameterRecord, kFxWindComputeDebugParameterInfo);
constexpr RflTypeInfo kFxWindComputeParameterInfo{"FxWindComputeParameter", "FxWindComputeParameter", &ConstructFxWindComputeParameter, nullptr, nullptr, sizeof(FxWindComputeParameter)};
const RflClassRegistration gFxWindComputeParameterRegistration(kFxWindComputeParameterRecord, kFxWindComputeParameterInfo);
constexpr RflTypeInfo kFxInteractionDebugParameterInfo{"FxInteractionDebugParameter", "FxInteractionDebugParameter", &ConstructFxInteractionDebugParameter, nullptr, nullptr, sizeof(FxInteractionDebugParameter)};
const RflClassRegistration gFxInteractionDebugParameterRegistration(kFxInteractionDebugParameterRecord, kFxInteractionDebugParameterInfo);
constexpr RflTypeInfo kFxInteractionParameterInfo{"FxInteractionParameter", "FxInteractionParameter", &ConstructFxInteractionParameter, nullptr, nullptr, sizeof(FxInteractionParameter)};
const RflClassRegistration gFxInteractionParameterRegistration(kFxInteractionParameterRecord, kFxInteractionParameterInfo);
constexpr RflTypeInfo kFxGpuEnvironmentParameterInfo{"FxGpuEnvironmentParameter", "FxGpuEnvironmentParameter", &ConstructFxGpuEnvironmentParameter, nullptr, nullptr, sizeof(FxGpuEnvironmentParameter)};
const RflClassRegistration gFxGpuEnvironmentParameterRegistration(kFxGpuEnvironmentParameterRecord, kFxGpuEnvironmentParameterInfo);
constexpr RflTypeInfo kFxTerrainMaterialBlendingParameterInfo{"FxTerrainMaterialBlendingParameter", "FxTerrainMaterialBlendingParameter", &ConstructFxTerrainMaterialBlendingParameter, nullptr, nullptr, sizeof(FxTerrainMaterialBlendingParameter)};
const RflClassRegistration gFxTerrainMaterialBlendingParameterRegistration(kFxTerrainMaterialBlendingParameterRecord, kFxTerrainMaterialBlendingParameterInfo);

}  // namespace

const RflTypeRecord& DebugScreenOption::GetRflClass() { return kDebugScreenOptionRecord; }
const RflTypeRecord& GlobalUserParamOption::GetRflClass() { return kGlobalUserParamOptionRecord; }
const RflTypeRecord& FxRenderOption::GetRflClass() { return kFxRenderOptionRecord; }
const RflTypeRecord& FxSGGIParameter::GetRflClass() { return kFxSGGIParameterRecord; }
const RflTypeRecord& FxRLRParameter::GetRflClass() { return kFxRLRParameterRecord; }
const RflTypeRecord& FxPlanarReflectionParameter::GetRflClass() { return kFxPlanarReflectionParameterRecord; }
const RflTypeRecord& FxBloomParameter::GetRflClass() { return kFxBloomParameterRecord; }
const RflTypeRecord& FxManualExposureParameter::GetRflClass() { return kFxManualExposureParameterRecord; }
const RflTypeRecord& FxAutoExposureParameter::GetRflClass() { return kFxAutoExposureParameterRecord; }
const RflTypeRecord& FxCameraControlParameter::GetRflClass() { return kFxCameraControlParameterRecord; }
const RflTypeRecord& FxToneMapParameterFilmic::GetRflClass() { return kFxToneMapParameterFilmicRecord; }
const RflTypeRecord& FxToneMapParameterGT::GetRflClass() { return kFxToneMapParameterGTRecord; }
const RflTypeRecord& FxToneMapParameter::GetRflClass() { return kFxToneMapParameterRecord; }
const RflTypeRecord& FxColorContrastParameter::GetRflClass() { return kFxColorContrastParameterRecord; }
const RflTypeRecord& FxLightScatteringParameter::GetRflClass() { return kFxLightScatteringParameterRecord; }
const RflTypeRecord& FxDOFParameter::GetRflClass() { return kFxDOFParameterRecord; }
const RflTypeRecord& FxShadowMapParameter::GetRflClass() { return kFxShadowMapParameterRecord; }
const RflTypeRecord& FxSSAO_Parameter::GetRflClass() { return kFxSSAO_ParameterRecord; }
const RflTypeRecord& FxHBAO_Parameter::GetRflClass() { return kFxHBAO_ParameterRecord; }
const RflTypeRecord& FxSSS_Parameter::GetRflClass() { return kFxSSS_ParameterRecord; }
const RflTypeRecord& FxSSAOParameter::GetRflClass() { return kFxSSAOParameterRecord; }
const RflTypeRecord& FxSHLightFieldParameter::GetRflClass() { return kFxSHLightFieldParameterRecord; }
const RflTypeRecord& FxScreenBlurParameter::GetRflClass() { return kFxScreenBlurParameterRecord; }
const RflTypeRecord& FxOcclusionCapsuleParameter::GetRflClass() { return kFxOcclusionCapsuleParameterRecord; }
const RflTypeRecord& FxEffectParameter::GetRflClass() { return kFxEffectParameterRecord; }
const RflTypeRecord& FxScreenSpaceGodrayParameter::GetRflClass() { return kFxScreenSpaceGodrayParameterRecord; }
const RflTypeRecord& FxGodrayParameter::GetRflClass() { return kFxGodrayParameterRecord; }
const RflTypeRecord& FxHeatHazeParameter::GetRflClass() { return kFxHeatHazeParameterRecord; }
const RflTypeRecord& FxSunPosAngle::GetRflClass() { return kFxSunPosAngleRecord; }
const RflTypeRecord& FxSunPosEarth::GetRflClass() { return kFxSunPosEarthRecord; }
const RflTypeRecord& FxSun::GetRflClass() { return kFxSunRecord; }
const RflTypeRecord& FxBrunetonSkyNight::GetRflClass() { return kFxBrunetonSkyNightRecord; }
const RflTypeRecord& FxBrunetonSky::GetRflClass() { return kFxBrunetonSkyRecord; }
const RflTypeRecord& FxCloudBlendParameter::GetRflClass() { return kFxCloudBlendParameterRecord; }
const RflTypeRecord& FxCloudParameter::GetRflClass() { return kFxCloudParameterRecord; }
const RflTypeRecord& FxCrepuscularRay::GetRflClass() { return kFxCrepuscularRayRecord; }
const RflTypeRecord& FxManualHeightFog::GetRflClass() { return kFxManualHeightFogRecord; }
const RflTypeRecord& FxHeightFog::GetRflClass() { return kFxHeightFogRecord; }
const RflTypeRecord& FxAtmosphereParameter::GetRflClass() { return kFxAtmosphereParameterRecord; }
const RflTypeRecord& FxSceneEnvironmentParameter::GetRflClass() { return kFxSceneEnvironmentParameterRecord; }
const RflTypeRecord& FxTAAParameter::GetRflClass() { return kFxTAAParameterRecord; }
const RflTypeRecord& FxLODParameter::GetRflClass() { return kFxLODParameterRecord; }
const RflTypeRecord& FxDensityLodParameter::GetRflClass() { return kFxDensityLodParameterRecord; }
const RflTypeRecord& FxDensityDebugParameter::GetRflClass() { return kFxDensityDebugParameterRecord; }
const RflTypeRecord& FxDensityParameter::GetRflClass() { return kFxDensityParameterRecord; }
const RflTypeRecord& FxChromaticAberrationParameter::GetRflClass() { return kFxChromaticAberrationParameterRecord; }
const RflTypeRecord& FxVfImageCircleParameter::GetRflClass() { return kFxVfImageCircleParameterRecord; }
const RflTypeRecord& FxVfLineParameter::GetRflClass() { return kFxVfLineParameterRecord; }
const RflTypeRecord& FxVfDepthParameter::GetRflClass() { return kFxVfDepthParameterRecord; }
const RflTypeRecord& FxVignetteParameter::GetRflClass() { return kFxVignetteParameterRecord; }
const RflTypeRecord& FxColorAccessibilityFilterParameter::GetRflClass() { return kFxColorAccessibilityFilterParameterRecord; }
const RflTypeRecord& VadrelFxParameter::GetRflClass() { return kVadrelFxParameterRecord; }
const RflTypeRecord& FxRenderTargetSetting::GetRflClass() { return kFxRenderTargetSettingRecord; }
const RflTypeRecord& FxAntiAliasing::GetRflClass() { return kFxAntiAliasingRecord; }
const RflTypeRecord& FxDetailParameter::GetRflClass() { return kFxDetailParameterRecord; }
const RflTypeRecord& VadrelFxSceneConfig::GetRflClass() { return kVadrelFxSceneConfigRecord; }
const RflTypeRecord& StageCommonParameter::GetRflClass() { return kStageCommonParameterRecord; }
const RflTypeRecord& StageCameraParameter::GetRflClass() { return kStageCameraParameterRecord; }
const RflTypeRecord& StageTerrainPrecisionParameter::GetRflClass() { return kStageTerrainPrecisionParameterRecord; }
const RflTypeRecord& StageTerrainMaterialParameter::GetRflClass() { return kStageTerrainMaterialParameterRecord; }
const RflTypeRecord& StageTerrainParameter::GetRflClass() { return kStageTerrainParameterRecord; }
const RflTypeRecord& StageConfig::GetRflClass() { return kStageConfigRecord; }
const RflTypeRecord& VadrelFxSceneData::GetRflClass() { return kVadrelFxSceneDataRecord; }
const RflTypeRecord& FxPlanarProjectionShadowParameter::GetRflClass() { return kFxPlanarProjectionShadowParameterRecord; }
const RflTypeRecord& FxShadowHeightMapParameter::GetRflClass() { return kFxShadowHeightMapParameterRecord; }
const RflTypeRecord& FxHeightMapParameter::GetRflClass() { return kFxHeightMapParameterRecord; }
const RflTypeRecord& FxDirectionalRadialBlurParameter::GetRflClass() { return kFxDirectionalRadialBlurParameterRecord; }
const RflTypeRecord& FxFXAAParameter::GetRflClass() { return kFxFXAAParameterRecord; }
const RflTypeRecord& FxSMAAParameter::GetRflClass() { return kFxSMAAParameterRecord; }
const RflTypeRecord& FxDynamicResolutionParameter::GetRflClass() { return kFxDynamicResolutionParameterRecord; }
const RflTypeRecord& FxCloudShadowParameter::GetRflClass() { return kFxCloudShadowParameterRecord; }
const RflTypeRecord& FxDistanceFogParameter::GetRflClass() { return kFxDistanceFogParameterRecord; }
const RflTypeRecord& FxHeightFogParameter::GetRflClass() { return kFxHeightFogParameterRecord; }
const RflTypeRecord& FxFogParameter::GetRflClass() { return kFxFogParameterRecord; }
const RflTypeRecord& FxDensityWindParameter::GetRflClass() { return kFxDensityWindParameterRecord; }
const RflTypeRecord& FxWindComputeDebugParameter::GetRflClass() { return kFxWindComputeDebugParameterRecord; }
const RflTypeRecord& FxWindComputeParameter::GetRflClass() { return kFxWindComputeParameterRecord; }
const RflTypeRecord& FxInteractionDebugParameter::GetRflClass() { return kFxInteractionDebugParameterRecord; }
const RflTypeRecord& FxInteractionParameter::GetRflClass() { return kFxInteractionParameterRecord; }
const RflTypeRecord& FxGpuEnvironmentParameter::GetRflClass() { return kFxGpuEnvironmentParameterRecord; }
const RflTypeRecord& FxTerrainMaterialBlendingParameter::GetRflClass() { return kFxTerrainMaterialBlendingParameterRecord; }

}  // namespace rk::vadrel
