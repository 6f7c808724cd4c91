#include "tools/shader_chunk/reflection_json.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

namespace tools::chunk {

namespace {

// Just enough JSON for the reflection: objects, arrays, strings, numbers and literals.
struct JsonValue {
    enum class Kind { kNull, kNumber, kString, kArray, kObject } kind = Kind::kNull;
    double number = 0;
    std::string text;
    std::vector<JsonValue> items;
    // An object's members, each with its name in `key` (a pair of name and value cannot
    // hold the still incomplete type).
    std::vector<JsonValue> members;
    std::string key;

    [[nodiscard]] const JsonValue* Find(const std::string& key) const {
        for (const auto& member : members) {
            if (member.key == key) return &member;
        }
        return nullptr;
    }
    [[nodiscard]] uint32_t NumberOr(const std::string& key, uint32_t fallback) const {
        const JsonValue* value = Find(key);
        return value != nullptr && value->kind == Kind::kNumber ? static_cast<uint32_t>(value->number) : fallback;
    }
    [[nodiscard]] std::string TextOf(const std::string& key) const {
        const JsonValue* value = Find(key);
        return value != nullptr && value->kind == Kind::kString ? value->text : std::string();
    }
};

class JsonParser {
public:
    explicit JsonParser(const std::string& text) : text_(text) {}

    bool Parse(JsonValue* out) {
        if (!Value(out, 0)) return false;
        SkipSpace();
        return position_ == text_.size();
    }

private:
    static constexpr int kMaxDepth = 64;

    void SkipSpace() {
        while (position_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[position_])) != 0) {
            ++position_;
        }
    }
    bool Take(char c) {
        SkipSpace();
        if (position_ < text_.size() && text_[position_] == c) {
            ++position_;
            return true;
        }
        return false;
    }
    bool String(std::string* out) {
        if (!Take('"')) return false;
        while (position_ < text_.size() && text_[position_] != '"') {
            char c = text_[position_++];
            if (c == '\\') {
                if (position_ >= text_.size()) return false;
                c = text_[position_++];
                if (c == 'n') c = '\n';
                if (c == 't') c = '\t';
            }
            out->push_back(c);
        }
        return Take('"');
    }
    bool Value(JsonValue* out, int depth) {
        if (depth > kMaxDepth) return false;
        SkipSpace();
        if (position_ >= text_.size()) return false;
        const char c = text_[position_];
        if (c == '{') {
            ++position_;
            out->kind = JsonValue::Kind::kObject;
            if (Take('}')) return true;
            do {
                JsonValue member;
                if (!String(&member.key) || !Take(':') || !Value(&member, depth + 1)) return false;
                out->members.push_back(std::move(member));
            } while (Take(','));
            return Take('}');
        }
        if (c == '[') {
            ++position_;
            out->kind = JsonValue::Kind::kArray;
            if (Take(']')) return true;
            do {
                out->items.emplace_back();
                if (!Value(&out->items.back(), depth + 1)) return false;
            } while (Take(','));
            return Take(']');
        }
        if (c == '"') {
            out->kind = JsonValue::Kind::kString;
            return String(&out->text);
        }
        if (c == '-' || std::isdigit(static_cast<unsigned char>(c)) != 0) {
            char* end = nullptr;
            out->kind = JsonValue::Kind::kNumber;
            out->number = std::strtod(text_.c_str() + position_, &end);
            position_ = static_cast<size_t>(end - text_.c_str());
            return true;
        }
        for (const char* literal : {"true", "false", "null"}) {
            const std::string word(literal);
            if (text_.compare(position_, word.size(), word) == 0) {
                position_ += word.size();
                out->kind = word == "true" ? JsonValue::Kind::kNumber : JsonValue::Kind::kNull;
                out->number = word == "true" ? 1 : 0;
                return true;
            }
        }
        return false;
    }

    const std::string& text_;
    size_t position_ = 0;
};

