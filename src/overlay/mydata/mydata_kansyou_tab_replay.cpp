#include "src/overlay/mydata/mydata_kansyou_tab_replay.h"

#include <cstdio>
#include <functional>

#include "engine/core/string/text_conversion.h"
#include "src/network/league/network_radio_manager.h"
#include "src/overlay/mydata/replay_favourites.h"
#include "src/system/save/ext_save_data_utility.h"
#include "src/ui/gumo2pwindialogue/replay_list_item.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace app::ui {
namespace {

constexpr uint32_t kReplayMagic = 0x50455251;  // "QREP" as a little-endian word
constexpr uint32_t kReplayPlayerStride = 64;
constexpr uint32_t kReplaySetupByte = 87;
constexpr uint32_t kReplayWonByte = 97;
constexpr uint32_t kReplayFirstNameByte = 40;
constexpr uint32_t kReplaySwapByte = 308;
constexpr uint32_t kReplayContributorByte = 320;
constexpr uint32_t kReplayContributorUnits = 17;
constexpr uint32_t kReplayMaxPlayers = 4;
constexpr uint32_t kReplayMaxMinutes = 99;
constexpr uint32_t kReplayTextBytes = 128;
constexpr uint32_t kReplayMaxShownNumber = 999;
constexpr const char* kReplayBlankText = "common_blank_text";

uint16_t ReplayTabU16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | (at[1] << 8)); }
uint32_t ReplayTabU32(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) | (static_cast<uint32_t>(at[2]) << 16) |
           (static_cast<uint32_t>(at[3]) << 24);
}

std::u16string ReplayTabName(const uint8_t* at, uint32_t units) {
    std::u16string name;
    for (uint32_t i = 0; i < units; ++i) {
        const char16_t unit = static_cast<char16_t>(ReplayTabU16(at + 2 * i));
        if (unit == 0) break;
        name.push_back(unit);
    }
    return name;
}

std::string ReplayTabUtf8(const std::u16string& text) {
    char buffer[kReplayTextBytes] = {};
    (void)qel::ut::WideToUtf8(buffer, text.c_str(), sizeof buffer);
    return buffer;
}

// Both lists show their rows (plate, cursor, date, mode, marks) on the first layer; the
// received list adds its contributors' names from the second.
constexpr const char* kReplayRowsLayer = "list_anatano_replay";
constexpr const char* kReplayNamesLayer = "list_minnano_replay";

const char* ReplayTabInfoLayer(int32_t kind) {
    return kind == MydataKansyou_Replay_Tab::kOwnTab ? "userinfo_anatano" : "userinfo_minnano";
}

std::string ReplayTabIndexed(const char* name, int32_t index) { return std::string(name) + "_" + std::to_string(index); }

}  // namespace

// --- the store behind the broadcast manager ---

RadioGalleryReplayStore::RadioGalleryReplayStore(net::NetworkRadioManager* manager)
    : manager_(manager),
      generation_(manager != nullptr && manager == net::NetworkRadioManager::GetShared()
                      ? net::NetworkRadioManager::GetSharedGeneration()
                      : kOwnManager) {}

net::NetworkRadioManager* RadioGalleryReplayStore::Live() const {
    if (generation_ == kOwnManager) return manager_;
    return generation_ == net::NetworkRadioManager::GetSharedGeneration() ? manager_ : nullptr;
}

int32_t RadioGalleryReplayStore::LocalIndex(uint32_t index) const {
    const net::NetworkRadioManager* manager = Live();
    if (manager == nullptr) return -1;
    uint32_t seen = 0;
    for (uint32_t local = 0; local < manager->GetLocalCount(); ++local) {
        const int32_t slot = manager->GetLocalSlot(local);
        if (std::find(erasedSlots_.begin(), erasedSlots_.end(), slot) != erasedSlots_.end()) continue;
        if (seen++ == index) return static_cast<int32_t>(local);
    }
    return -1;
}

