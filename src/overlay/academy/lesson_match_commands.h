#pragma once
#include <cstdint>
#include <string_view>

#include "src/overlay/academy/lesson_play_state.h"
#include "src/script/script_host.h"

namespace Gumo {
class Manager;
namespace Field {
class GumoFieldBase;
}
namespace Next {
class IBase;
}
namespace Player {
class GumoPlayerBase;
}
namespace Score {
class IBase;
}
namespace P2P {
class HeadlessMatch;
}
}  // namespace Gumo

namespace Academy {

// The lesson script's commands that set up and watch the lesson's match: the seat's rules and
// the game kind, the keys the script presses for the seat's piece, the field's content and
// turns, the next queue's lists and read position, the score's counts, the fever rules, the
// garbage, the chain seed and the skill battle, all for the lesson's seat. Made for one
// command against the match as it stands; a match that is not there (between games) leaves
// every command without effect, so that the script never waits on it.
class LessonMatchCommands {
public:
    LessonMatchCommands(Gumo::P2P::HeadlessMatch* match, const LessonPlayState& lesson);

    // The command's effect and how the script goes on; a command this class does not know
    // continues with no effect.
    ScriptCommandOutcome RunCommand(std::string_view name, const ScriptCommandArgs& args);

    // The cells a field-content command hands its field: more than any field reads, the cells
    // the script did not give are empty.
    static constexpr size_t kPatternCells = 300;

private:
    using Handler = ScriptCommandOutcome (LessonMatchCommands::*)(const ScriptCommandArgs& args);
    struct Entry {
        std::string_view name;
        Handler handler;
    };
    static const Entry kEntries[];

    // A switch of the seat's rule block: the command's flag turns the bit on, or off when the
    // bit says the opposite of the command's name.
    struct RuleFlagEntry {
        std::string_view name;
        uint32_t bit;
        bool setWhenOn;
    };
    static const RuleFlagEntry kRuleFlags[];
    // A key the script presses for the seat: the operation bits its piece takes next.
    struct KeyPressEntry {
        std::string_view name;
        uint16_t bits;
    };
    static const KeyPressEntry kKeyPresses[];

    // The seat's rules.
    ScriptCommandOutcome SetGameKind(const ScriptCommandArgs& args);
    ScriptCommandOutcome SetRuleFlag(const RuleFlagEntry& flag, const ScriptCommandArgs& args);
    ScriptCommandOutcome SetRate(const ScriptCommandArgs& args);
    ScriptCommandOutcome SetMargin(const ScriptCommandArgs& args);
    ScriptCommandOutcome SetChainLimit(const ScriptCommandArgs& args);
    // The seat's rule block, changed by `change` and handed back whole.
    template <typename Change>
    void ChangeRules(Change change);

    // The script's key presses.
    ScriptCommandOutcome PressKey(const KeyPressEntry& key);
    ScriptCommandOutcome PressFall(const ScriptCommandArgs& args);
    void PressOperation(uint16_t bits);

    // Field content and turns.
    ScriptCommandOutcome LoadField(const ScriptCommandArgs& args);
    ScriptCommandOutcome DropField(const ScriptCommandArgs& args);
    ScriptCommandOutcome DropFieldOfSize(const ScriptCommandArgs& args);
    ScriptCommandOutcome WaitFallField(const ScriptCommandArgs& args);
    ScriptCommandOutcome BreakField(const ScriptCommandArgs& args);
    ScriptCommandOutcome UpdateField(const ScriptCommandArgs& args);
    ScriptCommandOutcome SetTurnHold(const ScriptCommandArgs& args);
    ScriptCommandOutcome NextTurn(const ScriptCommandArgs& args);
    ScriptCommandOutcome WaitTurnEnd(const ScriptCommandArgs& args);
    ScriptCommandOutcome SetFallLevel(const ScriptCommandArgs& args);
    ScriptCommandOutcome DisableChainSeed(const ScriptCommandArgs& args);
    ScriptCommandOutcome SetChainVoice(const ScriptCommandArgs& args);

    // The next queue.
    ScriptCommandOutcome SetColorCount(const ScriptCommandArgs& args);
    ScriptCommandOutcome RestoreNext(const ScriptCommandArgs& args);
    ScriptCommandOutcome SetColorList(const ScriptCommandArgs& args);
    ScriptCommandOutcome SetShapeList(const ScriptCommandArgs& args);
    ScriptCommandOutcome GetPatternPosition(const ScriptCommandArgs& args);

    // Counters.
    ScriptCommandOutcome GetAllClearCount(const ScriptCommandArgs& args);
    ScriptCommandOutcome GetChainCounter(const ScriptCommandArgs& args);
    ScriptCommandOutcome GetBackToBack(const ScriptCommandArgs& args);
    ScriptCommandOutcome GetSpinLines(const ScriptCommandArgs& args);
    ScriptCommandOutcome GetErasedColours(const ScriptCommandArgs& args);
    ScriptCommandOutcome GetColourTotal(const ScriptCommandArgs& args);
    ScriptCommandOutcome GetCellsOfKind(const ScriptCommandArgs& args);
    ScriptCommandOutcome GetScore(const ScriptCommandArgs& args);
    ScriptCommandOutcome GetTurnScore(const ScriptCommandArgs& args);
    ScriptCommandOutcome GetOjamaRemain(const ScriptCommandArgs& args);
    ScriptCommandOutcome CheckFail(const ScriptCommandArgs& args);

    // Fever rules.
    ScriptCommandOutcome SetFever(const ScriptCommandArgs& args);
    ScriptCommandOutcome SetFeverCount(const ScriptCommandArgs& args);
    ScriptCommandOutcome SetFeverCorrection(const ScriptCommandArgs& args);
    ScriptCommandOutcome StopFeverTimer(const ScriptCommandArgs& args);
    ScriptCommandOutcome SpendFeverTime(const ScriptCommandArgs& args);

    // Garbage, the player and its parts.
    ScriptCommandOutcome ReserveOjama(const ScriptCommandArgs& args);
    ScriptCommandOutcome ReadyQuickTurn(const ScriptCommandArgs& args);
    ScriptCommandOutcome SelectSeed(const ScriptCommandArgs& args);
    ScriptCommandOutcome DropSeed(const ScriptCommandArgs& args);
    ScriptCommandOutcome SetPause(const ScriptCommandArgs& args);
    ScriptCommandOutcome SetKeyMask(const ScriptCommandArgs& args);

    // The skill battle.
    ScriptCommandOutcome SetSkills(const ScriptCommandArgs& args);
    ScriptCommandOutcome SetItemCards(const ScriptCommandArgs& args);
    ScriptCommandOutcome DealDamage(const ScriptCommandArgs& args);
    ScriptCommandOutcome ActivateSkill(const ScriptCommandArgs& args);

    // Commands with no effect on this match (see the table).
    ScriptCommandOutcome Nothing(const ScriptCommandArgs& args);

    [[nodiscard]] bool IsFeverKind() const;
    [[nodiscard]] bool IsSkillBattleLesson() const;

    Gumo::P2P::HeadlessMatch* match_;
    LessonPlayState lesson_;
    Gumo::Manager* manager_ = nullptr;
    Gumo::Player::GumoPlayerBase* player_ = nullptr;
    Gumo::Field::GumoFieldBase* field_ = nullptr;
    Gumo::Next::IBase* next_ = nullptr;
    Gumo::Score::IBase* score_ = nullptr;
};

}  // namespace Academy
