#pragma once

namespace rk::dev {
struct RegistrationLists;
}

namespace rk::dbg {

// Adds the sound system's developer pieces to the lists: the sound viewer context, the
// "SoundSource" debug display, and the cue-sheet panel and list of the resource viewer.
void RegisterSoundDevTools(dev::RegistrationLists* lists);

}  // namespace rk::dbg
