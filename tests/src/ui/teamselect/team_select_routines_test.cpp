#include "src/ui/teamselect/team_select_routines.h"

#include <gtest/gtest.h>

namespace app::ui::teamselect {
namespace {

// The key pictures take their three reference ids whether or not the panel's layout has them,
// so the ok mark after them keeps its id on every side.
TEST(KeyPatternLayersTest, ThreeIdsAreTakenWhetherOrNotTheLayersExist) {
    for (const uint32_t side : {0u, 1u}) {
        KeyPatternLayers keys{};
        uint16_t referenceId = 6;
        CreateKeyPatternLayers(nullptr, keys, referenceId, side, nullptr);
        EXPECT_EQ(referenceId, 9) << "side " << side;
        for (rk::ui::LayerController* key : keys) EXPECT_EQ(key, nullptr);
    }
}

}  // namespace
}  // namespace app::ui::teamselect
