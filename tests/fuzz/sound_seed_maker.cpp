// Writes the seeds of the sound readers' fuzz targets: cue sheets, settings and WAV files
// made by the cue-sheet writer, into <root>/cue_sheet and <root>/wav, and cue sheets with the
// wave their cues link to into <root>/cue_link.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/cuetool/cue_sheet_writer.h"

namespace {

bool Write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// The cue-link target's input: the cue sheet's length, the cue sheet, then a wave.
std::vector<uint8_t> SheetWithWave(const std::vector<uint8_t>& sheet, const std::vector<uint8_t>& wave) {
    std::vector<uint8_t> out;
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(sheet.size() >> shift));
    out.insert(out.end(), sheet.begin(), sheet.end());
    out.insert(out.end(), wave.begin(), wave.end());
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sound_seed_maker <seed root>\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    cuetool::CueSpec one;
    one.name = "se_one";
    one.waveName = "one.wav";
    one.lengthMs = 150;
    one.categories = {2};
    cuetool::CueSpec loop = one;
    loop.name = "bgm_loop";
    loop.lengthMs = -1;
    loop.categories = {0, 1, 2, 3};
    loop.maxDistance = 20.0f;
    bool ok = Write(root / "cue_sheet" / "two.cues", cuetool::WriteCueSheet("two", {one, loop}));
    ok = Write(root / "cue_sheet" / "empty.cues", cuetool::WriteCueSheet("", {})) && ok;
    ok = Write(root / "cue_sheet" / "settings.snds",
               cuetool::WriteSettings({{0, 1.0f, "BGM"}, {1, 0.5f, "VOICE"}}, "bus")) && ok;
    ok = Write(root / "wav" / "mono.wav", cuetool::WriteWav(1, 22050, {0, 1000, -1000, 32767, -32768})) && ok;
    ok = Write(root / "wav" / "stereo.wav", cuetool::WriteWav(2, 48000, {1, 2, 3, 4, 5, 6})) && ok;
    cuetool::CueSpec fixed = one;
    fixed.name = "se_tone";
    fixed.waveName = "tone.wav";
    cuetool::CueSpec linked = loop;
    linked.waveName = "fuzz.wav";
    cuetool::CueSpec missing = one;
    missing.name = "se_missing";
    missing.waveName = "missing.wav";
    const std::vector<uint8_t> sheet = cuetool::WriteCueSheet("linked", {fixed, linked, missing, one});
    ok = Write(root / "cue_link" / "mono.bin", SheetWithWave(sheet, cuetool::WriteWav(1, 8000, {0, 900, -900, 30000}))) && ok;
    ok = Write(root / "cue_link" / "stereo.bin", SheetWithWave(sheet, cuetool::WriteWav(2, 8000, {1, 2, 3, 4}))) && ok;
    return ok ? 0 : 1;
}
