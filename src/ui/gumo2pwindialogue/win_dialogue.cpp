#include "src/ui/gumo2pwindialogue/win_dialogue.h"

#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/main/main_services.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/mode/ability/ability_mode.h"
#include "src/game/mode/match_sound.h"
#include "src/game/mode/mode_context.h"
#include "src/game/param/adventure_common_param.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/overlay/gumo2p/match_part_makers.h"
#include "src/ui/gumo2pwindialogue/story_stage_result.h"

namespace app::ui {
namespace {

constexpr uint8_t kClearByScore = 0;
constexpr uint8_t kClearByTime = 1;
constexpr uint8_t kClearByLevel = 2;
constexpr uint32_t kMaxBestMilliseconds = 5999999;
constexpr uint32_t kRulesPlayerSelector = 2;
constexpr int32_t kOnlineLink = 2;
constexpr uint16_t kVersusComputer = 0;
constexpr uint16_t kVersusLocal = 1;
constexpr uint16_t kVersusNet = 2;
constexpr uint32_t kChanceWon = 1;
constexpr uint32_t kChanceLost = 2;

// The local player's rules player, null outside a match.
const Gumo::Player::GumoPlayerBase* LocalRulesPlayer() {
    Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    return manager != nullptr ? manager->GetPlayer(GetGameState()->localPlayerIndex, kRulesPlayerSelector) : nullptr;
}

StageRating RateRising(const StageGoal& goal, uint32_t value, uint32_t best) {
    StageRating r;
    r.rated = true;
    const auto& t = goal.thresholds;
    if (value >= t[3]) {
        r.stars = 3;
        r.perfect = true;
    } else if (value >= t[2]) {
        r.stars = 3;
    } else if (value >= t[1]) {
        r.stars = 2;
    } else if (value >= t[0]) {
        r.stars = 1;
    }
    r.best = value > best ? value : best;
    return r;
}

StageRating RateTime(const StageGoal& goal, uint32_t finishFrame, uint32_t best) {
    StageRating r;
    r.rated = true;
    const uint64_t ms = static_cast<uint64_t>(finishFrame) * 1000u / 60u;
    const uint64_t hundredths = ms / 10u;
    const auto limit = [&](uint32_t i) { return static_cast<uint64_t>(goal.thresholds[i]) * 100u; };
    if (hundredths <= limit(3)) {
        r.stars = 3;
        r.perfect = true;
    } else if (hundredths <= limit(2)) {
        r.stars = 3;
    } else if (hundredths <= limit(1)) {
        r.stars = 2;
    } else if (goal.thresholds[0] != 0 && hundredths > limit(0)) {
        r.stars = 0;
    } else {
        r.stars = 1;
    }
    const auto played = static_cast<uint32_t>(ms < kMaxBestMilliseconds ? ms : kMaxBestMilliseconds);
    r.best = best == 0 || best > played ? played : best;
    return r;
}

}  // namespace

StageRating EvaluateStageStars(const StageGoal& goal, uint32_t value, uint32_t best) {
    switch (goal.clearKind) {
        case kClearByScore:
        case kClearByLevel:
            return RateRising(goal, value, best);
        case kClearByTime:
            return RateTime(goal, value, best);
        default: {
            StageRating none;
            none.best = best;
            return none;
        }
    }
}

void WinDialogue::AddTo(Gumo::P2P::MatchPartMakers& makers) {
    makers.resultWindows.dialogue = [](uint8_t winnerCode, uint16_t winnerFlag,
                         uint8_t priority) -> std::unique_ptr<Gumo::P2P::ResultDialogueWindow> {
        const GameState::MatchSettings* settings = GetGameState();
        Setup setup;
        setup.characterId = static_cast<int8_t>(winnerCode);
        setup.skinFlag = winnerFlag;
        setup.versusKind = VersusKindOf(settings->playContext, settings->link);
        setup.drawPriority = priority;
        return std::make_unique<WinDialogue>(setup, Gumo::P2P::CurrentMatchPartMakers().uiGame);
    };
}

WinDialogue::WinDialogue(const Setup& setup, rk::game::GameManager* game, adventure::AdventureSession* story)
    : setup_(setup), machine_(this) {
    const GameState::MatchSettings* settings = GetGameState();
    playContext_ = settings->playContext;
    gameKind_ = settings->gameKind;
    if (playContext_ == Gumo::kContextStory) {
        story_ = story != nullptr ? story : &ownSession_;
        if (story == nullptr) OpenStoryBooks();
        SetUpStory();
        if (books_ != nullptr && books_->keep != nullptr) books_->keep(ownSession_);
    }
    if (game != nullptr) {
        screen_ = std::make_unique<WinDialogueScreen>(game, setup_.characterId, VersusSuffix(setup_.versusKind),
                                                      setup_.drawPriority, IsStory());
    }
    using Record = SimpleStateMachine<WinDialogue, kStateSlots>::Record;
    machine_.SetRecord(0, Record{});
    machine_.SetRecord(1, Record{&WinDialogue::PerFrameWaitScene, nullptr, nullptr, 0});
    machine_.SetRecord(2, Record{nullptr, &WinDialogue::EnterShow, nullptr, 0});
    machine_.SetRecord(3, Record{&WinDialogue::PerFrameLoop, nullptr, nullptr, 0});
    machine_.SetRecord(4, Record{&WinDialogue::PerFrameWait, nullptr, &WinDialogue::LeaveWait, 0});
    machine_.SetRecord(5, Record{nullptr, &WinDialogue::EnterAcknowledged, nullptr, 0});
    machine_.SetRecord(6, Record{nullptr, &WinDialogue::EnterClose, nullptr, 0});
    machine_.SetRecord(7, Record{});
}

uint16_t WinDialogue::VersusKindOf(int32_t playContext, int32_t link) {
    if (playContext == Gumo::kContextVersus || playContext == Gumo::kContextSpecialRules) {
        return link == kOnlineLink ? kVersusNet : kVersusLocal;
    }
    return kVersusComputer;
}

std::string_view WinDialogue::VersusSuffix(uint16_t versusKind) {
    switch (versusKind) {
        case kVersusLocal:
            return "Multi";
        case kVersusNet:
            return "Net";
        default:
            return "COM";
    }
}

uint32_t WinDialogue::GetState() const {
    const int32_t state = machine_.GetState();
    return state < 0 ? 0 : static_cast<uint32_t>(state);
}

bool WinDialogue::IsInState3Or4() const {
    const int32_t state = machine_.GetState();
    return state == 3 || state == 4;
}

void WinDialogue::OnDecide() {
    if (GetState() >= ResultDialogueWindow::kStateAcknowledged) return;
    decided_ = true;
    machine_.ChangeState(static_cast<int32_t>(ResultDialogueWindow::kStateAcknowledged));
    Gumo::Main::Services& services = Gumo::Main::Services::Get();
    if (services.IsMatchSoundEnabled()) services.PlaySeByName("se_sys02_decide");
}

void WinDialogue::Update() {
    machine_.Update();
    CheckMotionEnded();
    if (pendingEnd_ != nullptr) {
        const char* ended = pendingEnd_;
        pendingEnd_ = nullptr;
        OnMotionEnded(ended);
    }
}

void WinDialogue::OnMotionEnded(std::string_view animation) {
    if (animation.starts_with("in")) {
        if (IsStory()) ShowStars();
        if (!decided_) machine_.ChangeState(3);
    } else if (animation.starts_with("out")) {
        machine_.ChangeState(7);
    }
}

// The dialogue shows once its window exists, or at once when it has none to wait for.
void WinDialogue::PerFrameWaitScene() {
    if (screen_ != nullptr) {
        const WinDialogueScreen::Readiness readiness = screen_->Prepare();
        if (readiness == WinDialogueScreen::Readiness::kPending) return;
        hasScene_ = readiness == WinDialogueScreen::Readiness::kReady;
    }
    machine_.ChangeState(2);
}

void WinDialogue::EnterShow() {
    decided_ = false;
    winner_ = -1;
    if (Gumo::Manager* manager = Gumo::Manager::GetCurrent()) {
        for (uint32_t p = 0; p < manager->GetPlayerCount(); ++p) {
            const Gumo::Player::GumoPlayerBase* player = manager->GetPlayer(p, kRulesPlayerSelector);
            if (player != nullptr && player->IsFinished()) {
                winner_ = static_cast<int32_t>(p);
                break;
            }
        }
    }
    StartMotion("in");
    if (IsStory() && HasLocalPlayerWon() && story_->stars != 0) static_cast<void>(Gumo::PlaySe(StarSoundOf(story_->stars), 0));
}

// A won story skill battle shows the stage's opponent; then the stage keeps its books.
void WinDialogue::SetUpStory() {
    const bool won = HasLocalPlayerWon();
    if (gameKind_ == Gumo::kKindSkillBattle && won) {
        setup_.characterId = static_cast<int8_t>(story_->stage.opponent);
        setup_.skinFlag = 1;
    }
    StoryPlay play;
    play.won = won;
    play.lost = HasLocalPlayerLost();
    play.value = play.lost ? 0 : StageValue();
    const rfl::AdventureCommonParam* params = Gumo::ModeContext::Current().adventureParams;
    ApplyStoryResult(*story_, play, params != nullptr ? &params->comAdjustParam : nullptr, GetGameState()->link, true);
}

// The stars row once the title is in: the stars of a won play, none of a lost one.
void WinDialogue::ShowStars() {
    const uint8_t stars = HasLocalPlayerWon() ? story_->stars : 0;
    const StarRowLook look = StarRowOf(stars, story_->progress.flags);
    starAnimation_ = decided_ ? std::string_view{} : look.animation;
    if (screen_ != nullptr) {
        screen_->ShowStars(look.pose, starAnimation_, look.hideBackdrop, look.hideSecondStarSmoke, look.castsShown);
    }
}

// The stage being played comes from the story's books when they are registered and the story
// plays one; otherwise the dialogue's own session names the match context's chapter.
void WinDialogue::OpenStoryBooks() {
    const StoryResultBooks* books = GetStoryResultBooks();
    if (books != nullptr && books->open != nullptr && books->open(&ownSession_)) {
        books_ = books;
        return;
    }
    ownSession_ = adventure::AdventureSession{};
    ownSession_.chapterNo = Gumo::ModeContext::Current().storyStage.chapterNo;
}

void WinDialogue::EnterAcknowledged() {
    if (!IsStory()) return;
    story_->UnlockNextStages(story_->chapterNo);
    if (books_ != nullptr && books_->unlockNextStages != nullptr) books_->unlockNextStages(story_->chapterNo);
}

// With a window the animation ends when its message layer has played it (or when the scene
// reports it); without one on the next frame.
void WinDialogue::StartMotion(const char* animation) {
    if (!hasScene_) {
        pendingEnd_ = animation;
        return;
    }
    motion_ = animation;
    if (screen_ == nullptr) return;
    if (animation[0] == 'i') {
        int32_t position = 0;
        if (Gumo::Manager* manager = Gumo::Manager::GetCurrent(); manager != nullptr && winner_ >= 0) {
            position = manager->GetDisplayPosition(static_cast<uint32_t>(winner_));
        }
        screen_->Show(winner_, static_cast<uint32_t>(position));
    } else {
        screen_->Close();
    }
}

void WinDialogue::CheckMotionEnded() {
    if (motion_ == nullptr || screen_ == nullptr || !screen_->IsMotionEnded()) return;
    const char* ended = motion_;
    motion_ = nullptr;
    OnMotionEnded(ended);
}

void WinDialogue::PerFrameLoop() {
    loop_ = HasLocalPlayerWon() ? "loop_clear" : "loop";
    if (screen_ != nullptr) screen_->Loop(loop_);
    machine_.ChangeState(4);
}

void WinDialogue::PerFrameWait() {
    if (++wait_ > kAutoAcknowledgeFrames) machine_.ChangeState(static_cast<int32_t>(kStateAcknowledged));
}

void WinDialogue::LeaveWait() { wait_ = 0; }

void WinDialogue::EnterClose() { StartMotion("out"); }

bool WinDialogue::HasLocalPlayerWon() const {
    if (gameKind_ == Gumo::kKindSkillBattleBoss) {
        const Gumo::GameMode::AbilityMode* mode = Gumo::GameMode::AbilityMode::GetCurrent();
        return mode != nullptr && mode->GetChanceFieldFrame() == kChanceWon;
    }
    const Gumo::Player::GumoPlayerBase* local = LocalRulesPlayer();
    return local != nullptr && local->IsFinished();
}

bool WinDialogue::HasLocalPlayerLost() const {
    if (gameKind_ == Gumo::kKindSkillBattleBoss) {
        const Gumo::GameMode::AbilityMode* mode = Gumo::GameMode::AbilityMode::GetCurrent();
        return mode != nullptr && mode->GetChanceFieldFrame() == kChanceLost;
    }
    const Gumo::Player::GumoPlayerBase* local = LocalRulesPlayer();
    return local != nullptr && local->IsFieldOver();
}

// The rules keep no separate total with the bonuses, so a score stage rates the score alone.
uint32_t WinDialogue::StageValue() const {
    const Gumo::Player::GumoPlayerBase* local = LocalRulesPlayer();
    if (local == nullptr) return 0;
    switch (story_->stage.clearKind) {
        case kClearByScore: return local->GetScore() != nullptr ? local->GetScore()->GetScore() : 0;
        case kClearByTime: return local->GetFrameCount();
        case kClearByLevel: return local->GetField() != nullptr ? local->GetField()->GetFallLevel() : 0;
        default: return 0;
    }
}

}  // namespace app::ui
