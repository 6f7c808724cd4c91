#include "engine/resource/uri/uri.h"

#include "engine/core/string/temp_string.h"

namespace rk::fnd {

uint32_t GetSchemeLength(const char* text) {
    if (text == nullptr) {
        return 0;
    }
    const char* colon = std::strchr(text, ':');
    if (colon == nullptr || colon - text < 2) {
        return 0;
    }
    return static_cast<uint32_t>(colon - text) + 1;
}

bool Uri::GetScheme(qel::ut::BasicString* output) const {
    if (output == nullptr) {
        return false;
    }
    output->Clear();
    return output->Assign(text_.GetCString(), GetSchemeLength(text_.GetCString()));
}

bool Uri::GetPath(qel::ut::BasicString* output) const {
    if (output == nullptr) {
        return false;
    }
    output->Clear();
    return output->Assign(text_.GetCString() + GetSchemeLength(text_.GetCString()));
}

bool Uri::SetScheme(const char* scheme) {
    if (scheme == nullptr) {
        return true;
    }
    ut::TempString path;
    if (!GetPath(&path)) {
        return false;
    }
    // Built aside so that a failure leaves the URI as it was.
    ut::TempString text(scheme);
    return text.GetLength() == std::strlen(scheme) && text.Append(path.GetCString()) &&
           text_.Assign(text.GetCString(), text.GetLength());
}

bool Uri::SetPath(const char* path) {
    if (path == nullptr) {
        return true;
    }
    ut::TempString text(text_.GetCString(), GetSchemeLength(text_.GetCString()));
    return text.GetLength() == GetSchemeLength(text_.GetCString()) && text.Append(path) &&
           text_.Assign(text.GetCString(), text.GetLength());
}

}  // namespace rk::fnd
