#include "src/ui/gumo2pwindialogue/win_tournament_result.h"

#include <cstdio>
#include <string>

#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/game/character_info.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/mode/match_sound.h"
#include "src/game/set_counter.h"
#include "src/game/state/game_state.h"
#include "src/overlay/gumo2p/match_part_makers.h"
#include "src/ui/fieldlayout/field_layout_rules.h"
#include "src/ui/layout_text_helpers.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;

constexpr const char* kTournamentLayerNames[WinTournamentResult::kLayerCount] = {
    "bg", "Charactor", "username", "Systemfont", "set_window_new",
};
// The digit reference casts of the plates by display position, ones to hundreds.
constexpr const char* kDigitCasts[WinTournamentResult::kPlatePositions][WinTournamentResult::kDigitCount] = {
    {"ref_set_num_lt_xxX", "ref_set_num_xXx", "ref_set_num_lt_Xxx"},
    {"ref_set_num_rt_xxX", "ref_set_num_rt_xXx", "ref_set_num_rt_Xxx"},
};
constexpr const char* kPlateCasts[WinTournamentResult::kPlatePositions] = {"ref_user_icon_1", "ref_user_icon_2"};
constexpr const char* kWinnerOnlyGroups[] = {"null_icon", "null_eff", "null_star"};
constexpr const char* kPictureCasts[] = {"chr_img01", "chr_img02", "chr_img03"};
constexpr uint32_t kTitleWinner = 0;
constexpr uint32_t kTitleCongratulations = 1;
constexpr uint16_t kSetMatchGames = 2;
constexpr int32_t kWinnerCharacters = 42;
constexpr uint16_t kFirstDigitId = 8;

uint32_t DigitOf(uint32_t value, uint32_t digit) {
    for (uint32_t i = 0; i < digit; ++i) value /= 10;
    return value % 10;
}

// A player's seat in the tournament's eight-player settings.
uint32_t SeatOf(uint32_t player) {
    const GameState::GameSetting8P* eight = GetGameSetting8P();
    return eight != nullptr && player < std::size(eight->playerBytes) ? eight->playerBytes[player] : player;
}

}  // namespace

void WinTournamentResult::AddTo(Gumo::P2P::MatchPartMakers& makers) {
    makers.resultWindows.tournament = [](const Record& record) -> std::unique_ptr<Gumo::P2P::ResultTournamentWindow> {
        return std::make_unique<WinTournamentResult>(record, Gumo::P2P::CurrentMatchPartMakers().uiGame);
    };
}

WinTournamentResult::WinTournamentResult(const Record& record, rk::game::GameManager* game)
    : record_(record), layout_(game, kProject, record.priority), machine_(this) {
    const Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    setMatch_ = manager != nullptr && manager->GetWinsPerSet() >= kSetMatchGames && record_.titleKind == kTitleWinner;
    using StateRecord = SimpleStateMachine<WinTournamentResult, kStateSlots>::Record;
    machine_.SetRecord(1, StateRecord{nullptr, &WinTournamentResult::EnterOpening, nullptr, 0});
    machine_.SetRecord(2, StateRecord{&WinTournamentResult::PerFrameWait, nullptr, nullptr, 0});
    machine_.SetRecord(3, StateRecord{nullptr, &WinTournamentResult::EnterClosing, nullptr, 0});
    machine_.SetRecord(4, StateRecord{nullptr, &WinTournamentResult::EnterClosed, nullptr, 0});
}

uint32_t WinTournamentResult::GetState() const {
    const int32_t state = machine_.GetState();
    return state < 0 ? 0 : static_cast<uint32_t>(state);
}

