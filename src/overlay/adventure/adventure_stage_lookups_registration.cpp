#include "src/overlay/adventure/adventure_stage_lookups_registration.h"

#include <iterator>

#include "src/overlay/adventure/adventure_stage.h"
#include "src/overlay/adventure/primary_adventure_book.h"
#include "src/ui/gamesetting/adventure_stage_lookups.h"

namespace app::adventure {
namespace {

// The stage being played, read from the program's story records (its chapter is loaded when
// the session holds another one).
app::ui::AdventureStageView CurrentStageForSettings() {
    PrimaryAdventureBook primary;
    AdventureBook& book = primary.Book();
    app::ui::AdventureStageView view;
    if (book.session == nullptr) return view;
    const StageNumbers numbers = GetCurrentStageNumbers(book);
    view.chapter = numbers.chapter;
    view.stageNo = numbers.stageNo;
    view.stageType = numbers.stageType;
    if (book.common == nullptr) return view;
    const AdventureStage& stage = GetCurrentStage(book);
    if (stage.stageNo == 0) return view;
    view.hasRecord = true;
    view.rankType = stage.rankType;
    for (size_t row = 0; row < std::size(view.clearNorma); ++row) view.clearNorma[row] = stage.clearNorma[row];
    return view;
}

constexpr app::ui::AdventureStageLookups kSettingsStageLookups{&CurrentStageForSettings, &FormatClearCondition,
                                                               &GetModeNameKey};

}  // namespace

void RegisterAdventureStageLookups() { app::ui::SetAdventureStageLookups(&kSettingsStageLookups); }

}  // namespace app::adventure
