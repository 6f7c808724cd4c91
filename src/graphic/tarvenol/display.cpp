#include "src/graphic/tarvenol/display.h"

#include <cmath>
#include <cstdlib>

#include "src/system/table_sin_cos.h"

namespace {

constexpr float kTallRatio = 0.5625f;  // 9 / 16
constexpr float kWideRatio = 1.7777778f;
// The legacy camera looks at the picture from the distance at which a half-width spans 30
// degrees (in 1/256 turns), so that one unit is one viewport pixel.
constexpr float kHalfAngle = 21.333334f;
constexpr uint32_t kLargestWidth = 1920;
constexpr uint32_t kLargestHeight = 1080;
constexpr uint32_t kSmallestWidth = 800;
constexpr uint32_t kSmallestHeight = 450;
constexpr int64_t kSnapStartDistance = 50000;

struct Size {
    uint32_t width;
    uint32_t height;
};
// 1,840 x 1,035 down to 800 x 450 in steps of 80 x 45.
constexpr Size kStandardSizes[] = {{1840, 1035}, {1760, 990}, {1680, 945}, {1600, 900}, {1520, 855},
                                   {1440, 810},  {1360, 765}, {1280, 720}, {1200, 675}, {1120, 630},
                                   {1040, 585},  {960, 540},  {880, 495},  {800, 450}};

uint8_t clearColour[3] = {};

uint8_t ToByte(float value) { return static_cast<uint8_t>(static_cast<int32_t>(value * 255.0f)); }

}  // namespace

Display::Display(uint32_t id, uint32_t width, uint32_t height) : id_(id), width_(width), height_(height) {}

void Display::SetSizeAndFit(uint32_t width, uint32_t height, uint32_t fitWidth, uint32_t fitHeight) {
    width_ = width;
    height_ = height;
    Fit(fitWidth, fitHeight);
}

void Display::Fit(uint32_t w, uint32_t h) {
    if (w == 0) w = width_;
    if (h == 0) h = height_;
    if (w == 0 || h == 0) return;
    uint32_t fittedWidth = w;
    uint32_t fittedHeight = h;
    uint32_t x0 = 0;
    uint32_t y0 = 0;
    if (static_cast<float>(w) * kTallRatio > static_cast<float>(h)) {
        fittedWidth = static_cast<uint32_t>(static_cast<float>(h) * 16.0f / 9.0f);
        x0 = (w - fittedWidth) / 2;
    } else {
        fittedHeight = static_cast<uint32_t>(static_cast<float>(w) * kTallRatio);
        y0 = (h - fittedHeight) / 2;
    }
    const uint64_t ownWidth = width_;
    const uint64_t ownHeight = height_;
    x_ = static_cast<uint32_t>(ownWidth * x0 / w);
    width_ = static_cast<uint32_t>(ownWidth * fittedWidth / w);
    y_ = static_cast<uint32_t>(ownHeight * y0 / h);
    height_ = static_cast<uint32_t>(ownHeight * fittedHeight / h);

    const auto angle = static_cast<uint16_t>(kHalfAngle * 256.0f);
    const float halfWidth = static_cast<float>(width_) * 0.5f;
    eyeDistance_ = halfWidth * Platform::TableCos(angle) / Platform::TableSin(angle);
    // The legacy arc tangent answers in 1/256 turns; the standard one gives the same angle.
    fieldOfView_ = 2.0f * std::atan2(static_cast<float>(height_) * 0.5f, eyeDistance_);
    aspect_ = height_ != 0 ? static_cast<float>(width_) / static_cast<float>(height_) : 0.0f;
    near_ = kNear;
    far_ = kFar;
}

void Display::SetOffset(const float offset[2]) {
    offset_[0] = offset[0];
    offset_[1] = offset[1];
}

void Display::SetClearColor(float r, float g, float b) {
    clearColour[0] = ToByte(r);
    clearColour[1] = ToByte(g);
    clearColour[2] = ToByte(b);
}

