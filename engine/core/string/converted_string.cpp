#include "engine/core/string/converted_string.h"

#include "engine/core/memory/allocator.h"
#include "engine/core/string/text_conversion.h"

namespace qel::ut {
namespace {

constexpr int32_t kBufferAlignment = 16;

// A scratch block that goes back to its allocator when the conversion is done.
class ScratchBlock {
public:
    ScratchBlock(fnd::IAllocator* allocator, uint64_t size)
        : allocator_(allocator), block_(allocator->Alloc(size, kBufferAlignment)) {}
    ~ScratchBlock() {
        if (block_ != nullptr) {
            allocator_->Free(block_);
        }
    }
    ScratchBlock(const ScratchBlock&) = delete;
    ScratchBlock& operator=(const ScratchBlock&) = delete;

    [[nodiscard]] void* Get() const { return block_; }

private:
    fnd::IAllocator* allocator_;
    void* block_;
};

// Gives the result its new text; null when the allocation fails.
char* AllocResult(ConvertedString& out, fnd::IAllocator* allocator, uint64_t size) {
    out.Reset();
    out.allocator = allocator;
    out.text = static_cast<char*>(allocator->Alloc(size, kBufferAlignment));
    return out.text;
}

}  // namespace

void ConvertedString::Reset() {
    if (text != nullptr) {
        allocator->Free(text);
        text = nullptr;
    }
}

void ShiftJisToUtf8String(ConvertedString& out, const char* text, fnd::IAllocator* allocator) {
    out.Reset();
    out.allocator = allocator;
    if (text == nullptr || allocator == nullptr) {
        return;
    }
    const uint64_t wideSize = ConvertShiftJisToUtf16(nullptr, text) + 2;
    ScratchBlock wide(allocator, wideSize);
    auto* units = static_cast<char16_t*>(wide.Get());
    if (units == nullptr) {
        return;
    }
    ConvertShiftJisToUtf16(units, text);
    const uint64_t size = ConvertUtf16ToUtf8(nullptr, units, 0);
    char* result = AllocResult(out, allocator, size);
    if (result != nullptr) {
        ConvertUtf16ToUtf8(result, units, size);
    }
}

void Utf8ToShiftJisString(ConvertedString& out, const char* text, fnd::IAllocator* allocator) {
    out.Reset();
    out.allocator = allocator;
    if (text == nullptr || allocator == nullptr) {
        return;
    }
    const uint64_t wideSize = ConvertUtf8ToUtf16(nullptr, text, 0) + 2;
    ScratchBlock wide(allocator, wideSize);
    auto* units = static_cast<char16_t*>(wide.Get());
    if (units == nullptr) {
        return;
    }
    ConvertUtf8ToUtf16(units, text, wideSize);
    const uint64_t size = ConvertUtf16ToShiftJis(nullptr, units, 0);
    char* result = AllocResult(out, allocator, size);
    if (result != nullptr) {
        ConvertUtf16ToShiftJis(result, units, size);
    }
}

}  // namespace qel::ut
