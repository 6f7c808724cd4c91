#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/pactool/byte_sink.h"

namespace modelwriter {

// The data part of a relocatable big-endian block: positions are counted from its start.
// Every offset field is remembered for the block's offset table; names are placed once at
// the end and shared.
class RelocatableWriter {
public:
    RelocatableWriter() : sink_(true) {}

    pactool::ByteSink& Sink() { return sink_; }
    uint32_t Position() const { return static_cast<uint32_t>(sink_.Size()); }
    uint32_t Reserve(uint32_t size);
    void Offset(uint32_t field, uint32_t target);
    void NameOffset(uint32_t field, const std::string& name) { pendingNames_.push_back({field, name}); }
    void PutFloat(uint32_t at, float value);
    void Put32(uint32_t at, uint32_t value) { sink_.Put32(at, value); }
    void Put8(uint32_t at, uint8_t value) { sink_.Put8(at, value); }
    // Places the pending names.
    void WriteNames();
    const std::vector<uint32_t>& Fields() const { return fields_; }

private:
    struct PendingName {
        uint32_t field;
        std::string name;
    };
    pactool::ByteSink sink_;
    std::vector<uint32_t> fields_;
    std::vector<PendingName> pendingNames_;
};

// How a finished block is laid out.
struct BlockForm {
    // The header whose first word has bit 31 set: the first two words are `rootHeader` and
    // `rootValue`, the table position and count follow, the data begins at 16. Otherwise the
    // plain header (size, `version`, 0, data start 32, table position).
    bool flagged = false;
    uint32_t rootHeader = 0x80000000u;
    uint32_t rootValue = 0;
    uint32_t version = 0;
    // Offset fields already in the resolved form (native, relative to the field), as a
    // resource archive stores its records.
    bool resolved = false;
};

// The block of the data with its header and offset table; empty when it passes 2 GiB.
[[nodiscard]] pactool::Bytes FinishBlock(RelocatableWriter& data, const BlockForm& form);

}  // namespace modelwriter
