#include "engine/hid/local_user_info_manager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/core/config/config_store.h"

namespace rk::fnd::user {
namespace {

constexpr std::string_view kRecordSeparators = ", \t\n";
constexpr std::string_view kFieldSeparators = ":";

struct StateKeyword {
    std::string_view keyword;
    uint32_t state;
};
constexpr StateKeyword kStateKeywords[] = {
    {"signed_in", LocalUserInfoManager::kSignedIn},
    {"guest", LocalUserInfoManager::kGuest},
    {"unknown", LocalUserInfoManager::kUnknown},
    {"local", LocalUserInfoManager::kLocal},
};

// The non-empty pieces of text between runs of separators.
std::vector<std::string_view> Split(std::string_view text, std::string_view separators) {
    std::vector<std::string_view> pieces;
    size_t start = text.find_first_not_of(separators);
    while (start != std::string_view::npos) {
        const size_t end = text.find_first_of(separators, start);
        pieces.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        start = end == std::string_view::npos ? end : text.find_first_not_of(separators, end);
    }
    return pieces;
}

}  // namespace

void LocalUserInfoManager::SetUserInfoText(const char* text) {
    optionText_ = text != nullptr ? text : "";
    optionSet_ = true;
}

uint32_t LocalUserInfoManager::ParseState(std::string_view keyword) {
    for (const StateKeyword& entry : kStateKeywords) {
        if (entry.keyword == keyword) return entry.state;
    }
    return kUnknown;
}

void LocalUserInfoManager::PostUserEvent(uint32_t entry) {
    events_.push_back({entries_[entry].id, entries_[entry].state});
}

void LocalUserInfoManager::ApplyRecord(uint32_t entry, std::string_view record) {
    const std::vector<std::string_view> fields = Split(record, kFieldSeparators);
    Entry& user = entries_[entry];
    if (!fields.empty()) {
        const size_t length = std::min<size_t>(fields[0].size(), kMaxNameLength);
        std::memcpy(user.name, fields[0].data(), length);
        user.name[length] = '\0';
    }
    if (fields.size() > 1) user.state = ParseState(fields[1]);
    PostUserEvent(entry);
}

void LocalUserInfoManager::Initialize() {
    entries_.clear();
    for (uint32_t i = 0; i < kUserCount; ++i) {
        Entry entry;
        entry.id = kIdStep * (i + 1);
        std::snprintf(entry.name, sizeof(entry.name), "user%u", i);
        entries_.push_back(entry);
    }
    std::string_view text;
    if (optionSet_ && !optionText_.empty()) {
        text = optionText_;
    } else if (const char* configured = fnd::GetConfigString("account", "user_info", nullptr)) {
        text = configured;
    }
    if (text.empty()) {
        PostUserEvent(0);
        return;
    }
    const std::vector<std::string_view> records = Split(text, kRecordSeparators);
    // Only four users exist: later records have nowhere to go and are left out.
    const size_t used = std::min<size_t>(records.size(), kUserCount);
    for (size_t k = 0; k < used; ++k) ApplyRecord(static_cast<uint32_t>(k), records[k]);
    if (records.empty()) PostUserEvent(0);
}

std::string_view LocalUserInfoManager::GetUserName(uint32_t id) const {
    if (id == kNoUser) return {};
    for (const Entry& entry : entries_) {
        if (entry.id == id) return entry.name;
    }
    return {};
}

std::vector<LocalUserInfoManager::UserEvent> LocalUserInfoManager::TakeEvents() {
    std::vector<UserEvent> taken;
    taken.swap(events_);
    return taken;
}

}  // namespace rk::fnd::user
