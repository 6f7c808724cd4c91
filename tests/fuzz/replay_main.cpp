// Replays every file of the seed folders given on the command line through the fuzz target,
// each as it is and in a fixed set of mutations (byte changes, truncations, duplicated
// spans), so that the normal test run covers the readers' error paths under the sanitizers.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

constexpr int kMutationsPerSeed = 96;

uint64_t Next(uint64_t* state) {
    *state ^= *state << 13;
    *state ^= *state >> 7;
    *state ^= *state << 17;
    return *state;
}

void Run(const std::vector<uint8_t>& bytes) { LLVMFuzzerTestOneInput(bytes.data(), bytes.size()); }

}  // namespace

int main(int argc, char** argv) {
    size_t seeds = 0;
    for (int i = 1; i < argc; ++i) {
        std::error_code code;
        for (const auto& item : std::filesystem::directory_iterator(argv[i], code)) {
            if (!item.is_regular_file(code)) continue;  // a seed folder may hold folders too
            std::ifstream in(item.path(), std::ios::binary);
            const std::vector<uint8_t> seed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            ++seeds;
            Run(seed);
            uint64_t state = 0x9E3779B97F4A7C15ull ^ seed.size();
            for (int m = 0; m < kMutationsPerSeed && !seed.empty(); ++m) {
                std::vector<uint8_t> mutated = seed;
                const uint64_t pick = Next(&state);
                switch (pick % 4) {
                    case 0:
                    case 1:
                        for (int k = 0; k < 1 + static_cast<int>(pick % 3); ++k) {
                            mutated[Next(&state) % mutated.size()] = static_cast<uint8_t>(Next(&state));
                        }
                        break;
                    case 2: mutated.resize(Next(&state) % mutated.size()); break;
                    default: {
                        const size_t from = Next(&state) % mutated.size();
                        const size_t length = std::min<size_t>(Next(&state) % 64, mutated.size() - from);
                        mutated.insert(mutated.begin() + static_cast<int64_t>(Next(&state) % mutated.size()),
                                       seed.begin() + static_cast<int64_t>(from),
                                       seed.begin() + static_cast<int64_t>(from + length));
                        break;
                    }
                }
                Run(mutated);
            }
        }
    }
    std::printf("replayed %zu seeds with %d mutations each\n", seeds, kMutationsPerSeed);
    return seeds == 0 ? 1 : 0;
}
