#include "src/overlay/academy/lesson_match_commands.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <vector>

#include "src/game/blob_rules/fever_gauge.h"
#include "src/game/blob_rules/next/next_normal_lesson.h"
#include "src/game/gumo/chain_helpers_interface.h"
#include "src/game/gumo/chain_seed/gumo_chain_seed_base.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_rule_block.h"
#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/gumo/player/gumo_fever_player.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/klogumo/next/next_normal.h"
#include "src/game/klotan/field/klotan_field_classic.h"
#include "src/game/klotan/next/next_normal.h"
#include "src/game/klotan/operate/klotan_operate.h"
#include "src/game/match/input/gumo_input_common.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/match/operate/gumo_operate_base.h"
#include "src/game/match/operate/operation_byte.h"
#include "src/game/mode/ability/ability_manager.h"
#include "src/game/mode/ability/ability_mode.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo8p/headless_match.h"

namespace Academy {
namespace {

constexpr uint32_t kCommandSeat = 0;
// The lesson families the commands tell apart (the family byte of the lesson state).
constexpr uint8_t kCommandFamilyBlob = 0;
constexpr uint8_t kCommandFamilyFourBlock = 2;
constexpr uint8_t kCommandFamilySkillBattle = 3;
constexpr int32_t kCommandNoCount = -1;

// The fall level reads as a tick of rows per frame, in 512ths, never slower than 4 of them.
constexpr int32_t kMaxFallLevel = 255;
constexpr int32_t kSlowestFallLevel = 4;
constexpr float kFallLevelSteps = 512.0f;
// The field-content commands: the blob field's 6 x 12 drop, and the largest drop of a size.
constexpr int32_t kDropColumns = 6;
constexpr int32_t kDropRows = 12;
constexpr int32_t kMaxDropCells = 180;
// The erased-colour mask holds one bit a colour in its low five bits.
constexpr uint32_t kColourBits = 0x1F;
constexpr int32_t kColourCount = 5;
constexpr float kFramesPerSecond = 60.0f;
constexpr int32_t kSkillCount = 3;
// The skill names a lesson gives its seat; every other entry of the table is empty.
constexpr std::array<std::string_view, 3> kLessonSkillNames = {"GUM_C_LINE_2", "GUM_C_LINE_3", "suiheisen"};
// A damage dealt by a lesson comes from no player.
constexpr uint8_t kDamageKindPlain = 0;
constexpr uint8_t kDamageFromNoOne = 0xFF;

// The game kinds a match knows: the match indexes its tables by the kind, so no other value
// may reach it.
constexpr int32_t kFirstGameKind = Gumo::kKindFever;
constexpr int32_t kLastGameKind = Gumo::kKindTimeAttack;

template <typename Field>
Field ClampedToField(int32_t value) {
    return static_cast<Field>(std::clamp<int32_t>(value, std::numeric_limits<Field>::min(), std::numeric_limits<Field>::max()));
}

int32_t CommandIntArg(const ScriptCommandArgs& args, size_t index) {
    return index < args.ints.size() ? args.ints[index] : 0;
}

bool CommandFlagArg(const ScriptCommandArgs& args) { return CommandIntArg(args, 0) != 0; }

ScriptCommandOutcome Continue() { return {}; }
ScriptCommandOutcome Value(int32_t value) { return {ScriptFlow::Continue, value}; }
ScriptCommandOutcome RetryUnless(bool holds) { return {holds ? ScriptFlow::Continue : ScriptFlow::Retry, 0}; }

// The ints from `first` on as cell codes, padded with empty cells to the room every field's
// pattern fits in.
std::array<uint32_t, LessonMatchCommands::kPatternCells> PatternCells(const ScriptCommandArgs& args, size_t first) {
    std::array<uint32_t, LessonMatchCommands::kPatternCells> cells{};
    for (size_t i = first; i < args.ints.size() && i - first < cells.size(); ++i) {
        cells[i - first] = static_cast<uint32_t>(args.ints[i]);
    }
    return cells;
}

// A counted list as the reader hands it: the count, then the values (at most the count read).
std::vector<uint32_t> ListValues(const ScriptCommandArgs& args) {
    std::vector<uint32_t> values;
    for (size_t i = 1; i < args.ints.size(); ++i) values.push_back(static_cast<uint32_t>(args.ints[i]));
    return values;
}

bool IsLessonSkillName(std::string_view name) {
    return !name.empty() && std::find(kLessonSkillNames.begin(), kLessonSkillNames.end(), name) != kLessonSkillNames.end();
}

const Klotan::Field::KlotanFieldClassic* FourBlockField(const Gumo::Field::GumoFieldBase* field) {
    return dynamic_cast<const Klotan::Field::KlotanFieldClassic*>(field);
}

Gumo::FeverGauge* FeverGaugeOf(Gumo::Player::GumoPlayerBase* player) {
    auto* fever = dynamic_cast<Gumo::Player::FeverPlayer*>(player);
    return fever != nullptr ? fever->GetFeverGauge() : nullptr;
}

Ability::GameMode::AbilityManager* SkillBattle() {
    Gumo::GameMode::AbilityMode* mode = Gumo::GameMode::AbilityMode::GetCurrent();
    return mode != nullptr ? mode->GetMember() : nullptr;
}

}  // namespace

const LessonMatchCommands::RuleFlagEntry LessonMatchCommands::kRuleFlags[] = {
    {"SetAllClear", Gumo::kRuleAllClearCounting, true},
    {"SetSousai", Gumo::kRuleOffset, true},
    {"SetBarrier", Gumo::kRuleChainHold, true},
    {"SetEnableQuickDrop", Gumo::Operate::kRuleHardDrop, true},
    // The rule bit takes the turn keys away: enabling the turn clears it.
    {"SetEnableTurn", Gumo::Operate::kRuleNoRotationKeys, false},
};

const LessonMatchCommands::KeyPressEntry LessonMatchCommands::kKeyPresses[] = {
    {"SetKeyU", Gumo::Operate::kOpUp},
    {"SetKeyD", Gumo::Operate::kOpDown},
    {"SetKeyL", Gumo::Operate::kOpLeft},
    {"SetKeyR", Gumo::Operate::kOpRight},
    {"SetTurnRight", Gumo::Operate::kOpRotateRight},
    {"SetTurnLeft", Gumo::Operate::kOpRotateLeft},
    {"SetHold", Gumo::Operate::kOpHold},
};

const LessonMatchCommands::Entry LessonMatchCommands::kEntries[] = {
    {"SetInitMode", &LessonMatchCommands::SetGameKind},
    {"SetRate", &LessonMatchCommands::SetRate},
    {"SetMargin", &LessonMatchCommands::SetMargin},
    {"SetRensaShibari", &LessonMatchCommands::SetChainLimit},
    {"SetFallGumo", &LessonMatchCommands::PressFall},
    {"SetField", &LessonMatchCommands::LoadField},
    {"SetKlotanField", &LessonMatchCommands::LoadField},
    {"SetKloGumoField", &LessonMatchCommands::LoadField},
    {"SetFallField", &LessonMatchCommands::DropField},
    {"SetFallFieldEx", &LessonMatchCommands::DropFieldOfSize},
    {"WaitFallField", &LessonMatchCommands::WaitFallField},
    {"BreakField", &LessonMatchCommands::BreakField},
    {"UpdateField", &LessonMatchCommands::UpdateField},
    {"SetTutoreal", &LessonMatchCommands::SetTurnHold},
    {"NextTurn", &LessonMatchCommands::NextTurn},
    {"WaitTurnEnd", &LessonMatchCommands::WaitTurnEnd},
    {"SetFallLevel", &LessonMatchCommands::SetFallLevel},
    {"DisableCreateChainSeed", &LessonMatchCommands::DisableChainSeed},
    {"SetChainFontType", &LessonMatchCommands::SetChainVoice},
    {"SetColors", &LessonMatchCommands::SetColorCount},
    {"RestoreNextGumo", &LessonMatchCommands::RestoreNext},
    {"SetGumoColors", &LessonMatchCommands::SetColorList},
    {"SetGumoPattern", &LessonMatchCommands::SetShapeList},
    {"SetKloGumoPattern", &LessonMatchCommands::SetShapeList},
    {"GetGumoPatternNum", &LessonMatchCommands::GetPatternPosition},
    {"GetKloriminoPatternNum", &LessonMatchCommands::GetPatternPosition},
    {"GetAllClearCount", &LessonMatchCommands::GetAllClearCount},
    {"GetChainCounter", &LessonMatchCommands::GetChainCounter},
    {"GetBtBCount", &LessonMatchCommands::GetBackToBack},
    {"GetTSpinnedLines", &LessonMatchCommands::GetSpinLines},
    {"GetEraseColorNum", &LessonMatchCommands::GetErasedColours},
    {"GetTotalEraseColorNum", &LessonMatchCommands::GetColourTotal},
    {"GetGumoOnField", &LessonMatchCommands::GetCellsOfKind},
    {"GetScore", &LessonMatchCommands::GetScore},
    {"GetScoreOne", &LessonMatchCommands::GetTurnScore},
    {"GetOjamaRemain", &LessonMatchCommands::GetOjamaRemain},
    {"ChkFail", &LessonMatchCommands::CheckFail},
    {"SetFever", &LessonMatchCommands::SetFever},
    {"SetFeverCount", &LessonMatchCommands::SetFeverCount},
    {"SetFeverHosei", &LessonMatchCommands::SetFeverCorrection},
    {"StopFeverTimer", &LessonMatchCommands::StopFeverTimer},
    {"DecFeverTimer", &LessonMatchCommands::SpendFeverTime},
    {"SetOjamaTime", &LessonMatchCommands::ReserveOjama},
    {"ReadyQuickTurn", &LessonMatchCommands::ReadyQuickTurn},
    {"SetTanePattern", &LessonMatchCommands::SelectSeed},
    {"FallTane", &LessonMatchCommands::DropSeed},
    {"SetGumoPause", &LessonMatchCommands::SetPause},
    {"SetKeyMask", &LessonMatchCommands::SetKeyMask},
    {"SetSkills", &LessonMatchCommands::SetSkills},
    {"SetItemCards", &LessonMatchCommands::SetItemCards},
    {"DealDamage", &LessonMatchCommands::DealDamage},
    {"ActivateSkill", &LessonMatchCommands::ActivateSkill},
    // The match scene has no start-effect switch, and the skill battle no colour-change pair
    // a lesson could set: both go on at once.
    {"SetStartEff", &LessonMatchCommands::Nothing},
    {"SetSkillChangeGumoColor", &LessonMatchCommands::Nothing},
};

LessonMatchCommands::LessonMatchCommands(Gumo::P2P::HeadlessMatch* match, const LessonPlayState& lesson)
    : match_(match), lesson_(lesson) {
    Gumo::P2P::cGumo2P* scene = match_ != nullptr ? match_->GetScene() : nullptr;
    manager_ = scene != nullptr ? scene->GetManager() : nullptr;
    player_ = manager_ != nullptr ? manager_->GetPlayerRaw(kCommandSeat) : nullptr;
    if (player_ == nullptr) return;
    field_ = player_->GetField();
    next_ = player_->GetNext();
    score_ = player_->GetScore();
}

ScriptCommandOutcome LessonMatchCommands::RunCommand(std::string_view name, const ScriptCommandArgs& args) {
    for (const Entry& entry : kEntries) {
        if (entry.name == name) return (this->*entry.handler)(args);
    }
    for (const RuleFlagEntry& flag : kRuleFlags) {
        if (flag.name == name) return SetRuleFlag(flag, args);
    }
    for (const KeyPressEntry& key : kKeyPresses) {
        if (key.name == name) return PressKey(key);
    }
    return Continue();
}

bool LessonMatchCommands::IsFeverKind() const {
    return manager_ != nullptr && manager_->GetGameKind() == Gumo::kKindFever;
}

bool LessonMatchCommands::IsSkillBattleLesson() const { return lesson_.family == kCommandFamilySkillBattle; }

// --- The seat's rules ------------------------------------------------------------------------

// The kind is the match's own: its record's settings and its manager. A kind the match does
// not know changes nothing.
ScriptCommandOutcome LessonMatchCommands::SetGameKind(const ScriptCommandArgs& args) {
    const int32_t kind = CommandIntArg(args, 0);
    if (match_ == nullptr || kind < kFirstGameKind || kind > kLastGameKind) return Continue();
    match_->GetGameStateRecord().matchSettings.gameKind = kind;
    if (manager_ != nullptr) manager_->SetGameKind(kind);
    return Continue();
}

template <typename Change>
void LessonMatchCommands::ChangeRules(Change change) {
    const Gumo::RuleBlock* rules = player_ != nullptr ? player_->GetRuleBlock() : nullptr;
    if (rules == nullptr) return;
    Gumo::RuleBlock changed = *rules;
    change(changed);
    player_->SetRuleBlock(changed);
}

ScriptCommandOutcome LessonMatchCommands::SetRuleFlag(const RuleFlagEntry& flag, const ScriptCommandArgs& args) {
    const bool set = CommandFlagArg(args) == flag.setWhenOn;
    ChangeRules([&](Gumo::RuleBlock& rules) { rules.flags = set ? rules.flags | flag.bit : rules.flags & ~flag.bit; });
    return Continue();
}

// The numeric rules keep the nearest value their field holds.
ScriptCommandOutcome LessonMatchCommands::SetRate(const ScriptCommandArgs& args) {
    ChangeRules([&](Gumo::RuleBlock& rules) { rules.targetPoints = ClampedToField<uint16_t>(CommandIntArg(args, 0)); });
    return Continue();
}

ScriptCommandOutcome LessonMatchCommands::SetMargin(const ScriptCommandArgs& args) {
    ChangeRules([&](Gumo::RuleBlock& rules) { rules.marginTime = ClampedToField<int16_t>(CommandIntArg(args, 0)); });
    return Continue();
}

ScriptCommandOutcome LessonMatchCommands::SetChainLimit(const ScriptCommandArgs& args) {
    ChangeRules([&](Gumo::RuleBlock& rules) { rules.chainThreshold = ClampedToField<uint8_t>(CommandIntArg(args, 0)); });
    return Continue();
}

// --- The script's key presses -----------------------------------------------------------------

// The seat's piece takes the bits with the operation it reads next, whichever rules it plays.
void LessonMatchCommands::PressOperation(uint16_t bits) {
    Gumo::Operate::IOperate* operate = player_ != nullptr ? player_->GetOperate() : nullptr;
    if (auto* blob = dynamic_cast<Gumo::Operate::GumoOperateBase*>(operate)) blob->InjectOperation(bits);
    if (auto* fourBlock = dynamic_cast<Klotan::Operate::Base*>(operate)) fourBlock->InjectOperation(bits);
}

// The press acts in the match's next step; the script goes on once it has.
ScriptCommandOutcome LessonMatchCommands::PressKey(const KeyPressEntry& key) {
    PressOperation(key.bits);
    return {ScriptFlow::NextFrame, 0};
}

// The piece is pushed down on every frame until the field has no piece action pending.
ScriptCommandOutcome LessonMatchCommands::PressFall(const ScriptCommandArgs& /*args*/) {
    PressOperation(Gumo::Operate::kOpDown);
    return RetryUnless(field_ == nullptr || !field_->HasPendingAction());
}

// --- Field content and turns ----------------------------------------------------------------

// Each field reads the cells of its own shape (6 x 13 blob, 10 x 20 four-block, 8 x 16 mixed)
// from the padded pattern, so a command written for another shape never reads past it.
ScriptCommandOutcome LessonMatchCommands::LoadField(const ScriptCommandArgs& args) {
    if (field_ != nullptr) field_->LoadPattern(PatternCells(args, 0).data());
    return Continue();
}

ScriptCommandOutcome LessonMatchCommands::DropField(const ScriptCommandArgs& args) {
    if (field_ != nullptr) field_->DropPattern(PatternCells(args, 0).data(), kDropColumns, kDropRows);
    return Continue();
}

// The width and the height come first. A size the reader could not read whole (none, or more
// cells than the command holds) drops nothing: the field would take its own default size for
// a width of 0, and read cells the script never gave.
ScriptCommandOutcome LessonMatchCommands::DropFieldOfSize(const ScriptCommandArgs& args) {
    const int32_t width = CommandIntArg(args, 0);
    const int32_t height = CommandIntArg(args, 1);
    const bool whole = width > 0 && height > 0 && int64_t{width} * height <= kMaxDropCells;
    if (field_ != nullptr && whole) field_->DropPattern(PatternCells(args, 2).data(), width, height);
    return Continue();
}

// The field is busy while dropped blobs are still falling.
ScriptCommandOutcome LessonMatchCommands::WaitFallField(const ScriptCommandArgs& /*args*/) {
    return RetryUnless(field_ == nullptr || !field_->HasBusyObject());
}

ScriptCommandOutcome LessonMatchCommands::BreakField(const ScriptCommandArgs& /*args*/) {
    if (field_ != nullptr) field_->StartEntry();
    return Continue();
}

// The field's displays redraw it from its cells.
ScriptCommandOutcome LessonMatchCommands::UpdateField(const ScriptCommandArgs& /*args*/) {
    if (field_ != nullptr) field_->NotifyFieldChanged();
    return Continue();
}

ScriptCommandOutcome LessonMatchCommands::SetTurnHold(const ScriptCommandArgs& args) {
    if (field_ != nullptr) field_->SetTurnHold(CommandFlagArg(args));
    return Continue();
}

ScriptCommandOutcome LessonMatchCommands::NextTurn(const ScriptCommandArgs& /*args*/) {
    return RetryUnless(field_ == nullptr || field_->ResumeTurn());
}

ScriptCommandOutcome LessonMatchCommands::WaitTurnEnd(const ScriptCommandArgs& /*args*/) {
    return RetryUnless(field_ == nullptr || field_->IsTurnDone());
}

ScriptCommandOutcome LessonMatchCommands::SetFallLevel(const ScriptCommandArgs& args) {
    const int32_t level = std::clamp(CommandIntArg(args, 0), 0, kMaxFallLevel);
    if (field_ != nullptr) field_->SetFallTick(static_cast<float>(std::max(level, kSlowestFallLevel)) / kFallLevelSteps);
    return Continue();
}

ScriptCommandOutcome LessonMatchCommands::DisableChainSeed(const ScriptCommandArgs& /*args*/) {
    if (field_ != nullptr) field_->DisableAllClearSeed(true);
    return Continue();
}

ScriptCommandOutcome LessonMatchCommands::SetChainVoice(const ScriptCommandArgs& args) {
    if (field_ != nullptr) field_->SetChainVoiceKind(static_cast<uint32_t>(std::max(CommandIntArg(args, 0), 0)));
    return Continue();
}

// --- The next queue ---------------------------------------------------------------------------

ScriptCommandOutcome LessonMatchCommands::SetColorCount(const ScriptCommandArgs& args) {
    if (next_ != nullptr) next_->SetColorCount(static_cast<uint8_t>(std::clamp(CommandIntArg(args, 0), 0, 255)));
    return Continue();
}

// The queue reads on from the given colour and shape positions.
ScriptCommandOutcome LessonMatchCommands::RestoreNext(const ScriptCommandArgs& args) {
    if (next_ != nullptr) {
        next_->SetReadPosition(static_cast<uint16_t>(std::clamp(CommandIntArg(args, 0), 0, 0xFFFF)),
                               static_cast<uint8_t>(std::clamp(CommandIntArg(args, 1), 0, 0xFF)));
    }
    return Continue();
}

ScriptCommandOutcome LessonMatchCommands::SetColorList(const ScriptCommandArgs& args) {
    const std::vector<uint32_t> colours = ListValues(args);
    const auto count = static_cast<int32_t>(colours.size());
    if (auto* blob = dynamic_cast<Gumo::Next::Normal*>(next_)) blob->SetPresetColors(count, colours.data());
    if (auto* mixed = dynamic_cast<KloGumo::Next::Normal*>(next_)) mixed->SetPresetColours(count, colours.data());
    return Continue();
}

// The lesson's own queue deals a scripted list from its start.
ScriptCommandOutcome LessonMatchCommands::SetShapeList(const ScriptCommandArgs& args) {
    const std::vector<uint32_t> shapes = ListValues(args);
    const auto count = static_cast<int32_t>(shapes.size());
    if (auto* blob = dynamic_cast<Gumo::Next::Normal*>(next_)) {
        blob->SetPresetShapes(count, shapes.data());
        if (auto* lesson = dynamic_cast<Gumo::Next::NormalLesson*>(blob)) lesson->SetScriptedShapes(count > 0);
    }
    if (auto* mixed = dynamic_cast<KloGumo::Next::Normal*>(next_)) mixed->SetPresetShapes(count, shapes.data());
    return Continue();
}

ScriptCommandOutcome LessonMatchCommands::GetPatternPosition(const ScriptCommandArgs& /*args*/) {
    if (const auto* fourBlock = dynamic_cast<const Klotan::Next::Normal*>(next_)) {
        return Value(fourBlock->GetPatternReadPosition());
    }
    if (const auto* blob = dynamic_cast<const Gumo::Next::Base*>(next_)) return Value(blob->GetRingIndex());
    if (const auto* mixed = dynamic_cast<const KloGumo::Next::Base*>(next_)) {
        return Value(static_cast<int32_t>(mixed->GetRingIndex()));
    }
    return Value(0);
}

// --- Counters ---------------------------------------------------------------------------------

ScriptCommandOutcome LessonMatchCommands::GetAllClearCount(const ScriptCommandArgs& /*args*/) {
    return Value(field_ != nullptr ? field_->GetAllClearCount() : 0);
}

// The chain now running: the blob field's chain, the four-block combo.
ScriptCommandOutcome LessonMatchCommands::GetChainCounter(const ScriptCommandArgs& /*args*/) {
    if (lesson_.family == kCommandFamilyBlob) return Value(field_ != nullptr ? field_->GetChainCount() : 0);
    if (lesson_.family == kCommandFamilyFourBlock) {
        const Klotan::Field::KlotanFieldClassic* field = FourBlockField(field_);
        return Value(field != nullptr ? field->GetComboCount() : 0);
    }
    return Value(kCommandNoCount);
}

ScriptCommandOutcome LessonMatchCommands::GetBackToBack(const ScriptCommandArgs& /*args*/) {
    const Klotan::Field::KlotanFieldClassic* field = FourBlockField(field_);
    return Value(field != nullptr ? field->GetBackToBackRun() : 0);
}

ScriptCommandOutcome LessonMatchCommands::GetSpinLines(const ScriptCommandArgs& /*args*/) {
    const Klotan::Field::KlotanFieldClassic* field = FourBlockField(field_);
    return Value(field != nullptr ? field->GetSpinLineCount() : 0);
}

// How many of the five colours the game has erased so far.
ScriptCommandOutcome LessonMatchCommands::GetErasedColours(const ScriptCommandArgs& /*args*/) {
    const uint32_t mask = score_ != nullptr ? score_->GetGameColours() & kColourBits : 0;
    return Value(std::popcount(mask));
}

// The script counts colours from 1.
ScriptCommandOutcome LessonMatchCommands::GetColourTotal(const ScriptCommandArgs& args) {
    const int32_t colour = CommandIntArg(args, 0) - 1;
    if (score_ == nullptr || colour < 0 || colour >= kColourCount) return Value(0);
    return Value(score_->GetColourErased(static_cast<uint32_t>(colour)));
}

ScriptCommandOutcome LessonMatchCommands::GetCellsOfKind(const ScriptCommandArgs& args) {
    if (field_ == nullptr) return Value(0);
    return Value(static_cast<int32_t>(field_->CountCellsOfKind(static_cast<uint32_t>(CommandIntArg(args, 0)))));
}

ScriptCommandOutcome LessonMatchCommands::GetScore(const ScriptCommandArgs& /*args*/) {
    return Value(score_ != nullptr ? static_cast<int32_t>(score_->GetScore()) : 0);
}

ScriptCommandOutcome LessonMatchCommands::GetTurnScore(const ScriptCommandArgs& /*args*/) {
    return Value(score_ != nullptr ? static_cast<int32_t>(score_->GetLastStepScore()) : 0);
}

ScriptCommandOutcome LessonMatchCommands::GetOjamaRemain(const ScriptCommandArgs& /*args*/) {
    return Value(player_ != nullptr ? static_cast<int32_t>(player_->GetOjamaTotal()) : 0);
}

// Whether the seat named has lost its field; a seat the match does not have has not.
ScriptCommandOutcome LessonMatchCommands::CheckFail(const ScriptCommandArgs& args) {
    const int32_t seat = CommandIntArg(args, 0);
    if (manager_ == nullptr || seat < 0) return Value(0);
    const Gumo::Player::GumoPlayerBase* player = manager_->GetPlayerRaw(static_cast<uint32_t>(seat));
    return Value(player != nullptr && player->IsFieldOver() ? 1 : 0);
}

// --- Fever rules ------------------------------------------------------------------------------

ScriptCommandOutcome LessonMatchCommands::SetFever(const ScriptCommandArgs& args) {
    if (!IsFeverKind()) return Continue();
    if (auto* fever = dynamic_cast<Gumo::Player::FeverPlayer*>(player_)) fever->SetInFever(CommandFlagArg(args));
    return Continue();
}

ScriptCommandOutcome LessonMatchCommands::SetFeverCount(const ScriptCommandArgs& args) {
    if (match_ != nullptr) match_->GetModeContext().feverRules.gaugeStep = static_cast<uint8_t>(CommandIntArg(args, 0));
    return Continue();
}

ScriptCommandOutcome LessonMatchCommands::SetFeverCorrection(const ScriptCommandArgs& args) {
    if (match_ != nullptr) match_->GetModeContext().feverRules.feverPower = static_cast<uint8_t>(CommandIntArg(args, 0));
    return Continue();
}

ScriptCommandOutcome LessonMatchCommands::StopFeverTimer(const ScriptCommandArgs& args) {
    Gumo::FeverGauge* gauge = IsFeverKind() ? FeverGaugeOf(player_) : nullptr;
    if (gauge != nullptr) gauge->SetPaused(CommandFlagArg(args));
    return Continue();
}

ScriptCommandOutcome LessonMatchCommands::SpendFeverTime(const ScriptCommandArgs& args) {
    Gumo::FeverGauge* gauge = IsFeverKind() ? FeverGaugeOf(player_) : nullptr;
    if (gauge != nullptr) gauge->SpendTime(static_cast<uint32_t>(std::max(CommandIntArg(args, 0), 0)));
    return Continue();
}

// --- Garbage, the player and its parts --------------------------------------------------------

ScriptCommandOutcome LessonMatchCommands::ReserveOjama(const ScriptCommandArgs& args) {
    const float seconds = args.floats.empty() ? 0.0f : args.floats[0];
    const int32_t amount = CommandIntArg(args, 0);
    if (manager_ == nullptr || amount <= 0) return Continue();
    // A delay that is no number, or none, is no delay.
    const float frames = seconds > 0.0f ? std::min(seconds * kFramesPerSecond, static_cast<float>(std::numeric_limits<int32_t>::max())) : 0.0f;
    manager_->ReserveOjama(kCommandSeat, static_cast<uint32_t>(amount), static_cast<uint32_t>(frames));
    return Continue();
}

ScriptCommandOutcome LessonMatchCommands::ReadyQuickTurn(const ScriptCommandArgs& /*args*/) {
    auto* operate = dynamic_cast<Gumo::Operate::GumoOperateBase*>(player_ != nullptr ? player_->GetOperate() : nullptr);
    if (operate != nullptr) operate->ArmQuickTurn();
    return Continue();
}

// The seed is armed from the group it already draws from; the first two values are not used.
ScriptCommandOutcome LessonMatchCommands::SelectSeed(const ScriptCommandArgs& args) {
    Gumo::ChainSeed::ISeed* seed = player_ != nullptr ? player_->GetChainSeed() : nullptr;
    if (seed == nullptr) return Continue();
    const auto* base = dynamic_cast<const Gumo::ChainSeed::GumoChainSeedBase*>(seed);
    seed->SelectSeed(base != nullptr ? base->GetKey() : 0, CommandIntArg(args, 2));
    return Continue();
}

ScriptCommandOutcome LessonMatchCommands::DropSeed(const ScriptCommandArgs& args) {
    Gumo::ChainSeed::ISeed* seed = player_ != nullptr ? player_->GetChainSeed() : nullptr;
    if (seed == nullptr) return Continue();
    const auto* base = dynamic_cast<const Gumo::ChainSeed::GumoChainSeedBase*>(seed);
    seed->SelectSeed(base != nullptr ? base->GetKey() : 0, CommandIntArg(args, 0));
    (void)seed->DropSeed();
    return Continue();
}

ScriptCommandOutcome LessonMatchCommands::SetPause(const ScriptCommandArgs& args) {
    if (player_ != nullptr) player_->SetFrozen(CommandFlagArg(args) ? 1 : 0);
    return Continue();
}

// A mask of 1 takes the seat's keys away, 0 gives them back.
ScriptCommandOutcome LessonMatchCommands::SetKeyMask(const ScriptCommandArgs& args) {
    auto* input = dynamic_cast<Gumo::Input::GumoInputCommon*>(player_ != nullptr ? player_->GetInput() : nullptr);
    if (input != nullptr) input->SetEnabled(!CommandFlagArg(args));
    return Continue();
}

// --- The skill battle -------------------------------------------------------------------------

// The seat's skills are its team's; the names only have to be the lesson's own.
ScriptCommandOutcome LessonMatchCommands::SetSkills(const ScriptCommandArgs& args) {
    for (int32_t i = 0; i < kSkillCount; ++i) {
        const size_t at = static_cast<size_t>(i);
        if (at >= args.words.size() || !IsLessonSkillName(args.words[at])) return {ScriptFlow::Retry, 0};
    }
    return {ScriptFlow::NextFrame, 0};
}

ScriptCommandOutcome LessonMatchCommands::SetItemCards(const ScriptCommandArgs& /*args*/) {
    const bool skillBattle = match_ != nullptr && match_->GetScene() != nullptr && SkillBattle() != nullptr;
    return {skillBattle ? ScriptFlow::NextFrame : ScriptFlow::Retry, 0};
}

ScriptCommandOutcome LessonMatchCommands::DealDamage(const ScriptCommandArgs& args) {
    if (!IsSkillBattleLesson()) return {ScriptFlow::Retry, 0};
    if (Ability::GameMode::AbilityManager* battle = SkillBattle()) {
        battle->ApplyDamage(kCommandSeat, static_cast<uint32_t>(std::max(CommandIntArg(args, 0), 0)), kDamageKindPlain,
                            kDamageFromNoOne);
    }
    return {ScriptFlow::NextFrame, 0};
}

ScriptCommandOutcome LessonMatchCommands::ActivateSkill(const ScriptCommandArgs& args) {
    const int32_t slot = CommandIntArg(args, 0);
    if (slot < 0 || slot >= kSkillCount) return {ScriptFlow::Retry, 0};
    if (Ability::GameMode::AbilityManager* battle = SkillBattle()) (void)battle->RequestSkill(kCommandSeat, slot);
    return {ScriptFlow::NextFrame, 0};
}

ScriptCommandOutcome LessonMatchCommands::Nothing(const ScriptCommandArgs& /*args*/) { return Continue(); }

}  // namespace Academy
