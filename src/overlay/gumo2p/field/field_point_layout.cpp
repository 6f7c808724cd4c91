#include "src/overlay/gumo2p/field/field_point_layout.h"

#include <algorithm>
#include <iterator>

#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/orvanite/camera.h"
#include "engine/ui/orvanite/project.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/obj/gumo_obj_base.h"
#include "src/game/gumo/operate_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/klotan/field/klotan_field_classic.h"
#include "src/game/klotan/klotan_mino.h"
#include "src/graphic/graphic.h"
#include "src/overlay/gumo2p/field/gumo2p_field.h"
#include "src/overlay/gumo2p/field/scene_port_2p.h"
#include "src/ui/outgame_context.h"

namespace Gumo::P2P {
namespace {

constexpr uint32_t kLandedObjectSlots = 4;

// A sum of cell centres, in cells from the top-left shown cell of the field.
struct CellMean {
    float x = 0.0f;
    float y = 0.0f;
    uint32_t count = 0;
    void Add(float column, float rowFromTop) {
        x += column + 0.5f;
        y += rowFromTop + 0.5f;
        ++count;
    }
};

enum class Which { kLanded, kActive };

// Blob objects keep their cell from the wall column and the first shown row.
void AddBlobCells(const Field::GumoFieldBase& field, const Player::GumoPlayerBase& player, Which which, CellMean* mean) {
    if (which == Which::kLanded) {
        for (uint32_t i = 0; i < kLandedObjectSlots; ++i) {
            const Obj::GumoObjBase* object = field.GetLandedObject(i);
            if (object != nullptr) mean->Add(static_cast<float>(object->GetColumn() - 1), field.PositionFromRow(object->GetRow()));
        }
        return;
    }
    Operate::IOperate* operate = player.GetOperate();
    if (operate == nullptr || !operate->IsPieceActive()) return;
    for (uint32_t i = 0; i < operate->GetPartCount(); ++i) {
        const Obj::GumoObjBase* part = operate->GetPart(i);
        if (part != nullptr) mean->Add(part->GetPosition().x, part->GetPosition().y);
    }
}

// Four-block rows count up from the floor; the rows from the first hidden one up are not shown.
void AddFourBlockCells(const Klotan::Field::KlotanFieldClassic& field, Which which, CellMean* mean) {
    const Klotan::KlotanPiece* piece = which == Which::kLanded ? field.GetLastPlacedPiece() : field.GetCurrentPiece();
    if (piece == nullptr) return;
    const int32_t firstHidden = field.GetFirstHiddenRow();
    for (int32_t block = 0; block < piece->GetBlockCount(); ++block) {
        const int32_t row = piece->GetBlockRow(block);
        if (which == Which::kActive && (row < 0 || row >= firstHidden)) continue;
        mean->Add(static_cast<float>(piece->GetBlockColumn(block)), static_cast<float>(firstHidden - 1 - row));
    }
}

bool PieceLayoutPoint(float point[4], const rk::ui::GOCSprite* sprite, int32_t player, bool fourBlock, Which which) {
    const ScenePort2P* scene = ScenePort2P::GetCurrent();
    const Field2PBase* display = scene != nullptr ? scene->GetField(player) : nullptr;
    const Player::GumoPlayerBase* rules = display != nullptr ? display->GetPlayer() : nullptr;
    const Field::GumoFieldBase* field = rules != nullptr ? rules->GetField() : nullptr;
    if (field == nullptr) return false;
    CellMean mean;
    if (fourBlock) {
        if (const auto* blocks = dynamic_cast<const Klotan::Field::KlotanFieldClassic*>(field)) {
            AddFourBlockCells(*blocks, which, &mean);
        }
    } else {
        AddBlobCells(*field, *rules, which, &mean);
    }
    if (mean.count == 0) return false;
    const Vec2& cell = display->GetInnerRect().cellSize;
    const float count = static_cast<float>(mean.count);
    float moved[4] = {mean.x / count * cell.x, mean.y / count * cell.y, 0.0f, 0.0f};
    if (!TransformFieldPoint(moved, sprite, *display)) return false;
    std::copy(std::begin(moved), std::end(moved), point);
    return true;
}

constexpr uint32_t kTranslationX = 12;
constexpr uint32_t kTranslationY = 13;

// Half the size of the space the sprite's layout is laid out in.
void HalfLayoutSize(const rk::ui::GOCSprite* sprite, float* halfWidth, float* halfHeight) {
    const Orvanite::Project* project = sprite != nullptr ? sprite->GetProject() : nullptr;
    if (project != nullptr && !project->GetScenes().empty()) {
        *halfWidth = project->GetScenes().front()->GetWidth() * 0.5f;
        *halfHeight = project->GetScenes().front()->GetHeight() * 0.5f;
        return;
    }
    const auto* manager = sprite != nullptr ? static_cast<const rk::ui::UIManager*>(
                                                   sprite->GetService(rk::ui::UIManager::GetStaticClass()))
                                             : nullptr;
    const Orvanite::ScreenSize screen = manager != nullptr ? manager->GetScreenSize() : Orvanite::ScreenSize{};
    *halfWidth = static_cast<float>(screen.width) * 0.5f;
    *halfHeight = static_cast<float>(screen.height) * 0.5f;
}

}  // namespace

bool TransformFieldPoint(float point[4], const rk::ui::GOCSprite* sprite, const Field2PBase& field) {
    if (!BeginFieldDrawScaled(field, Vec2{})) return false;
    Graphic* graphic = app::ui::OutgameContext::CurrentGraphic();
    const float* matrix = graphic->GetMatrix();
    const float ox = matrix[kTranslationX];
    // The legacy graphic's y axis points up: the field's downward translation is its negative.
    const float oy = -matrix[kTranslationY];
    float halfWidth = 0.0f;
    float halfHeight = 0.0f;
    HalfLayoutSize(sprite, &halfWidth, &halfHeight);
    const float x = point[0];
    const float y = point[1];
    point[0] = x + ox - halfWidth;
    point[1] = halfHeight - (y + oy);
    point[2] = 0.0f;
    point[3] = 0.0f;
    graphic->PopMatrix(1);
    return true;
}

bool FieldPointToLayout(float point[4], const rk::ui::GOCSprite* sprite, int32_t player) {
    const ScenePort2P* scene = ScenePort2P::GetCurrent();
    const Field2PBase* field = scene != nullptr ? scene->GetField(player) : nullptr;
    return field != nullptr && TransformFieldPoint(point, sprite, *field);
}

bool GetLandedPieceLayoutPoint(float point[4], const rk::ui::GOCSprite* sprite, int32_t player, bool fourBlock) {
    return PieceLayoutPoint(point, sprite, player, fourBlock, Which::kLanded);
}

bool GetActivePieceLayoutPoint(float point[4], const rk::ui::GOCSprite* sprite, int32_t player, bool fourBlock) {
    return PieceLayoutPoint(point, sprite, player, fourBlock, Which::kActive);
}

}  // namespace Gumo::P2P
