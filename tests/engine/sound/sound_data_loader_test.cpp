#include "engine/sound/sound_data_loader.h"

#include <gtest/gtest.h>

#include "engine/resource/file/file_system.h"
#include "engine/sound/sound_file_device.h"
#include "tests/engine/sound/sound_test_world.h"

namespace {

// The sound world with the engine's file system, whose sound device reads the world's image
// folder, as the program reads its cue sheets at start.
class SoundDataLoaderTest : public test::SoundWorld {
protected:
    void SetUp() override {
        SoundWorld::SetUp();
        files_ = new (&heap_) rk::fnd::FileSystem(&heap_);
        ASSERT_NE(files_, nullptr);
        rk::fnd::FileSystem::GetSingletonNode().instance = files_;
        auto* device = new (&heap_) rk::snd::SoundFileDevice(&heap_, loader_->GetFileSystem());
        ASSERT_NE(device, nullptr);
        device->AddRef();
        ASSERT_TRUE(files_->RegisterDevice(rk::snd::SoundFileDevice::kScheme, device));
        device->Release();
        WriteFile("sound/tenth.wav", cuetool::WriteWav(1, kRate, std::vector<int16_t>(kRate / 10, 8000)));
        WriteFile("sound/pair.cues", cuetool::WriteCueSheet("pair", {Cue("blip", 100, 2), Cue("hum", -1, 0)}));
    }

    void TearDown() override {
        rk::fnd::FileSystem::GetSingletonNode().instance = nullptr;
        delete files_;
        SoundWorld::TearDown();
    }

    [[nodiscard]] rk::fnd::ManagedResource* Entered(const char* name) const {
        return resources_->GetResource(name, rk::snd::ResCueSheet::GetTypeInfo());
    }

    rk::fnd::FileSystem* files_ = nullptr;
};

// The read may run beside the manager's own thread only while the manager is not told of it.
TEST_F(SoundDataLoaderTest, AReadSheetIsLoadedButEnteredOnlyByItsAdd) {
    rk::fnd::ManagedResource* read =
        rk::snd::ReadSoundResource(&heap_, "cri:sound/pair.cues", rk::snd::ResCueSheet::GetTypeInfo());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(static_cast<rk::snd::ResCueSheet*>(read)->GetCueCount(), 2);
    EXPECT_EQ(Entered("pair"), nullptr);
    const uint32_t referencesBeforeAdd = read->GetReferenceCount();

    EXPECT_EQ(rk::snd::AddSoundResource(read), read);
    EXPECT_EQ(Entered("pair"), read);
    // One reference for the manager's table and one for the caller.
    EXPECT_EQ(read->GetReferenceCount(), referencesBeforeAdd + 2);
    read->Release();
}

TEST_F(SoundDataLoaderTest, ALoadIsTheReadAndTheAddAndAMissingFileIsNeither) {
    rk::fnd::ManagedResource* loaded =
        rk::snd::LoadSoundResource(&heap_, "cri:sound/pair.cues", rk::snd::ResCueSheet::GetTypeInfo());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(Entered("pair"), loaded);
    EXPECT_EQ(static_cast<rk::snd::ResCueSheet*>(loaded)->GetCueCount(), 2);
    loaded->Release();

    EXPECT_EQ(rk::snd::ReadSoundResource(&heap_, "cri:sound/none.cues", rk::snd::ResCueSheet::GetTypeInfo()), nullptr);
    EXPECT_EQ(rk::snd::AddSoundResource(nullptr), nullptr);
    EXPECT_EQ(Entered("none"), nullptr);
}

}  // namespace
