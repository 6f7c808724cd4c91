#include "src/system/rich_presence.h"

#include "src/system/platform_wrapper.h"
#include "src/system/user_entry_manager.h"

namespace {

constexpr uint32_t kSignedIn = 2;
constexpr uint32_t kSoloVersusContext = 2;

constexpr const char* kKeys[RichPresence::kActivityCount] = {
    "PRESENCE_menu", "PRESENCE_ADV", "PRESENCE_solo_vs", "PRESENCE_solo_mix", "PRESENCE_solo_swap",
    "PRESENCE_solo_paty", "PRESENCE_solo_bigbang", "PRESENCE_solo_skill", "PRESENCE_solo_fever",
    "PRESENCE_solo_chibigumo", "PRESENCE_solo_tokogumo", "PRESENCE_solo_40line", "PRESENCE_solo_marathon",
    "PRESENCE_solo_ultra", "PRESENCE_multi_vs", "PRESENCE_multi_mix", "PRESENCE_multi_swap",
    "PRESENCE_multi_paty", "PRESENCE_multi_bigbang", "PRESENCE_multi_skill", "PRESENCE_multi_fever",
    "PRESENCE_multi_chibigumo", "PRESENCE_multi_tokogumo", "PRESENCE_multi_40line", "PRESENCE_multi_marathon",
    "PRESENCE_multi_ultra", "PRESENCE_mydata", "PRESENCE_league_puzzle", "PRESENCE_league_gumo",
    "PRESENCE_league_klot", "PRESENCE_league_skill", "PRESENCE_club_vs", "PRESENCE_club_mix",
    "PRESENCE_club_swap", "PRESENCE_club_paty", "PRESENCE_club_bigbang", "PRESENCE_club_skill",
    "PRESENCE_club_fever", "PRESENCE_club_tokogumo", "PRESENCE_club_chibigumo", "PRESENCE_club_40line",
    "PRESENCE_club_marathon", "PRESENCE_club_ultra", "PRESENCE_coop_bossbattle", "PRESENCE_broadcast",
    "PRESENCE_friend_join", "PRESENCE_ranking", "PRESENCE_lesson", "PRESENCE_club_spectate",
};

}  // namespace

RichPresence& RichPresence::GetInstance() {
    static RichPresence instance;
    return instance;
}

const char* RichPresence::KeyOf(uint32_t activity) { return activity < kActivityCount ? kKeys[activity] : nullptr; }

void RichPresence::SetActivity(uint32_t activity) {
    if (activity == activity_) return;
    activity_ = activity;
    for (int32_t& detail : details_) detail = kNoDetail;
    published_ = false;
}

void RichPresence::SetDetails(int32_t a, int32_t b, int32_t c) {
    if (details_[0] == a && details_[1] == b && details_[2] == c) return;
    details_[0] = a;
    details_[1] = b;
    details_[2] = c;
    published_ = false;
}

void RichPresence::ClearDetails() {
    bool anySet = false;
    for (int32_t& detail : details_) {
        anySet = anySet || detail != kNoDetail;
        detail = kNoDetail;
    }
    if (anySet) published_ = false;
}

void RichPresence::Publish() {
    const char* key = KeyOf(activity_);
    if (key == nullptr || published_) return;
    if (lookup_ != nullptr && !lookup_(key)) return;
    published_ = true;
    if (users_ == nullptr) return;
    UserInformation pads[kMaxLocalUsers];
    users_->GetPadUsers(pads);
    if (pads[0].userId != 0 && pads[0].signInState == kSignedIn) PlatformWrapper::SetRichPresence(key);
}

bool RichPresence::IsSoloVersusActivity(uint32_t playContext) const {
    return playContext == kSoloVersusContext && activity_ >= 2 && activity_ <= 7;
}

bool RichPresence::IsSoloActivity() const { return activity_ >= 2 && activity_ <= 13; }
