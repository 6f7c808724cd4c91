#pragma once
#include "engine/core/string/dynamic_string.h"
#include "engine/resource/load/load_command.h"
#include "engine/resource/uri/uri.h"

namespace rk::fnd {

class FileBuffer;
class ManagedResource;
struct ResourceTypeInfo;

// Creates a resource (a Packfile unless told otherwise) over a loaded buffer on
// WorkerResource and loads it.
class CreatePackfileCommand final : public LoadCommand {
public:
    static const LoadCommandClass ClassRecord;

    // Holds a reference to the buffer. `resourceAllocator` makes the resource.
    CreatePackfileCommand(qel::fnd::IAllocator* allocator, FileBuffer* source, const char* name,
                          qel::fnd::IAllocator* resourceAllocator);
    ~CreatePackfileCommand() override;

    [[nodiscard]] const LoadCommandClass* GetClass() const override { return &ClassRecord; }
    void Execute(LoadCommandContext& context) override;

    void SetType(const ResourceTypeInfo* type) { type_ = type; }
    [[nodiscard]] Uri& GetPath() { return path_; }
    [[nodiscard]] FileBuffer* GetSource() const { return source_; }
    // The created resource (no reference added), or null.
    [[nodiscard]] ManagedResource* GetResource() const { return resource_; }
    // Hands the command's reference to the resource to the caller.
    [[nodiscard]] ManagedResource* TakeResource();

private:
    FileBuffer* source_;
    Uri path_;
    qel::ut::DynamicString name_;
    qel::fnd::IAllocator* resourceAllocator_;
    const ResourceTypeInfo* type_;
    ManagedResource* resource_ = nullptr;
};

}  // namespace rk::fnd
