#include <SDL.h>

#include "platform/window/display_backend.h"
#include "platform/window/virtual_key.h"

// Turns the display system's events into window messages, the way a desktop window system
// reports them: placement and focus at once, input through the queue.
namespace platform::window::detail {
namespace {

struct TranslationState {
    bool leftAltDown = false;
    bool rightAltDown = false;
    Point pointer;  // the last pointer position seen, in client coordinates
};

TranslationState g_translation;

struct ScancodeKey {
    uint32_t scancode;
    uint32_t virtualKey;
    uint32_t stateKey;  // 0: the same as virtualKey
};

// Keys whose virtual key is not a letter or digit. The punctuation keys go by position.
constexpr ScancodeKey kScancodeKeys[] = {
    {SDL_SCANCODE_RETURN, vk::kReturn, 0},
    {SDL_SCANCODE_ESCAPE, vk::kEscape, 0},
    {SDL_SCANCODE_BACKSPACE, vk::kBack, 0},
    {SDL_SCANCODE_TAB, vk::kTab, 0},
    {SDL_SCANCODE_SPACE, vk::kSpace, 0},
    {SDL_SCANCODE_MINUS, vk::kOemMinus, 0},
    {SDL_SCANCODE_EQUALS, vk::kOem7, 0},
    {SDL_SCANCODE_LEFTBRACKET, vk::kOem3, 0},
    {SDL_SCANCODE_RIGHTBRACKET, vk::kOem4, 0},
    {SDL_SCANCODE_BACKSLASH, vk::kOem5, 0},
    {SDL_SCANCODE_NONUSHASH, vk::kOem6, 0},
    {SDL_SCANCODE_SEMICOLON, vk::kOemPlus, 0},
    {SDL_SCANCODE_APOSTROPHE, vk::kOem1, 0},
    {SDL_SCANCODE_GRAVE, vk::kKanji, 0},
    {SDL_SCANCODE_COMMA, vk::kOemComma, 0},
    {SDL_SCANCODE_PERIOD, vk::kOemPeriod, 0},
    {SDL_SCANCODE_SLASH, vk::kOem2, 0},
    {SDL_SCANCODE_CAPSLOCK, vk::kCapital, 0},
    {SDL_SCANCODE_SCROLLLOCK, vk::kScroll, 0},
    {SDL_SCANCODE_PAUSE, vk::kPause, 0},
    {SDL_SCANCODE_INSERT, vk::kInsert, 0},
    {SDL_SCANCODE_HOME, vk::kHome, 0},
    {SDL_SCANCODE_PAGEUP, vk::kPrior, 0},
    {SDL_SCANCODE_DELETE, vk::kDelete, 0},
    {SDL_SCANCODE_END, vk::kEnd, 0},
    {SDL_SCANCODE_PAGEDOWN, vk::kNext, 0},
    {SDL_SCANCODE_RIGHT, vk::kRight, 0},
    {SDL_SCANCODE_LEFT, vk::kLeft, 0},
    {SDL_SCANCODE_DOWN, vk::kDown, 0},
    {SDL_SCANCODE_UP, vk::kUp, 0},
    {SDL_SCANCODE_NUMLOCKCLEAR, vk::kNumLock, 0},
    {SDL_SCANCODE_KP_DIVIDE, vk::kDivide, 0},
    {SDL_SCANCODE_KP_MULTIPLY, vk::kMultiply, 0},
    {SDL_SCANCODE_KP_MINUS, vk::kSubtract, 0},
    {SDL_SCANCODE_KP_PLUS, vk::kAdd, 0},
    {SDL_SCANCODE_KP_ENTER, vk::kReturn, 0},
    {SDL_SCANCODE_KP_0, vk::kNumpad0, 0},
    {SDL_SCANCODE_KP_PERIOD, vk::kDecimal, 0},
    {SDL_SCANCODE_INTERNATIONAL2, vk::kKana, 0},
    {SDL_SCANCODE_INTERNATIONAL3, vk::kOem5, 0},
    {SDL_SCANCODE_INTERNATIONAL4, vk::kConvert, 0},
    {SDL_SCANCODE_INTERNATIONAL5, vk::kNonConvert, 0},
    {SDL_SCANCODE_LCTRL, vk::kControl, vk::kLeftControl},
    {SDL_SCANCODE_LSHIFT, vk::kShift, vk::kLeftShift},
    {SDL_SCANCODE_LALT, vk::kMenu, vk::kLeftMenu},
    {SDL_SCANCODE_LGUI, vk::kLeftWindows, 0},
    {SDL_SCANCODE_RCTRL, vk::kControl, vk::kRightControl},
    {SDL_SCANCODE_RSHIFT, vk::kShift, vk::kRightShift},
    {SDL_SCANCODE_RALT, vk::kMenu, vk::kRightMenu},
    {SDL_SCANCODE_RGUI, vk::kRightWindows, 0},
};

const ScancodeKey* FindKey(uint32_t scancode) {
    for (const ScancodeKey& key : kScancodeKeys) {
        if (key.scancode == scancode) {
            return &key;
        }
    }
    return nullptr;
}

WindowObject* EventWindow(uint32_t windowId) {
    WindowObject* window = FindWindowBySdlId(windowId);
    return window != nullptr ? window : GetFocusWindow();
}

void TranslateWindowEvent(const SDL_WindowEvent& event) {
    WindowObject* window = FindWindowBySdlId(event.windowID);
    if (window == nullptr) {
        return;
    }
    Rect client;
    switch (event.event) {
        case SDL_WINDOWEVENT_MOVED:
            client = GetDesktopClientRect(window);
            ApplyClientRect(window, {event.data1, event.data2, event.data1 + client.Width(),
                                     event.data2 + client.Height()});
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            client = GetDesktopClientRect(window);
            ApplyClientRect(window, {client.left, client.top, client.left + event.data1,
                                     client.top + event.data2});
            break;
        case SDL_WINDOWEVENT_MINIMIZED: ApplyMinimized(window, true); break;
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED: ApplyMinimized(window, false); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: ApplyFocus(window); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (GetFocusWindow() == window) {
                ApplyFocus(nullptr);
            }
            break;
        case SDL_WINDOWEVENT_CLOSE: QueueMessage(window, MessageId::kClose, 0, 0); break;
        default: break;
    }
}

void NoteAlt(uint32_t scancode, bool down) {
    if (scancode == SDL_SCANCODE_LALT) {
        g_translation.leftAltDown = down;
    } else if (scancode == SDL_SCANCODE_RALT) {
        g_translation.rightAltDown = down;
    }
}

uint8_t ControlCharacter(uint32_t scancode) {
    switch (scancode) {
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return 0x0D;
        case SDL_SCANCODE_BACKSPACE: return 0x08;
        case SDL_SCANCODE_TAB: return 0x09;
        case SDL_SCANCODE_ESCAPE: return 0x1B;
        default: return 0;
    }
}

void TranslateKeyEvent(const SDL_KeyboardEvent& event) {
    WindowObject* window = EventWindow(event.windowID);
    if (window == nullptr) {
        return;
    }
    const uint32_t scancode = static_cast<uint32_t>(event.keysym.scancode);
    const bool down = event.type == SDL_KEYDOWN;
    NoteAlt(scancode, down);
    const uint32_t virtualKey = ScancodeToVirtualKey(scancode);
    const bool altHeld = g_translation.leftAltDown || g_translation.rightAltDown ||
                         (event.keysym.mod & KMOD_ALT) != 0;
    const bool isAlt = virtualKey == vk::kMenu;
    // Alt itself, keys pressed while Alt is held, and F10 are system keys.
    const bool system = isAlt || virtualKey == vk::kF10 || altHeld;
    MessageId id = down ? MessageId::kKeyDown : MessageId::kKeyUp;
    if (system) {
        id = down ? MessageId::kSysKeyDown : MessageId::kSysKeyUp;
    }
    QueueMessage(window, id, virtualKey, MakeLParam(0, static_cast<int32_t>(scancode)));
    const uint8_t character = ControlCharacter(scancode);
    if (down && character != 0 && !altHeld) {
        QueueMessage(window, MessageId::kChar, character, 0);
    }
}

void TranslateTextEvent(const SDL_TextInputEvent& event) {
    WindowObject* window = EventWindow(event.windowID);
    if (window == nullptr || g_translation.leftAltDown || g_translation.rightAltDown) {
        return;
    }
    for (const char* c = event.text; *c != '\0'; ++c) {
        QueueMessage(window, MessageId::kChar, static_cast<uint8_t>(*c), 0);
    }
}

void TranslateMotion(const SDL_MouseMotionEvent& event) {
    WindowObject* window = EventWindow(event.windowID);
    if (window == nullptr) {
        return;
    }
    g_translation.pointer = {event.x, event.y};
    const int64_t position = MakeLParam(event.x, event.y);
    SendMessage(window, MessageId::kSetCursor, 0,
                MakeLParam(static_cast<int32_t>(kHitClient),
                           static_cast<int32_t>(MessageId::kMouseMove)));
    QueueMessage(window, MessageId::kMouseMove, 0, position);
}

void TranslateButton(const SDL_MouseButtonEvent& event) {
    WindowObject* window = EventWindow(event.windowID);
    if (window == nullptr) {
        return;
    }
    g_translation.pointer = {event.x, event.y};
    const bool down = event.type == SDL_MOUSEBUTTONDOWN;
    const int64_t position = MakeLParam(event.x, event.y);
    switch (event.button) {
        case SDL_BUTTON_LEFT: {
            const bool doubleClick =
                down && event.clicks >= 2 && (GetClassStyle(window) & kClassDoubleClicks) != 0;
            const MessageId id = !down         ? MessageId::kLButtonUp
                                 : doubleClick ? MessageId::kLButtonDoubleClick
                                               : MessageId::kLButtonDown;
            QueueMessage(window, id, 0, position);
            break;
        }
        case SDL_BUTTON_RIGHT:
            QueueMessage(window, down ? MessageId::kRButtonDown : MessageId::kRButtonUp, 0,
                         position);
            break;
        case SDL_BUTTON_MIDDLE:
            QueueMessage(window, down ? MessageId::kMButtonDown : MessageId::kMButtonUp, 0,
                         position);
            break;
        default: {
            // Extra buttons are numbered from 1 after the three usual ones.
            const uint32_t extra = static_cast<uint32_t>(event.button) - SDL_BUTTON_MIDDLE - 1;
            if (event.button > SDL_BUTTON_MIDDLE && extra >= 1 && extra <= 5) {
                QueueMessage(window, down ? MessageId::kXButtonDown : MessageId::kXButtonUp,
                             static_cast<uint64_t>(extra) << 16, position);
            }
            break;
        }
    }
}

void TranslateWheel(const SDL_MouseWheelEvent& event) {
    WindowObject* window = EventWindow(event.windowID);
    if (window == nullptr || event.y == 0) {
        return;
    }
    int32_t notches = event.y;
    if (event.direction == SDL_MOUSEWHEEL_FLIPPED) {
        notches = -notches;
    }
    const int32_t delta = notches * kWheelDelta;
    QueueMessage(window, MessageId::kMouseWheel,
                 static_cast<uint64_t>(static_cast<uint16_t>(delta)) << 16,
                 MakeLParam(g_translation.pointer.x, g_translation.pointer.y));
}

struct Broadcast {
    MessageId id;
    uint64_t wParam;
    int64_t lParam;
};

void BroadcastTo(WindowObject* window, void* context) {
    const auto* b = static_cast<const Broadcast*>(context);
    QueueMessage(window, b->id, b->wParam, b->lParam);
}

void Broadcast(MessageId id, uint64_t wParam, int64_t lParam) {
    struct Broadcast message{id, wParam, lParam};
    ForEachWindow(&BroadcastTo, &message);
}

}  // namespace

uint32_t ScancodeToVirtualKey(uint32_t scancode) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        return 'A' + (scancode - SDL_SCANCODE_A);
    }
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
        return '1' + (scancode - SDL_SCANCODE_1);
    }
    if (scancode == SDL_SCANCODE_0) {
        return '0';
    }
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
        return vk::kF1 + (scancode - SDL_SCANCODE_F1);
    }
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9) {
        return vk::kNumpad0 + 1 + (scancode - SDL_SCANCODE_KP_1);
    }
    const ScancodeKey* key = FindKey(scancode);
    return key != nullptr ? key->virtualKey : 0;
}

