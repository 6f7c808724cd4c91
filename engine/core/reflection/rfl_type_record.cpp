#include "engine/core/reflection/rfl_type_record.h"

#include <cstring>

namespace rk::fnd {

const RflEnumRecord* RflTypeRecord::FindEnum(const char* enumName) const {
    if (enumName == nullptr) {
        return nullptr;
    }
    for (uint32_t i = 0; i < enumCount_; ++i) {
        if (enums_[i].name != nullptr && std::strcmp(enums_[i].name, enumName) == 0) {
            return &enums_[i];
        }
    }
    return nullptr;
}

uint32_t RflTypeRecord::GetMemberCount() const {
    uint32_t count = 0;
    for (const RflTypeRecord* r = this; r != nullptr; r = r->parent_) {
        count += r->memberCount_;
    }
    return count;
}

const RflMemberRecord* RflTypeRecord::GetMemberAt(uint32_t index) const {
    const uint32_t total = GetMemberCount();
    if (index >= total) {
        return nullptr;
    }
    // Counting back from the end: the own members are the last ones of the numbering, the
    // parent's come just before them, and so on up to the root.
    int64_t k = static_cast<int64_t>(index) - total;
    for (const RflTypeRecord* r = this; r != nullptr; r = r->parent_) {
        k += r->memberCount_;
        if (k >= 0) {
            return &r->members_[k];
        }
    }
    return nullptr;
}

const RflMemberRecord* RflTypeRecord::FindMember(const char* memberName) const {
    if (memberName == nullptr) {
        return nullptr;
    }
    // Ancestors first, so that a name a parent shares with a child finds the parent's member.
    if (parent_ != nullptr) {
        if (const RflMemberRecord* found = parent_->FindMember(memberName)) {
            return found;
        }
    }
    for (uint32_t i = 0; i < memberCount_; ++i) {
        if (members_[i].name != nullptr && std::strcmp(members_[i].name, memberName) == 0) {
            return &members_[i];
        }
    }
    return nullptr;
}

}  // namespace rk::fnd
