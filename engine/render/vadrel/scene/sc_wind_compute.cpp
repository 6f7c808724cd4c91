#include "engine/render/vadrel/scene/sc_wind_compute.h"

#include "engine/core/memory/allocator.h"
#include "engine/render/base/render_allocator.h"

namespace rk::vadrel {
namespace {

constexpr int32_t kBufferAlignment = 16;

}  // namespace

SCWindCompute::~SCWindCompute() { Shutdown(); }

void SCWindCompute::Initialize(const SceneComponentContext& context) {
    RegisterViewHook(*this);
    Shutdown();
    allocator_ = context.allocator;
    buffer_ = allocator_ != nullptr ? allocator_->Alloc(kBufferBytes, kBufferAlignment)
                                    : AllocateAligned(kBufferBytes, kBufferAlignment);
    count_ = 0;
    capacity_ = kCapacity;
    origin_ = {};
    unnamed_ = {};
    direction_ = {1.0f, 0.0f, 0.0f, 0.0f};
    values_[0] = 1.0f;
    values_[1] = 0.0f;
    texture_ = nullptr;
}

void SCWindCompute::Shutdown() {
    if (buffer_ != nullptr) {
        if (allocator_ != nullptr) {
            allocator_->Free(buffer_);
        } else {
            Free(buffer_);
        }
    }
    buffer_ = nullptr;
    texture_ = nullptr;
}

}  // namespace rk::vadrel
