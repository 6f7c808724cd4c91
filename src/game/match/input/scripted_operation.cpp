#include "src/game/match/input/scripted_operation.h"

#include <algorithm>
#include <charconv>

#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/operate/operation_byte.h"

namespace Gumo::Input {
namespace {

// Longest run a stream token may ask for: the longest play time a match counts.
constexpr uint64_t kMaxRunLength = 21602340;

bool ParseNumber(std::string_view token, uint64_t* value) {
    int base = 10;
    if (token.size() > 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X')) {
        token.remove_prefix(2);
        base = 16;
    }
    if (token.empty()) return false;
    const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), *value, base);
    return ec == std::errc() && end == token.data() + token.size();
}

bool ParseByte(std::string_view token, uint8_t* byte, std::string* why) {
    uint64_t value = 0;
    if (!ParseNumber(token, &value) || value > 255) {
        *why = "\"" + std::string(token) + "\" is not a byte 0..255";
        return false;
    }
    if (value == Operate::kNoOperationMarker) {
        *why = "240 is the relay's no-operation marker, not an operation";
        return false;
    }
    *byte = static_cast<uint8_t>(value);
    return true;
}

bool ParseFrame(std::string_view token, uint32_t* frame, std::string* why) {
    uint64_t value = 0;
    if (!ParseNumber(token, &value) || value > 0xFFFFFFFFu) {
        *why = "\"" + std::string(token) + "\" is not a frame number";
        return false;
    }
    *frame = static_cast<uint32_t>(value);
    return true;
}

std::string_view Trim(std::string_view s) {
    const size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const size_t last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// Splits off the next whitespace-separated token.
std::string_view NextToken(std::string_view* rest) {
    *rest = Trim(*rest);
    const size_t end = rest->find_first_of(" \t");
    const std::string_view token = rest->substr(0, end);
    *rest = end == std::string_view::npos ? std::string_view{} : rest->substr(end);
    return token;
}

bool ParseFrameLine(std::string_view line, OperationScript* out, std::string* why) {
    std::string_view rest = line;
    const std::string_view range = NextToken(&rest);
    const std::string_view byteToken = NextToken(&rest);
    if (byteToken.empty() || !Trim(rest).empty()) {
        *why = "expected \"<frame> <byte>\" or \"<first>-<last> <byte>\"";
        return false;
    }
    OperationScript::Run run;
    const size_t dash = range.find('-');
    if (!ParseFrame(range.substr(0, dash), &run.first, why)) return false;
    run.last = run.first;
    if (dash != std::string_view::npos && !ParseFrame(range.substr(dash + 1), &run.last, why)) return false;
    if (run.last < run.first) {
        *why = "the range ends before it starts";
        return false;
    }
    if (!ParseByte(byteToken, &run.byte, why)) return false;
    out->runs.push_back(run);
    return true;
}

bool ParseStreamLine(std::string_view line, OperationScript* out, std::string* why) {
    std::string_view rest = line;
    for (std::string_view token = NextToken(&rest); !token.empty(); token = NextToken(&rest)) {
        const size_t star = token.find('*');
        OperationScript::Run run;
        if (!ParseByte(token.substr(0, star), &run.byte, why)) return false;
        uint64_t count = 1;
        if (star != std::string_view::npos) {
            if (!ParseNumber(token.substr(star + 1), &count) || count == 0 || count > kMaxRunLength) {
                *why = "\"" + std::string(token) + "\" has no repeat count 1.." + std::to_string(kMaxRunLength);
                return false;
            }
        }
        run.last = static_cast<uint32_t>(count);
        if (!out->runs.empty() && out->runs.back().byte == run.byte &&
            uint64_t{out->runs.back().last} + count <= 0xFFFFFFFFu) {
            out->runs.back().last += run.last;
        } else {
            out->runs.push_back(run);
        }
    }
    return true;
}

}  // namespace

OperationScript OperationScript::FromStream(std::span<const uint8_t> bytes) {
    OperationScript script;
    script.mode = Mode::Stream;
    for (const uint8_t byte : bytes) {
        if (!script.runs.empty() && script.runs.back().byte == byte) {
            ++script.runs.back().last;
        } else {
            script.runs.push_back({0, 1, byte});
        }
    }
    return script;
}

bool ParseOperationScript(std::string_view text, OperationScript* out, std::string* error) {
    OperationScript script;
    bool sawContent = false;
    uint32_t lineNumber = 0;
    std::string why;
    while (!text.empty()) {
        ++lineNumber;
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        line = Trim(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        bool ok = true;
        if (!sawContent && (line == "frames" || line == "stream")) {
            script.mode = line == "frames" ? OperationScript::Mode::Frames : OperationScript::Mode::Stream;
        } else if (script.mode == OperationScript::Mode::Frames) {
            ok = ParseFrameLine(line, &script, &why);
        } else {
            ok = ParseStreamLine(line, &script, &why);
        }
        sawContent = true;
        if (!ok) {
            if (error) *error = "line " + std::to_string(lineNumber) + ": " + why;
            return false;
        }
    }
    if (script.mode == OperationScript::Mode::Frames) {
        std::stable_sort(script.runs.begin(), script.runs.end(),
                         [](const OperationScript::Run& a, const OperationScript::Run& b) { return a.first < b.first; });
        for (size_t i = 1; i < script.runs.size(); ++i) {
            if (script.runs[i].first <= script.runs[i - 1].last) {
                if (error) *error = "frame " + std::to_string(script.runs[i].first) + " is given twice";
                return false;
            }
        }
    }
    if (out) *out = std::move(script);
    return true;
}

ScriptedOperation::ScriptedOperation(OperationScript script) : script_(std::move(script)) {}

uint8_t ScriptedOperation::GetOperation() {
    ++handedOut_;
    if (script_.mode == OperationScript::Mode::Stream) return NextStreamByte();
    return ByteOfFrame(player_ ? player_->GetFrameCount() : handedOut_ - 1);
}

uint8_t ScriptedOperation::ByteOfFrame(uint32_t frame) const {
    const auto& runs = script_.runs;
    auto it = std::upper_bound(runs.begin(), runs.end(), frame,
                               [](uint32_t f, const OperationScript::Run& run) { return f < run.first; });
    if (it == runs.begin()) return 0;
    --it;
    return frame <= it->last ? it->byte : 0;
}

uint8_t ScriptedOperation::NextStreamByte() {
    while (run_ < script_.runs.size() && used_ >= script_.runs[run_].last) {
        ++run_;
        used_ = 0;
    }
    if (run_ >= script_.runs.size()) return 0;
    ++used_;
    return script_.runs[run_].byte;
}

}  // namespace Gumo::Input
