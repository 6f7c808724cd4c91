#pragma once
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "src/overlay/mydata/mydata_seiseki_trophy_tab.h"
#include "src/overlay/mydata/mydata_tab_base.h"

namespace app::ui::records_test {

// The texts, variables, casts and animations the records tabs show, by name.
class RecordingRecordsView final : public MydataView {
public:
    void SetText(const char* element, const char* key) override { texts[element] = key; }
    void SetLiteral(const char*, std::string_view) override {}
    void SetTextVariable(const char* element, const char* variable, std::string_view value) override {
        variables[std::string(element) + ":" + variable] = std::string(value);
    }
    void SetTextVariableKey(const char* element, const char* variable, const char* key) override {
        variables[std::string(element) + ":" + variable] = std::string("key:") + key;
    }
    void SetCastVisible(const char* /*layer*/, const char* cast, bool visible) override {
        if (visible) shownCasts.insert(cast);
        else shownCasts.erase(cast);
        hiddenCasts.erase(cast);
        if (!visible) hiddenCasts.insert(cast);
    }
    void SetLayerVisible(const char*, bool) override {}
    void SetCastPattern(const char* /*layer*/, const char* cast, int32_t pattern) override { patterns[cast] = pattern; }
    void Play(const char* layer, const char* animation) override { played[layer] = animation; }
    void Cue(const char* cue) override { cues.emplace_back(cue); }

    std::map<std::string, std::string> texts;
    std::map<std::string, std::string> variables;
    std::set<std::string> shownCasts;
    std::set<std::string> hiddenCasts;
    std::map<std::string, std::string> played;
    std::map<std::string, int32_t> patterns;
    std::vector<std::string> cues;
};

// Records in memory: a network record and an endless-record area a test fills.
class FakeRecordsSource final : public RecordsSource {
public:
    const SaveNetworkBlock* Network() override { return reinterpret_cast<const SaveNetworkBlock*>(network); }
    const uint8_t* EndlessRecords() override { return endless; }
    void Put16(uint8_t* at, uint32_t value) {
        at[0] = static_cast<uint8_t>(value);
        at[1] = static_cast<uint8_t>(value >> 8);
    }
    void Put32(uint8_t* at, uint32_t value) {
        for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
    }
    alignas(8) uint8_t network[6640] = {};
    uint8_t endless[608] = {};
};

// Trophies in memory: flags (or none), a kind, target and progress per trophy, and dates.
class FakeTrophySource final : public TrophySource {
public:
    const uint8_t* UnlockFlags() override { return flagsReadable ? flags : nullptr; }
    uint32_t Kind(uint32_t trophy) override { return kinds[trophy]; }
    uint32_t Threshold(uint32_t trophy) override { return thresholds[trophy]; }
    uint32_t Progress(uint32_t trophy) override { return progress[trophy]; }
    bool UnlockDate(uint32_t trophy, Date* date) override {
        *date = dates[trophy];
        return true;
    }
    bool flagsReadable = true;
    uint8_t flags[kTrophyCount] = {};
    uint32_t kinds[kTrophyCount] = {};
    uint32_t thresholds[kTrophyCount] = {};
    uint32_t progress[kTrophyCount] = {};
    Date dates[kTrophyCount] = {};
};

}  // namespace app::ui::records_test
