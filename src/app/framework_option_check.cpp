#include "src/app/framework_option_check.h"

#include <charconv>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "engine/core/memory/allocator.h"
#include "engine/framework/setup/framework_setup_info.h"

namespace app {
namespace {

// The check runs before the engine's memory is set up: the probe's option table takes its
// memory from the C heap.
class CHeapAllocator final : public qel::fnd::IAllocator {
public:
    void* Alloc(uint64_t size, int32_t alignment) override {
        void* block = nullptr;
        const size_t align = alignment > static_cast<int32_t>(sizeof(void*)) ? static_cast<size_t>(alignment) : sizeof(void*);
        return posix_memalign(&block, align, size) == 0 ? block : nullptr;
    }
    void Free(void* block) override { std::free(block); }
};

const rk::fnd::OptionRecord* FindLong(const rk::fnd::OptionParser& parser, std::string_view name) {
    for (const rk::fnd::OptionRecord& option : parser.GetOptions()) {
        if (name == option.name) return &option;
    }
    return nullptr;
}

const rk::fnd::OptionRecord* FindShort(const rk::fnd::OptionParser& parser, char shortChar) {
    for (const rk::fnd::OptionRecord& option : parser.GetOptions()) {
        if (option.shortChar != 0 && option.shortChar == static_cast<uint8_t>(shortChar)) return &option;
    }
    return nullptr;
}

constexpr const char kBootViewerFlag[] = "viewer_mode";
// The window's sides the GL host can make.
constexpr uint64_t kLargestWindowSide = 16384;
// The framework keeps the port map as a signed 32-bit number; a larger one would be cut to
// its largest value.
constexpr uint64_t kLargestPortMap = 0x7FFFFFFF;

// A number as the framework's parser reads it (0x hexadecimal, a leading 0 octal, else
// decimal), but whole: no sign, no blank, nothing after it, and at most `largest`.
bool ReadFrameworkNumber(std::string_view text, uint64_t largest, uint64_t* out) {
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    } else if (text.size() > 1 && text[0] == '0') {
        base = 8;
        text.remove_prefix(1);
    }
    if (text.empty()) return false;
    uint64_t value = 0;
    const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (code != std::errc() || end != text.data() + text.size() || value > largest) return false;
    *out = value;
    return true;
}

// Empty when the option takes the value; else why not. The parser itself takes "abc" as 0 and
// an empty number as 0, which for a window's size means "the configured size": a side given on
// the command line must be a size.
std::string CheckValue(const rk::fnd::OptionRecord& option, std::string_view value) {
    const std::string_view name = option.name;
    uint64_t number = 0;
    if (name == "res_x" || name == "res_y" || name == "renderres_x" || name == "renderres_y") {
        if (ReadFrameworkNumber(value, kLargestWindowSide, &number) && number > 0) return {};
        return "--" + std::string(name) + " needs a size from 1 to " + std::to_string(kLargestWindowSide) +
               " pixels, as in --" + std::string(name) + "=640";
    }
    if (name == "input_port") {
        if (ReadFrameworkNumber(value, kLargestPortMap, &number)) return {};
        return "--input_port needs a port map from 0 to 0x7FFFFFFF, one hex digit per port, as in "
               "--input_port=0x76543210";
    }
    // Only this value of the output option does anything.
    if (name == "output") {
        if (value == "stdout") return {};
        return "--output (-O) takes stdout, as in --output=stdout";
    }
    if (option.IsTyped() && value.empty()) return "--" + std::string(name) + " needs a value";
    return {};
}

}  // namespace

bool CheckFrameworkArguments(const std::vector<std::string>& args, std::string* error) {
    CHeapAllocator allocator;
    rk::fw::FrameworkSetupInfo probe(&allocator);
    // The boot adds this flag of its own to the framework's options.
    probe.optionParser.AddFlag(kBootViewerFlag, 0, "");
    const rk::fnd::OptionParser& parser = probe.optionParser;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool longForm = arg.size() > 2 && arg.compare(0, 2, "--") == 0;
        const bool shortForm = !longForm && arg.size() == 2 && arg[0] == '-' && arg[1] != '-';
        const rk::fnd::OptionRecord* option = nullptr;
        std::string_view value;
        if (longForm) {
            const std::string_view rest = std::string_view(arg).substr(2);
            const size_t equals = rest.find('=');
            option = FindLong(parser, rest.substr(0, equals));
            // A typed option takes its value after "="; a flag takes none.
            if (option != nullptr && option->IsTyped() != (equals != std::string_view::npos)) option = nullptr;
            if (equals != std::string_view::npos) value = rest.substr(equals + 1);
        } else if (shortForm) {
            option = FindShort(parser, arg[1]);
            // A typed short option takes the next argument as its value.
            if (option != nullptr && option->IsTyped()) {
                if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1][0] == '-') option = nullptr;
                else value = args[++i];
            }
        }
        if (option == nullptr) {
            *error = arg.empty() || arg[0] != '-' ? "unexpected argument \"" + arg + "\""
                                                   : "unknown option \"" + arg + "\"";
            return false;
        }
        if (std::string why = CheckValue(*option, value); !why.empty()) {
            *error = std::move(why);
            return false;
        }
    }
    return true;
}

}  // namespace app
