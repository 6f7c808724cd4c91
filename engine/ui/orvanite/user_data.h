#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace Orvanite {

class Cast;
struct UserDataBlock;

// One named value of a cast's user data, read from the file with its bounds checked.
struct UserDataValue {
    static constexpr uint32_t kInt = 0;
    static constexpr uint32_t kFloat = 1;
    static constexpr uint32_t kBool = 2;
    static constexpr uint32_t kString = 3;

    uint32_t type = kInt;
    int32_t intValue = 0;
    float floatValue = 0.0f;
    bool boolValue = false;
    std::string_view text;

    [[nodiscard]] bool IsString() const { return type == kString; }
    // A number of either kind as an integer or a float (a float truncates).
    [[nodiscard]] int32_t AsInt() const;
    [[nodiscard]] float AsFloat() const;
};

// The first value of that name in the cast's user data; none when the cast has no such
// value or the file's record of it does not hold together.
[[nodiscard]] std::optional<UserDataValue> FindUserData(const Cast& cast, std::string_view name);
// The cast's table of named values as the file holds it; null when the cast has none or the
// table or its items reach past the file.
[[nodiscard]] const UserDataBlock* FindUserDataBlock(const Cast& cast);

}  // namespace Orvanite
