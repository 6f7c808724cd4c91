#include "src/overlay/academy/lesson_manager.h"
#include "src/overlay/academy/lesson_match_commands.h"
#include "src/overlay/academy/lesson_match_counters.h"

#include <algorithm>
#include <vector>

#include "engine/framework/game/game_manager.h"
#include "src/game/blob_rules/next/next_normal_lesson.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/ingame_messages.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/klotan/field/klotan_field_classic.h"
#include "src/game/klotan/next/next_normal.h"
#include "src/game/klotan/shape_table.h"
#include "src/game/match_setup_presets.h"
#include "src/game/scene_sequence.h"
#include "src/graphic/draw_list.h"
#include "src/network/league/network_invite_checker_task.h"
#include "src/overlay/academy/lesson_catalogue.h"
#include "src/overlay/academy/lesson_guide_draw.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/overlay/gumo8p/headless_match.h"
#include "src/overlay/gumo8p/menu_match_scene.h"
#include "src/script/script_manager.h"
#include "src/ui/lesson/lesson_ingame_object.h"
#include "src/ui/menu_selection_state.h"
#include "src/ui/outgameobject/menu_utility.h"
#include "src/ui/outgameobject/obj_footer.h"
#include "src/ui/outgameobject/screen_widgets.h"
#include "src/ui/teamselect/skill_battle_entry.h"

