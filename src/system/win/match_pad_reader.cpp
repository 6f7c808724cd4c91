#include "src/system/win/match_pad_reader.h"

#include "src/system/win/input_win.h"

namespace Input {

uint32_t MatchPadReader::GetHold(uint32_t pad) const {
    const InputPf* input = InputPf::GetPlatformInstance();
    return input != nullptr ? input->GetHold(pad) : 0;
}

uint32_t MatchPadReader::GetDirectionBits(uint32_t pad) const {
    const InputPf* input = InputPf::GetPlatformInstance();
    return input != nullptr ? input->GetDirectionBits(pad) : 0;
}

uint8_t MatchPadReader::GetInjectedByte(uint32_t pad) const {
    const InputPf* input = InputPf::GetPlatformInstance();
    return input != nullptr ? input->GetKeyboardOperation(pad) : 0;
}

void MatchPadReader::Vibrate(uint32_t pad, uint16_t frames) {
    if (InputPf* input = InputPf::GetPlatformInstance()) input->Vibrate(pad, frames);
}

void MatchPadReader::SetVibration(uint32_t pad, uint32_t motor, uint16_t frames, uint8_t strength) {
    InputPf* input = InputPf::GetPlatformInstance();
    if (input == nullptr || pad >= kMaxPlayers || motor > 1) return;
    input->SetVibration(pad, motor, frames, strength);
}

}  // namespace Input
