#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/registration/singleton_node.h"
#include "engine/resource/resource/resource_manager.h"
#include "engine/resource/resource/resource_type_registry.h"
#include "engine/sound/res_cue_sheet.h"
#include "engine/sound/sound_backend_kit.h"
#include "engine/sound/sound_file_loader_module.h"
#include "engine/sound/sound_manager.h"
#include "engine/sound/sound_system.h"
#include "platform/audio/audio_kit.h"
#include "tests/engine/resource/resource_test_support.h"
#include "tools/cuetool/cue_sheet_writer.h"

namespace test {

// A sound world as the program builds it, over the kit with the null output, advanced by
// the test: the resource manager, the kit's file module over a temporary image folder, the
// sound set-up with the program's categories and pools, and the sound manager.
class SoundWorld : public EngineMemoryTest {
protected:
    static constexpr uint32_t kRate = 8000;

    void SetUp() override {
        EngineMemoryTest::SetUp();
        rk::fnd::ResourceTypeRegistry::GetSingletonNode().instance = rk::fnd::ResourceTypeRegistry::Create();
        rk::fnd::ResourceManager::GetSingletonNode().instance = rk::fnd::ResourceManager::Create();
        resources_ = rk::fnd::ResourceManager::GetInstance();
        ASSERT_NE(resources_, nullptr);
        if (resources_->GetResourceTable(rk::snd::ResCueSheet::GetTypeInfo()) == nullptr) resources_->CreateTables();
        ASSERT_FALSE(root_.Path().empty());

        platform::audio::KitConfig config;
        config.threaded = false;
        config.samplingRate = kRate;
        ASSERT_TRUE(platform::audio::AudioKit::Initialize(config, {}, nullptr, nullptr));
        kit_ = platform::audio::AudioKit::Get();

        loader_ = new (&heap_) rk::snd::SoundFileLoaderModule(&heap_);
        loader_->AddRef();
        rk::snd::SoundFileLoaderConfig files;
        files.SetRootFolder(root_.Path().c_str());
        files.folderBinding = 1;
        files.AddFolderBinding("", 0x300);
        loader_->SetConfig(files);
        loader_->Initialize(nullptr);

        system_ = rk::snd::SoundSystemKit::Create(&heap_, Description());
        ASSERT_NE(system_, nullptr);
        system_->SetFolder("sound");
        backend_ = rk::snd::SoundBackendKit::GetInstance();
        manager_ = static_cast<rk::snd::SoundManagerKit*>(
            rk::game::GameServiceClass::Instantiate(rk::snd::SoundManagerKit::GetStaticClass(), &heap_));
        ASSERT_NE(manager_, nullptr);
        manager_->AddRef();
    }

    void TearDown() override {
        if (manager_ != nullptr) manager_->Release();
        rk::snd::SoundSystemKit::Destroy();
        delete rk::fnd::ResourceManager::GetInstance();
        rk::fnd::ResourceManager::GetSingletonNode().instance = nullptr;
        delete rk::fnd::ResourceTypeRegistry::GetInstance();
        rk::fnd::ResourceTypeRegistry::GetSingletonNode().instance = nullptr;
        if (loader_ != nullptr) {
            loader_->Finalize(nullptr);
            loader_->Release();
        }
        platform::audio::AudioKit::Finalize();
        EngineMemoryTest::TearDown();
    }

    static rk::snd::SoundSystemDesc Description() {
        static constexpr rk::snd::PlayerPoolDesc kPools[] = {{0, 3, 0}, {1, 96, 0}, {2, 64, 1}};
        static constexpr rk::snd::VoicePoolDesc kVoices[] = {
            {0, 1, 4, 6, 96000, 1}, {1, 1, 3, 1, 96000, 1}, {2, 1, 192, 2, 96000, 0}};
        static constexpr uint32_t kMusic[] = {0};
        static constexpr uint32_t kVoice[] = {1};
        static constexpr uint32_t kEffects[] = {1, 2};
        static constexpr uint32_t kMusicVoices[] = {0};
        static constexpr uint32_t kVoiceVoices[] = {1};
        static constexpr uint32_t kEffectVoices[] = {2};
        static constexpr rk::snd::SoundCategoryDesc kCategories[] = {
            {0, "BGM", kMusic, 1, kMusicVoices, 1},
            {1, "VOICE", kVoice, 1, kVoiceVoices, 1},
            {2, "SE", kEffects, 2, kEffectVoices, 1},
        };
        rk::snd::SoundSystemDesc desc;
        desc.maxSounds = 16;
        desc.sources3d = 4;
        desc.playerPools = kPools;
        desc.playerPoolCount = 3;
        desc.voicePools = kVoices;
        desc.voicePoolCount = 3;
        desc.categories = kCategories;
        desc.categoryCount = 3;
        return desc;
    }

