#pragma once
#include <cstdint>
#include <string>

#include "engine/framework/game/error_viewer_listener.h"
#include "engine/framework/game/game_service.h"
#include "engine/framework/game/game_service_class.h"

namespace rk::game {

// The service that shows errors: the program puts one listener behind it that gives the
// message of each error code.
class ErrorViewer final : public GameService {
public:
    [[nodiscard]] static const GameServiceClass* GetStaticClass();
    [[nodiscard]] static GameService* Create(qel::fnd::IAllocator* allocator) {
        return new (allocator) ErrorViewer(allocator);
    }

    explicit ErrorViewer(qel::fnd::IAllocator* allocator) : GameService(allocator) {}

    // The listener replaces any before it; it must stay until removed.
    void SetListener(const ErrorViewerListener* listener) { listener_ = listener; }
    // Only the listener that is set is removed.
    void RemoveListener(const ErrorViewerListener* listener) {
        if (listener_ == listener) listener_ = nullptr;
    }
    [[nodiscard]] const ErrorViewerListener* GetListener() const { return listener_; }

    // The message of `code` as the listener gives it; empty without a listener.
    void GetErrorMessage(int32_t code, std::string* text, std::string* second = nullptr) const {
        if (text == nullptr) return;
        if (listener_ != nullptr) {
            listener_->GetErrorMessage(code, text, second);
            return;
        }
        text->clear();
        if (second != nullptr && second != text) second->clear();
    }

private:
    const ErrorViewerListener* listener_ = nullptr;
};

inline constexpr GameServiceClass kErrorViewerClass{"ErrorViewer", &ErrorViewer::Create};

inline const GameServiceClass* ErrorViewer::GetStaticClass() { return &kErrorViewerClass; }

}  // namespace rk::game
