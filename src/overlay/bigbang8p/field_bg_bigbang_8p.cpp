#include "src/overlay/bigbang8p/field_bg_bigbang_8p.h"

#include "src/graphic/graphic.h"
#include "src/overlay/bigbang2p/bigbang_mode_2p.h"
#include "src/overlay/gumo2p/match_part_makers.h"
#include "src/ui/outgame_context.h"

namespace BigBang::P8P {
namespace {

using Gumo::Vec2;
using Gumo::P2P::Field2PBase;

// Every four-player big bang keeps the main scene's own priority.
constexpr uint8_t kMainPriority8P = 74;

bool WantsTunnel(const Field2PBase& display, bool gumo) {
    P2P::BigBangFieldState state;
    return P2P::BigBangMode2P::GetCurrent2P() != nullptr && P2P::ReadBigBangFieldState(display, gumo, &state) &&
           state.tunnel;
}

void PopFieldFrame() { app::ui::OutgameContext::CurrentGraphic()->PopMatrix(1); }

}  // namespace

// --- Effects ------------------------------------------------------------------------------------

Vec2 FieldBgBigBang8P_Effect_Main::SceneScale() const {
    const Vec2 size = field_->GetInnerRect().fieldSize;
    const Vec2 picture = isGumo_ != 0 ? kBlobPicture : kKlotanPicture;
    return {size.x / picture.x, size.y / picture.y};
}

uint8_t FieldBgBigBang8P_Effect_Main::MainPriority(bool /*maskField*/) const { return kMainPriority8P; }

float FieldBgBigBang8P_Effect_Fever::BannerShift() const {
    return isGumo_ != 0 ? kBannerShiftGumo : kBannerShiftKlotan;
}

Vec2 FieldBgBigBang8P_Effect_Fever::BannerScale() const { return field_->GetScale(); }

// --- Backgrounds --------------------------------------------------------------------------------

FieldBgBigBang8P::FieldBgBigBang8P(Gumo::P2P::GumoField2P* field, ResTex* plate)
    : FieldBg8P(field, plate, nullptr), display_(field) {}

FieldBgBigBang8P::~FieldBgBigBang8P() { ResetEffects(); }

void FieldBgBigBang8P::CreateParts() { CreateEffects(display_, true); }

P2P::FieldBgBigBang2P_Effect_Main* FieldBgBigBang8P::NewMainEffect(Field2PBase* field, bool gumo) const {
    return new FieldBgBigBang8P_Effect_Main(field, gumo);
}

P2P::FieldBgBigBang2P_Effect_Fever* FieldBgBigBang8P::NewFeverEffect(Field2PBase* field, bool gumo) const {
    return new FieldBgBigBang8P_Effect_Fever(field, gumo);
}

void FieldBgBigBang8P::Draw(void* context) {
    if (!WantsTunnel(*display_, true)) {
        FieldBg8P::Draw(context);
        return;
    }
    DrawTunnel();
}

void FieldBgBigBang8P::DrawTunnel() {
    if (!Gumo::P8P::BeginFieldDraw8P(*display_, {})) return;
    DrawModeTunnel(*display_, true);
    PopFieldFrame();
}

FieldBgKlotan8P::FieldBgKlotan8P(Klotan::P2P::Field2P* field, ResTex* plate) : FieldBg8P(field, plate, nullptr) {}

FieldBgKlotan8P::~FieldBgKlotan8P() { ResetEffects(); }

void FieldBgKlotan8P::CreateParts() { CreateEffects(display_, false); }

P2P::FieldBgBigBang2P_Effect_Main* FieldBgKlotan8P::NewMainEffect(Field2PBase* field, bool gumo) const {
    return new FieldBgBigBang8P_Effect_Main(field, gumo);
}

P2P::FieldBgBigBang2P_Effect_Fever* FieldBgKlotan8P::NewFeverEffect(Field2PBase* field, bool gumo) const {
    return new FieldBgBigBang8P_Effect_Fever(field, gumo);
}

void FieldBgKlotan8P::Draw(void* context) {
    if (!WantsTunnel(*display_, false)) {
        FieldBg8P::Draw(context);
        return;
    }
    DrawTunnel();
}

// No overlay on the smaller fields: the tunnel, then the frame.
void FieldBgKlotan8P::DrawTunnel() {
    if (!Klotan::P8P::BeginFieldDraw8P(*display_, {})) return;
    DrawModeTunnel(*display_, false);
    DrawFrame();
    PopFieldFrame();
}

namespace {

Gumo::P2P::FieldBg2P* MakeBlobBigBangBg8P(Gumo::P2P::GumoField2P* field, ResTex* plate) {
    auto* background = new FieldBgBigBang8P(field, plate);
    background->CreateParts();
    return background;
}

Klotan::P2P::FieldBg2P* MakeKlotanBigBangBg8P(Klotan::P2P::Field2P* field, ResTex* plate) {
    auto* background = new FieldBgKlotan8P(field, plate);
    background->CreateParts();
    return background;
}

}  // namespace

void AddBigBangFieldBackgrounds8P(Gumo::P2P::MatchPartMakers& makers) {
    makers.bigBangBlobFieldBg8P = &MakeBlobBigBangBg8P;
    makers.bigBangKlotanFieldBg8P = &MakeKlotanBigBangBg8P;
}

}  // namespace BigBang::P8P
