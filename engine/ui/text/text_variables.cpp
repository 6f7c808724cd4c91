#include "engine/ui/text/text_variables.h"

#include <algorithm>

#include "engine/text/text_utility.h"
#include "engine/ui/text/text_app_module.h"

namespace rk::ui {

const char16_t* NextAfterTag(const char16_t* tag) { return tag + 1 + GetTagPayloadLength(*tag); }

TextCursor::TextCursor(const char16_t* text, size_t length, bool visitTags)
    : position_(text), end_(text != nullptr ? text + length : nullptr), visitTags_(visitTags) {
    if (position_ == nullptr || position_ >= end_) {
        position_ = nullptr;
        return;
    }
    if (!visitTags_) {
        SkipTags();
    }
}

void TextCursor::Step(const char16_t* to) {
    // Compared as distances: a payload length past the end must not form a pointer there.
    position_ = to != nullptr && to < end_ ? to : nullptr;
}

void TextCursor::SkipTags() {
    while (position_ != nullptr && IsTextTag(*position_)) {
        const size_t room = static_cast<size_t>(end_ - position_);
        Step(1 + GetTagPayloadLength(*position_) < room ? position_ + 1 + GetTagPayloadLength(*position_) : nullptr);
    }
}

void TextCursor::Next() {
    if (position_ == nullptr) {
        return;
    }
    const size_t room = static_cast<size_t>(end_ - position_);
    const size_t size = IsTextTag(*position_) && visitTags_ ? 1 + GetTagPayloadLength(*position_) : 1;
    Step(size < room ? position_ + size : nullptr);
    if (!visitTags_) {
        SkipTags();
    }
}

void TextVariableSource::Expand(std::u16string_view text, std::u16string* out) { ExpandAt(text, out, 0); }

void TextVariableSource::ExpandAt(std::u16string_view text, std::u16string* out, int32_t depth) {
    const char16_t* end = text.data() + text.size();
    for (TextCursor cursor(text.data(), text.size(), true); !cursor.AtEnd(); cursor.Next()) {
        const char16_t* at = cursor.Position();
        if (!IsTextTag(*at)) {
            out->push_back(*at);
            continue;
        }
        const size_t length = std::min<size_t>(GetTagPayloadLength(*at), static_cast<size_t>(end - at - 1));
        if (GetTagKind(*at) != kTagVariable) {
            out->append(at, at + 1 + length);
            continue;
        }
        std::string name;
        for (size_t i = 0; i < length; ++i) {
            name.push_back(static_cast<char>(at[1 + i] & 0xFF));
        }
        TextVariableSource* holder = Find(name);
        std::u16string value;
        if (holder != nullptr && depth + 1 < kMaxExpandDepth && holder->GetValue(name, &value)) {
            ExpandAt(value, out, depth + 1);
        }
    }
}

void TextVariableSource::ExpandKey(std::string_view key, std::u16string* out) {
    if (const TextEntry* entry = FindTextProject(key)) {
        Expand(entry->text, out);
    }
}

TextVariables::Variable& TextVariables::Obtain(std::string_view name) { return variables_[std::string(name)]; }

void TextVariables::SetKey(std::string_view name, std::string_view key) {
    Variable& variable = Obtain(name);
    variable.isKey = true;
    variable.key = key;
}

void TextVariables::SetUtf8Text(std::string_view name, const char* text) {
    Variable& variable = Obtain(name);
    variable.isKey = false;
    variable.text.clear();
    font::Utf16Text decoded;
    if (font::DecodeTextAs(text, font::kEncodingUtf8, &decoded) && decoded.size() > 1) {
        variable.text.assign(decoded.begin(), decoded.end() - 1);
    }
}

void TextVariables::SetText(std::string_view name, std::u16string_view text) {
    Variable& variable = Obtain(name);
    variable.isKey = false;
    variable.text = text;
}

void TextVariables::Remove(std::string_view name) { variables_.erase(std::string(name)); }

void TextVariables::Clear() { variables_.clear(); }

TextVariableSource* TextVariables::Find(std::string_view name) {
    return variables_.count(std::string(name)) != 0 ? this : nullptr;
}

bool TextVariables::GetValue(std::string_view name, std::u16string* out) {
    const auto found = variables_.find(std::string(name));
    if (found == variables_.end()) {
        return false;
    }
    if (!found->second.isKey) {
        *out = found->second.text;
        return true;
    }
    const TextEntry* entry = FindTextProject(found->second.key);
    if (entry == nullptr || entry->text.empty()) {
        return false;
    }
    *out = std::u16string(entry->text);
    return true;
}

void TextVariableChain::Remove(const TextVariableSource* source) {
    const auto found = std::find_if(members_.begin(), members_.end(), [source](const auto& m) { return m.get() == source; });
    if (found != members_.end()) {
        members_.erase(found);
    }
}

TextVariableSource* TextVariableChain::Find(std::string_view name) {
    for (const auto& member : members_) {
        if (TextVariableSource* holder = member->Find(name)) {
            return holder;
        }
    }
    return nullptr;
}

bool TextVariableChain::GetValue(std::string_view name, std::u16string* out) {
    TextVariableSource* holder = Find(name);
    return holder != nullptr && holder->GetValue(name, out);
}

}  // namespace rk::ui
