#include "engine/sound/sound_kit_module.h"

#include <cstdio>
#include <cstring>

#include "engine/core/config/config_store.h"
#include "engine/core/memory/global_allocator.h"
#include "engine/framework/app/application.h"
#include "engine/framework/run/base_framework.h"
#include "engine/sound/sound_kit_heap.h"
#include "platform/audio/audio_kit.h"
#include "platform/os/time.h"
#include "platform/window/window.h"

namespace rk::snd {
namespace {

constexpr uint32_t kBlockPointerOffset = 80;  // where the kit's record points to its block

fw::FrameworkModule* CreateModule(qel::fnd::IAllocator* allocator) {
    return allocator != nullptr ? new (allocator) SoundKitModule(allocator) : nullptr;
}

struct Word {
    uint32_t offset;
    uint32_t value;
};

constexpr Word kDefaultWords[] = {
    {0, 0},     {8, 1},     {16, 16},   {20, 1024},  {24, 16},     {28, 16},  {32, 8},   {36, 4},
    {40, 16},   {44, 32},   {48, 32},   {60, 4},     {104, 0x2190000}, {108, 0x2142700},
    {116, 8},   {120, 6},   {124, 48000}, {128, 1},  {136, 0},     {144, 8},  {156, 1},  {160, 16},
    {164, 2},   {168, 48000}, {172, 6}, {176, 48000}, {180, 2},    {188, 8},  {196, 0},  {204, 4},
};
constexpr uint32_t kDefaultBlock[SoundKitConfig::kBlockWords] = {0, 16, 16, 2, 16, 0, 16, 16, 256, 41420032};
// The streaming block's figure for two channels at 48000 Hz: the bit rate of 16-bit PCM.
constexpr uint32_t kStreamingBitRate = 2u * 48000u * 16u;

}  // namespace

const fw::ModuleTypeRecord SoundKitModule::kType{"CriAtom", &CreateModule};

void SoundKitConfig::SetDefaults() {
    std::memset(record, 0, sizeof(record));
    for (const Word& word : kDefaultWords) SetU32(word.offset, word.value);
    SetF32(kServerFrequency, 60.0f);
    SetF32(56, 2400.0f);
    SetF32(kMixerFrequency, 60.0f);
    SetF32(kSecondFrequency, 60.0f);
    SetU32(192, kStreamingBitRate * 8);
    std::memcpy(block, kDefaultBlock, sizeof(block));
    blockPointer = block;
}

void SoundKitConfig::Assign(const SoundKitConfig& other) {
    std::memcpy(record, other.record, sizeof(record));
    std::memcpy(block, other.blockPointer != nullptr ? other.blockPointer : other.block, sizeof(block));
    blockPointer = block;
}

uint32_t SoundKitConfig::GetU32(uint32_t offset) const {
    uint32_t value = 0;
    if (offset + 4 <= kRecordSize && offset != kBlockPointerOffset) std::memcpy(&value, record + offset, 4);
    return value;
}

float SoundKitConfig::GetF32(uint32_t offset) const {
    const uint32_t bits = GetU32(offset);
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

void SoundKitConfig::SetU32(uint32_t offset, uint32_t value) {
    if (offset + 4 <= kRecordSize && offset != kBlockPointerOffset) std::memcpy(record + offset, &value, 4);
}

void SoundKitConfig::SetF32(uint32_t offset, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    SetU32(offset, bits);
}

SoundKitModule::SoundKitModule(qel::fnd::IAllocator* allocator) : fw::FrameworkModule(allocator) {
    config_.SetDefaults();
}

SoundKitModule::~SoundKitModule() {
    if (running_) Finalize(nullptr);
}

void SoundKitModule::Initialize(fw::Application* application) {
    if (running_) return;
    const uint64_t heapSize = SoundKitHeap::SizeFromConfig(
        fnd::GetConfigInt("cri", "memory_size", static_cast<int32_t>(SoundKitHeap::kDefaultMegabytes)));
    if (!SoundKitHeap::Create(fnd::GetGlobalAllocator(), heapSize)) {
        std::fprintf(stderr, "sound: no memory for the sound heap of %llu bytes\n", static_cast<unsigned long long>(heapSize));
    }
    periodBegun_ = platform::os::TimeBeginPeriod(1);

    platform::audio::KitConfig kit;
    kit.serverFrequency = config_.GetF32(SoundKitConfig::kServerFrequency);
    kit.samplingRate = config_.GetU32(SoundKitConfig::kSamplingRate);
    kit.threaded = threaded_;
    kit.readWavesOnFirstStart = wavesReadOnFirstStart_;
    std::unique_ptr<platform::audio::AudioOutput> output;
    if (output_ == Output::kAutomatic && !platform::window::IsHeadless()) {
        output = platform::audio::OpenDeviceOutput(kit.samplingRate);
    }
    platform::audio::KitAllocator hooks;
    hooks.allocate = &SoundKitHeap::Allocate;
    hooks.free = &SoundKitHeap::Free;
    platform::audio::AudioError error;
    running_ = platform::audio::AudioKit::Initialize(kit, hooks, std::move(output), &error);
    if (!running_) {
        std::fprintf(stderr, "sound: the sound kit did not start: %s\n", error.text);
        return;
    }
    streamingId_ = 1;
    platform::audio::AudioKit::Get()->SetFileSystemOption(-1);
    listenedContext_ = application != nullptr ? application->GetContext() : nullptr;
    if (listenedContext_ != nullptr) fw::BaseFramework::AddFrameworkListener(listenedContext_, this);
}

void SoundKitModule::Finalize(fw::Application* /*application*/) {
    if (listenedContext_ != nullptr) fw::BaseFramework::RemoveFrameworkListener(listenedContext_, this);
    listenedContext_ = nullptr;
    streamingId_ = 0xFFFFFFFFu;
    if (running_) platform::audio::AudioKit::Finalize();
    running_ = false;
    if (periodBegun_) platform::os::TimeEndPeriod(1);
    periodBegun_ = false;
    SoundKitHeap::Destroy();
}

void SoundKitModule::OnFrameBegin(fw::FrameworkContext* /*context*/) {
    if (platform::audio::AudioKit* kit = platform::audio::AudioKit::Get()) kit->ExecuteMain();
}

}  // namespace rk::snd
