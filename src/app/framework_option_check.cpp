#include "src/app/framework_option_check.h"

#include <cstdlib>
#include <string_view>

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

}  // namespace

bool CheckFrameworkArguments(const std::vector<std::string>& args, std::string* error) {
    CHeapAllocator allocator;
    const rk::fw::FrameworkSetupInfo probe(&allocator);
    const rk::fnd::OptionParser& parser = probe.optionParser;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool longForm = arg.size() > 2 && arg.compare(0, 2, "--") == 0;
        const bool shortForm = !longForm && arg.size() == 2 && arg[0] == '-' && arg[1] != '-';
        const rk::fnd::OptionRecord* option = nullptr;
        if (longForm) {
            const std::string_view rest = std::string_view(arg).substr(2);
            const bool hasValue = rest.find('=') != std::string_view::npos;
            option = FindLong(parser, rest.substr(0, rest.find('=')));
            // A typed option takes its value after "="; a flag takes none.
            if (option != nullptr && option->IsTyped() != hasValue) option = nullptr;
        } else if (shortForm) {
            option = FindShort(parser, arg[1]);
            // A typed short option takes the next argument as its value.
            if (option != nullptr && option->IsTyped()) {
                if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1][0] == '-') option = nullptr;
                else ++i;
            }
        }
        if (option == nullptr) {
            *error = arg.empty() || arg[0] != '-' ? "unexpected argument \"" + arg + "\""
                                                   : "unknown option \"" + arg + "\"";
            return false;
        }
    }
    return true;
}

}  // namespace app