void WinTournamentResult::Build() {
    built_ = true;
    if (layout_.GetSprite() == nullptr) return;
    const uint32_t count = setMatch_ ? kLayerCount : kSetWindow;
    for (uint32_t i = 0; i < count; ++i) layers_[i] = layout_.MakeLayer(kTournamentLayerNames[i], static_cast<uint16_t>(i));
    BuildTitle();
    const int32_t character =
        CharacterInfo::PortraitCrop(record_.character < kWinnerCharacters ? record_.character : 0, record_.skinFlag != 0);
    for (const char* cast : kPictureCasts) {
        if (layers_[kCharacter] != nullptr) layers_[kCharacter]->SetCastCropIndex(cast, 0, character);
    }
    SetCompositionPlayerName(static_cast<uint8_t>(record_.winner), layout_.GetComposition(), kTournamentLayerNames[kSystemFont],
                             "sysf_username");
    BuildWinnerIcon();
    if (!setMatch_) return;
    for (uint32_t position = 0; position < kPlatePositions; ++position) {
        for (uint32_t d = 0; d < kDigitCount; ++d) {
            digits_[position][d] = layers::MakeRefCastLayer(layout_.GetSprite(), layers_[kSetWindow],
                                                            kDigitCasts[position][d],
                                                            static_cast<uint16_t>(kFirstDigitId + position * kDigitCount + d));
        }
    }
    for (uint32_t player = 0; player < kPlatePositions; ++player) BuildPlate(player);
}

void WinTournamentResult::BuildTitle() {
    rk::ui::LayerController* character = layers_[kCharacter];
    const char* key = nullptr;
    if (record_.titleKind == kTitleWinner) {
        key = "result_WIINER";
        for (const char* group : kWinnerOnlyGroups) SetCastTreeVisible(character, group, false);
    } else if (record_.titleKind == kTitleCongratulations) {
        key = "result_congratulations";
    }
    if (key != nullptr) SetCompositionTextKey(layout_.GetComposition(), kTournamentLayerNames[kCharacter], "sysf_congratulations", key);
}

// The icon the winner chose in its player setup, beside its name; a part the layout has no
// picture for stays hidden.
void WinTournamentResult::BuildWinnerIcon() {
    rk::ui::LayerController* plate = layers_[kUserName];
    uint32_t winner = record_.winner;
    const GameState::PlayerSetup* setup = winner < GameState::kPlayerCount ? GetPlayerSetup(&winner) : nullptr;
    if (plate == nullptr || setup == nullptr) return;
    using fieldlayout::PlayerIconPart;
    const struct {
        const char* cast;
        PlayerIconPart part;
        uint8_t value;
    } parts[] = {{"icon_bg", PlayerIconPart::kBackground, setup->iconBg},
                 {"icon_chara", PlayerIconPart::kCharacter, setup->iconChara},
                 {"icon_frame", PlayerIconPart::kFrame, setup->iconFrame}};
    for (const auto& part : parts) {
        const int32_t crop = fieldlayout::PlayerIconCrop(part.part, part.value);
        if (crop >= 0) (void)plate->SetCastCropIndex(part.cast, 0, crop);
        layers::SetCastVisible(plate, part.cast, crop >= 0);
    }
}

// A player's plate at its display position: its seat's colour, its name and its wins before
// and after this game, digit by digit.
void WinTournamentResult::BuildPlate(uint32_t player) {
    const uint32_t seat = SeatOf(player);
    const uint32_t position = DisplayPosition(player);
    if (position >= kPlatePositions) return;
    rk::ui::LayerController* plate = layers::MakeRefCastLayer(layout_.GetSprite(), layers_[kSetWindow],
                                                              kPlateCasts[position], static_cast<uint16_t>(6 + position));
    char name[24];
    std::snprintf(name, sizeof name, "PRM_user_%u", seat + 1);
    layers::ApplyPattern(plate, name);
    std::snprintf(name, sizeof name, "sysf_user_%u", seat + 1);
    SetCompositionPlayerName(static_cast<uint8_t>(player), layout_.GetComposition(), kPlateCasts[position], name);
    const SetCounter* counter = SetCounter::GetCurrent();
    if (counter == nullptr) return;
    rk::ui::GOCUIComposition* composition = layout_.GetComposition();
    for (uint32_t d = 0; d < kDigitCount; ++d) {
        const char* group = kDigitCasts[position][d];
        SetCompositionLiteralText(composition, group, "num_1_88_ub_1",
                                  std::to_string(DigitOf(counter->GetPreviousWins(player), d)));
        SetCompositionLiteralText(composition, group, "num_1_88_ub_2",
                                  std::to_string(DigitOf(counter->GetWins(player), d)));
    }
}

