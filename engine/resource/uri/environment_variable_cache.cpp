#include "engine/resource/uri/environment_variable_cache.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#include "engine/core/container/array.h"
#include "engine/core/string/string_util.h"
#include "engine/core/string/temp_string.h"
#include "engine/resource/uri/path_util.h"

namespace rk::fnd {
namespace {

// The cache outlives every engine heap (expansions still run while the heaps are torn down
// at exit), so its records come from the system's own allocator.
class SystemAllocator final : public qel::fnd::IAllocator {
public:
    void* Alloc(uint64_t size, int32_t alignment) override {
        uint64_t align = static_cast<uint64_t>(alignment < 0 ? -static_cast<int64_t>(alignment)
                                                             : alignment);
        if (align < alignof(std::max_align_t)) {
            align = alignof(std::max_align_t);
        }
        const uint64_t rounded = (size + align - 1) / align * align;
        return std::aligned_alloc(align, rounded == 0 ? align : rounded);
    }
    void Free(void* block) override { std::free(block); }
};

using RecordArray = qel::ut::Array<EnvironmentVariableRecord>;

std::mutex g_lock;
// Both made in place on first use and never destroyed: expansions may still run while static
// objects are being torn down at exit.
alignas(RecordArray) unsigned char g_recordStorage[sizeof(RecordArray)];
RecordArray* g_records = nullptr;

alignas(SystemAllocator) unsigned char g_allocatorStorage[sizeof(SystemAllocator)];

RecordArray& Records() {
    if (g_records == nullptr) {
        g_records = new (g_recordStorage) RecordArray(new (g_allocatorStorage) SystemAllocator());
    }
    return *g_records;
}

const EnvironmentVariableRecord* Find(const RecordArray& records, const char* name) {
    for (const EnvironmentVariableRecord& record : records) {
        if (std::strcmp(record.name, name) == 0) {
            return &record;
        }
    }
    return nullptr;
}

}  // namespace

bool EnvironmentVariableCache::AppendValue(const char* name, uint64_t nameLength,
                                           qel::ut::BasicString* output) {
    if (name == nullptr || output == nullptr) {
        return false;
    }
    ut::TempString key(name, nameLength);
    if (key.GetLength() != nameLength) {
        return false;
    }
    std::lock_guard lock(g_lock);
    RecordArray& records = Records();
    if (const EnvironmentVariableRecord* hit = Find(records, key.GetCString())) {
        return output->Append(hit->value);
    }
    ut::TempString value;
    if (!GetEnvironmentVariable(key.GetCString(), &value)) {
        return true;
    }
    EnvironmentVariableRecord record{};
    qel::ut::StrLCopy(record.name, key.GetCString(), sizeof(record.name));
    qel::ut::StrLCopy(record.value, value.GetCString(), sizeof(record.value));
    // A record that cannot be kept only costs a later read of the environment.
    (void)records.PushBack(record);
    return output->Append(value.GetCString(), value.GetLength());
}

uint64_t EnvironmentVariableCache::GetRecordCount() {
    std::lock_guard lock(g_lock);
    return g_records != nullptr ? g_records->Count() : 0;
}

}  // namespace rk::fnd
