#pragma once
#include <cstdint>

#include "engine/render/vadrel/frame/render_job_base.h"

namespace rk::vadrel {

// A job whose feature is not built yet: it keeps its place and its name in a pipeline and
// draws nothing.
class PendingRenderJob final : public RenderJobBase {
public:
    explicit PendingRenderJob(const char* name) : name_(name) {}

    uint32_t GetTypeId() const override { return ClassNameHash(name_); }
    const char* GetName() const override { return name_; }
    uint32_t GetSize() const override { return sizeof(PendingRenderJob); }

private:
    const char* name_;
};

}  // namespace rk::vadrel
