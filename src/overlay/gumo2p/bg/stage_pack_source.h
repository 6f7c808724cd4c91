#pragma once

namespace Gumo::P2P {

// The folder below the image folder that holds the stages' packs, one pack per stage project.
inline constexpr char kStagePackFolder[] = "ui/ingame_bg";

// What brings a stage's pack in when a background of the stage is made, for a run that leaves
// the stage packs on disk at start. It belongs to whoever owns the packs; a match reaches it
// through its part makers, so that each match asks its own.
class StagePackSource {
public:
    // `pack` is the pack's path below the image folder without ".pac". Asked every time a
    // background is made: a pack that is in already is not read again.
    virtual void BringIn(const char* pack) = 0;

protected:
    ~StagePackSource() = default;
};

}  // namespace Gumo::P2P
