#include "src/overlay/internet_menu/obj_internet_rate_ranking.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/framework/game/game_object_class.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/network/league/ranking_win.h"
#include "src/overlay/main_menu/online_menu_state.h"
#include "src/system/app_string.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;

// The rate ranking's header title.
constexpr uint32_t kRateHeaderMain = 31;
constexpr int32_t kRateAboveOwn = 2;
constexpr int32_t kRateLeagueCount = 4;
constexpr int32_t kRatePatternPlain = 0;
constexpr int32_t kRatePatternLit = 1;
constexpr int32_t kRatePatternOwn = 2;
constexpr int32_t kRateMovedUp = 3;
constexpr int32_t kRateMovedDown = 4;
// The name line of a player the platform gives no name.
constexpr const char16_t* kUnnamedPlayer = u"No Name";

const RankingScreen::Look kRateLook = {"ui_int_rateranking", "ui_int_rateranking", "list", ObjInternetRateRanking::kRows,
                                       true, false, kRateHeaderMain, kRateAboveOwn};

const rk::game::GameObjectClass kRateClass("ObjInternetRateRanking", sizeof(ObjInternetRateRanking),
                                           &ObjInternetRateRanking::Create);

std::string RateNameText(const char16_t* name) {
    char text[RateUserData::kNameLength * 4 + 1] = {};
    if (!WideToMultiByteN(text, sizeof text, name, RateUserData::kNameLength)) return {};
    return text;
}

// The animation of a row in one of its looks: "in_off", "loop_no_data", "out_off_player".
std::string RateRowAnimation(const char* stage, const char* column) { return std::string(stage) + "_" + column; }

}  // namespace

rk::game::GameObject* ObjInternetRateRanking::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) ObjInternetRateRanking(allocator);
}

const rk::game::GameObjectClass* ObjInternetRateRanking::GetStaticClass() { return &kRateClass; }

ObjInternetRateRanking::ObjInternetRateRanking(qel::fnd::IAllocator* allocator) : RankingScreen(allocator, kRateLook) {
    const int32_t mode = OnlineMenuState::GetRatingMode();
    ratingMode_ = mode >= 0 && mode < kRateLeagueCount ? mode : 0;
}

RankingLocalPlayer ObjInternetRateRanking::ReadLocalPlayer() const {
    RankingLocalPlayer local = ReadRankingLocalPlayer(static_cast<uint32_t>(ratingMode_));
    // The window's name line is the signed-in player's name, the one their entries on the
    // boards carry.
    SetRankingLocalName(&local, GetServices().ranking, kUnnamedPlayer);
    return local;
}

void ObjInternetRateRanking::InitTexts() {
    uint32_t month = 0;
    uint32_t day = 0;
    GetToday(&month, &day);
    SetKeyWithValue("message_window", "sysf_note", "ranking_rate_note", "rank_rate_month", std::to_string(month));
    SetKeyWithValue("message_window", "sysf_note", "ranking_rate_note", "rank_rate_date", std::to_string(day));
    const RankingLocalPlayer local = ReadLocalPlayer();
    WritePlayerWindow(MakeRatePlayerWindow(local, ratingMode_, LocalPlayerDegree(local)), true);
    for (int32_t row = 0; row < kRows; ++row) {
        const std::string name = RowName(row);
        SetKeyWithValue(name, "sysf_ranking", "User_info_rank_world_tag", "user_rank_world", "NO DATA");
        SetKeyWithValue(name, "sysf_user_name", "User_info_NAME_tag", "user_name", "NO DATA");
        SetKeyWithValue(name, "sysf_rate", "User_info_rate_tag", "user_rate", "NO DATA");
    }
}

void ObjInternetRateRanking::SetPanelPattern(int32_t row, int32_t pattern) {
    rk::ui::LayerController* layer = Row(row);
    if (layer == nullptr) return;
    (void)layer->SetCastCropIndex("list_panel0", 0, pattern);
    (void)layer->SetCastCropIndex("list_panel1", 0, pattern);
}

void ObjInternetRateRanking::PresentEmptyBoard() {
    for (int32_t row = 0; row < kRows; ++row) {
        layers::SetVisible(Row(row), true);
        SetPanelPattern(row, kRatePatternPlain);
        SetRowLook(row, "loop_no_data", true);
        highlighted_[static_cast<size_t>(row)] = 0;
    }
}

