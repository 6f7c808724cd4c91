#include "src/game/param/parameter_record_check.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/reflection/rfl_member_record.h"
#include "engine/core/reflection/rfl_type_code.h"
#include "engine/core/reflection/rfl_type_record.h"

namespace app::game {
namespace {

using rk::fnd::RflMemberRecord;
using rk::fnd::RflType;
using rk::fnd::RflTypeRecord;

// Records nest only a few levels; a deeper walk means a list that leads back into itself.
constexpr uint32_t kMaxDepth = 16;

class RecordWalk {
public:
    RecordWalk(const LoadedRecord& loaded, char* description, size_t descriptionSize)
        : loaded_(loaded), description_(description), descriptionSize_(descriptionSize) {}

    bool CheckStruct(const RflTypeRecord& type, const uint8_t* at, uint32_t depth) {
        if (depth > kMaxDepth) return Fault("records nest too deeply at " + path_);
        const uint32_t count = type.GetMemberCount();
        for (uint32_t i = 0; i < count; ++i) {
            const RflMemberRecord* member = type.GetMemberAt(i);
            if (member != nullptr && !CheckMember(*member, at + member->offset, depth)) return false;
        }
        return true;
    }

private:
    bool CheckMember(const RflMemberRecord& member, const uint8_t* at, uint32_t depth) {
        const uint32_t elements = member.arrayLength == 0 ? 1 : member.arrayLength;
        const bool indexed = member.arrayLength != 0;
        if (member.type == RflType::kArray) {
            for (uint32_t e = 0; e < elements; ++e) {
                const size_t mark = Enter(member.name, e, indexed);
                if (!CheckList(member, at + e * sizeof(rk::fnd::RflArrayHeader), depth)) return false;
                path_.resize(mark);
            }
            return true;
        }
        if (member.type == RflType::kStruct && member.classRecord != nullptr) {
            const uint32_t size = member.classRecord->GetSize();
            for (uint32_t e = 0; e < elements; ++e) {
                const size_t mark = Enter(member.name, e, indexed);
                if (!CheckStruct(*member.classRecord, at + e * size, depth + 1)) return false;
                path_.resize(mark);
            }
            return true;
        }
        if (rk::fnd::RflStorageType(member.type, member.subtype) == RflType::kBool) {
            for (uint32_t e = 0; e < elements; ++e) {
                if (at[e] > 1) {
                    Enter(member.name, e, indexed);
                    return BadTruthValue(at[e]);
                }
            }
        }
        return true;
    }

    // A dynamic list: its elements must lie inside the file before they are looked at.
    bool CheckList(const RflMemberRecord& member, const uint8_t* at, uint32_t depth) {
        const bool ofStructs = member.subtype == RflType::kStruct && member.classRecord != nullptr;
        if (!ofStructs && member.subtype != RflType::kBool) return true;
        rk::fnd::RflArrayHeader header;
        std::memcpy(&header, at, sizeof(header));
        if (header.count == 0) return true;
        const uint64_t elementSize = ofStructs ? member.classRecord->GetSize() : 1;
        const auto* data = static_cast<const uint8_t*>(header.data);
        const uint8_t* end = loaded_.fileBegin + loaded_.fileSize;
        if (data < loaded_.fileBegin || data > end || elementSize == 0 ||
            header.count > static_cast<uint64_t>(end - data) / elementSize) {
            return Fault("the list " + path_ + " lies outside the file");
        }
        for (uint64_t e = 0; e < header.count; ++e) {
            const size_t mark = Enter("", static_cast<uint32_t>(e), true);
            const uint8_t* element = data + e * elementSize;
            if (ofStructs) {
                if (!CheckStruct(*member.classRecord, element, depth + 1)) return false;
            } else if (*element > 1) {
                return BadTruthValue(*element);
            }
            path_.resize(mark);
        }
        return true;
    }

    // Appends "name[index]" (or "name") to the path; answers the length to go back to.
    size_t Enter(const char* name, uint32_t index, bool indexed) {
        const size_t mark = path_.size();
        if (!path_.empty() && name[0] != '\0') path_ += '.';
        path_ += name;
        if (indexed) path_ += "[" + std::to_string(index) + "]";
        return mark;
    }

    bool BadTruthValue(uint8_t value) {
        return Fault("member " + path_ + " holds " + std::to_string(value) + ", not 0 or 1");
    }

    bool Fault(const std::string& text) {
        std::snprintf(description_, descriptionSize_, "%s", text.c_str());
        return false;
    }

    LoadedRecord loaded_;
    char* description_;
    size_t descriptionSize_;
    std::string path_;
};

}  // namespace

bool CheckRecordValues(const RflTypeRecord& type, const LoadedRecord& loaded, char* description,
                       size_t descriptionSize) {
    char ignored[8];
    if (description == nullptr || descriptionSize == 0) {
        description = ignored;
        descriptionSize = sizeof(ignored);
    }
    description[0] = '\0';
    RecordWalk walk(loaded, description, descriptionSize);
    return walk.CheckStruct(type, loaded.record, 0);
}

}  // namespace app::game
