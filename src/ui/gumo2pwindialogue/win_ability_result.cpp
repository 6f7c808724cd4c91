#include "src/ui/gumo2pwindialogue/win_ability_result.h"

#include <cstdio>
#include <string>

#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/game/match/main/main_services.h"
#include "src/overlay/gumo2p/match_part_makers.h"
#include "src/ui/layout_text_helpers.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;

constexpr const char* kStatCasts[] = {"hp", "mp", "attack", "defence", "heal"};
constexpr const char* kStatNumbers[] = {"sysf_hp_num", "sysf_mp_num", "sysf_attack_num", "sysf_defence_num",
                                        "sysf_heal_num"};
static_assert(std::size(kStatCasts) == Gumo::P2P::AbilityResultRecord::kStats);
// The badges by change bit: level, skill rank, skill learnt.
constexpr const char* kBadgeCasts[] = {"level_up", "skill_rank_up", "skill_get"};
constexpr const char* kNextExpCast = "next_exp";
constexpr const char* kLevelUpPanel = "Cast_0322";
constexpr const char* kCardNoteGroup = "3";
constexpr const char* kCardsPanel = "Cast_0295";
constexpr uint32_t kCardFull = 1;
constexpr uint32_t kCardFullFavourite = 2;
constexpr int32_t kPartyCharacters = 42;
constexpr uint32_t kAnyChange = 0x7;
// The member picture cast's crops: the unknown member, then one per character id; the card
// casts': the card back, then one per card picture number.
constexpr int32_t kUnknownMemberCrop = 0;
constexpr int32_t kCardBackCrop = 0;
constexpr int32_t kCardPictures = 10;

int32_t MemberPictureCrop(int32_t character) {
    return character >= 0 && character < kPartyCharacters ? character + 1 : kUnknownMemberCrop;
}

int32_t CardPictureCrop(int32_t picture) { return picture >= 0 && picture < kCardPictures ? picture + 1 : kCardBackCrop; }

std::string Number(uint32_t value) { return std::to_string(value); }

// The name of member i's group: the reference cast that shows its layer.
std::string MemberGroup(uint32_t member) { return "ref_character_" + std::to_string(member + 1); }

}  // namespace

void WinAbilityResult::AddTo(Gumo::P2P::MatchPartMakers& makers) {
    makers.resultWindows.party = [](const Record& record) -> std::unique_ptr<Gumo::P2P::ResultPartyWindow> {
        return CreateWinAbilityResult(Gumo::P2P::CurrentMatchPartMakers().uiGame, record);
    };
}

std::unique_ptr<WinAbilityResult> CreateWinAbilityResult(rk::game::GameManager* game,
                                                         const WinAbilityResult::Record& record) {
    return std::make_unique<WinAbilityResult>(record, game);
}

WinAbilityResult::WinAbilityResult(const Record& record, rk::game::GameManager* game)
    : record_(record), layout_(game, kProject, record.priority), machine_(this) {
    for (uint32_t i = 0; i < kMembers; ++i) {
        bool gain = false;
        for (uint32_t g : record_.members[i].statGains) gain = gain || g != 0;
        nextExpShown_[i] = !gain;
        if ((record_.members[i].changes & kAnyChange) != 0) unlockSoundPending_ = true;
    }
    using StateRecord = SimpleStateMachine<WinAbilityResult, kStateSlots>::Record;
    machine_.SetRecord(1, StateRecord{&WinAbilityResult::PerFrameOpening, &WinAbilityResult::EnterOpening, nullptr, 0});
    machine_.SetRecord(2, StateRecord{&WinAbilityResult::PerFrameOpening, &WinAbilityResult::EnterOpened, nullptr, 0});
    machine_.SetRecord(5, StateRecord{nullptr, &WinAbilityResult::EnterClosing, nullptr, 0});
    machine_.SetRecord(7, StateRecord{nullptr, &WinAbilityResult::EnterClosed, nullptr, 0});
}

uint32_t WinAbilityResult::GetState() const {
    const int32_t state = machine_.GetState();
    return state < 0 ? 0 : static_cast<uint32_t>(state);
}

