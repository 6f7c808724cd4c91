#include "src/ui/tokoton/ui_tokoton_list.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "engine/framework/game/game_application.h"
#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "engine/framework/game/game_object_handle.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/element/ui_text_element.h"
#include "engine/ui/sprite/layer_controller.h"
#include "engine/ui/sprite/res_orvanite_project.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/ingame_messages.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/main/gumo_main.h"
#include "src/game/match/main/main_services.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/mode/ability/ability_boss_lookup.h"
#include "src/game/mode/match_sound.h"
#include "src/game/param/adventure_common_param.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/sound/sound_front_end.h"
#include "src/ui/mainmenu/menu_layers.h"
#include "src/ui/outgameobject/record_format.h"
#include "src/ui/tokoton/tokoton_result_record.h"
#include "src/ui/tokoton/ui_tokoton_up_timer.h"

namespace app::ui::tokoton {
namespace {

namespace layers = app::ui::menu_layers;

constexpr uint8_t kUpdatePhase = 0x1;
constexpr uint16_t kListLayerId = 0;
constexpr uint16_t kRankLayerId = 1;
constexpr uint8_t kTwoPlayerLastRank = 1;
constexpr uint32_t kBonusCountSound = 4;
constexpr const char* kRankLayer = "rank";
constexpr const char* kRankCasts[2] = {"rank_l", "rank_r"};
constexpr const char* kRankKeys[2] = {"ingame_tokoton_rank_1", "ingame_tokoton_rank_2"};
constexpr const char* kHeaderCast = "header";
constexpr uint8_t kEveryPlayer = 0xFF;

// The tick cues through the sound front end; its "nothing played" is answered as 0.
class TokotonFrontEndCues final : public TimerCuePlayer {
public:
    uint32_t PlayCue(const char* cue) override {
        Sound::SoundFrontEnd* sound = Sound::GetFrontEnd();
        const uint32_t serial = sound != nullptr ? sound->PlaySeByName(cue) : Sound::kNone;
        return serial == Sound::kNone ? 0 : serial;
    }
    [[nodiscard]] bool IsCuePlaying(uint32_t playId) const override {
        const Sound::SoundFrontEnd* sound = Sound::GetFrontEnd();
        return sound != nullptr && sound->IsSePlaying(playId);
    }
};

const rk::game::GameObjectClass kList1PClass("UITokotonList1P", sizeof(UITokotonList1P), &UITokotonList1P::Create);
const rk::game::GameObjectClass kList2PClass("UITokotonList2P", sizeof(UITokotonList2P), &UITokotonList2P::Create);
const rk::game::GameObjectClass kList4PClass("UITokotonList4P", sizeof(UITokotonList4P), &UITokotonList4P::Create);

uint32_t TokotonListValue(int32_t kind, uint32_t item, uint32_t player) { return GetItemValue(kind, item, player, nullptr); }

std::string TokotonListText(int32_t kind, uint32_t item, uint32_t player) {
    std::string text;
    if (!FormatItemValue(&text, kind, item, player)) text = "0";
    return text;
}

// The list as the endless scene holds it: the object leaves the game with its holder.
class TokotonListHandle final : public Gumo::Toko::EndlessList {
public:
    explicit TokotonListHandle(UITokotonListBase* list) : handle_(list) {}
    ~TokotonListHandle() override {
        if (rk::game::GameObject* object = handle_.Get()) object->Kill();
    }
    void StartList() override {
        if (UITokotonListBase* list = Get()) list->Start();
    }
    void RequestListEnd() override {
        if (UITokotonListBase* list = Get()) list->RequestEnd();
    }
    // A list that went away has nothing left to show.
    [[nodiscard]] bool IsListFinished() const override {
        const UITokotonListBase* list = Get();
        return list == nullptr || list->IsFinished();
    }
    // A lost player's score leaves the list and the clock alike.
    void HideScore(uint8_t player) override {
        if (UITokotonListBase* list = Get()) {
            list->HideScore(player);
            if (UITokotonUpTimer* timer = list->GetUpTimer()) timer->HideNumber(player);
        }
    }
    void OnHudMessage(const Gumo::MatchMessage& message) override {
        if (UITokotonListBase* list = Get()) list->OnMatchMessage(message);
    }

private:
    [[nodiscard]] UITokotonListBase* Get() const {
        return handle_.IsAlive() ? static_cast<UITokotonListBase*>(handle_.Get()) : nullptr;
    }
    rk::game::GameObjectHandle handle_;
};

}  // namespace

// --- The base ---------------------------------------------------------------------------------

UITokotonListBase::UITokotonListBase(qel::fnd::IAllocator* allocator) : rk::game::GameObject(allocator) {
    SetLayer(kObjectLayer);
    SetOwnPhaseMask(kUpdatePhase);
}

// The clock, when the kind has one, is made with the list and goes with it.
void UITokotonListBase::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    Build();
    // The game kind's option switch gives the list its sound for the last seconds' ticks.
    hasSound_ = GetGameKindSelection()->matchSoundOn != 0;
    if (!HasUpTimer() || manager == nullptr) return;
    auto* timer = static_cast<UITokotonUpTimer*>(UITokotonUpTimer::Create(manager->GetAllocator()));
    if (timer == nullptr) return;
    timer->SetSetup(setup_.gameKind, setup_.playerCount);
    manager->AddGameObject(timer);
    AddChild(timer);
    upTimer_ = rk::game::GameObjectHandle(timer);
    if (started_) timer->Start();
}

