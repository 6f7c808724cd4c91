#include "src/graphic/draw_list.h"

#include <cmath>

#include "src/graphic/graphic.h"
#include "src/graphic/tarvenol/display.h"
#include "src/graphic/tarvenol/render_bridge.h"
#include "src/system/loading_driver.h"

namespace {

constexpr float kEpsilon = 1.1920929e-7f;
constexpr float kFadeSteps = 16.0f;
constexpr float kOverlayAlphaPerStep = 0.0625f;
// The overlay covers the 1,920-wide virtual screen and as much again on either side.
constexpr float kOverlayLeft = -960.0f;
constexpr float kOverlayWidth = 3840.0f;
constexpr float kOverlayHeight = 1080.0f;
constexpr uint8_t kStateScreen0 = 1;
constexpr uint8_t kStateScreen1 = 2;

DrawList::Obj* listHeads[DrawList::kPriorityCount] = {};
float priorityDepths[DrawList::kPriorityCount] = {};

struct DualScreenState {
    bool swap = false;
    uint8_t current = 0;
    uint8_t requested = 0;
    float offset[2] = {};
} dualScreen;

float brightness[2] = {};

bool listsRendered = true;
bool listsKept = false;

}  // namespace

namespace DrawList {

Obj::Obj(TaskBase* owner, uint8_t screen) : TaskBase::WorkClass(owner), screen_(screen) {
    if (Tarvenol::RenderBridge* bridge = Tarvenol::GetRenderBridge()) {
        renderable_ = bridge->CreateRenderable(this, &Obj::RenderThunk, priority_);
    }
}

Obj::~Obj() {
    Unregister();
    Tarvenol::RenderBridge* bridge = Tarvenol::GetRenderBridge();
    if (renderable_ != nullptr && bridge != nullptr) bridge->ReleaseRenderable(renderable_);
    renderable_ = nullptr;
}

void Obj::Exec() {
    if (listsRendered) {
        Register();
    } else {
        // The default work's Exec: the object is never run again.
        TaskBase::Work::Exec();
    }
}

void Obj::RenderThunk(void* owner, void* context) { static_cast<Obj*>(owner)->Render(context); }

void Obj::SetVisible(bool visible) {
    if (visible) {
        flags_ &= static_cast<uint8_t>(~kFlagHidden);
    } else {
        flags_ |= kFlagHidden;
    }
}

void Obj::Render(void* context) {
    if (IsHidden()) return;
    Graphic* graphic = Graphic::GetInstance();
    if (graphic == nullptr) return;
    graphic->BeginBatch(context);
    Draw(context);
    graphic->EndBatch();
}

void Obj::Register() {
    // Registering twice before the lists are cleared would link the object to itself.
    if (state_ != 0) Unregister();
    const uint8_t priority = priority_ < kPriorityCount ? priority_ : kPriorityCount - 1;
    next_ = listHeads[priority];
    previous_ = nullptr;
    if (next_ != nullptr) next_->previous_ = this;
    listHeads[priority] = this;
    state_ = screen_ == 1 ? kStateScreen1 : kStateScreen0;
}

void Obj::Unregister() {
    if (state_ == 0) return;
    const uint8_t priority = priority_ < kPriorityCount ? priority_ : kPriorityCount - 1;
    if (previous_ != nullptr) {
        previous_->next_ = next_;
    } else if (listHeads[priority] == this) {
        listHeads[priority] = next_;
    }
    if (next_ != nullptr) next_->previous_ = previous_;
    // Read as unregistered from now on: a scene player does not render, and a new priority
    // does not put the object back on a list.
    state_ = 0;
    next_ = nullptr;
    previous_ = nullptr;
}

void Obj::SetPriority(uint8_t priority) {
    if (priority == priority_) return;
    // A registered object moves to the list of its new priority, so that a later
    // Unregister finds it.
    const bool registered = state_ != 0;
    if (registered) Unregister();
    priority_ = priority;
    if (registered) Register();
    Tarvenol::RenderBridge* bridge = Tarvenol::GetRenderBridge();
    if (renderable_ != nullptr && bridge != nullptr) bridge->SetRenderableOrder(renderable_, priority);
}

void ClearLists() {
    if (listsKept) return;
    for (Obj*& head : listHeads) {
        for (Obj* obj = head; obj != nullptr; obj = obj->next_) obj->state_ = 0;
        head = nullptr;
    }
}

void SetListsRendered(bool rendered) { listsRendered = rendered; }

void KeepLists(bool kept) { listsKept = kept; }

void ClearDepths() {
    for (float& depth : priorityDepths) depth = 0.0f;
}

void Clear() {
    ClearLists();
    ClearDepths();
}

Obj* GetListHead(uint8_t priority) { return priority < kPriorityCount ? listHeads[priority] : nullptr; }

float GetPriorityDepth(uint8_t priority) { return priority < kPriorityCount ? priorityDepths[priority] : 0.0f; }

void SetPriorityDepthRange(uint32_t first, uint32_t last, float depth) {
    if (last > kPriorityCount) last = kPriorityCount;
    for (uint32_t p = first; p < last; ++p) priorityDepths[p] = depth;
}

void InitPriorityDepths(float base) {
    priorityDepths[0] = 0.0f;
    SetPriorityDepthRange(1, 21, base);
    SetPriorityDepthRange(21, 41, base + 5.0f);
    SetPriorityDepthRange(41, 81, base + 10.0f);
    SetPriorityDepthRange(81, 121, base + 40.0f);
    SetPriorityDepthRange(121, kPriorityCount, base + 50.0f);
}

void RenderScreen(uint8_t screen, void* context) {
    Graphic* graphic = Graphic::GetInstance();
    if (graphic == nullptr) return;
    graphic->SetMainDisplay(screen, 1);
    DualScreen::RequestScreen(screen);
    graphic->BeginBatch(context);
    ScreenFade::Draw(screen);
    graphic->EndBatch();
    if (screen == 0) LoadingDriver::Draw();
}

}  // namespace DrawList

