// Fuzz target of services.ini: any text is read as the services settings; a text that reads
// gives settings within their documented bounds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "src/app/online_services.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    app::OnlineServiceSettings settings;
    std::string error;
    if (app::ParseOnlineServiceSettings(text, &settings, &error)) {
        if (settings.hubTimeoutSeconds < 1 || settings.hubTimeoutSeconds > 600) __builtin_trap();
        if (!settings.scoreCheckKey.empty() && settings.scoreCheckKey.size() != 16) __builtin_trap();
    } else if (error.empty()) {
        __builtin_trap();  // a refused text is always told why
    }
    return 0;
}
