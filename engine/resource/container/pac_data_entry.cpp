#include <cstring>

#include "engine/resource/container/bina_file.h"
#include "engine/resource/container/byte_order.h"
#include "engine/resource/container/pac_format.h"

namespace rk::fnd {

void PacDataEntry::Resolve(PacDataEntry* entry, bool bigEndian) {
    if (bigEndian && (entry->status & kStatusConverted) == 0) {
        ConvertU32(true, &entry->field0, &entry->field0);
        ConvertU32(true, &entry->storedSize, &entry->storedSize);
        entry->status |= kStatusConverted;
    }
    if ((entry->flags & kFlagBina) != 0 && (entry->status & kStatusLinked) == 0) {
        // A damaged or foreign file keeps its stored bytes as the data.
        const BinaFile bina(PacPointer<void>(entry->data), entry->storedSize);
        if (bina.IsValid()) {
            entry->effectiveData = reinterpret_cast<uintptr_t>(bina.GetDataBlock(-1));
            entry->effectiveSize = bina.GetDataSize(-1);
            entry->status |= kStatusLinked | kStatusSet;
        }
    }
    if ((entry->status & kStatusSet) == 0) {
        entry->effectiveData = entry->data;
        entry->effectiveSize = entry->storedSize;
        entry->status |= kStatusSet;
    }
}

const char* PacDependencyView::GetName(int32_t i) const {
    const auto* records = PacPointer<const uint8_t>(table->records);
    const uint64_t stride =
        version < 4 ? kPacVersion3RecordSize : (wide ? kPacWideRecordSize : kPacRecordSize);
    uint64_t word = 0;
    std::memcpy(&word, records + stride * static_cast<uint64_t>(i), sizeof(word));
    return PacPointer<const char>(word);
}

const PacDependencyRecord* PacDependencyView::GetRecord(int32_t i) const {
    const auto* records = PacPointer<const uint8_t>(table->records);
    const uint64_t stride = wide ? kPacWideRecordSize : kPacRecordSize;
    return reinterpret_cast<const PacDependencyRecord*>(records + stride * static_cast<uint64_t>(i));
}

}  // namespace rk::fnd
