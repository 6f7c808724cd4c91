#include "engine/render/base/engine_name_symbols.h"

namespace rk::vadrel::engine_names {

// One unit, so the interning order is the declaration order.

namespace sampling {
NameSymbol c_samplePos("c_samplePos");
}  // namespace sampling

namespace copy {
NameSymbol g_SrcTexture("g_SrcTexture");
}  // namespace copy

namespace quad2d {
NameSymbol enable_read_mask("enable_read_mask");
NameSymbol enable_write_mask("enable_write_mask");
NameSymbol g_MaskCoeff("g_MaskCoeff");
NameSymbol g_Screen_Size("g_Screen_Size");
NameSymbol g_TexColorOffset("g_TexColorOffset");
NameSymbol g_TexCoords("g_TexCoords");
NameSymbol g_TexSizes("g_TexSizes");
NameSymbol g_UserParams("g_UserParams");
NameSymbol g_crop0("g_crop0");
NameSymbol g_crop1("g_crop1");
NameSymbol g_mask("g_mask");
NameSymbol u_proj_matrix("u_proj_matrix");
NameSymbol u_view_matrix("u_view_matrix");
NameSymbol u_world_matrix("u_world_matrix");
}  // namespace quad2d

namespace sky {
NameSymbol SKYSHADERNAME("SKYSHADERNAME");
}  // namespace sky

namespace pass {
NameSymbol colormask("colormask");
NameSymbol force_transparent("force_transparent");
NameSymbol opaque("opaque");
NameSymbol punchthrough("punchthrough");
NameSymbol shadowpass("shadowpass");
NameSymbol shadowpass_punchthrough("shadowpass_punchthrough");
NameSymbol transparent("transparent");
NameSymbol zprepass("zprepass");
NameSymbol zprepass_color("zprepass_color");
NameSymbol zprepass_pt("zprepass_pt");
}  // namespace pass

namespace user_model {
NameSymbol UserModelMaterial("UserModelMaterial");
NameSymbol enable_alpha_threshold("enable_alpha_threshold");
NameSymbol enable_texture_alpha("enable_texture_alpha");
NameSymbol s_AddColor("s_AddColor");
NameSymbol s_AlphaThreshold("s_AlphaThreshold");
NameSymbol s_Color("s_Color");
NameSymbol s_ProjMatrix("s_ProjMatrix");
NameSymbol s_SrcTexture("s_SrcTexture");
NameSymbol s_ViewMatrix("s_ViewMatrix");
NameSymbol s_WorldMatrix("s_WorldMatrix");
}  // namespace user_model

namespace terrain {
NameSymbol BlendParam("BlendParam");
NameSymbol PBRFactor("PBRFactor");
NameSymbol PageInfo("PageInfo");
NameSymbol SectorInfo("SectorInfo");
NameSymbol TerrainInfo("TerrainInfo");
NameSymbol UVScale("UVScale");
NameSymbol VirtualTextureParam("VirtualTextureParam");
NameSymbol enable_debug_virtual_texture_miplevels("enable_debug_virtual_texture_miplevels");
NameSymbol enable_render_detail("enable_render_detail");
NameSymbol enable_shadow_map("enable_shadow_map");
NameSymbol enable_virtual_texture("enable_virtual_texture");
NameSymbol is_use_gi("is_use_gi");
NameSymbol is_use_gi_prt("is_use_gi_prt");
NameSymbol s_IndirectMap("s_IndirectMap");
NameSymbol s_IndirectMapBase("s_IndirectMapBase");
NameSymbol s_IndirectMapDetail("s_IndirectMapDetail");
NameSymbol s_TerrainBaseAlbedoAtlasMap("s_TerrainBaseAlbedoAtlasMap");
NameSymbol s_TerrainBaseAlbedoMap("s_TerrainBaseAlbedoMap");
NameSymbol s_TerrainBaseNormalHeightAtlasMap("s_TerrainBaseNormalHeightAtlasMap");
NameSymbol s_TerrainBaseNormalHeightMap("s_TerrainBaseNormalHeightMap");
NameSymbol s_TerrainBaseParameterAtlasMap("s_TerrainBaseParameterAtlasMap");
NameSymbol s_TerrainBaseParameterMap("s_TerrainBaseParameterMap");
NameSymbol s_TerrainDetailAlbedoAtlasMap("s_TerrainDetailAlbedoAtlasMap");
NameSymbol s_TerrainDetailAlbedoMap("s_TerrainDetailAlbedoMap");
NameSymbol s_TerrainDetailNormalHeightAtlasMap("s_TerrainDetailNormalHeightAtlasMap");
NameSymbol s_TerrainDetailNormalHeightMap("s_TerrainDetailNormalHeightMap");
NameSymbol s_TerrainDetailParameterAtlasMap("s_TerrainDetailParameterAtlasMap");
NameSymbol s_TerrainDetailParameterMap("s_TerrainDetailParameterMap");
NameSymbol s_TerrainGITexture("s_TerrainGITexture");
NameSymbol s_TerrainHeightMapHistory("s_TerrainHeightMapHistory");
NameSymbol s_TerrainNormalMap("s_TerrainNormalMap");
NameSymbol s_TerrainSplatMap("s_TerrainSplatMap");
}  // namespace terrain

namespace terrain_page {
NameSymbol PageInfo("PageInfo");
}  // namespace terrain_page

namespace decal {
NameSymbol diffuse("diffuse");
NameSymbol emission("emission");
NameSymbol enable_albedo_map("enable_albedo_map");
NameSymbol enable_normal_map("enable_normal_map");
NameSymbol enable_parameter_map("enable_parameter_map");
NameSymbol inv_obb_matrix("inv_obb_matrix");
NameSymbol normal("normal");
NameSymbol obb_matrix("obb_matrix");
NameSymbol specular("specular");
}  // namespace decal

namespace text_deco {
NameSymbol s_blurParam("s_blurParam");
NameSymbol s_fontColor("s_fontColor");
NameSymbol s_gradBounce("s_gradBounce");
NameSymbol s_gradDstColor("s_gradDstColor");
NameSymbol s_gradSrcColor("s_gradSrcColor");
NameSymbol s_rimColor("s_rimColor");
NameSymbol s_rimParam("s_rimParam");
NameSymbol s_srcTexture1("s_srcTexture1");
NameSymbol s_srcTexture("s_srcTexture");
NameSymbol s_srcTextureSize("s_srcTextureSize");
}  // namespace text_deco

namespace screen_a {
NameSymbol s_ScreenSize("s_ScreenSize");
NameSymbol s_SrcTexture("s_SrcTexture");
}  // namespace screen_a

namespace screen_b {
NameSymbol s_ScreenSize("s_ScreenSize");
NameSymbol s_SrcTexture("s_SrcTexture");
}  // namespace screen_b

const NameSymbol* const* GetEngineNameSymbols() {
    static const NameSymbol* const kAll[kEngineNameSymbolCount] = {
        &sampling::c_samplePos,
        &copy::g_SrcTexture,
        &quad2d::enable_read_mask,
        &quad2d::enable_write_mask,
        &quad2d::g_MaskCoeff,
        &quad2d::g_Screen_Size,
        &quad2d::g_TexColorOffset,
        &quad2d::g_TexCoords,
        &quad2d::g_TexSizes,
        &quad2d::g_UserParams,
        &quad2d::g_crop0,
        &quad2d::g_crop1,
        &quad2d::g_mask,
        &quad2d::u_proj_matrix,
        &quad2d::u_view_matrix,
        &quad2d::u_world_matrix,
        &sky::SKYSHADERNAME,
        &pass::colormask,
        &pass::force_transparent,
        &pass::opaque,
        &pass::punchthrough,
        &pass::shadowpass,
        &pass::shadowpass_punchthrough,
        &pass::transparent,
        &pass::zprepass,
        &pass::zprepass_color,
        &pass::zprepass_pt,
        &user_model::UserModelMaterial,
        &user_model::enable_alpha_threshold,
        &user_model::enable_texture_alpha,
        &user_model::s_AddColor,
        &user_model::s_AlphaThreshold,
        &user_model::s_Color,
        &user_model::s_ProjMatrix,
        &user_model::s_SrcTexture,
        &user_model::s_ViewMatrix,
        &user_model::s_WorldMatrix,
        &terrain::BlendParam,
        &terrain::PBRFactor,
        &terrain::PageInfo,
        &terrain::SectorInfo,
        &terrain::TerrainInfo,
        &terrain::UVScale,
        &terrain::VirtualTextureParam,
        &terrain::enable_debug_virtual_texture_miplevels,
        &terrain::enable_render_detail,
        &terrain::enable_shadow_map,
        &terrain::enable_virtual_texture,
        &terrain::is_use_gi,
        &terrain::is_use_gi_prt,
        &terrain::s_IndirectMap,
        &terrain::s_IndirectMapBase,
        &terrain::s_IndirectMapDetail,
        &terrain::s_TerrainBaseAlbedoAtlasMap,
        &terrain::s_TerrainBaseAlbedoMap,
        &terrain::s_TerrainBaseNormalHeightAtlasMap,
        &terrain::s_TerrainBaseNormalHeightMap,
        &terrain::s_TerrainBaseParameterAtlasMap,
        &terrain::s_TerrainBaseParameterMap,
        &terrain::s_TerrainDetailAlbedoAtlasMap,
        &terrain::s_TerrainDetailAlbedoMap,
        &terrain::s_TerrainDetailNormalHeightAtlasMap,
        &terrain::s_TerrainDetailNormalHeightMap,
        &terrain::s_TerrainDetailParameterAtlasMap,
        &terrain::s_TerrainDetailParameterMap,
        &terrain::s_TerrainGITexture,
        &terrain::s_TerrainHeightMapHistory,
        &terrain::s_TerrainNormalMap,
        &terrain::s_TerrainSplatMap,
        &terrain_page::PageInfo,
        &decal::diffuse,
        &decal::emission,
        &decal::enable_albedo_map,
        &decal::enable_normal_map,
        &decal::enable_parameter_map,
        &decal::inv_obb_matrix,
        &decal::normal,
        &decal::obb_matrix,
        &decal::specular,
        &text_deco::s_blurParam,
        &text_deco::s_fontColor,
        &text_deco::s_gradBounce,
        &text_deco::s_gradDstColor,
        &text_deco::s_gradSrcColor,
        &text_deco::s_rimColor,
        &text_deco::s_rimParam,
        &text_deco::s_srcTexture1,
        &text_deco::s_srcTexture,
        &text_deco::s_srcTextureSize,
        &screen_a::s_ScreenSize,
        &screen_a::s_SrcTexture,
        &screen_b::s_ScreenSize,
        &screen_b::s_SrcTexture,
    };
    return kAll;
}

}  // namespace rk::vadrel::engine_names