void DualScreen::Reset() { dualScreen = DualScreenState{}; }
void DualScreen::SetCurrentScreen(uint8_t screen) { dualScreen.current = screen; }
uint8_t DualScreen::GetCurrentScreen() { return dualScreen.current; }
uint8_t DualScreen::GetOtherScreen() { return static_cast<uint8_t>(1 - dualScreen.current); }
uint8_t DualScreen::GetDisplayedScreen() { return dualScreen.swap ? 1 : dualScreen.current; }
bool DualScreen::IsEnabled() { return dualScreen.swap; }
bool DualScreen::IsSwappedFrom(uint8_t screen) { return dualScreen.swap && screen != dualScreen.current; }
bool DualScreen::IsRequestCurrent() { return !dualScreen.swap || dualScreen.requested == dualScreen.current; }
const float* DualScreen::GetScreenOffset() { return dualScreen.offset; }

void DualScreen::RequestScreen(uint8_t screen) {
    dualScreen.requested = screen;
    if (!dualScreen.swap || screen == dualScreen.current) return;
    if (Graphic* graphic = Graphic::GetInstance()) graphic->SetScreenOffset(dualScreen.offset[0], dualScreen.offset[1]);
}

uint32_t GetScreenCount() { return 1; }

bool ScreenFade::StepToBlack(uint8_t screen, uint16_t frames) {
    (void)screen;
    if (frames == 0) {
        brightness[0] = kBlack;
        return true;
    }
    brightness[0] -= kFadeSteps / static_cast<float>(frames);
    if (brightness[0] > kBlack) return false;
    brightness[0] = kBlack;
    return true;
}

bool ScreenFade::StepToWhite(uint8_t screen, uint16_t frames) {
    (void)screen;
    if (frames == 0) {
        brightness[0] = kWhite;
        return true;
    }
    brightness[0] += kFadeSteps / static_cast<float>(frames);
    if (brightness[0] < kWhite) return false;
    brightness[0] = kWhite;
    return true;
}

