#include "tools/pactool/bina_writer.h"

#include <algorithm>

namespace pactool {
namespace {

uint64_t ReadLittle64(const Bytes& data, uint64_t at) {
    uint64_t value = 0;
    for (int i = 7; i >= 0; --i) {
        value = (value << 8) | data[at + i];
    }
    return value;
}

bool CopyData(const BinaBlock& block, ByteSink* sink, uint64_t at, std::string* error) {
    sink->Reserve(at + block.data.size());
    std::copy(block.data.begin(), block.data.end(), sink->Data().begin() + static_cast<int64_t>(at));
    for (uint64_t position : block.offsets) {
        if (position + 8 > block.data.size()) {
            *error = "offset position " + std::to_string(position) + " lies outside the data";
            return false;
        }
        sink->Put64(at + position, ReadLittle64(block.data, position));
    }
    return true;
}

}  // namespace

bool EncodeOffsetTable(const std::vector<uint64_t>& positions, Bytes* out, std::string* error) {
    out->clear();
    uint64_t previous = 0;
    bool first = true;
    for (uint64_t position : positions) {
        if (position % 4 != 0 || (!first && position < previous + 8)) {
            *error = "offset positions must be increasing multiples of 4, 8 bytes apart";
            return false;
        }
        const uint64_t step = (position - previous) / 4;
        if (step < 0x40) {
            out->push_back(static_cast<uint8_t>(0x40 | step));
        } else if (step < 0x4000) {
            out->push_back(static_cast<uint8_t>(0x80 | (step >> 8)));
            out->push_back(static_cast<uint8_t>(step));
        } else if (step < 0x40000000) {
            out->push_back(static_cast<uint8_t>(0xC0 | (step >> 24)));
            out->push_back(static_cast<uint8_t>(step >> 16));
            out->push_back(static_cast<uint8_t>(step >> 8));
            out->push_back(static_cast<uint8_t>(step));
        } else {
            *error = "offset step too large";
            return false;
        }
        previous = position;
        first = false;
    }
    while (out->size() % 4 != 0) {
        out->push_back(0);
    }
    return true;
}

bool WriteBina(const std::vector<BinaBlock>& blocks, const BinaOptions& options, Bytes* out,
               std::string* error) {
    ByteSink sink(options.bigEndian);
    const char endian = options.bigEndian ? 'B' : 'L';
    if (options.version == 1) {
        if (blocks.size() != 1) {
            *error = "a version 1 file holds exactly one block";
            return false;
        }
        const BinaBlock& block = blocks[0];
        Bytes table;
        std::vector<uint64_t> sorted = block.offsets;
        std::sort(sorted.begin(), sorted.end());
        if (!EncodeOffsetTable(sorted, &table, error) || !CopyData(block, &sink, 32, error)) {
            return false;
        }
        sink.Put32(0, 0);
        sink.Put32(4, static_cast<uint32_t>(block.data.size()));
        sink.Put32(8, static_cast<uint32_t>(table.size()));
        sink.Put8(22, '1');
        sink.Put8(23, static_cast<uint8_t>(endian));
        const char magic[4] = {'B', 'I', 'N', 'A'};
        for (int i = 0; i < 4; ++i) sink.Put8(24 + i, static_cast<uint8_t>(magic[i]));
        sink.Put8(28, 0);
        sink.Reserve(32 + block.data.size());
        sink.Append(table.data(), table.size());
        *out = std::move(sink.Data());
        return true;
    }
    if (options.version != 2 || blocks.empty() || blocks.size() > 0xFFFF) {
        *error = "a version 2 file holds 1 to 65535 blocks";
        return false;
    }
    const char header[8] = {'B', 'I', 'N', 'A', '2', options.digits[0], options.digits[1], endian};
    sink.Append(header, 8);
    sink.Put32(8, 0);
    sink.Put16(12, static_cast<uint16_t>(blocks.size()));
    sink.Put8(14, 0);
    sink.Put8(15, 0);
    for (const BinaBlock& block : blocks) {
        const uint64_t start = sink.Size();
        Bytes table;
        std::vector<uint64_t> sorted = block.offsets;
        std::sort(sorted.begin(), sorted.end());
        if (!EncodeOffsetTable(sorted, &table, error)) {
            return false;
        }
        sink.Append(block.signature, 4);
        const uint64_t dataStart = start + 24;
        if (!CopyData(block, &sink, dataStart, error)) {
            return false;
        }
        sink.Append(block.strings.data(), block.strings.size());
        sink.Append(table.data(), table.size());
        sink.Align(4);
        sink.Put32(start + 4, static_cast<uint32_t>(sink.Size() - start));
        sink.Put32(start + 8, static_cast<uint32_t>(block.data.size()));
        sink.Put32(start + 12, static_cast<uint32_t>(block.strings.size()));
        sink.Put32(start + 16, static_cast<uint32_t>(table.size()));
        sink.Put16(start + 20, 0);
        sink.Put8(start + 22, block.index);
        sink.Put8(start + 23, 0);
    }
    *out = std::move(sink.Data());
    return true;
}

}  // namespace pactool
