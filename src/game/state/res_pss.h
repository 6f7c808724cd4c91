#pragma once
#include <cstdint>
#include <string_view>

#include "engine/resource/resource/managed_resource.h"

namespace app {

// A plain script text of the story and lesson modes. The bytes stay the pack's: the resource
// only keeps where they are, from its load to its unload.
class ResPss final : public rk::fnd::ManagedResource {
public:
    explicit ResPss(qel::fnd::IAllocator* allocator) : ManagedResource(allocator) {}

    [[nodiscard]] static const rk::fnd::ResourceTypeInfo* GetTypeInfo();

    void OnLoad(void* data, uint64_t size, void*) override {
        text_ = data != nullptr ? std::string_view(static_cast<const char*>(data), static_cast<size_t>(size))
                                : std::string_view();
    }
    void OnUnload(void*, uint64_t) override { text_ = {}; }

    // The script's bytes, empty before the load and after the unload.
    [[nodiscard]] std::string_view Text() const { return text_; }

private:
    std::string_view text_;
};

}  // namespace app
