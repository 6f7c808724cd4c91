#include "src/overlay/adventure/adventure_manzai_mode.h"

#include <cstring>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/gametemp/system/goc_child_task.h"
#include "src/overlay/adventure/adventure_com_adjust.h"
#include "src/overlay/adventure/adventure_messages.h"
#include "src/overlay/adventure/adventure_stage_start.h"
#include "src/overlay/adventure/manzai.h"
#include "src/overlay/adventure/primary_adventure_book.h"

namespace app::adventure {
namespace {

constexpr uint8_t kDemoStage = 0;
constexpr uint8_t kDemoOpening = 1;
constexpr uint8_t kDemoEnding = 2;
constexpr uint32_t kSceneLogo = 0;
constexpr uint32_t kSceneMainMenu = 5;
constexpr uint32_t kSceneMap = 18;
constexpr uint32_t kSceneStaffRoll = 20;
constexpr uint32_t kMatchScenes[] = {7, 16, 32, 34, 35, 36};

const rk::game::GameObjectClass kManzaiModeClass("AdventureManzaiMode", sizeof(AdventureManzaiMode),
                                                 &AdventureManzaiMode::Create);

}  // namespace

rk::game::GameObject* AdventureManzaiMode::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) AdventureManzaiMode(allocator);
}

const rk::game::GameObjectClass* AdventureManzaiMode::GetStaticClass() { return &kManzaiModeClass; }

bool AdventureManzaiMode::IsMatchScene(uint32_t scene) {
    for (uint32_t match : kMatchScenes) {
        if (match == scene) return true;
    }
    return false;
}

AdventureManzaiMode::AdventureManzaiMode(qel::fnd::IAllocator* allocator)
    : GameObject(allocator), book_(std::make_unique<PrimaryAdventureBook>()) {
    // The dialogue's end message comes on the story's mode layer.
    SetLayer(kAdventureModeLayer);
    SetOwnPhaseMask(kAdventureUpdatePhase);
}

AdventureManzaiMode::~AdventureManzaiMode() { dialogue_.KillAndReset(); }

AdventureBook& AdventureManzaiMode::Book() { return book_->Book(); }

TaskBase* AdventureManzaiMode::GetDialogue() const { return dialogue_.Get(); }

void AdventureManzaiMode::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    if (IsMatchScene(SceneSequence::GetPreviousScene())) flags_ |= kFlagAfterMatch;
    // A scene the gallery plays shows both its parts and goes back to the menus.
    if (const AdventureSessionHead* session = Book().session; session != nullptr && session->galleryPlayback != 0) {
        flags_ |= kFlagGalleryView;
    }
}

void AdventureManzaiMode::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) { Step(); }

bool AdventureManzaiMode::ProcessMessage(rk::fnd::Message& message) {
    if (message.GetId() == MsgAdventureManzaiManzaiFinished::kId) {
        flags_ |= kFlagDialogueFinished;
        return true;
    }
    return rk::game::GameObject::ProcessMessage(message);
}

void AdventureManzaiMode::Enter(State state) {
    state_ = state;
    if (state == State::kStartDialogue) StartDialogue();
    if (state == State::kAfterDialogue) AfterDialogue();
}

void AdventureManzaiMode::Step() {
    switch (state_) {
        case State::kInit: Enter(State::kStartDialogue); return;
        case State::kStartDialogue: Enter(State::kWaitDialogue); return;
        case State::kWaitDialogue:
            if ((flags_ & kFlagDialogueFinished) != 0) Enter(State::kAfterDialogue);
            return;
        case State::kAfterDialogue:
            if ((flags_ & kFlagEndingNext) != 0) {
                AdventureSessionHead& session = *Book().session;
                session.demoKind = kDemoEnding;
                session.demoPart = 0;
                flags_ &= static_cast<uint8_t>(~(kFlagAfterMatch | kFlagEndingNext));
                Enter(State::kStartDialogue);
                return;
            }
            if (IsGalleryFirstPart()) {
                Book().session->demoPart = 1;
                Enter(State::kStartDialogue);
                return;
            }
            state_ = State::kIdle;
            return;
        case State::kIdle: return;
    }
}

void AdventureManzaiMode::StartDialogue() {
    AdventureSessionHead& session = *Book().session;
    if ((flags_ & kFlagGalleryView) == 0) session.demoPart = (flags_ & kFlagAfterMatch) != 0 ? 1 : 0;
    dialogue_.KillAndReset();
    TaskBase* parent = app::GOCChildTask::GetParentTask(this);
    auto* dialogue = new Script::Manzai(parent, GetManager(), Book());
    if (dialogue != nullptr) {
        dialogue_.Set(dialogue);
        (void)app::GOCChildTask::AddTaskTo(this, dialogue);
    }
    flags_ &= static_cast<uint8_t>(~kFlagDialogueFinished);
}

// A stage's first part played from the gallery: its second part follows in the same scene.
bool AdventureManzaiMode::IsGalleryFirstPart() {
    const AdventureSessionHead* session = Book().session;
    return (flags_ & kFlagGalleryView) != 0 && session != nullptr && session->demoKind == kDemoStage &&
           session->demoPart == 0;
}

// The computer's levels of the stage about to start follow the player's results while the
// option is on.
void AdventureManzaiMode::AdjustCurrentStage() {
    AdventureBook& book = Book();
    const StageNumbers numbers = GetCurrentStageNumbers(book);
    if (book.session == nullptr || numbers.chapter < 1 || numbers.chapter > kChapterCount) return;
    AdventureStage& stage = book.session->stages[FindStageIndex(book, numbers.chapter, numbers.stageNo, numbers.stageType)];
    ComAdjustState state;
    state.optionOn = IsSavedComAdjustOptionOn();
    (void)ReadSavedComAdjustValue(&state.comAdjustValue);
    state.stageCode = book.session->stageCode;
    AdjustComLevels(stage, GetCurrentStageProgress(book), book.common != nullptr ? &book.common->comAdjustParam : nullptr,
                    state);
}

void AdventureManzaiMode::AfterDialogue() {
    AdventureSessionHead& session = *Book().session;
    const bool gallery = (flags_ & kFlagGalleryView) != 0;
    switch (session.demoKind) {
        case kDemoEnding:
            if (gallery) {
                (void)SceneSequence::ChangeSceneUnwind(kSceneMainMenu);
            } else {
                SceneSequence::PushScene(kSceneLogo);
                (void)SceneSequence::ChangeSceneUnwind(kSceneStaffRoll);
            }
            return;
        case kDemoOpening: (void)SceneSequence::ChangeSceneUnwind(gallery ? kSceneMainMenu : kSceneMap); return;
        case kDemoStage: break;
        default: return;
    }
    const bool afterMatch = (flags_ & kFlagAfterMatch) != 0;
    if (afterMatch && session.stageCode == kLastStageCode && session.stageType == 0) {
        flags_ |= kFlagEndingNext;
    } else if (afterMatch) {
        (void)SceneSequence::ChangeSceneUnwind(kSceneMap);
    } else if (!gallery) {
        AdjustCurrentStage();
        StartStage(Book(), nullptr);
    } else if (session.demoPart == 1) {
        (void)SceneSequence::ChangeSceneUnwind(kSceneMainMenu);
    }
}

}  // namespace app::adventure
