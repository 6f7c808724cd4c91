#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "src/game/save_data.h"
#include "src/game/state/save_blocks.h"
#include "src/overlay/mydata/mydata_player_tab_base.h"

namespace app::ui::profile_test {

// The profile's records in memory, with writes that succeed or fail as a test says and writes
// still under way for as many polls as it says.
class FakeProfileStore final : public ProfileStore {
public:
    SaveMainBlock* Main() override { return &main; }
    SaveNetworkBlock* Network() override { return &network; }
    bool IsUnlocked(uint32_t bit) override { return unlocked.count(bit) != 0; }
    int32_t RegionNumber() override { return region; }
    bool WriteMain(bool /*commit*/) override {
        ++mainWrites;
        return writesSucceed;
    }
    bool WriteNetwork(bool /*commit*/) override {
        ++networkWrites;
        return writesSucceed;
    }
    uint32_t PollWrites() override {
        if (busyPolls > 0) {
            --busyPolls;
            return SaveData::kBusy;
        }
        return pollResult;
    }

    void PreviewMusic(int32_t cue) override { previews.push_back(cue); }
    void FadeOutMusic() override { ++fades; }
    void RestoreMenuMusic() override { ++menuMusic; }
    bool IsStageEntryUnlocked(int32_t entry) override { return lockedStages.count(entry) == 0; }
    bool IsMusicUnlocked(uint32_t index) override { return lockedMusic.count(index) == 0; }

    SaveMainBlock main{};
    SaveNetworkBlock network{};
    std::set<uint32_t> unlocked;
    int32_t region = 1;
    bool writesSucceed = true;
    int busyPolls = 0;
    uint32_t pollResult = SaveData::kOk;
    int mainWrites = 0;
    int networkWrites = 0;
    std::vector<int32_t> previews;
    int fades = 0;
    int menuMusic = 0;
    std::set<int32_t> lockedStages;
    std::set<uint32_t> lockedMusic;
};

// The texts and cues a tab shows, by element.
class RecordingView final : public OptionView {
public:
    void SetText(const char* element, const char* key) override { texts[element] = key; }
    void SetLiteral(const char*, std::string_view) override {}
    void SetCastVisible(const char* /*layer*/, const char* cast, bool visible) override {
        if (visible) shownCasts.insert(cast);
        else shownCasts.erase(cast);
    }
    void SetLayerVisible(const char* layer, bool visible) override {
        if (visible) shownLayers.insert(layer);
        else shownLayers.erase(layer);
    }
    void Play(const char*, const char*) override {}
    void Cue(const char* cue) override { cues.emplace_back(cue); }
    void SetCastPattern(const char* /*layer*/, const char* cast, int32_t pattern) override { patterns[cast] = pattern; }
    // Replaces a picture when the texture is not among the missing ones.
    bool ReplaceTexture(const char* entry, const char* texture) override {
        if (missingTextures.count(texture) != 0) return false;
        textures[entry] = texture;
        return true;
    }

    std::map<std::string, std::string> texts;
    std::set<std::string> shownLayers;
    std::map<std::string, int32_t> patterns;
    // Placeholder picture -> the texture shown in its place.
    std::map<std::string, std::string> textures;
    std::set<std::string> missingTextures;
    std::set<std::string> shownCasts;
    std::vector<std::string> cues;
};

}  // namespace app::ui::profile_test