bool RadioGalleryReplayStore::IsBusy() const { return Live() != nullptr && Live()->IsBusy(); }
bool RadioGalleryReplayStore::LastSucceeded() const { return Live() != nullptr && Live()->GetDone(); }
bool RadioGalleryReplayStore::StartListing() { return Live() != nullptr && Live()->CountLocalReplays(); }
uint32_t RadioGalleryReplayStore::GetEntryCount() const {
    uint32_t count = 0;
    while (LocalIndex(count) >= 0) ++count;
    return count;
}
// A local index found means the manager lives.
const uint8_t* RadioGalleryReplayStore::GetEntry(uint32_t index) const {
    const int32_t local = LocalIndex(index);
    return local >= 0 ? Live()->GetEntry(static_cast<uint32_t>(local)) : nullptr;
}
void RadioGalleryReplayStore::SetEntryFlags(uint32_t index, uint32_t bits) {
    const int32_t local = LocalIndex(index);
    if (local >= 0) Live()->SetEntryFlags(static_cast<uint32_t>(local), bits);
}
void RadioGalleryReplayStore::ClearEntryFlags(uint32_t index, uint32_t bits) {
    const int32_t local = LocalIndex(index);
    if (local >= 0) Live()->ClearEntryFlags(static_cast<uint32_t>(local), bits);
}
void RadioGalleryReplayStore::WriteHeaderTable() {
    if (net::NetworkRadioManager* manager = Live()) manager->WriteHeaderTableNow();
}
bool RadioGalleryReplayStore::DeleteEntries(std::span<const uint32_t> indices) {
    net::NetworkRadioManager* manager = Live();
    if (manager == nullptr) return false;
    std::vector<uint32_t> locals;
    std::vector<int32_t> slots;
    for (const uint32_t index : indices) {
        const int32_t local = LocalIndex(index);
        if (local < 0) return false;
        locals.push_back(static_cast<uint32_t>(local));
        slots.push_back(manager->GetLocalSlot(static_cast<uint32_t>(local)));
    }
    if (!manager->RecordLocalSlots(locals)) return false;
    erasing_ = std::move(slots);
    return true;
}
bool RadioGalleryReplayStore::LoadEntryForViewing(uint32_t index) {
    const int32_t local = LocalIndex(index);
    return local >= 0 && Live()->LoadLocalReplay(static_cast<uint32_t>(local));
}
std::span<const uint8_t> RadioGalleryReplayStore::GetLoadedReplay() const {
    const ExtSaveDataUtility* store = ExtSaveDataUtility::GetInstance();
    const uint8_t* loaded = store != nullptr ? store->GetLoadedReplay() : nullptr;
    if (loaded == nullptr) return {};
    return {loaded, ExtSaveDataUtility::kReplaySize};
}
void RadioGalleryReplayStore::SetMenuOpen(bool open) {
    if (net::NetworkRadioManager* manager = Live()) manager->SetMenuOpen(open);
}

void RadioGalleryReplayStore::Update() {
    net::NetworkRadioManager* manager = Live();
    if (manager == nullptr) return;
    manager->Update();
    // An erase that ended well takes its slots out of the listed table.
    if (!erasing_.empty() && !manager->IsBusy()) {
        if (manager->GetDone()) erasedSlots_.insert(erasedSlots_.end(), erasing_.begin(), erasing_.end());
        erasing_.clear();
    }
}

// --- one replay ---

bool GalleryReplayRecord::Parse(const uint8_t* header, uint32_t entry, GalleryReplayRecord* record) {
    if (header == nullptr || record == nullptr || ReplayTabU32(header) != kReplayMagic) return false;
    GalleryReplayRecord r;
    r.entry = entry;
    r.version = header[4];
    r.playerCount = std::min<uint8_t>(header[7], kReplayMaxPlayers);
    const uint32_t flags = ReplayTabU32(header + 12);
    r.isNew = (flags & MydataKansyou_Replay_Tab::kViewedFlag) == 0;
    r.favourite = (flags & MydataKansyou_Replay_Tab::kFavouriteFlag) != 0;
    r.received = header[16] != 0;
    r.tags[0] = header[18];
    r.tags[1] = header[19];
    const uint32_t playSeconds = ReplayTabU16(header + 22);
    r.minutes = playSeconds / 60;
    r.seconds = playSeconds % 60;
    if (r.minutes > kReplayMaxMinutes) {
        r.minutes = kReplayMaxMinutes;
        r.seconds = 59;
    }
    r.year = ReplayTabU16(header + 32);
    r.month = header[34];
    r.day = header[35];
    r.hour = header[36];
    r.minute = header[37];
    r.second = header[38];
    const bool swap = header[kReplaySwapByte] != 0;
    for (uint32_t i = 0; i < r.playerCount; ++i) {
        if ((header[kReplaySetupByte + kReplayPlayerStride * i] & 0x0F) != 0) r.computerSeat = true;
        uint32_t seat = i;
        if (swap && i < 2) seat = 1 - i;
        if (header[kReplayWonByte + kReplayPlayerStride * i] != 0) r.wonMask |= static_cast<uint8_t>(1u << seat);
    }
    r.mode = ReplayTabU16(header + 296);
    r.rule = ReplayTabU16(header + 298);
    r.contributor = ReplayTabName(header + kReplayContributorByte, kReplayContributorUnits);
    r.firstPlayer = ReplayTabName(header + kReplayFirstNameByte, 17);
    r.uploadYear = ReplayTabU16(header + 356);
    r.uploadMonth = header[358];
    r.uploadDay = header[359];
    r.uploadHour = header[360];
    r.uploadMinute = header[361];
    *record = std::move(r);
    return true;
}

