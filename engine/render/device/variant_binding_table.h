#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/base/name_symbol.h"

namespace rk::vadrel::ImplGpu {

// Groups of a compiled block's named inputs, each matched by the program builder against
// one kind of parameter: textures, samplers, whole constant buffers, float members (two
// groups, for the two kinds of float4 arrays), boolean members and further resources.
enum BindingGroup : uint32_t {
    kBindingTextures = 0,
    kBindingSamplers = 1,
    kBindingBuffers = 2,
    kBindingConstants = 3,
    kBindingUnlisted = 4,
    kBindingVectors = 5,
    kBindingBooleans = 6,
    kBindingFurther = 7,
};
inline constexpr uint32_t kBindingGroupCount = 9;
inline constexpr uint8_t kBindingNoSet = 0xFF;

struct BindingValue {
    uint16_t offset = 0;  // members: byte offset in their constant buffer
    uint16_t reg = 0;     // register or slot; members: their constant buffer's register
    uint16_t size = 0;    // members and buffers: bytes
    uint8_t kind = 0;
    uint8_t set = kBindingNoSet;  // members: the constant buffer they belong to
    bool operator==(const BindingValue&) const = default;
};

// Where each named input of one compiled block lives. Entries are keyed by the identity
// of their interned names and sorted by it within a group, so lookups are binary searches.
// The table holds one reference on every key.
class VariantBindingTable {
public:
    struct Entry {
        NameSymbolEntry* key = nullptr;
        BindingValue value;
        bool operator==(const Entry&) const = default;
    };

    struct GroupedEntry {
        uint32_t group = 0;
        Entry entry;
    };

    VariantBindingTable() = default;
    // Takes the entries (and the references on their keys) in any order. Entries of a group
    // past the last, or a second entry of one name in a group, are dropped with their
    // references.
    explicit VariantBindingTable(std::vector<GroupedEntry> entries);
    VariantBindingTable(VariantBindingTable&& other) noexcept;
    VariantBindingTable& operator=(VariantBindingTable&& other) noexcept;
    VariantBindingTable(const VariantBindingTable&) = delete;
    VariantBindingTable& operator=(const VariantBindingTable&) = delete;
    ~VariantBindingTable();

    // The entry of a name in a group, or null.
    [[nodiscard]] const BindingValue* Find(uint32_t group, const NameSymbolEntry* key) const;
    [[nodiscard]] const Entry* GroupBegin(uint32_t group) const;
    [[nodiscard]] uint32_t GroupSize(uint32_t group) const;
    [[nodiscard]] uint32_t GetEntryCount() const { return static_cast<uint32_t>(entries_.size()); }
    // Registers of the constant buffers the block reads.
    [[nodiscard]] uint16_t GetBufferRegisterMask() const { return bufferMask_; }
    [[nodiscard]] bool SameAs(const VariantBindingTable& other) const { return entries_ == other.entries_; }

private:
    void Release();

    std::vector<Entry> entries_;  // group by group
    uint16_t groupStart_[kBindingGroupCount + 1] = {};
    uint16_t bufferMask_ = 0;
};

}  // namespace rk::vadrel::ImplGpu
