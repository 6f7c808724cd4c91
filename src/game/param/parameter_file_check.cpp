#include "src/game/param/parameter_file_check.h"

#include <cstdio>

#include "engine/core/reflection/rfl_type_record.h"
#include "engine/resource/resource/res_reflection.h"
#include "src/game/param/parameter_record_check.h"

namespace app::game {
namespace {

const char* NameOf(const char* fileName) { return fileName != nullptr ? fileName : ""; }

// The record's data and how many bytes of the file lie from it to the file's end; a data
// pointer outside the file's bytes is a block put in its place, whose length is not known.
const void* RecordData(const rk::fnd::ManagedResource* resource, const rk::fnd::RflTypeRecord& type,
                       uint64_t* available, bool* inFile) {
    const auto* reflection = static_cast<const rk::fnd::ResReflection*>(resource);
    const void* data = reflection->GetData(&type);
    const auto* begin = static_cast<const uint8_t*>(resource->GetData());
    const auto* at = static_cast<const uint8_t*>(data);
    *inFile = begin != nullptr && at >= begin && at <= begin + resource->GetSize();
    *available = *inFile ? resource->GetSize() - static_cast<uint64_t>(at - begin) : 0;
    return data;
}

}  // namespace

ParameterFileCheck CheckParameterFile(const rk::fnd::ManagedResource* resource,
                                      const rk::fnd::RflTypeRecord& type, const char* fileName,
                                      char* message, size_t messageSize) {
    if (message != nullptr && messageSize != 0) message[0] = '\0';
    if (resource == nullptr) return ParameterFileCheck::kNotLoaded;
    if (resource->GetTypeInfo() != rk::fnd::ResReflection::GetTypeInfo()) {
        const char* kind = resource->GetTypeInfo() != nullptr ? resource->GetTypeInfo()->typeName : "unknown";
        if (message != nullptr && messageSize != 0) {
            std::snprintf(message, messageSize,
                          "Parameter file \"%s\" is a %s resource, not a reflection resource; the file is not used",
                          NameOf(fileName), kind);
        }
        return ParameterFileCheck::kNotReflection;
    }
    uint64_t available = 0;
    bool inFile = false;
    const void* data = RecordData(resource, type, &available, &inFile);
    if (data == nullptr) return ParameterFileCheck::kNotLoaded;
    if (inFile && available < type.GetSize()) {
        if (message != nullptr && messageSize != 0) {
            std::snprintf(message, messageSize,
                          "Parameter file \"%s\" holds %llu bytes, but its record %s needs %u; the file is not used",
                          NameOf(fileName), static_cast<unsigned long long>(available), type.GetName(),
                          type.GetSize());
        }
        return ParameterFileCheck::kTooSmall;
    }
    if (inFile) {
        const auto* begin = static_cast<const uint8_t*>(resource->GetData());
        char fault[160];
        if (!CheckRecordValues(type, {static_cast<const uint8_t*>(data), begin, resource->GetSize()}, fault,
                               sizeof(fault))) {
            if (message != nullptr && messageSize != 0) {
                std::snprintf(message, messageSize, "Parameter file \"%s\": %s; the file is not used",
                              NameOf(fileName), fault);
            }
            return ParameterFileCheck::kBadValue;
        }
    }
    return ParameterFileCheck::kOk;
}

const void* CheckedParameterData(const rk::fnd::ManagedResource* resource, const rk::fnd::RflTypeRecord& type) {
    if (CheckParameterFile(resource, type, nullptr, nullptr, 0) != ParameterFileCheck::kOk) return nullptr;
    return static_cast<const rk::fnd::ResReflection*>(resource)->GetData(&type);
}

}  // namespace app::game