uint64_t GalleryReplayRecord::RecordingKey() const {
    return (((((static_cast<uint64_t>(year) * 12 + month) * 31 + day) * 24 + hour) * 60 + minute) * 60) + second;
}

uint64_t GalleryReplayRecord::UploadKey() const {
    return ((((static_cast<uint64_t>(uploadYear) * 12 + uploadMonth) * 31 + uploadDay) * 24 + uploadHour) * 60 +
            uploadMinute) * 60;
}

std::string GalleryReplayRecord::ContributorUtf8() const {
    return ReplayTabUtf8(contributor.empty() ? firstPlayer : contributor);
}

// --- the page ---

MydataKansyou_Replay_Tab::MydataKansyou_Replay_Tab(GalleryReplayMemory& memory, GalleryReplayStore& store,
                                                   GalleryReplayHost& host, MydataView& view)
    : memory_(memory), store_(store), host_(host), view_(view) {
    // Lists kept from before a viewed replay stay valid; otherwise the store is listed afresh.
    request_ = memory_.remembered && memory_.listed ? Request::kIdle : Request::kStartListing;
    store_.SetMenuOpen(true);
}

const std::vector<GalleryReplayRecord>& MydataKansyou_Replay_Tab::List() const {
    return kind_ == kOwnTab ? memory_.own : memory_.received;
}

std::vector<GalleryReplayRecord>& MydataKansyou_Replay_Tab::MutableList() {
    return kind_ == kOwnTab ? memory_.own : memory_.received;
}

const char* MydataKansyou_Replay_Tab::TitleKey() const {
    return kind_ == kOwnTab ? "mydata_appreciation_text02" : "mydata_appreciation_text03";
}

uint32_t MydataKansyou_Replay_Tab::GetFavouriteCount(int32_t kind) const {
    const auto& list = kind == kOwnTab ? memory_.own : memory_.received;
    return static_cast<uint32_t>(std::count_if(list.begin(), list.end(), [](const auto& r) { return r.favourite; }));
}

void MydataKansyou_Replay_Tab::BuildLists() {
    memory_.own.clear();
    memory_.received.clear();
    const uint32_t count = store_.GetEntryCount();
    for (uint32_t i = 0; i < count; ++i) {
        GalleryReplayRecord record;
        if (!GalleryReplayRecord::Parse(store_.GetEntry(i), i, &record)) continue;
        (record.received ? memory_.received : memory_.own).push_back(std::move(record));
    }
    // Newest first; equal keys keep the store's order.
    std::stable_sort(memory_.own.begin(), memory_.own.end(),
                     [](const auto& a, const auto& b) { return a.RecordingKey() > b.RecordingKey(); });
    std::stable_sort(memory_.received.begin(), memory_.received.end(),
                     [](const auto& a, const auto& b) { return a.UploadKey() > b.UploadKey(); });
    // The store has room for twice a list's replays of one kind, though saving keeps each kind
    // under the list's size; a store holding more shows only its newest, and every per-position
    // table of the page stays within the list's size.
    if (memory_.own.size() > kListCapacity) memory_.own.resize(kListCapacity);
    if (memory_.received.size() > kListCapacity) memory_.received.resize(kListCapacity);
    memory_.listed = true;
}

