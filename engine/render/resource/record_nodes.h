#pragma once
#include <cstdint>
#include <cstring>

#include "engine/render/resource/record_view.h"

namespace rk::vadrel {

// The tagged node lists of the node form of model and material records. A node is a
// big-endian header word (bit 30: last of its siblings; bit 29: no child nodes; bits 0-28:
// its size in bytes), a big-endian value, an 8-character tag and, from byte 16, a payload
// or its child nodes. The next sibling begins at the node's start plus its size rounded up
// to 16 bytes.
struct RecordNode {
    static constexpr uint32_t kFormBit = 0x80000000u;
    static constexpr uint32_t kLastBit = 0x40000000u;
    static constexpr uint32_t kNoChildrenBit = 0x20000000u;
    static constexpr uint32_t kSizeMask = 0x1FFFFFFFu;
    static constexpr uint64_t kPayload = 16;

    uint64_t at = 0;
    uint64_t end = 0;  // of its size
    uint32_t header = 0;
    uint32_t value = 0;
    char tag[8] = {};

    [[nodiscard]] bool HasChildren() const { return (header & kNoChildrenBit) == 0; }
    [[nodiscard]] bool Is(const char (&text)[9]) const { return std::memcmp(tag, text, 8) == 0; }
};

// Whether the record at `at` is in the node form (bit 31 of its first word).
[[nodiscard]] inline bool IsNodeFormRecord(const RecordView& view, uint64_t at) {
    return (view.U32(at) & RecordNode::kFormBit) != 0;
}

// Calls visit(node) for each child of the node at `parent` (which ends at `parentEnd`), in
// order; visit returns false to stop with a failure. A child that reaches past its parent,
// is smaller than its own header or carries the record-form bit refuses the list.
template <class Visit>
bool ForEachRecordChild(const RecordView& view, uint64_t parent, uint64_t parentEnd, Visit visit) {
    if ((view.U32(parent) & RecordNode::kNoChildrenBit) != 0) return !view.Failed();
    for (uint64_t at = parent + RecordNode::kPayload; at < parentEnd;) {
        RecordNode node;
        node.at = at;
        node.header = view.U32(at);
        node.value = view.U32(at + 4);
        if (!view.Covers(at + 8, 8)) return false;
        std::memcpy(node.tag, view.At(at + 8), 8);
        if ((node.header & RecordNode::kFormBit) != 0) return view.Fail("a node list holds a record header");
        const uint64_t size = node.header & RecordNode::kSizeMask;
        if (size < RecordNode::kPayload) return view.Fail("a node is smaller than its header");
        if (size > parentEnd - at) return view.Fail("a node reaches past its parent");
        node.end = at + size;
        if (!visit(node)) return false;
        if ((node.header & RecordNode::kLastBit) != 0) break;
        at += (size + 15) & ~uint64_t{15};
    }
    return !view.Failed();
}

}  // namespace rk::vadrel
