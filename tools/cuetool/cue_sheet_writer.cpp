#include "tools/cuetool/cue_sheet_writer.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace cuetool {
namespace {

using platform::audio::CueRecord;
using platform::audio::CueSheetHeader;
using platform::audio::SettingsCategory;
using platform::audio::SettingsHeader;

void Put16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

void PutF32(std::vector<uint8_t>& out, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    Put32(out, bits);
}

void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

// Texts in order of first use, each stored once.
class Strings {
public:
    uint32_t Add(const std::string& text) {
        const std::string key(text.c_str());  // a text ends at its first NUL
        const auto [it, added] = offsets_.try_emplace(key, static_cast<uint32_t>(bytes_.size()));
        if (added) bytes_.append(key).push_back('\0');
        return it->second;
    }
    [[nodiscard]] const std::string& Bytes() const { return bytes_; }

private:
    std::map<std::string, uint32_t> offsets_;
    std::string bytes_;
};

void PatchSize(std::vector<uint8_t>& out) {
    const auto size = static_cast<uint32_t>(out.size());
    for (int i = 0; i < 4; ++i) out[8 + i] = static_cast<uint8_t>(size >> (8 * i));
}

}  // namespace

std::vector<uint8_t> WriteCueSheet(const std::string& sheetName, const std::vector<CueSpec>& cues) {
    Strings strings;
    const uint32_t nameOffset = strings.Add(sheetName);
    std::vector<uint8_t> records;
    for (const CueSpec& cue : cues) {
        Put32(records, strings.Add(cue.name));
        Put32(records, strings.Add(cue.waveName));
        Put32(records, static_cast<uint32_t>(cue.lengthMs));
        Put32(records, cue.flags);
        Put16(records, cue.blockCount);
        const size_t count = std::min<size_t>(cue.categories.size(), platform::audio::kMaxCueCategories);
        Put16(records, static_cast<uint16_t>(count));
        for (size_t i = 0; i < platform::audio::kMaxCueCategories; ++i) Put16(records, i < count ? cue.categories[i] : 0);
        PutF32(records, cue.minDistance);
        PutF32(records, cue.maxDistance);
    }
    const auto cueOffset = static_cast<uint32_t>(sizeof(CueSheetHeader));
    const auto stringOffset = static_cast<uint32_t>(cueOffset + records.size());
    std::vector<uint8_t> out;
    PutTag(out, platform::audio::kCueSheetTag);
    Put32(out, platform::audio::kFormatVersion);
    Put32(out, 0);  // size, patched below
    Put32(out, static_cast<uint32_t>(cues.size()));
    Put32(out, cueOffset);
    Put32(out, stringOffset);
    Put32(out, static_cast<uint32_t>(strings.Bytes().size()));
    Put32(out, nameOffset);
    out.insert(out.end(), records.begin(), records.end());
    out.insert(out.end(), strings.Bytes().begin(), strings.Bytes().end());
    PatchSize(out);
    return out;
}

std::vector<uint8_t> WriteSettings(const std::vector<SettingsCategorySpec>& categories, const std::string& busName) {
    Strings strings;
    const uint32_t busOffset = busName.empty() ? platform::audio::kNoText : strings.Add(busName);
    std::vector<uint8_t> records;
    for (const SettingsCategorySpec& category : categories) {
        Put32(records, category.id);
        PutF32(records, category.defaultVolume);
        Put32(records, strings.Add(category.name));
    }
    const auto tableOffset = static_cast<uint32_t>(sizeof(SettingsHeader));
    const auto stringOffset = static_cast<uint32_t>(tableOffset + records.size());
    std::vector<uint8_t> out;
    PutTag(out, platform::audio::kSettingsTag);
    Put32(out, platform::audio::kFormatVersion);
    Put32(out, 0);
    Put32(out, static_cast<uint32_t>(categories.size()));
    Put32(out, tableOffset);
    Put32(out, stringOffset);
    Put32(out, static_cast<uint32_t>(strings.Bytes().size()));
    Put32(out, busOffset);
    out.insert(out.end(), records.begin(), records.end());
    out.insert(out.end(), strings.Bytes().begin(), strings.Bytes().end());
    PatchSize(out);
    return out;
}

std::vector<uint8_t> WriteWav(uint16_t channels, uint32_t sampleRate, const std::vector<int16_t>& samples) {
    const auto dataBytes = static_cast<uint32_t>(samples.size() * sizeof(int16_t));
    std::vector<uint8_t> out;
    PutTag(out, "RIFF");
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, channels);
    Put32(out, sampleRate);
    Put32(out, sampleRate * channels * 2);
    Put16(out, static_cast<uint16_t>(channels * 2));
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (int16_t sample : samples) Put16(out, static_cast<uint16_t>(sample));
    return out;
}

}  // namespace cuetool
