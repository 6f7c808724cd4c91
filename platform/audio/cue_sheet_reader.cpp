#include "platform/audio/cue_sheet_reader.h"

#include <cmath>
#include <cstring>

#include "platform/audio/byte_reader.h"

namespace platform::audio {
namespace {

// The string table of a file: every offset handed out must start a text that ends inside it.
class StringTable {
public:
    StringTable(const uint8_t* data, uint32_t offset, uint32_t size) : base_(data + offset), size_(size) {}

    bool Get(uint32_t offset, const char** text, AudioError* error, const char* what) const {
        if (offset >= size_) return Fail(error, "%s text offset %u lies outside the string table", what, offset);
        const void* end = std::memchr(base_ + offset, '\0', size_ - offset);
        if (end == nullptr) return Fail(error, "%s text at %u is not terminated", what, offset);
        *text = reinterpret_cast<const char*>(base_ + offset);
        return true;
    }

private:
    const uint8_t* base_;
    uint32_t size_;
};

// Common header checks: tag, version, size field, and that a table of `count` records of
// `recordSize` bytes at `tableOffset` and the string table both lie inside the file.
bool CheckLayout(const uint8_t* data, uint64_t size, const char* tag, uint32_t count, uint32_t tableOffset,
                 uint32_t recordSize, uint32_t stringOffset, uint32_t stringSize, AudioError* error) {
    if (std::memcmp(data, tag, 4) != 0) return Fail(error, "wrong file tag, not a %.4s file", tag);
    if (ReadU32(data, 4) != kFormatVersion) return Fail(error, "version %u is not %u", ReadU32(data, 4), kFormatVersion);
    if (ReadU32(data, 8) != size) return Fail(error, "size field %u does not match the file's %llu bytes", ReadU32(data, 8), static_cast<unsigned long long>(size));
    const uint64_t tableEnd = static_cast<uint64_t>(tableOffset) + static_cast<uint64_t>(count) * recordSize;
    if (tableOffset < 32 || tableEnd > size) return Fail(error, "%u records at %u run past the file", count, tableOffset);
    if (stringOffset < 32 || static_cast<uint64_t>(stringOffset) + stringSize > size)
        return Fail(error, "string table at %u of %u bytes runs past the file", stringOffset, stringSize);
    return true;
}

bool ReadCue(const uint8_t* record, const StringTable& strings, CueEntry* cue, AudioError* error) {
    if (!strings.Get(ReadU32(record, 0), &cue->name, error, "cue name") ||
        !strings.Get(ReadU32(record, 4), &cue->waveName, error, "wave name")) {
        return false;
    }
    cue->lengthMs = static_cast<int32_t>(ReadU32(record, 8));
    cue->flags = ReadU32(record, 12);
    cue->blockCount = ReadU16(record, 16);
    cue->categoryCount = ReadU16(record, 18);
    if (cue->categoryCount > kMaxCueCategories) return Fail(error, "cue %s names %u categories", cue->name, cue->categoryCount);
    for (uint32_t i = 0; i < kMaxCueCategories; ++i) cue->categories[i] = ReadU16(record, 20 + 2 * i);
    cue->minDistance = ReadF32(record, 28);
    cue->maxDistance = ReadF32(record, 32);
    if (!std::isfinite(cue->minDistance) || !std::isfinite(cue->maxDistance))
        return Fail(error, "cue %s has a distance that is not a number", cue->name);
    if (cue->lengthMs < kEndlessLength) return Fail(error, "cue %s has length %d", cue->name, cue->lengthMs);
    return true;
}

}  // namespace

bool ReadCueSheet(const uint8_t* data, uint64_t size, const char** sheetName, std::vector<CueEntry>* cues,
                  AudioError* error) {
    if (data == nullptr || size < sizeof(CueSheetHeader)) return Fail(error, "cue sheet of %llu bytes is too short", static_cast<unsigned long long>(size));
    const uint32_t count = ReadU32(data, 12);
    const uint32_t cueOffset = ReadU32(data, 16);
    const uint32_t stringOffset = ReadU32(data, 20);
    const uint32_t stringSize = ReadU32(data, 24);
    if (!CheckLayout(data, size, kCueSheetTag, count, cueOffset, sizeof(CueRecord), stringOffset, stringSize, error)) {
        return false;
    }
    const StringTable strings(data, stringOffset, stringSize);
    if (!strings.Get(ReadU32(data, 28), sheetName, error, "sheet name")) return false;
    std::vector<CueEntry> read(count);
    for (uint32_t i = 0; i < count; ++i) {
        if (!ReadCue(data + cueOffset + static_cast<uint64_t>(i) * sizeof(CueRecord), strings, &read[i], error)) return false;
    }
    *cues = std::move(read);
    return true;
}

bool ReadSettings(const uint8_t* data, uint64_t size, std::vector<SettingsEntry>* categories, const char** busName,
                  AudioError* error) {
    if (data == nullptr || size < sizeof(SettingsHeader)) return Fail(error, "settings file of %llu bytes is too short", static_cast<unsigned long long>(size));
    const uint32_t count = ReadU32(data, 12);
    const uint32_t tableOffset = ReadU32(data, 16);
    const uint32_t stringOffset = ReadU32(data, 20);
    const uint32_t stringSize = ReadU32(data, 24);
    if (!CheckLayout(data, size, kSettingsTag, count, tableOffset, sizeof(SettingsCategory), stringOffset, stringSize, error)) {
        return false;
    }
    const StringTable strings(data, stringOffset, stringSize);
    const uint32_t busOffset = ReadU32(data, 28);
    *busName = nullptr;
    if (busOffset != kNoText && !strings.Get(busOffset, busName, error, "bus name")) return false;
    std::vector<SettingsEntry> read(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* record = data + tableOffset + static_cast<uint64_t>(i) * sizeof(SettingsCategory);
        read[i].id = ReadU32(record, 0);
        read[i].defaultVolume = ReadF32(record, 4);
        if (!std::isfinite(read[i].defaultVolume)) return Fail(error, "category %u volume is not a number", read[i].id);
        if (!strings.Get(ReadU32(record, 8), &read[i].name, error, "category name")) return false;
    }
    *categories = std::move(read);
    return true;
}

}  // namespace platform::audio
