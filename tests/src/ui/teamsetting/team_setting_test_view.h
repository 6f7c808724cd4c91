#pragma once
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "src/game/state/save_blocks.h"
#include "src/ui/mainmenu/menu_layers.h"
#include "src/ui/teamsetting/team_setting_view.h"

namespace app::ui::teamsetting::test {

// Keeps what the tabs showed: the key or words of each text, the variables, the casts shown
// and their crops, and the cues in the order they were played.
class RecordingTeamSettingView final : public TeamSettingView {
public:
    void SetText(const char* element, const char* key) override { texts[element] = key; }
    void SetLiteral(const char* element, std::string_view text) override { texts[element] = std::string(text); }
    void SetTextVariable(const char* element, const char* variable, std::string_view value) override {
        variables[std::string(element) + "/" + variable] = std::string(value);
        variableOrder.push_back(variable);
    }
    void SetTextVariableKey(const char* element, const char* variable, const char* key) override {
        variables[std::string(element) + "/" + variable] = std::string("key:") + key;
        variableOrder.push_back(variable);
    }
    void SetCastVisible(const char* layer, const char* cast, bool visible) override {
        casts[std::string(layer) + "/" + cast] = visible;
    }
    void SetCastCrop(const char* layer, const char* cast, int32_t index) override {
        crops[std::string(layer) + "/" + cast] = index;
    }
    void SetLayerVisible(const char* layer, bool visible) override { layers[layer] = visible; }
    void Play(const char* layer, const char* animation) override { played.emplace_back(layer, animation); }
    void ApplyPattern(const char* layer, const char* pattern) override { patterns[layer] = pattern; }
    void Cue(const char* cue) override { cues.emplace_back(cue); }

    [[nodiscard]] bool Shown(const std::string& layerAndCast) const {
        const auto found = casts.find(layerAndCast);
        return found != casts.end() && found->second;
    }

    std::map<std::string, std::string> texts;
    std::map<std::string, std::string> variables;
    // The variables' names in the order they were set.
    std::vector<std::string> variableOrder;
    std::map<std::string, bool> casts;
    std::map<std::string, int32_t> crops;
    std::map<std::string, bool> layers;
    std::vector<std::pair<std::string, std::string>> played;
    // The last pattern applied to each layer.
    std::map<std::string, std::string> patterns;
    std::vector<std::string> cues;
};

// A main save block with the default teams and a writer that counts its writes.
struct CountingTeamStore {
    CountingTeamStore() {
        for (uint32_t t = 0; t < SaveMainBlock::kSavedTeamCount; ++t) {
            SavedSkillBattleTeam& team = record.savedTeams[t];
            const bool odd = (t & 1) != 0;
            const uint8_t even[3] = {6, 3, 0};
            const uint8_t oddMembers[3] = {17, 16, 14};
            for (uint32_t m = 0; m < 3; ++m) team.members[m].characterId = odd ? oddMembers[m] : even[m];
            for (uint16_t& id : team.cardIds) id = 0xFFFF;
            team.byte56 = odd ? 1 : 0;
        }
        for (ItemCardData& card : record.itemCards) card.cardId = ItemCardData::kNoCard;
    }
    static bool Count(SaveMainBlock* written);
    static inline int writes = 0;
    static inline SavedSkillBattleTeam lastWrittenTeam0{};

    SaveMainBlock record{};
};

inline bool CountingTeamStore::Count(SaveMainBlock* written) {
    ++writes;
    lastWrittenTeam0 = written->savedTeams[0];
    return true;
}

}  // namespace app::ui::teamsetting::test
