#include "src/system/file/voice_language.h"

namespace File {
namespace {

uint32_t g_voiceLanguageFlag = 0;

}  // namespace

void SetVoiceLanguageFlag(uint32_t flag) { g_voiceLanguageFlag = flag; }
uint32_t GetVoiceLanguageFlag() { return g_voiceLanguageFlag; }

}  // namespace File