uint32_t ScancodeToStateKey(uint32_t scancode) {
    const ScancodeKey* key = FindKey(scancode);
    if (key != nullptr && key->stateKey != 0) {
        return key->stateKey;
    }
    return ScancodeToVirtualKey(scancode);
}

void ResetTranslation() { g_translation = {}; }

void TranslateSdlEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_WINDOWEVENT: TranslateWindowEvent(event.window); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: TranslateKeyEvent(event.key); break;
        case SDL_TEXTINPUT: TranslateTextEvent(event.text); break;
        case SDL_MOUSEMOTION: TranslateMotion(event.motion); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: TranslateButton(event.button); break;
        case SDL_MOUSEWHEEL: TranslateWheel(event.wheel); break;
        case SDL_JOYDEVICEADDED:
        case SDL_CONTROLLERDEVICEADDED: Broadcast(MessageId::kDeviceChange, kDeviceArrival, 1); break;
        case SDL_JOYDEVICEREMOVED:
        case SDL_CONTROLLERDEVICEREMOVED:
            Broadcast(MessageId::kDeviceChange, kDeviceRemoveComplete, 1);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            Broadcast(MessageId::kPowerBroadcast, kPowerQuerySuspend, 0);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            Broadcast(MessageId::kPowerBroadcast, kPowerResumeSuspend, 0);
            break;
        case SDL_QUIT: Broadcast(MessageId::kClose, 0, 0); break;
        default: break;
    }
}

}  // namespace platform::window::detail
