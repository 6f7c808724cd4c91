#pragma once
#include <cstdint>
#include <string>

namespace rk::game {

// What the error viewer asks of the program: the message an error code shows.
class ErrorViewerListener {
public:
    // Puts the message of `code` into `text`; `second`, when given and not `text`, receives
    // the same message.
    virtual void GetErrorMessage(int32_t code, std::string* text, std::string* second) const = 0;

protected:
    ~ErrorViewerListener() = default;
};

}  // namespace rk::game
