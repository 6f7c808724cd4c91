#include <cstddef>
#include <cstdint>

#include "src/game/state/game_state.h"
#include "src/game/match/main/gumo_main.h"
#include "src/game/match/replay/replay_header.h"
#include "src/game/state/save_blocks.h"
#include "src/game/state/story_stage_layout.h"
#include "src/system/save/ext_save_data_utility.h"

namespace Gumo::Main {
namespace {

// The stages a player can choose; the fixed scenes below lie among them.
constexpr int32_t kFirstSelectableStage = 3;
constexpr int32_t kLastSelectableStage = 44;
constexpr int32_t kDemonstrationStage = 30;
constexpr int32_t kPlayContext4Stage = 27;

constexpr int32_t kPlayContextDemonstration = 3;
constexpr int32_t kPlayContext4 = 4;
constexpr int32_t kPlayContextAdventure = 8;
constexpr int32_t kNoStage = -1;

constexpr uint8_t kRandomStageBit = 0x01;

bool IsSelectableStage(int32_t stage) {
    return stage >= kFirstSelectableStage && stage <= kLastSelectableStage;
}

// The stage kept in the header of the replay being viewed; none when the store holds none.
int32_t StageOfViewedReplay() {
    const ExtSaveDataUtility* store = ExtSaveDataUtility::GetInstance();
    const uint8_t* replay = store != nullptr ? store->GetLoadedReplay() : nullptr;
    if (replay == nullptr) return kNoStage;
    return replay[offsetof(Replay::Header, stageBackground)];
}

// The background the story stage being played opens its match on; none when no stage is
// being played or it names none.
int32_t StoryStageBackground() {
    const uint8_t* stage = GetCurrentAdventureStage();
    if (stage == nullptr || stage[StoryStageLayout::kMatchBackground] == 0) return kNoStage;
    return stage[StoryStageLayout::kMatchBackground];
}

int32_t RandomListStage(const RandomValueList* stageList) {
    const uint32_t stage = PickRandomListValue(stageList);
    return stage <= static_cast<uint32_t>(kLastSelectableStage) ? static_cast<int32_t>(stage)
                                                                 : kNoStage;
}

// The game kind's saved choice. A one-shot pick is used once; a remembered stage that is no
// longer selectable is replaced by the default, so that the next match finds a sound one.
int32_t SavedStage(GameKindSelection* selection, const RandomValueList* stageList,
                   int32_t gameKind) {
    if (selection == nullptr) return GameKindToDefaultStage(gameKind);
    if ((selection->stageChoice & kRandomStageBit) != 0) {
        const auto pending = static_cast<int16_t>(selection->chosenStage);
        if (pending >= 0) {
            selection->chosenStage = GameKindSelection::kNone;
            return pending;
        }
        return RandomListStage(stageList);
    }
    if (IsSelectableStage(selection->defaultStage)) return selection->defaultStage;
    const int32_t stage = GameKindToDefaultStage(gameKind);
    selection->defaultStage = static_cast<uint16_t>(stage);
    return stage;
}

}  // namespace

void Base::ChooseStage(const RandomValueList* stageList) {
    GameState::MatchSettings& settings = *GetGameState();
    int32_t stage = kNoStage;
    if (settings.playContext == kPlayContext4) {
        stage = kPlayContext4Stage;
    } else if (settings.playContext == kPlayContextDemonstration) {
        stage = kDemonstrationStage;
    } else if (IsReplayViewing()) {
        stage = StageOfViewedReplay();
    } else if (settings.playContext == kPlayContextAdventure) {
        stage = StoryStageBackground();
    } else {
        stage = SavedStage(GetGameKindSelection(), stageList, settings.gameKind);
    }
    if (!IsSelectableStage(stage)) stage = GameKindToDefaultStage(settings.gameKind);
    settings.stageId = static_cast<uint8_t>(stage);
}

}  // namespace Gumo::Main
