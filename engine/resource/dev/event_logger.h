#pragma once
#include <cstdint>
#include <functional>

namespace rk::fnd {

// The engine's event log: named text fields of one event, handed to a sink (a developer
// tool or a telemetry writer) while the logger is enabled. Without a sink nothing happens.
class EventLogger {
public:
    struct Field {
        const char* name;
        const char* value;
    };
    using Sink = std::function<void(const Field* fields, uint32_t count, uint32_t type)>;

    void SetSink(Sink sink) { sink_ = std::move(sink); }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    [[nodiscard]] bool IsEnabled() const { return enabled_; }

    void Send(const Field* fields, uint32_t count, uint32_t type) const {
        if (enabled_ && sink_) sink_(fields, count, type);
    }

private:
    Sink sink_;
    bool enabled_ = false;
};

}  // namespace rk::fnd
