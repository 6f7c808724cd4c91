#include "engine/render/vadrel/scene/scene_parameter_layout_set.h"

#include <array>
#include <deque>
#include <limits>
#include <map>
#include <string_view>
#include <vector>

namespace rk::vadrel {
namespace {

constexpr uint32_t kTrue = 0xFFFFFFFFu;

enum class VectorDefault : uint8_t { kNone, kZero, kOne, kIdentity, kClipPlane, kUserParam0, kViewportMask, kLightField };

struct BoolEntry {
    const char* name;
    uint32_t value;
};

struct VectorEntry {
    const char* name;
    uint32_t registers;
    VectorDefault value;
};

struct TextureEntry {
    const char* name;
    SamplerDescription sampler;
};

// Filters (min, mag, mip are always alike here), then addressing u, v, w and anisotropy.
constexpr SamplerDescription Sampler(uint32_t filter, uint32_t address, uint32_t anisotropy = 0) {
    return {filter, filter, filter, address, address, address, anisotropy, 0.0f};
}
constexpr SamplerDescription kLinearWrap = Sampler(1, 0);
constexpr SamplerDescription kLinearMirror = Sampler(1, 1);
constexpr SamplerDescription kLinearClamp = Sampler(1, 2);
constexpr SamplerDescription kLinearBorder = Sampler(1, 3);
constexpr SamplerDescription kPointClamp = Sampler(0, 2);
constexpr SamplerDescription kPointWrap = Sampler(0, 0);
constexpr SamplerDescription kAnisotropicWrap = Sampler(1, 0, 4);

using VD = VectorDefault;

constexpr BoolEntry kFrameBools[] = {
    {"enable_deferred_rendering", kTrue}, {"enable_vsm", 0}, {"enable_control_exposure", 0},
    {"enable_area_light", kTrue}, {"enable_rlr", 0}, {"enable_rlr_trans_surface", 0}, {"enable_vr", 0},
    {"enable_ibl_plus_directional_specular", kTrue}, {"enable_alpha_threshold", kTrue},
    {"enable_hls_correction", 0}, {"enable_shadowcast", 0}, {"enable_zprepass", 0},
    {"u_global_param_bool_user0", 0}, {"u_global_param_bool_user1", 0},
};

constexpr VectorEntry kFrameVectors[] = {
    {"proj_matrix", 4, VD::kIdentity},
    {"view_matrix", 4, VD::kIdentity},
    {"inv_proj_matrix", 4, VD::kIdentity},
    {"inv_view_matrix", 4, VD::kIdentity},
    {"global_clip_plane", 1, VD::kClipPlane},
    {"clear_color", 1, VD::kZero},
    {"view_proj_matrix", 4, VD::kIdentity},
    {"inv_view_proj_matrix", 4, VD::kIdentity},
    {"prev_view_proj_matrix", 4, VD::kIdentity},
    {"jitter_offset", 1, VD::kZero},
    {"global_mip_bias", 1, VD::kZero},
    {"shadow_camera_view_matrix_third_row", 1, VD::kZero},
    {"shadow_view_matrix", 4, VD::kIdentity},
    {"shadow_view_proj_matrix", 4, VD::kIdentity},
    {"shadow_map_parameter", 2, VD::kZero},
    {"shadow_map_size", 1, VD::kZero},
    {"shadow_cascade_offset", 4, VD::kZero},
    {"shadow_cascade_scale", 4, VD::kZero},
    {"shadow_cascade_frustums_eye_space_depth", 1, VD::kZero},
    {"shadow_cascade_transition_scale", 1, VD::kZero},
    {"heightmap_view_matrix", 4, VD::kIdentity},
    {"heightmap_view_proj_matrix", 4, VD::kIdentity},
    {"heightmap_parameter", 1, VD::kZero},
    {"planar_reflection_parameter", 1, VD::kZero},
    {"u_cameraPosition", 1, VD::kZero},
    {"u_lightDirection", 1, VD::kZero},
    {"u_lightColor", 1, VD::kZero},
    {"g_probe_data", 72, VD::kZero},
    {"g_probe_pos", 24, VD::kZero},
    {"g_probe_param", 24, VD::kZero},
    {"g_probe_shparam", 168, VD::kZero},
    {"g_probe_count", 1, VD::kZero},
    {"shlightfield_default", 30, VD::kNone},
    {"g_LightScattering_Ray_Mie_Ray2_Mie2", 1, VD::kZero},
    {"g_LightScattering_ConstG_FogDensity", 1, VD::kZero},
    {"g_LightScatteringFarNearScale", 1, VD::kZero},
    {"g_LightScatteringColor", 1, VD::kZero},
    {"g_alphathreshold", 1, VD::kZero},
    {"g_smoothness_param", 1, VD::kZero},
    {"g_time_param", 1, VD::kZero},
    {"u_ibl_param", 1, VD::kOne},
    {"u_planar_projection_shadow_plane", 1, VD::kZero},
    {"u_planar_projection_shadow_light_position", 1, VD::kZero},
    {"u_planar_projection_shadow_color", 1, VD::kZero},
    {"u_planar_projection_shadow_param", 1, VD::kZero},
    {"g_global_user_param_0", 1, VD::kUserParam0},
    {"g_global_user_param_1", 1, VD::kZero},
    {"g_global_user_param_2", 1, VD::kZero},
    {"g_global_user_param_3", 1, VD::kZero},
    {"g_tonemap_param", 1, VD::kZero},
    {"u_contrast_factor", 3, VD::kZero},
    {"u_hls_offset", 1, VD::kZero},
    {"u_hls_rgb", 1, VD::kZero},
    {"u_color_grading_factor", 1, VD::kZero},
    {"u_screen_info", 1, VD::kZero},
    {"u_current_viewport_mask", 1, VD::kViewportMask},
    {"u_viewport_info", 1, VD::kOne},
    {"u_prev_viewport_info", 1, VD::kZero},
    {"u_view_param", 1, VD::kZero},
    {"u_sggi_param", 2, VD::kZero},
    {"u_histogram_param", 1, VD::kZero},
    {"u_occlusion_capsule_param", 2, VD::kZero},
    {"u_ssao_param", 1, VD::kZero},
    {"u_highlight_param", 2, VD::kZero},
    {"u_wind_param", 5, VD::kZero},
    {"u_wind_frequencies", 1, VD::kZero},
    {"u_grass_lod_distance", 1, VD::kZero},
    {"u_rlr_param", 2, VD::kZero},
    {"u_sky_sh_param", 9, VD::kZero},
    {"u_detail_param", 1, VD::kZero},
    {"u_terrain_info", 1, VD::kZero},
    {"g_debug_option", 1, VD::kZero},
    {"u_interaction_param", 2, VD::kZero},
};

constexpr TextureEntry kFrameTextures[] = {
    {"s_IBL", kLinearWrap},           {"s_EnvBRDF", kLinearClamp},          {"s_ShadowMap", kLinearClamp},
    {"s_HeightMap", kLinearClamp},    {"s_HeightMapNormal", kLinearClamp},  {"s_FrameBuffer", kLinearMirror},
    {"s_FrameBufferLDR", kLinearMirror}, {"s_PlanarReflection", kLinearClamp}, {"s_DepthBuffer", kLinearClamp},
    {"s_RLR", kLinearClamp},          {"s_Hiz", kLinearClamp},              {"s_IBLProbeArray", kLinearWrap},
    {"s_Luminance", kPointClamp},     {"s_ColorGradingLUT_0", kLinearClamp}, {"s_ColorGradingLUT_1", kLinearClamp},
    {"s_SHLightField0", kLinearClamp}, {"s_SHLightField1", kLinearClamp},   {"s_SHLightField2", kLinearClamp},
    {"s_SHLightField3", kLinearClamp}, {"s_LocalLightIndexData", kLinearClamp}, {"s_Common_CDRF", kLinearClamp},
    {"s_DebugFont", kLinearClamp},    {"s_DebugMipColor", kLinearClamp},    {"s_Dither", kPointClamp},
    {"s_PRT", kPointClamp},           {"s_Wind", kLinearBorder},            {"s_TerrainBaseNrm", kAnisotropicWrap},
    {"s_TerrainDetailNrm", kAnisotropicWrap}, {"s_TerrainSplatmap", kPointClamp}, {"s_GlobalUser0", kLinearClamp},
    {"s_Interaction", kLinearBorder},
};

constexpr const char* kFrameBuffers[] = {"cb_local_light_context_data", "cb_local_light_index_data",
                                         "cb_local_light_tile_data", "cb_global_user0", "cb_global_user1"};

constexpr const char* kModelBoolNames[] = {
    "is_use_gi", "is_has_bone", "enable_shadow_map", "is_use_offset_z", "is_use_gi_prt", "is_use_gi_sg",
    "is_use_gi_sg_shadow", "is_use_tex_srt_anim", "is_instancing", "is_instanced_wire",
    "u_disable_max_bone_influences_8", "u_enable_highlight_object", "u_enable_highlight_chara", "is_vat_enabled",
    "u_model_user_flag_0", "u_model_user_flag_1", "is_compute_instancing",
};

constexpr VectorEntry kModelVectors[] = {
    {"world_matrix", 0, VD::kNone},
    {"prev_world_matrix", 0, VD::kNone},
    {"light_field_color", 8, VD::kLightField},
    {"u_modulate_color", 1, VD::kOne},
    {"u_forcetrans_param", 1, VD::kOne},
    {"u_view_offset", 1, VD::kZero},
    {"u_vat_param", 1, VD::kZero},
    {"u_model_user_param_0", 1, VD::kZero},
    {"u_model_user_param_1", 1, VD::kZero},
    {"u_model_user_param_2", 1, VD::kZero},
    {"u_model_user_param_3", 1, VD::kZero},
    {"vadrel_bone_matrix", 0, VD::kNone},
    {"vadrel_prev_bone_matrix", 0, VD::kNone},
    {"u_timestamp", 1, VD::kZero},
};

constexpr TextureEntry kModelTexturesWithoutGi[] = {
    {"s_IBLProbe0", kLinearWrap}, {"s_VertexAnimationTexture_0", kPointClamp},
    {"s_VertexAnimationTexture_1", kPointClamp}, {"s_User0", kLinearWrap}, {"s_User1", kLinearWrap},
    {"s_User2", kLinearWrap},     {"s_User3", SamplerDescription{}},
};
constexpr TextureEntry kModelTexturesWithGi[] = {
    {"s_IBLProbe0", kLinearWrap}, {"s_VertexAnimationTexture_0", kPointClamp},
    {"s_VertexAnimationTexture_1", kPointClamp}, {"s_User0", kLinearWrap}, {"s_User1", kLinearWrap},
    {"s_User2", kLinearWrap},     {"s_User3", kLinearWrap}, {"gi_texture", kLinearClamp},
    {"gi_shadow_texture", kLinearClamp}, {"gisg_shadow_texture", kLinearClamp},
};

constexpr const char* kModelBuffers[] = {"cb_user0", "cb_user1"};

constexpr VectorEntry kMaterialAnimationVectors[] = {
    {"mat_anim_diffuse", 1, VD::kOne}, {"mat_anim_ambient", 1, VD::kOne}, {"mat_anim_specular", 1, VD::kOne},
    {"mat_anim_emissive", 1, VD::kOne}, {"mat_anim_opacity", 1, VD::kOne},
};

constexpr VectorEntry kInstancingVectors[] = {{"instancing_data_packed", 0, VD::kOne}};

// Interned with the others for the users that bind them by name.
constexpr const char* kLooseNames[] = {
    "s_SHLightField4", "s_SHLightField5", "s_SHLightField6", "s_SHLightField7", "s_Transmittance", "s_Scattering",
    "u_enable_billboard", "u_enable_billboard_y", "uv_matrix", "g_debugflags", "g_debug_lit",
};

constexpr uint32_t kLayoutPairs[3][2] = {{1, 226}, {2, 66}, {19, 0}};

class NameRegistry {
public:
    NameSymbolEntry* Get(const char* text) {
        auto found = entries_.find(text);
        if (found != entries_.end()) return found->second;
        NameSymbolEntry* entry = symbols_.emplace_back(text).GetEntry();
        entries_.emplace(text, entry);
        return entry;
    }

private:
    std::deque<NameSymbol> symbols_;
    std::map<std::string_view, NameSymbolEntry*> entries_;
};

// One layout's names, defaults and counts, kept at a fixed address once built.
class LayoutTables {
public:
    LayoutTables() = default;
    LayoutTables(const LayoutTables&) = delete;
    LayoutTables& operator=(const LayoutTables&) = delete;

