#pragma once
#include <cstdint>
#include <cstring>

namespace rk::fnd {
class Message;
}

namespace rk::game {

// An event of a tiny state machine: a number and an eight-byte payload.
struct TinyFsmEvent {
    static constexpr int32_t kExit = -4;
    static constexpr int32_t kEnter = -3;
    static constexpr int32_t kInitial = -2;
    static constexpr int32_t kParent = -1;
    static constexpr int32_t kUpdate = 0;
    static constexpr int32_t kUpdateLate = 1;     // second update in phase 0
    static constexpr int32_t kUpdatePhase1 = 2;
    static constexpr int32_t kUpdatePhase2 = 3;
    static constexpr int32_t kImmediatePhase0 = 4;  // 5 and 6 for phases 1 and 2
    static constexpr int32_t kMessage = 7;

    int32_t id = 0;
    union {
        float deltaTime;
        rk::fnd::Message* message;
        uint64_t raw;
    } payload{};

    [[nodiscard]] static TinyFsmEvent Make(int32_t id) {
        TinyFsmEvent event;
        event.id = id;
        return event;
    }
    [[nodiscard]] static TinyFsmEvent Update(int32_t id, float deltaTime) {
        TinyFsmEvent event = Make(id);
        event.payload.deltaTime = deltaTime;
        return event;
    }
    [[nodiscard]] static TinyFsmEvent ForMessage(rk::fnd::Message* message) {
        TinyFsmEvent event = Make(kMessage);
        event.payload.message = message;
        return event;
    }
};

// A state of a tiny state machine: a value naming the function that handles the state's
// events, or one of the answers Handled and Unhandled, or the top state. A handler answers
// an event with Handled, Unhandled, or (to a parent query) its parent state.
//
// A state bound to a member function keeps the member pointer; the machine calls it on the
// owner it is given, which has to be (or start with) an object of that class.
class TinyFsmState {
public:
    enum Kind : uint8_t { kNone = 0, kBound = 1, kUnhandled = 2, kHandled = 3, kTop = 4 };

    using Handler = TinyFsmState (*)(void* owner, const TinyFsmState& state, const TinyFsmEvent& event);

    TinyFsmState() = default;
    TinyFsmState(const TinyFsmState& other) { Copy(other); }
    TinyFsmState& operator=(const TinyFsmState& other) {
        Copy(other);
        return *this;
    }

    // A state handled by Owner::method.
    template <class Owner>
    [[nodiscard]] static TinyFsmState Bind(TinyFsmState (Owner::*method)(const TinyFsmEvent&)) {
        using Method = TinyFsmState (Owner::*)(const TinyFsmEvent&);
        static_assert(sizeof(Method) <= kBoundSize);
        TinyFsmState state;
        state.kind_ = kBound;
        state.handler_ = &CallBound<Owner>;
        std::memcpy(state.bound_, &method, sizeof(Method));
        return state;
    }
    [[nodiscard]] static TinyFsmState Handled() { return OfKind(kHandled); }
    [[nodiscard]] static TinyFsmState Unhandled() { return OfKind(kUnhandled); }
    // The state above every top-level state: it takes exit, enter and update, and has no
    // parent.
    [[nodiscard]] static TinyFsmState TopState();

    // Copies the handler and kind; the bound method only for a bound state.
    void Copy(const TinyFsmState& other);
    // Both kinds set and equal, and the same bound method (all top states are equal).
    [[nodiscard]] bool Equals(const TinyFsmState& other) const;
    [[nodiscard]] bool NotEquals(const TinyFsmState& other) const { return !Equals(other); }
    bool operator==(const TinyFsmState& other) const { return Equals(other); }
    void Clear() { *this = TinyFsmState(); }

    [[nodiscard]] bool IsHandled() const { return kind_ == kHandled; }
    [[nodiscard]] bool IsUnhandled() const { return kind_ == kUnhandled; }
    [[nodiscard]] bool IsValid() const { return kind_ != kNone; }
    [[nodiscard]] Kind GetKind() const { return kind_; }

    // The state's answer to the event; an empty state (kind 0) for a state without handler.
    [[nodiscard]] static TinyFsmState CallState(const TinyFsmState& state, void* owner, const TinyFsmEvent& event);

private:
    static constexpr uint32_t kBoundSize = 16;

    template <class Owner>
    static TinyFsmState CallBound(void* owner, const TinyFsmState& state, const TinyFsmEvent& event) {
        using Method = TinyFsmState (Owner::*)(const TinyFsmEvent&);
        Method method;
        std::memcpy(&method, state.bound_, sizeof(Method));
        return (static_cast<Owner*>(owner)->*method)(event);
    }
    [[nodiscard]] static TinyFsmState OfKind(Kind kind) {
        TinyFsmState state;
        state.kind_ = kind;
        return state;
    }

    alignas(8) unsigned char bound_[kBoundSize] = {};
    Handler handler_ = nullptr;
    Kind kind_ = kNone;
};

}  // namespace rk::game
