#include <gtest/gtest.h>

#include <cstring>

#include "engine/hid/vibration_data.h"
#include "engine/hid/vibration_system.h"
#include "engine/hid/vibration_player.h"
#include "engine/resource/container/bina_file.h"
#include "engine/resource/resource/res_optical_kerning.h"
#include "tools/vibration_writer/vibration_writer.h"
#include "tests/engine/core/config/counting_allocator.h"

namespace {

using rk::hid::VibrationKey;
using rk::hid::VibrationRecord;
using rk::hid::VibrationResourceRoot;
using rk::hid::VibrationTrack;

// One vibration laid out as a loaded block holds it, its references already addresses.
struct LoadedBlock {
    VibrationResourceRoot root;
    const VibrationRecord* records[1];
    VibrationRecord record;
    const VibrationTrack* tracks[1];
    VibrationTrack track;
    const VibrationKey* keys[2];
    VibrationKey keyData[2];
    char name[8];

    LoadedBlock() {
        std::memset(static_cast<void*>(this), 0, sizeof(*this));
        root.count = 1;
        root.records = records;
        records[0] = &record;
        std::strcpy(name, "Rumble");
        record.name = name;
        record.priority = 10;
        record.trackCount = 1;
        record.tracks = tracks;
        tracks[0] = &track;
        track.keyCount = 2;
        track.keys = keys;
        keys[0] = &keyData[0];
        keys[1] = &keyData[1];
        keyData[1].time = 1.0f;
        keyData[0].value = keyData[1].value = 1.0f;
    }
};

TEST(VibrationResourceTest, ReferencesMustStayInsideTheBlock) {
    LoadedBlock block;
    EXPECT_TRUE(rk::hid::IsVibrationDataValid(&block, sizeof(block)));
    EXPECT_FALSE(rk::hid::IsVibrationDataValid(&block, offsetof(LoadedBlock, keyData) + sizeof(VibrationKey)));
    EXPECT_FALSE(rk::hid::IsVibrationDataValid(&block, 8));
    EXPECT_FALSE(rk::hid::IsVibrationDataValid(nullptr, 0));

    LoadedBlock outside;
    static VibrationTrack elsewhere{};
    outside.tracks[0] = &elsewhere;
    EXPECT_FALSE(rk::hid::IsVibrationDataValid(&outside, sizeof(outside)));

    LoadedBlock unterminated;
    std::memset(unterminated.name, 'x', sizeof(unterminated.name));
    EXPECT_FALSE(rk::hid::IsVibrationDataValid(&unterminated, sizeof(unterminated)));

    LoadedBlock negative;
    negative.track.keyCount = -3;
    EXPECT_FALSE(rk::hid::IsVibrationDataValid(&negative, sizeof(negative)));
}

TEST(VibrationResourceTest, LoadedResourcesBringTheirVibrationsAndBadOnesNone) {
    test::CountingAllocator allocator;
    LoadedBlock block;
    auto* resource = new (&allocator) rk::fnd::ResOpticalKerning(&allocator);
    resource->AddRef();
    resource->SetTypeInfo(rk::fnd::ResVibration::GetTypeInfo());
    resource->Load(&block, sizeof(block), nullptr);
    resource->SetSize(sizeof(block));

    rk::hid::VibrationSystem system;
    system.OnResourceAdded(resource);
    EXPECT_EQ(system.FindVibration("Rumble"), &block.record);
    system.OnResourceRemoved(resource);
    EXPECT_EQ(system.FindVibration("Rumble"), nullptr);

    resource->SetSize(16);  // the block claims less than its references need
    system.OnResourceAdded(resource);
    EXPECT_EQ(system.FindVibration("Rumble"), nullptr);
    resource->Release();
}

}  // namespace

namespace {

TEST(VibrationResourceTest, WrittenFilesReadBackThroughTheContainerReader) {
    vibtool::TrackSource motor;
    motor.channel = 0;
    motor.keys = {{0.0f, 0.0f}, {1.0f, 1.0f}};
    vibtool::TrackSource envelope;
    envelope.channel = rk::hid::kMasterChannel;
    envelope.keys = {{0.0f, 0.5f}, {1.0f, 0.5f}};
    vibtool::VibrationSource rumble{"Rumble", 10, 1, 0, {motor, envelope}};
    vibtool::VibrationSource tap{"Tap", 20, 0, 1, {}};
    pactool::BinaBlock block;
    std::string error;
    ASSERT_TRUE(vibtool::WriteVibrationBlock({rumble, tap}, &block, &error)) << error;
    pactool::Bytes file;
    ASSERT_TRUE(pactool::WriteBina({block}, pactool::BinaOptions{}, &file, &error)) << error;

    rk::fnd::BinaFile bina(file.data(), file.size());
    ASSERT_TRUE(bina.IsValid());
    void* data = bina.GetDataBlock(-1);
    ASSERT_TRUE(rk::hid::IsVibrationDataValid(data, bina.GetDataSize(-1)));
    rk::hid::VibrationSystem system;
    system.OnVibrationsLoaded(*static_cast<const VibrationResourceRoot*>(data));
    const VibrationRecord* record = system.FindVibration("Rumble");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->priority, 10);
    EXPECT_EQ(record->loop, 1);
    ASSERT_NE(system.FindVibration("Tap"), nullptr);
    EXPECT_EQ(system.FindVibration("Tap")->mix, 1);

    rk::hid::VibrationPlayer player;
    player.Setup(record, 1, false);
    player.BuildTracks();
    player.Update(0.0f);
    player.SeekTo(0.5f);
    player.Evaluate();
    ASSERT_EQ(player.GetTrackStates().size(), 1u);
    EXPECT_FLOAT_EQ(player.GetGain(), 0.5f);
    EXPECT_FLOAT_EQ(player.GetTrackStates()[0].value, 0.25f);

    vibtool::VibrationSource unnamed;
    EXPECT_FALSE(vibtool::WriteVibrationBlock({unnamed}, &block, &error));
}

}  // namespace
