#pragma once
#include <array>
#include <cstdint>

#include "src/overlay/gumo2p/bg/bg_2p.h"
#include "src/overlay/gumo2p/effect/gumo2p_fever_mode.h"
#include "src/overlay/gumo2p/gumo_2p.h"

namespace Gumo::P8P {

// The match scene of three or more players: four smaller fields side by side on a screen.
// Everything but the field displays, the background task, the fever displays and when the
// link level shows is the two-player scene's.
class cGumo8P final : public P2P::cGumo2P {
public:
    using P2P::cGumo2P::cGumo2P;

    void CreateField(uint32_t player, int32_t value) override;
    // Four-field matches show it in room matches too.
    [[nodiscard]] bool ShowsLinkLevel(int32_t link) const override;

protected:
    [[nodiscard]] P2P::Bg2P* MakeBackground() override;
    [[nodiscard]] GameMode::Base* MakeFeverDisplays() override;
};

// The four-player scene's background task: the stage behind the fields and up to two stages
// kept ready to be shown in its place. While it lives the displays know that a four-player
// scene is up (it is its match context's current background, so a second match never sees
// it).
class Bg8P : public P2P::Bg2P {
public:
    static constexpr uint32_t kPreloadedStages = 2;

    using P2P::Bg2P::Bg2P;
    ~Bg8P() override;

    // The live four-player background of the current match, or null.
    [[nodiscard]] static Bg8P* GetCurrent();
    // Loads a stage into a ready slot (hidden until shown); false when the slot is out of
    // range or the stage has no background.
    bool Preload(uint32_t index, int32_t stageId);
    // Shows the stage of a ready slot in place of the current one, which takes the slot's
    // place hidden; nothing when the slot holds none.
    void ShowStage(uint32_t index);
    [[nodiscard]] P2P::StageBg* GetPreloaded(uint32_t index) const {
        return index < kPreloadedStages ? preloaded_[index] : nullptr;
    }

private:
    std::array<P2P::StageBg*, kPreloadedStages> preloaded_{};
    std::array<int32_t, kPreloadedStages> preloadedIds_{-1, -1};
};

// The fever displays of a four-player match: the tunnel is drawn by each field's fever
// background in the four-player frame, so the mode makes no draw object of its own.
class FeverMode8P final : public P2P::FeverMode2P {
public:
    explicit FeverMode8P(TaskBase* scene) : P2P::FeverMode2P(scene, TunnelDraw::kByFieldBackgrounds) {}
};

}  // namespace Gumo::P8P