uint32_t WinTournamentResult::DisplayPosition(uint32_t player) const {
    const Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    return manager != nullptr ? manager->GetDisplayPosition(player) : player;
}

void WinTournamentResult::EnterOpening() {
    if (!built_ && layout_.Prepare() != ResultWindowLayout::Readiness::kPending) Build();
    StartMotion("in");
    PlayTypePattern();
}

void WinTournamentResult::PerFrameWait() {
    if (wait_ >= 1) --wait_;
}

void WinTournamentResult::EnterClosing() {
    StartMotion("out");
    PlayTypePattern();
    if (SetCounter* counter = SetCounter::GetCurrent()) counter->SaveWins();
}

void WinTournamentResult::EnterClosed() {
    motion_ = false;
    for (rk::ui::LayerController* layer : layers_) layers::SetVisible(layer, false);
}

void WinTournamentResult::StartMotion(const char* animation) {
    if (layers_[kBg] == nullptr) {
        pendingEnd_ = true;
        return;
    }
    for (rk::ui::LayerController* layer : layers_) {
        layers::Play(layer, animation);
        layers::SetVisible(layer, true);
    }
    motion_ = true;
}

// The winner's seat colours the background and the name.
void WinTournamentResult::PlayTypePattern() {
    char pattern[16];
    std::snprintf(pattern, sizeof pattern, "typ_%up", SeatOf(record_.winner) + 1);
    layers::ApplyPattern(layers_[kBg], pattern);
    layers::ApplyPattern(layers_[kUserName], pattern);
}

// The winner's changed digits turn over; the window waits until the last has.
void WinTournamentResult::StartCountUp() {
    if (!setMatch_) return;
    const SetCounter* counter = SetCounter::GetCurrent();
    const uint32_t position = DisplayPosition(record_.winner);
    if (counter != nullptr && position < kPlatePositions) {
        const uint32_t now = counter->GetWins(record_.winner);
        const uint32_t saved = counter->GetPreviousWins(record_.winner);
        const uint32_t changed = ChangedDigits(saved, now);
        for (uint32_t d = 0; d < kDigitCount; ++d) {
            if ((changed >> d & 1u) == 0) continue;
            lastTurned_ = static_cast<int32_t>(d);
            rk::ui::LayerController* digit = digits_[position][d];
            layers::Play(digit, "count_up");
            const Orvanite::Layer* layer = digit != nullptr ? digit->GetLayer() : nullptr;
            wait_ = layer != nullptr ? static_cast<uint16_t>(layer->GetEndFrame()) : 1;
        }
    }
    static_cast<void>(Gumo::PlaySe(kCountUpSound, 0));
}

uint32_t WinTournamentResult::ChangedDigits(uint32_t saved, uint32_t now) {
    uint32_t changed = 0;
    for (uint32_t d = 0; d < kDigitCount; ++d) {
        if (DigitOf(saved, d) != DigitOf(now, d)) changed |= 1u << d;
    }
    return changed;
}

void WinTournamentResult::Update() {
    machine_.Update();
    if (pendingEnd_) {
        pendingEnd_ = false;
        OnMotionEnded();
    } else if (motion_ && menu_layers::IsEnded(layers_[kBg])) {
        motion_ = false;
        OnMotionEnded();
    }
}

void WinTournamentResult::OnMotionEnded() {
    switch (GetState()) {
        case 1:
            for (rk::ui::LayerController* layer : layers_) layers::Play(layer, "loop");
            StartCountUp();
            PlayTypePattern();
            machine_.ChangeState(2);
            break;
        case 3:
            machine_.ChangeState(static_cast<int32_t>(kStateClosed));
            break;
        default:
            break;
    }
}

}  // namespace app::ui
