#include "tools/narc_writer/narc_writer.h"

#include <zlib.h>

#include <cstring>

namespace narc_writer {
namespace {

class Output {
public:
    explicit Output(bool bigEndian) : bigEndian_(bigEndian) {}

    void Tag(const char* tag) { bytes_.insert(bytes_.end(), tag, tag + 4); }
    void U16(uint32_t value) { Number(value, 2); }
    void U32(uint32_t value) { Number(value, 4); }
    void Raw(const std::vector<uint8_t>& data) { bytes_.insert(bytes_.end(), data.begin(), data.end()); }
    void PatchU32(size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i) bytes_[at + i] = Byte(value, i, 4);
    }
    std::vector<uint8_t>& Bytes() { return bytes_; }

private:
    uint8_t Byte(uint32_t value, int i, int width) const {
        const int shift = bigEndian_ ? 8 * (width - 1 - i) : 8 * i;
        return static_cast<uint8_t>(value >> shift);
    }
    void Number(uint32_t value, int width) {
        for (int i = 0; i < width; ++i) bytes_.push_back(Byte(value, i, width));
    }

    bool bigEndian_;
    std::vector<uint8_t> bytes_;
};

constexpr uint32_t kHeaderSize = 16;
constexpr uint32_t kNameTableSize = 16;  // the header and one empty directory record

}  // namespace

std::vector<uint8_t> Write(const std::vector<std::vector<uint8_t>>& members, bool bigEndian) {
    Output out(bigEndian);
    out.Tag("NARC");
    out.U16(0xFFFE);
    out.U16(0x0100);
    const size_t fileSizeAt = out.Bytes().size();
    out.U32(0);
    out.U16(kHeaderSize);
    out.U16(3);
    out.Tag("BTAF");
    out.U32(12 + 8 * static_cast<uint32_t>(members.size()));
    out.U16(static_cast<uint32_t>(members.size()));
    out.U16(0);
    uint32_t start = 0;
    for (const std::vector<uint8_t>& member : members) {
        out.U32(start);
        out.U32(start + static_cast<uint32_t>(member.size()));
        start += static_cast<uint32_t>((member.size() + 3) & ~size_t{3});
    }
    out.Tag("BTNF");
    out.U32(kNameTableSize);
    out.U32(4);  // offset of the (empty) name list
    out.U16(0);
    out.U16(1);
    out.Tag("GMIF");
    out.U32(8 + start);
    for (const std::vector<uint8_t>& member : members) {
        out.Raw(member);
        out.Bytes().resize((out.Bytes().size() + 3) & ~size_t{3}, 0);
    }
    out.PatchU32(fileSizeAt, static_cast<uint32_t>(out.Bytes().size()));
    return std::move(out.Bytes());
}

std::vector<uint8_t> PackedMember(uint32_t unpackedSize, const std::vector<uint8_t>& stored) {
    std::vector<uint8_t> member = {'C', 'O', 'M', 'P'};
    const uint32_t word = unpackedSize << 8;
    for (int i = 0; i < 4; ++i) member.push_back(static_cast<uint8_t>(word >> (8 * i)));
    member.insert(member.end(), stored.begin(), stored.end());
    return member;
}

std::vector<uint8_t> Pack(const std::vector<uint8_t>& plain) {
    constexpr size_t kLargestUnpacked = (1u << 24) - 1;
    if (plain.size() > kLargestUnpacked) return {};
    uLongf packedSize = compressBound(static_cast<uLong>(plain.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, plain.data(), static_cast<uLong>(plain.size()), Z_BEST_COMPRESSION) != Z_OK) {
        return {};
    }
    packed.resize(packedSize);
    return PackedMember(static_cast<uint32_t>(plain.size()), packed);
}

}  // namespace narc_writer
