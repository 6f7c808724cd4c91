#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

// Reading the game data's YAML sources. Every failure names the file, the line and the
// reason, so that a person can fix the source from the build's output alone.
namespace game_data {

struct SourceError {
    std::string file;
    int32_t line = 0;  // 1-based; 0 when the failure has no place in the file
    std::string reason;

    [[nodiscard]] std::string ToString() const;
};

// One loaded source file: its path and its root node.
class SourceFile {
public:
    // False with the parser's own place and reason when the file cannot be read or parsed.
    [[nodiscard]] bool Load(const std::string& path, SourceError* error);
    // For tests: the text as if it came from `path`.
    [[nodiscard]] bool Parse(const std::string& path, const std::string& text, SourceError* error);

    [[nodiscard]] const std::string& GetPath() const { return path_; }
    // The text as it was read, for sources that are made of it more than once.
    [[nodiscard]] const std::string& GetText() const { return text_; }
    [[nodiscard]] const YAML::Node& GetRoot() const { return root_; }

private:
    std::string path_;
    std::string text_;
    YAML::Node root_;
};

// Reads values out of one file's nodes. The first failure is kept; later reads on a failed
// reader return their fallbacks, so a converter checks `Failed()` once at the end.
class SourceReader {
public:
    explicit SourceReader(const SourceFile& file) : file_(file) {}

    [[nodiscard]] bool Failed() const { return error_.has_value(); }
    [[nodiscard]] const SourceError& GetError() const { return *error_; }
    // Records a failure at the node's line (the first one wins).
    void Fail(const YAML::Node& at, const std::string& reason);

    // A member that must be there: a failure when it is missing or of the wrong kind.
    [[nodiscard]] YAML::Node Member(const YAML::Node& map, const char* key);
    [[nodiscard]] std::string String(const YAML::Node& map, const char* key);
    [[nodiscard]] std::string StringOr(const YAML::Node& map, const char* key, const std::string& fallback);
    [[nodiscard]] double Number(const YAML::Node& map, const char* key);
    [[nodiscard]] double NumberOr(const YAML::Node& map, const char* key, double fallback);
    [[nodiscard]] int64_t Integer(const YAML::Node& map, const char* key, int64_t low, int64_t high);
    [[nodiscard]] int64_t IntegerOr(const YAML::Node& map, const char* key, int64_t low, int64_t high,
                                    int64_t fallback);
    [[nodiscard]] bool BoolOr(const YAML::Node& map, const char* key, bool fallback);
    // A sequence of exactly `count` numbers ([x, y]).
    [[nodiscard]] std::vector<double> Numbers(const YAML::Node& map, const char* key, size_t count);
    [[nodiscard]] std::vector<double> NumbersOr(const YAML::Node& map, const char* key, std::vector<double> fallback);
    // The value itself as a number or string.
    [[nodiscard]] double AsNumber(const YAML::Node& node);
    [[nodiscard]] std::string AsString(const YAML::Node& node);
    // A sequence member (a failure when present but not a sequence; empty when missing).
    [[nodiscard]] YAML::Node SequenceOr(const YAML::Node& map, const char* key);
    // Every key of a mapping must be one of `allowed`: a misspelt key is a failure rather
    // than a setting that silently does nothing.
    void OnlyKeys(const YAML::Node& map, std::initializer_list<const char*> allowed);

    [[nodiscard]] const SourceFile& GetFile() const { return file_; }

private:
    const SourceFile& file_;
    std::optional<SourceError> error_;
};

}  // namespace game_data
