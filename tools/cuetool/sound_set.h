#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace cuetool {

// One file of the program's generated sound set, relative to the image folder.
struct GeneratedFile {
    std::string path;
    std::vector<uint8_t> bytes;
};

// The program's own small set of sounds, made from code: looping chords for the music,
// short chirps and noise bursts for the effects, a dozen vowel syllables per character for the
// voices (pitch and timbre by character, vowel and tune by voice number), under every cue name
// the game plays by id and every character voice name: a voice sheet per character, costume
// and voice language, the title voice sheet, and the start-up sheet "voice" with all of them;
// with the settings that name the categories "BGM", "VOICE" and "SE".
[[nodiscard]] std::vector<GeneratedFile> MakeSoundSet();

}  // namespace cuetool
