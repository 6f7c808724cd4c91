#pragma once
#include <cstdint>

#include "engine/framework/game/class_node.h"

namespace qel::fnd {
class IAllocator;
}

namespace rk::game {

class GOComponent;

// The family a component type belongs to; types of one family share the slot, and a
// component is only ever found by a record of its own family.
struct GOComponentFamily {
    const char* name;
};

// The static record of one component type, with which components are created and found.
class GOComponentClass {
public:
    using Factory = GOComponent* (*)(qel::fnd::IAllocator* allocator);

    constexpr GOComponentClass(const char* name, const ClassNode* classNode,
                               const GOComponentClass* parentRecord,
                               const GOComponentFamily* family, uint64_t size, Factory factory,
                               uint16_t alignment, const void* reflection)
        : name_(name),
          classNode_(classNode),
          parentRecord_(parentRecord),
          family_(family),
          size_(size),
          factory_(factory),
          alignment_(alignment),
          reflection_(reflection) {}

    [[nodiscard]] const char* GetName() const { return name_; }
    [[nodiscard]] const ClassNode* GetClassNode() const { return classNode_; }
    [[nodiscard]] const GOComponentClass* GetParentRecord() const { return parentRecord_; }
    [[nodiscard]] const GOComponentFamily* GetFamily() const { return family_; }
    [[nodiscard]] uint64_t GetSize() const { return size_; }
    [[nodiscard]] uint16_t GetAlignment() const { return alignment_; }
    // The reflection record of the type's parameters, or null.
    [[nodiscard]] const void* GetReflection() const { return reflection_; }

    // A new instance from the factory; null when there is none or it fails.
    [[nodiscard]] GOComponent* Create(qel::fnd::IAllocator* allocator) const;

    // True when an instance of `candidate`'s type is one of this record's type: same family,
    // and this record's class node on the candidate's node chain. The family word is
    // compared first so the chain is walked only inside one family.
    [[nodiscard]] bool Matches(const GOComponentClass* candidate) const;

private:
    const char* name_;
    const ClassNode* classNode_;
    const GOComponentClass* parentRecord_;
    const GOComponentFamily* family_;
    uint64_t size_;
    Factory factory_;
    uint16_t alignment_;
    uint16_t reserved_ = 0;
    const void* reflection_;
};

// The family of the engine's own component types.
extern const GOComponentFamily kEngineComponentFamily;

}  // namespace rk::game
