#include "engine/sound/sound_kit_module.h"

namespace rk::snd {
namespace {

fw::FrameworkModule* CreateModule(qel::fnd::IAllocator* allocator) {
    return allocator != nullptr ? new (allocator) SoundKitModule(allocator) : nullptr;
}

}  // namespace

const fw::ModuleTypeRecord SoundKitModule::kType{"CriAtom", &CreateModule};

}  // namespace rk::snd