UITokotonUpTimer* UITokotonListBase::GetUpTimer() const {
    return upTimer_.IsAlive() ? static_cast<UITokotonUpTimer*>(upTimer_.Get()) : nullptr;
}

bool UITokotonListBase::IsUpTimerReady() const {
    const UITokotonUpTimer* timer = GetUpTimer();
    return timer == nullptr || timer->IsReady();
}

// The clock hears of hidden scores and gained fever time; the list itself only of the
// players who lost (through the endless scene's lose listener).
void UITokotonListBase::OnMatchMessage(const Gumo::MatchMessage& message) {
    if (UITokotonUpTimer* timer = GetUpTimer()) (void)timer->OnMatchMessage(message);
}

bool UITokotonListBase::ShouldEnterDanger() const { return !dangerStarted_ && IsDangerTime(setup_.gameKind); }

void UITokotonListBase::StartTimerSound() {
    TokotonFrontEndCues cues;
    timerSound_.Start(setup_.gameKind, hasSound_ ? &cues : nullptr);
}

void UITokotonListBase::UpdateTimerSound() {
    TokotonFrontEndCues cues;
    timerSound_.Update(setup_.gameKind, IsMatchInPlay(), HasRemainingTime(setup_.gameKind), hasSound_ ? &cues : nullptr);
}

void UITokotonListBase::StartUpTimer(bool running) {
    if (!upTimer_.IsAlive()) return;
    auto* timer = static_cast<UITokotonUpTimer*>(upTimer_.Get());
    if (running) {
        timer->Start();
    } else {
        timer->Stop();
    }
}

rk::ui::LayerController* UITokotonListBase::MakeListLayer(const char* project, const char* scene) {
    sprite_ = layers::MakeSprite(this, project, kDrawPriority);
    if (sprite_ == nullptr) return nullptr;
    // Made shown, so that its texts are: the list starts clear and fades in once started.
    list_ = layers::MakeLayer(sprite_, scene, ListLayerName(), kListLayerId, true);
    layers::ApplyPattern(list_, "in");
    composition_ = layers::MakeComposition(this, sprite_);
    if (composition_ != nullptr) composition_->StartElements();
    return list_;
}

const char* UITokotonListBase::ListLayerName() const { return GetListLayerName(setup_.gameKind); }

// The lists' texts are the text casts of their rows' names ("sysf_" and the name).
std::string UITokotonListBase::TextCast(const char* name) { return std::string(kTextCastPrefix) + name; }

// A text is set only when it changes, and not again before its texture has been built: setting
// it starts the build again, so that a number changing every frame (a time) would never show.
void UITokotonListBase::SetNumberText(const char* cast, const std::string& text) {
    if (cast == nullptr || list_ == nullptr || composition_ == nullptr) return;
    ShownText& shown = shownTexts_[cast];
    if (shown.text == text) return;
    const std::string name = TextCast(cast);
    const std::string_view layer = ListLayerName();
    rk::ui::UIElement* found = composition_->FindElementIn(layer, name);
    auto* element = dynamic_cast<rk::ui::UITextElement*>(found != nullptr ? found : composition_->FindElement(name));
    if (element == nullptr) return;
    if (!element->IsReady() && ++shown.framesWaited < kMostFramesBuilding) return;
    shown.text = text;
    shown.framesWaited = 0;
    element->SetLiteralText(text);
}

void UITokotonListBase::SetLabelKey(const char* cast, const char* key) {
    if (cast == nullptr || key == nullptr) return;
    layers::SetTextPreferIn(composition_, ListLayerName(), TextCast(cast).c_str(), key);
}

void UITokotonListBase::SetCastShown(const char* cast, bool shown) {
    if (cast != nullptr) layers::SetCastVisible(list_, TextCast(cast).c_str(), shown);
}

void UITokotonListBase::Start() {
    started_ = true;
    idle_ = false;
    StartUpTimer(true);
}

void UITokotonListBase::Update(const rk::game::StepTiming& timing, uint32_t /*phase*/) { StepState(timing.deltaTime); }

bool UITokotonListBase::IsReplayViewing() { return GameState::Get().matchSettings.link == Gumo::kLinkReplayViewing; }

void UITokotonListBase::StepState(float seconds) {
    switch (state_) {
        case State::kWait: StateWait(); return;
        case State::kIn: StateIn(); return;
        case State::kRun: StateRun(); return;
        case State::kDanger: StateDanger(); return;
        case State::kBonus: StateBonus(); return;
        case State::kCountAllClear: StateCountAllClear(seconds); return;
        case State::kCountChain: StateCountChain(seconds); return;
        case State::kWaitInput: StateWaitInput(); return;
        case State::kOut: StateOut(); return;
        case State::kBonusOut: StateBonusOut(); return;
        default: return;
    }
}

