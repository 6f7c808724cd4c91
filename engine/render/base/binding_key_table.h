#pragma once
#include <cstdint>

#include "engine/render/base/ref_count_object.h"

namespace rk::vadrel {

class BindingKeyTable;

// What makes the device-side binding object of a finished table (the rendering device).
class IBindingFactory {
public:
    // A new binding object (count 0), or null when the device refuses.
    [[nodiscard]] virtual RefCountObject* CreateBindingFromKeyTable(const BindingKeyTable& table, uint64_t extra,
                                                                    uint32_t flags) = 0;

protected:
    ~IBindingFactory() = default;
};

// 64-bit values grouped under 64-bit keys (compared by identity) while a draw list or a
// geometry binding is assembled. Handles are value slot x 65536 + key index.
class BindingKeyTable {
public:
    static constexpr uint32_t kMaxValuesPerKey = 32;
    static constexpr uint32_t kMaxKeys = 65536;
    static constexpr uint64_t kFirstCapacity = 120;  // records in one pooled 32 KB page
    static constexpr uint32_t kNoHandle = 0xFFFFFFFFu;

    struct Record {
        uint64_t values[kMaxValuesPerKey];
        uint32_t valueCount;
        uint32_t reserved;
        uint64_t key;
    };

    BindingKeyTable() = default;
    BindingKeyTable(const BindingKeyTable&) = delete;
    BindingKeyTable& operator=(const BindingKeyTable&) = delete;
    ~BindingKeyTable();

    // The handle of the value under the key, adding either when absent. kNoHandle, adding
    // nothing, when the key already holds 32 values, 65,536 keys exist or memory runs out.
    [[nodiscard]] uint32_t Add(uint64_t value, uint64_t key);
    // The handle, or 0 when the key or the value is absent (0 is also slot 0 of key 0).
    [[nodiscard]] uint32_t Find(uint64_t value, uint64_t key) const;
    // Replaces the kept result with the factory's binding of this table; true with it
    // stored in `out` (no reference added for the caller).
    bool CreateBinding(IBindingFactory* factory, uint64_t extra, RefCountObject** out);

    [[nodiscard]] uint64_t GetCount() const { return count_; }
    [[nodiscard]] uint64_t GetCapacity() const { return capacity_; }
    [[nodiscard]] bool IsOnPooledPage() const { return records_ != nullptr && !owned_; }
    [[nodiscard]] const Record* GetRecords() const { return records_; }

private:
    [[nodiscard]] int64_t FindKey(uint64_t key) const;
    [[nodiscard]] bool Grow();
    void GiveBack(Record* records, bool owned);

    Record* records_ = nullptr;
    uint64_t count_ = 0;
    uint64_t capacity_ = 0;
    bool owned_ = false;
    RefCountObject* result_ = nullptr;
};
static_assert(sizeof(BindingKeyTable::Record) == 272);

}  // namespace rk::vadrel
