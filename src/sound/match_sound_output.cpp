#include "src/sound/match_sound_output.h"

#include "src/sound/sound_front_end.h"

namespace Sound {

int32_t MatchSoundOutput::PlaySe(uint32_t cue, uint8_t /*paramB*/, uint32_t /*argument*/, uint8_t /*paramA*/,
                                 uint8_t /*volume*/) {
    SoundFrontEnd* frontEnd = GetFrontEnd();
    return frontEnd != nullptr ? static_cast<int32_t>(frontEnd->PlaySe(cue)) : -1;
}

void MatchSoundOutput::StopSe(int32_t handle, uint32_t fade) {
    if (SoundFrontEnd* frontEnd = GetFrontEnd()) frontEnd->StopSe(static_cast<uint32_t>(handle), fade);
}

void MatchSoundOutput::PlayVoice(uint32_t playerIndex, uint8_t character, uint32_t voice, bool variant) {
    if (SoundFrontEnd* frontEnd = GetFrontEnd()) frontEnd->PlayVoice(playerIndex, character, voice, variant);
}

bool MatchSoundOutput::IsVoicePlaying(uint32_t playerIndex) const {
    const SoundFrontEnd* frontEnd = GetFrontEnd();
    return frontEnd != nullptr && frontEnd->IsVoicePlaying(playerIndex);
}

void MatchSoundOutput::PlayBgmFrom(uint32_t slot, uint32_t fade, float startSeconds) {
    if (SoundFrontEnd* frontEnd = GetFrontEnd()) (void)frontEnd->PlayBgmEx(slot, fade, startSeconds);
}

float MatchSoundOutput::GetBgmTime(uint32_t slot) const {
    const SoundFrontEnd* frontEnd = GetFrontEnd();
    return frontEnd != nullptr ? frontEnd->GetBgmTime(slot) : 0.0f;
}

void MatchSoundOutput::StopBgm(uint32_t slot, uint32_t fade) {
    if (SoundFrontEnd* frontEnd = GetFrontEnd()) frontEnd->StopBgm(slot, fade);
}

void MatchSoundOutput::PauseBgm(uint32_t slot, bool pause) {
    if (SoundFrontEnd* frontEnd = GetFrontEnd()) frontEnd->PauseBgm(slot, pause);
}

bool MatchSoundOutput::IsBgmReady(uint32_t slot) const {
    const SoundFrontEnd* frontEnd = GetFrontEnd();
    return frontEnd != nullptr && frontEnd->IsBgmPlaying(slot);
}

}  // namespace Sound
