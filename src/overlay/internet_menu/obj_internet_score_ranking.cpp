#include "src/overlay/internet_menu/obj_internet_score_ranking.h"

#include <algorithm>
#include <cstdio>

#include "engine/framework/game/game_object_class.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/overlay/main_menu/online_menu_state.h"
#include "src/system/app_string.h"
#include "src/system/rich_presence.h"
#include "src/ui/outgameobject/record_format.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;

// The score ranking's header title.
constexpr uint32_t kScoreHeaderMain = 23;
constexpr int32_t kScoreAboveOwn = 3;
constexpr uint32_t kScoreLastMedalRank = 3;
constexpr const char* kScoreMedals[] = {"PRM_1st", "PRM_2nd", "PRM_3rd"};
constexpr const char* kScoreNoMedal = "PRM_4th";
constexpr std::string_view kScoreRowTexts[] = {"sysf_rank_num_1st_body", "sysf_rank_num_body", "sysf_rank_body",
                                               "sysf_username_body", "sysf_time_body"};

// The rank pairs are not watched: which of the two shows is the rank's to say.
constexpr std::string_view kScoreWatchedTexts[] = {"sysf_rank_body", "sysf_username_body", "sysf_time_body"};

const RankingScreen::Look kScoreLook = {"ui_tokoton_ranking", "ui_tokoton_ranking", "list_result", ObjInternetScoreRanking::kRows,
                                        false, true, kScoreHeaderMain, kScoreAboveOwn};

const rk::game::GameObjectClass kScoreClass("ObjInternetScoreRanking", sizeof(ObjInternetScoreRanking),
                                            &ObjInternetScoreRanking::Create);

std::string ScoreNameText(const char16_t* name) {
    char text[RateUserData::kNameLength * 4 + 1] = {};
    if (!WideToMultiByteN(text, sizeof text, name, RateUserData::kNameLength)) return {};
    return text;
}

}  // namespace

rk::game::GameObject* ObjInternetScoreRanking::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) ObjInternetScoreRanking(allocator);
}

const rk::game::GameObjectClass* ObjInternetScoreRanking::GetStaticClass() { return &kScoreClass; }

ObjInternetScoreRanking::ObjInternetScoreRanking(qel::fnd::IAllocator* allocator)
    : RankingScreen(allocator, kScoreLook), mode_(OnlineMenuState::GetScoreRankingWord()) {}

void ObjInternetScoreRanking::OnAddedToGame(rk::game::GameManager* manager) {
    RichPresence::GetInstance().SetActivity(kPresenceRanking);
    RichPresence::GetInstance().Publish();
    RankingScreen::OnAddedToGame(manager);
}

std::string ObjInternetScoreRanking::ValueText(int32_t mode, uint32_t boardValue) {
    std::string text;
    if (mode == score_modes::kLineRace) {
        (void)FormatRecordValue(&text, static_cast<uint32_t>(RecordKind::kTime), ~boardValue, true);
        return text;
    }
    char digits[16];
    std::snprintf(digits, sizeof digits, "%u", boardValue);
    return digits;
}

const char* ObjInternetScoreRanking::MedalPose(uint32_t worldRank) {
    return worldRank >= 1 && worldRank <= kScoreLastMedalRank ? kScoreMedals[worldRank - 1] : kScoreNoMedal;
}

void ObjInternetScoreRanking::InitTexts() {
    SetKey("message_window", "sysf_note", score_modes::NoteKey(mode_));
    SetKey("list_pos", "sysf_score_body", score_modes::ColumnTitleKey(mode_));
    SetKey("list_pos", "sysf_message", score_modes::EmptyBoardKey(mode_));
    for (int32_t row = 0; row < kRows; ++row) ClearRow(row);
    ShowPlayer(nullptr);
}

void ObjInternetScoreRanking::ShowPlayer(const RateUserData* user) { WritePlayerWindow(MakeScorePlayerWindow(user), false); }

