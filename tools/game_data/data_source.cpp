#include "tools/game_data/data_source.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace game_data {
namespace {

int32_t LineOf(const YAML::Node& node) {
    const YAML::Mark mark = node.Mark();
    return mark.is_null() ? 0 : mark.line + 1;
}

bool ParseNumber(const std::string& text, double* value) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const double parsed = std::strtod(text.c_str(), &end);
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(parsed)) return false;
    *value = parsed;
    return true;
}

}  // namespace

std::string SourceError::ToString() const {
    std::string text = file;
    if (line > 0) text += ":" + std::to_string(line);
    return text + ": " + reason;
}

bool SourceFile::Load(const std::string& path, SourceError* error) {
    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
        *error = SourceError{path, 0, "cannot be read"};
        return false;
    }
    std::stringstream text;
    text << stream.rdbuf();
    return Parse(path, text.str(), error);
}

bool SourceFile::Parse(const std::string& path, const std::string& text, SourceError* error) {
    path_ = path;
    text_ = text;
    try {
        root_ = YAML::Load(text);
    } catch (const YAML::Exception& failure) {
        *error = SourceError{path, failure.mark.is_null() ? 0 : failure.mark.line + 1, failure.msg};
        return false;
    }
    if (!root_.IsMap()) {
        *error = SourceError{path, 1, "the file must hold a mapping of keys to values"};
        return false;
    }
    return true;
}

void SourceReader::Fail(const YAML::Node& at, const std::string& reason) {
    if (!error_) error_ = SourceError{file_.GetPath(), LineOf(at), reason};
}

YAML::Node SourceReader::Member(const YAML::Node& map, const char* key) {
    if (Failed()) return {};
    if (!map.IsMap()) {
        Fail(map, std::string("expected a mapping holding \"") + key + "\"");
        return {};
    }
    YAML::Node value = map[key];
    if (!value.IsDefined() || value.IsNull()) {
        Fail(map, std::string("\"") + key + "\" is missing");
        return {};
    }
    return value;
}

std::string SourceReader::AsString(const YAML::Node& node) {
    if (Failed()) return {};
    if (!node.IsScalar()) {
        Fail(node, "expected a text");
        return {};
    }
    return node.Scalar();
}

double SourceReader::AsNumber(const YAML::Node& node) {
    if (Failed()) return 0;
    double value = 0;
    if (!node.IsScalar() || !ParseNumber(node.Scalar(), &value)) {
        Fail(node, "expected a number");
        return 0;
    }
    return value;
}

std::string SourceReader::String(const YAML::Node& map, const char* key) {
    const YAML::Node value = Member(map, key);
    return Failed() ? std::string() : AsString(value);
}

std::string SourceReader::StringOr(const YAML::Node& map, const char* key, const std::string& fallback) {
    if (Failed() || !map.IsMap() || !map[key].IsDefined()) return fallback;
    return AsString(map[key]);
}

double SourceReader::Number(const YAML::Node& map, const char* key) {
    const YAML::Node value = Member(map, key);
    return Failed() ? 0 : AsNumber(value);
}

double SourceReader::NumberOr(const YAML::Node& map, const char* key, double fallback) {
    if (Failed() || !map.IsMap() || !map[key].IsDefined()) return fallback;
    return AsNumber(map[key]);
}

int64_t SourceReader::Integer(const YAML::Node& map, const char* key, int64_t low, int64_t high) {
    const YAML::Node value = Member(map, key);
    if (Failed()) return low;
    const double number = AsNumber(value);
    if (Failed()) return low;
    if (number != std::floor(number) || number < static_cast<double>(low) || number > static_cast<double>(high)) {
        Fail(value, std::string("\"") + key + "\" must be a whole number from " + std::to_string(low) + " to " +
                        std::to_string(high));
        return low;
    }
    return static_cast<int64_t>(number);
}

int64_t SourceReader::IntegerOr(const YAML::Node& map, const char* key, int64_t low, int64_t high,
                                int64_t fallback) {
    if (Failed() || !map.IsMap() || !map[key].IsDefined()) return fallback;
    return Integer(map, key, low, high);
}

bool SourceReader::BoolOr(const YAML::Node& map, const char* key, bool fallback) {
    if (Failed() || !map.IsMap() || !map[key].IsDefined()) return fallback;
    const YAML::Node value = map[key];
    const std::string text = AsString(value);
    if (text == "true" || text == "yes") return true;
    if (text == "false" || text == "no") return false;
    Fail(value, std::string("\"") + key + "\" must be true or false");
    return fallback;
}

std::vector<double> SourceReader::Numbers(const YAML::Node& map, const char* key, size_t count) {
    const YAML::Node value = Member(map, key);
    if (Failed()) return std::vector<double>(count, 0.0);
    if (!value.IsSequence() || value.size() != count) {
        Fail(value, std::string("\"") + key + "\" must be a list of " + std::to_string(count) + " numbers");
        return std::vector<double>(count, 0.0);
    }
    std::vector<double> numbers;
    for (const YAML::Node& item : value) numbers.push_back(AsNumber(item));
    return numbers;
}

std::vector<double> SourceReader::NumbersOr(const YAML::Node& map, const char* key, std::vector<double> fallback) {
    if (Failed() || !map.IsMap() || !map[key].IsDefined()) return fallback;
    return Numbers(map, key, fallback.size());
}

YAML::Node SourceReader::SequenceOr(const YAML::Node& map, const char* key) {
    if (Failed() || !map.IsMap() || !map[key].IsDefined()) return YAML::Node(YAML::NodeType::Sequence);
    const YAML::Node value = map[key];
    if (!value.IsSequence()) {
        Fail(value, std::string("\"") + key + "\" must be a list");
        return YAML::Node(YAML::NodeType::Sequence);
    }
    return value;
}

void SourceReader::OnlyKeys(const YAML::Node& map, std::initializer_list<const char*> allowed) {
    if (Failed() || !map.IsMap()) return;
    for (const auto& pair : map) {
        const std::string key = pair.first.Scalar();
        bool known = false;
        for (const char* name : allowed) known = known || key == name;
        if (!known) {
            Fail(pair.first, "unknown key \"" + key + "\"");
            return;
        }
    }
}

}  // namespace game_data
