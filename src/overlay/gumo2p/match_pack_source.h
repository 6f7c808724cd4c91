#pragma once

namespace Gumo::P2P {

// What brings in the packs only matches of some game kinds draw from (the skill battle's
// display parameters), for a run that does not keep them resident, and lets them go when the
// match ends. It belongs to whoever owns the packs and must outlive the matches it serves; a
// match reaches it through its part makers.
class MatchPackSource {
public:
    // `pack` is the pack's path below the image folder without ".pac". True when the pack is
    // in, read now or held already; false when it is missing, which the source reports.
    virtual bool Hold(const char* pack) = 0;
    // Lets go of a pack a Hold brought in; the pack is unloaded when its last holder lets go.
    virtual void Release(const char* pack) = 0;

protected:
    ~MatchPackSource() = default;
};

}  // namespace Gumo::P2P