// The window starts only once its layout (and the cards' pictures in it) is made.
bool WinAbilityResult::SetupTeamImages() {
    if (!built_) {
        if (layout_.Prepare() == ResultWindowLayout::Readiness::kPending) return false;
        Build();
    }
    return true;
}

void WinAbilityResult::Build() {
    built_ = true;
    if (layout_.GetSprite() == nullptr) return;
    window_ = layout_.MakeLayer(kWindowLayer, 0);
    rk::ui::GOCUIComposition* composition = layout_.GetComposition();
    SetCompositionTextKeyWithVariable(composition, kWindowLayer, "sysf_get_exp", "result_ADV_skill_exp",
                                      "result_GET_exp", Number(record_.experience));
    if (record_.levelUps < 1) {
        SetCastTreeVisible(window_, kLevelUpPanel, false);
        SetCastTreeVisible(window_, "sysf_announce", false);
    } else {
        SetCompositionTextKeyWithVariable(composition, kWindowLayer, "sysf_announce", "result_ADV_skill_info",
                                          "result_levelUPcharacter_NUM",
                                          Number(static_cast<uint32_t>(record_.levelUps)));
    }
    for (uint32_t i = 0; i < kMembers; ++i) BuildMember(i);
    BuildCards();
}

void WinAbilityResult::BuildMember(uint32_t member) {
    const Record::Member& entry = record_.members[member];
    const std::string group = MemberGroup(member);
    rk::ui::LayerController* layer =
        layers::MakeRefCastLayer(layout_.GetSprite(), window_, group.c_str(), static_cast<uint16_t>(member + 1));
    members_[member] = layer;
    rk::ui::GOCUIComposition* composition = layout_.GetComposition();
    for (const char* level : {"sysf_lv_blue", "sysf_lv_yellow"}) {
        SetCompositionTextKeyWithVariable(composition, group, level, "result_ADV_skill_Lv", "result_LV",
                                          Number(entry.level));
    }
    if ((entry.changes & kAnyChange) != 0) layers::ApplyPattern(layer, "PRM_skill_get_rank_up");
    for (uint32_t bit = 0; bit < std::size(kBadgeCasts); ++bit) {
        SetCastTreeVisible(layer, kBadgeCasts[bit], (entry.changes >> bit & 1u) != 0);
    }
    for (uint32_t s = 0; s < Record::kStats; ++s) {
        if (entry.statGains[s] == 0) {
            SetCastTreeVisible(layer, kStatCasts[s], false);
        } else {
            SetCompositionLiteralText(composition, group, kStatNumbers[s], "+" + Number(entry.statGains[s]));
        }
    }
    SetCastTreeVisible(layer, kNextExpCast, nextExpShown_[member]);
    SetCompositionTextKeyWithVariable(composition, group, "sysf_next_exp", "result_ADV_skill_next", "result_NEXT_exp",
                                      Number(entry.experienceToNext));
    char key[24];
    const int32_t character = entry.character >= 0 && entry.character < kPartyCharacters ? entry.character : 0;
    std::snprintf(key, sizeof key, "chara_name_%02d", static_cast<int>(character));
    SetCompositionTextKey(composition, group, "sysf_character_name", key);
    // A member of no known character has no name to show (not the first character's).
    if (MemberPictureCrop(entry.character) == kUnknownMemberCrop) SetCastTreeVisible(layer, "sysf_character_name", false);
    // A member of no known character keeps the unknown member's picture.
    if (layer != nullptr) layer->SetCastCropIndex("rpl_character_icon", 0, MemberPictureCrop(entry.character));
}

