#pragma once
#include <atomic>
#include <cstdint>

#include "engine/core/object/referenced_object.h"
#include "engine/core/string/dynamic_string.h"

namespace rk::fnd {

class FileBuffer;

// One cached file: its data in a FileBuffer, found by its path text. A higher priority makes
// the entry easier to evict; an ageing entry may also give way to entries of its own
// priority once it is old enough. Users hold the entry lock while they read or fill it.
class FileCacheEntry final : public ReferencedObject {
public:
    // Holds a reference to the buffer.
    FileCacheEntry(qel::fnd::IAllocator* allocator, const char* name, FileBuffer* buffer);
    ~FileCacheEntry() override;

    [[nodiscard]] void* GetData() const;
    [[nodiscard]] uint64_t GetSize() const;
    [[nodiscard]] FileBuffer* GetBuffer() const { return buffer_; }
    [[nodiscard]] const char* GetName() const { return name_.GetCString(); }

    [[nodiscard]] int16_t GetPriority() const { return priority_; }
    void SetPriority(int16_t priority) { priority_ = priority; }
    [[nodiscard]] bool IsFilled() const { return filled_.load(std::memory_order_acquire) != 0; }
    void SetFilled(bool filled) { filled_.store(filled ? 1 : 0, std::memory_order_release); }
    [[nodiscard]] bool Ages() const { return aging_ != 0; }
    void SetAging(bool aging) { aging_ = aging ? 1 : 0; }
    [[nodiscard]] uint32_t GetTag() const { return tag_; }
    void SetTag(uint32_t tag) { tag_ = tag; }
    [[nodiscard]] uint32_t GetSerial() const { return serial_; }
    void SetSerial(uint32_t serial) { serial_ = serial; }
    [[nodiscard]] uint64_t GetTimeStamp() const { return timeStamp_.load(std::memory_order_relaxed); }
    void SetTimeStamp(uint64_t stamp) { timeStamp_.store(stamp, std::memory_order_relaxed); }

    // Spins until the entry lock is free, then holds it.
    void Lock();
    void Unlock();
    [[nodiscard]] bool IsLocked() const { return entryLock_.load(std::memory_order_acquire) != 0; }

private:
    int16_t priority_ = 0;
    std::atomic<uint8_t> filled_{0};
    uint8_t aging_ = 0;
    uint32_t tag_ = 0;
    uint32_t serial_ = 0;
    qel::ut::DynamicString name_;
    FileBuffer* buffer_;
    std::atomic<uint64_t> timeStamp_{0};
    std::atomic<uint32_t> entryLock_{0};
};

}  // namespace rk::fnd