namespace Academy {
namespace {

// The menu selection values a lesson leaves: the main menu opens the lesson screen again
// (mode 5) or the try menu (mode 6).
constexpr uint8_t kLessonReturnOption = 1;
constexpr uint8_t kSkillBattleFamily = 3;
constexpr uint32_t kLessonReturnMode = 5;
constexpr uint32_t kTryReturnMode = 6;
// After an invitation the main menu opens on its own first page.
constexpr uint32_t kInvitationReturnMode = 0;
// The scene sequence's parameter the match leaves for: the main menu.
constexpr uint32_t kLessonReturnSceneParam = 0;
// The match event of each game's set-up, which starts play for the director.
constexpr uint32_t kLessonSetUpPhase = 0;
// The match event of the seat's set-up, before its next queue deals its first pieces.
constexpr uint32_t kLessonSeatSetUpPhase = 1;
constexpr uint8_t kLessonFadeScreen = 0;
// The lesson's one seat.
constexpr uint32_t kLessonSeat = 0;
// The local player's pad and the buttons the director reads as repeats.
constexpr uint32_t kLessonPad = 0;
constexpr uint32_t kLessonRepeatMasks[] = {GumoAcademy::kButtonDecide, GumoAcademy::kButtonLeftFace};
constexpr const char* kLessonTextCloseCue = "se_sys02_decide";
// Where the lesson's field stands on the 1920 x 1080 virtual screen: the top left corner of
// its first visible cell and the side of a cell.
constexpr float kLessonFieldLeft = 576.0f;
constexpr float kLessonFieldTop = 132.0f;
constexpr float kLessonCellSide = 66.0f;
constexpr int32_t kLessonFirstVisibleRow = 2;

// A try's piece list for the four-block queue of the lesson's seat, which in a try deals only
// the pieces of its list: the count, then the piece types. A list naming a type the shape
// table does not hold is refused whole.
void SetFourBlockPieceList(const Gumo::Player::GumoPlayerBase* player, const std::vector<int32_t>& ints) {
    auto* next = player != nullptr ? dynamic_cast<Klotan::Next::Normal*>(player->GetNext()) : nullptr;
    if (next == nullptr || ints.empty()) return;
    const int32_t count = std::clamp<int32_t>(ints[0], 0, static_cast<int32_t>(ints.size()) - 1);
    for (int32_t i = 1; i <= count; ++i) {
        if (ints[static_cast<size_t>(i)] < 0 || ints[static_cast<size_t>(i)] >= Klotan::kPieceTypeCount) return;
    }
    next->SetPattern(count, ints.data() + 1);
}

// The match's message layer and the player index that names every player.
constexpr uint32_t kMatchMessageLayer = 3;
constexpr uint32_t kEveryPlayer = 255;
// The rule block's flag that the lesson clears before every restart of a try.
constexpr uint32_t kTryRestartClearedRule = 0x800;

}  // namespace

LessonManager::LessonManager(TaskBase* parent, rk::game::GameManager* manager) : TaskBase(kGroup, parent) {
    mode_ = new AcademyMode(this, manager);
}

// While an invitation is accepted the lesson darkens the screen and then gives way: the
// invitation task takes over from the main menu, with no lesson result recorded.
void LessonManager::Update() {
    if (leavingForInvitation_ || !app::net::NetworkInviteCheckerTask::IsAccepting()) return;
    if (!ScreenFade::StepToBlack(kLessonFadeScreen, kInvitationFadeFrames)) return;
    leavingForInvitation_ = true;
    if (mode_ != nullptr) mode_->LeaveForInvitation();
    TaskBase::Kill(this);
}

LessonManager::~LessonManager() {
    if (!leavingForInvitation_) return;
    MenuSelectionState::SetOptionA(kLessonReturnOption);
    MenuSelectionState::SetMode(kInvitationReturnMode);
    app::net::NetworkInviteCheckerTask::LeaveCurrentMode(app::net::NetworkInviteCheckerTask::GetCurrent());
}

TaskBase* LessonManager::Create(TaskBase* parent, rk::game::GameManager* manager) {
    return new LessonManager(parent, manager);
}

void LessonManager::Register() { (void)SceneSequence::SetSceneTaskCreator(kScene, &LessonManager::Create); }

AcademyMode::AcademyMode(TaskBase* parent, rk::game::GameManager* manager) : TaskBase(kGroup, parent) {
    const LessonPlayState state = ReadLessonPlayState();
    // A skill-battle lesson plays the lesson's own team, built from its level's parameters.
    if (state.family == kSkillBattleFamily) app::ui::teamselect::SetupLessonSkillBattleMatch(state.lessonType);
    MatchSetupPresets::SetLessonMatchSetup();
    returnMode_ = state.lessonType == kLessonTypeTry ? kTryReturnMode : kLessonReturnMode;
    family_ = state.family;
    SetReturnSelection();
    SceneSequence::SetParam(SceneSequence::kSceneMainMenu, kLessonReturnSceneParam);
    manager_ = manager;
    director_ = std::make_unique<GumoAcademy>(static_cast<AcademyPorts&>(*this), LessonProgress::ForPrimaryUser());
    director_->SetWindow(this);
    director_->Setup(state);
    if (manager != nullptr) {
        if (auto* display = static_cast<app::ui::LessonIngameObject*>(
                app::ui::LessonIngameObject::Create(manager->GetAllocator()))) {
            display->SetLesson(state.family, state.lessonType, state.number);
            display->SetSetup(director_->HasHiddenGuide() ? 1 : 0);
            manager->AddGameObject(display);
            TaskBase::AddChildObject(this, display);
            display_ = rk::game::GameObjectHandle(display);
        }
        if (state.lessonType != kLessonTypeTry) MakeFooter(manager);
    }
    commands_ = std::make_unique<AcademyCommands>(*director_, &matchCommands_);
    const LessonScriptName name = LessonScriptFor(state.family, state.lessonType, state.number);
    script_ = std::make_unique<TScriptManager>(this, name.file.c_str(), name.label.c_str());
    script_->Context().SetCommandTarget(commands_.get());
    scene_.Set(new Gumo::P2P::MenuMatchScene(this));
    (void)new LessonGuideDraw(this, *director_, [this]() -> Gumo::P2P::cGumoTutorial* {
        Gumo::P2P::HeadlessMatch* match = GetMatch();
        return match != nullptr ? dynamic_cast<Gumo::P2P::cGumoTutorial*>(match->GetScene()) : nullptr;
    });
}

AcademyMode::~AcademyMode() {
    SetReturnSelection();
    Gumo::Player::GumoPlayerBase* seat = SeatPlayer();
    if (watchedField_ != nullptr && seat != nullptr && seat->GetField() == watchedField_) {
        watchedField_->SetEraseHook(nullptr, nullptr);
    }
    // The footer lets go of a listener it never took, so a try (which has no footer) may ask too.
    if (manager_ != nullptr) app::ui::UnregisterFooterTouchListener(manager_, this);
    // The match may have gone before its mode; its tutorial went with it then.
    Gumo::P2P::HeadlessMatch* match = GetMatch();
    Gumo::Tutorial* tutorial = match != nullptr ? match->GetModeContext().tutorial : nullptr;
    if (tutorial != nullptr && tutorial->GetOwner() == this) tutorial->SetOwner(nullptr);
    // The script goes before the director its commands reach.
    script_.reset();
}

app::ui::LessonIngameObject* AcademyMode::GetDisplay() const {
    return static_cast<app::ui::LessonIngameObject*>(display_.Get());
}

Gumo::P2P::HeadlessMatch* AcademyMode::GetMatch() const {
    const auto* scene = static_cast<const Gumo::P2P::MenuMatchScene*>(scene_.Get());
    return scene != nullptr ? scene->GetMatch() : nullptr;
}

// However the match is left, the main menu it leaves for opens the lesson's menu again: the
// match's own exit clears the selection as it leaves, so it is set again once the match went.
void AcademyMode::SetReturnSelection() const {
    if (leavingForInvitation_) return;
    MenuSelectionState::SetOptionA(kLessonReturnOption);
    MenuSelectionState::SetMode(returnMode_);
}

void AcademyMode::Update() {
    const bool matchRuns = GetMatch() != nullptr;
    if (matchRan_ && !matchRuns) SetReturnSelection();
    matchRan_ = matchRuns;
    BindTutorial();
    EndTryOnTopOut();
    switch (state_) {
        case State::kStart: state_ = State::kWaitingForExit; break;
        case State::kWaitingForExit:
            if (director_->IsExitRequested()) state_ = State::kIdle;
            break;
        case State::kIdle: break;
    }
    director_->Update();
    if (!director_->IsTry() && IsPlaying()) {
        director_->UpdateFooter();
        LeaveOnBackTouch();
    }
}

// The match's tutorial is the one its scene registered; each new match (a retry) has its own.
void AcademyMode::BindTutorial() {
    Gumo::P2P::HeadlessMatch* match = GetMatch();
    Gumo::Tutorial* tutorial = match != nullptr ? match->GetModeContext().tutorial : nullptr;
    if (tutorial == tutorial_) return;
    tutorial_ = tutorial;
    if (tutorial_ != nullptr) tutorial_->SetOwner(this);
}

// A try's script ends the problem only on its own goals and counts, and the lesson match never
// decides a game by itself: a seat that tops out would play on a dead field for good. The
// top-out is a failed try, recorded and left as the script's own failure is.
void AcademyMode::EndTryOnTopOut() {
    if (!director_->IsTry() || director_->IsExitRequested()) return;
    Gumo::P2P::HeadlessMatch* match = GetMatch();
    Gumo::P2P::cGumo2P* scene = match != nullptr ? match->GetScene() : nullptr;
    Gumo::Manager* manager = scene != nullptr ? scene->GetManager() : nullptr;
    const Gumo::Player::GumoPlayerBase* player = manager != nullptr ? manager->GetPlayerRaw(kLessonSeat) : nullptr;
    if (player == nullptr || !player->IsFieldOver()) return;
    director_->SetCleared(false);
    director_->ExitTutorial();
    manager->ForceFinish();
}

// Every game starts play for the director: the first at the match's set-up event, a restart at
// its seat's set-up, the first event a restarted game reports.
void AcademyMode::RunPhaseFrom(uint32_t phase, uint8_t value) {
    if (phase == kLessonSetUpPhase) {
        director_->OnRestart();
        ClearLessonDisplaysForRestart();
        gameStarted_ = true;
    }
    if (phase == kLessonSeatSetUpPhase) {
        if (!gameStarted_) {
            // The director's restart prepares a try's seat, which exists by now.
            director_->OnRestart();
            ClearLessonDisplaysForRestart();
        } else if (director_->IsTry()) {
            // The first game's seat is made after the director's start: it is prepared here.
            PrepareTryRestart();
        }
        gameStarted_ = false;
    }
    if (script_ != nullptr) (void)script_->RunPhaseFrom(static_cast<int32_t>(phase), value);
}

void AcademyMode::ClearLessonDisplaysForRestart() {
    if (script_ != nullptr) script_->Reset();
    DestroyArrows();
}

// The hint counts only on the device the player plays with, and its key counts while it is
// down, not only on the frame it went down.
bool AcademyMode::UsesKeyboard() const {
    const Gumo::P2P::HeadlessMatch* match = GetMatch();
    return match == nullptr || match->UsesKeyboard(kLessonPad);
}

bool AcademyMode::IsKeyHeld(uint8_t keyCode) const {
    const Gumo::P2P::HeadlessMatch* match = GetMatch();
    return match != nullptr && match->IsKeyHeld(keyCode);
}

uint32_t AcademyMode::HeldButtons() const {
    const Gumo::P2P::HeadlessMatch* match = GetMatch();
    return match != nullptr ? match->GetPadHold(kLessonPad) : 0;
}

uint32_t AcademyMode::RepeatButtons() const {
    const Gumo::P2P::HeadlessMatch* match = GetMatch();
    uint32_t repeats = 0;
    if (match == nullptr) return repeats;
    for (const uint32_t mask : kLessonRepeatMasks) {
        if (match->IsPadRepeat(kLessonPad, mask)) repeats |= mask;
    }
    return repeats;
}

void AcademyMode::MakeFooter(rk::game::GameManager* manager) {
    auto* footer = static_cast<app::ui::ObjFooter*>(app::ui::ObjFooter::Create(manager->GetAllocator()));
    if (footer == nullptr) return;
    app::ui::ObjFooter::Labels labels;
    labels.whiteBoxVisible = 0;
    labels.menuVisible = 1;
    labels.deviceFollow = 1;
    labels.label = GumoAcademy::kFooterLabelNext;
    labels.drawPriority = kFooterPriority;
    footer->SetLabels(labels);
    manager->AddGameObject(footer);
    TaskBase::AddChildObject(this, footer);
    app::ui::RegisterFooterTouchListener(manager, this);
    app::ui::MsgFooterSetTouchEnabled enable(true);
    manager->SendMessageToLayer(app::ui::ObjFooter::kLayer, enable);
}

// The footer's back or the return button taken in a lesson leaves it at once, as its leave
// keys do.
void AcademyMode::LeaveOnBackTouch() {
    if (!director_->IsBackTouched() && !director_->IsReturnTouched()) return;
    director_->ClearLeaveTouches();
    Gumo::P2P::HeadlessMatch* match = GetMatch();
    if (Gumo::P2P::cGumo2P* scene = match != nullptr ? match->GetScene() : nullptr) scene->LeaveLessonFromPlay();
}

Gumo::Player::GumoPlayerBase* AcademyMode::SeatPlayer() const {
    Gumo::P2P::HeadlessMatch* match = GetMatch();
    Gumo::P2P::cGumo2P* scene = match != nullptr ? match->GetScene() : nullptr;
    Gumo::Manager* manager = scene != nullptr ? scene->GetManager() : nullptr;
    return manager != nullptr ? manager->GetPlayerRaw(kLessonSeat) : nullptr;
}

const GuideFieldReader* AcademyMode::Field() const {
    const Gumo::Player::GumoPlayerBase* player = SeatPlayer();
    if (player == nullptr) return nullptr;
    guideField_ = LessonGuideField(player);
    return &guideField_;
}

GuidePieceRecord AcademyMode::CurrentPieceRecord() const { return LessonGuideField::CurrentPiece(SeatPlayer()); }

void AcademyMode::HideScores() {
    Gumo::P2P::HeadlessMatch* match = GetMatch();
    Gumo::P2P::cGumo2P* scene = match != nullptr ? match->GetScene() : nullptr;
    Gumo::Manager* manager = scene != nullptr ? scene->GetManager() : nullptr;
    if (manager == nullptr) return;
    Gumo::MatchMessage message;
    message.id = Gumo::kMsgIngameSetVisibleScore;
    message.payload[0] = 0;
    message.payload[1] = kEveryPlayer;
    manager->SendMessageToLayer(kMatchMessageLayer, message);
}

void AcademyMode::WatchErasedCells() {
    Gumo::Player::GumoPlayerBase* player = SeatPlayer();
    Gumo::Field::GumoFieldBase* field = player != nullptr ? player->GetField() : nullptr;
    if (field == nullptr) return;
    field->SetEraseHook(&AcademyMode::OnSeatCellErased, this);
    watchedField_ = field;
}

void AcademyMode::OnSeatCellErased(Gumo::Field::GumoFieldBase* /*field*/, Gumo::Field::Cell* cell, void* context) {
    auto* mode = static_cast<AcademyMode*>(context);
    if (mode == nullptr || cell == nullptr || !mode->director_) return;
    mode->director_->OnCellErased(cell->column, cell->row);
}

// The match makes the seat afresh for every game after the game's set-up event; a seat not
// made yet has nothing to prepare.
void AcademyMode::PrepareTryRestart() {
    Gumo::Player::GumoPlayerBase* player = SeatPlayer();
    if (player == nullptr) return;
    if (const Gumo::RuleBlock* rules = player->GetRuleBlock()) {
        Gumo::RuleBlock changed = *rules;
        changed.flags &= ~kTryRestartClearedRule;
        player->SetRuleBlock(changed);
    }
    if (auto* next = dynamic_cast<Gumo::Next::NormalLesson*>(player->GetNext())) next->SetScriptedShapes(true);
}

void AcademyMode::SetFooterLabel(int32_t label) { app::ui::screen_widgets::ChangeFooterLabel(manager_, label); }

void AcademyMode::RetryWithGuide() {
    Gumo::P2P::HeadlessMatch* match = GetMatch();
    Gumo::P2P::cGumo2P* scene = match != nullptr ? match->GetScene() : nullptr;
    if (scene != nullptr) scene->RestartGameFromPlay();
}

bool AcademyMode::IsPlaying() const {
    const Gumo::P2P::HeadlessMatch* match = GetMatch();
    return match != nullptr && match->GetScene() != nullptr && match->GetScene()->IsPlaying();
}

int32_t AcademyMode::ScreenBrightness() const { return static_cast<int32_t>(ScreenFade::GetBrightness(kLessonFadeScreen)); }

bool AcademyMode::StepFadeToNormal(uint16_t frames) { return ScreenFade::StepToNormal(kLessonFadeScreen, frames); }

bool AcademyMode::StepFadeToBlack(uint16_t frames) { return ScreenFade::StepToBlack(kLessonFadeScreen, frames); }

void AcademyMode::PlayTextCloseSound() {
    if (Gumo::P2P::HeadlessMatch* match = GetMatch()) match->PlaySeByName(kLessonTextCloseCue);
}

std::array<float, 2> AcademyMode::FieldCellCentre(float column, float row) const {
    return {kLessonFieldLeft + (column - 1.0f) * kLessonCellSide,
            kLessonFieldTop + (row - static_cast<float>(kLessonFirstVisibleRow)) * kLessonCellSide};
}

void AcademyMode::SetGuideText(std::string_view key) {
    if (app::ui::LessonIngameObject* display = GetDisplay()) display->SetGuideText(key);
}

bool AcademyMode::IsGuideTextReady() const {
    const app::ui::LessonIngameObject* display = GetDisplay();
    return display != nullptr && display->IsGuideTextReady();
}

bool AcademyMode::HasGuideTextObject() const {
    const app::ui::LessonIngameObject* display = GetDisplay();
    return display != nullptr && display->HasGuideTextObject();
}

bool AcademyMode::IsGuideTextFeedDone() const {
    const app::ui::LessonIngameObject* display = GetDisplay();
    return display == nullptr || display->IsGuideTextFeedDone();
}

void AcademyMode::CompleteGuideTextFeed() {
    if (app::ui::LessonIngameObject* display = GetDisplay()) display->CompleteGuideTextFeed();
}

void AcademyMode::RestartGuideBlink() {
    if (app::ui::LessonIngameObject* display = GetDisplay()) display->RestartGuideBlink();
}

// Without its display the text counts as closed, so that a lesson never waits on it.
bool AcademyMode::IsClosed() const {
    const app::ui::LessonIngameObject* display = GetDisplay();
    return display == nullptr || display->IsClosed();
}

void AcademyMode::CloseTextWindow() {
    if (app::ui::LessonIngameObject* display = GetDisplay()) display->CloseTextWindow();
}

bool AcademyMode::IsTextWindowVisible() const {
    const app::ui::LessonIngameObject* display = GetDisplay();
    return display != nullptr && display->IsTextWindowVisible();
}

void AcademyMode::ApplyTextWindowPattern(std::string_view pattern) {
    if (app::ui::LessonIngameObject* display = GetDisplay()) display->ApplyTextWindowPattern(pattern);
}

void AcademyMode::ShowGuideWindow(bool show) {
    if (app::ui::LessonIngameObject* display = GetDisplay()) display->ShowGuideWindow(show);
}

void AcademyMode::ShowDirectionGuide(int32_t direction, std::string_view animation) {
    if (app::ui::LessonIngameObject* display = GetDisplay()) display->ShowDirectionGuide(direction, animation);
}

void AcademyMode::ShowClickGuide(int32_t button, std::string_view animation) {
    if (app::ui::LessonIngameObject* display = GetDisplay()) display->ShowClickGuide(button, animation);
}

void AcademyMode::ShowWheelGuide(std::string_view animation) {
    if (app::ui::LessonIngameObject* display = GetDisplay()) display->ShowWheelGuide(animation);
}

void AcademyMode::PlayGuideOn(std::string_view animation) {
    if (app::ui::LessonIngameObject* display = GetDisplay()) display->PlayGuideOn(animation);
}

void AcademyMode::PlayButtonAnimation(int32_t layer, std::string_view animation) {
    if (app::ui::LessonIngameObject* display = GetDisplay()) display->PlayButtonAnimation(layer, animation);
}

void AcademyMode::SetupArrow(float x, float y, int32_t direction) {
    if (app::ui::LessonIngameObject* display = GetDisplay()) display->SetupArrows(x, y, direction);
}

void AcademyMode::DestroyArrows() {
    if (app::ui::LessonIngameObject* display = GetDisplay()) display->DestroyChildDisplays();
}

ScriptCommandOutcome AcademyMode::MatchCommands::RunCommand(std::string_view name, const ScriptCommandArgs& args) {
    Gumo::P2P::HeadlessMatch* match = mode_.GetMatch();
    Gumo::P2P::cGumo2P* scene = match != nullptr ? match->GetScene() : nullptr;
    Gumo::Manager* manager = scene != nullptr ? scene->GetManager() : nullptr;
    if (name == "ExitTutorial") {
        if (manager != nullptr) manager->ForceFinish();
        return {};
    }
    Gumo::Player::GumoPlayerBase* player = manager != nullptr ? manager->GetPlayerRaw(kLessonSeat) : nullptr;
    if (name == "SetKloriminoPattern") {
        SetFourBlockPieceList(player, args.ints);
        return {};
    }
    int32_t value = 0;
    if (AnswerLessonCounter(name, player, mode_.director_->GetLessonState(), &value)) return {ScriptFlow::Continue, value};
    return LessonMatchCommands(match, mode_.director_->GetLessonState()).RunCommand(name, args);
}

}  // namespace Academy
