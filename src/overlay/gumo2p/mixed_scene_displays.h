#pragma once
#include <cstdint>
#include <memory>

class TaskBase;

namespace Gumo::P2P {

class cGumo2P;
class Field2PBase;

// What the mixed displays give a match scene of the mixed kinds with its displays on: a field
// display per player (blobs and four-block pieces in one field) and the per-match drawing state
// they load when a game begins. The scene holds one for the whole match; the displays' layer
// fills its maker into the match's part makers, and without one a mixed player gets the
// four-block display or none.
class MixedSceneDisplays {
public:
    virtual ~MixedSceneDisplays() = default;

    // Called when a game begins: loads what the mixed parts draw from.
    virtual void BeginGame() = 0;
    // The field display of a mixed player, a child task of its rules player, set up.
    virtual Field2PBase* CreateField(TaskBase* parent, uint32_t player, uint8_t seat, bool fourFields) = 0;
};

using MixedSceneDisplaysMaker = std::unique_ptr<MixedSceneDisplays> (*)(cGumo2P& scene);

}  // namespace Gumo::P2P
