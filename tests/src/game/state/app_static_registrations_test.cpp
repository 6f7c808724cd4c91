#include "src/game/state/app_static_registrations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/registration/singleton_node.h"
#include "engine/framework/game/game_service_class.h"
#include "src/game/state/app_resident_lists.h"
#include "src/game/param/game_config.h"

namespace {

TEST(AppStaticRegistrationTest, ServiceClassesAreNamedAsTheFrameworkFindsThem) {
    std::vector<std::string> names;
    for (const rk::game::GameServiceClass* record : app::GetApplicationServiceClasses()) {
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->GetParent(), nullptr);
        names.emplace_back(record->GetName());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"CameraService", "ContentItemManager", "ChartViewService", "DevProcessingManager",
                                               "DevTextManager", "AppResourceManager", "BridgeUtilityService",
                                               "PauseManager"}));
}

TEST(AppStaticRegistrationTest, TheGameConfigurationIsInTheSingletonList) {
    app::LinkApplicationStatics();
    bool found = false;
    for (qel::fnd::SingletonNode* node = qel::fnd::GetSingletonList().Head(); node != nullptr; node = node->next) {
        found = found || node == &app::game::GameConfig::GetSingletonNode();
    }
    EXPECT_TRUE(found);
}

TEST(AppStaticRegistrationTest, ResidentGroupOneHoldsTheParameterPacks) {
    const auto group = app::fnd::GetResidentList(1);
    std::vector<std::string> packs;
    for (const app::fnd::ResidentEntry& entry : group) {
        if (std::string(entry.name).rfind("rfl/", 0) == 0) {
            EXPECT_STREQ(entry.typeName, "Packfile");
            packs.emplace_back(entry.name);
        }
    }
    EXPECT_EQ(packs.size(), 11u);
    EXPECT_EQ(packs.front(), "rfl/ability/ablity_param");
    EXPECT_EQ(packs.back(), "rfl/device_disconnection_param");
    EXPECT_TRUE(app::fnd::GetResidentList(3).empty());
    EXPECT_TRUE(app::fnd::GetResidentList(6).empty());
    EXPECT_STREQ(app::fnd::GetResidentList(0)[0].typeName, "ResReflection");
}

}  // namespace
