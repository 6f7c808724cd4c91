#pragma once
#include <cstdint>

#include "engine/core/container/array.h"
#include "engine/core/object/referenced_object.h"

namespace rk::fnd {

class RflClassRegistry;
class RflTypeInfoRegistry;
class RflTypeRecord;

// Owns an object read from an XML document, together with everything the read made for it:
// the further objects its pointer members refer to and the texts its "cstring" members
// point at. Destroying the holder runs every object's destructor and gives all of it back
// to the holder's allocator, so nothing read outlives it and nothing it holds dangles.
class RflObjectHolder final : public ReferencedObject {
public:
    struct OwnedObject {
        void* object;
        const RflTypeRecord* record;
    };

    // `allocator` gave the holder, the objects and the texts their storage.
    RflObjectHolder(qel::fnd::IAllocator* allocator, void* object, const RflTypeRecord* record,
                    const RflClassRegistry* classRegistry,
                    const RflTypeInfoRegistry* typeInfoRegistry);
    ~RflObjectHolder() override;

    // Takes over what the read made besides the root object.
    void AdoptReadResults(qel::ut::Array<OwnedObject>&& objects, qel::ut::Array<char*>&& texts);

    [[nodiscard]] void* GetObject() const { return object_; }
    [[nodiscard]] const RflTypeRecord* GetRecord() const { return record_; }
    [[nodiscard]] const RflClassRegistry* GetClassRegistry() const { return classRegistry_; }
    [[nodiscard]] const RflTypeInfoRegistry* GetTypeInfoRegistry() const {
        return typeInfoRegistry_;
    }
    [[nodiscard]] uint64_t GetReferencedObjectCount() const { return objects_.Count(); }

private:
    void* object_;
    const RflTypeRecord* record_;
    const RflClassRegistry* classRegistry_;
    const RflTypeInfoRegistry* typeInfoRegistry_;
    qel::ut::Array<OwnedObject> objects_;
    qel::ut::Array<char*> texts_;
};

}  // namespace rk::fnd