void MydataKansyou_Replay_Tab::Enter(int32_t kind) {
    kind_ = kind == kReceivedTab ? kReceivedTab : kOwnTab;
    entered_ = true;
    inList_ = false;
    top_ = memory_.remembered ? memory_.rememberedTop : 0;
    cursor_ = memory_.remembered ? memory_.rememberedCursor : 0;
    view_.SetLayerVisible(kReplayRowsLayer, true);
    view_.SetLayerVisible(kReplayNamesLayer, kind_ == kReceivedTab);
    view_.SetLayerVisible(ReplayTabInfoLayer(kind_), GetTotal() > 0);
    view_.SetLayerVisible(ReplayTabInfoLayer(kind_ == kOwnTab ? kReceivedTab : kOwnTab), false);
    view_.SetLayerVisible("total_panel", true);
    view_.Play("setting_panel", kind_ == kOwnTab ? "next_on2" : "next_on3");
    view_.SetText("sysf_tab_base", TitleKey());
    view_.SetText("sysf_window", "mydata_replay_help");
    (void)MoveCursor(0);
}

void MydataKansyou_Replay_Tab::Show() { Enter(kind_); }

void MydataKansyou_Replay_Tab::Leave() {
    inList_ = false;
    view_.SetLayerVisible(kReplayRowsLayer, false);
    view_.SetLayerVisible(kReplayNamesLayer, false);
    view_.SetLayerVisible(ReplayTabInfoLayer(kOwnTab), false);
    view_.SetLayerVisible(ReplayTabInfoLayer(kReceivedTab), false);
    view_.SetLayerVisible("total_panel", false);
    // The info of the cursor's replay goes with the list, or it stays over the next page.
    view_.SetLayerVisible("info_panel", false);
    for (uint32_t k = 0; k < kReplayMaxPlayers; ++k) view_.SetLayerVisible(ReplayTabIndexed("player", k).c_str(), false);
}

void MydataKansyou_Replay_Tab::Focus() {
    if (GetTotal() == 0) return;  // an empty list keeps the cursor on the tab row
    inList_ = true;
    view_.Play("setting_panel", kind_ == kOwnTab ? "off2" : "off3");
    (void)MoveCursor(0);
}

void MydataKansyou_Replay_Tab::Unfocus() {
    inList_ = false;
    if (writeBack_ == WriteBack::kIdle) writeBack_ = WriteBack::kRequested;
    (void)MoveCursor(0);
    view_.Play("setting_panel", kind_ == kOwnTab ? "on2" : "on3");
}

int32_t MydataKansyou_Replay_Tab::Neighbour(int32_t /*item*/, MydataDirection direction) const {
    if (direction == MydataDirection::kUp) return 1;
    if (direction == MydataDirection::kDown) return 2;
    return -1;
}

bool MydataKansyou_Replay_Tab::SetCursor(int32_t index) {
    if (viewing_) return false;
    const bool up = index == 1;
    if (index >= kLeaveUpward || !MoveCursor(up ? -1 : 1)) {
        if (index >= kLeaveUpward || up) {
            Unfocus();
            host_.ReturnToTabRow();
        }
        return false;
    }
    view_.Play("arrow_up", up ? "press" : "loop");
    view_.Cue(kCueCursor);
    return true;
}

bool MydataKansyou_Replay_Tab::MoveCursor(int32_t offset) {
    const int32_t total = GetTotal();
    if (total < top_ + kRowsPerPage && top_ > 0) --top_;
    const int32_t next = cursor_ + offset;
    if (next < 0 || next >= total) {
        if (total == 0) {
            cursor_ = 0;
            top_ = 0;
        }
        ShowRows();
        ShowNumbers();
        ShowInfo();
        return false;
    }
    cursor_ = next;
    const int32_t visible = GetVisible();
    if (cursor_ < top_) top_ = cursor_;
    if (cursor_ >= top_ + visible && total >= top_ + visible + 1) ++top_;
    ShowRows();
    ShowNumbers();
    ShowInfo();
    return true;
}

