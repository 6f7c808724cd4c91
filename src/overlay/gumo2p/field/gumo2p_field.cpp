#include "src/overlay/gumo2p/field/gumo2p_field.h"

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/mode/gumo_game_mode.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/graphic/graphic.h"
#include "src/overlay/gumo2p/field/field_bg_2p.h"
#include "src/overlay/gumo2p/field/field_gumo_2p.h"
#include "src/overlay/gumo2p/field/field_spot_2p.h"
#include "src/overlay/gumo2p/field/gumo2p_hint.h"
#include "src/overlay/gumo2p/field/scene_port_2p.h"
#include "src/overlay/gumo2p/field/next_gumo_2p.h"
#include "src/overlay/gumo2p/field/warning_ojama_2p.h"
#include "src/ui/outgame_context.h"

namespace Gumo::P2P {
namespace {

constexpr Vec2 kSlotPositions[4] = {{272.0f, 159.0f}, {1248.0f, 159.0f}, {272.0f, 159.0f}, {1248.0f, 159.0f}};
constexpr float kReferenceX = 714.0f;
constexpr float kReferenceMirror = 1824.0f;
constexpr float kReferenceY = 582.0f;
constexpr float kAnchorRise = 2.0f;
constexpr float kBlobColumnInset = 0.1f;
constexpr uint32_t kGlyphsPerRow = 16;
constexpr uint32_t kMaxDigit = 9;
constexpr float kTurnRadians = 6.283185307f / 65536.0f;

bool IsSwappedScreen(uint8_t screen) { return DualScreen::IsSwappedFrom(screen); }

bool SceneRuns() {
    const ScenePort2P* scene = ScenePort2P::GetCurrent();
    return scene != nullptr && scene->IsRunning();
}

Graphic* BeginCommon(const Field2PBase& field, float tx, float ty) {
    Graphic* g = app::ui::OutgameContext::CurrentGraphic();
    if (g == nullptr) return nullptr;
    g->SetBlendMode(1);
    g->SetAlpha(1.0f);
    g->SetColor(1.0f, 1.0f, 1.0f);
    g->PushMatrix();
    g->Translate(tx, -ty, field.GetInnerRect().depth);
    return g;
}

bool OpenFieldDraw(const Field2PBase& field, Vec2 offset) {
    const FieldDrawFrame& f = field.GetInnerRect();
    const float tx = f.cellScale.x * offset.x + field.GetPosition().x + f.shift.x;
    const float ty = f.cellScale.y * offset.y + field.GetPosition().y + f.shift.y;
    Graphic* g = BeginCommon(field, tx, ty);
    if (g == nullptr) return false;
    g->Scale(f.cellScale.x, f.cellScale.y, 1.0f);
    return true;
}

bool OpenScaledDraw(const Field2PBase& field, Vec2 offset) {
    const FieldDrawFrame& f = field.GetInnerRect();
    const Vec2& shift = field.GetFieldShift();
    const Vec2& position = field.GetPosition();
    const float tx = shift.x + position.x + f.cellScale.x * f.origin.x + offset.x + f.shift.x;
    const float ty = shift.y + position.y + f.cellScale.y * f.origin.y + offset.y + f.shift.y;
    Graphic* g = BeginCommon(field, tx, ty);
    if (g == nullptr) return false;
    const Vec2& scale = field.GetScale();
    const Vec2& pivot = field.GetPivot();
    const Vec2& cosines = field.GetTiltCosines();
    g->Scale(f.cellScale.x * scale.x, f.cellScale.y * scale.y, 1.0f);
    g->Translate(pivot.x, -pivot.y, 0.0f);
    g->RotateZ(-static_cast<float>(f.tilt) * kTurnRadians);
    g->Scale(cosines.x, cosines.y, 1.0f);
    g->Translate(-pivot.x, pivot.y, 0.0f);
    return true;
}

bool OpenOffsetDraw(const Field2PBase& field, Vec2 offset) {
    const FieldDrawFrame& f = field.GetInnerRect();
    const Vec2& scale = field.GetScale();
    const Vec2& position = field.GetPosition();
    const float tx = scale.x * f.cellScale.x * offset.x + f.cellScale.x * f.origin.x + position.x + f.shift.x;
    const float ty = scale.y * f.cellScale.y * offset.y + f.cellScale.y * f.origin.y + position.y + f.shift.y;
    Graphic* g = BeginCommon(field, tx, ty);
    if (g == nullptr) return false;
    g->Scale(f.cellScale.x * scale.x, f.cellScale.y * scale.y, 1.0f);
    return true;
}

}  // namespace

Field2PBase::Field2PBase(TaskBase* parent, uint32_t playerIndex, uint8_t displaySlot, int32_t frameColour)
    : TaskBase(kTaskGroup, parent),
      playerIndex_(playerIndex),
      frameColour_(frameColour),
      displaySlot_(displaySlot),
      position_(kSlotPositions[displaySlot % 4]) {
    screen_ = static_cast<uint8_t>((DualScreen::GetCurrentScreen() + displaySlot / 2) % 2);
    anchor_ = {position_.x + kFieldWidth * 0.5f, position_.y - kAnchorRise};
}

void Field2PBase::Setup() {
    reference_.x = scale_.x * kReferenceX;
    if ((displaySlot_ & 1u) != 0) reference_.x = kReferenceMirror - reference_.x;
    reference_.y = scale_.y * kReferenceY;
    if (IsSwappedScreen(screen_)) {
        const float* offset = DualScreen::GetScreenOffset();
        position_.x += offset[0];
        position_.y += offset[1];
        reference_.x += offset[0];
        reference_.y += offset[1];
    }
}

void Field2PBase::MoveTo(Vec2 position) {
    if (IsSwappedScreen(screen_)) {
        const float* offset = DualScreen::GetScreenOffset();
        position.x += offset[0];
        position.y += offset[1];
    }
    const Vec2 delta{position.x - position_.x, position.y - position_.y};
    position_ = position;
    reference_.x += delta.x;
    reference_.y += delta.y;
}

Vec2 Field2PBase::CellToScreen(Vec2 cell) const {
    const FieldDrawFrame& f = frame_;
    return {f.cellScale.x * f.origin.x + position_.x + f.shift.x + scale_.x * f.cellScale.x * (cell.x * f.cellSize.x),
            f.cellScale.y * f.origin.y + position_.y + f.shift.y + scale_.y * f.cellScale.y * (cell.y * f.cellSize.y)};
}

void Field2PBase::UpdateAnchor() {
    SetAnchor({position_.x + frame_.shift.x + frame_.cellScale.x * scale_.x * frame_.fieldSize.x * 0.5f,
               position_.y + frame_.shift.y - kAnchorRise});
}

Player::GumoPlayerBase* Field2PBase::GetPlayer() const {
    Manager* manager = Manager::GetCurrent();
    return manager != nullptr ? manager->GetPlayer(playerIndex_, kRulesPlayerSelector) : nullptr;
}

bool Field2PBase::RefreshFromRules() {
    ready_ = 1;
    const Player::GumoPlayerBase* player = GetPlayer();
    const Field::GumoFieldBase* field = player != nullptr ? player->GetField() : nullptr;
    if (field == nullptr) {
        ready_ = 0;
        return false;
    }
    fieldShown_ = field->IsVisible() ? 1 : 0;
    const Vec2 offset = field->GetShakeOffset();
    fieldShift_ = {scale_.x * offset.x * frame_.cellSize.x, scale_.y * offset.y * frame_.cellSize.y};
    pivot_ = PivotOfLayout(field->GetLayoutSize());
    const uint16_t* angles = field->GetAnimationWords();
    frame_.tilt = angles[2];
    tiltCosines_ = {TableSineCosine(angles[1]).cos, TableSineCosine(angles[0]).cos};
    if (DualScreen::IsEnabled()) {
        const uint8_t shown = screen_ == 1 ? DualScreen::GetOtherScreen() : DualScreen::GetCurrentScreen();
        ready_ = DualScreen::GetDisplayedScreen() == shown ? 1 : 0;
    }
    return true;
}

// The layout's first value is already half the field's width: the field turns about its middle.
Vec2 Field2PBase::PivotOfLayout(Vec2 layout) const {
    return {layout.x * frame_.cellSize.x, layout.y * frame_.cellSize.y};
}

GumoField2P::GumoField2P(TaskBase* parent, uint32_t playerIndex, uint8_t displaySlot, int32_t frameColour)
    : Field2PBase(parent, playerIndex, displaySlot, frameColour) {
    screen_ = static_cast<uint8_t>((DualScreen::GetCurrentScreen() + displaySlot / 2) % 2);
}

GumoField2P::~GumoField2P() = default;

void GumoField2P::Update() { RefreshFromRules(); }

void GumoField2P::Setup() {
    Field2PBase::Setup();
    const ScenePort2P* scene = ScenePort2P::GetCurrent();
    plateTexture_ = scene != nullptr ? scene->GetFieldPlate(playerIndex_) : nullptr;
    SetDrawStyle(kStyleNormal);
    const GameState::MatchSettings* settings = GetGameState();
    CreateParts(settings->gameKind);
    if ((displaySlot_ & 1u) != 0 && background_ != nullptr) background_->SetFlipX(true);
    UpdateAnchor();
}

void GumoField2P::CreateParts(int32_t gameKind) {
    const bool blobKind = gameKind >= kKindFever && gameKind <= kKindSkillBattleBoss;
    if (!blobKind && gameKind != kKindSmall && gameKind != kKindNormal) return;
    blobLayer_ = new FieldGumo2P(this);
    ScenePort2P* scene = ScenePort2P::GetCurrent();
    const bool skillBattle = gameKind == kKindSkillBattle || gameKind == kKindSkillBattleBoss;
    background_ = skillBattle && scene != nullptr ? scene->MakeSkillBattleFieldBg(this, plateTexture_) : nullptr;
    if (gameKind == kKindBigBang && scene != nullptr) background_ = scene->MakeBigBangFieldBg(this, plateTexture_);
    if (background_ == nullptr) background_ = new FieldBg2P(this, plateTexture_, nullptr);
    const bool shadowless = gameKind == kKindGumoVersusKlotan || gameKind == kKindSwap || gameKind == kKindSkillBattle ||
                            gameKind == kKindSkillBattleBoss;
    if (shadowless && blobLayer_ != nullptr) blobLayer_->SetShadowVisible(false);
    const bool frameless = gameKind != kKindFever && gameKind != kKindSmall && gameKind != kKindNormal;
    if (frameless && background_ != nullptr) background_->SetFrameVisible(false);
    warnings_[0] = new WarningOjama2P(this, 0, 1.0f);
    if (gameKind == kKindFever) warnings_[1] = new WarningOjama2P(this, 1, 1.0f);
    if (gameKind == kKindBigBang && warnings_[0] != nullptr) warnings_[0]->SetVisible(false);
    next_ = new NextGumo2P(this);
    // Against four-block players the blob player is shown the chains it has ready.
    if (gameKind == kKindGumoVersusKlotan) new ChainHint(this);
    if (gameKind == kKindParty || gameKind == kKindSkillBattleBoss) {
        spot_ = new FieldSpot2P(this);
        // The kinds with extra keys mark a refused one over the piece.
        if (GameMode::Base* mode = GameMode::Base::GetCurrent()) mode->CreateDisableButtonObj(displaySlot_);
    }
    columnInset_ = kBlobColumnInset;
    if (gameKind == kKindSmall) {
        SetDrawStyle(kStyleSmall);
        columnInset_ = 0.0f;
    }
}

void GumoField2P::ResetParts() {
    delete background_;
    background_ = nullptr;
    if (Player::GumoPlayerBase* player = GetPlayer()) {
        if (Field::GumoFieldBase* field = player->GetField()) field->NotifyFieldChanged();
    }
}

void GumoField2P::SetSpotLight(bool on, int32_t frames) {
    if (spot_ != nullptr) spot_->SetSpotLight(on, frames);
}

void GumoField2P::DeleteNext() {
    delete next_;
    next_ = nullptr;
}

ResTex* GumoField2P::GetSkinTexture() const {
    const ScenePort2P* scene = ScenePort2P::GetCurrent();
    return scene != nullptr ? scene->GetSkinTexture() : nullptr;
}

DrawList::Obj* GumoField2P::GetPart() const { return background_; }

void GumoField2P::SetDrawStyle(uint32_t style) {
    const ScenePort2P* scene = ScenePort2P::GetCurrent();
    const int32_t skin = scene != nullptr ? scene->GetSkinState().GetSkin() : 0;
    drawStyle_ = style;
    switch (style) {
        case kStyleLarge:
            frame_.cellSize = {128.0f, 120.0f};
            cellTable_ = GetCellTableLarge(skin);
            cellTable2_ = GetCellTableLarge2(skin);
            return;
        case kStyleSmall:
            frame_.cellSize = {40.0f, 40.0f};
            break;
        default:
            frame_.cellSize = {kAuthoredCellWidth, kAuthoredCellHeight};
            break;
    }
    cellTable_ = GetCellTableNormal(skin);
    cellTable2_ = GetCellTableNormal2(skin);
}

void GumoField2P::DrawNumber(SpriteSink& sink, float x, float y, float z, uint32_t value, uint32_t divisor,
                             const CellRect* glyphRow, bool leadingZeros) const {
    if (glyphRow == nullptr) return;
    const float advance = glyphRow[0].width;
    bool drawn = false;
    for (uint32_t d = divisor; d > 0; d /= 10) {
        uint32_t digit = value / d;
        if (digit > kMaxDigit) digit = kMaxDigit;
        value %= d;
        if (digit != 0 || drawn || leadingZeros || d == 1) {
            const CellRect& glyph = glyphRow[digit % kGlyphsPerRow];
            DrawCellQuad(sink, glyph, x, y, z, glyph.width, glyph.height);
            drawn = true;
        }
        x += advance;
    }
}

bool BeginFieldDraw(const Field2PBase& field, Vec2 offset) {
    if (!SceneRuns() || !field.IsReady()) return false;
    return OpenFieldDraw(field, offset);
}

bool BeginFieldDrawNoCheck(const Field2PBase& field, Vec2 offset) {
    if (!field.IsReady()) return false;
    return OpenFieldDraw(field, offset);
}

bool BeginFieldDrawScaled(const Field2PBase& field, Vec2 offset) {
    if (!SceneRuns() || !field.IsFieldShown() || !field.IsReady()) return false;
    return OpenScaledDraw(field, offset);
}

bool BeginFieldDrawScaledNoCheck(const Field2PBase& field, Vec2 offset) {
    if (!field.IsFieldShown() || !field.IsReady()) return false;
    return OpenScaledDraw(field, offset);
}

bool BeginFieldDrawOffset(const Field2PBase& field, Vec2 offset) {
    if (!SceneRuns() || !field.IsReady()) return false;
    return OpenOffsetDraw(field, offset);
}

bool BeginFieldDrawOffsetNoCheck(const Field2PBase& field, Vec2 offset) {
    if (!field.IsReady()) return false;
    return OpenOffsetDraw(field, offset);
}

bool IsFieldPartShown(const Field2PBase& field) { return SceneRuns() && field.IsFieldShown(); }

}  // namespace Gumo::P2P
