#pragma once
#include <cstdint>

namespace File {

// The voice-language flag the sound front end takes from the save data (non-zero: English
// voices); the file layer picks voice files by it.
void SetVoiceLanguageFlag(uint32_t flag);
[[nodiscard]] uint32_t GetVoiceLanguageFlag();

}  // namespace File