void UITokotonListBase::StateWait() {
    idle_ = true;
    if (!started_ || list_ == nullptr || !IsUpTimerReady()) return;
    ShowAll();
    RefreshNumbers();
    idle_ = false;
    state_ = State::kIn;
}

void UITokotonListBase::StateIn() {
    if (layers::IsCurrent(list_, "loop")) state_ = State::kRun;
}

void UITokotonListBase::StateRun() {
    idle_ = true;
    RefreshNumbers();
    UpdateTimerSound();
    if (!started_ || endRequested_) {
        idle_ = false;
        layers::Play(list_, "out");
        state_ = State::kOut;
    } else if (WantsBonus()) {
        idle_ = false;
        BeginBonus();
        state_ = State::kBonus;
    } else if (ShouldEnterDanger()) {
        // The danger look stays on once given.
        idle_ = false;
        dangerStarted_ = true;
        BeginDanger();
        StartTimerSound();
        state_ = State::kDanger;
    }
}

void UITokotonListBase::StateDanger() {
    RefreshNumbers();
    if (IsDangerLookIn()) state_ = State::kRun;
}

void UITokotonListBase::StateBonus() {
    // The count starts once the list has come in for it (a list whose layer lacks that
    // animation starts it after a while all the same).
    if (list_ != nullptr && !layers::IsCurrent(list_, "add_loop") && ++bonusInFrames_ < kMostBonusInFrames) return;
    state_ = State::kCountAllClear;
}

// The count runs both bonuses in turn (its phase says which), so it ends in this state as in
// the chain's.
void UITokotonListBase::StateCountAllClear(float seconds) { StateCountChain(seconds); }

void UITokotonListBase::StateCountChain(float seconds) {
    if (!StepBonusCount(seconds)) return;
    if (WaitsForInput()) {
        BeginInputWait();
        state_ = State::kWaitInput;
        return;
    }
    layers::Play(list_, "out");
    state_ = State::kBonusOut;
}

void UITokotonListBase::StateWaitInput() {
    idle_ = false;
    if (!IsInputGiven()) return;
    layers::Play(list_, "add_out");
    state_ = State::kBonusOut;
}

void UITokotonListBase::StateOut() {
    if (!layers::IsEnded(list_)) return;
    started_ = false;
    finished_ = true;
    state_ = State::kDone;
}

void UITokotonListBase::StateBonusOut() { StateOut(); }

// --- One player ------------------------------------------------------------------------------

rk::game::GameObject* UITokotonList1P::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) UITokotonList1P(allocator);
}

const rk::game::GameObjectClass* UITokotonList1P::GetStaticClass() { return &kList1PClass; }

namespace {

constexpr uint16_t kFirstRowLayerId = 2;
constexpr const char* kDangerTwinSuffix = "_red";
constexpr const char* kInputActions[] = {"MenuAdvance"};
// What ends the wait after the bonus count: the Return key, any player's pointer decide, or
// the decide buttons of the player with the pointer.
constexpr uint32_t kReturnScanCode = 0x1C;
constexpr uint32_t kPointerDecideBit = 0x2000;
constexpr uint32_t kDecideBit = 0x1;
constexpr uint32_t kInputPlayers = 4;

std::string TokotonDangerTwin(const char* cast) { return std::string(cast) + kDangerTwinSuffix; }

// A story stage's goal rows, their text cast and the look of their rule set; the mark shown
// once the goal is reached.
constexpr const char* kGoalCast = "norma";
constexpr const char* kClearScene = "ui_tkoton_clear";
// Not a "ref_" layer: the composition builds the elements of the others only; the mark's
// words are set on its element.
constexpr const char* kClearLayer = "clear_mark";
constexpr const char* kClearTextElement = "sysf_clear";
constexpr const char* kClearTextKey = "ingame_tokoton_clear";
constexpr uint16_t kClearLayerId = 1;
// The stage ranks of a story stage: a timed one is ranked by its time and shows no mark.
constexpr uint8_t kTimedStageRank = 1;

bool IsGoalItem(uint32_t item) { return item >= kItemGoalLevels && item <= kItemGoalTime; }

// The story session's current stage in the story parameters, as the story layer finds it: the
// 16-bit stage code at byte 0 (ten stages a chapter) and the stage type at byte 4.
constexpr uint32_t kTokotonLastStageCode = 149;
constexpr uint32_t kTokotonStagesPerChapter = 10;

const app::rfl::AdventureStageParam* TokotonCurrentStage() {
    const GameState::AdventureSession* session = GetAdventureSession();
    const app::rfl::AdventureCommonParam* params = app::ability::CurrentAdventureParams();
    if (session == nullptr || params == nullptr) return nullptr;
    const uint8_t* bytes = session->bytes;
    const uint32_t code = std::min<uint32_t>(static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8),
                                             kTokotonLastStageCode);
    const uint32_t chapter = code / kTokotonStagesPerChapter;
    const auto stageNo = static_cast<int32_t>(code % kTokotonStagesPerChapter + 1);
    int32_t stageType = 0;
    std::memcpy(&stageType, bytes + 4, sizeof stageType);
    if (chapter >= std::size(params->chapterParam)) return nullptr;
    for (const app::rfl::AdventureStageParam& record : params->chapterParam[chapter].stageParam) {
        if (record.stageNo == stageNo && record.stageType == stageType) return &record;
    }
    return nullptr;
}

