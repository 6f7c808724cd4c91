#include "src/overlay/mydata/mydata_option_common.h"

#include <algorithm>
#include <cstddef>

#include "src/game/state/game_state.h"
#include "src/game/state/save_blocks.h"
#include "src/ui/gamesetting/option_lists.h"

namespace app::ui {
namespace {

// The shop's bought skin bits: record bytes 4106 and 4107.
constexpr size_t kContentBlobSkinByte = 2;
constexpr size_t kContentFourBlockSkinByte = 3;
static_assert(offsetof(SaveMainBlock, unlockFlags) + kContentBlobSkinByte == 4106);

constexpr uint32_t kContentBlobSkins = 17;
constexpr uint32_t kContentFirstBoughtBlobSkin = 5;
constexpr uint32_t kContentFourBlockSkins = 16;
constexpr uint32_t kContentFirstBoughtFourBlockSkin = 4;
constexpr uint32_t kContentBoughtSkins = 7;
constexpr int32_t kContentStageEntries = 42;

constexpr int32_t kMatchMusicCues[kMatchMusicCount] = {
    -1, 1,  2,  3,  4,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 24, 25, 26,
    27, 28, 29, 30, 31, 32, 33, 34, 35, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 50,
};

bool ProgramStageEntryUnlocked(int32_t entry) { return PreGameSetting::IsStageBackgroundUnlocked(entry); }

bool ProgramMusicUnlocked(uint32_t index) { return IsContentUnlocked(index); }

// Skin ids from 0; the bought ones need their bit.
void AppendSkins(std::vector<uint32_t>& list, uint32_t count, uint32_t firstBought, uint8_t bits) {
    for (uint32_t id = 0; id < count; ++id) {
        const bool bought = id >= firstBought && id < firstBought + kContentBoughtSkins;
        if (bought && (bits & (1u << (id - firstBought))) == 0) continue;
        list.push_back(id);
    }
}

}  // namespace

bool AvailableContentLists::Contains(List list, int64_t id) const {
    if (list >= kListCount || id < 0) return false;
    const std::vector<uint32_t>& ids = lists[list];
    return std::find(ids.begin(), ids.end(), static_cast<uint32_t>(id)) != ids.end();
}

AvailableContentSources ReadAvailableContentSources(const SaveMainBlock& record) {
    AvailableContentSources sources;
    sources.blobSkinBits = record.unlockFlags[kContentBlobSkinByte];
    sources.fourBlockSkinBits = record.unlockFlags[kContentFourBlockSkinByte];
    return sources;
}

// No add-on backgrounds or skins exist: the lists hold the base entries only.
void CreateAvailableContentLists(AvailableContentLists* record, const AvailableContentSources& sources) {
    if (record == nullptr) return;
    ReleaseAvailableContentLists(record);
    const std::function<bool(int32_t)> stageUnlocked =
        sources.stageEntryUnlocked ? sources.stageEntryUnlocked : std::function<bool(int32_t)>(&ProgramStageEntryUnlocked);
    const std::function<bool(uint32_t)> musicUnlocked =
        sources.musicUnlocked ? sources.musicUnlocked : std::function<bool(uint32_t)>(&ProgramMusicUnlocked);
    for (int32_t entry = 0; entry < kContentStageEntries; ++entry) {
        if (stageUnlocked(entry)) {
            record->lists[AvailableContentLists::kStages].push_back(
                static_cast<uint32_t>(PreGameSetting::GetBackgroundTableStage(entry)));
        }
    }
    AppendSkins(record->lists[AvailableContentLists::kBlobSkins], kContentBlobSkins, kContentFirstBoughtBlobSkin,
                sources.blobSkinBits);
    AppendSkins(record->lists[AvailableContentLists::kFourBlockSkins], kContentFourBlockSkins,
                kContentFirstBoughtFourBlockSkin, sources.fourBlockSkinBits);
    for (uint32_t index = 0; index < static_cast<uint32_t>(kMatchMusicCount); ++index) {
        if (musicUnlocked(index)) record->lists[AvailableContentLists::kMusic].push_back(index);
    }
}

void ReleaseAvailableContentLists(AvailableContentLists* record) {
    if (record == nullptr) return;
    for (std::vector<uint32_t>& list : record->lists) {
        list.clear();
        list.shrink_to_fit();
    }
}

int32_t MatchMusicCueAt(int32_t index) { return index >= 0 && index < kMatchMusicCount ? kMatchMusicCues[index] : -1; }

int32_t FindMatchMusicIndex(int32_t cue) {
    const auto* found = std::find(std::begin(kMatchMusicCues), std::end(kMatchMusicCues), cue);
    return found != std::end(kMatchMusicCues) ? static_cast<int32_t>(found - std::begin(kMatchMusicCues)) : -1;
}

}  // namespace app::ui
