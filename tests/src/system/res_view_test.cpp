#include "src/system/res_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/system/oo_crc32_ieee.h"
#include "src/system/res_dat.h"

namespace {

constexpr uint32_t kCheckNameCrc = 0x7EAD5C77u;  // the package checksum of "123456789"

uint32_t ResViewTestCrc(const std::string& name) {
    Math::clsOOCrc32IEEE crc;
    crc.Reset();
    crc.Update(name.data(), static_cast<int64_t>(name.size()));
    uint32_t result = 0;
    crc.GetResult(&result, sizeof(result));
    return result;
}

struct ResViewTestEntry {
    uint32_t crc;
    std::string data;
};

void PutLe32(std::vector<uint8_t>* bytes, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) bytes->push_back(static_cast<uint8_t>(value >> shift));
}

// A package with the given stated count; each entry's data follows the entry table.
std::vector<uint8_t> MakeResViewTestPackage(const std::vector<ResViewTestEntry>& entries, uint32_t statedCount) {
    std::vector<uint8_t> bytes;
    PutLe32(&bytes, 0xAAAAAAAAu);
    PutLe32(&bytes, 0xBBBBBBBBu);
    PutLe32(&bytes, statedCount);
    uint32_t dataOffset = ResView::kHeaderSize + static_cast<uint32_t>(entries.size()) * ResView::kEntrySize;
    for (size_t i = 0; i < entries.size(); ++i) {
        const uint32_t entryOffset = ResView::kHeaderSize + static_cast<uint32_t>(i) * ResView::kEntrySize;
        PutLe32(&bytes, entries[i].crc);
        PutLe32(&bytes, dataOffset - entryOffset);
        PutLe32(&bytes, static_cast<uint32_t>(entries[i].data.size()));
        dataOffset += static_cast<uint32_t>(entries[i].data.size());
    }
    for (const ResViewTestEntry& entry : entries) bytes.insert(bytes.end(), entry.data.begin(), entry.data.end());
    return bytes;
}

std::string Found(const ResView& view, const char* name, uint32_t* size) {
    const uint8_t* data = FindPackageEntry(view, name, size);
    return data == nullptr ? "<none>" : std::string(reinterpret_cast<const char*>(data), *size);
}

TEST(ResViewTest, EntriesAreFoundByNameChecksumFirstMatchWinning) {
    const std::vector<uint8_t> bytes = MakeResViewTestPackage(
        {{ResViewTestCrc("alpha"), "first"}, {kCheckNameCrc, "check"}, {ResViewTestCrc("alpha"), "shadowed"}}, 3);
    ResDat* record = ResDat::Create(bytes.data(), static_cast<uint32_t>(bytes.size()));
    {
        ResView view(record);
        record->Release();  // the view keeps the record alive
        EXPECT_EQ(view.EntryCount(), 3u);
        uint32_t size = 0;
        EXPECT_EQ(Found(view, "alpha", &size), "first");
        EXPECT_EQ(Found(view, "123456789", &size), "check");
        EXPECT_EQ(size, 5u);

        size = 77;
        EXPECT_EQ(FindPackageEntry(view, "absent", &size), nullptr);
        EXPECT_EQ(size, 77u);
        EXPECT_NE(FindPackageEntry(view, "alpha", nullptr), nullptr);
    }
}

TEST(ResViewTest, CountsAndOffsetsThatLeaveTheRecordFindNothingOutside) {
    // The header claims 1000 entries but two are present.
    std::vector<uint8_t> bytes =
        MakeResViewTestPackage({{ResViewTestCrc("a"), "xy"}, {ResViewTestCrc("b"), "zw"}}, 1000);
    ResDat* record = ResDat::Create(bytes.data(), static_cast<uint32_t>(bytes.size()));
    ResView view(record);
    record->Release();
    EXPECT_EQ(view.EntryCount(), 2u);
    EXPECT_EQ(FindPackageEntry(view, "missing", nullptr), nullptr);

    // Entry "b" claims more data than the record holds.
    std::vector<uint8_t> oversized = bytes;
    oversized[ResView::kHeaderSize + ResView::kEntrySize + 8] = 0xFF;
    ResDat* bad = ResDat::Create(oversized.data(), static_cast<uint32_t>(oversized.size()));
    ResView badView(bad);
    bad->Release();
    uint32_t size = 5;
    EXPECT_EQ(FindPackageEntry(badView, "b", &size), nullptr);
    EXPECT_EQ(size, 5u);
    EXPECT_EQ(Found(badView, "a", &size), "xy");

    const uint8_t shortBytes[8] = {};
    ResDat* tiny = ResDat::Create(shortBytes, sizeof(shortBytes));
    ResView tinyView(tiny);
    tiny->Release();
    EXPECT_EQ(tinyView.EntryCount(), 0u);
    EXPECT_EQ(FindPackageEntry(tinyView, "a", nullptr), nullptr);

    const ResView empty;
    EXPECT_EQ(FindPackageEntry(empty, "a", nullptr), nullptr);
}

}  // namespace
