#pragma once
#include <string_view>

#include "src/script/script_host.h"

namespace Academy {

class GumoAcademy;

// The lesson script's commands as the lesson director answers them: texts, fades, the
// verdict, the guide displays, the key guides and the arrows. A command that also acts on
// the match (the verdict's report, the end of the lesson, the key presses) then goes on to
// the next target, the match's; every other command goes there alone.
class AcademyCommands : public ScriptCommandTarget {
public:
    explicit AcademyCommands(GumoAcademy& academy, ScriptCommandTarget* next = nullptr)
        : academy_(academy), next_(next) {}

    bool TakesArguments(std::string_view name) override;
    ScriptCommandOutcome RunCommand(std::string_view name, const ScriptCommandArgs& args) override;

private:
    // Handled here alone; false when the command is not the director's.
    bool RunDirectorCommand(std::string_view name, const ScriptCommandArgs& args, ScriptCommandOutcome& outcome);
    // The director's part of a command the match answers too; false to hold the command back
    // (it is then retried next frame without reaching the match).
    bool RunSharedCommand(std::string_view name, const ScriptCommandArgs& args, bool& shared);
    ScriptCommandOutcome PassOn(std::string_view name, const ScriptCommandArgs& args, ScriptFlow ownFlow);

    GumoAcademy& academy_;
    ScriptCommandTarget* next_;
};

}  // namespace Academy
