#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

struct SaveMainBlock;

namespace app::ui {

// The content the player may use now, as the save holds it when the record is built: stage
// backgrounds (stage ids), blob skins, four-block skins (skin ids) and match music (indices of
// the music table). The owner builds it once and keeps it as it stands; a purchase or an
// unlock shows only in a record built afterwards.
struct AvailableContentLists {
    enum List : uint32_t { kStages = 0, kBlobSkins = 1, kFourBlockSkins = 2, kMusic = 3, kListCount = 4 };
    std::array<std::vector<uint32_t>, kListCount> lists;

    [[nodiscard]] bool Contains(List list, int64_t id) const;
};

// What the lists are built from: the shop's bought skin bits and the unlock queries (null
// asks the program's unlock data and game state).
struct AvailableContentSources {
    uint8_t blobSkinBits = 0;       // bit n opens blob skin 5 + n
    uint8_t fourBlockSkinBits = 0;  // bit n opens four-block skin 4 + n
    std::function<bool(int32_t entry)> stageEntryUnlocked;
    std::function<bool(uint32_t index)> musicUnlocked;
};

[[nodiscard]] AvailableContentSources ReadAvailableContentSources(const SaveMainBlock& record);
void CreateAvailableContentLists(AvailableContentLists* record, const AvailableContentSources& sources);
// Empties the lists; a null record, or one released before, is left alone.
void ReleaseAvailableContentLists(AvailableContentLists* record);

// The music table: the cue of each of its 45 entries; -1 outside the table.
inline constexpr int32_t kMatchMusicCount = 45;
[[nodiscard]] int32_t MatchMusicCueAt(int32_t index);
// The entry of a cue; -1 when the table has none.
[[nodiscard]] int32_t FindMatchMusicIndex(int32_t cue);

}  // namespace app::ui
