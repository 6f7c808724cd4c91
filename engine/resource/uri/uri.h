#pragma once
#include <cstdint>
#include <cstring>

#include "engine/core/memory/thread_temp_allocator.h"
#include "engine/core/string/basic_string.h"

namespace qel::fnd {
class IAllocator;
}

namespace rk::fnd {

// A text has a scheme when its first ':' stands at index 2 or later; the scheme is the text
// up to and including that ':'. A ':' at index 0 or 1 is a drive letter, not a scheme.
// Answers the length of the scheme (':' included), or 0 when the text has none.
[[nodiscard]] uint32_t GetSchemeLength(const char* text);
[[nodiscard]] inline bool IsUri(const char* text) { return GetSchemeLength(text) != 0; }

// A file name as scheme + path ("native:data/a.bin"), or a plain path when the text has no
// scheme. The scheme is kept inside the text; there is no separate field.
//
// The setters and getters answer false when a text could not be made (the output or the
// URI cannot grow); the caller must then not use the result.
class Uri {
public:
    Uri() = default;
    explicit Uri(qel::fnd::IAllocator* allocator) : text_(allocator) {}
    // Text over a caller buffer (capacity bufferSize - 1, not owned), starting with the first
    // `length` characters of text.
    Uri(char* buffer, uint32_t bufferSize, const char* text, uint64_t length,
        qel::fnd::IAllocator* allocator)
        : text_(buffer, bufferSize, text, length, allocator) {}
    virtual ~Uri() = default;

    Uri(const Uri&) = delete;
    Uri& operator=(const Uri&) = delete;

    [[nodiscard]] const char* GetText() const { return text_.GetCString(); }
    [[nodiscard]] uint32_t GetLength() const { return text_.GetLength(); }
    [[nodiscard]] bool HasScheme() const { return IsUri(text_.GetCString()); }

    // Scheme with its ':' ("" when there is none). A null output does nothing.
    bool GetScheme(qel::ut::BasicString* output) const;
    // Everything after the scheme (the whole text when there is none). A null output does
    // nothing.
    bool GetPath(qel::ut::BasicString* output) const;

    // Rebuilds the text as scheme + current path; a null scheme changes nothing.
    bool SetScheme(const char* scheme);
    // Rebuilds the text as current scheme + path; a null path changes nothing.
    bool SetPath(const char* path);
    // Replaces the whole text.
    bool SetText(const char* text) { return text_.Assign(text != nullptr ? text : ""); }

    // A constructor's text that could not be placed (too long for the buffer, no memory to
    // grow into) leaves the URI empty: callers building from a text compare lengths.
    [[nodiscard]] const qel::ut::BasicString& GetString() const { return text_; }

protected:
    qel::ut::BasicString text_;
};

// A URI whose text starts in an inline buffer of N bytes and moves to the allocator given
// at construction once it outgrows it.
template <uint32_t N>
class InplaceUri : public Uri {
public:
    explicit InplaceUri(qel::fnd::IAllocator* allocator) : Uri(buffer_, N, nullptr, 0, allocator) {}
    InplaceUri(const char* text, qel::fnd::IAllocator* allocator)
        : Uri(buffer_, N, text, text != nullptr ? std::strlen(text) : 0, allocator) {}
    InplaceUri(const char* text, uint64_t length, qel::fnd::IAllocator* allocator)
        : Uri(buffer_, N, text, length, allocator) {}

private:
    char buffer_[N];
};

// The URI built on the stack by the file system, the devices and the loaders: longer texts
// overflow into the calling thread's temporary allocator.
template <uint32_t N>
class InplaceTempUri : public InplaceUri<N> {
public:
    InplaceTempUri() : InplaceUri<N>(GetDefaultAllocator()) {}
    explicit InplaceTempUri(const char* text) : InplaceUri<N>(text, GetDefaultAllocator()) {}
    InplaceTempUri(const char* text, uint64_t length)
        : InplaceUri<N>(text, length, GetDefaultAllocator()) {}

    [[nodiscard]] static qel::fnd::IAllocator* GetDefaultAllocator() { return GetTempAllocator(); }
};

// The size used throughout the engine.
inline constexpr uint32_t kUriInlineSize = 128;
using TempUri = InplaceTempUri<kUriInlineSize>;

}  // namespace rk::fnd
