#include "tools/model_writer/archive_writer.h"

#include <bit>

namespace modelwriter {
namespace {

constexpr uint32_t kLodRecordSize = 292;
constexpr uint32_t kLodLevelSlots = 32;

void AppendPaddedText(pactool::ByteSink& sink, const std::string& text) {
    sink.AppendText(text);
    sink.Align(4);
}

}  // namespace

pactool::Bytes WriteArchive(const std::vector<ArchiveEntry>& entries, const std::string& name) {
    pactool::ByteSink sink(true);
    sink.Append("VDRARCV1", 8);
    const uint64_t sizeField = sink.Size();
    sink.Reserve(sizeField + 4);
    AppendPaddedText(sink, name);
    for (const ArchiveEntry& entry : entries) {
        std::string tag = entry.tag;
        tag.resize(8, ' ');
        sink.Append(tag.data(), 8);
        AppendPaddedText(sink, entry.name);
        const uint64_t length = sink.Size();
        sink.Reserve(length + 4);
        sink.Put32(length, static_cast<uint32_t>(entry.data.size()));
        sink.Append(entry.data.data(), entry.data.size());
        sink.Align(4);
    }
    sink.Put32(sizeField, static_cast<uint32_t>(sink.Size() - sizeField));
    return std::move(sink.Data());
}

pactool::Bytes WriteLodInfo(uint8_t mode, const std::vector<LodLevel>& levels) {
    pactool::ByteSink sink(true);
    sink.Reserve(kLodRecordSize);
    sink.Put8(0, mode);
    sink.Put8(1, static_cast<uint8_t>(levels.size()));
    for (size_t l = 0; l < levels.size() && l < kLodLevelSlots; ++l) {
        sink.Put32(4 + 4 * l, levels[l].a);
        sink.Put32(132 + 4 * l, std::bit_cast<uint32_t>(levels[l].b));
        sink.Put8(260 + l, levels[l].c);
    }
    return std::move(sink.Data());
}

}  // namespace modelwriter
