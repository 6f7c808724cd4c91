#pragma once
#include <cstdint>
#include <span>

namespace rk::gfx {

// Where game code draws in the main pipeline: renderables put into group 1 to 9 of the main
// scene are drawn by the job of that group, at the place the job holds in the list below.
struct RenderableInsertionPoint {
    uint32_t group;
    const char* name;
};

// One job of the main pipeline, in list order: its class, what it was built with, and for
// the renderable jobs the group they draw and whether they are bound to the current view.
struct MainPipelineJobSlot {
    const char* jobClass;
    const char* label;
    uint32_t renderableGroup;  // 0: not a renderable job
    bool currentView;
};

class MainPipelineLayout {
public:
    static constexpr uint32_t kFirstInsertionGroup = 1;
    static constexpr uint32_t kLastInsertionGroup = 9;
    static constexpr int32_t kNoJob = -1;

    [[nodiscard]] static std::span<const MainPipelineJobSlot> Jobs();
    [[nodiscard]] static std::span<const RenderableInsertionPoint> InsertionPoints();
    // The list position (0-based) of the job drawing `group`, bound to the current view or
    // unbound; kNoJob for a group without an insertion point.
    [[nodiscard]] static int32_t FindRenderableJob(uint32_t group, bool currentView);
};

}  // namespace rk::gfx
