#pragma once

namespace app {

// With a display and no match asked for, the program shows its scenes as a player meets them:
// the start-up notices and logos, then the title and the menus behind it.
class StartUpScenes {
public:
    // Once a frame after the scene sequence's update, in the legacy frame: the first begins
    // the sequence at the attention notices; the autosave notice, a stand-in that shows
    // nothing, is left for the title as soon as it runs.
    void Frame();

private:
    bool started_ = false;
};

}  // namespace app
