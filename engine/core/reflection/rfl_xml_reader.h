#pragma once
#include <cstdint>

namespace qel::fnd {
class IAllocator;
}
namespace tinyxml2 {
class XMLDocument;
}

namespace rk::fnd {

class RflObjectHolder;

// Why a document gave no object.
enum class RflXmlStatus : uint8_t {
    kOk = 0,
    kEmpty,           // no bytes to read
    kMalformed,       // the XML itself could not be parsed
    kNoRoot,          // the first element is not "rkdata"
    kNoKnownClass,    // no "object" names a registered class that can be made
    kNoRegistry,      // the reflection registries do not exist yet
    kBadCount,        // a "numelements" that is not a whole number from 0 to 2^31 - 1
    kTooDeep,         // pointer parameters nested beyond what the reader follows
    kOutOfMemory,     // an object, array or text could not be allocated
};

// The outcome of a read: the status, the document line it refers to (0 when none) and a
// short explanation naming the element or parameter at fault.
struct RflXmlResult {
    RflXmlStatus status = RflXmlStatus::kOk;
    int32_t line = 0;
    char detail[160] = {};
};

[[nodiscard]] const char* RflXmlStatusText(RflXmlStatus status);

// Objects reached through pointer parameters are followed at most this many levels deep.
inline constexpr uint32_t kRflXmlMaxPointerDepth = 256;

// Reads a reflected object from the XML text of `size` bytes (the caller reads the file):
// the first "object" under the "rkdata" root whose class is registered is created with its
// default values, then every "param" it lists overwrites its member, following pointer
// parameters to further objects of the same document. Null when nothing could be read; the
// reason goes to `result` when given. A failed read gives back everything it allocated.
[[nodiscard]] RflObjectHolder* RflReadObjectFromXml(const char* text, uint64_t size,
                                                    qel::fnd::IAllocator* allocator,
                                                    RflXmlResult* result = nullptr);

// Parses the bytes into the document; false when there are none or the parse failed (the
// document then holds the parser's error).
[[nodiscard]] bool RflLoadXmlDocument(tinyxml2::XMLDocument* document, const char* text,
                                      uint64_t size);

}  // namespace rk::fnd
