#include "engine/render/base/name_symbol.h"

#include <cstring>

#include "engine/render/base/lock_stripe.h"
#include "engine/render/base/name_symbol_table.h"

namespace rk::vadrel {

namespace {
constexpr uint32_t kHashMultiplier = 48828125u;
constexpr uint32_t kHashIncrement = 217u;
}  // namespace

uint32_t HashNameString(const void* bytes, uint64_t length) {
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    uint32_t h = 0;
    for (uint64_t i = 0; i < length; ++i) {
        h = (p[i] + h) * kHashMultiplier + kHashIncrement;
    }
    return h;
}

uint32_t HashNameWords(const void* block, uint64_t length) {
    const uint8_t* p = static_cast<const uint8_t*>(block);
    uint32_t h = 0;
    for (uint64_t i = 0; i + 4 <= length; i += 4) {
        const uint32_t word = uint32_t{p[i]} | uint32_t{p[i + 1]} << 8 |
                              uint32_t{p[i + 2]} << 16 | uint32_t{p[i + 3]} << 24;
        h = (word + h) * kHashMultiplier + kHashIncrement;
    }
    return h;
}

void NameSymbolBase::DestroyThis() {
    if (IsLinked()) {
        StripeLock lock(hash_ & (NameSymbolTable::kBucketCount - 1));
        // Lookups take their references under this stripe, so once it is held nobody can
        // find the entry any more: either someone did meanwhile and it stays with their
        // reference, or it leaves the bucket now.
        if (DropReferenceIfShared()) {
            return;
        }
        IntrusiveListNode::Unlink(*this);
    }
    RefCountObject::DestroyThis();
}

NameSymbol::NameSymbol(const char* text)
    : NameSymbolEntry(text, 0, 0), entry_(nullptr) {
    if (text != nullptr) {
        const uint32_t length = static_cast<uint32_t>(std::strlen(text) + 1);
        SetText(text, length);
        SetHash(HashNameString(text, length));
    }
    // The self-reference keeps the count of static storage from ever reaching 0.
    AddRef();
    entry_ = NameSymbolTable::Intern(text, this);
    if (entry_ != nullptr) {
        entry_->AddRef();
    }
}

NameSymbol::~NameSymbol() {
    if (entry_ != nullptr) {
        entry_->Release();
    }
    // Exit: other threads are gone and the stripes may be too.
    IntrusiveListNode::Unlink(*this);
}

}  // namespace rk::vadrel
