#include "src/overlay/adventure/manzai.h"

#include <algorithm>
#include <cstdio>

#include "engine/framework/game/game_manager.h"
#include "src/game/character_info.h"
#include "src/game/state/game_state.h"
#include "src/graphic/draw_list.h"
#include "src/overlay/adventure/adventure_messages.h"
#include "src/overlay/adventure/adventure_params.h"
#include "src/overlay/gumo2p/bg/stage_bg.h"
#include "src/script/gumo_script.h"
#include "src/script/script_manager.h"
#include "src/ui/adventure/ui_manzai_actors.h"
#include "src/ui/adventure/ui_manzai_hukidashi.h"
#include "src/ui/adventure/ui_manzai_name_plate.h"

namespace app::adventure::Script {
namespace {

using app::ui::UIManzaiActors;
using app::ui::UIManzaiHukidashi;
using app::ui::UIManzaiNamePlate;

constexpr int32_t kDemoStage = 0;
constexpr int32_t kDemoOpening = 1;
constexpr int32_t kDemoEnding = 2;
constexpr uint8_t kOpeningSeenBit = 1u << 0;
constexpr uint8_t kEndingSeenBit = 1u << 6;
constexpr int32_t kTwoPartKind = 12;
constexpr int32_t kBothSides = 2;
constexpr int32_t kSpeakerlessSide = 2;
constexpr uint32_t kBothSidesColour = 0xFF528BFFu;
constexpr uint32_t kFigurelessColour = 0x29529CFFu;
constexpr uint32_t kGroupColours[] = {0xFF528BFFu, 0x00A4ACFFu, 0x29529CFFu, 0xFF6239FFu, 0x835AC5FFu};
constexpr int32_t kFirstCastlessKind = 40;
constexpr uint8_t kFadeScreen = 0;
constexpr uint16_t kNoBackgroundFade = 0;
constexpr uint16_t kBackgroundFade = 68;
constexpr int32_t kStageBackgroundOffset = 2;

constexpr const char* kActEnter = "enter";
constexpr const char* kActIdle = "idle";
constexpr const char* kActLeave = "leave";
constexpr const char* kActUp = "up";
constexpr const char* kActDown = "down";
constexpr const char* kActRun = "run";
constexpr const char* kActDrop = "drop";

// The balloon shape of a line's shape number: 1, 4, 7 the cloud, 2, 5, 8 the spikes.
int32_t ManzaiBalloonShape(int32_t shape) {
    switch (shape) {
        case 1: case 4: case 7: return 2;
        case 2: case 5: case 8: return 1;
        default: return 0;
    }
}

int32_t IntArg(const ScriptCommandArgs& args, size_t index) {
    return index < args.ints.size() ? args.ints[index] : 0;
}

// The sides a command names: 0 or 1 alone, 2 both, anything else none.
bool ManzaiNamesSide(int32_t sides, int32_t side) { return sides == side || sides == kBothSides; }

}  // namespace

bool Manzai::FormatScriptName(const AdventureSessionHead& session, std::string* package, std::string* script) {
    if (package == nullptr || script == nullptr) return false;
    if (session.demoKind == kDemoOpening || session.demoKind == kDemoEnding) {
        *package = "script/adventure/general";
        *script = session.demoKind == kDemoOpening ? "opening" : "ending";
        return true;
    }
    if (session.demoKind != kDemoStage) return false;
    const int32_t code = std::min<int32_t>(session.stageCode, kLastStageCode);
    const int32_t chapter = code / 10 + 1;
    std::string label;
    (void)FormatStageLabel(&label, code % 10 + 1, session.stageType, true, false);
    char text[64];
    std::snprintf(text, sizeof(text), "script/adventure/chapter%02d", chapter);
    *package = text;
    std::snprintf(text, sizeof(text), "manzai_%02d_%s_%d", chapter, label.c_str(), session.demoPart + 1);
    *script = text;
    return true;
}

int32_t Manzai::BackgroundIdOf(int32_t number) {
    if (number <= 0 || number >= kBackgroundCount) return 0;
    return number + kStageBackgroundOffset;
}

int32_t Manzai::NameIdOf(int32_t kind) {
    if (kind == 32) return 42;
    if (kind == 33) return 40;
    return kind;
}

uint32_t Manzai::BalloonColourOf(int32_t kind) {
    if (kind == kFigurelessKind) return kFigurelessColour;
    if (kind < 0 || kind >= kFirstCastlessKind) return kGroupColours[0];
    return kGroupColours[CharacterInfo::GetCharacterGroup(static_cast<uint32_t>(kind)) % std::size(kGroupColours)];
}

Manzai::Manzai(TaskBase* parent, rk::game::GameManager* game, AdventureBook& book)
    : TaskBase(kTaskGroup, parent), book_(book), game_(game), sessionCommands_(book, this) {
    DecideExistence();
}

Manzai::~Manzai() {
    ChangeBackground(0);
    script_.reset();
    if (game_ != nullptr) {
        MsgAdventureManzaiManzaiFinished finished;
        game_->SendMessageToLayer(kAdventureModeLayer, finished);
    }
}

void Manzai::DecideExistence() {
    const AdventureSessionHead* session = book_.session;
    if (session == nullptr) return;
    // The gallery replays what the player has seen: the opening and the ending are always
    // there and mark nothing seen; a stage's dialogue still needs its row.
    if (session->galleryPlayback != 0) {
        exists_ = session->demoKind == kDemoStage ? StageDialogueExists()
                                                  : session->demoKind == kDemoOpening || session->demoKind == kDemoEnding;
        return;
    }
    uint8_t* profile = GetPrimarySaveProfile();
    switch (session->demoKind) {
        case kDemoStage: exists_ = StageDialogueExists(); break;
        case kDemoOpening:
            exists_ = true;
            if (profile != nullptr && (profile[0] & kOpeningSeenBit) != 0) {
                flags_ |= kFlagOpeningSeen;
                exists_ = false;
            } else if (profile != nullptr) {
                profile[0] |= kOpeningSeenBit;
                flags_ |= kFlagSavePending;
            }
            break;
        case kDemoEnding:
            exists_ = true;
            if (profile != nullptr && (profile[0] & kEndingSeenBit) == 0) {
                profile[0] |= kEndingSeenBit;
                flags_ |= kFlagSavePending;
            }
            break;
        default: break;
    }
}

bool Manzai::StageDialogueExists() const {
    const AdventureSessionHead& session = *book_.session;
    const int32_t code = std::min<int32_t>(session.stageCode, kLastStageCode);
    const app::rfl::AdventureManzaiDemoData* row = FindManzaiDemo(book_, code / 10 + 1, code % 10 + 1, session.stageType);
    return row != nullptr && ManzaiDemoHasPart(*row, session.demoPart);
}

void Manzai::Update() {
    if (ended_ || IsDead()) return;
    // A dialogue that does not exist, or an opening already seen, ends at once, so that the
    // dialogue mode goes on as after a finished scene.
    if (!exists_) {
        End(false);
        return;
    }
    if ((flags_ & kFlagStarted) == 0) {
        Start();
        return;
    }
    if ((flags_ & kFlagBuilt) == 0) {
        Build();
        return;
    }
    if ((flags_ & kFlagBrightnessRestore) != 0) {
        flags_ &= ~kFlagBrightnessRestore;
        ScreenFade::SetBrightness(kFadeScreen, 0.0f);
    }
    const uint32_t keys = TakeKeys();
    if ((flags_ & kFlagMainPending) != 0) {
        flags_ &= ~kFlagMainPending;
        if (script_ != nullptr) (void)script_->RunPhase(13, 0);
    } else {
        if ((keys & UIManzaiActors::kKeySkip) != 0) {
            if (script_ != nullptr) script_->Stop();
            End(true);
            return;
        }
        if (script_ != nullptr && script_->IsStopped()) {
            End(false);
            return;
        }
    }
    if (script_ != nullptr && script_->IsStopped()) return;
    StepCharacterExits();
    StepText(keys);
    StepShake();
    StepFades();
}

uint32_t Manzai::TakeKeys() {
    uint32_t keys = pressedByHand_;
    pressedByHand_ = 0;
    if (const UIManzaiActors* actors = GetActors()) keys |= actors->PressedKeys();
    if ((keys & UIManzaiActors::kKeyAutoText) != 0) ToggleAutoText();
    return keys;
}

void Manzai::Start() {
    std::string package;
    std::string name;
    if (book_.session != nullptr && FormatScriptName(*book_.session, &package, &name)) {
        script_ = std::make_unique<TScriptManager>(this, package.c_str(), name.c_str());
        script_->Context().SetCommandTarget(&sessionCommands_);
        (void)script_->RunPhaseFrom(0, 0);
        (void)script_->RunPhaseFrom(12, 0);
    }
    flags_ |= kFlagStarted;
}

void Manzai::Build() {
    slots_[kFigurelessSlot] = {kFigurelessKind, kFigurelessColour, kBothSidesColour, 0};
    if (game_ != nullptr) {
        rk::game::GameObject* actors = UIManzaiActors::Create(game_->GetAllocator());
        rk::game::GameObject* balloon = UIManzaiHukidashi::Create(game_->GetAllocator());
        rk::game::GameObject* plate = UIManzaiNamePlate::Create(game_->GetAllocator());
        for (rk::game::GameObject* object : {actors, balloon, plate}) {
            if (object == nullptr) continue;
            game_->AddGameObject(object);
            TaskBase::AddChildObject(this, object);
        }
        actors_ = rk::game::GameObjectHandle(actors);
        balloon_ = rk::game::GameObjectHandle(balloon);
        plate_ = rk::game::GameObjectHandle(plate);
        if (UIManzaiHukidashi* hukidashi = GetBalloon(); hukidashi != nullptr && book_.manzai != nullptr) {
            hukidashi->SetFeedSpeed(book_.manzai->textFeedSpeed);
        }
    }
    if ((flags_ & kFlagDemoDarkness) == 0) ScreenFade::SetBrightness(kFadeScreen, 0.0f);
    // The opening or the ending seen is kept at once.
    if ((flags_ & kFlagSavePending) != 0) (void)WritePrimaryMainRecord();
    flags_ &= ~kFlagSavePending;
    flags_ |= kFlagBuilt | kFlagMainPending;
    ChangeBackground(backgroundId_);
}

void Manzai::End(bool skipped) {
    if (ended_) return;
    ended_ = true;
    if (skipped || exists_) ScreenFade::SetBrightness(kFadeScreen, ScreenFade::kBlack);
    TaskBase::Kill(this);
}

UIManzaiHukidashi* Manzai::GetBalloon() const { return static_cast<UIManzaiHukidashi*>(balloon_.Get()); }
UIManzaiNamePlate* Manzai::GetNamePlate() const { return static_cast<UIManzaiNamePlate*>(plate_.Get()); }
UIManzaiActors* Manzai::GetActors() const { return static_cast<UIManzaiActors*>(actors_.Get()); }

void Manzai::ChangeBackground(int32_t id) {
    if (background_ != nullptr) {
        Gumo::P2P::StageBg::Release(background_);
        delete background_;
        background_ = nullptr;
    }
    backgroundId_ = id;
    if (id > 0 && game_ != nullptr && (flags_ & kFlagBuilt) != 0) {
        background_ = Gumo::P2P::StageBg::Create(this, id, false, nullptr);
    }
    ScreenFade::SetFadeColor(kFadeScreen, id > 0 ? kBackgroundFade : kNoBackgroundFade);
}

void Manzai::ToggleAutoText() {
    flags_ ^= kFlagAutoText;
    autoCount_ = 0;
    if (UIManzaiHukidashi* balloon = GetBalloon()) balloon->SetArrowMode((flags_ & kFlagAutoText) == 0);
}

// --- The screen's per-frame work -----------------------------------------------------------

void Manzai::StepCharacterExits() {
    UIManzaiActors* actors = GetActors();
    if (actors == nullptr) return;
    for (int32_t side = 0; side < kSideCount; ++side) {
        if (sides_[side] == kNoSlot) continue;
        const bool leaving =
            actors->IsActing(side, kActLeave) || actors->IsActing(side, kActRun) || actors->IsActing(side, kActDrop);
        if (!leaving || !actors->IsActEnded(side)) continue;
        actors->HideCharacter(side);
        sides_[side] = kNoSlot;
    }
}

void Manzai::StepText(uint32_t keys) {
    UIManzaiHukidashi* balloon = GetBalloon();
    if (balloon == nullptr) return;
    const bool decide = (keys & UIManzaiActors::kKeyDecide) != 0;
    if (balloon->HasTextLayout() && !balloon->IsTextFeedDone()) {
        if (decide) balloon->ShowAllText();
        return;
    }
    // A line written out by its feed is laid out once more whole, so that every glyph the feed
    // brought in is drawn.
    if (!lineSettled_ && balloon->HasTextLayout()) {
        balloon->ShowAllText();
        lineSettled_ = true;
    }
    if (!balloon->IsShown() || balloon->IsPageDone()) return;
    bool endPage = decide;
    if ((flags_ & kFlagAutoText) != 0 && ++autoCount_ >= autoWait_) endPage = true;
    if (!endPage) return;
    autoWait_ = kDefaultAutoTextWait;
    autoCount_ = 0;
    balloon->MarkPageDone();
}

void Manzai::StepShake() {
    if (shakeFrames_ <= 0) return;
    if (shakeDelay_ > 0) {
        --shakeDelay_;
        return;
    }
    --shakeFrames_;
}

void Manzai::StepFades() {
    for (Fade& fade : fades_) {
        if (fade.state == 1) {
            if (++fade.counter >= fade.delay) {
                fade.state = 2;
                fade.counter = 0;
            }
            continue;
        }
        if (fade.state != 2) continue;
        if (++fade.counter < fade.duration) {
            fade.alpha = std::clamp(fade.alpha + fade.step, 0.0f, 1.0f);
            continue;
        }
        if (fade.mode == 1 || fade.mode == 3) fade.alpha = 1.0f;
        if (fade.mode == 2 || fade.mode == 4) fade.alpha = 0.0f;
        fade.state = 0;
    }
}

// --- The dialogue commands -------------------------------------------------------------------

bool Manzai::TakesArguments(std::string_view /*name*/) { return true; }

void Manzai::SetSlotKind(int32_t slot, int32_t kind) {
    if (!IsSlot(slot)) return;
    slots_[slot].kind = kind;
    slots_[slot].colour = BalloonColourOf(kind);
    slots_[slot].secondColour = BalloonColourOf(kind);
}

void Manzai::EnterCharacter(int32_t side, int32_t slot) {
    if (!IsSide(side)) return;
    UIManzaiActors* actors = GetActors();
    if (actors != nullptr) actors->Act(side, kActEnter);
    if (!IsSlot(slot) || slots_[slot].kind == kEmptyKind || slots_[slot].kind == kFigurelessKind) return;
    sides_[side] = slot;
    slots_[slot].partOrSide = side;
    slots_[slot].colour = BalloonColourOf(slots_[slot].kind);
    if (actors != nullptr) actors->ShowCharacter(side, slots_[slot].kind);
    if (UIManzaiNamePlate* plate = GetNamePlate()) plate->Show(side, NameIdOf(slots_[slot].kind));
}

void Manzai::ExitCharacters(int32_t sides, const char* animation) {
    if (sides < 0 || sides > kBothSides) return;
    UIManzaiActors* actors = GetActors();
    for (int32_t side = 0; side < kSideCount; ++side) {
        if (!ManzaiNamesSide(sides, side)) continue;
        if (sides_[side] != kNoSlot) {
            if (actors != nullptr) actors->Act(side, animation);
            if (UIManzaiHukidashi* balloon = GetBalloon()) balloon->Hide(side);
        }
        if (UIManzaiNamePlate* plate = GetNamePlate()) plate->Hide(side);
    }
}

bool Manzai::IsWaitingForActs(int32_t sides) const {
    const UIManzaiActors* actors = GetActors();
    if (actors == nullptr) return false;
    for (int32_t side = 0; side < kSideCount; ++side) {
        const bool chosen = sides >= kBothSides || sides == side;
        if (!chosen || sides_[side] == kNoSlot) continue;
        if (!actors->IsActing(side, kActIdle) && !actors->IsActEnded(side)) return true;
    }
    return false;
}

void Manzai::AttentionCharacters(int32_t sides) {
    UIManzaiActors* actors = GetActors();
    if (actors == nullptr) return;
    for (int32_t side = 0; side < kSideCount; ++side) {
        if (sides_[side] == kNoSlot) continue;
        if (ManzaiNamesSide(sides, side)) {
            if (!actors->IsActing(side, kActUp)) actors->Act(side, kActUp);
        } else if (actors->IsActing(side, kActUp)) {
            actors->Act(side, kActDown);
            if (UIManzaiHukidashi* balloon = GetBalloon()) balloon->Hide(side);
        }
    }
}

void Manzai::SetText(const std::string& key, int32_t side, int32_t shape) {
    if (script_ != nullptr && script_->IsStopped()) return;
    UIManzaiHukidashi* balloon = GetBalloon();
    if (balloon == nullptr) {
        lastSide_ = side;
        return;
    }
    balloon->Show(side, ManzaiBalloonShape(shape));
    balloon->SetText(key.c_str());
    lineSettled_ = false;
    uint32_t colour = kFigurelessColour;
    if (side == kSpeakerlessSide) {
        colour = kBothSidesColour;
    } else if (IsSide(side) && sides_[side] != kNoSlot) {
        colour = slots_[sides_[side]].colour;
    }
    balloon->SetColor(colour);
    lastSide_ = side;
}

void Manzai::ChangeName(int32_t side, int32_t id) {
    if (id == kFigurelessKind) slots_[kFigurelessSlot] = {kFigurelessKind, kFigurelessColour, kBothSidesColour, 0};
    if (!IsSide(side)) return;
    if (UIManzaiNamePlate* plate = GetNamePlate()) plate->Show(side, id);
}

void Manzai::StartFade(int32_t overlay, int32_t mode, int32_t frames, int32_t delay) {
    Fade& fade = fades_[overlay == 1 ? 1 : 0];
    fade.mode = mode;
    fade.duration = std::max(frames, 1);
    fade.delay = delay;
    fade.state = delay > 0 ? 1 : 2;
    fade.counter = 0;
    const bool fadingOut = mode == 2 || mode == 4;
    fade.alpha = fadingOut ? 1.0f : 0.0f;
    fade.step = (fadingOut ? -1.0f : 1.0f) / static_cast<float>(fade.duration);
    if ((flags_ & kFlagDemoDarkness) != 0) {
        flags_ &= ~kFlagDemoDarkness;
        flags_ |= kFlagBrightnessRestore;
    }
}

void Manzai::StartShake(int32_t frames, int32_t delay) {
    shakeFrames_ = frames;
    shakeDelay_ = delay;
}

ScriptCommandOutcome Manzai::RunCommand(std::string_view name, const ScriptCommandArgs& args) {
    constexpr ScriptCommandOutcome kGoOn{};
    constexpr ScriptCommandOutcome kAgain{ScriptFlow::Retry, 0};
    const int32_t a0 = IntArg(args, 0);
    const int32_t a1 = IntArg(args, 1);
    if (name == "MzSetBG" || name == "MzChangeBG") {
        if (name == "MzSetBG" && (flags_ & kFlagBuilt) == 0) {
            backgroundId_ = BackgroundIdOf(a0);
        } else {
            ChangeBackground(BackgroundIdOf(a0));
        }
    } else if (name == "MzLoadChr") {
        if (a1 != kTwoPartKind) SetSlotKind(a0, a1);
    } else if (name == "MzLoadChrPos") {
        SetSlotKind(a0, a1);
        if (IsSlot(a0)) slots_[a0].partOrSide = IntArg(args, 2);
    } else if (name == "MzDeleteChr") {
        if (IsSlot(a0)) {
            for (int32_t side = 0; side < kSideCount; ++side) {
                if (sides_[side] != a0) continue;
                if (UIManzaiActors* actors = GetActors()) actors->HideCharacter(side);
                sides_[side] = kNoSlot;
            }
            slots_[a0] = Slot{};
        }
    } else if (name == "MzEnterChr") {
        EnterCharacter(a0, a1);
    } else if (name == "MzExitChr") {
        ExitCharacters(a0, kActLeave);
    } else if (name == "MzExitChrFall") {
        ExitCharacters(a0, kActDrop);
    } else if (name == "MzExitChrOpp") {
        ExitCharacters(a0, kActRun);
    } else if (name == "MzWaitChr") {
        if (IsWaitingForActs(a0)) return kAgain;
    } else if (name == "MzAttentionChr") {
        AttentionCharacters(a0);
    } else if (name == "MzSetText") {
        SetText(args.words.empty() ? std::string() : args.words[0], a0, a1);
    } else if (name == "MzWaitText") {
        const UIManzaiHukidashi* balloon = GetBalloon();
        if (balloon != nullptr && !balloon->IsPageDone()) return kAgain;
    } else if (name == "MzSetAutoTextWaitFrame") {
        autoWait_ = a0;
    } else if (name == "MzBalloonExit") {
        if (UIManzaiHukidashi* balloon = GetBalloon()) balloon->Hide(a0);
    } else if (name == "MzChangeName") {
        ChangeName(a0, a1);
    } else if (name == "MzStartDemoDarkness") {
        ScreenFade::SetBrightness(kFadeScreen, ScreenFade::kBlack);
        flags_ |= kFlagDemoDarkness;
    } else if (name == "MzEffectAll") {
        if (a0 == 0) {
            StartShake(kShakeFramesOfEffectAll, 0);
        } else {
            StartFade(0, a0, 32, 0);
        }
    } else if (name == "MzEffectBg") {
        if (a0 == 0) {
            StartShake(IntArg(args, 2), IntArg(args, 3));
        } else {
            StartFade(0, a0, IntArg(args, 2), IntArg(args, 3));
        }
    } else if (name == "MzFadeEffect") {
        StartFade(a0, a1, IntArg(args, 3), IntArg(args, 4));
    } else if (name == "MzWaitEffectAll") {
        if (shakeFrames_ > 0 || fades_[0].state != 0) return kAgain;
    } else if (name == "MzFadeEffectWait") {
        if (fades_[a0 == 1 ? 1 : 0].state != 0) return kAgain;
    } else if (name == "MzStopFade") {
        fades_[0].alpha = 0.0f;
        fades_[0].state = 0;
    } else if (name == "MzFadeInMaster") {
        // The brightness comes back over the frames, or at once for none.
        if (a0 > 0 && !ScreenFade::StepToNormal(kFadeScreen, static_cast<uint16_t>(a0))) return kAgain;
        ScreenFade::SetBrightness(kFadeScreen, 0.0f);
    } else if (name == "MzFadeOutMaster") {
        const int32_t frames = a1;
        if (frames > 0) {
            const bool reached = a0 != 0 ? ScreenFade::StepToBlack(kFadeScreen, static_cast<uint16_t>(frames))
                                         : ScreenFade::StepToWhite(kFadeScreen, static_cast<uint16_t>(frames));
            if (!reached) return kAgain;
        } else {
            ScreenFade::SetBrightness(kFadeScreen, a0 != 0 ? -1.0f : 0.0f);
        }
    } else if (name == "MzPlaySE_loop") {
        loopSe_ = a0 >= 0 && a0 <= 6 ? 92 + a0 : -1;
    } else if (name == "MzStopSE") {
        loopSe_ = -1;
    }
    return kGoOn;
}

}  // namespace app::adventure::Script
