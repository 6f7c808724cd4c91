#include "src/msg/res_text.h"

#include <cstring>

#include "src/system/res_dat.h"

namespace {

constexpr uint32_t kOffsetSize = 8;

uint64_t ReadU64(const uint8_t* bytes, uint64_t at) {
    uint64_t value = 0;
    for (uint32_t i = 0; i < kOffsetSize; ++i) value |= static_cast<uint64_t>(bytes[at + i]) << (8 * i);
    return value;
}

}  // namespace

void ResText::ClearTable() {
    data_.reset();
    size_ = 0;
    headerValue_ = 0;
    textOffsets_.clear();
    groupStarts_.clear();
}

bool ResText::LoadFile(const char* path, uint32_t pathMode) {
    if (path == nullptr) return false;
    ResDat* file = ResDat::LoadFile(path, pathMode);
    if (file == nullptr) {
        ClearTable();
        return false;
    }
    const bool taken = SetData(file->Data(), file->Size());
    file->Release();
    return taken;
}

bool ResText::SetData(const uint8_t* data, uint32_t size) {
    ClearTable();
    if (data == nullptr || size < sizeof(MessageTableHeader)) return false;
    const uint64_t groupTable = ReadU64(data, kOffsetSize);
    // The group table runs up to the first entry table, the entry tables up to the first
    // text; every offset among them must rise and stay inside the file.
    if (groupTable < sizeof(MessageTableHeader) || groupTable % kOffsetSize != 0 || groupTable >= size ||
        size - groupTable < kOffsetSize) {
        return false;
    }
    const uint64_t firstEntryTable = ReadU64(data, groupTable);
    if (firstEntryTable <= groupTable || firstEntryTable > size || (firstEntryTable - groupTable) % kOffsetSize != 0) {
        return false;
    }
    const uint64_t groups = (firstEntryTable - groupTable) / kOffsetSize;
    uint64_t textsStart = firstEntryTable;
    if (firstEntryTable + kOffsetSize <= size) textsStart = ReadU64(data, firstEntryTable);
    if (textsStart < firstEntryTable || textsStart > size || (textsStart - firstEntryTable) % kOffsetSize != 0) {
        return false;
    }
    std::vector<uint32_t> starts;
    starts.reserve(groups + 1);
    for (uint64_t g = 0; g < groups; ++g) {
        const uint64_t table = ReadU64(data, groupTable + g * kOffsetSize);
        const uint64_t previous = g == 0 ? firstEntryTable : firstEntryTable + starts.back() * kOffsetSize;
        if (table < previous || table > textsStart || (table - firstEntryTable) % kOffsetSize != 0) return false;
        starts.push_back(static_cast<uint32_t>((table - firstEntryTable) / kOffsetSize));
    }
    const auto total = static_cast<uint32_t>((textsStart - firstEntryTable) / kOffsetSize);
    starts.push_back(total);
    std::vector<uint64_t> offsets(total);
    for (uint32_t i = 0; i < total; ++i) offsets[i] = ReadU64(data, firstEntryTable + uint64_t{i} * kOffsetSize);

    data_.reset(new char16_t[(size + 1) / 2]);
    std::memcpy(data_.get(), data, size);
    size_ = size;
    std::memcpy(&headerValue_, data, sizeof(headerValue_));
    textOffsets_ = std::move(offsets);
    groupStarts_ = std::move(starts);
    return true;
}

uint32_t ResText::GetGroupCount() const {
    return groupStarts_.empty() ? 0 : static_cast<uint32_t>(groupStarts_.size() - 1);
}

uint32_t ResText::GetMessageCount(uint32_t group) const {
    if (group >= GetGroupCount()) return 0;
    return groupStarts_[group + 1] - groupStarts_[group];
}

const char16_t* ResText::GetMessage(uint32_t group, uint32_t index) const {
    if (index >= GetMessageCount(group)) return nullptr;
    const uint64_t offset = textOffsets_[groupStarts_[group] + index];
    if (offset % 2 != 0 || offset >= size_) return nullptr;
    const char16_t* text = data_.get() + offset / 2;
    const uint64_t units = (size_ - offset) / 2;
    for (uint64_t i = 0; i < units; ++i) {
        if (text[i] == u'\0') return text;
    }
    return nullptr;  // no terminating unit inside the file
}

MessageManager::MessageManager(TaskBase* parent, uint16_t group)
    : TaskBase(group, parent), text_(new ResText(this)) {}