bool IsLevelItem(uint32_t item) { return item == kItemLevel || item == kItemFourBlockLevel; }

std::string TokotonLevelText(uint32_t level) {
    std::string text;
    FormatRecordValue(&text, static_cast<uint32_t>(RecordKind::kCount99), level, false);
    return text;
}

const char* GoalRowAnimation(uint32_t item) {
    return item == kItemGoalLevels || item == kItemGoalTotalScore ? "gumo" : "klo";
}

}  // namespace

void UITokotonList1P::Build() {
    input_ = layers::MakeInput(this, kInputActions, 1, false);
    // A story stage has its own layer, so this comes first.
    const GameState::MatchSettings& settings = GameState::Get().matchSettings;
    storyStage_ = settings.playContext == Gumo::kContextStory;
    watchingReplay_ = IsReplayViewing();
    if (MakeListLayer(kProject, kProject) == nullptr) return;
    SetLabelKey(kHeaderCast, HeaderTextKey(setup_.gameKind, storyStage_));
    MakeRowLayers();
    if (storyStage_) {
        clear_ = layers::MakeLayer(GetSprite(), kClearScene, kClearLayer, kClearLayerId, false);
        layers::SetTextIn(GetComposition(), kClearLayer, kClearTextElement, kClearTextKey);
    }
    for (const ListRow& row : Rows()) {
        if (IsGoalItem(row.item)) continue;
        SetLabelKey(row.label, ItemLabelKey(row.item));
        SetNumberText(row.number, "0");
        if (IsSafeItem(row.item) && row.number != nullptr) SetNumberText(TokotonDangerTwin(row.number).c_str(), "0");
        layers::SetCastVisible(GetListLayer(), row.label, IsRowShown(row));
        if (row.number != nullptr) layers::SetCastVisible(GetListLayer(), row.number, IsRowShown(row));
    }
    UpdateNormaTexts();
    steps_.Reset(setup_.gameKind, Rows(), &TokotonListValue, 0);
}

std::span<const ListRow> UITokotonList1P::Rows() const { return OnePlayerRows(setup_.gameKind, storyStage_); }

const char* UITokotonList1P::ListLayerName() const { return GetListLayerName(setup_.gameKind, storyStage_); }

// The bonus rows wait for the bonus count; a stored record stays hidden while a replay is
// watched (it is this machine's record, not the replay's).
bool UITokotonList1P::IsRowShown(const ListRow& row) const { return !row.addRow && !(watchingReplay_ && IsRecordItem(row.item)); }

// A story stage's goal row says how far the goal still is ("3 more levels"); its text is set
// once the row's text has been built, and again as the number changes.
void UITokotonList1P::UpdateNormaTexts() {
    rk::ui::GOCUIComposition* composition = GetComposition();
    if (!storyStage_ || composition == nullptr) return;
    for (const ListRow& row : Rows()) {
        const GoalText goal = GetGoalText(row.item);
        if (goal.key == nullptr) continue;
        rk::ui::UIElement* found = composition->FindElementIn(ListLayerName(), TextCast(kGoalCast));
        auto* text = dynamic_cast<rk::ui::UITextElement*>(found != nullptr ? found : composition->FindElement(TextCast(kGoalCast)));
        if (text == nullptr || !text->IsReady()) continue;
        const std::string value = RowText(row.item);
        if (value == goalText_) continue;
        goalText_ = value;
        text->SetVariable(goal.variable, value);
        text->SetText(goal.key);
    }
}

int32_t UITokotonList1P::GetAdventureLevel() {
    const Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    const Gumo::Player::GumoPlayerBase* player = manager != nullptr ? manager->GetPlayerRaw(0) : nullptr;
    const Gumo::Main::Base* scene = Gumo::Main::Base::GetCurrent();
    if (player == nullptr || scene == nullptr) return -1;
    // Before play the field still has the level of the game before; the stage starts at its own.
    if (!levelLatched_ && !scene->IsPlaying()) {
        const app::rfl::AdventureStageParam* stage = TokotonCurrentStage();
        const bool klotan = (GameState::Get().playerSetups[0].klotLevel & GameState::PlayerSetup::kFourBlockRulesBit) != 0;
        if (stage != nullptr) return klotan ? stage->playerKlotanFallSpeedLevel : stage->playerGumoFallSpeedLevel;
    }
    levelLatched_ = true;
    const Gumo::Field::GumoFieldBase* field = player->GetField();
    return field != nullptr ? static_cast<int32_t>(field->GetFallLevel()) : -1;
}

