#include <gtest/gtest.h>

#include <cstring>

#include "engine/resource/container/bina_file.h"
#include "engine/resource/container/byte_order.h"
#include "engine/resource/container/offset_table.h"
#include "tests/engine/resource/pack_test_support.h"
#include "tools/pactool/bina_writer.h"

namespace {

using rk::fnd::BinaFile;
using rk::fnd::LoadU64;
using pactool::Bytes;

uint64_t At(const void* base, uint64_t offset) { return LoadU64(static_cast<const uint8_t*>(base) + offset); }

TEST(OffsetTableTest, CodesStepFromTheBaseAndZeroBytesAreSkipped) {
    alignas(8) uint8_t base[2048] = {};
    rk::fnd::StoreU64(base + 8, 16);
    rk::fnd::StoreU64(base + 8 + 1024, 0);  // a null offset stays null
    const uint8_t table[] = {0x42, 0x00, 0x81, 0x00};
    rk::fnd::ApplyOffsetTable(base, table, sizeof(table), false);
    EXPECT_EQ(At(base, 8), reinterpret_cast<uintptr_t>(base) + 16);
    EXPECT_EQ(At(base, 8 + 1024), 0u);
}

TEST(OffsetTableTest, CheckRefusesWordsOutsideOverlappingOrPointingAway) {
    alignas(8) uint8_t file[64] = {};
    struct Case { std::vector<uint8_t> table; uint64_t word; const char* fault; };
    const Case cases[] = {
        {{0x41, 0x41}, 0, "overlapping"},        // 4 bytes apart: two words share bytes
        {{0x40, 0x40}, 0, "twice"},              // the same word twice
        {{0x4F}, 0, "outside"},                  // 60 + 8 > 48
        {{0x42}, 4096, "points outside"},        // target past the end
    };
    for (const Case& c : cases) {
        std::memset(file, 0, sizeof(file));
        rk::fnd::StoreU64(file + 8, c.word);
        std::memcpy(file + 48, c.table.data(), c.table.size());
        rk::fnd::OffsetTableBounds bounds;
        bounds.file = file;
        bounds.fileSize = sizeof(file);
        bounds.wordEnd = 48;
        bounds.table = 48;
        bounds.tableSize = c.table.size();
        rk::fnd::ContainerError error;
        EXPECT_FALSE(rk::fnd::CheckOffsetTable(bounds, &error)) << c.fault;
        EXPECT_NE(std::strstr(error.text, "offset"), nullptr) << error.text;
    }
}

// A block whose data holds a pointer at 0 to a text at 16, and a null pointer at 8.
pactool::BinaBlock Block(uint8_t index) {
    pactool::BinaBlock block;
    block.data.assign(32, 0);
    block.data[0] = 16;
    std::memcpy(block.data.data() + 16, "hello", 6);
    block.offsets = {0, 8};
    block.index = index;
    return block;
}

Bytes Write(const std::vector<pactool::BinaBlock>& blocks, int version, bool bigEndian) {
    Bytes out;
    std::string error;
    pactool::BinaOptions options;
    options.version = version;
    options.bigEndian = bigEndian;
    EXPECT_TRUE(pactool::WriteBina(blocks, options, &out, &error)) << error;
    return out;
}

TEST(BinaFileTest, BigEndianTwinResolvesToTheSameBlocksAndASecondViewChangesNothing) {
    for (const bool bigEndian : {false, true}) {
        auto buffer = test::Aligned(Write({Block(0), Block(1)}, 2, bigEndian));
        const BinaFile file(buffer->Data(), buffer->Size());
        ASSERT_TRUE(file.IsValid());
        for (int32_t index : {0, 1}) {
            auto* data = static_cast<uint8_t*>(file.GetDataBlock(index));
            ASSERT_NE(data, nullptr);
            EXPECT_EQ(file.GetDataSize(index), 32u);
            EXPECT_STREQ(reinterpret_cast<const char*>(At(data, 0)), "hello");
            EXPECT_EQ(At(data, 8), 0u);
        }
        const Bytes before(buffer->Data(), buffer->Data() + buffer->Size());
        const BinaFile again(buffer->Data(), buffer->Size());
        EXPECT_TRUE(again.IsValid());
        EXPECT_EQ(Bytes(buffer->Data(), buffer->Data() + buffer->Size()), before);
    }
}

TEST(BinaFileTest, BlockMinusOneWantsTheIndexOfItsPosition) {
    auto matching = test::Aligned(Write({Block(0), Block(1)}, 2, false));
    const BinaFile good(matching->Data(), matching->Size());
    EXPECT_EQ(good.GetDataBlock(-1), good.GetDataBlock(0));
    auto swapped = test::Aligned(Write({Block(1), Block(0)}, 2, false));
    const BinaFile bad(swapped->Data(), swapped->Size());
    EXPECT_EQ(bad.GetDataBlock(-1), nullptr);
    EXPECT_EQ(bad.GetDataSize(-1), 0u);
    EXPECT_EQ(bad.GetDataBlock(7), nullptr);
}

TEST(BinaFileTest, VersionOneDataStartsAt32WhateverTheIndex) {
    auto buffer = test::Aligned(Write({Block(0)}, 1, true));
    const BinaFile file(buffer->Data(), buffer->Size());
    ASSERT_TRUE(file.IsValid());
    EXPECT_EQ(file.GetDataBlock(5), buffer->Data() + 32);
    EXPECT_EQ(file.GetDataSize(3), 32u);
    EXPECT_STREQ(reinterpret_cast<const char*>(At(buffer->Data() + 32, 0)), "hello");
}

TEST(BinaFileTest, VersionDigitsBelowZeroAreNotBina) {
    struct Case { char digit; bool valid; };
    for (const Case c : {Case{'0', true}, Case{'9', true}, Case{'~', true}, Case{'/', false}}) {
        Bytes bytes = Write({Block(0)}, 2, false);
        bytes[6] = static_cast<uint8_t>(c.digit);
        auto buffer = test::Aligned(bytes);
        EXPECT_EQ(BinaFile(buffer->Data(), buffer->Size()).IsValid(), c.valid) << c.digit;
    }
}

TEST(BinaFileTest, DamagedFilesAreRefusedUntouchedWithAReason) {
    struct Case { const char* what; uint64_t offset; uint32_t value; uint64_t truncate; };
    const Case cases[] = {
        {"data size past the end", 16 + 8, 0x10000, 0},
        {"offset table past the end", 16 + 16, 0x10000, 0},
        {"block past the end", 0, 0, 40},
        {"block size below its contents", 16 + 4, 8, 0},
        {"offset points away", 16 + 24, 0x7FFFFFF0, 0},
    };
    for (const Case& c : cases) {
        Bytes bytes = Write({Block(0), Block(1)}, 2, false);
        if (c.truncate != 0) bytes.resize(c.truncate);
        if (c.offset != 0) rk::fnd::StoreU32(bytes.data() + c.offset, c.value);
        auto buffer = test::Aligned(bytes);
        rk::fnd::ContainerError error;
        const BinaFile file(buffer->Data(), buffer->Size(), &error);
        EXPECT_FALSE(file.IsValid()) << c.what;
        EXPECT_TRUE(error.IsSet()) << c.what;
        EXPECT_EQ(Bytes(buffer->Data(), buffer->Data() + buffer->Size()), bytes) << c.what;
        EXPECT_EQ(file.GetDataBlock(0), nullptr);
    }
}

TEST(BinaFileTest, ForeignBytesAreLeftAloneWithoutError) {
    const Bytes bytes = test::Text("not a container at all, just text");
    auto buffer = test::Aligned(bytes);
    rk::fnd::ContainerError error;
    const BinaFile file(buffer->Data(), buffer->Size(), &error);
    EXPECT_FALSE(file.IsValid());
    EXPECT_FALSE(error.IsSet());
    EXPECT_EQ(BinaFile::Inspect(buffer->Data(), buffer->Size(), nullptr), BinaFile::Kind::kNotBina);
}

}  // namespace
