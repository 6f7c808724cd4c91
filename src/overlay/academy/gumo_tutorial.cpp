#include "src/overlay/academy/gumo_tutorial.h"

#include "src/overlay/academy/klogumo_tutorial.h"
#include "src/overlay/academy/tutorial_bg.h"
#include "src/overlay/gumo2p/field/gumo2p_field.h"
#include "src/overlay/academy/tutorial_finish_effect_task.h"

#include <array>

#include "src/game/color_universal_manager.h"
#include "src/game/mode/tutorial.h"
#include "src/game/scene_sequence.h"
#include "src/overlay/academy/guide_grid.h"
#include "src/overlay/gumo2p/field/named_texture.h"
#include "src/overlay/academy/lesson_play_state.h"
#include "src/overlay/gumo2p/field/mixed_kind.h"
#include "src/overlay/gumo2p/match_part_makers.h"

namespace Gumo::P2P {
namespace {

// The scene each lesson type (the three lessons, then the try problems) leaves for.
constexpr std::array<uint32_t, 4> kLessonExitScenes = {SceneSequence::kSceneMainMenu, SceneSequence::kSceneMainMenu,
                                                       SceneSequence::kSceneMainMenu, SceneSequence::kSceneMainMenu};

// The colour filter's looks of the blob guide text, by filter type (type 0 is the plain look).
constexpr std::array<const char*, 4> kGuideTextFilterSuffixes = {"", "_cvd1", "_cvd2", "_cvd3"};

}  // namespace

cGumoTutorial::cGumoTutorial() : cGumo2P(nullptr, nullptr) { (void)new Gumo::Tutorial(this); }

bool cGumoTutorial::SelectLessonBgm(int32_t* slot0, int32_t* slot4, int32_t* third) {
    constexpr int32_t kNone = -1;
    if (slot0 != nullptr) *slot0 = kLessonBgm;
    if (slot4 != nullptr) *slot4 = kNone;
    if (third != nullptr) *third = kNone;
    return true;
}

uint32_t cGumoTutorial::SceneAfterLessonExit(uint8_t lessonType) {
    return kLessonExitScenes[lessonType < kLessonExitScenes.size() ? lessonType : Academy::kLessonTypeTry];
}

void cGumoTutorial::RequestExit(uint32_t code) {
    cGumo2P::RequestExit(code);
    if (code == kExitToLessonMenus) SetNextScene(SceneAfterLessonExit(Academy::ReadLessonPlayState().lessonType));
}

void cGumoTutorial::ShowMatchResultFonts() {
    const Gumo::Tutorial* tutorial = Gumo::Tutorial::GetCurrent();
    const auto* verdict =
        tutorial != nullptr ? dynamic_cast<const LessonVerdict*>(tutorial->GetOwner()) : nullptr;
    if (verdict == nullptr || !verdict->IsTryProblem()) {
        cGumo2P::ShowMatchResultFonts();
        return;
    }
    if (finishDisplay_.Get() != nullptr) return;
    auto* display = new TutorialFinishEffectTask(this, verdict->IsProblemCleared());
    display->Setup(GetUiGame(), verdict->GetProblemFamily());
    finishDisplay_.Set(display);
}

void cGumoTutorial::CreateField(uint32_t player, int32_t value) {
    cGumo2P::CreateField(player, value);
    ShiftLessonField(*this, player);
}

void cGumoTutorial::LoadFieldBackground(uint32_t player) {
    if (SetLessonFieldPlate(*this, player)) LoadNextMask();
}

bool cGumoTutorial::SetLessonFieldPlate(cGumo2P& scene, uint32_t player) {
    if (player >= kMaxFields) return false;
    // A missing picture leaves the slot with an empty texture, which draws nothing.
    scene.SetTextureSlot(kSlotFieldPlate + player, kLessonFieldBackground);
    return true;
}

void cGumoTutorial::CreateMatch() {
    cGumo2P::CreateMatch();
    const uint8_t family = Academy::ReadLessonPlayState().family;
    const ColorUniversalManager* colour = ColorUniversalManager::GetInstance();
    const bool filterOn = colour != nullptr && colour->IsFilterActiveForAnyPlayer();
    const uint32_t filterType = colour != nullptr ? colour->GetFilterType() : 0;
    // A missing picture leaves an empty texture: its guide then draws nothing.
    if (guideTexture_ == nullptr) guideTexture_ = LoadNamedTexture(this, GuideTextureName(family));
    if (guideTextTexture_ == nullptr) {
        guideTextTexture_ = LoadNamedTexture(this, GuideTextTextureName(family, filterOn, filterType).c_str());
    }
    if (hintFrameTexture_ == nullptr) hintFrameTexture_ = LoadNamedTexture(this, kHintFrameTexture);
}

const char* cGumoTutorial::GuideTextureName(uint8_t family) {
    return family == Academy::kFamilyBlob ? "lesson_guide_gumo" : "lesson_guide_klot";
}

std::string cGumoTutorial::GuideTextTextureName(uint8_t family, bool filterOn, uint32_t filterType) {
    if (family != Academy::kFamilyBlob) return "lesson_guide_text_klot";
    std::string name = "lesson_guide_text_gumo";
    if (filterOn && filterType < kGuideTextFilterSuffixes.size()) name += kGuideTextFilterSuffixes[filterType];
    return name;
}

void cGumoTutorial::ShiftLessonField(const cGumo2P& scene, uint32_t player) {
    Field2PBase* field = scene.GetField(static_cast<int32_t>(player));
    if (field == nullptr) return;
    const Vec2 position = field->GetPosition();
    field->MoveTo({position.x + kLessonFieldShift, position.y});
}

Bg2P* cGumoTutorial::MakeBackground() { return new cTutorialBG(this, CurrentMatchPartMakers().stagePacks); }

cGumo2P* cGumoTutorial::Make(const MatchPartMakers& /*makers*/, int32_t gameKind, uint8_t /*playerCount*/) {
    if (IsMixedKind(gameKind)) return new cKloGumoTutorial();
    return new cGumoTutorial();
}

}  // namespace Gumo::P2P
