#pragma once
#include "src/overlay/adventure/adventure_stage.h"
#include "src/script/script_host.h"

namespace app::adventure {

// The story session's script commands: SetAreaID writes the area byte, SetStageData fills the
// first empty stage record of the loaded chapter. Other commands are passed to the next
// target (the dialogue scene's), when there is one.
class AdventureSessionCommands : public ScriptCommandTarget {
public:
    explicit AdventureSessionCommands(AdventureBook& book, ScriptCommandTarget* next = nullptr)
        : book_(book), next_(next) {}

    bool TakesArguments(std::string_view name) override;
    ScriptCommandOutcome RunCommand(std::string_view name, const ScriptCommandArgs& args) override;

private:
    [[nodiscard]] AdventureStage* FirstFreeStage() const;
    void FillStage(AdventureStage& stage, const ScriptCommandArgs& args);

    AdventureBook& book_;
    ScriptCommandTarget* next_;
};

}  // namespace app::adventure
