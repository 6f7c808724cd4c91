// Fuzz target of the sound kit's cue linking: a cue sheet is loaded, its cues are linked to
// the waves they name (read from a bound folder), asked about and started, and the mixer runs
// a few passes. The input is a 32-bit little-endian cue-sheet length, the cue sheet, and the
// bytes of the wave "fuzz.wav" that the cues may name beside the fixed "tone.wav".
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/audio_kit.h"
#include "platform/audio/kit_binder.h"
#include "platform/os/directory.h"
#include "tools/cuetool/cue_sheet_writer.h"

namespace {

namespace audio = platform::audio;

constexpr uint32_t kRate = 8000;
constexpr uint32_t kMaxStartedCues = 16;

struct Kit {
    std::filesystem::path root;
    audio::KitBinder binder;

    Kit() {
        char buffer[4096];
        if (!platform::os::MakeTemporaryDirectory("cue-link-fuzz-", buffer, sizeof(buffer))) std::abort();
        root = buffer;
        std::filesystem::create_directories(root / "sound");
        Write("tone.wav", cuetool::WriteWav(1, kRate, std::vector<int16_t>(400, 1000)));
        (void)binder.BindFolder(root.c_str());
        audio::KitConfig config;
        config.threaded = false;
        config.samplingRate = kRate;
        if (!audio::AudioKit::Initialize(config, {}, nullptr, nullptr)) std::abort();
    }
    ~Kit() {
        audio::AudioKit::Finalize();
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    void Write(const char* name, const std::vector<uint8_t>& bytes) const {
        std::ofstream out(root / "sound" / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
};

Kit& TheKit() {
    static Kit kit;
    return kit;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    Kit& kit = TheKit();
    const uint32_t stated = data[0] | data[1] << 8 | data[2] << 16 | static_cast<uint32_t>(data[3]) << 24;
    const size_t sheetSize = stated < size - 4 ? stated : size - 4;
    const std::vector<uint8_t> sheet(data + 4, data + 4 + sheetSize);
    kit.Write("fuzz.wav", std::vector<uint8_t>(data + 4 + sheetSize, data + size));
    audio::AudioKit* mixer = audio::AudioKit::Get();
    const audio::CueSheetId id = mixer->LoadCueSheet(sheet.data(), sheet.size(), &kit.binder, "sound/fuzz.awb", nullptr);
    if (id == 0) return 0;
    const int32_t count = mixer->GetCueCount(id);
    std::vector<audio::KitPlayer*> players;
    for (int32_t cue = 0; cue < count; ++cue) {
        audio::CueInfo info;
        const char* name = mixer->GetCueName(id, cue);
        if (name == nullptr || !mixer->GetCueInfoById(id, cue, &info) || !mixer->GetCueInfo(id, name, &info)) __builtin_trap();
        bool streamed = false;
        (void)mixer->IsCueStreamed(id, name, &streamed);
        if (players.size() < kMaxStartedCues) {
            audio::KitPlayer* player = mixer->CreatePlayer();
            player->SetCue(id, cue);
            (void)player->Start();
            players.push_back(player);
        }
    }
    mixer->AdvanceServer(0.05);
    mixer->ExecuteMain();
    for (audio::KitPlayer* player : players) mixer->DestroyPlayer(player);
    mixer->ReleaseCueSheet(id);
    return 0;
}
