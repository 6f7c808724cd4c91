#include "src/app/sound_setup.h"

#include <array>
#include <iterator>
#include <thread>
#include <utility>

#include "engine/framework/app/framework_module.h"
#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_service_class.h"
#include "engine/resource/resource/managed_resource.h"
#include "engine/resource/resource/resource_manager.h"
#include "engine/resource/resource/resource_table.h"
#include "engine/sound/res_cue_sheet.h"
#include "engine/sound/sound_data_loader.h"
#include "engine/sound/sound_file_loader_module.h"
#include "engine/sound/sound_kit_module.h"
#include "engine/sound/sound_manager.h"
#include "engine/sound/sound_system.h"
#include "platform/window/window.h"
#include "src/sound/sound_front_end.h"

namespace app {
namespace {

constexpr uint32_t kMaxSounds = 256;
constexpr uint32_t kSources3d = 192;
constexpr uint32_t kSamplingRate = 96000;

constexpr rk::snd::PlayerPoolDesc kPlayerPools[] = {{0, 3, 0}, {1, 96, 0}, {2, 64, 1}};
constexpr rk::snd::VoicePoolDesc kVoicePools[] = {
    {0, 1, 4, 6, kSamplingRate, 1}, {1, 1, 3, 1, kSamplingRate, 1}, {2, 1, 192, 2, kSamplingRate, 0}};
constexpr uint32_t kMusicPools[] = {0};
constexpr uint32_t kVoicePlayerPools[] = {1};
constexpr uint32_t kEffectPools[] = {1, 2};
constexpr uint32_t kMusicVoices[] = {0};
constexpr uint32_t kVoiceVoices[] = {1};
constexpr uint32_t kEffectVoices[] = {2};
constexpr rk::snd::SoundCategoryDesc kCategories[] = {
    {0, "BGM", kMusicPools, 1, kMusicVoices, 1},
    {1, "VOICE", kVoicePlayerPools, 1, kVoiceVoices, 1},
    {2, "SE", kEffectPools, 2, kEffectVoices, 1},
};

// The data the build makes in the image folder: the settings, then the cue sheets.
constexpr const char* kSettingsFile = "cri:sound/sound.snds";
constexpr const char* kCueSheetFiles[] = {"cri:sound/bgm.cues", "cri:sound/se.cues", "cri:sound/voice.cues"};

void ConfigureKit(rk::fw::ModuleList& list) {
    auto* module = static_cast<rk::snd::SoundKitModule*>(list.AddModule(rk::snd::SoundKitModule::kType));
    if (module == nullptr) return;
    rk::snd::SoundKitConfig config;
    config.SetDefaults();
    config.SetU32(16, 199);
    config.SetU32(20, 2048);
    config.SetU32(24, 48);
    config.SetU32(40, 48);
    config.SetU32(44, 128);
    config.SetU32(48, 128);
    config.SetU32(52, 48);
    config.SetU32(64, 1);
    config.SetU32(188, 5);
    static constexpr uint32_t kBlock[rk::snd::SoundKitConfig::kBlockWords] = {0, 16, 16, 2, 128, 0, 128, 128, 256, 41420032};
    config.blockPointer = kBlock;
    module->Assign(config);
    // A headless run has no device draining the mix in real time and steps its frames as fast
    // as it can: its sounds last the frames they would on a paced screen only when the mixer
    // follows the game's steps, and screens that wait for a sound to end then take the same
    // frames on every run.
    module->SetServerThreaded(!platform::window::IsHeadless());
    // The voice sheet kept from the start names every character's voices; a run plays those
    // of the few characters on the screen.
    module->SetWavesReadOnFirstStart(true);
}

void ConfigureFileLoader(rk::fw::ModuleList& list) {
    auto* module = static_cast<rk::snd::SoundFileLoaderModule*>(list.AddModule(rk::snd::SoundFileLoaderModule::kType));
    if (module == nullptr) return;
    rk::snd::SoundFileLoaderConfig config;
    config.SetDefaults();
    config.SetRootFolder("./image/x64");
    config.memorySize = 0x2000000;
    config.archiveBinding = 0;
    config.folderBinding = 1;
    config.AddFolderBinding("raw", 0x100);
    config.AddFolderBinding("", 0x300);
    config.counts[1] = 120;
    config.counts[2] = 512;
    config.counts[3] = 128;
    module->SetConfig(config);
}

// The settings and the cue sheets, held for as long as sound runs: the resource manager
// collects every resource nobody holds at the start of each frame.
constexpr size_t kSoundDataFiles = 1 + std::size(kCueSheetFiles);
std::array<rk::fnd::ManagedResource*, kSoundDataFiles> g_soundData{};

// The sound data read on a thread of its own while the program's thread loads the image's
// packs. The reads touch only the kit and the resources they make; the resources enter the
// resource manager, in file order, on the program's thread, as a read in place would leave
// them.
class SoundDataRead {
public:
    ~SoundDataRead() { Finish(); }

