#include "engine/core/reflection/xml_allocator_hook.h"

#include <cstdarg>
#include <cstdio>

#include "engine/core/memory/allocator.h"

namespace rk::fnd {
namespace {

// Process-wide settings made once at start-up, before any document is parsed.
XmlAllocatorHookInterface* gInstalledHook = nullptr;
qel::fnd::IAllocator* gBufferAllocator = nullptr;
XmlAllocatorHook* gHookObject = nullptr;

}  // namespace

XmlAllocatorHook::XmlAllocatorHook(qel::fnd::IAllocator* allocator) : allocator_(allocator) {}

XmlAllocatorHook::~XmlAllocatorHook() {
    if (gInstalledHook == this) {
        SetXmlAllocator(nullptr);
    }
    // The start-up set-up must not keep answering with a hook that is gone.
    if (gHookObject == this) {
        gHookObject = nullptr;
    }
}

void* XmlAllocatorHook::Alloc(uint64_t size) {
    return allocator_ != nullptr ? allocator_->Alloc(size, 4) : nullptr;
}

void XmlAllocatorHook::Free(void* block) {
    if (allocator_ != nullptr) {
        allocator_->Free(block);
    }
}

void SetupXmlAllocator(qel::fnd::IAllocator* allocator) {
    if (gBufferAllocator == nullptr) {
        gBufferAllocator = allocator;
    }
    if (gHookObject != nullptr || allocator == nullptr) {
        return;
    }
    void* storage = allocator->Alloc(sizeof(XmlAllocatorHook), 8);
    if (storage == nullptr) {
        return;
    }
    auto* hook = new (storage, allocator, uint32_t{sizeof(XmlAllocatorHook)})
        XmlAllocatorHook(allocator);
    SetXmlAllocator(hook);
    gHookObject = hook;
}

qel::fnd::IAllocator* GetXmlAllocator() { return gBufferAllocator; }

void SetXmlAllocator(XmlAllocatorHookInterface* hook) { gInstalledHook = hook; }

void ReleaseXmlAllocator() {
    if (gHookObject != nullptr) {
        gHookObject->DeleteObject(kDeleteFree);
    }
}

void* XmlAlloc(uint64_t size) {
    return gInstalledHook != nullptr ? gInstalledHook->Alloc(size) : nullptr;
}

void XmlFree(void* block) {
    if (block != nullptr && gInstalledHook != nullptr) {
        gInstalledHook->Free(block);
    }
}

int32_t XmlSnprintf(char* buffer, uint64_t size, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int written = std::vsnprintf(buffer, size, format, arguments);
    va_end(arguments);
    if (written < 0 || static_cast<uint64_t>(written) >= size) {
        return -1;
    }
    return written;
}

}  // namespace rk::fnd
