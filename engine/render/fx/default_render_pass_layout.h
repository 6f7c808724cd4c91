#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/render/base/name_symbol.h"

namespace rk::vadrel {

// One material pass of a model sorted into a draw pass of a culling group.
struct RenderPassEntry {
    uint32_t kind;
    uint32_t cullingGroup;
    uint32_t drawPass;
    const NameSymbolEntry* materialPass;
    uint32_t enabled;
    uint32_t passMode;
    uint32_t reserved0;
    uint32_t reserved1;
    uint32_t mainView;
    uint32_t reserved2;
};
static_assert(sizeof(RenderPassEntry) == 48);
static_assert(offsetof(RenderPassEntry, materialPass) == 16);
static_assert(offsetof(RenderPassEntry, mainView) == 40);

// A culling group: the main view or one shadow cascade, and the draw pass it starts at.
struct RenderPassCullingGroup {
    uint32_t firstDrawPass;
    uint32_t reserved[3];
};

// How a model-drawing pipeline sorts material passes into draw pass lists.
struct RenderPassLayoutDesc {
    void* owner;
    uint32_t passEntryCount;
    const RenderPassEntry* passEntries;
    uint32_t flag;
    uint32_t drawPassCount;
    uint32_t cullingGroupCount;
    const RenderPassCullingGroup* cullingGroups;
    const uint32_t* listA;
    uint32_t listACount;
    uint32_t listBCount;
    const uint32_t* listB;
};
static_assert(offsetof(RenderPassLayoutDesc, passEntries) == 16);
static_assert(offsetof(RenderPassLayoutDesc, cullingGroups) == 40);
static_assert(offsetof(RenderPassLayoutDesc, listB) == 64);
static_assert(sizeof(RenderPassLayoutDesc) == 72);

// The layout of the main view and four shadow cascades; the tables it points at are static.
RenderPassLayoutDesc* MakeDefaultRenderPassLayout(RenderPassLayoutDesc* out, void* owner);

}  // namespace rk::vadrel