    void Begin(qel::fnd::IAllocator* allocator) {
        Finish();
        read_ = {};
        thread_ = std::thread([this, allocator] { ReadAll(allocator, &read_); });
    }

    [[nodiscard]] bool IsBegun() const { return thread_.joinable(); }

    // Waits for the reads and hands their resources over, none entered yet.
    std::array<rk::fnd::ManagedResource*, kSoundDataFiles> Finish() {
        if (thread_.joinable()) thread_.join();
        return std::exchange(read_, {});
    }

    static void ReadAll(qel::fnd::IAllocator* allocator, std::array<rk::fnd::ManagedResource*, kSoundDataFiles>* read) {
        (*read)[0] = rk::snd::ReadSoundResource(allocator, kSettingsFile, rk::snd::ResSoundSettings::GetTypeInfo());
        for (size_t i = 0; i < std::size(kCueSheetFiles); ++i) {
            (*read)[1 + i] = rk::snd::ReadSoundResource(allocator, kCueSheetFiles[i], rk::snd::ResCueSheet::GetTypeInfo());
        }
    }

private:
    std::thread thread_;
    std::array<rk::fnd::ManagedResource*, kSoundDataFiles> read_{};
};

SoundDataRead g_soundDataRead;

rk::snd::SoundSystemKit* MakeKit(qel::fnd::IAllocator* allocator) {
    rk::snd::SoundSystemDesc desc;
    desc.maxSounds = kMaxSounds;
    desc.sources3d = kSources3d;
    desc.playerPools = kPlayerPools;
    desc.playerPoolCount = 3;
    desc.voicePools = kVoicePools;
    desc.voicePoolCount = 3;
    desc.categories = kCategories;
    desc.categoryCount = 3;
    rk::snd::SoundSystemKit* system = rk::snd::SoundSystemKit::Create(allocator, desc);
    if (system != nullptr) system->SetFolder("sound");
    return system;
}

void EnterSoundData(const std::array<rk::fnd::ManagedResource*, kSoundDataFiles>& read) {
    for (size_t i = 0; i < kSoundDataFiles; ++i) {
        if (read[i] != nullptr) g_soundData[i] = rk::snd::AddSoundResource(read[i]);
    }
}

void ReleaseSoundData() {
    for (rk::fnd::ManagedResource*& resource : g_soundData) {
        if (resource != nullptr) resource->Release();
        resource = nullptr;
    }
}

void CollectSoundResources(const rk::fnd::ResourceTypeInfo* type) {
    rk::fnd::ResourceManager* resources = rk::fnd::ResourceManager::GetInstance();
    if (rk::fnd::ResourceTable* table = resources != nullptr ? resources->GetResourceTable(type) : nullptr) {
        table->CollectGarbage();
    }
}

}  // namespace

void ConfigureSoundModules(rk::fw::ModuleList& list) {
    ConfigureKit(list);
    ConfigureFileLoader(list);
    Sound::LinkToApplication();
}

void BeginSound(qel::fnd::IAllocator* allocator) {
    if (MakeKit(allocator) == nullptr) return;
    ReleaseSoundData();
    g_soundDataRead.Begin(allocator);
}

void StartSound(qel::fnd::IAllocator* allocator, rk::game::GameManager* manager) {
    std::array<rk::fnd::ManagedResource*, kSoundDataFiles> read{};
    if (g_soundDataRead.IsBegun()) {
        read = g_soundDataRead.Finish();
    } else {
        if (MakeKit(allocator) == nullptr) return;
        ReleaseSoundData();
        SoundDataRead::ReadAll(allocator, &read);
    }
    EnterSoundData(read);
    if (manager != nullptr) {
        if (rk::game::GameService* service =
                rk::game::GameServiceClass::Instantiate(rk::snd::SoundManagerKit::GetStaticClass(), allocator)) {
            manager->AddService(service);
        }
    }
}

void StopSound() {
    // The game world's services are gone by now; the sheets go before the set-up and the kit.
    // Data read for a start that never came is entered, for the collection to unload it.
    EnterSoundData(g_soundDataRead.Finish());
    ReleaseSoundData();
    CollectSoundResources(rk::snd::ResCueSheet::GetTypeInfo());
    CollectSoundResources(rk::snd::ResSoundSettings::GetTypeInfo());
    rk::snd::SoundSystemKit::Destroy();
}

}  // namespace app
