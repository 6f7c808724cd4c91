#pragma once
#include <cstdint>

#include "src/system/app_message.h"

namespace app::ui {

// The out-game widgets' messages, each carrying one value.
template <uint32_t Id, typename T>
class OutgameValueMessage final : public app::fnd::AppMessage {
public:
    static constexpr uint32_t kId = Id;
    explicit OutgameValueMessage(T v) : app::fnd::AppMessage(Id), value(v) {}
    [[nodiscard]] rk::fnd::MessageAsyncHandler* Clone(qel::fnd::IAllocator* allocator) const override {
        return rk::fnd::CloneMessage(*this, allocator);
    }
    T value;
};

using MsgObjReturnTellButtonWasTouched = OutgameValueMessage<8535, int32_t>;
using MsgObjReturnSetEnableInput = OutgameValueMessage<8536, bool>;
using MsgObjReturnSetVisible = OutgameValueMessage<8537, bool>;
using MsgObjReturnPlayAnim = OutgameValueMessage<8538, bool>;
using MsgObjReturnPlayOffAnim = OutgameValueMessage<8539, int32_t>;
using MsgObjReturnChangePriority = OutgameValueMessage<8540, int32_t>;
using MsgObjReturnResetPriority = OutgameValueMessage<8541, int32_t>;
// The footer's messages.
struct FooterLabelChange {
    int32_t label;
    bool deviceFollow;
};
using MsgFooterChangeTextLabel = OutgameValueMessage<8359, FooterLabelChange>;
using MsgFooterSetTouchEnabled = OutgameValueMessage<8360, bool>;
using MsgFooterShowWhiteBox = OutgameValueMessage<8517, bool>;
// An object that takes the footer's tapped buttons before the input layer does.
class ObjFooterTouchListener {
public:
    // True when the object handled the button; otherwise the footer presses its key.
    virtual bool OnFooterButton(uint32_t button) = 0;

protected:
    ~ObjFooterTouchListener() = default;
};
// on 1: the listener becomes the footer's receiver; on 0: it stops being it.
struct FooterTouchListenerChange {
    uint8_t on;
    ObjFooterTouchListener* listener;
};
using MsgSetFooterTouchListener = OutgameValueMessage<8361, FooterTouchListenerChange>;
// A press that began in a pop-up: the owner must not take it as its own.
using MsgSetTouchState = OutgameValueMessage<8543, int32_t>;

}  // namespace app::ui
