#pragma once
#include <cstdint>

#include "engine/render/base/name_symbol.h"

namespace rk::vadrel::engine_names {

// The renderer names the engine's own modules use, interned by static initialisers
// before `main`, in the order below. Each group is one module's table; a text shared
// by several groups has one entry, so their symbols compare equal by entry.

// The sample-position constant of multi-sampled resolves.
namespace sampling {
extern NameSymbol c_samplePos;
}  // namespace sampling

// The source texture of full-screen copies.
namespace copy {
extern NameSymbol g_SrcTexture;
}  // namespace copy

// 2D quad batches: masks, cropping and the screen transform.
namespace quad2d {
extern NameSymbol enable_read_mask;
extern NameSymbol enable_write_mask;
extern NameSymbol g_MaskCoeff;
extern NameSymbol g_Screen_Size;
extern NameSymbol g_TexColorOffset;
extern NameSymbol g_TexCoords;
extern NameSymbol g_TexSizes;
extern NameSymbol g_UserParams;
extern NameSymbol g_crop0;
extern NameSymbol g_crop1;
extern NameSymbol g_mask;
extern NameSymbol u_proj_matrix;
extern NameSymbol u_view_matrix;
extern NameSymbol u_world_matrix;
}  // namespace quad2d

// The sky shader's name.
namespace sky {
extern NameSymbol SKYSHADERNAME;
}  // namespace sky

// Draw passes of models.
namespace pass {
extern NameSymbol colormask;
extern NameSymbol force_transparent;
extern NameSymbol opaque;
extern NameSymbol punchthrough;
extern NameSymbol shadowpass;
extern NameSymbol shadowpass_punchthrough;
extern NameSymbol transparent;
extern NameSymbol zprepass;
extern NameSymbol zprepass_color;
extern NameSymbol zprepass_pt;
}  // namespace pass

// Models built by the application at run time.
namespace user_model {
extern NameSymbol UserModelMaterial;
extern NameSymbol enable_alpha_threshold;
extern NameSymbol enable_texture_alpha;
extern NameSymbol s_AddColor;
extern NameSymbol s_AlphaThreshold;
extern NameSymbol s_Color;
extern NameSymbol s_ProjMatrix;
extern NameSymbol s_SrcTexture;
extern NameSymbol s_ViewMatrix;
extern NameSymbol s_WorldMatrix;
}  // namespace user_model

// Terrain materials and virtual texturing.
namespace terrain {
extern NameSymbol BlendParam;
extern NameSymbol PBRFactor;
extern NameSymbol PageInfo;
extern NameSymbol SectorInfo;
extern NameSymbol TerrainInfo;
extern NameSymbol UVScale;
extern NameSymbol VirtualTextureParam;
extern NameSymbol enable_debug_virtual_texture_miplevels;
extern NameSymbol enable_render_detail;
extern NameSymbol enable_shadow_map;
extern NameSymbol enable_virtual_texture;
extern NameSymbol is_use_gi;
extern NameSymbol is_use_gi_prt;
extern NameSymbol s_IndirectMap;
extern NameSymbol s_IndirectMapBase;
extern NameSymbol s_IndirectMapDetail;
extern NameSymbol s_TerrainBaseAlbedoAtlasMap;
extern NameSymbol s_TerrainBaseAlbedoMap;
extern NameSymbol s_TerrainBaseNormalHeightAtlasMap;
extern NameSymbol s_TerrainBaseNormalHeightMap;
extern NameSymbol s_TerrainBaseParameterAtlasMap;
extern NameSymbol s_TerrainBaseParameterMap;
extern NameSymbol s_TerrainDetailAlbedoAtlasMap;
extern NameSymbol s_TerrainDetailAlbedoMap;
extern NameSymbol s_TerrainDetailNormalHeightAtlasMap;
extern NameSymbol s_TerrainDetailNormalHeightMap;
extern NameSymbol s_TerrainDetailParameterAtlasMap;
extern NameSymbol s_TerrainDetailParameterMap;
extern NameSymbol s_TerrainGITexture;
extern NameSymbol s_TerrainHeightMapHistory;
extern NameSymbol s_TerrainNormalMap;
extern NameSymbol s_TerrainSplatMap;
}  // namespace terrain

// The page table of terrain virtual textures.
namespace terrain_page {
extern NameSymbol PageInfo;
}  // namespace terrain_page

// Projected decals.
namespace decal {
extern NameSymbol diffuse;
extern NameSymbol emission;
extern NameSymbol enable_albedo_map;
extern NameSymbol enable_normal_map;
extern NameSymbol enable_parameter_map;
extern NameSymbol inv_obb_matrix;
extern NameSymbol normal;
extern NameSymbol obb_matrix;
extern NameSymbol specular;
}  // namespace decal

// Decorated text: blur, gradients and rims.
namespace text_deco {
extern NameSymbol s_blurParam;
extern NameSymbol s_fontColor;
extern NameSymbol s_gradBounce;
extern NameSymbol s_gradDstColor;
extern NameSymbol s_gradSrcColor;
extern NameSymbol s_rimColor;
extern NameSymbol s_rimParam;
extern NameSymbol s_srcTexture1;
extern NameSymbol s_srcTexture;
extern NameSymbol s_srcTextureSize;
}  // namespace text_deco

// Screen-sized passes.
namespace screen_a {
extern NameSymbol s_ScreenSize;
extern NameSymbol s_SrcTexture;
}  // namespace screen_a

// Screen-sized passes of a second module.
namespace screen_b {
extern NameSymbol s_ScreenSize;
extern NameSymbol s_SrcTexture;
}  // namespace screen_b

inline constexpr uint32_t kEngineNameSymbolCount = 93;

// Every symbol above in interning order.
[[nodiscard]] const NameSymbol* const* GetEngineNameSymbols();

}  // namespace rk::vadrel::engine_names
