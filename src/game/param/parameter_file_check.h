#pragma once
#include <cstddef>
#include <cstdint>

namespace rk::fnd {
class ManagedResource;
class RflTypeRecord;
}

namespace app::game {

enum class ParameterFileCheck : uint8_t {
    kOk = 0,
    kNotLoaded,      // no data: the file is not (or no longer) loaded
    kNotReflection,  // the resource is not a reflection resource
    kTooSmall,       // the file's bytes cannot hold the record
    kBadValue,       // a value the record holds is not one its member's kind can hold
};

// Whether a found resource may be handed out as a record of `type`: it must be a reflection
// resource whose data holds at least the record's bytes, and every truth value and list of
// the record must be sound (see CheckRecordValues). A block put in place of the file's data
// at run time is taken as it is. On a refusal the message names the file and what is
// wrong with it.
[[nodiscard]] ParameterFileCheck CheckParameterFile(const rk::fnd::ManagedResource* resource,
                                                    const rk::fnd::RflTypeRecord& type,
                                                    const char* fileName, char* message,
                                                    size_t messageSize);

// The record data of a resource that passes the check, else null.
[[nodiscard]] const void* CheckedParameterData(const rk::fnd::ManagedResource* resource,
                                               const rk::fnd::RflTypeRecord& type);

}  // namespace app::game
