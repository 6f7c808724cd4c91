#include "engine/core/registration/static_registry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace qel::fnd {
namespace {

struct DeviceTypeRecord {
    const char* name;
    const DeviceTypeRecord* parent;
};

// Registered by this unit's static initialisers, the way owners register their records.
DeviceTypeRecord gDevpad{"Devpad", nullptr};
DeviceTypeRecord gGamepad{"Gamepad", &gDevpad};
DeviceTypeRecord gKeyboard{"Keyboard", nullptr};
StaticRegistry<DeviceTypeRecord>::Entry gDevpadEntry(gDevpad);
StaticRegistry<DeviceTypeRecord>::Entry gGamepadEntry(gGamepad);
StaticRegistry<DeviceTypeRecord>::Entry gKeyboardEntry(gKeyboard);

struct OtherKind {
    int id;
};
OtherKind gOther{4};
StaticRegistry<OtherKind>::Entry gOtherEntry(gOther);

TEST(StaticRegistryTest, KeepsRecordsOfOneKindInRegistrationOrder) {
    std::string names;
    StaticRegistry<DeviceTypeRecord>::ForEach(
        [&](const DeviceTypeRecord& r) { names += std::string(r.name) + ";"; });
    EXPECT_EQ(names, "Devpad;Gamepad;Keyboard;");
    EXPECT_EQ(StaticRegistry<DeviceTypeRecord>::Count(), 3u);
    EXPECT_EQ(StaticRegistry<OtherKind>::Count(), 1u);
    EXPECT_EQ(&StaticRegistry<OtherKind>::First()->GetRecord(), &gOther);
}

TEST(StaticRegistryTest, FindsTheRecordItself) {
    DeviceTypeRecord* found = StaticRegistry<DeviceTypeRecord>::Find(
        [](const DeviceTypeRecord& r) { return std::strcmp(r.name, "Gamepad") == 0; });
    EXPECT_EQ(found, &gGamepad);
    EXPECT_EQ(found->parent, &gDevpad);
    EXPECT_EQ(StaticRegistry<DeviceTypeRecord>::Find(
                  [](const DeviceTypeRecord& r) { return std::strcmp(r.name, "Mouse") == 0; }),
              nullptr);
}

}  // namespace
}  // namespace qel::fnd
