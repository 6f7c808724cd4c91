#include "src/overlay/tournament/tournament_task.h"

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "src/game/blob_rules/gumo_chara_table.h"
#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/graphic/draw_list.h"
#include "src/overlay/tournament/tournament_header.h"
#include "src/overlay/tournament/tournament_match_launch.h"
#include "src/sound/sound_front_end.h"
#include "platform/input/dik_key.h"
#include "src/system/input.h"
#include "src/ui/mainmenu/common_input.h"
#include "src/ui/outgameobject/obj_footer.h"
#include "src/ui/outgameobject/screen_widgets.h"

namespace app::ui {
namespace {

constexpr float kTaskFrameSeconds = 1.0f / 60.0f;
constexpr uint32_t kTaskPlayers = 4;
constexpr uint32_t kTaskAnyButton = Input::button::kDecide | Input::button::kMouseDecide;
constexpr uint8_t kTaskTraitLevelShift = 3;
constexpr uint8_t kTaskTraitLevelMask = 0x0F;
constexpr uint32_t kTaskBgmSlot = 0;
constexpr uint8_t kTaskFadeScreen = 0;
constexpr uint16_t kTaskFadeFrames = 16;
// The scenes a match returns from: the special games, the match and the mixed match.
constexpr uint32_t kTaskMatchScenes[] = {7, 16, 34};

struct TaskSeName {
    uint8_t kind;
    const char* name;
};
constexpr TaskSeName kTaskSeNames[] = {
    {1, "se_sys02_decide"},    {2, "se_sys03_cancel"},     {9, "se_sys04_pause"},
    {5, "se_taikai01_up"},     {6, "se_taikai02_cutin"},   {10, "se_taikai03_fanfare_l"},
    {11, "se_taikai04_kansei"},
};
constexpr uint8_t kTaskSeSilent = 4;
// The pointer's virtual screen.
constexpr float kTaskVirtualWidth = 1920.0f;
constexpr float kTaskVirtualHeight = 1080.0f;  // a cue without an entry in the sound table

bool TaskCameFromMatch() {
    const uint32_t previous = SceneSequence::GetPreviousScene();
    for (uint32_t scene : kTaskMatchScenes) {
        if (scene == previous) return true;
    }
    return false;
}

}  // namespace

TournamentTask::TournamentTask(TaskBase* parent, CommonInput* input, bool afterMatch, rk::game::GameManager* game)
    : TaskBase(kTaskGroup, parent),
      ownInput_(input == nullptr ? std::make_unique<CommonInput>() : nullptr),
      input_(input != nullptr ? input : ownInput_.get()),
      game_(game),
      control_(&bracket_, this),
      flow_(&bracket_, &control_, this, 0),
      screen_(game),
      afterMatch_(afterMatch) {}

TournamentTask::~TournamentTask() {
    if (rk::game::GameObject* footer = footer_.Get()) footer->Kill();
    if (Sound::SoundFrontEnd* sound = Sound::GetFrontEnd()) {
        sound->StopAllSe();
        sound->StopAllBgm(0);
    }
}

TaskBase* TournamentTask::Create(TaskBase* parent, rk::game::GameManager* manager) {
    return new TournamentTask(parent, nullptr, TaskCameFromMatch(), manager);
}

void TournamentTask::Register() { (void)SceneSequence::SetSceneTaskCreator(kScene, &TournamentTask::Create); }

void TournamentTask::Begin() {
    begun_ = true;
    GameState& state = GameState::Get();
    gameKind_ = state.matchSettings.gameKind;
    flow_ = TournamentFlow(&bracket_, &control_, this, gameKind_);
    bracket_.SetRuleCounts({GetSetsToWin(gameKind_), GetGamesToWin(gameKind_)});
    if (Sound::SoundFrontEnd* sound = Sound::GetFrontEnd()) sound->StopAllSeFade(kBgmFadeFrames);
    if (!afterMatch_) {
        BeginTournamentFromBlock(state.gameSetting8P, &bracket_);
        flow_.Start(false);
    } else if (RestoreTournamentBlock(state.gameSetting8P, &bracket_)) {
        GameState::PlayerSetup setups[2];
        TournamentSideStrength strengths[2];
        for (uint32_t side = 0; side < 2; ++side) {
            setups[side] = *GetPlayerSetup(&side);
            const uint8_t slot = bracket_.sideSlots[side];
            strengths[side] = StrengthOf(slot < kTournamentSlotCount ? bracket_.slots[slot].entrant : 0);
        }
        ReadTournamentMatchResult(&bracket_, setups, strengths);
        control_.RestoreFromBracket();
        flow_.Start(true);
    } else {
        // A header that no longer describes a tournament: nothing to play on, back to the menus.
        resumeValid_ = false;
        Leave(TournamentFlow::kSceneMainMenu, false);
        return;
    }
    PlayTournamentBgm();
}

void TournamentTask::PlayTournamentBgm() {
    if (Sound::SoundFrontEnd* sound = Sound::GetFrontEnd()) {
        sound->SetBgm(kTaskBgmSlot, kTournamentBgmCue);
        (void)sound->PlayBgm(kTaskBgmSlot, 0);
    }
}

TournamentFlowInput TournamentTask::ReadInput() {
    TournamentFlowInput in;
    for (uint32_t player = 0; player < kTaskPlayers; ++player) {
        if (input_->IsPressed(player, kTaskAnyButton)) in.anyButton = true;
        if (input_->IsPressed(player, Input::button::kStart)) in.pause = true;
        if (input_->IsPressed(player, Input::button::kDecide) && in.padDecide == TournamentFlowInput::kNoPad) {
            in.padDecide = static_cast<int8_t>(player);
        }
        if (input_->IsPressed(player, Input::button::kCancel) && in.padCancel == TournamentFlowInput::kNoPad) {
            in.padCancel = static_cast<int8_t>(player);
        }
        if (input_->IsRepeated(player, Input::button::kUp)) in.up = true;
        if (input_->IsRepeated(player, Input::button::kDown)) in.down = true;
    }
    // The placement and the questions read the first player; the pause menu any player.
    in.decide = input_->IsPressed(0, Input::button::kDecide) || in.padDecide != TournamentFlowInput::kNoPad;
    in.cancel = input_->IsPressed(0, Input::button::kCancel) || in.padCancel != TournamentFlowInput::kNoPad;
    in.left = input_->IsRepeated(0, Input::button::kLeft);
    in.right = input_->IsRepeated(0, Input::button::kRight);
    in.top = input_->IsPressed(0, Input::button::kFaceTop);
    in.start = input_->IsPressed(0, Input::button::kStart);
    in.keyboardDecide = input_->IsPressed(0, Input::button::kMouseDecide);
    in.mouseDecide = in.keyboardDecide;
    // Escape pauses as start does, and in the pause menu and the controller choice it is the
    // keyboard's cancel.
    if (input_->IsKeyPressed(platform::input::dik::kEscape)) {
        in.pause = true;
        in.keyboardCancel = true;
    }
    ReadPointer(&in);
    return in;
}

// What the pointer is over, while the mouse is in use.
void TournamentTask::ReadPointer(TournamentFlowInput* in) {
    if (!input_->IsMouseActive()) return;
    float at[2] = {0.0f, 0.0f};
    input_->GetPointerPosition(at);
    const float x = at[0] / kTaskVirtualWidth;
    const float y = at[1] / kTaskVirtualHeight;
    if (questionOpen_) {
        in->pointerItem = screen_.AnswerAt(x, y);
    } else if (flow_.IsPauseOpen()) {
        in->pointerItem = screen_.PauseItemAt(x, y);
    } else {
        in->pointerSlot = screen_.SlotAt(x, y);
    }
}

void TournamentTask::Update() {
    if (!begun_) Begin();
    if (!resumeValid_ || flow_.IsFinished()) return;
    // The menus and the match leave the screen dark; the bracket comes up out of it.
    (void)ScreenFade::StepToNormal(kTaskFadeScreen, kTaskFadeFrames);
    TournamentFlowInput input = ReadInput();
    if (questionOpen_) {
        StepQuestion(input);
        input = TournamentFlowInput{};
    }
    // The flow waits for the display to be built; a frozen display is the pause menu's.
    if (control_.IsBuilt()) flow_.Update(input, kTaskFrameSeconds);
    if (flow_.IsPauseOpen()) {
        control_.UpdatePauseMenu();
    } else {
        control_.Update();
    }
    screen_.Draw(control_, bracket_, QuestionView());
}

TournamentQuestionView TournamentTask::QuestionView() const {
    TournamentQuestionView view;
    view.open = questionOpen_;
    view.cursor = questionCursor_;
    if (questionMessage_ == kSkipQuestion) {
        view.message = "ingame_tournament_COM_skip";
        view.answers[0] = "ingame_tournament_answer_skip";
        view.answers[1] = "ingame_tournament_answer_watch";
    } else {
        view.message = "ingame_tournament_start";
        view.answers[0] = "ingame_tournament_answer_start";
        view.answers[1] = "ingame_tournament_answer_redo";
    }
    return view;
}

// The help footer of the screen's keys, made with the first label the flow asks for.
void TournamentTask::MakeFooter() {
    if (game_ == nullptr) return;
    auto* footer = static_cast<ObjFooter*>(rk::game::GameObjectClass::Instantiate(ObjFooter::GetStaticClass()));
    if (footer == nullptr) return;
    ObjFooter::Labels labels;
    // No white box: the bracket's places stand where it would.
    labels.whiteBoxVisible = 0;
    labels.label = footerLabel_;
    labels.drawPriority = kFooterPriority;
    footer->SetLabels(labels);
    game_->AddGameObject(footer);
    footer_ = rk::game::GameObjectHandle(footer);
}

void TournamentTask::SetFooterLabel(int32_t label) {
    footerLabel_ = label;
    if (footer_.Get() == nullptr) {
        if (label != kFooterHidden) MakeFooter();
        return;
    }
    screen_widgets::ChangeFooterLabel(game_, label);
}

void TournamentTask::OpenQuestion(uint32_t message) {
    questionOpen_ = true;
    questionMessage_ = message;
    questionCursor_ = 1;
    questionAnswer_ = 1;
}

void TournamentTask::StepQuestion(const TournamentFlowInput& input) {
    // The answer under the pointer takes the cursor; a click then answers it.
    if (input.pointerItem >= 0 && input.pointerItem < 2 && static_cast<uint8_t>(input.pointerItem) != questionCursor_) {
        questionCursor_ = static_cast<uint8_t>(input.pointerItem);
        PlaySe(TournamentFlow::kSeCursor);
        if (!input.keyboardDecide) return;
    }
    if (input.left || input.right || input.up || input.down) {
        questionCursor_ = static_cast<uint8_t>(1 - questionCursor_);
        PlaySe(TournamentFlow::kSeCursor);
        return;
    }
    if (input.decide || input.keyboardDecide) {
        questionAnswer_ = questionCursor_;
        questionOpen_ = false;
        PlaySe(TournamentFlow::kSeDecide);
    } else if (input.cancel) {
        // Backing out of the question answers its second choice ("no").
        questionAnswer_ = 1;
        questionOpen_ = false;
        PlaySe(TournamentFlow::kSeCancel);
    }
}

void TournamentTask::PlaySe(uint8_t kind) {
    if (kind == kTaskSeSilent) return;
    const char* name = "se_sys05_cursor";
    for (const TaskSeName& entry : kTaskSeNames) {
        if (entry.kind == kind) name = entry.name;
    }
    PlaySe(std::string_view(name));
}

void TournamentTask::PlaySe(std::string_view name) {
    if (Sound::SoundFrontEnd* sound = Sound::GetFrontEnd()) (void)sound->PlaySeByName(std::string(name).c_str());
}

void TournamentTask::PlaySeId(uint32_t id) {
    if (Sound::SoundFrontEnd* sound = Sound::GetFrontEnd()) (void)sound->PlaySe(id);
}

void TournamentTask::StopAllBgm() {
    if (Sound::SoundFrontEnd* sound = Sound::GetFrontEnd()) sound->StopAllBgm(0);
}

void TournamentTask::RestartBgm() { PlayTournamentBgm(); }

void TournamentTask::StartMatch() {
    const TournamentLaunch launch = StartTournamentMatch(&bracket_, gameKind_);
    leftFor_ = launch.nextScene;
    // The match scene goes back to the scene its parameter names once the players go on
    // from its result: this one, which resumes the bracket.
    SceneSequence::SetParam(kScene, kReturnSceneParam);
    if (launch.nextScene != SceneSequence::kNoScene) (void)SceneSequence::ChangeScene(launch.nextScene);
}

TournamentSideStrength TournamentTask::StrengthOf(uint8_t entrant) const {
    const uint8_t e = entrant < kTournamentSlotCount ? entrant : 0;
    const uint8_t* traits = Gumo::GetCharaGumoTraits(static_cast<int8_t>(bracket_.entrants[e].character));
    const uint8_t level = traits != nullptr ? static_cast<uint8_t>((*traits >> kTaskTraitLevelShift) & kTaskTraitLevelMask) : 0;
    const uint16_t control = GameState::Get().gameSetting8P.setups[e].control;
    return {level, static_cast<uint8_t>(control & kTournamentHandicapMask)};
}

void TournamentTask::Leave(uint32_t scene, bool saveFirst) {
    if (saveFirst) SaveTournamentBlock(bracket_, &GameState::Get().gameSetting8P);
    if (Sound::SoundFrontEnd* sound = Sound::GetFrontEnd()) sound->StopAllBgm(kBgmFadeFrames);
    leftFor_ = scene;
    (void)SceneSequence::ChangeScene(scene);
}

}  // namespace app::ui
