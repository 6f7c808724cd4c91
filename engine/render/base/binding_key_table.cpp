#include "engine/render/base/binding_key_table.h"

#include <algorithm>
#include <cstring>

#include "engine/render/base/render_allocator.h"
#include "engine/render/base/scratch_allocator.h"

namespace rk::vadrel {

static_assert(BindingKeyTable::kFirstCapacity * sizeof(BindingKeyTable::Record) <= ScratchPagePool::kSmallPageBytes);

BindingKeyTable::~BindingKeyTable() {
    if (result_ != nullptr) result_->Release();
    GiveBack(records_, owned_);
}

void BindingKeyTable::GiveBack(Record* records, bool owned) {
    if (records == nullptr) return;
    if (owned) {
        Free(records);
    } else {
        ScratchPagePool::PushSmallPage(records);
    }
}

int64_t BindingKeyTable::FindKey(uint64_t key) const {
    for (uint64_t i = 0; i < count_; ++i) {
        if (records_[i].key == key) return static_cast<int64_t>(i);
    }
    return -1;
}

bool BindingKeyTable::Grow() {
    const uint64_t capacity = std::max<uint64_t>(2 * capacity_, kFirstCapacity);
    Record* records = nullptr;
    bool owned = true;
    if (capacity == kFirstCapacity) {
        records = static_cast<Record*>(ScratchPagePool::PopSmallPage());
        owned = records == nullptr;
    }
    if (records == nullptr) records = static_cast<Record*>(Allocate(capacity * sizeof(Record)));
    if (records == nullptr) return false;
    if (count_ != 0) std::memcpy(records, records_, count_ * sizeof(Record));
    GiveBack(records_, owned_);
    records_ = records;
    capacity_ = capacity;
    owned_ = owned;
    return true;
}

uint32_t BindingKeyTable::Add(uint64_t value, uint64_t key) {
    const int64_t found = FindKey(key);
    if (found >= 0) {
        Record& record = records_[found];
        for (uint32_t slot = 0; slot < record.valueCount; ++slot) {
            if (record.values[slot] == value) return slot * 65536u + static_cast<uint32_t>(found);
        }
        if (record.valueCount == kMaxValuesPerKey) return kNoHandle;
        record.values[record.valueCount] = value;
        return record.valueCount++ * 65536u + static_cast<uint32_t>(found);
    }
    if (count_ == kMaxKeys) return kNoHandle;
    if (count_ == capacity_ && !Grow()) return kNoHandle;
    Record& record = records_[count_];
    std::memset(&record, 0, sizeof(Record));
    record.values[0] = value;
    record.valueCount = 1;
    record.key = key;
    return static_cast<uint32_t>(count_++);
}

uint32_t BindingKeyTable::Find(uint64_t value, uint64_t key) const {
    const int64_t found = FindKey(key);
    if (found < 0) return 0;
    const Record& record = records_[found];
    for (uint32_t slot = 0; slot < record.valueCount; ++slot) {
        if (record.values[slot] == value) return slot * 65536u + static_cast<uint32_t>(found);
    }
    return 0;
}

bool BindingKeyTable::CreateBinding(IBindingFactory* factory, uint64_t extra, RefCountObject** out) {
    if (result_ != nullptr) {
        result_->Release();
        result_ = nullptr;
    }
    if (factory == nullptr) return false;
    RefCountObject* binding = factory->CreateBindingFromKeyTable(*this, extra, 0);
    if (binding == nullptr) return false;
    binding->AddRef();
    result_ = binding;
    if (out != nullptr) *out = binding;
    return true;
}

}  // namespace rk::vadrel
