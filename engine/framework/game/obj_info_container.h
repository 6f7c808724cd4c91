#pragma once
#include <cstdint>

#include "engine/core/container/array.h"
#include "engine/core/container/string_hash_map.h"
#include "engine/core/object/referenced_object.h"
#include "engine/framework/game/game_service.h"
#include "engine/framework/game/game_service_class.h"

namespace rk::game {

// An object-information record kept by name in the ObjInfoContainer. Flag bit 1 marks a
// record that must be finalised before it is let go.
class ObjInfo : public rk::fnd::ReferencedObject {
public:
    static constexpr uint32_t kFlagNeedsFinalize = 0x2;

    explicit ObjInfo(qel::fnd::IAllocator* allocator = nullptr) : ReferencedObject(allocator) {}

    // The name the record is kept under; it must live as long as the record.
    [[nodiscard]] virtual const char* GetName() const = 0;
    virtual void Finalize() {}

    [[nodiscard]] uint32_t GetFlags() const { return flags_; }
    void SetFlags(uint32_t flags) { flags_ = flags; }

private:
    uint32_t flags_ = 0;
};

// The service that maps names to object-information records.
class ObjInfoContainer final : public GameService {
public:
    static const ClassNode kClassNode;
    [[nodiscard]] static const GameServiceClass* GetStaticClass();

    explicit ObjInfoContainer(qel::fnd::IAllocator* allocator);
    // Finalises every record that asks for it, then lets every record go.
    ~ObjInfoContainer() override;

    [[nodiscard]] const void* GetClass() const override;

    // Keeps the record (one reference) under its name; a record of the same name is let go.
    bool Register(ObjInfo* info);
    [[nodiscard]] ObjInfo* Find(const char* name) const;
    [[nodiscard]] uint64_t GetCount() const { return byName_.Count(); }

private:
    qel::ut::StringHashMap byName_;
    qel::ut::Array<ObjInfo*> reserved_;
};

}  // namespace rk::game
