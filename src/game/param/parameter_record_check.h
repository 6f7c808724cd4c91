#pragma once
#include <cstddef>
#include <cstdint>

namespace rk::fnd {
class RflTypeRecord;
}

namespace app::game {

// The bytes of a loaded parameter file and where its record starts in them.
struct LoadedRecord {
    const uint8_t* record;
    const uint8_t* fileBegin;
    uint64_t fileSize;
};

// Whether every value of the record is one its member's kind can hold: a truth value is
// stored as one byte and only 0 and 1 are truth values (any other byte read as `bool` is
// undefined), and the elements of every list the record holds lie inside the file. Lists
// are followed into their elements. On a fault `description` names the member and what is
// wrong with it ("member releaseItemCard[3].isValid holds 7, not 0 or 1").
[[nodiscard]] bool CheckRecordValues(const rk::fnd::RflTypeRecord& type, const LoadedRecord& loaded,
                                     char* description, size_t descriptionSize);

}  // namespace app::game
