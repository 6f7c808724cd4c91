#pragma once
#include <cstdint>
#include <string_view>

#include "src/overlay/mydata/mydata_option_tab_base.h"

namespace app::ui {

// A player-data screen's layout as its tabs fill it, with the named variables of its texts.
class MydataView : public OptionView {
public:
    virtual void SetTextVariable(const char* element, const char* variable, std::string_view value) = 0;
    // A variable that shows another text of the tables.
    virtual void SetTextVariableKey(const char* element, const char* variable, const char* key) = 0;
};

// A direction of the cursor inside a tab's items.
enum class MydataDirection : uint8_t { kUp, kDown, kLeft, kRight };

// A tab of the records screen: it becomes the one shown (`Show`), takes the cursor into its
// items (`Focus`) and gives it back to the tab row (`Unfocus`), and is left for another tab.
class Mydata_TabBase {
public:
    // A neighbour of this value or more leaves the items upward, back to the tab row.
    static constexpr int32_t kLeaveUpward = 1024;

    virtual ~Mydata_TabBase() = default;
    virtual void Show() = 0;
    virtual void Leave() = 0;
    virtual void Focus() = 0;
    virtual void Unfocus() = 0;
    // The cursor moved to `index`; an index of kLeaveUpward or more leaves the items upward.
    virtual bool SetCursor(int32_t index) = 0;
    [[nodiscard]] virtual int32_t GetItemCount() const = 0;
    // The item a direction leads to from `item`; -1 for none.
    [[nodiscard]] virtual int32_t Neighbour(int32_t item, MydataDirection direction) const = 0;
    // The tab's title text.
    [[nodiscard]] virtual const char* TitleKey() const = 0;
};

}  // namespace app::ui
