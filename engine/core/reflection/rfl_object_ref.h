#pragma once
#include <cstdint>

namespace rk::fnd {

class RflMemberRef;
class RflTypeRecord;

// A reflected object seen through its class record. A small value that owns nothing.
class RflObjectRef {
public:
    RflObjectRef() = default;
    RflObjectRef(void* data, const RflTypeRecord* record) : data_(data), record_(record) {}

    [[nodiscard]] bool IsNull() const { return data_ == nullptr || record_ == nullptr; }
    [[nodiscard]] void* GetData() const { return data_; }
    [[nodiscard]] const RflTypeRecord* GetRecord() const { return record_; }

    // Members of the class and all its ancestors.
    [[nodiscard]] int32_t GetMemberCount() const;
    // Member `index`, root ancestor's members first; a null reference outside the range.
    [[nodiscard]] RflMemberRef GetMember(uint32_t index) const;
    // By exact name; a reference with null address and record when there is none.
    [[nodiscard]] RflMemberRef FindMember(const char* name) const;

private:
    void* data_ = nullptr;
    const RflTypeRecord* record_ = nullptr;
};

}  // namespace rk::fnd