void ObjInternetRateRanking::PresentRowLook(int32_t row, int32_t listIndex, bool isTarget, int32_t delta, bool animate) {
    layers::SetVisible(Row(row), true);
    if (row >= list_.GetVisible()) {
        SetPanelPattern(row, kRatePatternPlain);
        SetRowLook(row, "loop_no_data", true);
        return;
    }
    const auto slot = static_cast<size_t>(row);
    const bool wasHighlighted = highlighted_[slot] != 0;
    const bool isNew = isTarget && animate;
    highlighted_[slot] = isTarget ? 1 : 0;
    const bool own = data_.IsHighlighted(list_.GetBoard(), listIndex) != 0;
    SetPanelPattern(row, isNew ? kRatePatternLit : own ? kRatePatternOwn : kRatePatternPlain);
    if (isNew) {
        if (!list_.HasBoardFocus()) WritePlayerWindow(MakeRatePlayerWindow(UserAt(listIndex), ratingMode_), true);
        // The highlight's arrival ends in the list's arrow looks.
        SetRowLook(row, "on", true);
        QueueRequest(Row(row), delta <= 0 ? kRateMovedUp : kRateMovedDown);
        return;
    }
    const bool turnsOff = wasHighlighted && animate;
    SetRowLook(row, turnsOff ? (own ? "off_player" : "off") : (own ? "loop_off_player" : "loop_off"), true);
}

void ObjInternetRateRanking::WriteRows() {
    for (int32_t row = 0; row < list_.GetVisible(); ++row) {
        const RateUserData* user = UserAt(list_.GetTop() + row);
        if (user == nullptr || user->GetCharacter() == RateUserData::kNoCharacter) continue;
        const std::string name = RowName(row);
        SetKeyWithValue(name, "sysf_ranking", "User_info_rank_world_tag", "user_rank_world",
                        std::to_string(std::min(user->GetWorldRank(), ranking_numbers::kMaxRank)));
        SetKeyWithValue(name, "sysf_user_name", "User_info_NAME_tag", "user_name", RateNameText(user->GetName()));
        SetKeyWithValue(name, "sysf_rate", "User_info_rate_tag", "user_rate", ranking_numbers::RateText(user->GetRate()));
    }
}

void ObjInternetRateRanking::PresentEnteringRow(int32_t row, bool in) {
    const char* column = "off";
    if (row >= list_.GetVisible()) {
        column = "no_data";
    } else if (!list_.HasBoardFocus()) {
        const int32_t index = list_.GetTop() + row;
        if (index == list_.GetSel()) {
            column = "on";
        } else if (data_.IsHighlighted(list_.GetBoard(), index) != 0) {
            column = "off_player";
        }
    }
    rk::ui::LayerController* layer = Row(row);
    layers::SetVisible(layer, true);
    const std::string name = RateRowAnimation(in ? "in" : "out", column);
    if (in) {
        layers::PlaySequence(layer, name, RateRowAnimation("loop", column));
    } else {
        layers::Play(layer, name);
    }
    SetRowLook(row, name, false);
}

void ObjInternetRateRanking::OnSelectorFocused() {
    for (int32_t row = 0; row < kRows; ++row) {
        if (highlighted_[static_cast<size_t>(row)] == 0) continue;
        highlighted_[static_cast<size_t>(row)] = 0;
        const bool own = data_.IsHighlighted(list_.GetBoard(), list_.GetTop() + row) != 0;
        SetPanelPattern(row, own ? kRatePatternOwn : kRatePatternPlain);
        SetRowLook(row, own ? "loop_off_player" : "loop_off", true);
    }
}

std::array<ObjInternetRateRanking::CountDigit, ObjInternetRateRanking::kCountDigits> ObjInternetRateRanking::CountDigits(
    uint32_t count) {
    std::array<CountDigit, kCountDigits> digits{};
    uint32_t rest = std::min(count, ranking_numbers::kMaxRank);
    for (int32_t i = kCountDigits - 1; i >= 0; --i) {
        digits[static_cast<size_t>(i)].digit = static_cast<uint8_t>(rest % 10);
        rest /= 10;
    }
    bool leading = true;
    for (int32_t i = 0; i < kCountDigits; ++i) {
        CountDigit& digit = digits[static_cast<size_t>(i)];
        leading = leading && digit.digit == 0 && i < kCountDigits - 1;
        digit.shown = !leading;
    }
    return digits;
}

void ObjInternetRateRanking::SetRegisteredCount(uint32_t count) {
    RankingScreen::SetRegisteredCount(count);
    rk::ui::LayerController* panel = RegisteredPanel();
    if (panel == nullptr) return;
    const std::array<CountDigit, kCountDigits> digits = CountDigits(count);
    for (int32_t i = 0; i < kCountDigits; ++i) {
        const std::string cast = "touroku_num" + std::to_string(i);
        (void)panel->SetCastCropIndex(cast, 0, digits[static_cast<size_t>(i)].digit);
        (void)panel->SetCastVisible(cast, digits[static_cast<size_t>(i)].shown);
    }
}

void ObjInternetRateRanking::OnBoardsShown() {
    // The player's own entry on the board around them carries their world rank.
    for (int32_t i = 0; i < data_.GetCount(1); ++i) {
        const RateUserData* user = data_.GetUser(1, i);
        if (user == nullptr || user->ownEntry == 0 || user->GetWorldRank() == 0) continue;
        if (list_.HasBoardFocus()) {
            window_.worldRank = ranking_numbers::WorldRankText(user->GetWorldRank());
            WritePlayerWindow(window_, true);
        }
        return;
    }
}

}  // namespace app::ui
