#include "src/overlay/ability_boss/ability_chance_field_bg.h"

#include "src/game/gumo/field/gumo_field_rush.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/klotan/game_mode/rush_field.h"
#include "src/game/klotan/klotan_mino.h"
#include "src/graphic/graphic.h"
#include "src/graphic/res_tex.h"
#include "src/overlay/gumo2p/field/gumo2p_field.h"
#include "src/overlay/gumo2p/match_part_makers.h"
#include "src/overlay/gumo2p/field/named_texture.h"
#include "src/overlay/klotan2p/klotan2p_field.h"
#include "src/ui/outgame_context.h"

namespace Ability::P2P {
namespace {

// The tunnel's coordinates run past the texture: it repeats.
constexpr uint32_t kChanceWrapRepeat = 1;
constexpr float kChanceByteScale = 1.0f / 255.0f;

template <size_t N>
void LoadChanceTextures(TaskBase* owner, std::array<ResTex*, N>* textures, const char* (*name)(uint32_t)) {
    for (uint32_t i = 0; i < N; ++i) {
        (*textures)[i] = Gumo::P2P::LoadNamedTexture(owner, name(i));
        if ((*textures)[i] != nullptr) (*textures)[i]->SetWrap(kChanceWrapRepeat, kChanceWrapRepeat);
    }
}

uint32_t ChanceTextureWidth(const ResTex* texture) {
    return texture != nullptr && texture->GetWidth() > 0 ? texture->GetWidth() : 1;
}

ChanceTunnelInput ChanceInputOf(const Gumo::P2P::Field2PBase& display, float a, float b, const ResTex* texture) {
    const Gumo::P2P::FieldDrawFrame& frame = display.GetInnerRect();
    ChanceTunnelInput input;
    input.fieldWidth = frame.fieldSize.x;
    input.fieldHeight = frame.fieldSize.y;
    input.cellWidth = frame.cellSize.x;
    input.cellHeight = frame.cellSize.y;
    input.counterA = a;
    input.counterB = b;
    input.textureWidth = ChanceTextureWidth(texture);
    return input;
}

const Gumo::Field::RushField* BlobChanceField(const Gumo::P2P::Field2PBase& display) {
    const Gumo::Player::GumoPlayerBase* player = display.GetPlayer();
    const auto* field = player != nullptr ? dynamic_cast<const Gumo::Field::RushField*>(player->GetField()) : nullptr;
    return field != nullptr && field->IsRushActive() ? field : nullptr;
}

const Klotan::GameMode::RushField* KlotanChanceField(const Gumo::P2P::Field2PBase& display) {
    const Gumo::Player::GumoPlayerBase* player = display.GetPlayer();
    const auto* field =
        player != nullptr ? dynamic_cast<const Klotan::GameMode::RushField*>(player->GetField()) : nullptr;
    return field != nullptr && field->IsRushActive() ? field : nullptr;
}

Gumo::P2P::FieldBg2P* MakeBlobChanceBg(Gumo::P2P::GumoField2P* field, ResTex* plate) {
    return new FieldBgAbilityChanceGumo(field, plate);
}

Klotan::P2P::FieldBg2P* MakeKlotanChanceBg(Klotan::P2P::Field2P* field, ResTex* plate) {
    return new FieldBgAbilityChanceKlot(field, plate);
}

}  // namespace

void DrawChanceTunnel(const ChanceTunnel::Vertices& tunnel, const ChanceTint& tint, ResTex* texture, float width,
                      float height) {
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    g.BindTexture(nullptr);
    g.SetColor(tint.r * kChanceByteScale, tint.g * kChanceByteScale, tint.b * kChanceByteScale);
    g.SetAlpha(1.0f);
    g.DrawRect(0.0f, 0.0f, 0.0f, width, height);
    if (texture != nullptr && texture->GetNativeTexture() != nullptr) {
        g.SetColor(1.0f, 1.0f, 1.0f);
        Klotan::P2P::FieldTunnel::Draw(g, tunnel, texture);
    }
    g.SetColor(1.0f, 1.0f, 1.0f);
    g.SetAlpha(1.0f);
}

// --- Blob field -------------------------------------------------------------------------------

FieldBgAbilityChanceGumo::FieldBgAbilityChanceGumo(Gumo::P2P::GumoField2P* field, ResTex* plate)
    : FieldBg2P(field, plate, nullptr), display_(field) {
    LoadChanceTextures(field, &textures_, &BlobChanceTextureName);
}

void FieldBgAbilityChanceGumo::Draw(void* context) {
    if (display_->GetPlayer() == nullptr) return;
    if (BlobChanceField(*display_) == nullptr) {
        FieldBg2P::Draw(context);
        return;
    }
    DrawChance();
}

void FieldBgAbilityChanceGumo::DrawChance() {
    const Gumo::Field::RushField* field = BlobChanceField(*display_);
    if (field == nullptr || !Gumo::P2P::BeginFieldDrawScaled(*display_, {0.0f, 0.0f})) return;
    const uint32_t colour = field->GetCurrentPattern() % kBlobChanceColours;
    ResTex* texture = textures_[BlobChanceTextureIndex(colour)];
    ChanceTunnel::Build(ChanceInputOf(*display_, static_cast<float>(field->GetScrollPos1()),
                                      static_cast<float>(field->GetScrollPos2()), texture),
                        &tunnel_);
    const Gumo::P2P::FieldDrawFrame& frame = display_->GetInnerRect();
    DrawChanceTunnel(tunnel_, BlobChanceTint(colour), texture, frame.fieldSize.x, frame.fieldSize.y);
    ++chanceFrames_;
    DrawOverlay();
    app::ui::OutgameContext::CurrentGraphic()->PopMatrix(1);
}

// --- Four-block field -------------------------------------------------------------------------

FieldBgAbilityChanceKlot::FieldBgAbilityChanceKlot(Klotan::P2P::Field2P* field, ResTex* plate)
    : FieldBg2P(field, plate, nullptr) {
    LoadChanceTextures(field, &textures_, &KlotanChanceTextureName);
}

void FieldBgAbilityChanceKlot::Draw(void* context) {
    if (display_->GetPlayer() == nullptr) return;
    if (KlotanChanceField(*display_) == nullptr) {
        FieldBg2P::Draw(context);
        return;
    }
    DrawChance();
}

void FieldBgAbilityChanceKlot::DrawChance() {
    const Klotan::GameMode::RushField* field = KlotanChanceField(*display_);
    if (field == nullptr || !Gumo::P2P::BeginFieldDrawScaled(*display_, {0.0f, 0.0f})) return;
    const Klotan::KlotanPiece* piece = field->GetCurrentPiece();
    const uint32_t colour = KlotanChanceColour(true, piece != nullptr ? piece->GetType() : -1);
    ResTex* texture = textures_[colour];
    ChanceTunnel::Build(ChanceInputOf(*display_, static_cast<float>(field->GetScroll(0)),
                                      static_cast<float>(field->GetScroll(1)), texture),
                        &tunnel_);
    const Gumo::P2P::FieldDrawFrame& frame = display_->GetInnerRect();
    DrawChanceTunnel(tunnel_, KlotanChanceTint(colour), texture, frame.fieldSize.x, frame.fieldSize.y);
    ++chanceFrames_;
    DrawOverlay();
    DrawFrame();
    app::ui::OutgameContext::CurrentGraphic()->PopMatrix(1);
}

void AddChanceFieldBackgrounds(Gumo::P2P::MatchPartMakers& makers) {
    makers.abilityBlobFieldBg = &MakeBlobChanceBg;
    makers.abilityKlotanFieldBg = &MakeKlotanChanceBg;
}

}  // namespace Ability::P2P
