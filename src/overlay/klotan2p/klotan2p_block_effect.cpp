#include "src/overlay/klotan2p/klotan2p_block_effect.h"

#include <algorithm>
#include <cstring>
#include <numbers>

#include "src/game/klotan/field/klotan_field_classic.h"
#include "src/game/klotan/klotan_mino.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/graphic/graphic.h"
#include "src/overlay/gumo2p/field/gumo2p_field.h"
#include "src/overlay/gumo2p/match_part_makers.h"
#include "src/overlay/klotan2p/klotan2p_common.h"
#include "src/overlay/klotan2p/klotan2p_displays.h"
#include "src/overlay/klotan2p/klotan2p_field.h"
#include "src/ui/outgame_context.h"

namespace Klotan::P2P {
namespace {

// The layouts are authored round the centre of the 1920 x 1080 virtual screen.
constexpr Vec2 kScreenCentre{960.0f, 540.0f};
// From three players on, and in the swap kind, the scenes stand without their scene offset.
constexpr uint32_t kPlayersWithoutSceneOffset = 3;
// Half a four-block cell: a vanish stands on its cell's centre.
constexpr float kHalfBlockCell = 18.0f;
// Half a blob cell of the authored blob field.
constexpr float kHalfBlobCell = 36.0f;
// The authored blob field a blob vanish is scaled against.
constexpr Vec2 kBlobField{400.0f, 725.0f};
constexpr const char* kVanishScene = "ui_swap_eff_vanish";
constexpr uint32_t kFewRuffles = 3;
constexpr uint32_t kSomeRuffles = 6;
// A ruffle stands three quarters down the field.
constexpr float kRuffleDepth = 0.75f;
constexpr uint32_t kAngleTurn = 65536;
constexpr float kRadiansPerAngleUnit = 2.0f * std::numbers::pi_v<float> / static_cast<float>(kAngleTurn);
constexpr float kBreakCell = 36.0f;
constexpr float kBreakSpread = 5.0f;
constexpr uint16_t kBreakRise = 40;
constexpr float kBreakRiseStep = 1.0f / 3.0f;
constexpr uint16_t kBreakSwell = 20;
constexpr float kBreakSwellUnit = 0.001f;
constexpr uint16_t kBreakSpin = 4096;
constexpr float kBreakGravity = 0.5f;
constexpr float kBreakMaxScaleFew = 1.2f;
constexpr float kBreakMaxScaleMany = 1.0f;
constexpr uint32_t kFewPlayers = 2;
constexpr float kAlphaSteps = 31.0f;

bool ScenesWithoutOffset() {
    const GameState::MatchSettings* state = GetGameState();
    return state != nullptr && (state->playerCount >= kPlayersWithoutSceneOffset || state->gameKind == Gumo::kKindSwap);
}

// The four-block display's draw scale against its authored 360 x 720 field.
Vec2 BlockFieldScale(const Gumo::P2P::Field2PBase& display) {
    const Gumo::P2P::FieldDrawFrame& frame = display.GetInnerRect();
    return {frame.fieldSize.x * display.GetScale().x / Field2P::kFieldWidth,
            display.GetScale().y * frame.fieldSize.y / Field2P::kFieldHeight};
}

}  // namespace

BlockLayoutEffTask::BlockLayoutEffTask(Gumo::P2P::Field2PBase* display)
    : TaskBase(kEffectTaskGroup, display), display_(display), clearSceneOffset_(ScenesWithoutOffset()) {}

BlockLayoutEffTask::~BlockLayoutEffTask() {
    for (app::ui::LegacyLayout& layout : layouts_) layout.Release();
}

Vec2 BlockLayoutEffTask::PlayerPosition(Vec2 at) { return {at.x - kScreenCentre.x, kScreenCentre.y - at.y}; }

OrvaniteScenePlayer* BlockLayoutEffTask::GetPlayer(uint32_t i) const {
    return i < count_ ? layouts_[i].GetPlayer() : nullptr;
}

TaskBase* BlockLayoutEffTask::GetParentTask() const { return display_; }

bool BlockLayoutEffTask::HasMade(uint32_t index, const char* project, const char* scene) const {
    const Made& made = made_[index];
    return layouts_[index].GetPlayer() != nullptr && made.project != nullptr &&
           std::strcmp(made.project, project) == 0 && std::strcmp(made.scene, scene) == 0;
}

void BlockLayoutEffTask::BeginAgain() {
    parked_ = false;
    count_ = 0;
}

void BlockLayoutEffTask::AddPlayer(const char* project, const char* scene, Vec2 at, Vec2 scale, const char* layer) {
    if (count_ >= kMaxPlayers) return;
    const uint32_t index = count_++;
    app::ui::LegacyLayout& layout = layouts_[index];
    if (!HasMade(index, project, scene)) {
        made_[index] = {};
        if (!layout.Create(this, Gumo::P2P::CurrentMatchPartMakers().uiGame, project, scene)) return;
        if (layout.GetPlayer() == nullptr || layout.GetPlayer()->GetScene() == nullptr) {
            layout.Release();
            return;
        }
        made_[index] = {project, scene};
    }
    OrvaniteScenePlayer* player = layout.GetPlayer();
    Vec2 position = PlayerPosition(at);
    if (DualScreen::IsSwappedFrom(display_->GetScreen())) {
        const float* offset = DualScreen::GetScreenOffset();
        position.x += offset[0];
        position.y += offset[1];
    }
    // The effect is drawn round its canvas's centre, which stands on the point at any scale.
    PlaceLayoutScene(player, position.x, -position.y, scale.x, scale.y);
    player->SetPriority(kPriority);
    player->flags |= OrvanitePlayerBase::kPaused;
    if (layer != nullptr) player->GetLayer(layer).SetVisible(true);
    if (clearSceneOffset_) {
        constexpr float kNoOffset[3] = {0.0f, 0.0f, 0.0f};
        player->SetSceneOffset(kNoOffset);
    }
    player->PlayAnimationAllByName(kAnimation, true);
    player->SetVisible(true);
}

void BlockLayoutEffTask::Update() {
    if (parked_) return;
    bool running = false;
    for (uint32_t i = 0; i < count_; ++i) {
        OrvaniteScenePlayer* player = layouts_[i].GetPlayer();
        if (player == nullptr || player->AreAnimationsEnded()) continue;
        player->Update();
        running = true;
    }
    if (running) return;
    for (uint32_t i = 0; i < count_; ++i) {
        if (OrvaniteScenePlayer* player = layouts_[i].GetPlayer()) player->SetVisible(false);
    }
    if (keptForReuse_) {
        parked_ = true;
        return;
    }
    Kill(this);
}

KloBlockDropEffTask::KloBlockDropEffTask(Gumo::P2P::Field2PBase* display, const KlotanPiece* piece)
    : BlockLayoutEffTask(display) {
    Start(piece);
}

KloBlockDropEffTask::KloBlockDropEffTask(Gumo::P2P::Field2PBase* display, std::span<const CellOnScreen> cells)
    : BlockLayoutEffTask(display) {
    StartMixed(cells);
}

void KloBlockDropEffTask::Restart(std::span<const CellOnScreen> cells) {
    BeginAgain();
    StartMixed(cells);
}

void KloBlockDropEffTask::StartMixed(std::span<const CellOnScreen> cells) {
    const size_t flashes = std::min<size_t>(cells.size(), kMaxBlocks);
    for (const CellOnScreen& cell : cells.first(flashes)) AddPlayer(kMixProject, "", cell.lowerLeft, MixScaleOf(cell.size), kLayer);
}

uint32_t KloBlockDropEffTask::FlashesOf(int32_t blocks) {
    return static_cast<uint32_t>(std::clamp<int32_t>(blocks, 0, static_cast<int32_t>(kMaxBlocks)));
}

void KloBlockDropEffTask::Start(const KlotanPiece* piece) {
    if (piece == nullptr) return;
    const Gumo::P2P::Field2PBase& display = *GetDisplay();
    const Vec2 scale = BlockFieldScale(display);
    const uint32_t flashes = FlashesOf(piece->GetBlockCount());
    for (uint32_t b = 0; b < flashes; ++b) {
        const auto block = static_cast<int32_t>(b);
        const Vec2 cell{static_cast<float>(piece->GetBlockColumn(block)), static_cast<float>(piece->GetBlockRow(block))};
        AddPlayer(kProject, "", CellToScreen(display, cell), scale, kLayer);
    }
}

KloBlockVanishSwapEffTask::KloBlockVanishSwapEffTask(Gumo::P2P::Field2PBase* display, const Cells& cells)
    : BlockLayoutEffTask(display) {
    const Gumo::P2P::FieldDrawFrame& frame = display->GetInnerRect();
    const Vec2 scale = {frame.fieldSize.x / Field2P::kFieldWidth * frame.cellScale.x * display->GetScale().x,
                        frame.fieldSize.y / Field2P::kFieldHeight * frame.cellScale.y * display->GetScale().y};
    for (const Vec2& cell : cells) {
        const Vec2 at = CellToScreen(*display, cell);
        AddPlayer(kProject, kVanishScene, {at.x + kHalfBlockCell * scale.x, at.y - kHalfBlockCell * scale.y}, scale,
                  nullptr);
    }
}

Vec2 KloBlockVanishSwapEffTask::CellOfIndex(uint32_t index) {
    constexpr auto kWidth = static_cast<uint32_t>(Field::KlotanFieldClassic::kPlayfieldWidth);
    return {static_cast<float>(index % kWidth), static_cast<float>(index / kWidth)};
}

GumoBlockVanishSwapEffTask::GumoBlockVanishSwapEffTask(Gumo::P2P::Field2PBase* display, Vec2 cell)
    : BlockLayoutEffTask(display) {
    const Gumo::P2P::FieldDrawFrame& frame = display->GetInnerRect();
    const Vec2 scale = {frame.fieldSize.x / kBlobField.x * frame.cellScale.x * display->GetScale().x,
                        frame.fieldSize.y / kBlobField.y * frame.cellScale.y * display->GetScale().y};
    const Vec2 at = display->CellToScreen(cell);
    AddPlayer(KloBlockVanishSwapEffTask::kProject, kVanishScene,
              {at.x + kHalfBlobCell * scale.x, at.y + kHalfBlobCell * scale.y}, scale, nullptr);
}

const char* KloRufflingEffTask::SceneOf(uint32_t count) {
    if (count >= 1 && count <= kFewRuffles) return "ui_klotan_eff_ruffling_01";
    if (count > kFewRuffles && count <= kSomeRuffles) return "ui_klotan_eff_ruffling_02";
    return "ui_klotan_eff_ruffling_03";
}

KloRufflingEffTask::KloRufflingEffTask(Gumo::P2P::Field2PBase* display, uint32_t count)
    : BlockLayoutEffTask(display), count_(count) {
    const Gumo::P2P::FieldDrawFrame& frame = display->GetInnerRect();
    const Vec2& scale = display->GetScale();
    const Vec2 drawScale = {frame.cellScale.x * scale.x, frame.cellScale.y * scale.y};
    const float centre = frame.fieldSize.x / 2.0f + display->GetPosition().x - kScreenCentre.x;
    const float x = 2.0f * centre - centre * scale.x / drawScale.x;
    const float y = frame.fieldSize.y * kRuffleDepth + display->GetPosition().y - kScreenCentre.y;
    AddPlayer(kProject, SceneOf(count), {kScreenCentre.x + x, kScreenCentre.y + y}, drawScale, nullptr);
}

KloTokotonClearEffTask::KloTokotonClearEffTask(Gumo::P2P::Field2PBase* display) : TaskBase(kEffectTaskGroup, display) {}

void KloTokotonClearEffTask::Update() { Kill(this); }

class cBreakBlockDraw final : public DrawList::Obj {
public:
    cBreakBlockDraw(cBreakBlockObj* owner, uint8_t screen) : DrawList::Obj(owner, screen), owner_(*owner) {
        SetPriority(cBreakBlockObj::kPriority);
    }

