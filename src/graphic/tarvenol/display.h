#pragma once
#include <cstdint>

// The legacy 2D layer assumes a 16:9 picture: a display is the 16:9 viewport letterboxed
// into whatever size the window or render target has, with the legacy camera numbers that
// go with it.
class Display_if {
public:
    virtual ~Display_if() = default;
    virtual void SetSizeAndFit(uint32_t width, uint32_t height, uint32_t fitWidth, uint32_t fitHeight) = 0;
    [[nodiscard]] virtual uint32_t GetX() const = 0;
    [[nodiscard]] virtual uint32_t GetY() const = 0;
    [[nodiscard]] virtual uint32_t GetWidth() const = 0;
    [[nodiscard]] virtual uint32_t GetHeight() const = 0;
    [[nodiscard]] virtual const float* GetOffset() const = 0;
};

class Display final : public Display_if {
public:
    static constexpr float kNear = 10.0f;
    static constexpr float kFar = 1000.0f;

    Display(uint32_t id, uint32_t width, uint32_t height);

    void SetSizeAndFit(uint32_t width, uint32_t height, uint32_t fitWidth, uint32_t fitHeight) override;
    // Letterboxes a 16:9 picture into w x h and scales the result into this display's size;
    // 0 for either means this display's own viewport size.
    void Fit(uint32_t w, uint32_t h);

    [[nodiscard]] uint32_t GetId() const { return id_; }
    [[nodiscard]] uint32_t GetX() const override { return x_; }
    [[nodiscard]] uint32_t GetY() const override { return y_; }
    [[nodiscard]] uint32_t GetWidth() const override { return width_; }
    [[nodiscard]] uint32_t GetHeight() const override { return height_; }
    void SetX(uint32_t x) { x_ = x; }
    void SetY(uint32_t y) { y_ = y; }
    [[nodiscard]] float GetFieldOfView() const { return fieldOfView_; }
    [[nodiscard]] float GetAspect() const { return aspect_; }
    [[nodiscard]] float GetNear() const { return near_; }
    [[nodiscard]] float GetFar() const { return far_; }
    [[nodiscard]] float GetEyeDistance() const { return eyeDistance_; }
    void ClearFlag() { flag_ = 0; }
    void SetOffset(const float offset[2]);
    [[nodiscard]] const float* GetOffset() const override { return offset_; }
    void SetMode(uint32_t mode) { mode_ = mode; }
    [[nodiscard]] uint32_t GetMode() const { return mode_; }

    // Only kept and handed back: the frame's clear colour is the screen colour.
    static void SetClearColor(float r, float g, float b);
    static void GetClearColor(float* r, float* g, float* b);

    // A 16:9 size from a width (or from a height), snapped below 1,920 x 1,080 to the
    // nearest of the standard sizes.
    static void ComputeAspectSize(uint32_t* width, uint32_t* height, bool fromWidth);

private:
    uint32_t id_;
    uint32_t x_ = 0;
    uint32_t y_ = 0;
    uint32_t width_;
    uint32_t height_;
    float fieldOfView_ = 0.0f;
    float aspect_ = 0.0f;
    float near_ = kNear;
    float far_ = kFar;
    float eyeDistance_ = 0.0f;
    float offset_[2] = {};
    uint8_t flag_ = 0;
    uint32_t mode_ = 1;
};

// The legacy screens' pointer is a point of this virtual picture (origin top left), the
// 16:9 picture letterboxed into the window.
inline constexpr float kVirtualPictureWidth = 1920.0f;
inline constexpr float kVirtualPictureHeight = 1080.0f;

// Where the 16:9 picture sits in a target of this size: as large as the target allows,
// centred, with bars where the proportions differ (the letterbox Display::Fit makes).
struct PictureRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};
[[nodiscard]] PictureRect FitPicture(uint32_t targetWidth, uint32_t targetHeight);
// A point of the target (pixels) in the picture's own 0-to-1 coordinates; on the bars the
// values leave that range. A target without a size gives (0, 0).
void TargetToPicture(float x, float y, uint32_t targetWidth, uint32_t targetHeight, float out[2]);

// The window size and place a resize settles on: the client area kept at 16:9, never below
// 800 x 450 and never taller (or wider) than the monitor.
struct WindowFit {
    uint32_t width = 0;
    uint32_t height = 0;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
};
[[nodiscard]] WindowFit FitWindowClient(uint32_t clientWidth, uint32_t clientHeight, uint32_t monitorWidth,
                                        uint32_t monitorHeight);
