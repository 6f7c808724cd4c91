#pragma once
#include <cstdint>

#include "engine/core/reflection/rfl_enum_record.h"
#include "engine/core/reflection/rfl_member_record.h"

namespace rk::fnd {

// The reflection record of a class: name, parent class, size, enumerations and own members.
// Records are static and never change after start-up, so any thread may read them.
//
// Members are numbered from the root ancestor down: the root class's members come first,
// the record's own last.
class RflTypeRecord {
public:
    // `unused` stands for a word the record layout carries but never reads.
    constexpr RflTypeRecord(const char* name, const RflTypeRecord* parent, uint32_t size,
                            const RflEnumRecord* enums, uint32_t enumCount,
                            const RflMemberRecord* members, uint32_t memberCount,
                            const void* unused, const void* attributes)
        : name_(name),
          parent_(parent),
          size_(size),
          enums_(enums),
          enumCount_(enumCount),
          members_(members),
          memberCount_(memberCount),
          attributes_(attributes) {
        (void)unused;
    }
    RflTypeRecord(const RflTypeRecord&) = delete;
    RflTypeRecord& operator=(const RflTypeRecord&) = delete;

    [[nodiscard]] const char* GetName() const { return name_; }
    [[nodiscard]] const RflTypeRecord* GetParent() const { return parent_; }
    [[nodiscard]] uint32_t GetSize() const { return size_; }
    [[nodiscard]] const RflEnumRecord* GetEnums() const { return enums_; }
    [[nodiscard]] uint32_t GetEnumCount() const { return enumCount_; }
    [[nodiscard]] const RflMemberRecord* GetOwnMembers() const { return members_; }
    [[nodiscard]] uint32_t GetOwnMemberCount() const { return memberCount_; }
    [[nodiscard]] const void* GetAttributes() const { return attributes_; }

    // One of this record's own enumerations by exact name; parents are not searched.
    [[nodiscard]] const RflEnumRecord* FindEnum(const char* enumName) const;
    // Own members plus those of every ancestor.
    [[nodiscard]] uint32_t GetMemberCount() const;
    // Member `index` in the root-first numbering; null outside 0 .. GetMemberCount() - 1.
    [[nodiscard]] const RflMemberRecord* GetMemberAt(uint32_t index) const;
    // The first member in that numbering whose name matches exactly, or null.
    [[nodiscard]] const RflMemberRecord* FindMember(const char* memberName) const;

private:
    const char* name_;
    const RflTypeRecord* parent_;
    uint32_t size_;
    const RflEnumRecord* enums_;
    uint32_t enumCount_;
    const RflMemberRecord* members_;
    uint32_t memberCount_;
    const void* attributes_;
};

// The registry key of a class record.
[[nodiscard]] inline const char* RflEntryName(const RflTypeRecord& record) {
    return record.GetName();
}

}  // namespace rk::fnd
