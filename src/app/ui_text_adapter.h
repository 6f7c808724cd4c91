#pragma once
#include <string>
#include <string_view>

#include "src/system/system_tables.h"

namespace app {

// Feeds the UI text database into the legacy layer's text lookups: texts are found in the
// current language, their variables are rewritten through the database's global variables
// and their inline tags are dropped.
class UiTextAdapter final : public UiTextSource {
public:
    bool FindText(std::string_view key, std::u16string* out) override;
    void MakePlain(std::u16string_view text, std::u16string* out) override;
};

// Whether the UI text named key exists and is not empty (the presence keys' check).
[[nodiscard]] bool HasUiText(const char* key);

// Registers one adapter with the lookups for as long as it lives.
class ScopedUiTextAdapter {
public:
    ScopedUiTextAdapter() { SetUiTextSource(&adapter_); }
    ~ScopedUiTextAdapter() {
        if (GetUiTextSource() == &adapter_) SetUiTextSource(nullptr);
    }
    ScopedUiTextAdapter(const ScopedUiTextAdapter&) = delete;
    ScopedUiTextAdapter& operator=(const ScopedUiTextAdapter&) = delete;

private:
    UiTextAdapter adapter_;
};

}  // namespace app
