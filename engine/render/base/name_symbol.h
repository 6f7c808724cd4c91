#pragma once
#include <cstdint>

#include "engine/render/base/intrusive_list_node.h"
#include "engine/render/base/ref_count_object.h"

namespace rk::vadrel {

// Hash of interned names and byte strings: h = (c + h) * 48828125 + 217 over each byte,
// modulo 2^32. For names the bytes include the terminating NUL.
[[nodiscard]] uint32_t HashNameString(const void* bytes, uint64_t length);
// The same step over each 32-bit little-endian word; a tail of fewer than 4 bytes is
// not hashed.
[[nodiscard]] uint32_t HashNameWords(const void* block, uint64_t length);

// An interned entry: linked into a bucket of one of the name tables. Its last release
// takes the bucket's stripe and unlinks it, unless another thread found it and took a
// reference in the meantime, in which case it stays.
class NameSymbolBase : public RefCountObject, public IntrusiveListNode {
public:
    [[nodiscard]] uint32_t GetHash() const { return hash_; }
    void DestroyThis() override;

protected:
    explicit NameSymbolBase(uint32_t hash) : hash_(hash) {}
    void SetHash(uint32_t hash) { hash_ = hash; }

private:
    uint32_t hash_;
};

// One per distinct text; the entry pointer is the name's identity (its name id), so names
// are compared by pointer.
class NameSymbolEntry : public NameSymbolBase {
public:
    // `length` counts the terminating NUL.
    NameSymbolEntry(const char* text, uint32_t length, uint32_t hash)
        : NameSymbolBase(hash), text_(text), length_(length) {}

    [[nodiscard]] const char* GetText() const { return text_; }
    [[nodiscard]] uint32_t GetLength() const { return length_; }

protected:
    void SetText(const char* text, uint32_t length) {
        text_ = text;
        length_ = length;
    }

private:
    const char* text_;
    uint32_t length_;
};

// An interned byte string: the bytes follow the header inline, and callers keep a
// pointer to them.
class alignas(16) ByteStringEntry final : public NameSymbolBase {
public:
    ByteStringEntry(uint64_t length, uint32_t hash) : NameSymbolBase(hash), length_(length) {}

    [[nodiscard]] const void* GetBytes() const {
        return reinterpret_cast<const char*>(this) + sizeof(ByteStringEntry);
    }
    [[nodiscard]] uint64_t GetLength() const { return length_; }
    [[nodiscard]] static const ByteStringEntry* FromBytes(const void* bytes) {
        return reinterpret_cast<const ByteStringEntry*>(static_cast<const char*>(bytes) -
                                                        sizeof(ByteStringEntry));
    }

private:
    uint64_t length_;
};

// A named constant, usually a static object built before `main` from a literal (which
// must outlive it). It interns itself: the first symbol of a text becomes the table's
// entry for it, later symbols of the same text hold that entry. Every entry named by a
// symbol keeps a count of at least 1 for the life of the process, so none is freed, not
// even during the static destructors at exit.
class NameSymbol final : public NameSymbolEntry {
public:
    NameSymbol(const char* text);  // NOLINT: built from literals in tables
    ~NameSymbol() override;

    // The name id; null only for a symbol built from a null text.
    [[nodiscard]] NameSymbolEntry* GetEntry() const { return entry_; }

private:
    NameSymbolEntry* entry_;
};

}  // namespace rk::vadrel