void Display::GetClearColor(float* r, float* g, float* b) {
    *r = static_cast<float>(clearColour[0]) / 255.0f;
    *g = static_cast<float>(clearColour[1]) / 255.0f;
    *b = static_cast<float>(clearColour[2]) / 255.0f;
}

void Display::ComputeAspectSize(uint32_t* width, uint32_t* height, bool fromWidth) {
    if (fromWidth) {
        *height = static_cast<uint32_t>(static_cast<float>(*width) * kTallRatio);
    } else {
        *width = static_cast<uint32_t>(static_cast<float>(*height) * kWideRatio);
    }
    if (*width >= kLargestWidth || *height >= kLargestHeight) return;
    const int64_t sum = static_cast<int64_t>(*width) + *height;
    int64_t best = kSnapStartDistance;
    for (const Size& size : kStandardSizes) {
        const int64_t distance = std::llabs(static_cast<int64_t>(size.width) + size.height - sum);
        if (distance < best) {
            best = distance;
            *width = size.width;
            *height = size.height;
        }
    }
}

PictureRect FitPicture(uint32_t targetWidth, uint32_t targetHeight) {
    const auto w = static_cast<float>(targetWidth);
    const auto h = static_cast<float>(targetHeight);
    if (w * kTallRatio > h) {
        const auto fitted = static_cast<float>(static_cast<uint32_t>(h * 16.0f / 9.0f));
        return {static_cast<float>((targetWidth - static_cast<uint32_t>(fitted)) / 2), 0.0f, fitted, h};
    }
    const auto fitted = static_cast<float>(static_cast<uint32_t>(w * kTallRatio));
    return {0.0f, static_cast<float>((targetHeight - static_cast<uint32_t>(fitted)) / 2), w, fitted};
}

void TargetToPicture(float x, float y, uint32_t targetWidth, uint32_t targetHeight, float out[2]) {
    out[0] = 0.0f;
    out[1] = 0.0f;
    if (targetWidth == 0 || targetHeight == 0) return;
    const PictureRect picture = FitPicture(targetWidth, targetHeight);
    if (picture.width <= 0.0f || picture.height <= 0.0f) return;
    out[0] = (x - picture.x) / picture.width;
    out[1] = (y - picture.y) / picture.height;
}

WindowFit FitWindowClient(uint32_t clientWidth, uint32_t clientHeight, uint32_t monitorWidth, uint32_t monitorHeight) {
    WindowFit fit;
    const bool landscape = clientHeight <= clientWidth;
    if (landscape) {
        fit.width = clientWidth;
        fit.height = static_cast<uint32_t>(static_cast<float>(clientWidth) * kTallRatio);
    } else {
        fit.width = static_cast<uint32_t>(static_cast<float>(clientHeight) * 16.0f / 9.0f);
        fit.height = clientHeight;
    }
    if (monitorWidth == 0 || monitorHeight == 0) {
        monitorWidth = kLargestWidth;
        monitorHeight = kLargestHeight;
    }
    if (fit.width < kSmallestWidth || fit.height < kSmallestHeight) {
        return {kSmallestWidth, kSmallestHeight, 0, 0};
    }
    if (landscape && monitorHeight < fit.height) {
        fit.height = monitorHeight;
        fit.width = static_cast<uint32_t>(static_cast<float>(fit.height) * 16.0f / 9.0f);
        fit.offsetX = (static_cast<int32_t>(clientWidth) - static_cast<int32_t>(fit.width)) / 2;
    } else if (!landscape && monitorWidth < fit.width) {
        fit.width = monitorWidth;
        fit.height = static_cast<uint32_t>(static_cast<float>(fit.width) * kTallRatio);
        fit.offsetY = (static_cast<int32_t>(clientHeight) - static_cast<int32_t>(fit.height)) / 2;
    }
    return fit;
}
