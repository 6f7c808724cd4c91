#pragma once
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/core/memory/allocator.h"
#include "tests/support/counting_allocator.h"
#include "engine/core/reflection/rfl_type_info.h"
#include "engine/core/reflection/rfl_type_record.h"
#include "engine/core/registration/static_registry.h"

namespace app::rfl::test {

// Counts what goes through it so that a test can tell whether everything came back.
using CountingAllocator = test_support::CountingAllocator;

inline const rk::fnd::RflTypeRecord* FindRecord(const std::string& name) {
    return qel::fnd::StaticRegistry<const rk::fnd::RflTypeRecord>::Find(
        [&](const rk::fnd::RflTypeRecord& record) { return name == record.GetName(); });
}

inline const rk::fnd::RflTypeInfo* FindTypeInfo(const std::string& name) {
    return qel::fnd::StaticRegistry<const rk::fnd::RflTypeInfo>::Find(
        [&](const rk::fnd::RflTypeInfo& info) { return name == info.name; });
}

// Storage for one record, filled with a pattern so that unwritten members show.
struct RecordBuffer {
    explicit RecordBuffer(uint64_t size, uint8_t fill = 0xA5)
        : bytes(static_cast<uint8_t*>(std::aligned_alloc(16, (size + 15) / 16 * 16))) {
        std::memset(bytes, fill, size);
    }
    ~RecordBuffer() { std::free(bytes); }
    RecordBuffer(const RecordBuffer&) = delete;
    RecordBuffer& operator=(const RecordBuffer&) = delete;

    uint8_t* bytes;
};

// A record made by its type's construct function; cleaned through the type when it goes.
template <class Record>
class MadeRecord {
public:
    explicit MadeRecord(qel::fnd::IAllocator* allocator) : buffer_(sizeof(Record)) {
        info_ = FindTypeInfo(Record::GetRflClass().GetName());
        info_->Construct(buffer_.bytes, allocator);
    }
    ~MadeRecord() { info_->Destroy(buffer_.bytes); }
    MadeRecord(const MadeRecord&) = delete;
    MadeRecord& operator=(const MadeRecord&) = delete;

    Record* operator->() { return reinterpret_cast<Record*>(buffer_.bytes); }
    Record& operator*() { return *reinterpret_cast<Record*>(buffer_.bytes); }

private:
    RecordBuffer buffer_;
    const rk::fnd::RflTypeInfo* info_ = nullptr;
};

}  // namespace app::rfl::test
