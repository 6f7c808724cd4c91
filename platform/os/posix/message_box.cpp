#include "platform/os/message_box.h"

#include <cstdio>
#include <mutex>

namespace platform::os {
namespace {

std::mutex& PresenterLock() {
    static std::mutex lock;
    return lock;
}

MessageBoxPresenter g_presenter;

}  // namespace

int32_t MessageBox(const char* text, const char* caption, uint32_t style) {
    MessageBoxPresenter presenter;
    {
        std::lock_guard lock(PresenterLock());
        presenter = g_presenter;
    }
    if (presenter.show != nullptr) {
        return presenter.show(presenter.user, text, caption, style);
    }
    std::fprintf(stderr, "%s: %s\n", caption != nullptr ? caption : "",
                 text != nullptr ? text : "");
    std::fflush(stderr);
    return kMessageBoxAnswerOk;
}

MessageBoxPresenter SetMessageBoxPresenter(MessageBoxPresenter presenter) {
    std::lock_guard lock(PresenterLock());
    const MessageBoxPresenter previous = g_presenter;
    g_presenter = presenter;
    return previous;
}

}  // namespace platform::os
