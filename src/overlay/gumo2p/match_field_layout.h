#pragma once
#include <cstdint>
#include <memory>

class TaskBase;
namespace rk::game {
class GameManager;
}
namespace Gumo {
struct MatchMessage;
}

namespace Gumo::P2P {

// The furniture around a drawn match's fields (frames, next areas, name plates, scores, gauges)
// as the match scene reaches it: the HUD above the scene fills its maker into a match's part
// makers, and a match with displays makes one layout at every game. It only reads the rules.
class MatchFieldLayout {
public:
    virtual ~MatchFieldLayout() = default;
    // One frame: the frames follow their fields, the gauges their counters.
    virtual void Update() = 0;
    // A message to the match's layout layer: the rules' scores and score formulas, and the
    // scene's word whether the players' hold is in use.
    virtual void OnMessage(const MatchMessage& message) = 0;
    // A new game of the same match on this layout: it shows what a layout made for the game
    // would, without making anything. False when it cannot; the scene then makes a new one.
    virtual bool StartAgain() { return false; }
};

// The game object layer the rules' messages for the layouts go to.
inline constexpr uint32_t kFieldLayoutMessageLayer = 3;

// Makes the layout of a game kind and player count, its scenes played as draw objects of the
// owner task and made through the game's UI manager (the running program's when null); null
// for a kind without a layout or when its layout is not loaded.
using MatchFieldLayoutMaker = std::unique_ptr<MatchFieldLayout> (*)(TaskBase* owner, rk::game::GameManager* game,
                                                                   uint32_t gameKind, uint32_t playerCount);

}  // namespace Gumo::P2P
