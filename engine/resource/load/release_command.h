#pragma once
#include "engine/resource/load/load_command.h"

namespace rk::fnd {

// Drops a reference on the thread of its kind (WorkerIO by default): streams are closed
// where they were read.
class ReleaseCommand final : public LoadCommand {
public:
    static const LoadCommandClass ClassRecord;

    // Takes over one reference the caller holds to `object` (which may be null).
    ReleaseCommand(qel::fnd::IAllocator* allocator, ReferencedObject* object);
    ~ReleaseCommand() override;

    [[nodiscard]] const LoadCommandClass* GetClass() const override { return &ClassRecord; }
    void Execute(LoadCommandContext& context) override;

private:
    ReferencedObject* object_;
};

}  // namespace rk::fnd
