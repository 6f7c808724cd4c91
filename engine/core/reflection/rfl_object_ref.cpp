#include "engine/core/reflection/rfl_object_ref.h"

#include "engine/core/reflection/rfl_member_ref.h"
#include "engine/core/reflection/rfl_type_record.h"

namespace rk::fnd {

int32_t RflObjectRef::GetMemberCount() const {
    return record_ != nullptr ? static_cast<int32_t>(record_->GetMemberCount()) : 0;
}

RflMemberRef RflObjectRef::GetMember(uint32_t index) const {
    if (IsNull()) {
        return {};
    }
    const RflMemberRecord* member = record_->GetMemberAt(index);
    if (member == nullptr) {
        return {};
    }
    return {static_cast<char*>(data_) + member->offset, member};
}

RflMemberRef RflObjectRef::FindMember(const char* name) const {
    if (IsNull()) {
        return {};
    }
    const RflMemberRecord* member = record_->FindMember(name);
    if (member == nullptr) {
        return {};
    }
    return {static_cast<char*>(data_) + member->offset, member};
}

}  // namespace rk::fnd
