#include "engine/render/fx/default_render_pass_layout.h"

#include <array>

namespace rk::vadrel {
namespace {

// Material pass names, interned before main.
NameSymbol g_opaquePass("opaque");
NameSymbol g_punchthroughPass("punchthrough");
NameSymbol g_transparentPass("transparent");
NameSymbol g_zprepassPass("zprepass");
NameSymbol g_shadowPass("shadowpass");
NameSymbol g_shadowPunchthroughPass("shadowpass_punchthrough");
NameSymbol g_colormaskPass("colormask");

constexpr uint32_t kPassKind = 1;
constexpr uint32_t kDrawPassCount = 9;
constexpr uint32_t kOpaqueMode = 3;
constexpr uint32_t kTransparentMode = 1;
constexpr uint32_t kDepthOnlyMode = 6;

constexpr RenderPassCullingGroup kCullingGroups[] = {{0, {}}, {5, {}}, {6, {}}, {7, {}}, {8, {}}};
constexpr uint32_t kListA[] = {0};
constexpr uint32_t kListB[] = {0, 1, 2};

RenderPassEntry Entry(uint32_t group, uint32_t drawPass, const NameSymbol& pass, uint32_t mode, uint32_t mainView) {
    return RenderPassEntry{kPassKind, group, drawPass, pass.GetEntry(), 1, mode, 0, 0, mainView, 0};
}

const std::array<RenderPassEntry, 14>& PassEntries() {
    static const std::array<RenderPassEntry, 14> entries = {
        Entry(0, 0, g_opaquePass, kOpaqueMode, 1),
        Entry(0, 1, g_punchthroughPass, kOpaqueMode, 1),
        Entry(0, 2, g_transparentPass, kTransparentMode, 1),
        Entry(0, 3, g_opaquePass, kOpaqueMode, 1),
        Entry(0, 4, g_punchthroughPass, kOpaqueMode, 1),
        Entry(0, 0, g_zprepassPass, kDepthOnlyMode, 0),
        Entry(1, 5, g_shadowPass, kDepthOnlyMode, 0),
        Entry(2, 6, g_shadowPass, kDepthOnlyMode, 0),
        Entry(3, 7, g_shadowPass, kDepthOnlyMode, 0),
        Entry(4, 8, g_shadowPass, kDepthOnlyMode, 0),
        Entry(1, 5, g_shadowPunchthroughPass, kDepthOnlyMode, 0),
        Entry(2, 6, g_shadowPunchthroughPass, kDepthOnlyMode, 0),
        Entry(3, 7, g_shadowPunchthroughPass, kDepthOnlyMode, 0),
        Entry(4, 8, g_shadowPunchthroughPass, kDepthOnlyMode, 0),
    };
    return entries;
}

}  // namespace

RenderPassLayoutDesc* MakeDefaultRenderPassLayout(RenderPassLayoutDesc* out, void* owner) {
    const auto& entries = PassEntries();
    *out = RenderPassLayoutDesc{owner,
                                static_cast<uint32_t>(entries.size()),
                                entries.data(),
                                1,
                                kDrawPassCount,
                                static_cast<uint32_t>(std::size(kCullingGroups)),
                                kCullingGroups,
                                kListA,
                                static_cast<uint32_t>(std::size(kListA)),
                                static_cast<uint32_t>(std::size(kListB)),
                                kListB};
    return out;
}

}  // namespace rk::vadrel
