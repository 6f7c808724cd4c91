#include "src/overlay/adventure/adventure_map_mode.h"

#include <algorithm>
#include <memory>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "src/game/scene_sequence.h"
#include "src/game/state/dev_text_manager.h"
#include "src/game/state/game_state.h"
#include "src/graphic/draw_list.h"
#include "src/overlay/adventure/adventure_map.h"
#include "src/overlay/adventure/adventure_messages.h"
#include "src/overlay/adventure/primary_adventure_book.h"

namespace app::adventure {
namespace {

constexpr uint8_t kMapFadeScreen = 0;
constexpr uint8_t kOpeningSeenBit = 1u << 0;
constexpr uint8_t kMapDemoOpening = 1;
constexpr uint32_t kSceneDialogue = 19;

// The developer lines: where the first stands, and what they say.
constexpr float kDebugTextOrigin[2] = {30.0f, 200.0f};
constexpr const char* kDebugTitle = "COM自動調整 : %s";
constexpr const char* kDebugOn = "有効";
constexpr const char* kDebugOff = "無効";

app::dbg::DevTextManager* FindDevTexts(rk::game::GameManager* manager) {
    return manager != nullptr ? static_cast<app::dbg::DevTextManager*>(
                                    manager->GetService(app::dbg::DevTextManager::GetClassRecordStatic()))
                              : nullptr;
}

const rk::game::GameObjectClass kMapModeClass("AdventureMapMode", sizeof(AdventureMapMode), &AdventureMapMode::Create);

}  // namespace

rk::game::GameObject* AdventureMapMode::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) AdventureMapMode(allocator);
}

const rk::game::GameObjectClass* AdventureMapMode::GetStaticClass() { return &kMapModeClass; }

// The map mode hears the map's end on the story's mode layer.
AdventureMapMode::AdventureMapMode(qel::fnd::IAllocator* allocator) : GameObject(allocator) {
    SetLayer(kAdventureModeLayer);
    SetOwnPhaseMask(kAdventureUpdatePhase);
}

AdventureMapMode::~AdventureMapMode() = default;

AdventureMap* AdventureMapMode::GetMap() const { return static_cast<AdventureMap*>(map_.Get()); }

// The developer lines are made hidden: the developer's chord shows them.
void AdventureMapMode::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    if (app::dbg::DevTextManager* texts = FindDevTexts(manager)) texts->CreateDefaultTexts(0);
}

void AdventureMapMode::OnRemovedFromGame(rk::game::GameManager* manager) {
    if (app::dbg::DevTextManager* texts = FindDevTexts(manager)) texts->DestroyTexts();
    rk::game::GameObject::OnRemovedFromGame(manager);
}

void AdventureMapMode::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) {
    Step();
    UpdateDebugText();
}

void AdventureMapMode::UpdateDebugText() {
    app::dbg::DevTextManager* texts = FindDevTexts(GetManager());
    if (texts == nullptr || texts->GetTexts() == nullptr || texts->IsVisible() == 0) return;
    const bool on = IsSavedComAdjustOptionOn();
    texts->SetLinePosition(0, kDebugTextOrigin);
    texts->PrintLine(0, kDebugTitle, on ? kDebugOn : kDebugOff);
    if (!on) {
        for (uint32_t line = 1; line < kDebugLineCount; ++line) texts->PrintBelow(line, "%s", "");
        return;
    }
    // The map's book holds the live session while the map is up.
    std::unique_ptr<PrimaryAdventureBook> own;
    AdventureMap* map = GetMap();
    if (map == nullptr) own = std::make_unique<PrimaryAdventureBook>();
    AdventureBook& book = map != nullptr ? map->Book() : own->Book();
    float value = 0.0f;
    (void)ReadSavedComAdjustValue(&value);
    const float limit = book.common != nullptr ? book.common->comAdjustParam.adjustValueLimit : 0.0f;
    const StageNumbers numbers = GetCurrentStageNumbers(book);
    const AdventureStage& stage = GetCurrentStage(book);
    const AdventureStageProgress& entry = GetCurrentStageProgress(book);
    const ComLevels adjusted = DebugAdjustedLevels(book, numbers);
    texts->PrintBelow(1, "Com 調整値 : %f / %f", static_cast<double>(value), static_cast<double>(limit));
    texts->PrintBelow(2, "%s", "COMレベル調整パラメータ");
    texts->PrintBelow(3, "プレイ回数:%d コンティニュー回数:%d アシスト回数:%d", GetPlayCount(entry),
                      GetContinueCount(entry), GetAssistCount(entry));
    texts->PrintBelow(4, "%s", "デフォルトCOMレベル");
    texts->PrintBelow(5, "Gumo 思考:%d 速度:%d", stage.baseComGumoThink, stage.baseComGumoSpeed);
    texts->PrintBelow(6, "Klotan 思考:%d 速度:%d", stage.baseComKlotThink, stage.baseComKlotSpeed);
    texts->PrintBelow(7, "%s", "調整COMレベル");
    texts->PrintBelow(8, "Gumo 思考:%d 速度:%d", adjusted.gumoThink, adjusted.gumoSpeed);
    texts->PrintBelow(9, "Klotan 思考:%d 速度:%d", adjusted.klotThink, adjusted.klotSpeed);
}

