#include "platform/gpu/device.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::gpu;

class DeviceProbeTest : public ::testing::Test {
protected:
    void TearDown() override { SetDeviceOverride(nullptr); }

    int32_t Probe(uint32_t* level, const uint32_t* levels = nullptr, uint32_t count = 0) {
        return CreateDevice(nullptr, kDriverTypeHardware, nullptr, 0, levels, count, kSdkVersion,
                            nullptr, level, nullptr);
    }
};

TEST_F(DeviceProbeTest, ReferenceDeviceReachesLevel11_0) {
    uint32_t level = 0;
    EXPECT_TRUE(Succeeded(Probe(&level)));
    EXPECT_EQ(level, kFeatureLevel11_0);
}

TEST_F(DeviceProbeTest, OverrideMakesTheProbeFailOrReachLess) {
    DeviceOverride failing{kResultUnsupported, kFeatureLevel11_0};
    SetDeviceOverride(&failing);
    uint32_t level = 0;
    EXPECT_EQ(Probe(&level), kResultUnsupported);
    EXPECT_EQ(level, 0u);

    DeviceOverride older{kResultOk, kFeatureLevel10_1};
    SetDeviceOverride(&older);
    EXPECT_TRUE(Succeeded(Probe(&level)));
    EXPECT_EQ(level, kFeatureLevel10_1);

    SetDeviceOverride(nullptr);
    EXPECT_TRUE(Succeeded(Probe(&level)));
    EXPECT_EQ(level, kFeatureLevel11_0);
}

TEST_F(DeviceProbeTest, ARequestedListTakesItsFirstSupportedLevel) {
    const uint32_t wanted[] = {0xB100, kFeatureLevel11_0, kFeatureLevel10_0};
    uint32_t level = 0;
    EXPECT_TRUE(Succeeded(Probe(&level, wanted, 3)));
    EXPECT_EQ(level, kFeatureLevel11_0);

    const uint32_t tooHigh[] = {0xB100, 0xC000};
    EXPECT_EQ(Probe(&level, tooHigh, 2), kResultUnsupported);
}

TEST_F(DeviceProbeTest, DevicesThemselvesAreNotMadeYet) {
    Device* device = reinterpret_cast<Device*>(1);
    uint32_t level = 0;
    EXPECT_EQ(CreateDevice(nullptr, kDriverTypeHardware, nullptr, 0, nullptr, 0, kSdkVersion,
                           &device, &level, nullptr),
              kResultNotImplemented);
    EXPECT_EQ(device, nullptr);
    EXPECT_EQ(CreateDevice(nullptr, 2, nullptr, 0, nullptr, 0, kSdkVersion, nullptr, &level,
                           nullptr),
              kResultInvalidArgument);
}

}  // namespace
