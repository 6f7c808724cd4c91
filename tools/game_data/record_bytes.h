// A game parameter record written field by field at its offsets, then packed as a BINA file of
// one block: the records these sources write hold no texts, so they need no offset table.
#pragma once

#include <bit>
#include <cstdint>
#include <string>

#include "tools/pactool/bina_writer.h"

namespace game_data {

class RecordBytes {
public:
    explicit RecordBytes(uint64_t size) : sink_(false) { sink_.Reserve(size); }
    void Float(uint64_t at, double value) { sink_.Put32(at, std::bit_cast<uint32_t>(static_cast<float>(value))); }
    void Int(uint64_t at, int64_t value) { sink_.Put32(at, static_cast<uint32_t>(value)); }
    void Short(uint64_t at, int64_t value) { sink_.Put16(at, static_cast<uint16_t>(value)); }
    void Byte(uint64_t at, int64_t value) { sink_.Put8(at, static_cast<uint8_t>(value)); }

    // A record with 16-byte members is written in the first layout: its data starts 32 bytes
    // in, on the 16-byte boundary the pack gives each entry (the second layout puts it at 40).
    pactool::Bytes Finish(const pactool::BinaOptions& options = {}) {
        sink_.Align(8);
        pactool::BinaBlock block;
        block.data = sink_.Data();
        pactool::Bytes out;
        std::string failure;
        pactool::WriteBina({block}, options, &out, &failure);
        return out;
    }

private:
    pactool::ByteSink sink_;
};

}  // namespace game_data
