// Writes the seeds of the NARC reader, the save-block reader and the replay store: archives in
// both byte orders, the blocks of a new save file, and the front of a replay store, empty and
// holding a golden replay twice.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "src/game/save_data.h"
#include "src/system/save/ext_save_data_utility.h"
#include "tools/narc_writer/narc_writer.h"

namespace {

bool WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The checksum word and the header table of a replay store: empty, or with `header` in the
// given slots.
std::vector<uint8_t> StoreFront(const std::vector<uint8_t>& header, std::initializer_list<uint32_t> slots) {
    using Store = ExtSaveDataUtility;
    std::vector<uint8_t> store(Store::kImageSize, 0);
    for (const uint32_t slot : slots) {
        std::copy(header.begin(), header.begin() + Store::kHeaderSize,
                  store.begin() + Store::kHeaderTableOffset + slot * Store::kHeaderSize);
    }
    Store::InitImage(store.data(), Store::kImageSize);
    Store::SetSaveBuffer(nullptr, 0);
    store.resize(Store::kBodyTableOffset);
    return store;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: save_seed_maker <folder>\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    std::error_code code;
    std::filesystem::create_directories(root / "narc", code);
    std::filesystem::create_directories(root / "save_image", code);
    const std::vector<std::vector<uint8_t>> members = {
        Bytes("member zero"), {}, narc_writer::PackedMember(64, Bytes("packed")), Bytes("last")};
    bool ok = WriteFile(root / "narc" / "little.narc", narc_writer::Write(members, false)) &&
              WriteFile(root / "narc" / "big.narc", narc_writer::Write(members, true)) &&
              WriteFile(root / "narc" / "empty.narc", narc_writer::Write({}, false));
    // Each block of a new save file.
    std::vector<uint8_t> image(SaveData::kStampOffset + 32, 0);
    SaveData::InitImage(image.data());
    for (uint32_t b = 0; b < SaveData::kBlockCount; ++b) {
        const SaveData::BlockInfo& info = SaveData::kBlocks[b];
        const std::string name = std::string(info.magic, 4) + ".bin";
        ok = ok && WriteFile(root / "save_image" / name,
                             std::vector<uint8_t>(image.begin() + info.offset, image.begin() + info.offset + info.size));
    }
    std::filesystem::create_directories(root / "replay_store", code);
    const std::vector<uint8_t> replay = ReadFile(std::filesystem::path(FALLBLOCK_GOLDEN_REPLAYS) / "fever_two_blob.rep");
    ok = ok && replay.size() >= ExtSaveDataUtility::kHeaderSize &&
         WriteFile(root / "replay_store" / "empty.bin", StoreFront(replay, {})) &&
         WriteFile(root / "replay_store" / "two_copies.bin", StoreFront(replay, {1, 2}));
    if (!ok) {
        std::fprintf(stderr, "cannot write the seeds under %s\n", root.string().c_str());
        return 1;
    }
    return 0;
}
