#pragma once
#include <cstdint>

#include "engine/render/base/parameter_value_set.h"
#include "engine/render/base/ref_count_object.h"

namespace rk::vadrel {

// The parameter sources a program's stages read: per source a pointer and a type (low 4
// bits). A type-2 source is a parameter block the program owns; its pointer is then the
// block's ParameterLayout.
struct ParameterSourceDeclaration {
    static constexpr uint32_t kParameterBlock = 2;

    const void* const* sources = nullptr;
    const uint32_t* types = nullptr;
    uint32_t count = 0;
    bool wantBlockIndex = false;  // keep the declaration positions of the blocks
};

// A declaration turned into live storage: the sources in order, with every parameter block
// replaced by a value set of its layout built in place, all in one allocation behind the
// object. The device layer derives its per-program binding objects from it.
class ParameterSourceSet : public RefCountObject {
public:
    static constexpr uint64_t kValueSetRecordBytes = 48;

    ParameterSourceSet() = default;
    ~ParameterSourceSet() override { ReleaseValueSets(); }

    // A set (count 0) whose storage follows it in the same allocation; null when the
    // renderer heap cannot supply it.
    [[nodiscard]] static ParameterSourceSet* Create(const ParameterSourceDeclaration& declaration);
    // The bytes Build needs behind the object; 0 when no source is a parameter block.
    [[nodiscard]] static uint64_t ComputeSize(const ParameterSourceDeclaration& declaration);
    // Fills the object from the declaration, placing its storage at `memory` (8-byte
    // aligned, ComputeSize bytes); returns the bytes used.
    uint64_t Build(void* memory, const ParameterSourceDeclaration& declaration);
    // Destroys every value set.
    void ReleaseValueSets();

    [[nodiscard]] uint32_t GetSourceCount() const { return sourceCount_; }
    [[nodiscard]] uint32_t GetBlockCount() const { return blockCount_; }
    [[nodiscard]] const void* GetSource(uint32_t index) const {
        return index < sourceCount_ ? sources_[index] : nullptr;
    }
    [[nodiscard]] uint32_t GetSourceType(uint32_t index) const {
        return index < sourceCount_ ? types_[index] & 0xF : 0;
    }
    // The value set of the i-th parameter block, or null.
    [[nodiscard]] ParameterValueSet* GetValueSet(uint32_t block) const;
    // The declaration position of the i-th block; only with the index list.
    [[nodiscard]] const uint16_t* GetBlockIndex() const { return blockIndex_; }

private:
    const void* const* sources_ = nullptr;
    const uint32_t* types_ = nullptr;
    uint8_t* valueSets_ = nullptr;
    uint16_t* blockIndex_ = nullptr;
    uint32_t sourceCount_ = 0;
    uint32_t blockCount_ = 0;
};

static_assert(sizeof(ParameterValueSet) <= ParameterSourceSet::kValueSetRecordBytes);

}  // namespace rk::vadrel
