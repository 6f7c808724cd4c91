// Fuzz target of the chain-seed pattern files: a file is refused whole or every group,
// pattern and cell it names lies inside it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "src/game/gumo/chain_seed/pattern_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Gumo::ChainSeed::PatternFile file;
    if (!file.Load("fuzz.dat", std::vector<uint8_t>(data, data + size))) {
        if (file.GetError().empty()) __builtin_trap();
        return 0;
    }
    volatile uint32_t sink = 0;
    // Keys outside the file's range are brought into it, so every key is asked.
    for (uint32_t key = 0; key < 256; key += 17) {
        const Gumo::ChainSeed::PatternFile::Group group = file.GetGroup(static_cast<uint8_t>(key));
        for (uint32_t p = 0; p < group.count; ++p) {
            const uint8_t* pattern = group.patterns + static_cast<size_t>(p) * group.size;
            sink = sink + pattern[0] + pattern[1];
            for (uint32_t row = 0; row < file.GetHeight(); ++row) {
                for (uint32_t column = 0; column < file.GetWidth(); ++column) {
                    sink = sink + file.GetCell(pattern, column, row);
                }
            }
        }
    }
    return 0;
}
