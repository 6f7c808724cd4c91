#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace Gumo::P2P {

// From this many games a set on, one star counts the wins in its "count_win" cast.
inline constexpr uint32_t kManyGamesPerSet = 3;
inline constexpr const char* kWinCountCast = "count_win";

// The layers a win-count display drives, by its own layer ids: what it plays, queues, shows
// and writes. The layout's sprite fills it; a display without one drives nothing.
class WinStarView {
public:
    virtual ~WinStarView() = default;
    virtual void Play(uint32_t layer, std::string_view animation) = 0;
    virtual void ClearQueue(uint32_t layer) = 0;
    virtual void Queue(uint32_t layer, std::string_view animation) = 0;
    virtual void ApplyPattern(uint32_t layer, std::string_view animation) = 0;
    virtual void SetVisible(uint32_t layer, bool visible) = 0;
    [[nodiscard]] virtual bool IsVisible(uint32_t layer) const = 0;
    virtual void SetCastText(uint32_t layer, std::string_view cast, std::string_view text) = 0;
    virtual void SetCastCrop(uint32_t layer, std::string_view cast, int32_t crop) = 0;
};

// A count as the win displays write it: two digits ("03") or plain ("3").
using CountText = std::array<char, 16>;
[[nodiscard]] CountText TwoDigitCount(uint32_t value);
[[nodiscard]] CountText PlainCount(uint32_t value);

// Shows a layer that plays "in" once and then loops.
void ShowInThenLoop(WinStarView& view, uint32_t layer);

}  // namespace Gumo::P2P