    template <size_t N>
    void AddBools(NameRegistry& registry, const BoolEntry (&entries)[N]) {
        for (const BoolEntry& entry : entries) {
            names_[kParameterBool].push_back(registry.Get(entry.name));
            bools_.push_back(entry.value);
        }
    }
    void AddBool(NameRegistry& registry, const char* name, uint32_t value) {
        names_[kParameterBool].push_back(registry.Get(name));
        bools_.push_back(value);
    }
    template <size_t N>
    void AddVectors(NameRegistry& registry, const VectorEntry (&entries)[N]) {
        for (const VectorEntry& entry : entries) {
            names_[kParameterConstants].push_back(registry.Get(entry.name));
            float* data = nullptr;
            if (entry.value != VD::kNone && entry.value != VD::kZero) {
                data = vectorData_.emplace_back(MakeDefault(entry)).data();
            }
            vectors_.push_back({data, entry.registers, 0});
        }
    }
    template <size_t N>
    void AddTextures(NameRegistry& registry, const TextureEntry (&entries)[N]) {
        for (const TextureEntry& entry : entries) {
            names_[kParameterTexture].push_back(registry.Get(entry.name));
            names_[kParameterSampler].push_back(registry.Get(entry.name));
            textures_.push_back(nullptr);
            samplers_.push_back(entry.sampler);
        }
    }
    template <size_t N>
    void AddBuffers(NameRegistry& registry, const char* const (&entries)[N]) {
        for (const char* entry : entries) {
            names_[kParameterBufferObject].push_back(registry.Get(entry));
            buffers_.push_back(nullptr);
        }
    }