void MydataKansyou_Replay_Tab::ShowRows() {
    const char* layer = kReplayRowsLayer;
    const auto& list = List();
    for (int32_t row = 0; row < kRowsPerPage; ++row) {
        const int32_t position = top_ + row;
        const std::string rowName = ReplayTabIndexed("row", row);
        view_.SetCastVisible(layer, rowName.c_str(), position < static_cast<int32_t>(list.size()));
        view_.SetCastVisible(layer, ReplayTabIndexed("cursor", row).c_str(), inList_ && position == cursor_);
        if (position >= static_cast<int32_t>(list.size())) {
            view_.SetCastVisible(layer, ReplayTabIndexed("new", row).c_str(), false);
            view_.SetCastVisible(layer, ReplayTabIndexed("sysf_new", row).c_str(), false);
            view_.SetCastVisible(layer, ReplayTabIndexed("favstar", row).c_str(), false);
            view_.SetLiteral(ReplayTabIndexed("sysf_date", row).c_str(), "");
            view_.SetLiteral(ReplayTabIndexed("sysf_user_name", row).c_str(), "");
            continue;
        }
        const GalleryReplayRecord& r = list[static_cast<size_t>(position)];
        view_.SetCastVisible(layer, ReplayTabIndexed("new", row).c_str(), r.isNew);
        view_.SetCastVisible(layer, ReplayTabIndexed("sysf_new", row).c_str(), r.isNew);
        view_.SetCastVisible(layer, ReplayTabIndexed("favstar", row).c_str(), r.favourite);
        char date[kReplayTextBytes];
        std::snprintf(date, sizeof date, "%02u/%02u/%02u %02u:%02u", static_cast<unsigned>(r.year % 100),
                      static_cast<unsigned>(r.month), static_cast<unsigned>(r.day), static_cast<unsigned>(r.hour),
                      static_cast<unsigned>(r.minute));
        view_.SetLiteral(ReplayTabIndexed("sysf_date", row).c_str(), date);
        const char* modeKey = ReplayListItem::GetBroadcastModeNameKey(r.mode, r.rule);
        view_.SetText(ReplayTabIndexed("sysf_gamemode", row).c_str(),
                      modeKey != nullptr && *modeKey != '\0' ? modeKey : kReplayBlankText);
        view_.SetLiteral(ReplayTabIndexed("sysf_user_name", row).c_str(),
                         kind_ == kReceivedTab ? r.ContributorUtf8() : std::string());
    }
    const int32_t total = GetTotal();
    view_.SetCastVisible("arrow_up", "arrow_up_panel", inList_ && top_ > 0);
    view_.SetCastVisible("arrow_down", "arrow_down_panel", top_ + kRowsPerPage < total);
}

void MydataKansyou_Replay_Tab::ShowNumbers() {
    const int32_t total = GetTotal();
    const int32_t position = total == 0 ? 0 : cursor_ + 1;
    view_.SetLiteral("sysf_total_num", std::to_string(std::min<int32_t>(total, kReplayMaxShownNumber)));
    view_.SetLiteral("sysf_list_num", std::to_string(std::min<int32_t>(position, kReplayMaxShownNumber)));
}

void MydataKansyou_Replay_Tab::ShowInfo() {
    const auto& list = List();
    const bool none = cursor_ < 0 || cursor_ >= static_cast<int32_t>(list.size());
    view_.SetLayerVisible("info_panel", !none);
    const char* info = ReplayTabInfoLayer(kind_);
    if (none) {
        for (uint32_t k = 0; k < kReplayMaxPlayers; ++k) view_.SetLayerVisible(ReplayTabIndexed("player", k).c_str(), false);
        return;
    }
    const GalleryReplayRecord& r = list[static_cast<size_t>(cursor_)];
    const uint32_t shown = std::max<uint32_t>(1, r.playerCount);
    for (uint32_t k = 0; k < kReplayMaxPlayers; ++k) {
        const std::string layer = ReplayTabIndexed("player", k);
        view_.SetLayerVisible(layer.c_str(), k < shown);
        view_.SetCastVisible(layer.c_str(), "win", k < shown && (r.wonMask & (1u << k)) != 0);
    }
    char time[16];
    std::snprintf(time, sizeof time, "%02u:%02u", r.minutes, r.seconds);
    view_.SetLiteral("sysf_play_time", time);
    for (int t = 0; t < 2; ++t) {
        const std::string tag = "sysf_tag" + std::to_string(t);
        const int32_t group = ReplayListItem::GetReplayRuleGroup(r.tags[t]);
        const char* key = ReplayListItem::GetReplayTagKey(r.tags[t]);
        const bool shownTag = group >= 0 && key != nullptr;
        view_.SetCastVisible(info, ("userinfo_window_tag" + std::to_string(t)).c_str(), shownTag);
        view_.SetCastVisible(info, tag.c_str(), shownTag);
        if (shownTag) view_.SetText(tag.c_str(), key);
    }
    if (kind_ == kReceivedTab) {
        view_.SetTextVariable("sysf_toukousya", "contributor_name", r.ContributorUtf8());
        view_.SetText("sysf_toukousya", "REPLAY_CONTRIBUTOR");
        view_.SetTextVariable("sysf_date", "replay_up_time_stamp_year", std::to_string(r.uploadYear));
        view_.SetTextVariable("sysf_date", "replay_up_time_stamp_month", std::to_string(r.uploadMonth));
        view_.SetTextVariable("sysf_date", "replay_up_time_stamp_day", std::to_string(r.uploadDay));
        view_.SetText("sysf_date", "REPLAY_TIME_STAMP_UPLOAD");
        char hour[8], minute[8];
        std::snprintf(hour, sizeof hour, "%02u", static_cast<unsigned>(r.uploadHour));
        std::snprintf(minute, sizeof minute, "%02u", static_cast<unsigned>(r.uploadMinute));
        view_.SetTextVariable("sysf_time", "replay_up_time_stamp_hour", hour);
        view_.SetTextVariable("sysf_time", "replay_up_time_stamp_min", minute);
        view_.SetText("sysf_time", "REPLAY_TIME_STAMP_UPLOAD_time");
    }
}

