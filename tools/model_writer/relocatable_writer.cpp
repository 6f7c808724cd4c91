#include "tools/model_writer/relocatable_writer.h"

#include <bit>
#include <cstring>

namespace modelwriter {
namespace {

constexpr uint32_t kPlainDataStart = 32;
constexpr uint32_t kFlaggedDataStart = 16;
constexpr uint64_t kLargestBlock = 0x7FFFFFFF;

uint32_t ReadBigEndian(const pactool::Bytes& bytes, uint64_t at) {
    return (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) | (uint32_t{bytes[at + 2]} << 8) |
           uint32_t{bytes[at + 3]};
}

}  // namespace

uint32_t RelocatableWriter::Reserve(uint32_t size) {
    const uint32_t at = Position();
    sink_.Reserve(uint64_t{at} + size);
    return at;
}

void RelocatableWriter::Offset(uint32_t field, uint32_t target) {
    sink_.Put32(field, target);
    fields_.push_back(field);
}

void RelocatableWriter::PutFloat(uint32_t at, float value) { sink_.Put32(at, std::bit_cast<uint32_t>(value)); }

void RelocatableWriter::WriteNames() {
    std::map<std::string, uint32_t> placed;
    for (const auto& [field, name] : pendingNames_) {
        auto found = placed.find(name);
        if (found == placed.end()) {
            found = placed.emplace(name, static_cast<uint32_t>(sink_.AppendText(name))).first;
        }
        Offset(field, found->second);
    }
    pendingNames_.clear();
    sink_.Align(4);
}

pactool::Bytes FinishBlock(RelocatableWriter& data, const BlockForm& form) {
    data.WriteNames();
    const uint32_t dataStart = form.flagged ? kFlaggedDataStart : kPlainDataStart;
    pactool::ByteSink block(true);
    block.Reserve(dataStart);
    block.Append(data.Sink().Data().data(), data.Sink().Size());
    const uint32_t table = static_cast<uint32_t>(block.Size());
    const auto& fields = data.Fields();
    uint32_t entries = table;
    if (!form.flagged) {
        block.Put32(table, static_cast<uint32_t>(fields.size()));
        entries += 4;
    }
    for (size_t i = 0; i < fields.size(); ++i) block.Put32(entries + 4 * i, fields[i]);
    if (block.Size() > kLargestBlock) return {};
    if (form.flagged) {
        block.Put32(0, form.rootHeader | 0x80000000u);
        block.Put32(4, form.rootValue);
        block.Put32(8, table);
        block.Put32(12, static_cast<uint32_t>(fields.size()));
    } else {
        block.Put32(0, static_cast<uint32_t>(block.Size()));
        block.Put32(4, form.version);
        block.Put32(12, dataStart);
        block.Put32(16, table);
    }
    pactool::Bytes bytes = std::move(block.Data());
    if (form.resolved) {
        for (uint32_t field : fields) {
            const uint64_t at = uint64_t{dataStart} + field;
            const uint32_t relative = ReadBigEndian(bytes, at) - field;
            std::memcpy(&bytes[at], &relative, sizeof(relative));
        }
    }
    return bytes;
}

}  // namespace modelwriter
