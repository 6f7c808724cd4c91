#pragma once
#include <cstdint>

#include "engine/core/object/base_object.h"

namespace qel::fnd {
class IAllocator;
}

namespace rk::fnd {

// What the XML library's memory hooks call: the installed hook's Alloc and Free.
class XmlAllocatorHookInterface {
public:
    virtual ~XmlAllocatorHookInterface() = default;
    [[nodiscard]] virtual void* Alloc(uint64_t size) = 0;
    virtual void Free(void* block) = 0;
};

// Serves the XML library from one engine allocator, which also holds the hook itself.
// Destroying the hook uninstalls it.
class XmlAllocatorHook final : public BaseObject, public XmlAllocatorHookInterface {
public:
    explicit XmlAllocatorHook(qel::fnd::IAllocator* allocator);
    ~XmlAllocatorHook() override;

    // Blocks of 4-byte alignment from the served allocator.
    [[nodiscard]] void* Alloc(uint64_t size) override;
    void Free(void* block) override;

private:
    qel::fnd::IAllocator* allocator_;
};

// Start-up: remembers `allocator` as the XML buffer allocator (the first call wins) and,
// when no hook object exists yet, makes one from it and installs it. When that allocation
// fails nothing is installed, so a later call tries again.
void SetupXmlAllocator(qel::fnd::IAllocator* allocator);
// The XML buffer allocator remembered by the first SetupXmlAllocator, or null.
[[nodiscard]] qel::fnd::IAllocator* GetXmlAllocator();
// Installs the hook the two hooks below call; null uninstalls.
void SetXmlAllocator(XmlAllocatorHookInterface* hook);
// Shutdown: destroys the hook object SetupXmlAllocator made, which uninstalls it. The XML
// buffer allocator stays remembered.
void ReleaseXmlAllocator();

// The library's allocation hook: the installed hook's Alloc, or null when none is installed.
[[nodiscard]] void* XmlAlloc(uint64_t size);
// The library's free hook: nothing for null, else the installed hook's Free.
void XmlFree(void* block);
// Bounded formatted print: the number of characters written, or -1 when the text did not
// fit (the buffer then holds the truncated, terminated text) or could not be formatted.
int32_t XmlSnprintf(char* buffer, uint64_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

}  // namespace rk::fnd