std::string UITokotonList1P::RowText(uint32_t item) {
    const bool byLevel = storyStage_ && (IsLevelItem(item) || item == kItemGoalLevels);
    const int32_t level = byLevel ? GetAdventureLevel() : -1;
    if (level < 0) return TokotonListText(setup_.gameKind, item, 0);
    if (item != kItemGoalLevels) return TokotonLevelText(static_cast<uint32_t>(level));
    const Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    const Gumo::Player::GumoPlayerBase* player = manager != nullptr ? manager->GetPlayerRaw(0) : nullptr;
    const uint32_t goal = player != nullptr ? player->GetRuleBlock()->goalTarget : 0;
    const auto reached = static_cast<uint32_t>(level);
    return TokotonLevelText(goal > reached ? goal - reached : 0);
}

bool UITokotonList1P::IsStoryStageTimed() const {
    const app::rfl::AdventureStageParam* stage = TokotonCurrentStage();
    return stage != nullptr && stage->rankType == kTimedStageRank;
}

// Shown once the goal is reached, at most once; a stage ranked by its time shows none.
void UITokotonList1P::UpdateClearDisplay() {
    if (!storyStage_ || clearDone_) return;
    if (IsStoryStageTimed()) {
        clearDone_ = true;
        return;
    }
    const Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    const Gumo::Player::GumoPlayerBase* player = manager != nullptr ? manager->GetPlayerRaw(0) : nullptr;
    const Gumo::Field::GumoFieldBase* field = player != nullptr ? player->GetField() : nullptr;
    if (field == nullptr || !field->IsGoalReached()) return;
    layers::SetVisible(clear_, true);
    layers::PlaySequence(clear_, "in", "loop");
    clearShown_ = clear_ != nullptr;
    clearDone_ = true;
}

// Each row's label and number are layers of their own, so that a row pulses by itself.
void UITokotonList1P::MakeRowLayers() {
    rk::ui::GOCSprite* sprite = GetSprite();
    for (const ListRow& row : Rows()) {
        if (row.item >= kItemCount) continue;
        const auto id = static_cast<uint16_t>(kFirstRowLayerId + 2 * row.item);
        labels_[row.item] = layers::MakeRefCastLayer(sprite, GetListLayer(), row.label, id);
        // A goal row shows its text alone, in the look of its rule set.
        if (IsGoalItem(row.item)) {
            layers::SetVisible(labels_[row.item], true);
            layers::Play(labels_[row.item], GoalRowAnimation(row.item));
            continue;
        }
        if (row.number != nullptr) numbers_[row.item] = layers::MakeRefCastLayer(sprite, GetListLayer(), row.number, id + 1);
        if (IsSafeItem(row.item)) layers::ApplyPattern(numbers_[row.item], "PRM_safe");
    }
}

void UITokotonList1P::ShowAll() {
    layers::SetVisible(GetListLayer(), true);
    layers::PlaySequence(GetListLayer(), "in", "loop");
    for (const ListRow& row : Rows()) {
        if (!IsRowShown(row) || row.item >= kItemCount || IsGoalItem(row.item)) continue;
        layers::Play(labels_[row.item], "loop");
        layers::Play(numbers_[row.item], "loop");
    }
}

void UITokotonList1P::RefreshNumbers() {
    for (const ListRow& row : Rows()) {
        if (!IsRowShown(row) || row.number == nullptr) continue;
        // A story stage's records are written once: they are the stage's to beat.
        if (storyStage_ && IsRecordItem(row.item) && recordsWritten_) continue;
        const std::string text = RowText(row.item);
        SetNumberText(row.number, text);
        if (IsSafeItem(row.item)) SetNumberText(TokotonDangerTwin(row.number).c_str(), text);
    }
    recordsWritten_ = true;
    UpdateNormaTexts();
    UpdateClearDisplay();
    // A story stage's rows show its goal and do not pulse.
    if (!storyStage_) PlayStepPulses();
}

// A row pulses, label and number together, each time its value passes another step.
void UITokotonList1P::PlayStepPulses() {
    for (const ListRow& row : Rows()) {
        if (row.number == nullptr || row.item >= kItemCount) continue;
        const uint32_t value = TokotonListValue(setup_.gameKind, row.item, 0);
        if (value == kNoValue) continue;
        if (!steps_.UpdateStep(setup_.gameKind, Rows(), row.item, value)) continue;
        ++pulses_;
        layers::Play(labels_[row.item], "count10");
        layers::Play(numbers_[row.item], "count10");
    }
}

// The time rows turn red and pulse.
void UITokotonList1P::BeginDanger() {
    for (const ListRow& row : Rows()) {
        if (row.item >= kItemCount || !IsSafeItem(row.item) || numbers_[row.item] == nullptr) continue;
        rk::ui::LayerController* number = numbers_[row.item];
        layers::ApplyPattern(number, "PRM_danger");
        layers::SetVisible(number, true);
        layers::PlaySequence(number, "danger_in", "danger_loop");
    }
}

bool UITokotonList1P::IsDangerLookIn() const {
    for (const ListRow& row : Rows()) {
        if (row.item >= kItemCount || !IsSafeItem(row.item) || numbers_[row.item] == nullptr) continue;
        if (!layers::IsCurrent(numbers_[row.item], "danger_loop")) return false;
    }
    return true;
}

void UITokotonList1P::BeginInputWait() { layers::SetInputEnabled(input_, true); }

