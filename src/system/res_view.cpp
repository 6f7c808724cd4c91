#include "src/system/res_view.h"

#include <cstring>

#include "src/system/oo_crc32_ieee.h"
#include "src/system/res_dat.h"

namespace {

constexpr uint32_t kCountOffset = 8;

uint32_t LoadLe32(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

}  // namespace

uint32_t PackageEntryNameChecksum(std::string_view name) {
    Math::clsOOCrc32IEEE crc;
    crc.Reset();
    crc.Update(name.data(), static_cast<int64_t>(name.size()));
    uint32_t result = 0;
    crc.GetResult(&result, sizeof(result));
    return result;
}

ResView::ResView(ResDat* record) : record_(record) {
    if (record_ == nullptr) return;
    record_->AddRef();
    data_ = record_->Data();
    const uint32_t size = record_->Size();
    if (data_ == nullptr || size < kHeaderSize) return;
    // A count larger than the record holds is cut to the entries that are really there.
    const uint32_t stated = LoadLe32(data_ + kCountOffset);
    const uint32_t present = (size - kHeaderSize) / kEntrySize;
    entryCount_ = stated < present ? stated : present;
}

ResView::~ResView() {
    if (record_ != nullptr) record_->Release();
}

const uint8_t* FindPackageEntry(const ResView& view, std::string_view name, uint32_t* outSize) {
    if (view.entryCount_ == 0) return nullptr;
    const uint32_t wanted = PackageEntryNameChecksum(name);
    const uint64_t recordSize = view.record_->Size();
    for (uint32_t i = 0; i < view.entryCount_; ++i) {
        const uint64_t entryOffset = ResView::kHeaderSize + static_cast<uint64_t>(i) * ResView::kEntrySize;
        const uint8_t* entry = view.data_ + entryOffset;
        if (LoadLe32(entry) != wanted) continue;
        const uint64_t dataOffset = entryOffset + LoadLe32(entry + 4);
        const uint32_t size = LoadLe32(entry + 8);
        if (dataOffset + size > recordSize) return nullptr;
        if (outSize != nullptr) *outSize = size;
        return view.data_ + dataOffset;
    }
    return nullptr;
}
