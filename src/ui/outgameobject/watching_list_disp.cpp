#include "src/ui/outgameobject/watching_list_disp.h"

#include <algorithm>

#include "engine/ui/sprite/layer_controller.h"
#include "src/network/matching/base_matching.h"
#include "src/network/matching/room_record.h"
#include "src/network/network_manager.h"
#include "src/network/platform/utf_convert.h"
#include "src/system/input.h"
#include "src/ui/layout_text_helpers.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;

constexpr int32_t kWatchingMemberPlaces = 8;
constexpr uint16_t kWatchingLayerId = 1;
constexpr uint16_t kWatchingRowLayerId = 10;
constexpr const char* kWatchingNameElement = "sysf_user_name";
constexpr const char* kWatchingNameVariable = "user_name";
constexpr const char* kWatchingHelpElement = "sysf_help";
constexpr const char* kWatchingMarkerCast = "pattern_icon_color";
constexpr int32_t kWatchingAnyPlayer = -1;

const char* const kWatchingRowCasts[SpectatorListDisp::kRows] = {"button_1", "button_2", "button_3",
                                                                 "button_4", "button_5", "button_6"};

std::string WatchingMemberName(const net::UserRecord& record) {
    std::u16string name;
    for (uint32_t unit = 0; unit < net::user::kNameUnits; ++unit) {
        const uint32_t at = net::user::kName + unit * 2;
        const auto code = static_cast<char16_t>(record.bytes[at] | (record.bytes[at + 1] << 8));
        if (code == u'\0') break;
        name.push_back(code);
    }
    return Platform::WideStringToUtf8(name);
}

// The key a device shows: with the keyboard in use its keyboard wording when the texts have one.
std::string WatchingPlatformKey(const char* key, uint32_t keyboard) {
    std::string out;
    GetPlatformTextProjectName(key, &out, keyboard != 0 ? kVariantTextPlatform : kPlainTextPlatform);
    return out.empty() ? std::string(key) : out;
}

}  // namespace

bool SessionSpectatorSource::ReadSpectators(SpectatorListView* view) const {
    const net::NetworkManager* network = net::NetworkManager::GetInstance();
    const net::BaseMatching* matching = matching_;
    if (matching == nullptr && network != nullptr) matching = network->GetMatching();
    if (matching == nullptr) return false;
    view->playerSeats = static_cast<int32_t>(matching->GetMaxPlayers());
    view->localSlot = matching->GetOwnPlayerNo();
    view->entries.clear();
    for (uint32_t slot = matching->GetMaxPlayers(); slot < matching->GetMaxMembers(); ++slot) {
        if (view->entries.size() == SpectatorListView::kMaxEntries) break;
        net::UserRecord record{};
        if (!matching->GetMemberData(static_cast<int32_t>(slot), &record)) continue;
        view->entries.push_back({static_cast<int32_t>(slot), WatchingMemberName(record)});
    }
    return true;
}

int32_t SpectatorListCapacity(int32_t playerSeats) {
    return std::clamp(kWatchingMemberPlaces - playerSeats, 0, SpectatorListDisp::kRows);
}

bool IsOtherSpectatorAt(const SpectatorListView& view, int32_t row) {
    if (row < 0 || static_cast<size_t>(row) >= view.entries.size()) return false;
    const int32_t slot = view.entries[static_cast<size_t>(row)].slot;
    return slot != -1 && slot != view.localSlot;
}

SpectatorListDisp::SpectatorListDisp(rk::ui::GOCSprite* sprite, rk::ui::GOCUIComposition* composition,
                                     const SpectatorListSource* source, bool inGame)
    : composition_(composition), source_(source != nullptr ? source : &session_), inGame_(inGame ? 1 : 0) {
    if (sprite != nullptr) {
        layer_ = layers::MakeLayer(sprite, kScene, kLayer, kWatchingLayerId, false);
        for (int32_t row = 0; row < kRows; ++row) {
            rowLayers_[static_cast<size_t>(row)] = layers::MakeRefCastLayer(
                sprite, layer_, kWatchingRowCasts[row], static_cast<uint16_t>(kWatchingRowLayerId + row));
        }
    }
    SetHelpText();
    Reset();
}

rk::ui::LayerController* SpectatorListDisp::GetRowLayer(int32_t row) const {
    return row >= 0 && row < kRows ? rowLayers_[static_cast<size_t>(row)] : nullptr;
}

const std::string& SpectatorListDisp::GetRowName(int32_t row) const {
    static const std::string kNoRow;
    return row >= 0 && row < kRows ? rowNames_[static_cast<size_t>(row)] : kNoRow;
}

bool SpectatorListDisp::Read(SpectatorListView* view) const { return source_->ReadSpectators(view); }

int32_t SpectatorListDisp::GetCapacity() const {
    SpectatorListView view;
    (void)Read(&view);
    return SpectatorListCapacity(view.playerSeats);
}