bool UITokotonList1P::IsInputGiven() const {
    if ((layers::PressedSlots(input_) & 1u) != 0) return true;
    const Gumo::Main::Services& services = Gumo::Main::Services::Get();
    if (services.IsKeyPressed(kReturnScanCode)) return true;
    for (uint32_t pad = 0; pad < kInputPlayers; ++pad) {
        if (services.IsPadRepeat(pad, kPointerDecideBit)) return true;
    }
    return services.IsPadRepeat(services.GetCurrentPointerPad(), kDecideBit);
}

// One player's clock is the fever time.
bool UITokotonList1P::HasUpTimer() const { return setup_.gameKind == Gumo::kKindFever; }

// The blob endless kinds count their bonuses at the end; the others leave at once.
void UITokotonList1P::RequestEnd() {
    StartUpTimer(false);
    if (IsGumoEndlessKind(setup_.gameKind)) {
        bonusRequested_ = true;
    } else {
        started_ = false;
    }
    idle_ = false;
}

void UITokotonList1P::SetItemNumber(uint32_t item, uint32_t value) {
    const ListRow* row = FindRow(Rows(), item);
    std::string text;
    if (row != nullptr && FormatPlainNumber(&text, value)) SetNumberText(row->number, text);
}

uint32_t UITokotonList1P::ShownBonus(uint32_t bonus, float progress) {
    if (progress >= kBonusSeconds) return bonus;
    return static_cast<uint32_t>(static_cast<float>(bonus) * progress * (1.0f / kBonusSeconds));
}

void UITokotonList1P::BeginBonus() {
    bonusRequested_ = false;
    const Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    const Gumo::Player::GumoPlayerBase* player = manager != nullptr ? manager->GetPlayerRaw(0) : nullptr;
    const Gumo::Score::IBase* score = player != nullptr ? player->GetScore() : nullptr;
    allClearBonus_ = score != nullptr ? score->GetAllClearBonus() : 0;
    chainBonus_ = score != nullptr ? score->GetBestChainBonus() : 0;
    progress_ = 0.0f;
    bonusPhase_ = 0;
    layers::PlaySequence(GetListLayer(), "add_in", "add_loop");
    for (const ListRow& row : Rows()) {
        layers::SetCastVisible(GetListLayer(), row.label, true);
        if (row.number != nullptr) layers::SetCastVisible(GetListLayer(), row.number, true);
        if (row.item >= kItemCount) continue;
        layers::Play(labels_[row.item], "loop");
        layers::Play(numbers_[row.item], "loop");
    }
    SetItemNumber(kItemAllClearBonus, 0);
    SetItemNumber(kItemChainBonus, 0);
    SetItemNumber(kItemTotalScore, score != nullptr ? score->GetScore() : 0);
}

// The all-clear bonus, then the best-chain bonus, each over a second and a half (at once when
// it is 0), the total growing with them.
bool UITokotonList1P::StepBonusCount(float seconds) {
    const Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    const Gumo::Player::GumoPlayerBase* player = manager != nullptr ? manager->GetPlayerRaw(0) : nullptr;
    const uint32_t base = player != nullptr && player->GetScore() != nullptr ? player->GetScore()->GetScore() : 0;
    const uint32_t bonus = bonusPhase_ == 0 ? allClearBonus_ : chainBonus_;
    progress_ += seconds;
    const bool done = bonus == 0 || progress_ >= kBonusSeconds;
    const uint32_t shown = bonus == 0 ? 0 : ShownBonus(bonus, progress_);
    SetItemNumber(bonusPhase_ == 0 ? kItemAllClearBonus : kItemChainBonus, shown);
    const uint32_t counted = bonusPhase_ == 0 ? shown : shown + allClearBonus_;
    SetItemNumber(kItemTotalScore, counted + base);
    if (bonus != 0 && Gumo::IsMatchSoundEnabled()) (void)Gumo::PlaySe(kBonusCountSound, 0);
    if (!done) return false;
    progress_ = 0.0f;
    if (bonusPhase_++ == 0) return false;
    return true;
}

// --- Two players -----------------------------------------------------------------------------

rk::game::GameObject* UITokotonList2P::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) UITokotonList2P(allocator);
}

const rk::game::GameObjectClass* UITokotonList2P::GetStaticClass() { return &kList2PClass; }

namespace {

std::string TokotonListCell(const char* row, const char* side) { return std::string(row) + side; }

// The player each column shows: the left column the one at display position 0.
uint32_t TokotonListColumnPlayer(uint32_t column) {
    const Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    const Gumo::Player::GumoPlayerBase* second = manager != nullptr ? manager->GetPlayerRaw(1) : nullptr;
    const bool swapped = second != nullptr && second->GetDisplayPosition() == 0;
    return swapped ? 1 - column : column;
}

constexpr const char* kSides[2] = {"_l", "_r"};

}  // namespace

