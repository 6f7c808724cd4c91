#include "src/overlay/adventure/adventure_session_commands.h"

#include <array>

namespace app::adventure {
namespace {

constexpr size_t kStageDataArgCount = 35;
constexpr int32_t kLastScriptBackground = 37;
constexpr int32_t kScriptBackgroundOffset = 2;
constexpr std::array<uint32_t, 6> kScriptBossBgmCues = {49, 16, 17, 18, 19, 20};
constexpr int32_t kFirstLateChapter = 9;

// Script background numbers 1 to 37 name stage backgrounds 3 to 39; 0, and numbers beyond
// the table, give no background.
uint8_t ScriptBackgroundId(int32_t number) {
    return number >= 1 && number <= kLastScriptBackground ? static_cast<uint8_t>(number + kScriptBackgroundOffset) : 0;
}

// Boss music indexes beyond the table play the match's own music, as index 0 does.
uint32_t ScriptBossBgmCue(int32_t index) {
    return index >= 0 && index < static_cast<int32_t>(kScriptBossBgmCues.size())
               ? kScriptBossBgmCues[static_cast<size_t>(index)]
               : kScriptBossBgmCues[0];
}

}  // namespace

AdventureStage* AdventureSessionCommands::FirstFreeStage() const {
    if (book_.session == nullptr) return nullptr;
    for (AdventureStage& stage : book_.session->stages) {
        if (stage.stageNo == 0) return &stage;
    }
    return nullptr;
}

bool AdventureSessionCommands::TakesArguments(std::string_view name) {
    if (name == "SetStageData") return FirstFreeStage() != nullptr;
    return next_ == nullptr || next_->TakesArguments(name);
}

void AdventureSessionCommands::FillStage(AdventureStage& s, const ScriptCommandArgs& args) {
    const auto& v = args.ints;
    auto byte = [&v](size_t i) { return static_cast<uint8_t>(v[i]); };
    s = AdventureStage{};
    s.stageNo = byte(0);
    s.stageType = byte(1);
    s.gameKind = GetAdventureGameKind(byte(2));
    s.symbolType = byte(3);
    for (size_t i = 0; i < 7; ++i) s.symbolVisible[i] = v[4 + i] != 0;
    s.stageBg = byte(11);
    s.ingameBg[0] = ScriptBackgroundId(v[12]);
    s.ingameBg[1] = ScriptBackgroundId(v[13]);
    s.bossBgm[0] = ScriptBossBgmCue(v[14]);
    s.bossBgm[1] = ScriptBossBgmCue(v[15]);
    s.playerChara = byte(16);
    s.comChara = byte(17);
    s.playerBattleMode = byte(18);
    s.comBattleMode = byte(19);
    s.playerBigBangHp = v[20];
    s.comBigBangHp = v[21];
    s.playerGumoSpeed = byte(22);
    s.playerKlotSpeed = byte(23);
    s.comGumoSpeed = s.baseComGumoSpeed = byte(24);
    s.comKlotSpeed = s.baseComKlotSpeed = byte(25);
    s.comGumoThink = s.baseComGumoThink = byte(26);
    s.comKlotThink = s.baseComKlotThink = byte(27);
    s.clearLimitValue = static_cast<uint16_t>(v[28]);
    s.clearLimitInitValue = static_cast<uint16_t>(v[29]);
    s.timeType = byte(30);
    for (size_t i = 0; i < 3; ++i) s.clearNorma[i] = v[31 + i];
    s.rankType = byte(34);
}

ScriptCommandOutcome AdventureSessionCommands::RunCommand(std::string_view name, const ScriptCommandArgs& args) {
    if (name == "SetAreaID") {
        if (book_.session != nullptr && !args.ints.empty()) book_.session->areaId = static_cast<uint8_t>(args.ints[0]);
        return {};
    }
    if (name != "SetStageData") return next_ != nullptr ? next_->RunCommand(name, args) : ScriptCommandOutcome{};
    AdventureStage* stage = FirstFreeStage();
    if (stage == nullptr || args.ints.size() < kStageDataArgCount) return {};
    FillStage(*stage, args);
    // Without a loaded chapter the entry would fall back to the first chapter's first stage:
    // the record is kept, but no progress entry is marked.
    const int32_t chapter = book_.session->loadedChapter;
    if (chapter < 1 || chapter > kChapterCount || book_.progress == nullptr) return {};
    AdventureStageProgress& entry = GetStageProgress(book_, chapter, stage->stageNo, stage->stageType);
    entry.flags = static_cast<uint16_t>(entry.flags | kProgressInData);
    if (chapter >= kFirstLateChapter) entry.flags2 = static_cast<uint8_t>(entry.flags2 | kProgressKindSpecial);
    return {};
}

}  // namespace app::adventure
