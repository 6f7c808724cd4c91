#include "src/overlay/mydata/mydata_option_league_tab.h"

#include <cstddef>
#include <cstdio>

#include "src/game/state/save_blocks.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace app::ui::MydataOptionTab {
namespace {

// The third option word: the record's 32 bits at byte 80.
constexpr size_t kRuleWordOffset = 8;
constexpr uint32_t kRuleWordBytes = 4;
static_assert(offsetof(SaveMainBlock, options) + kRuleWordOffset == 80);

constexpr const char* kLeagueTabTitle = "mydata_option_text02";
constexpr const char* kLeagueTabHelp = "mydata_option_help02";
constexpr const char* kRuleHelp = "mydata_league_rulehelp";
constexpr const char* kLeagueSaveHelp = "mydata_save_help00";
constexpr const char* kOn = "mydata_on";
constexpr const char* kOff = "mydata_off";
constexpr int32_t kLeagueDecide = 0;

void WriteRuleWord(SaveMainBlock* record, uint32_t word) {
    for (uint32_t i = 0; i < kRuleWordBytes; ++i) {
        record->options[kRuleWordOffset + i] = static_cast<uint8_t>(word >> (8 * i));
    }
}

uint32_t RuleBit(int32_t row) { return 1u << (MydataOption_LeagueSettingTab::kFirstRuleBit + static_cast<uint32_t>(row)); }

}  // namespace

MydataOption_LeagueSettingTab::MydataOption_LeagueSettingTab(OptionScreenState& screen, OptionView& view,
                                                             SaveMainBlock* record)
    : MydataOption_TabBase(screen, view, kTabLeague), record_(record) {}

uint32_t MydataOption_LeagueSettingTab::ReadRuleWord(const SaveMainBlock& record) {
    uint32_t word = 0;
    for (uint32_t i = kRuleWordBytes; i-- > 0;) word = (word << 8) | record.options[kRuleWordOffset + i];
    return word;
}

void MydataOption_LeagueSettingTab::SetupTexts() {
    view_.SetText("sysf_tab_base", kLeagueTabTitle);
    view_.SetText("sysf_ok_base", "mydata_save");
}

// A stored word with every rule off opens so; the error shows only once the player changes a
// switch.
void MydataOption_LeagueSettingTab::LoadValues() {
    const uint32_t word = record_ != nullptr ? ReadRuleWord(*record_) : 0;
    for (int32_t row = 0; row < kRuleCount; ++row) {
        RowValue(row) = (word & RuleBit(row)) != 0 ? 1 : 0;
        ShowSwitch(row);
    }
    screen_.leagueError = false;
}

// Only the five rule bits change; the record keeps its old word when it cannot be written.
bool MydataOption_LeagueSettingTab::SaveValues() {
    if (record_ == nullptr) return true;
    const uint32_t old = ReadRuleWord(*record_);
    uint32_t word = old;
    for (int32_t row = 0; row < kRuleCount; ++row) {
        word = GetRow(row).value != 0 ? (word | RuleBit(row)) : (word & ~RuleBit(row));
    }
    if (word == old) return true;
    WriteRuleWord(record_, word);
    if (write_(record_)) return true;
    WriteRuleWord(record_, old);
    return false;
}

bool MydataOption_LeagueSettingTab::AreAllRulesOff() const {
    for (int32_t row = 0; row < kRuleCount; ++row) {
        if (GetRow(row).value == 0) return false;
    }
    return true;
}

void MydataOption_LeagueSettingTab::OnValueChanged(int32_t row, int32_t /*oldValue*/) {
    ShowSwitch(row);
    screen_.leagueError = AreAllRulesOff();
}

// With every rule off, OK says that one must stay on instead of saving.
void MydataOption_LeagueSettingTab::OnAction(int32_t action) {
    if (action == kLeagueDecide && screen_.cursor == GetOkItem() && screen_.leagueError) {
        screen_.popupRequest = kPopupLeagueError;
        view_.Play("ok_panel", "press");
        view_.Cue(kCueDecide);
        return;
    }
    MydataOption_TabBase::OnAction(action);
}

void MydataOption_LeagueSettingTab::ShowHelp(int32_t item) {
    if (item < 0) ShowHelpText(kLeagueTabHelp);
    else if (item < kRuleCount) ShowHelpText(kRuleHelp);
    else if (item == GetOkItem()) ShowHelpText(kLeagueSaveHelp);
}

// Value 0 is "on": the bit is set while the rule is off.
void MydataOption_LeagueSettingTab::ShowSwitch(int32_t row) {
    char element[40];
    std::snprintf(element, sizeof(element), "sysf_switch_League_%d", static_cast<int>(row));
    view_.SetText(element, GetRow(row).value == 0 ? kOn : kOff);
}

}  // namespace app::ui::MydataOptionTab
