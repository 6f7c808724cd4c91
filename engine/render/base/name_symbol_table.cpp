#include "engine/render/base/name_symbol_table.h"

#include <cstring>
#include <limits>
#include <type_traits>

#include "engine/render/base/lock_stripe.h"
#include "engine/render/base/render_allocator.h"

namespace rk::vadrel {
namespace {

// Zero-initialised heads: the tables are ready before any static initialiser runs.
constinit IntrusiveListNode gNameBuckets[NameSymbolTable::kBucketCount];
constinit IntrusiveListNode gByteBuckets[NameSymbolTable::kBucketCount];

constexpr uint32_t BucketOf(uint32_t hash) { return hash & (NameSymbolTable::kBucketCount - 1); }

template <class Entry>
Entry* FindEqual(IntrusiveListNode& head, uint32_t hash, uint64_t length, const void* bytes) {
    for (IntrusiveListNode* node = head.next; node != nullptr; node = node->next) {
        Entry* entry = static_cast<Entry*>(static_cast<NameSymbolBase*>(node));
        if (entry->GetHash() != hash || entry->GetLength() != length) {
            continue;
        }
        const void* entryBytes;
        if constexpr (std::is_same_v<Entry, NameSymbolEntry>) {
            entryBytes = entry->GetText();
        } else {
            entryBytes = entry->GetBytes();
        }
        if (length == 0 || std::memcmp(entryBytes, bytes, length) == 0) {
            return entry;
        }
    }
    return nullptr;
}

}  // namespace

NameSymbolEntry* NameSymbolTable::FindInBucket(uint32_t bucket, const NameSymbolEntry& entry) {
    return FindEqual<NameSymbolEntry>(gNameBuckets[BucketOf(bucket)], entry.GetHash(),
                                      entry.GetLength(), entry.GetText());
}

ByteStringEntry* NameSymbolTable::FindInBucket(uint32_t bucket, const ByteStringEntry& entry) {
    return FindEqual<ByteStringEntry>(gByteBuckets[BucketOf(bucket)], entry.GetHash(),
                                      entry.GetLength(), entry.GetBytes());
}

NameSymbolEntry* NameSymbolTable::Intern(const char* text, NameSymbolEntry* candidate) {
    if (text == nullptr) {
        return nullptr;
    }
    uint32_t hash;
    uint64_t length;
    if (candidate != nullptr) {
        hash = candidate->GetHash();
        length = candidate->GetLength();
    } else {
        length = std::strlen(text) + 1;
        if (length > std::numeric_limits<uint32_t>::max()) {
            return nullptr;
        }
        hash = HashNameString(text, length);
    }
    const uint32_t bucket = BucketOf(hash);
    StripeLock lock(bucket);
    IntrusiveListNode& head = gNameBuckets[bucket];
    if (NameSymbolEntry* match = FindEqual<NameSymbolEntry>(head, hash, length, text)) {
        match->AddRef();
        return match;
    }
    NameSymbolEntry* entry = candidate;
    if (entry == nullptr) {
        void* block = AllocateAligned(sizeof(NameSymbolEntry) + length, 16);
        if (block == nullptr) {
            return nullptr;
        }
        char* copy = static_cast<char*>(block) + sizeof(NameSymbolEntry);
        std::memcpy(copy, text, length);
        entry = new (block) NameSymbolEntry(copy, static_cast<uint32_t>(length), hash);
    }
    IntrusiveListNode::InsertAfter(head, *entry);
    entry->AddRef();
    return entry;
}

ByteStringEntry* NameSymbolTable::InternWithLength(const void* bytes, uint64_t length) {
    if (bytes == nullptr && length != 0) {
        return nullptr;
    }
    if (length > std::numeric_limits<uint64_t>::max() - sizeof(ByteStringEntry)) {
        return nullptr;
    }
    const uint32_t hash = HashNameString(bytes, length);
    const uint32_t bucket = BucketOf(hash);
    StripeLock lock(bucket);
    IntrusiveListNode& head = gByteBuckets[bucket];
    if (ByteStringEntry* match = FindEqual<ByteStringEntry>(head, hash, length, bytes)) {
        match->AddRef();
        return match;
    }
    void* block = AllocateAligned(sizeof(ByteStringEntry) + length, 16);
    if (block == nullptr) {
        return nullptr;
    }
    ByteStringEntry* entry = new (block) ByteStringEntry(length, hash);
    if (length != 0) {
        std::memcpy(const_cast<void*>(entry->GetBytes()), bytes, length);
    }
    IntrusiveListNode::InsertAfter(head, *entry);
    entry->AddRef();
    return entry;
}

}  // namespace rk::vadrel
