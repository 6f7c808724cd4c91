#include "src/overlay/academy/lesson_match_counters.h"

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/klotan/field/klotan_field_classic.h"
#include "src/game/klotan/operate/klotan_operate.h"
#include "src/game/match/operate/gumo_operate_base.h"

namespace Academy {
namespace {

// The lesson rule kinds the match counters answer by: the family of the lesson state.
constexpr uint8_t kLessonRulesBlob = 0;
constexpr uint8_t kLessonRulesFourBlock = 2;
constexpr uint8_t kLessonRulesSkillBattle = 3;
// The skill-battle lesson that plays the four-block rules.
constexpr uint8_t kSkillBattleFourBlockLesson = 1;
constexpr int32_t kLessonNoCount = -1;

const Klotan::Field::KlotanFieldClassic* LessonFourBlockField(const Gumo::Player::GumoPlayerBase* player) {
    return player != nullptr ? dynamic_cast<const Klotan::Field::KlotanFieldClassic*>(player->GetField()) : nullptr;
}

// The chain a script judges: the blob field's chain count, or the four-block combo count.
int32_t LessonChainCount(const Gumo::Player::GumoPlayerBase* player, const LessonPlayState& lesson) {
    const bool skill = lesson.family == kLessonRulesSkillBattle;
    const bool blob = lesson.family == kLessonRulesBlob || (skill && lesson.lessonType != kSkillBattleFourBlockLesson);
    const bool fourBlock = lesson.family == kLessonRulesFourBlock || (skill && lesson.lessonType == kSkillBattleFourBlockLesson);
    if (blob) return player != nullptr && player->GetField() != nullptr ? player->GetField()->GetChainCount() : 0;
    if (fourBlock) {
        const Klotan::Field::KlotanFieldClassic* field = LessonFourBlockField(player);
        return field != nullptr ? field->GetComboCount() : 0;
    }
    return kLessonNoCount;
}

// What the player has cleared: blobs popped in the blob rules, lines in the four-block rules.
int32_t LessonErasedCount(const Gumo::Player::GumoPlayerBase* player, uint8_t family) {
    if (family == kLessonRulesBlob) {
        return player != nullptr && player->GetScore() != nullptr ? player->GetScore()->GetTotalErased() : 0;
    }
    if (family == kLessonRulesFourBlock) {
        const Klotan::Field::KlotanFieldClassic* field = LessonFourBlockField(player);
        return field != nullptr ? field->GetTotalLines() : 0;
    }
    return kLessonNoCount;
}

// The pieces the player has been dealt so far, by the operate object of its rules.
int32_t LessonPiecesUsed(const Gumo::Player::GumoPlayerBase* player) {
    const Gumo::Operate::IOperate* operate = player != nullptr ? player->GetOperate() : nullptr;
    if (const auto* blob = dynamic_cast<const Gumo::Operate::GumoOperateBase*>(operate)) {
        return static_cast<int32_t>(blob->GetPieceCount());
    }
    if (const auto* fourBlock = dynamic_cast<const Klotan::Operate::Base*>(operate)) {
        return static_cast<int32_t>(fourBlock->GetPieceCounter());
    }
    return 0;
}

}  // namespace

bool AnswerLessonCounter(std::string_view command, const Gumo::Player::GumoPlayerBase* player,
                         const LessonPlayState& lesson, int32_t* value) {
    if (command == "GetChainCount") {
        *value = LessonChainCount(player, lesson);
    } else if (command == "GetEraseNum") {
        *value = LessonErasedCount(player, lesson.family);
    } else if (command == "GetUsedGumoSet") {
        *value = LessonPiecesUsed(player) + 1;
    } else {
        return false;
    }
    return true;
}

}  // namespace Academy
