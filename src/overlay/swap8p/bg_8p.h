#pragma once
#include <cstdint>

#include "src/graphic/draw_list.h"
#include "src/overlay/gumo8p/gumo8p.h"

namespace Swap::P8P {

// The background of a four-field swap match: two stages, the blob side's and the four-block
// side's, one shown behind the fields at a time.
class Bg8P final : public Gumo::P8P::Bg8P {
public:
    static constexpr int32_t kBlobStageId = 30;
    static constexpr int32_t kKlotanStageId = 5;
    enum Stage : uint32_t { kBlobStage = 0, kKlotanStage = 1 };

    using Gumo::P8P::Bg8P::Bg8P;

    // Makes both stages, the blob side's shown, and the draw state object under them.
    void Setup() override;
    // Shows a stage (nothing when it is already the one shown or was not made).
    void ShowSwapStage(Stage stage);
    [[nodiscard]] Stage GetShownStage() const { return shown_; }
    // The live four-field swap background of the current match, or null.
    [[nodiscard]] static Bg8P* GetCurrent();

private:
    Stage shown_ = kBlobStage;
    bool klotanStageMade_ = false;
};

// Sets the drawing state the stages draw in: depth off, plain blending, full alpha, white, on the
// requested screen's offset. It draws nothing itself.
class cBgBase final : public DrawList::Obj {
public:
    static constexpr uint8_t kPriority = 8;
    explicit cBgBase(Bg8P* owner);
    void Draw(void* context) override;
};

// The maker the four-field scene makes its swap match's background with.
[[nodiscard]] Gumo::P2P::Bg2P* MakeSwapBackground8P(TaskBase* scene, Gumo::P2P::StagePackSource* stagePacks);

}  // namespace Swap::P8P
