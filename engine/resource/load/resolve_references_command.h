#pragma once
#include <cstdint>

#include "engine/resource/load/load_command.h"

namespace rk::fnd {

class Packfile;
class ResourceResolver;

// Resolves the references of every resource of a pack, as a job.
class ResolveReferencesCommand final : public LoadCommand {
public:
    static const LoadCommandClass ClassRecord;
    static constexpr uint8_t kResultNone = 0;
    static constexpr uint8_t kResultResolved = 1;
    static constexpr uint8_t kResultOther = 2;

    // Holds a reference to the pack; the resolver must outlive the command.
    ResolveReferencesCommand(qel::fnd::IAllocator* allocator, Packfile* pack, ResourceResolver* resolver);
    ~ResolveReferencesCommand() override;

    [[nodiscard]] const LoadCommandClass* GetClass() const override { return &ClassRecord; }
    void Execute(LoadCommandContext& context) override;

    [[nodiscard]] uint8_t GetResult() const { return result_; }

private:
    Packfile* pack_;
    ResourceResolver* resolver_;
    uint8_t result_ = kResultNone;
};

}  // namespace rk::fnd