bool ScreenFade::StepToNormal(uint8_t screen, uint16_t frames) {
    (void)screen;
    if (frames == 0) {
        brightness[0] = 0.0f;
    } else {
        const float step = kFadeSteps / static_cast<float>(frames);
        if (brightness[0] > 0.0f) {
            brightness[0] = std::fmax(brightness[0] - step, 0.0f);
        } else if (brightness[0] < 0.0f) {
            brightness[0] = std::fmin(brightness[0] + step, 0.0f);
        }
    }
    return std::fabs(brightness[0]) <= kEpsilon;
}

void ScreenFade::SetBrightness(uint8_t screen, float value) {
    (void)screen;
    brightness[0] = value;
}

float ScreenFade::GetBrightness(uint8_t screen) { return brightness[screen < 2 ? screen : 0]; }

void ScreenFade::SetFadeColor(uint8_t screen, uint16_t rgb555) {
    (void)screen;
    Tarvenol::RenderBridge* bridge = Tarvenol::GetRenderBridge();
    if (bridge == nullptr) return;
    const float colour[4] = {static_cast<float>(rgb555 & 0x1F) / 31.0f,
                             static_cast<float>((rgb555 >> 5) & 0x1F) / 31.0f,
                             static_cast<float>((rgb555 >> 10) & 0x1F) / 31.0f, 1.0f};
    bridge->SetScreenColor(colour);
}

void ScreenFade::Draw(uint8_t screen) {
    (void)screen;
    Graphic* graphic = Graphic::GetInstance();
    const float b = brightness[0];
    if (graphic == nullptr || std::fabs(b) <= kEpsilon) return;
    if (b > 0.0f) {
        graphic->SetAlpha(b * kOverlayAlphaPerStep);
        graphic->SetColor(1.0f, 1.0f, 1.0f);
    } else {
        graphic->SetAlpha(b * -kOverlayAlphaPerStep);
        graphic->SetColor(0.0f, 0.0f, 0.0f);
    }
    graphic->PushMatrix();
    graphic->SetBlendMode(1);
    graphic->LoadIdentity();
    graphic->BindTexture(nullptr);
    const Display* display = graphic->GetCurrentDisplay();
    const float* offset = display != nullptr ? display->GetOffset() : nullptr;
    const float ox = offset != nullptr ? offset[0] : 0.0f;
    const float oy = offset != nullptr ? offset[1] : 0.0f;
    graphic->DrawRect(-ox + kOverlayLeft, -oy, 0.0f, kOverlayWidth, kOverlayHeight);
    graphic->PopMatrix(1);
}

void DrawParam::Reset() {
    flags = 0;
    type = 0;
    strength = 10;
    scale = 1.0f;
    value = 1.0f;
    for (float& component : components) component = 1.0f;
    texture = nullptr;
}

void DrawParam::ToRenderState(ColorFilterValues* out, const DrawParam& param) {
    *out = ColorFilterValues{};
    if ((param.flags & kFlagOn) == 0 || param.type == 0) return;
    static constexpr float kRows[3][6] = {{1, 0, 0, 1, 0, 0}, {0, 1, 0, 1, 0, 0}, {0, 0, 1, 1, 0, 0}};
    const uint32_t row = param.type <= 3 ? param.type - 1 : 0;
    for (uint32_t i = 0; i < 6; ++i) out->channelRow[i] = kRows[row][i];
    const int32_t level = param.strength < 0 ? 0 : (param.strength > 10 ? 10 : param.strength);
    const float levelFactor = level == 0 ? 0.0f : 0.28f + 0.08f * static_cast<float>(level - 1);
    out->strength = levelFactor * param.scale;
    out->channelRow[3] = out->strength;
    if (param.texture == nullptr) return;
    out->texture = param.texture;
    out->value = (param.flags & kFlagValue) != 0 ? param.value : 0.0f;
    for (uint32_t i = 0; i < 4; ++i) {
        out->components[i] = (param.flags & (1u << (kFirstComponentFlag + i))) != 0 ? param.components[i] : 0.0f;
    }
}
