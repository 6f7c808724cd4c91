#pragma once

// Puts the drawn start-up flow in the scene sequence's place of its least scenes: the
// attention notices (scene 1), the logo (scene 0), the autosave notice (scene 2) and the
// title task that stands for the title screen without a game manager (scene 3). The
// system start-up calls it before it starts the sequence.
void RegisterTitleFlowScenes();