// The cards won, their pictures by card, and the note of a full card stock.
void WinAbilityResult::BuildCards() {
    for (uint32_t card = 1; card <= Record::kMaxCards; ++card) {
        char cast[24];
        std::snprintf(cast, sizeof cast, "rpl_item_card_%u", card);
        const bool won = card <= record_.cardCount;
        SetCastTreeVisible(window_, cast, won);
        // A picture number past the cards' own pictures shows the card's back.
        if (won && window_ != nullptr) window_->SetCastCropIndex(cast, 0, CardPictureCrop(record_.cards[card - 1]));
    }
    if (record_.cardCount == 0) {
        SetCastTreeVisible(window_, kCardsPanel, false);
        SetCastTreeVisible(window_, "sysf_get_card", false);
    }
    rk::ui::GOCUIComposition* composition = layout_.GetComposition();
    if (record_.cardNote == kCardFull || record_.cardNote == kCardFullFavourite) {
        SetCompositionTextKey(composition, kWindowLayer, "sysf_announce_1",
                              record_.cardNote == kCardFull ? "result_ADV_card_full" : "result_ADV_card_full_fav");
        return;
    }
    // No note: the note's group (its panel and words) goes.
    SetCastTreeVisible(window_, kCardNoteGroup, false);
}

void WinAbilityResult::EnterOpening() { StartMotion("in", false); }

void WinAbilityResult::EnterOpened() {
    openingFrame_ = kUnlockSoundFrame;
    StartMotion("in", true);
}

// The unlock sound of a member who rose joins the opening at its frame.
void WinAbilityResult::PerFrameOpening() {
    const float frame = window_ != nullptr ? window_->GetFrame() : openingFrame_++;
    if (!unlockSoundPending_ || frame < kUnlockSoundFrame) return;
    unlockSoundPending_ = false;
    PlaySound("se_adv02_map_unlock_a", false);
}

bool WinAbilityResult::SetupStatus(bool automatic) {
    bool changed = false;
    for (uint32_t i = 0; i < kMembers; ++i) {
        if (nextExpShown_[i]) continue;
        nextExpShown_[i] = true;
        changed = true;
        SetCastTreeVisible(members_[i], kNextExpCast, true);
        for (const char* cast : kStatCasts) SetCastTreeVisible(members_[i], cast, false);
        for (const char* badge : {"skill_get", "skill_rank_up"}) SetCastTreeVisible(members_[i], badge, false);
    }
    if (changed) {
        machine_.ChangeState(6);
        // The turned page waits again once the layer's animation ends (at once without one).
        pendingEnd_ = window_ == nullptr;
    }
    PlaySound("se_sys02_decide", automatic);
    return changed;
}

void WinAbilityResult::OnDecide(bool automatic) {
    machine_.ChangeState(5);
    PlaySound("se_sys02_decide", automatic);
}

void WinAbilityResult::EnterClosing() { StartMotion("out", false); }

void WinAbilityResult::EnterClosed() {
    motion_ = false;
    layers::SetVisible(window_, false);
}

void WinAbilityResult::StartMotion(const char* animation, bool atEnd) {
    if (window_ == nullptr) {
        pendingEnd_ = true;
        return;
    }
    layers::Play(window_, animation);
    const Orvanite::Layer* layer = window_->GetLayer();
    if (atEnd && layer != nullptr) window_->SetFrame(layer->GetEndFrame());
    layers::SetVisible(window_, true);
    motion_ = true;
}

void WinAbilityResult::Update() {
    machine_.Update();
    if (pendingEnd_) {
        pendingEnd_ = false;
        OnMotionEnded();
    } else if (motion_ && layers::IsEnded(window_)) {
        motion_ = false;
        OnMotionEnded();
    }
}

// The opening ends in the waiting loop; a turned page waits again; the closing ends the window.
void WinAbilityResult::OnMotionEnded() {
    switch (GetState()) {
        case 1:
        case 2:
            if (window_ != nullptr) layers::Play(window_, "loop");
            machine_.ChangeState(3);
            break;
        case 5:
            machine_.ChangeState(static_cast<int32_t>(kStateClosed));
            break;
        case 6:
            machine_.ChangeState(3);
            break;
        default:
            break;
    }
}

void WinAbilityResult::PlaySound(const char* cue, bool automatic) const {
    if (automatic) return;
    Gumo::Main::Services& services = Gumo::Main::Services::Get();
    if (services.IsMatchSoundEnabled()) services.PlaySeByName(cue);
}

}  // namespace app::ui
