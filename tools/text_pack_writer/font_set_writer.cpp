#include "tools/text_pack_writer/font_set_writer.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "tools/pactool/bina_writer.h"

namespace text_pack_writer {
namespace {

constexpr uint32_t kFontSetTag = 0x5343464Bu;
constexpr uint64_t kHeaderSize = 40;

void Put(std::vector<uint8_t>& bytes, uint64_t at, const void* value, size_t size) { std::memcpy(bytes.data() + at, value, size); }

uint64_t Append(std::vector<uint8_t>& bytes, const void* data, size_t size, size_t alignment) {
    bytes.resize((bytes.size() + alignment - 1) / alignment * alignment, 0);
    const uint64_t at = bytes.size();
    bytes.resize(at + size, 0);
    if (data != nullptr && size != 0) {
        std::memcpy(bytes.data() + at, data, size);
    }
    return at;
}

}  // namespace

std::vector<uint8_t> WriteFontSet(const FontSetModel& model) {
    std::vector<uint8_t> data(kHeaderSize, 0);
    std::vector<uint64_t> offsets;
    auto point = [&](uint64_t field, uint64_t target) {
        Put(data, field, &target, sizeof(target));
        offsets.push_back(field);
    };
    Put(data, 0, &kFontSetTag, 4);
    std::map<uint16_t, std::vector<std::pair<uint16_t, int16_t>>> byFirst;
    for (const KerningPairModel& pair : model.kerning) {
        byFirst[pair.first].emplace_back(pair.second, pair.value);
    }
    const auto firstCount = static_cast<uint16_t>(byFirst.size());
    Put(data, 4, &firstCount, 2);
    point(8, Append(data, model.name.c_str(), model.name.size() + 1, 1));
    point(16, Append(data, model.image.data(), model.image.size(), 16));
    const uint64_t imageSize = model.image.size();
    Put(data, 24, &imageSize, 8);
    if (!byFirst.empty()) {
        const uint64_t records = Append(data, nullptr, 16 * byFirst.size(), 8);
        point(32, records);
        uint64_t at = records;
        for (auto& [first, pairs] : byFirst) {
            std::sort(pairs.begin(), pairs.end());
            const auto count = static_cast<uint16_t>(pairs.size());
            Put(data, at, &first, 2);
            Put(data, at + 2, &count, 2);
            std::vector<uint8_t> raw;
            for (const auto& [second, value] : pairs) {
                raw.insert(raw.end(), reinterpret_cast<const uint8_t*>(&second), reinterpret_cast<const uint8_t*>(&second) + 2);
                raw.insert(raw.end(), reinterpret_cast<const uint8_t*>(&value), reinterpret_cast<const uint8_t*>(&value) + 2);
            }
            point(at + 8, Append(data, raw.data(), raw.size(), 4));
            at += 16;
        }
    }
    data.resize((data.size() + 7) / 8 * 8, 0);
    pactool::BinaBlock block;
    block.data = data;
    std::sort(offsets.begin(), offsets.end());
    block.offsets = offsets;
    std::vector<uint8_t> out;
    std::string error;
    pactool::WriteBina({block}, pactool::BinaOptions{}, &out, &error);
    return out;
}

}  // namespace text_pack_writer