void MydataKansyou_Replay_Tab::Update(bool favouritePressed) {
    if (viewing_ || !inList_ || !favouritePressed) return;
    if (request_ == Request::kDeleteOne || request_ == Request::kDeletingOne) return;
    ToggleFavourite();
}

bool MydataKansyou_Replay_Tab::CanToggleFavourite() const {
    const auto& list = List();
    if (cursor_ < 0 || cursor_ >= static_cast<int32_t>(list.size())) return false;
    return ReplayFavourites::CanToggle(list[static_cast<size_t>(cursor_)].favourite, GetFavouriteCount(kind_));
}

void MydataKansyou_Replay_Tab::ToggleFavourite() {
    auto& list = MutableList();
    if (cursor_ < 0 || cursor_ >= static_cast<int32_t>(list.size())) return;
    uint32_t favourites = GetFavouriteCount(kind_);
    const ReplayFavourites::Toggle toggle =
        ReplayFavourites::Press(&list[static_cast<size_t>(cursor_)].favourite, &favourites, host_.MainRecord());
    if (toggle.cue != nullptr) view_.Cue(toggle.cue);
    if (toggle.changed) {
        host_.PlayEffect(toggle.se);
        flagsChanged_ = true;
        changed_[static_cast<size_t>(cursor_)] = true;
    }
    if (toggle.popup != ReplayFavourites::kNoPopup) host_.RequestPopup(toggle.popup);
    if (toggle.writeRecord) host_.WriteMainRecord();
    ShowRows();
}

void MydataKansyou_Replay_Tab::Decide() {
    if (viewing_ || !inList_ || play_ != Play::kIdle || store_.IsBusy() || GetTotal() == 0) return;
    view_.Cue(kCueDecide);
    host_.RequestPopup(kMenuPopup);
}

void MydataKansyou_Replay_Tab::RequestDeleteAllPopup() {
    if (viewing_ || GetTotal() == 0) return;
    host_.RequestPopup(kDeleteAllPopup);
}

bool MydataKansyou_Replay_Tab::IsDeleting() const {
    return request_ == Request::kDeleteOne || request_ == Request::kDeleteAll || request_ == Request::kDeletingOne ||
           request_ == Request::kDeletingSeveral;
}

bool MydataKansyou_Replay_Tab::IsCursorFavourite() const {
    const auto& list = List();
    return cursor_ >= 0 && cursor_ < static_cast<int32_t>(list.size()) && list[static_cast<size_t>(cursor_)].favourite;
}

bool MydataKansyou_Replay_Tab::IsCursorViewable() const {
    const auto& list = List();
    return cursor_ >= 0 && cursor_ < static_cast<int32_t>(list.size()) && list[static_cast<size_t>(cursor_)].IsViewable();
}

void MydataKansyou_Replay_Tab::RequestView() {
    if (play_ == Play::kIdle) play_ = Play::kRequested;
}

void MydataKansyou_Replay_Tab::RequestDelete() {
    request_ = Request::kDeleteOne;
    writeBack_ = WriteBack::kRequested;
}