void UITokotonList2P::Build() {
    if (MakeListLayer(kProject, kProject) == nullptr) return;
    SetLabelKey(kHeaderCast, HeaderTextKey(setup_.gameKind));
    for (const ListRow& row : TwoPlayerRows(setup_.gameKind)) {
        SetLabelKey(TokotonListCell(row.label, "_label").c_str(), ItemLabelKey(row.item));
        for (const char* side : kSides) SetNumberText(TokotonListCell(row.label, side).c_str(), "0");
    }
    for (uint32_t column = 0; column < 2; ++column) SetLabelKey(kRankCasts[column], kRankKeys[0]);
}

void UITokotonList2P::ShowAll() {
    layers::SetVisible(GetListLayer(), true);
    layers::PlaySequence(GetListLayer(), "in", "loop");
    shownRank_ = {0, 0};
}

void UITokotonList2P::HideScore(uint8_t player) {
    for (uint32_t column = 0; column < 2; ++column) {
        if (player == 0xFF || TokotonListColumnPlayer(column) == player) hidden_[column] = true;
    }
}

void UITokotonList2P::RefreshNumbers() {
    const Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    if (manager == nullptr || manager->GetPlayerRaw(1) == nullptr) return;
    for (const ListRow& row : TwoPlayerRows(setup_.gameKind)) {
        for (uint32_t column = 0; column < 2; ++column) {
            const std::string cell = TokotonListCell(row.label, kSides[column]);
            SetNumberText(cell.c_str(), hidden_[column] ? std::string() : TokotonListText(setup_.gameKind, row.item, TokotonListColumnPlayer(column)));
        }
    }
    if (manager->IsPlaying() || manager->IsPlayEnded()) UpdateRanks();
}

// Ranked as the match ranks them: time-up counts only once every player has stopped.
void UITokotonList2P::UpdateRanks() {
    const Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    std::vector<TokotonResultRecord> records;
    for (uint32_t p = 0; p < 2; ++p) {
        TokotonResultRecord record;
        if (BuildTokotonResultRecord(&record, manager->GetPlayerRaw(p), setup_.gameKind)) records.push_back(record);
    }
    if (records.size() != 2) return;
    const bool allStopped = AreAllPlayersStopped(2);
    const int32_t kind = setup_.gameKind;
    const bool timeUpLater = kind == Gumo::kKindFever || kind == Gumo::kKindSmall || kind == Gumo::kKindNormal ||
                             kind == Gumo::kKindTimeAttack;
    if (timeUpLater && !allStopped) {
        for (TokotonResultRecord& record : records) record.timedOut = 0;
    }
    RankTokotonRecords(kind, &records, kTwoPlayerLastRank);
    for (const TokotonResultRecord& record : records) {
        const uint32_t position = std::min<uint32_t>(record.position, 1);
        if (shownRank_[position] == record.rank) continue;
        shownRank_[position] = record.rank;
        SetLabelKey(kRankCasts[position], kRankKeys[std::min<uint32_t>(record.rank, 1)]);
    }
}

// Two players' clock: the fever times, or the time of the game in small, normal and ultra.
bool UITokotonList2P::HasUpTimer() const {
    const int32_t kind = setup_.gameKind;
    return kind == Gumo::kKindFever || kind == Gumo::kKindSmall || kind == Gumo::kKindNormal || kind == Gumo::kKindTimeAttack;
}

void UITokotonList2P::RequestEnd() {
    endRequested_ = true;
    idle_ = false;
}

// --- Three or four players ------------------------------------------------------------------

rk::game::GameObject* UITokotonList4P::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) UITokotonList4P(allocator);
}

const rk::game::GameObjectClass* UITokotonList4P::GetStaticClass() { return &kList4PClass; }

namespace {

constexpr uint8_t kFourPlayerLastRank = 3;
constexpr const char* kColumnSuffixes[UITokotonList4P::kColumns] = {"1p", "2p", "3p", "4p"};
constexpr const char* kFourRankKeys[UITokotonList4P::kColumns] = {"ingame_tokoton_rank_1", "ingame_tokoton_rank_2",
                                                                  "ingame_tokoton_rank_3", "ingame_tokoton_rank_4"};

std::string TokotonList4PCell(const char* prefix, uint32_t column) { return std::string(prefix) + kColumnSuffixes[column]; }
std::string TokotonList4PLabel(const char* prefix, uint32_t column) { return TokotonList4PCell(prefix, column) + "_label"; }
std::string TokotonList4PRank(uint32_t column) { return std::string("rank_") + kColumnSuffixes[column]; }

// With three or four players the display positions are the player indices: a column shows
// the player whose field stands above it.
uint32_t TokotonList4PColumnPlayer(uint32_t column) {
    const Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    for (uint32_t p = 0; manager != nullptr && p < manager->GetPlayerCount(); ++p) {
        const Gumo::Player::GumoPlayerBase* player = manager->GetPlayerRaw(p);
        if (player != nullptr && player->GetDisplayPosition() == column) return p;
    }
    return column;
}

}  // namespace

uint32_t UITokotonList4P::GetColumnCount() const { return setup_.playerCount >= kColumns ? kColumns : kColumns - 1; }

const char* UITokotonList4P::ListLayerName() const { return GetFourPlayerListLayerName(setup_.gameKind); }

