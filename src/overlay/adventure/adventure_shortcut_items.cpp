#include "src/overlay/adventure/adventure_shortcut_items.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "src/game/param/adventure_common_param.h"

namespace app::adventure {
namespace {

using Shortcut = app::ui::UIAdventureShortcut;

constexpr int32_t kShortcutAreaSlots[] = {0, 1, 2, 4, 3, 5};
constexpr int32_t kShortcutChapterBeforeHidden = 7;
constexpr int32_t kShortcutHiddenChapter = 9;
constexpr int32_t kShortcutExtraType = 3;
constexpr int32_t kShortcutSkillBattleKind = 4;

// The largest stage number among the chapter's normal stages; 0 without one.
int32_t ShortcutLastNormalStage(const AdventureBook& book, int32_t chapter) {
    if (book.common == nullptr || chapter < 1 || chapter > kChapterCount) return 0;
    int32_t last = 0;
    for (const auto& stage : book.common->chapterParam[chapter - 1].stageParam) {
        if (stage.stageNo != 0 && stage.stageType == 0) last = std::max<int32_t>(last, stage.stageNo);
    }
    return last;
}

Shortcut::Panel ShortcutPanelOf(AdventureBook& book, int32_t chapter, const AdventureStage& stage, uint16_t flags) {
    Shortcut::Panel panel;
    (void)FormatScenarioTitleKey(&panel.chapterNameKey, chapter, 0, stage.stageType);
    std::string label;
    (void)FormatStageLabel(&label, stage.stageNo, stage.stageType, false, false);
    panel.stageLabel = (stage.stageType == kShortcutExtraType ? std::string("EX") : std::to_string(chapter)) + "-" + label;
    panel.ruleKey = GetModeNameKey(stage.gameKind);
    panel.areaKey = GetAreaNameKey(GetStageArea(book, chapter));
    char rival[32];
    std::snprintf(rival, sizeof(rival), "chara_name_%02d", stage.comChara);
    panel.rivalKey = rival;
    panel.recordLabelKey = GetBestRecordLabelKey(stage.rankType);
    if ((flags & kProgressCleared) != 0) {
        FormatStageBestRecord(&panel.record, book, chapter, stage.stageNo, stage.stageType);
    } else {
        panel.record = "-";
    }
    panel.stars = (flags & kProgressBestRankMask) >> 1;
    panel.fourthStar = (flags & kProgressFourthStarAvailable) != 0;
    panel.fourthStarEarned = (flags & kProgressFourthStarEarned) != 0;
    return panel;
}

}  // namespace

int32_t GetAreaSlot(int32_t area) {
    return area >= 0 && area < static_cast<int32_t>(std::size(kShortcutAreaSlots)) ? kShortcutAreaSlots[area] : 0;
}

int32_t GetStageArea(const AdventureBook& book, int32_t chapter) {
    if (book.common == nullptr || chapter < 1 || chapter > kChapterCount) return 0;
    return std::max<int32_t>(book.common->chapterParam[chapter - 1].areaId, 0);
}

std::vector<Shortcut::Item> BuildShortcutItems(AdventureBook& book) {
    std::vector<Shortcut::Item> items(Shortcut::kItemCount);
    if (book.session == nullptr || book.progress == nullptr) return items;
    const StageNumbers before = GetCurrentStageNumbers(book);
    const int32_t lastOfSeven = ShortcutLastNormalStage(book, kShortcutChapterBeforeHidden);
    const bool sevenCleared = lastOfSeven != 0 && IsStageCleared(book, kShortcutChapterBeforeHidden, lastOfSeven, 0);
    for (int32_t chapter = 1; chapter <= kShortcutHiddenChapter; ++chapter) {
        if (!LoadChapter(book, chapter)) continue;
        for (int32_t slot = 0; slot < kSlotsPerChapter; ++slot) {
            const int32_t index = Shortcut::ItemOf(chapter, slot);
            if (index < 0) continue;
            const AdventureStage stage = book.session->stages[slot];
            if (stage.stageNo == 0) continue;
            const uint16_t flags = book.progress[GetProgressIndexOf(chapter, slot)].flags;
            if ((flags & kProgressInData) == 0) continue;
            Shortcut::Item& item = items[static_cast<size_t>(index)];
            item.chapterText = stage.stageType == kShortcutExtraType ? "EX" : std::to_string(chapter);
            (void)FormatStageLabel(&item.stageText, stage.stageNo, stage.stageType, false, false);
            item.areaSlot = GetAreaSlot(GetStageArea(book, chapter));
            item.ruleIcon = stage.gameKind == kShortcutSkillBattleKind ? (stage.playerBattleMode != 0 ? 1 : 0)
                                                                        : GetRuleIconKind(stage.gameKind);
            item.panel = ShortcutPanelOf(book, chapter, stage, flags);
            item.stars = item.panel.stars;
            item.fourthStar = item.panel.fourthStar;
            item.fourthStarEarned = item.panel.fourthStarEarned;
            const bool opened = (flags & kProgressOpened) != 0;
            item.state = opened ? Shortcut::ItemState::kOpen : Shortcut::ItemState::kDisabled;
            item.isNew = opened && (flags & kProgressCleared) == 0 && (flags & kProgressChosen) == 0;
            if (chapter == kShortcutHiddenChapter && !sevenCleared) item.state = Shortcut::ItemState::kHidden;
        }
    }
    // The session's loaded chapter is the current stage's again.
    if (before.chapter >= 1 && before.chapter <= kChapterCount) (void)LoadChapter(book, before.chapter);
    return items;
}

int32_t FindShortcutStartItem(AdventureBook& book) {
    const StageNumbers current = GetCurrentStageNumbers(book);
    return Shortcut::ItemOf(current.chapter, FindStageIndex(book, current.chapter, current.stageNo, current.stageType));
}

bool ChooseShortcutItem(AdventureBook& book, int32_t item) {
    const int32_t chapter = Shortcut::ChapterOfItem(item);
    if (chapter == 0 || book.session == nullptr || !LoadChapter(book, chapter)) return false;
    const AdventureStage& stage = book.session->stages[Shortcut::SlotOfItem(item)];
    if (stage.stageNo == 0) return false;
    SetCurrentStage(book, chapter, stage.stageNo, stage.stageType);
    return true;
}

}  // namespace app::adventure
