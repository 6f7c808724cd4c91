#pragma once

namespace rk::fnd {

class RflTypeRecord;

// The value of a member's "Caption" attribute: the label the parameter editor shows.
struct CaptionAttribute {
    const char* caption;

    [[nodiscard]] static const RflTypeRecord& GetRflClass();
};
static_assert(sizeof(CaptionAttribute) == 8);

// The value of a member's "UI" attribute: how the parameter editor presents it.
struct UiAttribute {
    const char* ui;

    [[nodiscard]] static const RflTypeRecord& GetRflClass();
};
static_assert(sizeof(UiAttribute) == 8);

}  // namespace rk::fnd
