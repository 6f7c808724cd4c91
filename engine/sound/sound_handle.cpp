#include "engine/sound/sound_backend.h"
#include "engine/sound/sound_types.h"

namespace rk::snd {
namespace {

// The backend, only while the handle still stands for a sound.
SoundBackend* BackendFor(SoundHandle handle) {
    return SoundBackend::Resolve(handle) != nullptr ? SoundBackend::GetInstance() : nullptr;
}

}  // namespace

void SoundHandle::StopWithFade(float seconds) const {
    if (SoundBackend* backend = BackendFor(*this)) backend->StopWithFade(*this, seconds);
}

void SoundHandle::Stop() const {
    if (SoundBackend* backend = BackendFor(*this)) backend->Stop(*this);
}

void SoundHandle::SetPause(bool pause, float fadeSeconds) const {
    if (SoundBackend* backend = BackendFor(*this)) backend->SetPause(*this, pause, fadeSeconds);
}

void SoundHandle::SetVolume(float volume) const {
    if (SoundBackend* backend = BackendFor(*this)) backend->SetVolume(*this, volume);
}

bool SoundHandle::IsPaused() const {
    const SoundBackend* backend = BackendFor(*this);
    return backend != nullptr && backend->IsPaused(*this);
}

bool SoundHandle::IsPlaying() const {
    const SoundBackend* backend = BackendFor(*this);
    return backend != nullptr && backend->IsPlaying(*this);
}

bool SoundHandle::IsLoop() const {
    const SoundBackend* backend = BackendFor(*this);
    return backend != nullptr && backend->IsLoop(*this);
}

qel::math::Vector4 SoundHandle::GetPosition() const {
    const SoundBackend* backend = BackendFor(*this);
    return backend != nullptr ? backend->GetPosition(*this) : qel::math::Vector4{};
}

void SoundHandle::SetPosition(const qel::math::Vector4* position) const {
    if (SoundBackend* backend = BackendFor(*this)) backend->SetPosition(*this, position);
}

float SoundHandle::GetTime() const {
    const SoundBackend* backend = BackendFor(*this);
    return backend != nullptr ? backend->GetTime(*this) : 0.0f;
}

const char* SoundHandle::GetCueName() const {
    const SoundBackend* backend = BackendFor(*this);
    return backend != nullptr ? backend->GetCueName(*this) : nullptr;
}

uint32_t SoundHandle::GetCategoryMask() const {
    const SoundBackend* backend = BackendFor(*this);
    return backend != nullptr ? backend->GetCategoryMask(*this) : 0;
}

uint32_t SoundHandle::GetInfo(SoundInfo* out, uint32_t flags) const {
    const SoundBackend* backend = BackendFor(*this);
    return backend != nullptr ? backend->GetInfo(*this, out, flags) : 0;
}

}  // namespace rk::snd
