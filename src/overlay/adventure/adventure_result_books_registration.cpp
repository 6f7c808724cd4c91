#include "src/overlay/adventure/adventure_result_books_registration.h"

#include "src/game/state/game_state.h"
#include "src/overlay/adventure/adventure_com_adjust.h"
#include "src/overlay/adventure/adventure_stage.h"
#include "src/overlay/adventure/primary_adventure_book.h"
#include "src/ui/gumo2pwindialogue/story_result_books.h"

namespace app::adventure {
namespace {

// The stage being played as the dialogue rates it: its name bytes, the game kind (a score stage
// of any kind but 0 rates the plain score), the opponent, what it is ranked by and the
// thresholds of its four clear ranks.
adventure::StageRecord ResultStageOf(const AdventureStage& stage) {
    adventure::StageRecord record;
    record.number = stage.stageNo;
    record.kind = stage.stageType;
    record.plainScore = stage.gameKind;
    record.opponent = stage.comChara;
    record.clearKind = stage.rankType;
    for (size_t rank = 0; rank < record.thresholds.size(); ++rank) {
        record.thresholds[rank] = static_cast<uint32_t>(stage.clearNorma[rank]);
    }
    return record;
}

bool OpenResultBooks(adventure::AdventureSession* session) {
    if (session == nullptr) return false;
    PrimaryAdventureBook primary;
    AdventureBook& book = primary.Book();
    if (book.session == nullptr) return false;
    const StageNumbers numbers = GetCurrentStageNumbers(book);
    if (numbers.chapter < 1 || numbers.chapter > kChapterCount) return false;
    const AdventureStage& stage = GetCurrentStage(book);
    if (stage.stageNo == 0) return false;
    *session = adventure::AdventureSession{};
    session->stage = ResultStageOf(stage);
    session->hasProgress = book.progress != nullptr;
    if (session->hasProgress) {
        const AdventureStageProgress& entry = GetCurrentStageProgress(book);
        session->progress.flags = entry.flags;
        session->progress.best = GetStageBest(entry);
    }
    session->stars = book.session->lastRank;
    session->won = book.session->lastOutcome;
    session->chapterNo = numbers.chapter;
    session->autoAdjust = IsSavedComAdjustOptionOn();
    (void)ReadSavedComAdjustValue(&session->adjustValue);
    return true;
}

void KeepResultBooks(const adventure::AdventureSession& session) {
    PrimaryAdventureBook primary;
    AdventureBook& book = primary.Book();
    if (book.session == nullptr) return;
    book.session->lastRank = session.stars;
    book.session->lastOutcome = session.won;
    if (session.hasProgress && book.progress != nullptr) {
        AdventureStageProgress& entry = GetCurrentStageProgress(book);
        entry.flags = session.progress.flags;
        SetStageBest(entry, session.progress.best);
    }
    if (session.autoAdjust) WriteSavedComAdjustValue(session.adjustValue);
}

// A result that closes may complete the chapter: every stage cleared with three stars offers
// each of them a fourth.
void UnlockAfterResult(int32_t chapter) {
    if (chapter < 1 || chapter > kChapterCount) return;
    PrimaryAdventureBook primary;
    UpdateChapterFourthStar(primary.Book(), chapter);
}

constexpr app::ui::StoryResultBooks kAdventureResultBooks{&OpenResultBooks, &KeepResultBooks, &UnlockAfterResult};

}  // namespace

void RegisterAdventureResultBooks() { app::ui::SetStoryResultBooks(&kAdventureResultBooks); }

}  // namespace app::adventure