constexpr uint32_t kGroupTexture = 0;
constexpr uint32_t kGroupSampler = 1;
constexpr uint32_t kGroupBuffer = 2;
constexpr uint32_t kGroupConstants = 3;
constexpr uint32_t kGroupVectors = 5;
constexpr uint32_t kGroupBooleans = 6;
constexpr uint32_t kKindTexture = 0;
constexpr uint32_t kKindSampler = 9;
constexpr uint32_t kKindBuffer = 10;
constexpr uint32_t kKindConstants = 11;
constexpr uint32_t kKindVectors = 13;
constexpr uint32_t kKindBoolean = 14;

bool IsIntegerType(const std::string& type) { return type == "int" || type == "uint" || type == "bool"; }

uint32_t Shifted(uint32_t binding, uint32_t shift) { return binding >= shift ? binding - shift : binding; }

void AddResources(const JsonValue& root, const char* key, uint32_t group, uint32_t kind, uint32_t shift,
                  ShaderReflection* out) {
    const JsonValue* list = root.Find(key);
    if (list == nullptr) return;
    for (const JsonValue& item : list->items) {
        ShaderReflectionEntry entry;
        entry.group = group;
        entry.kind = kind;
        entry.reg = Shifted(item.NumberOr("binding", 0), shift);
        entry.name = item.TextOf("name");
        out->push_back(entry);
    }
}

// A buffer's members with their sizes: up to the next member, the last up to the block's end.
void AddBufferMembers(const JsonValue& types, const JsonValue& buffer, uint32_t reg, ShaderReflection* out) {
    const JsonValue* type = types.Find(buffer.TextOf("type"));
    const JsonValue* members = type != nullptr ? type->Find("members") : nullptr;
    if (members == nullptr) return;
    const uint32_t blockSize = buffer.NumberOr("block_size", 0);
    std::vector<const JsonValue*> sorted;
    for (const JsonValue& member : members->items) sorted.push_back(&member);
    std::stable_sort(sorted.begin(), sorted.end(), [](const JsonValue* a, const JsonValue* b) {
        return a->NumberOr("offset", 0) < b->NumberOr("offset", 0);
    });
    for (size_t i = 0; i < sorted.size(); ++i) {
        const uint32_t offset = sorted[i]->NumberOr("offset", 0);
        const uint32_t end = i + 1 < sorted.size() ? sorted[i + 1]->NumberOr("offset", 0) : blockSize;
        ShaderReflectionEntry entry;
        entry.set = reg;
        entry.reg = reg;
        entry.offset = offset;
        entry.size = end > offset ? end - offset : 0;
        entry.name = sorted[i]->TextOf("name");
        if (IsIntegerType(sorted[i]->TextOf("type"))) {
            entry.group = kGroupBooleans;
            entry.kind = kKindBoolean;
            out->push_back(entry);
            continue;
        }
        // A float member is reachable as either kind of float4 array.
        entry.group = kGroupConstants;
        entry.kind = kKindConstants;
        out->push_back(entry);
        entry.group = kGroupVectors;
        entry.kind = kKindVectors;
        out->push_back(entry);
    }
}

}  // namespace

bool ReadReflectionJson(const std::string& text, uint32_t bufferShift, uint32_t unitShift, ShaderReflection* out,
                        std::string* error) {
    JsonValue root;
    if (!JsonParser(text).Parse(&root) || root.kind != JsonValue::Kind::kObject) {
        *error = "the reflection is not JSON";
        return false;
    }
    AddResources(root, "separate_images", kGroupTexture, kKindTexture, unitShift, out);
    AddResources(root, "separate_samplers", kGroupSampler, kKindSampler, unitShift, out);
    const JsonValue* buffers = root.Find("ubos");
    const JsonValue* types = root.Find("types");
    if (buffers != nullptr) {
        for (const JsonValue& buffer : buffers->items) {
            ShaderReflectionEntry entry;
            entry.group = kGroupBuffer;
            entry.kind = kKindBuffer;
            entry.reg = Shifted(buffer.NumberOr("binding", 0), bufferShift);
            entry.size = buffer.NumberOr("block_size", 0);
            entry.name = buffer.TextOf("name");
            out->push_back(entry);
            if (types != nullptr) AddBufferMembers(*types, buffer, entry.reg, out);
        }
    }
    return true;
}

}  // namespace tools::chunk
