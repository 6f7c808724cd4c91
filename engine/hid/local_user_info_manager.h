#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rk::fnd::user {

// The four local users of the machine, named and given a state by a short text: records
// separated by commas, blanks or newlines, each "name:state". The text is data: it is
// split and copied, never used to format anything.
class LocalUserInfoManager {
public:
    static constexpr uint32_t kUserCount = 4;
    static constexpr uint32_t kIdStep = 4096;
    static constexpr uint32_t kMaxNameLength = 32;
    static constexpr uint32_t kNoUser = 0xFFFFFFFFu;

    enum State : uint32_t { kSignedIn = 0, kGuest = 1, kUnknown = 2, kLocal = 3 };

    struct Entry {
        uint32_t id = 0;
        char name[kMaxNameLength + 1] = {};
        uint32_t state = kUnknown;
    };
    struct UserEvent {
        uint32_t id;
        uint32_t state;
    };

    // The command-line text; when it is empty the configuration's account/user_info is read.
    void SetUserInfoText(const char* text);
    void Initialize();

    [[nodiscard]] uint32_t GetPrimaryUserId() const { return kIdStep; }
    [[nodiscard]] std::string_view GetUserName(uint32_t id) const;
    [[nodiscard]] const std::vector<Entry>& GetEntries() const { return entries_; }
    // The events queued since the last call, in order.
    [[nodiscard]] std::vector<UserEvent> TakeEvents();
    [[nodiscard]] static uint32_t ParseState(std::string_view keyword);

private:
    void PostUserEvent(uint32_t entry);
    void ApplyRecord(uint32_t entry, std::string_view record);

    std::string optionText_;
    bool optionSet_ = false;
    std::vector<Entry> entries_;
    std::vector<UserEvent> events_;
};

}  // namespace rk::fnd::user
