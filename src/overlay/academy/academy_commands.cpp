#include "src/overlay/academy/academy_commands.h"

#include <algorithm>
#include <array>
#include <utility>

#include "src/overlay/academy/gumo_academy.h"

namespace Academy {

namespace {

constexpr std::string_view kAcademyGuideOn = "act_on";
constexpr int32_t kArrowExScaleX = 6;
constexpr int32_t kArrowExScreenHeight = 1080;
constexpr int32_t kArrowExScriptHeight = 240;

// The key commands: the button the director animates and the direction or click guide.
struct AcademyKeyCommand {
    std::string_view name;
    int32_t button;
    enum class Guide : uint8_t { Direction, Click, Wheel } guide;
    int32_t index;
};
constexpr std::array<AcademyKeyCommand, 7> kAcademyKeyCommands = {{
    {"SetKeyU", 0, AcademyKeyCommand::Guide::Direction, 2},
    {"SetKeyD", 1, AcademyKeyCommand::Guide::Direction, 3},
    {"SetKeyL", 2, AcademyKeyCommand::Guide::Direction, 1},
    {"SetKeyR", 3, AcademyKeyCommand::Guide::Direction, 0},
    {"SetTurnRight", 4, AcademyKeyCommand::Guide::Click, 1},
    {"SetTurnLeft", 5, AcademyKeyCommand::Guide::Click, 0},
    {"SetHold", 8, AcademyKeyCommand::Guide::Wheel, 0},
}};

// Button layers of the in-match display by command.
constexpr std::array<std::pair<std::string_view, int32_t>, 4> kAcademyButtonLayers = {{
    {"AnimateRightButton", 0}, {"AnimateBottomButton", 1}, {"AnimateLeftButton", 2}, {"AnimateTopButton", 3},
}};

// Commands that change nothing in a lesson, which has no stock or seed-area display.
constexpr std::array<std::string_view, 5> kAcademyNoEffect = {
    "SetEnableStockDisp", "SetStockGumoNum", "SetTaneFlagFieldGumo", "SetVisibleTaneArea", "ClearText",
};

int32_t AcademyIntArg(const ScriptCommandArgs& args, size_t index) {
    return index < args.ints.size() ? args.ints[index] : 0;
}

std::string_view AcademyWordArg(const ScriptCommandArgs& args) {
    return args.words.empty() ? std::string_view{} : std::string_view{args.words[0]};
}

template <typename Cells>
Cells AcademyCellsArg(const ScriptCommandArgs& args) {
    Cells cells{};
    for (size_t i = 0; i < cells.size() && i < args.ints.size(); ++i) {
        cells[i] = static_cast<typename Cells::value_type>(args.ints[i]);
    }
    return cells;
}

}  // namespace

bool AcademyCommands::TakesArguments(std::string_view name) {
    return next_ == nullptr || next_->TakesArguments(name);
}

ScriptCommandOutcome AcademyCommands::PassOn(std::string_view name, const ScriptCommandArgs& args,
                                             ScriptFlow ownFlow) {
    if (next_ != nullptr) return next_->RunCommand(name, args);
    return {ownFlow, 0};
}

ScriptCommandOutcome AcademyCommands::RunCommand(std::string_view name, const ScriptCommandArgs& args) {
    ScriptCommandOutcome outcome;
    if (RunDirectorCommand(name, args, outcome)) return outcome;
    bool shared = false;
    if (!RunSharedCommand(name, args, shared)) return {ScriptFlow::Retry, 0};
    const bool pressesKeys = name.starts_with("SetKey") || name.starts_with("SetTurn") || name == "SetHold" ||
                             name == "ActivateSkill";
    if (shared) return PassOn(name, args, pressesKeys ? ScriptFlow::NextFrame : ScriptFlow::Continue);
    if (next_ != nullptr) return next_->RunCommand(name, args);
    return {};
}

bool AcademyCommands::RunDirectorCommand(std::string_view name, const ScriptCommandArgs& args,
                                         ScriptCommandOutcome& outcome) {
    outcome = {};
    if (std::find(kAcademyNoEffect.begin(), kAcademyNoEffect.end(), name) != kAcademyNoEffect.end()) return true;
    for (const auto& [command, layer] : kAcademyButtonLayers) {
        if (name != command) continue;
        academy_.PlayButtonAnimation(layer, AcademyWordArg(args));
        return true;
    }
    if (name == "SetText") {
        academy_.SetText(AcademyWordArg(args));
    } else if (name == "WaitText") {
        if (!academy_.IsTextClosed()) outcome.flow = ScriptFlow::Retry;
    } else if (name == "FadeIn" || name == "FadeOut") {
        const auto frames = static_cast<uint16_t>(std::clamp(AcademyIntArg(args, 0), 0, int32_t{UINT16_MAX}));
        name == "FadeIn" ? academy_.FadeIn(frames) : academy_.FadeOut(frames);
    } else if (name == "SetTryFrame") {
        academy_.SetTryFrame(AcademyCellsArg<std::array<uint8_t, kBlobGuideCells>>(args));
    } else if (name == "SetTryGuide") {
        academy_.SetTryGuide(AcademyCellsArg<cGuideMark::BlobCells>(args));
    } else if (name == "SetKlotanTryGuide") {
        academy_.SetKlotanTryGuide(AcademyCellsArg<cGuideMark::BlockCells>(args));
    } else if (name == "AddKlotanTryGuide") {
        academy_.AddKlotanTryGuide(AcademyCellsArg<cGuideMark::BlockCells>(args));
    } else if (name == "DrawNextGuideField") {
        academy_.NextGuidePattern();
    } else if (name == "StoreFieldGumo") {
        academy_.StoreFieldGumo();
    } else if (name == "CheckGuideSames") {
        outcome.value = academy_.CheckGuideSames();
    } else if (name == "CheckFrameSames") {
        outcome.value = academy_.CheckFrameSames() ? 1 : 0;
    } else if (name == "GetTaneGumoEraseFlag") {
        outcome.value = 0;
    } else if (name == "SetGuideText") {
        academy_.SetGuideText();
    } else if (name == "ClearGuideText") {
        academy_.ClearGuideText();
    } else if (name == "SetGuideTextColorBigGumo") {
        // The list reads as its count, then the values.
        academy_.SetGuideTextColors(args.ints.empty() ? std::vector<int32_t>{}
                                                      : std::vector<int32_t>(args.ints.begin() + 1, args.ints.end()));
    } else if (name == "SetArrow") {
        academy_.SetArrow(AcademyIntArg(args, 0), AcademyIntArg(args, 1), AcademyIntArg(args, 2));
    } else if (name == "SetArrowEx") {
        const int32_t side = AcademyIntArg(args, 3);
        if (side == 1 || side == -1) {
            academy_.SetArrowAt(static_cast<float>(AcademyIntArg(args, 0) * kArrowExScaleX),
                                static_cast<float>(AcademyIntArg(args, 1) * kArrowExScreenHeight / kArrowExScriptHeight),
                                AcademyIntArg(args, 2));
        }
    } else if (name == "ClearArrow") {
        academy_.ClearArrows();
    } else {
        return false;
    }
    return true;
}

bool AcademyCommands::RunSharedCommand(std::string_view name, const ScriptCommandArgs& args, bool& shared) {
    shared = true;
    for (const AcademyKeyCommand& key : kAcademyKeyCommands) {
        if (name != key.name) continue;
        if (!academy_.AnimateKeyButton(key.button)) return false;
        switch (key.guide) {
            case AcademyKeyCommand::Guide::Direction: academy_.ShowDirectionGuide(key.index, kAcademyGuideOn); break;
            case AcademyKeyCommand::Guide::Click: academy_.ShowClickGuide(key.index, kAcademyGuideOn); break;
            case AcademyKeyCommand::Guide::Wheel: academy_.ShowWheelGuide(kAcademyGuideOn); break;
        }
        return true;
    }
    if (name == "SetFallGumo") {
        academy_.ShowDirectionGuide(3, kAcademyGuideOn);
    } else if (name == "ActivateSkill") {
        switch (AcademyIntArg(args, 0)) {
            case 0: academy_.ShowClickGuide(3, kAcademyGuideOn); break;
            case 1: academy_.ShowClickGuide(2, kAcademyGuideOn); break;
            case 2: academy_.PlayGuideOn(kAcademyGuideOn); break;
            default: return false;
        }
    } else if (name == "SetClearIf" || name == "SetFailIf") {
        academy_.SetCleared(name == "SetClearIf");
    } else if (name == "ExitTutorial") {
        academy_.ExitTutorial();
    } else {
        shared = false;
    }
    return true;
}

}  // namespace Academy
