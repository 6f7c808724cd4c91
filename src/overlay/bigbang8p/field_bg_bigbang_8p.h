#pragma once

#include "src/overlay/bigbang2p/field_bg_bigbang_2p.h"
#include "src/overlay/gumo8p/gumo8p_field.h"
#include "src/overlay/klotan8p/klotan8p_field.h"

namespace Gumo::P2P {
struct MatchPartMakers;
}

namespace BigBang::P8P {

// The big bang over one of four smaller fields: its scenes sized by the field against the
// field pictures' size, the screen mask reaching further, every field's big bang at the same
// priority, the attacks looked for before the phase, and a crack showing its layer again.
class FieldBgBigBang8P_Effect_Main final : public P2P::FieldBgBigBang2P_Effect_Main {
public:
    // The field pictures the scenes are made for: a blob field's and a four-block field's.
    static constexpr Gumo::Vec2 kBlobPicture{400.0f, 725.0f};
    static constexpr Gumo::Vec2 kKlotanPicture{360.0f, 720.0f};
    static constexpr float kMaskReach8P = 3.5f;

    using FieldBgBigBang2P_Effect_Main::FieldBgBigBang2P_Effect_Main;

    [[nodiscard]] Gumo::Vec2 SceneScale() const override;

protected:
    [[nodiscard]] float MaskReach() const override { return kMaskReach8P; }
    [[nodiscard]] uint8_t MainPriority(bool maskField) const override;
    [[nodiscard]] bool ShowsDamageLayerOnCrack() const override { return true; }
    [[nodiscard]] bool LooksForAttacksFirst() const override { return true; }
};

// The fever and lucky-attack banners over a smaller field: nearer its corner, scaled with the
// whole display.
class FieldBgBigBang8P_Effect_Fever final : public P2P::FieldBgBigBang2P_Effect_Fever {
public:
    static constexpr float kBannerShiftGumo = 16.0f;
    static constexpr float kBannerShiftKlotan = -3.6f;

    using FieldBgBigBang2P_Effect_Fever::FieldBgBigBang2P_Effect_Fever;

    [[nodiscard]] float BannerShift() const override;
    [[nodiscard]] Gumo::Vec2 BannerScale() const override;
};

// A blob field's background on the four-field screen in the big-bang kind: the rush's tunnel
// in the four-player frame, nothing otherwise (the field layout frames the fields).
class FieldBgBigBang8P final : public Gumo::P8P::FieldBg8P, public P2P::BigBangBackgroundParts {
public:
    FieldBgBigBang8P(Gumo::P2P::GumoField2P* field, ResTex* plate);
    ~FieldBgBigBang8P() override;

    void Draw(void* context) override;
    void CreateParts();

protected:
    [[nodiscard]] P2P::FieldBgBigBang2P_Effect_Main* NewMainEffect(Gumo::P2P::Field2PBase* field,
                                                                   bool gumo) const override;
    [[nodiscard]] P2P::FieldBgBigBang2P_Effect_Fever* NewFeverEffect(Gumo::P2P::Field2PBase* field,
                                                                     bool gumo) const override;

private:
    void DrawTunnel();

    Gumo::P2P::GumoField2P* display_;
};

// The four-block twin: the tunnel in the four-block colours, then the field's frame.
class FieldBgKlotan8P final : public Klotan::P8P::FieldBg8P, public P2P::BigBangBackgroundParts {
public:
    FieldBgKlotan8P(Klotan::P2P::Field2P* field, ResTex* plate);
    ~FieldBgKlotan8P() override;

    void Draw(void* context) override;
    void CreateParts();

protected:
    [[nodiscard]] P2P::FieldBgBigBang2P_Effect_Main* NewMainEffect(Gumo::P2P::Field2PBase* field,
                                                                   bool gumo) const override;
    [[nodiscard]] P2P::FieldBgBigBang2P_Effect_Fever* NewFeverEffect(Gumo::P2P::Field2PBase* field,
                                                                     bool gumo) const override;

private:
    void DrawTunnel();
};

// Fills the big-bang kind's four-field backgrounds into a match's part makers.
void AddBigBangFieldBackgrounds8P(Gumo::P2P::MatchPartMakers& makers);

}  // namespace BigBang::P8P
