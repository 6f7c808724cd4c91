#pragma once
// A converted record read back the way the program's loader reads it: the converter's bytes
// copied into eight-byte words (the loader's alignment) and relocated in place.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/resource/container/bina_file.h"
#include "tools/game_data/data_source.h"
#include "tools/pactool/byte_sink.h"

namespace game_data {

using RecordConverter = bool (*)(const SourceFile& file, pactool::Bytes* record, SourceError* error);

// Parses `text` as the source at `path` and converts it into `words`; false with the first
// fault in `error`.
inline bool ConvertIntoWords(const std::string& path, const std::string& text, RecordConverter convert,
                             std::vector<uint64_t>* words, SourceError* error) {
    SourceFile file;
    if (!file.Parse(path, text, error)) return false;
    pactool::Bytes bytes;
    if (!convert(file, &bytes, error)) return false;
    words->assign((bytes.size() + 7) / 8, 0);
    std::memcpy(words->data(), bytes.data(), bytes.size());
    return true;
}

// The record in `words` after relocation, or null when they are not a valid container.
template <typename Record>
const Record* RelocatedRecord(std::vector<uint64_t>& words) {
    const rk::fnd::BinaFile bina(words.data(), words.size() * 8);
    return bina.IsValid() ? static_cast<const Record*>(bina.GetDataBlock(-1)) : nullptr;
}

}  // namespace game_data
