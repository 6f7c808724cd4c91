#include "src/overlay/academy/lesson_guide_draw.h"

#include <utility>

#include "src/game/match/manager/gumo_manager.h"
#include "src/game/state/game_state.h"
#include "src/graphic/graphic.h"
#include "src/graphic/res_tex.h"
#include "src/overlay/academy/gumo_academy.h"
#include "src/overlay/academy/gumo_tutorial.h"
#include "src/overlay/academy/lesson_guide_field.h"
#include "src/overlay/gumo2p/field/gumo2p_field.h"
#include "src/system/file/file_language.h"
#include "src/ui/outgame_context.h"

namespace Academy {

namespace {

constexpr uint32_t kGuideDrawSeat = 0;
// Four-block problem 4 keeps its T pieces (kind 4) out of the guide text.
constexpr uint16_t kGuideDrawUnnamedProblem = 3;
constexpr int32_t kGuideDrawUnnamedKind = 4;

}  // namespace

LessonGuideDraw::LessonGuideDraw(TaskBase* owner, const GumoAcademy& director, SceneSource scene)
    : DrawList::Obj(owner, DualScreen::GetCurrentScreen()), director_(director), scene_(std::move(scene)) {
    SetPriority(kPriority);
}

std::vector<LessonGuideDraw::Batch> LessonGuideDraw::CollectBatches() const {
    std::vector<Batch> batches;
    Gumo::P2P::cGumoTutorial* scene = scene_ ? scene_() : nullptr;
    if (scene == nullptr || scene->IsPauseMenuShown()) return batches;
    const Gumo::P2P::Field2PBase* display = scene->GetField(static_cast<int32_t>(kGuideDrawSeat));
    if (display == nullptr) return batches;
    const Gumo::Vec2 cell = display->GetInnerRect().cellSize;
    const LessonPlayState& lesson = director_.GetLessonState();
    if (cGuideMark* mark = director_.GuideMark()) {
        mark->SetCellSize(cell.x, cell.y);
        batches.push_back({scene->GetGuideTexture(), mark->CollectSprites(), true});
    }
    if (cGuideFrame* frame = director_.GuideFrame()) {
        const ResTex* texture = scene->GetHintFrameTexture();
        const float width = texture != nullptr ? static_cast<float>(texture->GetWidth()) : 0.0f;
        const float height = texture != nullptr ? static_cast<float>(texture->GetHeight()) : 0.0f;
        frame->SetGeometry(width, height, cell.x, cell.y, GetGameState()->playerCount);
        batches.push_back({scene->GetHintFrameTexture(), frame->CollectSprites(), true});
    }
    if (const cGuideText* text = director_.GuideText()) {
        const auto language = static_cast<int32_t>(File::GetLanguage());
        if (lesson.family == kFamilyBlob) {
            batches.push_back({scene->GetGuideTextTexture(), text->CollectBlobSprites(language)});
        } else if (lesson.family == kFamilyBlock) {
            const Gumo::Manager* manager = scene->GetManager();
            const int32_t kind =
                LessonGuideField::CurrentBlockKind(manager != nullptr ? manager->GetPlayerRaw(kGuideDrawSeat) : nullptr);
            const bool unnamed = lesson.number == kGuideDrawUnnamedProblem && kind == kGuideDrawUnnamedKind;
            if (!unnamed) batches.push_back({scene->GetGuideTextTexture(), text->CollectBlockSprites(kind, language)});
        }
    }
    return batches;
}

void LessonGuideDraw::Draw(void* /*context*/) {
    Gumo::P2P::cGumoTutorial* scene = scene_ ? scene_() : nullptr;
    const Gumo::P2P::Field2PBase* display =
        scene != nullptr ? scene->GetField(static_cast<int32_t>(kGuideDrawSeat)) : nullptr;
    if (display == nullptr) return;
    for (const Batch& batch : CollectBatches()) DrawBatch(*display, batch);
}

// The field's draw space grows downwards; the cell guides count their rows upwards from 0.
void LessonGuideDraw::DrawBatch(const Gumo::P2P::Field2PBase& display, const Batch& batch) const {
    if (batch.sprites.empty() || batch.texture == nullptr) return;
    if (!Gumo::P2P::BeginFieldDraw(display, {0.0f, 0.0f})) return;
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    g.BindTexture(batch.texture);
    const Gumo::Vec2& factor = display.GetOffset();
    for (const GuideSprite& sprite : batch.sprites) {
        const float x = sprite.x;
        const float y = batch.rowsUpward ? -sprite.y : sprite.y;
        g.DrawTexBox(x, y, x + sprite.width * factor.x, y + sprite.height * factor.y, 0.0f, sprite.u, sprite.v,
                     sprite.width, sprite.height);
    }
    g.BindTexture(nullptr);
    g.SetColor(1.0f, 1.0f, 1.0f);
    g.PopMatrix(1);
}

}  // namespace Academy
