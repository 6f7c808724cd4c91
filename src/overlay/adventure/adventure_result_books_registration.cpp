#include "src/overlay/adventure/adventure_result_books_registration.h"

#include <cstring>

#include "src/game/state/game_state.h"
#include "src/overlay/adventure/adventure_stage.h"
#include "src/overlay/adventure/primary_adventure_book.h"
#include "src/ui/gumo2pwindialogue/story_result_books.h"

namespace app::adventure {
namespace {

// The automatic difficulty's switch (bit 0 of the options' byte 8) and its value, a float in
// the story's progress block (offset 2592 of the block at 424 of the main record).
constexpr size_t kResultBooksAdjustOptionByte = 8;
constexpr uint8_t kResultBooksAdjustOptionBit = 1u << 0;
constexpr size_t kResultBooksAdjustValueOffset = 424 + 2592;
// The best record of a progress entry: a little-endian u32 at byte 4 of the 16-byte entry.
constexpr size_t kResultBooksBestOffset = 4;

uint32_t ReadEntryBest(const AdventureStageRecord& entry) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&entry) + kResultBooksBestOffset;
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

void WriteEntryBest(AdventureStageRecord& entry, uint32_t best) {
    auto* bytes = reinterpret_cast<uint8_t*>(&entry) + kResultBooksBestOffset;
    for (size_t i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(best >> (8 * i));
}

uint8_t* AdjustValueBytes() {
    SaveMainBlock* save = GetPrimarySaveMain();
    return save != nullptr ? reinterpret_cast<uint8_t*>(save) + kResultBooksAdjustValueOffset : nullptr;
}

bool IsAdjustOptionOn() {
    const uint8_t* options = GetSaveOptionsBlock();
    return options != nullptr && (options[kResultBooksAdjustOptionByte] & kResultBooksAdjustOptionBit) != 0;
}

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
        const AdventureStageRecord& entry = GetCurrentStageProgress(book);
        session->progress.flags = entry.flags;
        session->progress.best = ReadEntryBest(entry);
    }
    session->stars = book.session->lastRank;
    session->won = book.session->lastOutcome;
    session->chapterNo = numbers.chapter;
    session->autoAdjust = IsAdjustOptionOn();
    if (const uint8_t* value = AdjustValueBytes()) std::memcpy(&session->adjustValue, value, sizeof(float));
    return true;
}

void KeepResultBooks(const adventure::AdventureSession& session) {
    PrimaryAdventureBook primary;
    AdventureBook& book = primary.Book();
    if (book.session == nullptr) return;
    book.session->lastRank = session.stars;
    book.session->lastOutcome = session.won;
    if (session.hasProgress && book.progress != nullptr) {
        AdventureStageRecord& entry = GetCurrentStageProgress(book);
        entry.flags = session.progress.flags;
        WriteEntryBest(entry, session.progress.best);
    }
    if (uint8_t* value = AdjustValueBytes(); value != nullptr && session.autoAdjust) {
        std::memcpy(value, &session.adjustValue, sizeof(float));
    }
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
