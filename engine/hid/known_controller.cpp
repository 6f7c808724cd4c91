#include "engine/hid/known_controller.h"

#include <algorithm>
#include <cstring>

namespace rk::hid {
namespace {

constexpr uint8_t kMarker[8] = {0, 0, 'P', 'I', 'D', 'V', 'I', 'D'};
constexpr ButtonMapping kEnd{kButtonMapEnd, 0};

constexpr ProductGuid Guid(uint16_t vendor, uint16_t product, uint16_t data2 = 0) {
    return {static_cast<uint32_t>(vendor) | (static_cast<uint32_t>(product) << 16), data2, 0,
            {kMarker[0], kMarker[1], kMarker[2], kMarker[3], kMarker[4], kMarker[5], kMarker[6], kMarker[7]}};
}

// Matches no real device: only the last five marker bytes are set.
constexpr ProductGuid kFallbackGuid{0, 0, 0, {0, 0, 0, 'I', 'D', 'V', 'I', 'D'}};

#define BUTTON_MAP_A                                                                                              \
    {{1, 0x10007}, {2, 0x10006}, {0, 0x10004}, {3, 0x10005}, {9, 0x1001A}, {13, 0x1001B}, {4, 0x1000C},          \
     {6, 0x1000D}, {10, 0x1000E}, {5, 0x1000F}, {7, 0x10010}, {11, 0x10011}, kEnd}
#define BUTTON_MAP_B                                                                                             \
    {{12, 0x10001}, {14, 0x10003}, {15, 0x10000}, {13, 0x10002}, {0, 0x10007}, {1, 0x10006}, {2, 0x10004},       \
     {3, 0x10005}, {7, 0x1001A}, {6, 0x1001B}, {4, 0x1000C}, {5, 0x1000F}, {10, 0x1000D}, {11, 0x10010},         \
     {8, 0x1000E}, {9, 0x10011}, kEnd}
#define BUTTON_MAP_C                                                                                             \
    {{0, 0x10005}, {1, 0x10006}, {2, 0x10007}, {3, 0x10004}, {12, 0x1001A}, {13, 0x1001B}, {4, 0x1000C},         \
     {5, 0x1000F}, {6, 0x1000D}, {7, 0x10010}, {8, 0x1000E}, {9, 0x10011}, kEnd}
#define BUTTON_MAP_D                                                                                       \
    {{0, 0x10006}, {1, 0x10007}, {2, 0x10005}, {3, 0x10004}, {9, 0x1001A}, {8, 0x1001B}, {4, 0x1000C},           \
     {5, 0x1000F}, {6, 0x1000D}, {7, 0x10010}, {10, 0x1000E}, {11, 0x10011}, kEnd}

constexpr KnownController kKnown[kKnownControllerCount] = {
    {Guid(0x054C, 0x09CC), "Symbol-face pad", ControllerKind::kSymbolFacePad, {0, 1, 2, 5, 3, 4}, BUTTON_MAP_A, 100},
    {Guid(0x054C, 0x05C4), "Symbol-face pad (first model)", ControllerKind::kSymbolFacePad, {0, 1, 2, 5, 3, 4},
     BUTTON_MAP_A, 100},
    {Guid(0x045E, 0x028E), "Letter-face pad (wired)", ControllerKind::kLetterFacePad, {0, 1, 3, 4, -1, -1}, BUTTON_MAP_B, 300},
    {Guid(0x045E, 0x02FF), "Letter-face pad", ControllerKind::kLetterFacePad, {0, 1, 3, 4, -1, -1}, BUTTON_MAP_B, 300},
    {Guid(0x28DE, 0x11FF, 0x28DE), "Trackpad pad", ControllerKind::kTrackpadPad, {0, 1, 3, 4, -1, -1}, BUTTON_MAP_B,
     300},
    {Guid(0x0F0D, 0x00C1), "Swapped-face pad (wired)", ControllerKind::kSwappedFacePad, {0, 1, 3, 4, -1, -1},
     BUTTON_MAP_C, 300},
    {Guid(0x057E, 0x2009), "Swapped-face pad", ControllerKind::kSwappedFacePad, {0, 1, 3, 4, -1, -1},
     BUTTON_MAP_D, 300},
    {kFallbackGuid, "Unknown Controller", ControllerKind::kOther, {0, 1, 3, 4, -1, -1}, BUTTON_MAP_B, -1},
};

#undef BUTTON_MAP_A
#undef BUTTON_MAP_B
#undef BUTTON_MAP_C
#undef BUTTON_MAP_D

constexpr ButtonMapping kDefaultButtons[] = {
    {2, 0x10007}, {1, 0x10006}, {3, 0x10004},  {0, 0x10005},  {6, 0x1000C}, {4, 0x1000D},
    {10, 0x1000E}, {7, 0x1000F}, {5, 0x10010}, {11, 0x10011}, {8, 0x1001A}, {9, 0x1001B},
};
constexpr int32_t kDefaultDeadZone = 50;
constexpr int32_t kDefaultAxes[kLogicalAxisCount] = {0, 1, 2, 5, -1, -1};

// Hat sectors of 45 degrees, from up clockwise, and the d-pad codes each one presses.
constexpr uint32_t kHatSector = 4500;
constexpr uint32_t kHatFullCircle = 36000;
constexpr uint32_t kHatCodes[8][2] = {
    {0x10001, 0}, {0x10002, 0x10001}, {0x10002, 0}, {0x10002, 0x10003},
    {0x10003, 0}, {0x10003, 0x10000}, {0x10000, 0}, {0x10000, 0x10001},
};

constexpr uint8_t kButtonDown = 0x80;

}  // namespace

ProductGuid MakeProductGuid(uint16_t vendorId, uint16_t productId) { return Guid(vendorId, productId); }

const KnownController* GetKnownControllers() { return kKnown; }

const KnownController& FindKnownController(const ProductGuid& product) {
    for (const KnownController& entry : kKnown) {
        if (entry.product == product) return entry;
    }
    return kKnown[kKnownControllerCount - 1];
}

void ControllerInfo::SetDefaults() {
    deadZone = kDefaultDeadZone;
    buttonCount = static_cast<int32_t>(std::size(kDefaultButtons));
    std::copy(std::begin(kDefaultButtons), std::end(kDefaultButtons), buttons);
    std::copy(std::begin(kDefaultAxes), std::end(kDefaultAxes), axisMap);
}

void ControllerInfo::ApplyDevice(const ProductGuid& product) {
    for (const KnownController& entry : kKnown) {
        if (!(entry.product == product)) continue;
        deadZone = entry.deadZone;
        buttonCount = 0;
        for (const ButtonMapping& mapping : entry.buttons) {
            if ((mapping.button & 0xFFu) == 0xFFu) break;
            buttons[buttonCount++] = mapping;
        }
        std::copy(std::begin(entry.axisMap), std::end(entry.axisMap), axisMap);
        return;
    }
}

void ControllerInfo::ReadButtons(const platform::input::JoystickState& state, float (&values)[32]) const {
    for (int32_t i = 0; i < buttonCount; ++i) {
        const ButtonMapping& mapping = buttons[i];
        if (mapping.button >= platform::input::kJoystickButtonCount) continue;
        const uint32_t slot = (mapping.code - 0x10000u) % 32u;
        values[slot] = (state.buttons[mapping.button] & kButtonDown) != 0 ? 1.0f : 0.0f;
    }
    const uint32_t hat = state.hats[0];
    if ((hat & 0xFFFFu) == 0xFFFFu || hat >= kHatFullCircle) return;
    for (uint32_t code : kHatCodes[hat / kHatSector]) {
        if (code != 0) values[code - 0x10000u] = 1.0f;
    }
}

int32_t ControllerInfo::ReadAxis(const int32_t (&axes)[8], int32_t logical) const {
    if (logical < 0 || logical >= static_cast<int32_t>(kLogicalAxisCount)) return 0;
    const int32_t source = axisMap[logical];
    if (source + 1 == 0 || source + 1 > 8) return 0;
    return static_cast<int16_t>(axes[source] & 0xFFFF);
}

void EnumerateUsbIds(std::vector<uint32_t>* ids) {
    ids->clear();
    uint32_t found[platform::input::kPadSlotCount * 4];
    const uint32_t count = platform::input::GetBackend().EnumeratePadIds(found, static_cast<uint32_t>(std::size(found)));
    ids->assign(found, found + count);
    std::sort(ids->begin(), ids->end());
    ids->erase(std::unique(ids->begin(), ids->end()), ids->end());
}

}  // namespace rk::hid