std::vector<int32_t> MydataKansyou_Replay_Tab::BuildDeleteList() const {
    std::vector<int32_t> positions;
    const auto& list = List();
    for (size_t p = 0; p < list.size() && p < kListCapacity; ++p) {
        if (!list[p].favourite) positions.push_back(static_cast<int32_t>(p));
    }
    return positions;
}

void MydataKansyou_Replay_Tab::RequestDeleteAll() {
    deleteList_ = BuildDeleteList();
    if (deleteList_.empty()) {
        request_ = Request::kIdle;
        return;
    }
    writeBack_ = WriteBack::kRequested;
    request_ = Request::kDeleteAll;
}

void MydataKansyou_Replay_Tab::EndViewing() {
    viewing_ = false;
    play_ = Play::kIdle;
    scene_ = kNoScene;
    memory_.remembered = false;
}

void MydataKansyou_Replay_Tab::RememberPosition() {
    memory_.remembered = true;
    memory_.rememberedTop = top_;
    memory_.rememberedCursor = cursor_;
}

void MydataKansyou_Replay_Tab::RestorePosition() {
    if (!memory_.remembered) return;
    const int32_t tab = host_.CurrentTab();
    const int32_t kind = tab == kOwnTab || tab == kReceivedTab ? tab : kind_;
    // The list may have lost replays meanwhile: the cursor stays on one that is there.
    kind_ = kind;
    const int32_t total = GetTotal();
    memory_.rememberedCursor = std::clamp(memory_.rememberedCursor, 0, std::max(total - 1, 0));
    memory_.rememberedTop = std::clamp(memory_.rememberedTop, std::max(memory_.rememberedCursor - kRowsPerPage + 1, 0),
                                       memory_.rememberedCursor);
    Enter(kind);
    memory_.remembered = false;
    inList_ = GetTotal() > 0;
    if (inList_) (void)MoveCursor(0);
}

void MydataKansyou_Replay_Tab::RunWriteBack() {
    switch (writeBack_) {
    case WriteBack::kIdle:
        return;
    case WriteBack::kRequested:
        if (flagsChanged_) {
            const auto& list = List();
            for (size_t p = 0; p < list.size() && p < kListCapacity; ++p) {
                if (!changed_[p]) continue;
                if (list[p].favourite) store_.SetEntryFlags(list[p].entry, kFavouriteFlag);
                else store_.ClearEntryFlags(list[p].entry, kFavouriteFlag);
                changed_[p] = false;
            }
            store_.WriteHeaderTable();
            flagsChanged_ = false;
        }
        host_.SetReplayBusy(true);
        writeBack_ = WriteBack::kWaiting;
        return;
    case WriteBack::kWaiting:
        if (!store_.IsBusy()) writeBack_ = WriteBack::kFinished;
        return;
    case WriteBack::kFinished:
        writeBack_ = WriteBack::kIdle;
        host_.SetReplayBusy(false);
        return;
    }
}

void MydataKansyou_Replay_Tab::RemovePosition(int32_t position) {
    auto& list = MutableList();
    if (position < 0 || position >= static_cast<int32_t>(list.size())) return;
    list.erase(list.begin() + position);
    // The changed flags follow the replays that stay.
    for (size_t p = static_cast<size_t>(position); p + 1 < kListCapacity; ++p) changed_[p] = changed_[p + 1];
    changed_[kListCapacity - 1] = false;
}

void MydataKansyou_Replay_Tab::FinishDelete(bool several) {
    if (several) {
        std::sort(deleteList_.begin(), deleteList_.end(), std::greater<>());
        for (const int32_t position : deleteList_) RemovePosition(position);
        deleteList_.clear();
    } else {
        RemovePosition(cursor_);
    }
    const int32_t total = GetTotal();
    if (total == 0) {
        cursor_ = 0;
        top_ = 0;
        host_.ReturnToTabRow();
        Unfocus();
        Leave();
        Enter(kind_);
    } else if (cursor_ >= total) {
        cursor_ = total - 1;
        if (top_ > 0) --top_;
    }
    (void)MoveCursor(0);
}

// A start refused while the store is busy is tried again next frame; one refused while it is
// idle would be refused for ever, and the request ends there.
void MydataKansyou_Replay_Tab::GiveUpUnlessBusy() {
    if (store_.IsBusy()) return;
    deleteList_.clear();
    request_ = Request::kIdle;
}

