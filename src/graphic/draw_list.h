#pragma once
#include <cstdint>

#include "src/system/task_base.h"

// The legacy draw objects: works of the task tree that register every frame and draw
// themselves, through the immediate graphic, when the engine renders its HUD group. Draw
// order is the order of priorities (0 first), newest first among equal ones.
namespace DrawList {

inline constexpr uint32_t kPriorityCount = 128;
// The engine's "HUD Renderable" group.
inline constexpr uint8_t kHudRenderableGroup = 7;

// The list-membership base every draw object carries.
class ListObj {};

void ClearLists();

class Obj : public TaskBase::WorkClass, public ListObj {
public:
    static constexpr uint8_t kFlagHidden = 1u << 0;
    static constexpr uint8_t kDefaultPriority = 1;

    Obj(TaskBase* owner, uint8_t screen);
    ~Obj() override;

    // Registers the object for this frame, in a run whose lists are rendered.
    void Exec() override;
    virtual void SetVisible(bool visible);
    // The derived class draws itself here, with the graphic's batch target set.
    virtual void Draw(void* context) = 0;
    virtual void Render(void* context);

    void Register();
    void Unregister();
    void SetPriority(uint8_t priority);
    [[nodiscard]] uint8_t GetPriority() const { return priority_; }
    [[nodiscard]] uint8_t GetScreen() const { return screen_; }
    [[nodiscard]] uint8_t GetRegistrationState() const { return state_; }
    [[nodiscard]] bool IsHidden() const { return (flags_ & kFlagHidden) != 0; }
    [[nodiscard]] Obj* GetNext() const { return next_; }
    [[nodiscard]] void* GetRenderable() const { return renderable_; }

private:
    friend void ClearLists();
    static void RenderThunk(void* owner, void* context);

    uint8_t flags_ = 0;
    uint8_t priority_ = kDefaultPriority;
    uint8_t screen_;
    uint8_t state_ = 0;
    Obj* next_ = nullptr;
    // The object before it on its list (null at the head), so that leaving the list never
    // searches it: a run's set-up frames register every object again while it is still listed.
    Obj* previous_ = nullptr;
    void* renderable_ = nullptr;
};

void ClearLists();
// Whether the frames render the lists (the default). A run that never paints says so before
// its draw objects are made: their registrations would be read by nobody, and the frames'
// work passes stop visiting them instead.
void SetListsRendered(bool rendered);
// While kept, the lists stay as the last frame left them when they would be cleared: what
// stands still without running (a held match) is still drawn, layout players included, which
// draw only while on the lists. An object that goes still leaves them.
void KeepLists(bool kept);
void ClearDepths();
void Clear();
[[nodiscard]] Obj* GetListHead(uint8_t priority);
[[nodiscard]] float GetPriorityDepth(uint8_t priority);
void SetPriorityDepthRange(uint32_t first, uint32_t last, float depth);
void InitPriorityDepths(float base);
// The per-frame screen step, drawn from the frame's own renderable in the HUD group.
void RenderScreen(uint8_t screen, void* context);

}  // namespace DrawList

// Screen bookkeeping of a two-screen design; only one screen is ever shown.
class DualScreen {
public:
    static void Reset();
    static void SetCurrentScreen(uint8_t screen);
    [[nodiscard]] static uint8_t GetCurrentScreen();
    [[nodiscard]] static uint8_t GetOtherScreen();
    [[nodiscard]] static uint8_t GetDisplayedScreen();
    [[nodiscard]] static bool IsEnabled();
    [[nodiscard]] static bool IsSwappedFrom(uint8_t screen);
    [[nodiscard]] static bool IsRequestCurrent();
    [[nodiscard]] static const float* GetScreenOffset();
    static void RequestScreen(uint8_t screen);
};

[[nodiscard]] uint32_t GetScreenCount();

// White in the legacy layer's 15-bit colours (five bits a channel).
inline constexpr uint16_t kWhite555 = 0x7FFF;

// The full-screen brightness: -16 black, 0 normal, +16 white.
class ScreenFade {
public:
    static constexpr float kBlack = -16.0f;
    static constexpr float kWhite = 16.0f;

    static bool StepToBlack(uint8_t screen, uint16_t frames);
    static bool StepToWhite(uint8_t screen, uint16_t frames);
    static bool StepToNormal(uint8_t screen, uint16_t frames);
    static void SetBrightness(uint8_t screen, float value);
    [[nodiscard]] static float GetBrightness(uint8_t screen);
    // Hands the render bridge the screen colour of a 15-bit colour.
    static void SetFadeColor(uint8_t screen, uint16_t rgb555);
    static void Draw(uint8_t screen);
};

struct ColorFilterValues {
    float strength = 0.0f;
    float value = 0.0f;
    float components[4] = {};
    void* texture = nullptr;
    float channelRow[6] = {};
};

// The colour-accessibility filter as the options screen sets it.
struct DrawParam {
    static constexpr uint32_t kFlagOn = 1u << 0;
    static constexpr uint32_t kFlagValue = 1u << 1;
    static constexpr uint32_t kFirstComponentFlag = 4;

    void Reset();
    static void ToRenderState(ColorFilterValues* out, const DrawParam& param);

    uint32_t flags = 0;
    uint32_t type = 0;
    int32_t strength = 10;
    float scale = 1.0f;
    float value = 1.0f;
    float components[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    void* texture = nullptr;
};
