#include "engine/core/string/dynamic_string.h"

#include <cstring>

#include "engine/core/memory/allocator.h"
#include "engine/core/string/converted_string.h"
#include "engine/core/string/string_util.h"
#include "engine/core/string/text_conversion.h"

namespace qel::ut {
namespace {

uint64_t ToWord(fnd::IAllocator* allocator) { return reinterpret_cast<uintptr_t>(allocator); }

}  // namespace

DynamicString::DynamicString(const char* text, fnd::IAllocator* allocator)
    : allocatorWord_(ToWord(allocator)) {
    if (text != nullptr) {
        text_ = StrDup(text, allocator);
        if (text_ != nullptr) {
            allocatorWord_ |= kOwnedBit;
        }
    }
}

fnd::IAllocator* DynamicString::GetAllocator() const {
    return reinterpret_cast<fnd::IAllocator*>(static_cast<uintptr_t>(allocatorWord_ & ~kOwnedBit));
}

void DynamicString::ReleaseOwned() {
    if (OwnsText() && text_ != nullptr) {
        GetAllocator()->Free(text_);
    }
    text_ = nullptr;
    allocatorWord_ &= ~kOwnedBit;
}

void DynamicString::CopyFrom(const DynamicString& other) {
    fnd::IAllocator* allocator = other.GetAllocator();
    text_ = StrDup(other.GetCString(), allocator);
    allocatorWord_ = ToWord(allocator) | (text_ != nullptr ? kOwnedBit : 0);
}

void DynamicString::MoveFrom(DynamicString& other) {
    text_ = other.text_;
    allocatorWord_ = other.allocatorWord_;
    other.text_ = nullptr;
    other.allocatorWord_ = 0;
}

void DynamicString::Free() {
    ReleaseOwned();
    allocatorWord_ = 0;
}

void DynamicString::MoveAssign(DynamicString& other) {
    if (&other == this) {
        return;
    }
    ReleaseOwned();
    MoveFrom(other);
}

void DynamicString::AssignString(const DynamicString& other) {
    if (text_ != nullptr && text_ == other.text_) {
        return;
    }
    AssignWithAllocator(GetAllocator(), other.GetCString(), kWholeText);
}

void DynamicString::Assign(const char* text) {
    AssignWithAllocator(GetAllocator(), text, kWholeText);
}

void DynamicString::AssignWithAllocator(fnd::IAllocator* allocator, const char* text,
                                        int64_t length) {
    if (text != nullptr && text == text_) {
        return;
    }
    // Duplicate before releasing: the new text may lie inside the old one.
    char* copy = nullptr;
    if (text != nullptr) {
        const bool whole = (static_cast<uint64_t>(length) & 0xFFFFFFFFu) == 0xFFFFFFFFu;
        copy = whole ? StrDup(text, allocator)
                     : StrNDup(text, static_cast<uint64_t>(length), allocator);
    }
    ReleaseOwned();
    text_ = copy;
    allocatorWord_ = ToWord(allocator) | (copy != nullptr ? kOwnedBit : 0);
}

void DynamicString::Attach(uint64_t allocatorWord, char* text) {
    allocatorWord_ = allocatorWord;
    text_ = text;
}

void DynamicString::FromMultiByte(DynamicString& out, const char* text,
                                  fnd::IAllocator* allocator) {
    if (DetectTextEncoding(text) != kTextEncodingShiftJis) {
        out.AssignWithAllocator(allocator, text, kWholeText);
        return;
    }
    ConvertedString utf8;
    ShiftJisToUtf8String(utf8, text, allocator);
    out.AssignWithAllocator(allocator, utf8.text, kWholeText);
}

int32_t DynamicString::Compare(const char* text) const {
    if (text == nullptr) {
        return 1;
    }
    const int result = std::strcmp(GetCString(), text);
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

}  // namespace qel::ut