// Computed again only when the current stage changes.
ComLevels AdventureMapMode::DebugAdjustedLevels(AdventureBook& book, const StageNumbers& numbers) {
    if (numbers.chapter == debugStage_.chapter && numbers.stageNo == debugStage_.stageNo &&
        numbers.stageType == debugStage_.stageType) {
        return debugLevels_;
    }
    debugStage_ = numbers;
    const AdventureStage& stage = GetCurrentStage(book);
    debugLevels_ = {stage.comGumoThink, stage.comGumoSpeed, stage.comKlotThink, stage.comKlotSpeed};
    if (book.common == nullptr) return debugLevels_;
    float value = 0.0f;
    (void)ReadSavedComAdjustValue(&value);
    debugLevels_ = PreviewComLevels(stage, GetCurrentStageProgress(book), book.common->comAdjustParam, value, numbers.chapter);
    return debugLevels_;
}

bool AdventureMapMode::ProcessMessage(rk::fnd::Message& message) {
    if (message.GetId() == MsgAdventureMapFinishMapMode::kId) {
        cancelled_ = static_cast<MsgAdventureMapFinishMapMode&>(message).cancelled;
        if (state_ != State::kLeft) state_ = State::kLeave;
        return true;
    }
    return rk::game::GameObject::ProcessMessage(message);
}

void AdventureMapMode::Step() {
    switch (state_) {
        case State::kStart: Start(); return;
        case State::kFadeIn:
            if (ScreenFade::GetBrightness(kMapFadeScreen) == 0.0f ||
                ScreenFade::StepToNormal(kMapFadeScreen, kFadeFrames)) {
                state_ = State::kIdle;
            }
            return;
        case State::kIdle: return;
        case State::kLeave: Leave(); return;
        case State::kLeft: return;
    }
}

// The opening plays before the first map; the map is made on every later visit.
void AdventureMapMode::Start() {
    const uint8_t* profile = GetPrimarySaveProfile();
    if (profile != nullptr && (profile[0] & kOpeningSeenBit) == 0) {
        PrimaryAdventureBook book;
        if (AdventureSessionHead* session = book.Book().session) {
            session->demoKind = kMapDemoOpening;
            session->demoPart = 0;
        }
        openingRequested_ = true;
        state_ = State::kLeave;
        return;
    }
    if (rk::game::GameManager* manager = GetManager()) {
        if (rk::game::GameObject* map = AdventureMap::Create(manager->GetAllocator())) {
            manager->AddGameObject(map);
            AddChild(map);
            map_ = rk::game::GameObjectHandle(map);
        }
    }
    state_ = State::kFadeIn;
}

void AdventureMapMode::Leave() {
    if (openingRequested_) {
        state_ = State::kLeft;
        (void)SceneSequence::ChangeSceneUnwind(kSceneDialogue);
        return;
    }
    if (!ScreenFade::StepToBlack(kMapFadeScreen, kFadeFrames)) return;
    state_ = State::kLeft;
    if (cancelled_) {
        SceneSequence::PopScene();
    } else {
        (void)SceneSequence::ChangeSceneUnwind(kSceneDialogue);
    }
}

}  // namespace app::adventure
