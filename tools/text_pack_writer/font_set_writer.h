#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace text_pack_writer {

struct KerningPairModel {
    uint16_t first;
    uint16_t second;
    int16_t value;  // 1/64 pixel per pixel of size
};

// A scalable font set: its name, the font file image and the kerning pairs (sorted by the
// writer). Written as the first data block of a BINA container with the 40-byte header
// the scalable font reads.
struct FontSetModel {
    std::string name;
    std::vector<uint8_t> image;
    std::vector<KerningPairModel> kerning;
};

std::vector<uint8_t> WriteFontSet(const FontSetModel& model);

}  // namespace text_pack_writer
