#include "src/ui/mainmenu/common_input.h"

#include "src/system/input.h"
#include "src/system/win/input_win.h"

#include <bit>

namespace app::ui {
namespace {
// Before the input layer starts (and in tools without one) every button reads as up.
bool Ready() { return Input::IsInitialized(); }
}  // namespace

void CommonInput::ClearAllPlayerStates() {
    if (Ready()) Input::ClearAllPlayerStates();
}

void CommonInput::ClearPlayerState(uint32_t player) {
    if (Ready()) Input::ClearPlayerState(player);
}

bool CommonInput::IsHold(uint32_t player, uint32_t mask) { return (GetHold(player) & mask) != 0; }

bool CommonInput::IsPressed(uint32_t player, uint32_t mask) { return (GetTrigger(player) & mask) != 0; }

bool CommonInput::IsRepeated(uint32_t player, uint32_t mask) { return (GetRepeat(player) & mask) != 0; }

int32_t CommonInput::GetPointerX() { return Ready() ? Input::GetPointerX() : 0; }

int32_t CommonInput::GetPointerY() { return Ready() ? Input::GetPointerY() : 0; }

void CommonInput::GetPointerPosition(float out[2]) {
    out[0] = 0.0f;
    out[1] = 0.0f;
    if (Ready()) Input::GetPointerPosition(&out[0], &out[1]);
}

uint32_t CommonInput::GetHold(uint32_t player) { return Ready() ? Input::GetHold(player) : 0u; }

uint32_t CommonInput::GetRepeat(uint32_t player) { return Ready() ? Input::GetRepeat(player) : 0u; }

uint32_t CommonInput::GetTrigger(uint32_t player) { return Ready() ? Input::GetTrigger(player) : 0u; }

bool CommonInput::IsMouseActive() { return Ready() && Input::IsMouseActive(); }

bool CommonInput::IsKeyPressed(uint32_t key) {
    const Input::InputPf* input = Input::InputPf::GetPlatformInstance();
    return input != nullptr && input->IsKeyPressed(key);
}

uint32_t CommonInput::GetArrowPressCount(uint32_t player) {
    return static_cast<uint32_t>(std::popcount(GetHold(player) & Input::button::kDirections));
}

}  // namespace app::ui