void MydataKansyou_Replay_Tab::UpdateRequests() {
    switch (request_) {
    case Request::kIdle:
        break;
    case Request::kStartListing:
        if (store_.StartListing()) request_ = Request::kListing;
        break;
    case Request::kListing:
        if (store_.IsBusy()) break;
        if (store_.LastSucceeded()) BuildLists();
        // The rows and the info panel are shown only while a replay list is the gallery's page.
        if (host_.CurrentTab() == kOwnTab || host_.CurrentTab() == kReceivedTab) {
            if (!entered_) Enter(host_.CurrentTab());
            else (void)MoveCursor(0);
        }
        request_ = Request::kIdle;
        break;
    case Request::kDeleteOne: {
        if (writeBack_ != WriteBack::kIdle) break;
        const auto& list = List();
        if (cursor_ < 0 || cursor_ >= static_cast<int32_t>(list.size())) {
            request_ = Request::kIdle;
            break;
        }
        const uint32_t entry = list[static_cast<size_t>(cursor_)].entry;
        if (!store_.DeleteEntries(std::span<const uint32_t>(&entry, 1))) {
            GiveUpUnlessBusy();
            break;
        }
        host_.RequestPopup(kDeletingPopup);
        request_ = Request::kDeletingOne;
        break;
    }
    case Request::kDeleteAll: {
        if (writeBack_ != WriteBack::kIdle) break;
        std::vector<uint32_t> entries;
        for (const int32_t position : deleteList_) entries.push_back(List()[static_cast<size_t>(position)].entry);
        if (!store_.DeleteEntries(entries)) {
            GiveUpUnlessBusy();
            break;
        }
        host_.RequestPopup(kDeletingPopup);
        request_ = Request::kDeletingSeveral;
        break;
    }
    case Request::kDeletingOne:
    case Request::kDeletingSeveral:
        if (store_.IsBusy()) break;
        if (!store_.LastSucceeded()) {
            deleteList_.clear();
            request_ = Request::kIdle;
            break;
        }
        FinishDelete(request_ == Request::kDeletingSeveral);
        request_ = Request::kStartListing;
        break;
    case Request::kLoad: {
        const auto& list = List();
        if (cursor_ < 0 || cursor_ >= static_cast<int32_t>(list.size())) {
            request_ = Request::kIdle;
            break;
        }
        if (store_.LoadEntryForViewing(list[static_cast<size_t>(cursor_)].entry)) request_ = Request::kLoading;
        else GiveUpUnlessBusy();
        break;
    }
    case Request::kLoading:
        if (store_.IsBusy()) break;
        if (store_.LastSucceeded()) {
            scene_ = host_.PrepareViewing(kind_ == kOwnTab);
            RememberPosition();
        }
        request_ = Request::kIdle;
        break;
    }
    if (play_ == Play::kIdle || play_ == Play::kWritingFlags) RunWriteBack();
    UpdateViewing();
    store_.Update();
}

void MydataKansyou_Replay_Tab::UpdateViewing() {
    switch (play_) {
    case Play::kIdle:
    case Play::kLeaving:
        return;
    case Play::kRequested:
        viewing_ = true;
        play_ = Play::kLoadRequested;
        return;
    case Play::kLoadRequested:
        request_ = Request::kLoad;
        play_ = Play::kWaitLoad;
        return;
    case Play::kWaitLoad: {
        if (store_.IsBusy() || request_ != Request::kIdle) return;
        auto& list = MutableList();
        if (cursor_ >= 0 && cursor_ < static_cast<int32_t>(list.size()) && list[static_cast<size_t>(cursor_)].isNew) {
            GalleryReplayRecord& r = list[static_cast<size_t>(cursor_)];
            r.isNew = false;
            store_.SetEntryFlags(r.entry, kViewedFlag);
            flagsChanged_ = true;
            changed_[static_cast<size_t>(cursor_)] = true;
        }
        writeBack_ = WriteBack::kRequested;
        play_ = Play::kWritingFlags;
        return;
    }
    case Play::kWritingFlags:
        if (writeBack_ != WriteBack::kIdle) return;
        play_ = Play::kLeaving;
        host_.LeaveToReplay(scene_);
        return;
    }
}

}  // namespace app::ui