void UITokotonList4P::Build() {
    if (MakeListLayer(kProject, kProject) == nullptr) return;
    for (uint32_t column = 0; column < kColumns; ++column) {
        const bool shown = column < GetColumnCount();
        for (const FourPlayerRow& row : FourPlayerRows(setup_.gameKind)) {
            SetLabelKey(TokotonList4PLabel(row.prefix, column).c_str(), row.labelKey);
            SetNumberText(TokotonList4PCell(row.prefix, column).c_str(), "0");
            SetCastShown(TokotonList4PLabel(row.prefix, column).c_str(), shown);
            SetCastShown(TokotonList4PCell(row.prefix, column).c_str(), shown);
        }
        SetLabelKey(TokotonList4PRank(column).c_str(), kFourRankKeys[0]);
        SetCastShown(TokotonList4PRank(column).c_str(), shown);
        layers::SetCastVisible(GetListLayer(), (std::string("listbg_") + kColumnSuffixes[column]).c_str(), shown);
    }
}

void UITokotonList4P::ShowAll() {
    layers::SetVisible(GetListLayer(), true);
    layers::PlaySequence(GetListLayer(), "in", "loop");
    shownRank_ = {};
}

void UITokotonList4P::HideScore(uint8_t player) {
    for (uint32_t column = 0; column < kColumns; ++column) {
        if (player == 0xFF || TokotonList4PColumnPlayer(column) == player) hidden_[column] = true;
    }
}

void UITokotonList4P::RefreshNumbers() {
    const Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    if (manager == nullptr) return;
    for (uint32_t column = 0; column < GetColumnCount(); ++column) {
        const uint32_t player = TokotonList4PColumnPlayer(column);
        if (manager->GetPlayerRaw(player) == nullptr) continue;
        for (const FourPlayerRow& row : FourPlayerRows(setup_.gameKind)) {
            SetNumberText(TokotonList4PCell(row.prefix, column).c_str(),
                          hidden_[column] ? std::string() : TokotonListText(setup_.gameKind, row.item, player));
        }
    }
    if (manager->IsPlaying() || manager->IsPlayEnded()) UpdateRanks();
}

// Ranked as the two-player list ranks: time-up counts only once every player has stopped.
void UITokotonList4P::UpdateRanks() {
    const Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    std::vector<TokotonResultRecord> records;
    for (uint32_t p = 0; p < GetColumnCount(); ++p) {
        TokotonResultRecord record;
        if (BuildTokotonResultRecord(&record, manager->GetPlayerRaw(p), setup_.gameKind)) records.push_back(record);
    }
    const bool allStopped = AreAllPlayersStopped(GetColumnCount());
    if (records.size() != GetColumnCount()) return;
    const int32_t kind = setup_.gameKind;
    const bool timeUpLater = kind == Gumo::kKindFever || kind == Gumo::kKindSmall || kind == Gumo::kKindNormal ||
                             kind == Gumo::kKindTimeAttack;
    if (timeUpLater && !allStopped) {
        for (TokotonResultRecord& record : records) record.timedOut = 0;
    }
    RankTokotonRecords(kind, &records, kFourPlayerLastRank);
    for (const TokotonResultRecord& record : records) {
        const uint32_t position = std::min<uint32_t>(record.position, kColumns - 1);
        if (shownRank_[position] == record.rank) continue;
        shownRank_[position] = record.rank;
        SetLabelKey(TokotonList4PRank(position).c_str(), kFourRankKeys[std::min<uint32_t>(record.rank, kFourPlayerLastRank)]);
    }
}

bool UITokotonList4P::HasUpTimer() const {
    const int32_t kind = setup_.gameKind;
    return kind == Gumo::kKindFever || kind == Gumo::kKindSmall || kind == Gumo::kKindNormal || kind == Gumo::kKindTimeAttack;
}

void UITokotonList4P::RequestEnd() {
    endRequested_ = true;
    idle_ = false;
}

// --- Making a list ---------------------------------------------------------------------------

std::unique_ptr<Gumo::Toko::EndlessList> MakeTokotonList(rk::game::GameManager* game, uint32_t columns,
                                                         int32_t gameKind, uint32_t players) {
    if (game == nullptr) game = rk::game::GameManager::GetInstance();
    if (game == nullptr) return nullptr;
    const char* project = columns > 2 ? UITokotonList4P::kProject : columns == 2 ? UITokotonList2P::kProject : UITokotonList1P::kProject;
    if (rk::ui::GetProjectResource(project) == nullptr) return nullptr;
    qel::fnd::IAllocator* allocator = game->GetAllocator();
    UITokotonListBase* list = columns > 2 ? static_cast<UITokotonListBase*>(UITokotonList4P::Create(allocator))
                              : columns == 2 ? static_cast<UITokotonListBase*>(UITokotonList2P::Create(allocator))
                                             : static_cast<UITokotonListBase*>(UITokotonList1P::Create(allocator));
    if (list == nullptr) return nullptr;
    list->SetSetup({gameKind, players});
    game->AddGameObject(list);
    return std::make_unique<TokotonListHandle>(list);
}

}  // namespace app::ui::tokoton
