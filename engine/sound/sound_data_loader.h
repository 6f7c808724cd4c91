#pragma once
#include <cstdint>

namespace qel::fnd {
class IAllocator;
}

namespace rk::fnd {
class ManagedResource;
struct ResourceTypeInfo;
}  // namespace rk::fnd

namespace rk::snd {

// Reads a sound data file (a cue sheet or the settings) through the engine's file system,
// makes its resource, loads it and adds it to the resource manager, which tells the sound
// manager. The resource's name is the file's stem. The caller gets a reference of its own and
// releases it when the data may go: the manager collects a resource nobody else holds at the
// start of the next frame. Null, with the reason on the error stream, when the file cannot be
// read or the manager has no table for the type.
fnd::ManagedResource* LoadSoundResource(qel::fnd::IAllocator* allocator, const char* path,
                                        const fnd::ResourceTypeInfo* type);

// The two halves of LoadSoundResource. The read makes and loads the resource without telling
// the resource manager, so it may run on a thread of its own while the manager's thread goes
// on; the add, on the manager's thread, enters it and gives the caller its reference. The add
// passes null through.
fnd::ManagedResource* ReadSoundResource(qel::fnd::IAllocator* allocator, const char* path,
                                        const fnd::ResourceTypeInfo* type);
fnd::ManagedResource* AddSoundResource(fnd::ManagedResource* resource);

}  // namespace rk::snd
