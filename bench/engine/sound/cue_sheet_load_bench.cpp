// Loading a large cue sheet as the program's voice sheet comes: thousands of cues whose names
// run in order in blocks of a few hundred, the blocks out of order, every cue sharing one wave.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/audio_kit.h"
#include "platform/audio/kit_binder.h"
#include "platform/os/directory.h"
#include "tools/cuetool/cue_sheet_writer.h"

namespace {

constexpr uint32_t kRate = 48000;
constexpr int kCharacters = 40;
constexpr int kLinesPerBlock = 100;

struct LargeSheet {
    std::filesystem::path root;
    platform::audio::KitBinder binder;
    std::vector<uint8_t> bytes;

    LargeSheet() {
        char buffer[4096];
        (void)platform::os::MakeTemporaryDirectory("cue-sheet-bench-", buffer, sizeof(buffer));
        root = buffer;
        std::filesystem::create_directories(root / "sound");
        const std::vector<uint8_t> wave = cuetool::WriteWav(1, 8000, std::vector<int16_t>(800, 1000));
        std::ofstream(root / "sound" / "line.wav", std::ios::binary)
            .write(reinterpret_cast<const char*>(wave.data()), static_cast<std::streamsize>(wave.size()));
        binder.BindFolder(root.c_str());
        // "V_07_.." then "V_072_..": each pair of blocks sorts the other way round.
        std::vector<std::string> names;
        for (int character = 1; character <= kCharacters; ++character) {
            for (const char* part : {"_", "2_"}) {
                for (int line = 0; line < kLinesPerBlock; ++line) {
                    char name[32];
                    std::snprintf(name, sizeof(name), "V_%02d%s%02d", character, part, line);
                    names.emplace_back(name);
                }
            }
        }
        std::vector<cuetool::CueSpec> cues;
        for (const std::string& name : names) {
            cuetool::CueSpec cue;
            cue.name = name.c_str();
            cue.waveName = "line.wav";
            cue.lengthMs = 100;
            cues.push_back(cue);
        }
        bytes = cuetool::WriteCueSheet("voice", cues);
        if (platform::audio::AudioKit::Get() == nullptr) {
            platform::audio::KitConfig config;
            config.threaded = false;
            config.samplingRate = kRate;
            (void)platform::audio::AudioKit::Initialize(config, {}, nullptr, nullptr);
        }
    }
};

void BM_LoadLargeCueSheet(benchmark::State& state) {
    static LargeSheet sheet;
    platform::audio::AudioKit* kit = platform::audio::AudioKit::Get();
    for (auto _ : state) {
        const platform::audio::CueSheetId id =
            kit->LoadCueSheet(sheet.bytes.data(), sheet.bytes.size(), &sheet.binder, "sound/voice.awb", nullptr);
        benchmark::DoNotOptimize(id);
        kit->ReleaseCueSheet(id);
    }
    state.SetItemsProcessed(state.iterations() * kCharacters * 2 * kLinesPerBlock);
}
BENCHMARK(BM_LoadLargeCueSheet);

}  // namespace