void SpectatorListDisp::Reset() {
    if (layer_ != nullptr) {
        layers::Play(layer_, "out");
        layer_->SetVisible(false);
    }
    state_ = kStateHidden;
    const int32_t capacity = GetCapacity();
    for (int32_t row = 0; row < kRows; ++row) {
        rk::ui::LayerController* rowLayer = GetRowLayer(row);
        layers::SetVisible(rowLayer, row < capacity);
        if (rowLayer != nullptr && row < capacity) (void)rowLayer->SetCastCropIndex(kWatchingMarkerCast, 0, row);
        WriteRowName(row, std::string());
    }
    selectedRow_ = -1;
}

void SpectatorListDisp::WriteRowName(int32_t row, const std::string& name) {
    rowNames_[static_cast<size_t>(row)] = name;
    SetCompositionTextKeyWithVariable(composition_, kWatchingRowCasts[row], kWatchingNameElement, kNameKey,
                                      kWatchingNameVariable, name);
}

bool SpectatorListDisp::PlayIn() {
    layers::SetVisible(layer_, true);
    layers::Play(layer_, "in");
    const int32_t capacity = GetCapacity();
    for (int32_t row = 0; row < kRows; ++row) {
        const char* animation = row >= capacity ? "in_list" : (row == selectedRow_ ? "in_on" : "in_off");
        layers::Play(GetRowLayer(row), animation);
    }
    state_ = kStateIn;
    RecheckOtherSpectator();
    return otherSpectator_ != 0;
}

void SpectatorListDisp::PlayOut() {
    layers::Play(layer_, "out");
    const int32_t capacity = GetCapacity();
    for (int32_t row = 0; row < kRows; ++row) {
        const char* animation = row >= capacity ? "out_list" : (row == selectedRow_ ? "out_on" : "out_off");
        layers::Play(GetRowLayer(row), animation);
    }
    state_ = kStateOut;
}

bool SpectatorListDisp::CanSelect(int32_t row, const SpectatorListView& view) const {
    return row >= 0 && row < kRows && row < SpectatorListCapacity(view.playerSeats);
}

bool SpectatorListDisp::Select(int32_t row) {
    SpectatorListView view;
    if (!Read(&view) || !CanSelect(row, view) || row == selectedRow_) return false;
    if (selectedRow_ >= 0) layers::Play(GetRowLayer(selectedRow_), "off");
    layers::Play(GetRowLayer(row), "on");
    selectedRow_ = row;
    RecheckOtherSpectator();
    return true;
}

bool SpectatorListDisp::Press(int32_t row) {
    SpectatorListView view;
    if (!Read(&view) || !CanSelect(row, view)) return false;
    layers::Play(GetRowLayer(row), "press");
    selectedRow_ = row;
    return true;
}

void SpectatorListDisp::RecheckOtherSpectator() {
    SpectatorListView view;
    (void)Read(&view);
    const uint8_t other = IsOtherSpectatorAt(view, selectedRow_) ? 1 : 0;
    if (other != otherSpectator_) helpRefresh_ = 1;
    otherSpectator_ = other;
}

// Rows past the capacity that still show a name (a room that took more player seats) are
// emptied after the rows the capacity holds are written.
void SpectatorListDisp::RefreshNames() {
    SpectatorListView view;
    if (!Read(&view)) return;
    const int32_t capacity = SpectatorListCapacity(view.playerSeats);
    for (int32_t row = 0; row < capacity; ++row) {
        const size_t at = static_cast<size_t>(row);
        const std::string name = at < view.entries.size() ? view.entries[at].name : std::string();
        if (name != rowNames_[at]) WriteRowName(row, name);
    }
    bool emptied = false;
    for (int32_t row = capacity; row < kRows; ++row) {
        if (rowNames_[static_cast<size_t>(row)].empty()) continue;
        WriteRowName(row, std::string());
        emptied = true;
    }
    if (emptied) RecheckOtherSpectator();
}

void SpectatorListDisp::WriteHelp(const char* key) {
    helpKey_ = WatchingPlatformKey(key, keyboard_);
    layers::SetTextIn(composition_, kLayer, kWatchingHelpElement, helpKey_.c_str());
}

void SpectatorListDisp::SetHelpText() { WriteHelp(inGame_ != 0 ? kInGameHelpKey : kHelpKey); }

void SpectatorListDisp::Update() {
    RefreshNames();
    const uint32_t keyboard = Input::IsPlayerUsingKeyboard(kWatchingAnyPlayer) ? 1 : 0;
    if (keyboard != keyboard_) {
        keyboard_ = keyboard;
        SetHelpText();
    }
    if (helpRefresh_ != 0) {
        if (inGame_ == 0) WriteHelp(otherSpectator_ != 0 ? kHelpKey : kHelpKeyNoProfile);
        helpRefresh_ = 0;
    }
    if (state_ == kStateIn && (layer_ == nullptr || layers::IsEnded(layer_))) {
        if (layer_ != nullptr) (void)layer_->PlayAnimation("loop");
        state_ = kStateShown;
    }
    if (state_ == kStateOut && layers::IsEnded(layer_)) {
        layers::SetVisible(layer_, false);
        state_ = kStateHidden;
    }
}

}  // namespace app::ui
