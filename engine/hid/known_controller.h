#pragma once
#include <cstdint>
#include <vector>

#include "platform/input/input_backend.h"

namespace rk::hid {

// A controller model's product id in the form controllers report it: vendor id in the low
// and product id in the high half of the first word, the marker "PIDVID" at the end.
struct ProductGuid {
    uint32_t data1 = 0;
    uint16_t data2 = 0;
    uint16_t data3 = 0;
    uint8_t data4[8] = {};

    friend bool operator==(const ProductGuid&, const ProductGuid&) = default;
};
[[nodiscard]] ProductGuid MakeProductGuid(uint16_t vendorId, uint16_t productId);

struct ButtonMapping {
    uint32_t button;  // raw button number
    uint32_t code;    // gamepad code
};

inline constexpr uint32_t kKnownButtonRecords = 21;
inline constexpr uint32_t kLogicalAxisCount = 6;
inline constexpr uint32_t kButtonMapEnd = 0xFFFFFFFFu;

// The controller families the table tells apart, by their face-button layout.
enum class ControllerKind : uint32_t {
    kNone = 0,
    kSymbolFacePad = 1,   // symbol-marked face buttons
    kLetterFacePad = 2,   // lettered face buttons
    kSwappedFacePad = 3,  // lettered face buttons in the mirrored order
    kTrackpadPad = 4,     // trackpads in place of a right stick
    kOther = 5
};

struct KnownController {
    ProductGuid product;
    char name[64];
    ControllerKind kind;
    int32_t axisMap[kLogicalAxisCount];  // 0 to 7 select a raw axis, -1 none
    ButtonMapping buttons[kKnownButtonRecords];
    int32_t deadZone;  // thousandths of full deflection; -1 in the fallback
};

inline constexpr uint32_t kKnownControllerCount = 8;
[[nodiscard]] const KnownController* GetKnownControllers();
// The entry whose product id equals the argument, else the fallback (never null).
[[nodiscard]] const KnownController& FindKnownController(const ProductGuid& product);

// How one raw controller's buttons and axes feed the gamepad codes.
struct ControllerInfo {
    int32_t deadZone = 0;
    ButtonMapping buttons[kKnownButtonRecords] = {};
    int32_t buttonCount = 0;
    int32_t axisMap[kLogicalAxisCount] = {};

    void SetDefaults();
    // Takes the mapping of a known model; an unknown one keeps what is there.
    void ApplyDevice(const ProductGuid& product);
    void ReadButtons(const platform::input::JoystickState& state, float (&values)[32]) const;
    [[nodiscard]] int32_t ReadAxis(const int32_t (&axes)[8], int32_t logical) const;
};

// The sorted, distinct (product id << 16) | vendor id of the controllers the pad slots serve.
void EnumerateUsbIds(std::vector<uint32_t>* ids);

}  // namespace rk::hid
