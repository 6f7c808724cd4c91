#include "src/ui/cutin/match_voice_sheets.h"

#include <algorithm>
#include <new>
#include <utility>

#include "engine/resource/loader/resource_loader.h"
#include "src/sound/sound_cue_tables.h"
#include "src/sound/sound_front_end.h"
#include "src/system/app_alloc.h"

namespace Gumo::P2P {

MatchVoiceSheets::MatchVoiceSheets(const MatchCutInSetup& setup) {
    std::array<std::pair<uint8_t, bool>, MatchCutInSetup::kSeats> asked{};
    for (uint32_t p = 0; p < MatchCutInSetup::kSeats && p < setup.playerCount; ++p) {
        const MatchCutInSeat& seat = setup.seats[p];
        if (seat.character >= Sound::kCharacterCount) continue;
        const std::pair<uint8_t, bool> sheet{seat.character, seat.voiceVariant};
        if (std::find(asked.begin(), asked.begin() + requested_, sheet) != asked.begin() + requested_) continue;
        if (loader_ == nullptr) {
            qel::fnd::IAllocator* allocator = GetAppAllocator();
            if (allocator == nullptr) return;
            loader_ = new (allocator) rk::fnd::ResourceLoader(allocator);
            if (loader_ == nullptr) return;
            loader_->AddRef();
        }
        if (Sound::LoadCharacterVoiceSheet(loader_, seat.character, seat.voiceVariant)) asked[requested_++] = sheet;
    }
}

MatchVoiceSheets::~MatchVoiceSheets() {
    if (loader_ != nullptr) loader_->Release();
}

void MatchVoiceSheets::Update() {
    if (loader_ != nullptr) loader_->Update();
}

}  // namespace Gumo::P2P
