#include "tools/game_data/character_param_source.h"

#include <cstdint>
#include <set>
#include <string>

#include "tools/game_data/record_bytes.h"

namespace game_data {
namespace {

constexpr int64_t kCharacterCount = 42;
constexpr uint64_t kEntrySize = 3;
constexpr uint64_t kRecordSize = kCharacterCount * kEntrySize;
constexpr uint64_t kStyle = 0;
constexpr uint64_t kFlippedTexture = 1;
constexpr uint64_t kSuffixType = 2;
// Style: 0 none, 1 blob, 2 four-block. Second-voice picture variant: 0 none, 1 the dark look.
constexpr int64_t kLastStyle = 2;
constexpr int64_t kLastSuffixType = 1;

// `{id: ID, style: 0..2, hasFlipedTexture: BOOL, voiceChangedResSuffixType: 0..1}`; a member
// left out keeps its default (zero, false).
void ReadCharacter(SourceReader& reader, const YAML::Node& character, std::set<int64_t>& seen, RecordBytes& out) {
    if (!character.IsMap()) {
        reader.Fail(character, "a character is {id: ID, style: N, hasFlipedTexture: BOOL, voiceChangedResSuffixType: N}");
        return;
    }
    reader.OnlyKeys(character, {"id", "style", "hasFlipedTexture", "voiceChangedResSuffixType"});
    const int64_t id = reader.Integer(character, "id", 0, kCharacterCount - 1);
    const int64_t style = reader.IntegerOr(character, "style", 0, kLastStyle, 0);
    const bool flipped = reader.BoolOr(character, "hasFlipedTexture", false);
    const int64_t suffix = reader.IntegerOr(character, "voiceChangedResSuffixType", 0, kLastSuffixType, 0);
    if (reader.Failed()) return;
    if (!seen.insert(id).second) {
        reader.Fail(character, "character " + std::to_string(id) + " is given twice");
        return;
    }
    const uint64_t at = kEntrySize * static_cast<uint64_t>(id);
    out.Byte(at + kStyle, style);
    out.Byte(at + kFlippedTexture, flipped ? 1 : 0);
    out.Byte(at + kSuffixType, suffix);
}

}  // namespace

bool ConvertCharacterParam(const SourceFile& file, pactool::Bytes* record, SourceError* error) {
    SourceReader reader(file);
    const YAML::Node& root = file.GetRoot();
    reader.OnlyKeys(root, {"characters"});
    // Every default of the record is zero.
    RecordBytes out(kRecordSize);
    const YAML::Node characters = reader.SequenceOr(root, "characters");
    std::set<int64_t> seen;
    for (size_t i = 0; !reader.Failed() && i < characters.size(); ++i) ReadCharacter(reader, characters[i], seen, out);
    if (reader.Failed()) {
        *error = reader.GetError();
        return false;
    }
    *record = out.Finish();
    return true;
}

}  // namespace game_data
