#pragma once
#include <cstdint>

class UserEntryManager;

// What the primary user is doing, published to the platform as a presence key.
class RichPresence {
public:
    static constexpr uint32_t kActivityCount = 49;
    static constexpr int32_t kNoDetail = -1;
    // "PRESENCE_menu": somewhere in the menus.
    static constexpr uint32_t kMenuActivity = 0;

    // Whether a presence key has a text in the current language; none installed: every key has.
    using TextLookup = bool (*)(const char* key);

    [[nodiscard]] static RichPresence& GetInstance();
    [[nodiscard]] static const char* KeyOf(uint32_t activity);

    void SetTextLookup(TextLookup lookup) { lookup_ = lookup; }
    void SetUsers(const UserEntryManager* users) { users_ = users; }

    void SetActivity(uint32_t activity);
    void SetDetails(int32_t a, int32_t b, int32_t c);
    void ClearDetails();
    // Sets the platform presence once per activity, for the signed-in user on pad 0.
    void Publish();
    [[nodiscard]] bool IsSoloVersusActivity(uint32_t playContext) const;
    [[nodiscard]] bool IsSoloActivity() const;
    [[nodiscard]] bool IsPublished() const { return published_; }
    [[nodiscard]] uint32_t GetActivity() const { return activity_; }
    [[nodiscard]] const int32_t* GetDetails() const { return details_; }

private:
    uint32_t activity_ = 0;
    int32_t details_[3] = {kNoDetail, kNoDetail, kNoDetail};
    bool published_ = false;
    TextLookup lookup_ = nullptr;
    const UserEntryManager* users_ = nullptr;
};