    const ParameterLayout& Finish() {
        const void* defaults[kParameterKindCount] = {bools_.data(),    nullptr,          vectors_.data(), textures_.data(),
                                                     samplers_.data(), buffers_.data(), nullptr};
        for (uint32_t kind = 0; kind < kParameterKindCount; ++kind) {
            counts_[kind] = static_cast<uint32_t>(names_[kind].size());
            nameLists_[kind] = names_[kind].data();
            defaults_[kind] = counts_[kind] != 0 ? defaults[kind] : nullptr;
        }
        layout_ = {nameLists_.data(), defaults_.data(), counts_.data()};
        return layout_;
    }

private:
    static std::vector<float> MakeDefault(const VectorEntry& entry) {
        const uint32_t registers = entry.registers == 0 ? 1 : entry.registers;
        std::vector<float> data(size_t{registers} * 4, 0.0f);
        for (uint32_t r = 0; r < registers; ++r) {
            float* lanes = data.data() + size_t{r} * 4;
            switch (entry.value) {
                case VD::kOne: lanes[0] = lanes[1] = lanes[2] = lanes[3] = 1.0f; break;
                case VD::kIdentity: lanes[r % 4] = 1.0f; break;
                case VD::kClipPlane: lanes[3] = std::numeric_limits<float>::max(); break;
                case VD::kUserParam0:
                case VD::kLightField: lanes[0] = lanes[3] = 1.0f; break;
                case VD::kViewportMask: lanes[0] = 1.0f; break;
                case VD::kNone:
                case VD::kZero: break;
            }
        }
        return data;
    }