void ObjInternetScoreRanking::ClearRow(int32_t row) {
    const std::string name = RowName(row);
    for (std::string_view element : kScoreRowTexts) SetLiteral(name, element, "");
    SetRowLook(row, kScoreNoMedal, false);
    medals_[static_cast<size_t>(row)] = kScoreNoMedal;
    SetRowLook(row, "PRM_icon_you_off", false);
    SetRowLook(row, "PRM_loop", false);
}

void ObjInternetScoreRanking::PresentBoard(bool empty) {
    layers::ApplyPattern(ListPos(), empty ? "PRM_rank_blank" : "PRM_rank_on");
    for (int32_t row = 0; row < kRows; ++row) layers::SetVisible(Row(row), !empty);
}

void ObjInternetScoreRanking::PresentRowLook(int32_t row, int32_t listIndex, bool isTarget, int32_t /*delta*/,
                                             bool /*animate*/) {
    const bool filled = row < list_.GetVisible();
    const bool lit = filled && isTarget && !list_.HasBoardFocus();
    if (lit) ShowPlayer(UserAt(listIndex));
    SetRowLook(row, lit ? "PRM_loop_act" : filled ? "PRM_loop" : "PRM_blank", false);
    layers::SetVisible(Row(row), true);
}

void ObjInternetScoreRanking::WriteRows() {
    for (int32_t row = 0; row < kRows; ++row) {
        const RateUserData* user = UserAt(list_.GetTop() + row);
        if (user != nullptr && row < list_.GetVisible()) {
            FillRow(row, *user);
            continue;
        }
        SetRowLook(row, kScoreNoMedal, false);
        medals_[static_cast<size_t>(row)] = kScoreNoMedal;
        SetRowLook(row, "PRM_icon_you_off", false);
        SetRowLook(row, "PRM_blank", false);
    }
}

void ObjInternetScoreRanking::FillRow(int32_t row, const RateUserData& user) {
    const std::string name = RowName(row);
    const uint32_t rank = std::min(user.GetWorldRank(), ranking_numbers::kMaxRank);
    char rankText[16];
    std::snprintf(rankText, sizeof rankText, "%u", rank);
    SetLiteral(name, "sysf_rank_num_1st_body", rankText);
    SetLiteral(name, "sysf_rank_num_body", rankText);
    rk::ui::LayerController* layer = Row(row);
    layers::SetCastVisible(layer, "sysf_rank_num_1st_body", rank < 4);
    layers::SetCastVisible(layer, "sysf_rank_num_body", rank > 3);
    SetKey(name, "sysf_rank_body", "league_rank_unit");
    SetLiteral(name, "sysf_username_body", ScoreNameText(user.GetName()));
    SetLiteral(name, "sysf_time_body", ValueText(mode_, user.GetRate()));
    const char* medal = MedalPose(user.GetWorldRank());
    medals_[static_cast<size_t>(row)] = medal;
    SetRowLook(row, medal, false);
    SetRowLook(row, user.ownEntry != 0 ? "PRM_icon_you_on" : "PRM_icon_you_off", false);
    const bool lit = !list_.HasBoardFocus() && list_.GetSel() >= list_.GetTop() && row == list_.GetSel() - list_.GetTop();
    SetRowLook(row, lit ? "PRM_loop_act" : "PRM_loop", false);
}

void ObjInternetScoreRanking::OnBoardSwitched() {
    for (int32_t row = 0; row < kRows; ++row) {
        const std::string name = RowName(row);
        for (std::string_view element : kScoreWatchedTexts) WatchTextElement(name, element);
    }
}

void ObjInternetScoreRanking::PresentEnteringRow(int32_t row, bool in) {
    rk::ui::LayerController* layer = Row(row);
    layers::SetVisible(layer, !IsEmptyBoard());
    if (in) {
        layers::PlaySequence(layer, "in", "loop");
    } else {
        layers::Play(layer, "out");
    }
}

}  // namespace app::ui
