#pragma once

namespace qel::fnd {
class IAllocator;
}

namespace rk::fnd {

// Which allocator serves a decompressor's working memory; null means the process-wide
// default allocator.
class DecompressContext {
public:
    DecompressContext() = default;
    explicit DecompressContext(qel::fnd::IAllocator* allocator) : allocator_(allocator) {}

    void SetAllocator(qel::fnd::IAllocator* allocator) { allocator_ = allocator; }
    [[nodiscard]] qel::fnd::IAllocator* GetAllocator() const { return allocator_; }

private:
    qel::fnd::IAllocator* allocator_ = nullptr;
};

}  // namespace rk::fnd