    void Draw(void* /*context*/) override {
        const KlotanDisplays* displays = KlotanDisplays::GetCurrent();
        if (displays == nullptr) return;
        const cBreakBlockObj& o = owner_;
        const float half = kBreakCell / 2.0f;
        Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
        g.SetBlendMode(kBlendNormal);
        g.BindTexture(displays->GetTexture(KlotanDisplays::kTextureBlockSkin));
        g.PushMatrix();
        g.Translate(o.at_.x, -o.at_.y, 0.0f);
        g.Translate(half, -half, 0.0f);
        g.RotateZ(-static_cast<float>(o.angle_) * kRadiansPerAngleUnit);
        g.Scale(o.scale_, o.scale_, 1.0f);
        g.Translate(-half, half, 0.0f);
        g.SetAlpha(static_cast<float>(static_cast<int32_t>(o.GetAlpha())) / kAlphaSteps);
        g.SetColor(1.0f, 1.0f, 1.0f);
        g.Begin(Graphic::kBatchTypeQuads);
        displays->GetTables().DrawMinoNonPos(g, o.kind_);
        g.End();
        g.PopMatrix(1);
        g.SetAlpha(1.0f);
        g.BindTexture(nullptr);
    }

private:
    const cBreakBlockObj& owner_;
};

cBreakBlockObj::cBreakBlockObj(TaskBase* parent, Gumo::P2P::Field2PBase* display, uint16_t kind, Vec2 at)
    : TaskBase(kTaskGroup, parent), kind_(kind), at_(at) {
    KlotanDisplays* displays = KlotanDisplays::GetCurrent();
    const auto random = [&](uint16_t n) { return static_cast<float>(displays != nullptr ? displays->Random(n) : 0); };
    velocity_ = {(random(static_cast<uint16_t>(kBreakCell)) / kBreakCell - 0.5f) * kBreakSpread,
                 random(kBreakRise) * -kBreakRiseStep};
    scaleStep_ = random(kBreakSwell) * kBreakSwellUnit;
    angleStep_ = static_cast<uint16_t>(random(kBreakSpin) + kBreakSpin);
    const GameState::MatchSettings* state = GetGameState();
    maxScale_ = state == nullptr || state->playerCount <= kFewPlayers ? kBreakMaxScaleFew : kBreakMaxScaleMany;
    if (display != nullptr) draw_ = new cBreakBlockDraw(this, display->GetScreen());
}

bool cBreakBlockObj::Step() {
    at_.x += velocity_.x;
    at_.y += velocity_.y;
    angle_ = static_cast<uint16_t>(angle_ + angleStep_);
    velocity_.y += kBreakGravity;
    scale_ = std::min(scale_ + scaleStep_, maxScale_);
    alphaThirds_ = std::max(alphaThirds_ - 1, 0);
    return alphaThirds_ == 0;
}

void cBreakBlockObj::Update() {
    ticks_ += MatchSpeed();
    while (ticks_ >= 1.0f) {
        ticks_ -= 1.0f;
        if (Step()) {
            Kill(this);
            return;
        }
    }
}

}  // namespace Klotan::P2P
