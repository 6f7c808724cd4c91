#pragma once
#include <cstdint>
#include <string_view>

class ResDat;

// A held view of a named-entry package: a 12-byte header whose third little-endian word is
// the entry count, then 12-byte entries {CRC-32 of the name, offset from the entry, size}.
// The view holds a reference to its record while it lives.
class ResView {
public:
    static constexpr uint32_t kHeaderSize = 12;
    static constexpr uint32_t kEntrySize = 12;

    ResView() = default;
    explicit ResView(ResDat* record);
    ~ResView();
    ResView(const ResView&) = delete;
    ResView& operator=(const ResView&) = delete;

    [[nodiscard]] ResDat* Record() const { return record_; }
    // The entries that lie wholly inside the record (0 for a record too short for a header).
    [[nodiscard]] uint32_t EntryCount() const { return entryCount_; }

private:
    friend const uint8_t* FindPackageEntry(const ResView& view, std::string_view name, uint32_t* outSize);

    ResDat* record_ = nullptr;
    const uint8_t* data_ = nullptr;
    uint32_t entryCount_ = 0;
};

// The checksum an entry is found by: the CRC-32 of its name.
[[nodiscard]] uint32_t PackageEntryNameChecksum(std::string_view name);

// The data of the first entry whose name checksum matches (names are compared by checksum
// only), its size stored when asked; null, with the size untouched, when none matches or the
// entry's data would leave the record.
const uint8_t* FindPackageEntry(const ResView& view, std::string_view name, uint32_t* outSize);
