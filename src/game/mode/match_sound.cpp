#include "src/game/mode/match_sound.h"

#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/mode/match_sound_output.h"
#include "src/game/mode/mode_context.h"

namespace Gumo {
namespace {

constexpr MatchSoundEntry E(uint32_t cue, uint8_t a, uint8_t b) { return MatchSoundEntry{cue, a, b, {0, 0}}; }

constexpr MatchSoundEntry kTable[kMatchSoundCount] = {
    E(10, 4, 16),   E(11, 5, 16),   E(12, 6, 16),   E(13, 7, 16),   E(14, 9, 16),    // 0
    E(15, 10, 16),  E(16, 11, 16),  E(17, 1, 2),    E(18, 2, 2),    E(19, 3, 4),     // 5
    E(20, 13, 20),  E(21, 15, 20),  E(22, 19, 20),  E(23, 14, 25),  E(24, 16, 25),   // 10
    E(25, 18, 25),  E(26, 19, 40),  E(29, 12, 8),   E(30, 255, 60), E(54, 102, 30),  // 15
    E(34, 100, 16), E(35, 101, 30), E(36, 16, 30),  E(31, 255, 16), E(28, 255, 80),  // 20
    E(34, 128, 16), E(34, 128, 30), E(34, 100, 16), E(35, 101, 30), E(33, 101, 30),  // 25
    E(37, 1, 30),   E(38, 3, 30),   E(39, 2, 30),   E(40, 3, 30),   E(41, 3, 30),    // 30
    E(42, 4, 30),   E(43, 5, 30),   E(44, 6, 30),   E(45, 7, 30),   E(46, 8, 30),    // 35
    E(47, 9, 30),   E(48, 10, 30),  E(49, 11, 30),  E(50, 12, 30),  E(51, 13, 30),   // 40
    E(52, 14, 30),  E(53, 15, 30),  E(61, 10, 5),   E(62, 10, 5),   E(63, 255, 5),   // 45
    E(64, 255, 5),  E(55, 10, 5),   E(56, 10, 5),   E(57, 10, 5),   E(58, 10, 5),    // 50
    E(59, 10, 5),   E(60, 10, 5),   E(9, 10, 5),    E(70, 10, 5),   E(71, 10, 5),    // 55
    E(72, 10, 5),   E(73, 10, 5),   E(74, 10, 5),   E(75, 10, 5),   E(76, 10, 5),    // 60
    E(77, 10, 5),   E(78, 10, 5),   E(79, 10, 5),   E(80, 10, 5),   E(81, 10, 5),    // 65
    E(82, 10, 5),   E(83, 10, 5),   E(84, 10, 5),   E(85, 10, 5),   E(144, 12, 16),  // 70
};

constexpr uint32_t kRepeaterCount = ModeContext::kVoiceRepeaterCount;
constexpr uint8_t kActive = 0x01;
constexpr uint8_t kVolume = 127;
constexpr uint16_t kVoiceVariantBit = 0x8000;

std::array<VoiceRepeater, kRepeaterCount>& Repeaters() { return ModeContext::Current().voiceRepeaters; }

// The voice of a player index, as far as the match lets it play: the player must exist and
// have a character.
struct VoiceSource {
    uint8_t character;
    bool variant;
};

bool FindVoiceSource(uint32_t player, VoiceSource* out) {
    IManager* manager = IManager::GetCurrent();
    if (!manager) return false;
    Player::GumoPlayerBase* p = manager->GetPlayer(player, 2);
    if (!p || p->GetCharacter() == 255) return false;
    const GameState::PlayerSetup* setup = manager->GetPlayerSetup(player);
    out->character = p->GetCharacter();
    out->variant = setup && (setup->klotLevel & kVoiceVariantBit) != 0;
    return true;
}

bool VoicesAllowed() {
    const Manager* manager = Manager::GetCurrent();
    return manager && manager->IsVoiceEnabled() && IsMatchSoundEnabled();
}

}  // namespace

const MatchSoundEntry& GetMatchSoundEntry(uint32_t number) { return kTable[number % kMatchSoundCount]; }

bool IsMatchSoundEnabled() {
    const GameState::MatchSettings* settings = GetGameState();
    if (settings->link == kLinkReplayViewing || settings->playContext == kContextDemo) return true;
    return GetGameKindSelection()->matchSoundOn != 0;
}

int32_t PlaySe(uint32_t number, uint32_t argument) {
    if (!IsMatchSoundEnabled()) return -1;
    const MatchSoundEntry& entry = GetMatchSoundEntry(number);
    IMatchSoundOutput* output = GetMatchSoundOutput();
    if (entry.cue == kNoCue || !output) return -1;
    return output->PlaySe(entry.cue, entry.paramB, argument, entry.paramA, kVolume);
}

int32_t PlaySeForPlayer(uint32_t /*player*/, uint32_t number, uint32_t argument) { return PlaySe(number, argument); }

void PlayVoice(uint32_t player, uint32_t voice, uint32_t /*option*/, bool clearRepeat) {
    if (!VoicesAllowed()) return;
    VoiceSource source{};
    if (!FindVoiceSource(player, &source)) return;
    if (clearRepeat) ClearVoiceFlag(player);
    if (IMatchSoundOutput* output = GetMatchSoundOutput()) {
        output->PlayVoice(player, source.character, voice, source.variant);
    }
}

void PlayVoiceIndexed(uint8_t player, uint8_t voice, uint32_t option, bool clearRepeat) {
    PlayVoice(player, voice, option, clearRepeat);
}

void SetVoiceLayerState(uint32_t player, uint32_t voice, uint32_t count, uint32_t interval) {
    if (player >= kRepeaterCount) return;
    VoiceRepeater& r = Repeaters()[player];
    r.state = static_cast<uint8_t>(((count & 0x7F) << 1) | kActive);
    r.voice = static_cast<uint8_t>(voice);
    r.framesLeft = static_cast<uint8_t>(interval);
    r.interval = static_cast<uint8_t>(interval);
}

void ClearVoiceFlag(uint32_t player) {
    if (player < kRepeaterCount) Repeaters()[player].state &= static_cast<uint8_t>(~kActive);
}

bool IsVoicePlaying(uint32_t player) {
    if (player < kRepeaterCount && (Repeaters()[player].state & kActive)) return true;
    const IMatchSoundOutput* output = GetMatchSoundOutput();
    return output && output->IsVoicePlaying(player);
}

void UpdateVoiceLayers() {
    for (uint32_t player = 0; player < kRepeaterCount; ++player) {
        VoiceRepeater& r = Repeaters()[player];
        if (!(r.state & kActive)) continue;
        r.framesLeft = static_cast<uint8_t>(r.framesLeft - 1);
        if (r.framesLeft != 0) continue;
        r.framesLeft = r.interval;
        VoiceSource source{};
        if (VoicesAllowed() && FindVoiceSource(player, &source)) {
            if (IMatchSoundOutput* output = GetMatchSoundOutput()) {
                output->PlayVoice(player, source.character, r.voice, source.variant);
            }
        }
        // A voice that could not be played still uses up its turn.
        const uint8_t count = static_cast<uint8_t>(((r.state >> 1) - 1) & 0x7F);
        r.state = static_cast<uint8_t>((count << 1) | (count != 0 ? kActive : 0));
    }
}

void PlayBgmSlot(uint32_t slot, uint32_t fade) {
    if (IMatchSoundOutput* output = GetMatchSoundOutput()) output->PlayBgmFrom(slot, fade, 0.0f);
}

void StopBgmSlot(uint32_t slot, uint32_t fade) {
    if (IMatchSoundOutput* output = GetMatchSoundOutput()) output->StopBgm(slot, fade);
}

void PauseBgmSlot(uint32_t slot, bool pause) {
    if (IMatchSoundOutput* output = GetMatchSoundOutput()) output->PauseBgm(slot, pause);
}

void StopSeHandle(int32_t handle, uint32_t fade) {
    if (handle < 0) return;
    if (IMatchSoundOutput* output = GetMatchSoundOutput()) output->StopSe(handle, fade);
}

void PlayBgmSlotFrom(uint32_t slot, uint32_t fade, float startSeconds) {
    if (IMatchSoundOutput* output = GetMatchSoundOutput()) output->PlayBgmFrom(slot, fade, startSeconds);
}

float GetBgmSlotTime(uint32_t slot) {
    const IMatchSoundOutput* output = GetMatchSoundOutput();
    return output ? output->GetBgmTime(slot) : 0.0f;
}

bool IsBgmSlotReady(uint32_t slot) {
    const IMatchSoundOutput* output = GetMatchSoundOutput();
    return output && output->IsBgmReady(slot);
}

VoiceRepeater GetVoiceRepeater(uint32_t player) {
    return player < kRepeaterCount ? Repeaters()[player] : VoiceRepeater{};
}

}  // namespace Gumo