    std::array<std::vector<NameSymbolEntry*>, kParameterKindCount> names_;
    std::vector<uint32_t> bools_;
    std::vector<std::vector<float>> vectorData_;
    std::vector<Float4ArraySlot> vectors_;
    std::vector<void*> textures_;
    std::vector<SamplerDescription> samplers_;
    std::vector<void*> buffers_;
    std::array<NameSymbolEntry* const*, kParameterKindCount> nameLists_{};
    std::array<const void*, kParameterKindCount> defaults_{};
    std::array<uint32_t, kParameterKindCount> counts_{};
    ParameterLayout layout_{};
};

struct SceneParameterTables {
    NameRegistry registry;
    LayoutTables frame;
    LayoutTables model[2];
    LayoutTables materialAnimation;
    LayoutTables instancing;
    std::array<const ParameterLayout*, SceneParameterLayoutSet::kLayoutCount> layoutLists[2]{};
    SceneParameterLayoutSet sets[2]{};

    SceneParameterTables() {
        frame.AddBools(registry, kFrameBools);
        frame.AddVectors(registry, kFrameVectors);
        frame.AddTextures(registry, kFrameTextures);
        frame.AddBuffers(registry, kFrameBuffers);
        for (uint32_t variant = 0; variant < 2; ++variant) {
            LayoutTables& tables = model[variant];
            for (const char* name : kModelBoolNames) {
                const bool giOn = variant == kSceneParameterVariantWithGi && std::string_view(name) == "is_use_gi";
                tables.AddBool(registry, name, giOn ? kTrue : 0);
            }
            tables.AddVectors(registry, kModelVectors);
            if (variant == kSceneParameterVariantWithGi) {
                tables.AddTextures(registry, kModelTexturesWithGi);
            } else {
                tables.AddTextures(registry, kModelTexturesWithoutGi);
            }
            tables.AddBuffers(registry, kModelBuffers);
        }
        materialAnimation.AddVectors(registry, kMaterialAnimationVectors);
        instancing.AddVectors(registry, kInstancingVectors);
        for (const char* name : kLooseNames) registry.Get(name);

        const ParameterLayout& frameLayout = frame.Finish();
        const ParameterLayout& animationLayout = materialAnimation.Finish();
        const ParameterLayout& instancingLayout = instancing.Finish();
        for (uint32_t variant = 0; variant < 2; ++variant) {
            layoutLists[variant] = {&frameLayout, &model[variant].Finish(), &animationLayout, &instancingLayout, nullptr};
            sets[variant] = {layoutLists[variant].data(), kLayoutPairs, SceneParameterLayoutSet::kLayoutCount};
        }
    }
};

const SceneParameterTables& Tables() {
    static const SceneParameterTables tables;
    return tables;
}

}  // namespace

const SceneParameterLayoutSet& GetSceneParameterNames(uint32_t variant) {
    return Tables().sets[variant == kSceneParameterVariantWithGi ? 1 : 0];
}

const ParameterLayout& GetFrameParameterLayout() {
    return *GetSceneParameterNames(kSceneParameterVariantWithoutGi).layouts[SceneParameterLayoutSet::kFrameLayout];
}

ParameterValueSetObject* CreateFrameParameterSet() {
    return ParameterValueSet::Create(GetFrameParameterLayout(), ParameterValueSet::kHoldsObjects);
}

}  // namespace rk::vadrel