    void WriteFile(const std::string& relative, const std::vector<uint8_t>& bytes) {
        const std::filesystem::path path = std::filesystem::path(root_.Path()) / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    static cuetool::CueSpec Cue(const char* name, int32_t lengthMs, uint16_t category) {
        cuetool::CueSpec cue;
        cue.name = name;
        cue.waveName = "tenth.wav";
        cue.lengthMs = lengthMs;
        cue.categories = {category};
        return cue;
    }

    // The sheet "test": "blip" (a tenth of a second), "hum" (endless), "word" (a voice).
    rk::snd::ResCueSheet* LoadTestSheet(const char* name = "test",
                                        std::vector<cuetool::CueSpec> cues = {Cue("blip", 100, 2), Cue("hum", -1, 0),
                                                                              Cue("word", 100, 1)}) {
        WriteFile("sound/tenth.wav", cuetool::WriteWav(1, kRate, std::vector<int16_t>(kRate / 10, 8000)));
        return AddSheet(name, cuetool::WriteCueSheet(name, cues));
    }

    rk::snd::ResCueSheet* AddSheet(const char* name, const std::vector<uint8_t>& bytes) {
        auto* sheet = static_cast<rk::snd::ResCueSheet*>(
            rk::fnd::ManagedResource::CreateSimple(rk::snd::ResCueSheet::GetTypeInfo(), name, &heap_));
        void* data = heap_.Alloc(bytes.size(), 16);
        std::memcpy(data, bytes.data(), bytes.size());
        sheet->SetData(data);
        sheet->SetSize(bytes.size());
        sheet->SetOwnedBuffer(data);
        sheet->SetDataAllocator(&heap_);
        sheet->Load(data, bytes.size(), nullptr);
        // Asked at once: a later request may be given the same address again.
        lastSheetKeptBytes_ = heap_.Owns(data);
        resources_->AddResource(sheet, rk::snd::ResCueSheet::GetTypeInfo());
        return sheet;
    }

    void UnloadSheet(rk::snd::ResCueSheet* sheet) {
        resources_->NotifyResourceRemoved(sheet);
        sheet->OnUnload(sheet->GetData(), sheet->GetSize());
    }

    rk::snd::SoundHandle Play(uint32_t category, const char* cue, float fadeIn = 0.0f) {
        rk::snd::SoundPlayParam param;
        param.fadeIn = fadeIn;
        return manager_->Play(category, cue, &param);
    }

    // One game step: the manager's step has the kit mix the time, then updates the sounds.
    void Step(float seconds) { manager_->Step(seconds); }

    [[nodiscard]] float LevelOf(rk::snd::SoundHandle handle) const {
        const rk::snd::SoundPlayback* playback = backend_->GetPlayback(handle);
        return playback != nullptr && playback->player != nullptr ? playback->player->player->GetVolume() : -1.0f;
    }

    [[nodiscard]] int32_t StateOf(rk::snd::SoundHandle handle) const {
        const rk::snd::SoundPlayback* playback = backend_->GetPlayback(handle);
        return playback != nullptr ? playback->state : -1;
    }

    TempDirectory root_;
    // Whether the last sheet added still held its file bytes right after its load.
    bool lastSheetKeptBytes_ = false;
    rk::fnd::ResourceManager* resources_ = nullptr;
    platform::audio::AudioKit* kit_ = nullptr;
    rk::snd::SoundFileLoaderModule* loader_ = nullptr;
    rk::snd::SoundSystemKit* system_ = nullptr;
    rk::snd::SoundBackendKit* backend_ = nullptr;
    rk::snd::SoundManagerKit* manager_ = nullptr;
};

}  // namespace test
