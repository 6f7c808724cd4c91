#include "engine/core/option/option_parser.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/core/string/string_util.h"

namespace rk::fnd {
namespace {

bool EqualsNoCase(const char* a, const char* b) {
    for (;; ++a, ++b) {
        char ca = *a;
        char cb = *b;
        if (ca >= 'A' && ca <= 'Z') ca = static_cast<char>(ca - 'A' + 'a');
        if (cb >= 'A' && cb <= 'Z') cb = static_cast<char>(cb - 'A' + 'a');
        if (ca != cb) return false;
        if (ca == '\0') return true;
    }
}

// Numbers convert as the C library does with automatic base (0x hexadecimal, 0 octal, else
// decimal) and saturate at the 32-bit range, as a 32-bit long would. True when nothing is
// left after the number; an empty text is the number 0.
bool ConvertInt(const char* text, int32_t* out) {
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(text, &end, 0);
    if (v > std::numeric_limits<int32_t>::max()) v = std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) v = std::numeric_limits<int32_t>::min();
    *out = static_cast<int32_t>(v);
    return *end == '\0';
}

bool ConvertUint(const char* text, uint32_t* out) {
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    const bool negative = *p == '-';
    char* end = nullptr;
    errno = 0;
    unsigned long long v = std::strtoull(text, &end, 0);
    const unsigned long long max = std::numeric_limits<uint32_t>::max();
    if (errno == ERANGE) {
        *out = static_cast<uint32_t>(max);
    } else if (negative) {
        // The library negates the magnitude in its own width; a 32-bit one wraps the same way.
        const unsigned long long magnitude = 0ull - v;
        *out = magnitude > max ? static_cast<uint32_t>(max)
                               : static_cast<uint32_t>(0u - static_cast<uint32_t>(magnitude));
    } else {
        *out = v > max ? static_cast<uint32_t>(max) : static_cast<uint32_t>(v);
    }
    return *end == '\0';
}

bool ConvertFloat(const char* text, float* out) {
    char* end = nullptr;
    *out = std::strtof(text, &end);
    return *end == '\0';
}

bool ConvertDouble(const char* text, double* out) {
    char* end = nullptr;
    *out = std::strtod(text, &end);
    return *end == '\0';
}

}  // namespace

OptionParser::OptionParser(qel::fnd::IAllocator* allocator)
    : options_(reinterpret_cast<OptionRecord*>(optionStorage_), 0, kInlineOptions, allocator),
      arguments_(argumentStorage_, 0, kInlineArguments, allocator) {
    AddFlag("help", 0, "Display this information");
}

bool OptionParser::AddFlag(const char* name, uint8_t shortChar, const char* description) {
    return AddOption(name, shortChar, description, false, OptionType::kFlag, nullptr);
}

bool OptionParser::AddOption(const char* name, uint8_t shortChar, const char* description,
                             bool required, OptionType type, const OptionValue* defaultValue) {
    OptionRecord record;
    record.name = name != nullptr ? name : "";
    record.shortChar = shortChar;
    record.required = required ? 1 : 0;
    record.description = description != nullptr ? description : "";
    record.type = type;
    if (defaultValue != nullptr) {
        record.defaultValue = *defaultValue;
        record.value = *defaultValue;
    }
    return options_.PushBack(record);
}

OptionRecord* OptionParser::FindOption(const char* name) {
    return name != nullptr ? FindOption(name, std::strlen(name)) : nullptr;
}

const OptionRecord* OptionParser::FindOption(const char* name) const {
    return const_cast<OptionParser*>(this)->FindOption(name);
}

OptionRecord* OptionParser::FindOption(const char* name, uint64_t length) {
    for (OptionRecord& option : options_) {
        if (std::strlen(option.name) == length && std::memcmp(option.name, name, length) == 0) {
            return &option;
        }
    }
    return nullptr;
}

OptionRecord* OptionParser::FindShortOption(char shortChar) {
    for (OptionRecord& option : options_) {
        if (option.shortChar != 0 && option.shortChar == static_cast<uint8_t>(shortChar)) {
            return &option;
        }
    }
    return nullptr;
}

bool OptionParser::IsSet(const char* name) const {
    const OptionRecord* option = FindOption(name);
    return option != nullptr && option->value.HasValue();
}

bool OptionParser::Parse(int32_t argc, const char* const* argv) {
    programName_ = (argc > 0 && argv != nullptr && argv[0] != nullptr) ? argv[0] : "";

    bool stopped = false;
    bool conversionFailed = false;
    for (int32_t i = 1; i < argc && argv != nullptr; ++i) {
        const char* arg = argv[i];
        if (arg == nullptr) {
            break;
        }
        if (std::strcmp(arg, "-") == 0 || std::strcmp(arg, "--") == 0) {
            PrintFormat("Invalid option: %s\n\n", arg);
            stopped = true;
            break;
        }
        if (arg[0] != '-') {
            arguments_.PushBack(arg);
            continue;
        }

        OptionRecord* option = nullptr;
        const char* value = nullptr;
        if (arg[1] == '-') {
            const char* name = arg + 2;
            const char* equals = std::strchr(name, '=');
            if (equals != nullptr) {
                option = FindOption(name, static_cast<uint64_t>(equals - name));
                value = equals + 1;
            } else {
                option = FindOption(name);
            }
            if (option == nullptr) {
                PrintFormat("Unknown option: %s\n\n", arg);
                stopped = true;
                break;
            }
            // The next argument is never taken as the value of a long option.
            if (option->IsTyped() && value == nullptr) {
                PrintFormat("Value required: %s\n\n", arg);
                stopped = true;
                break;
            }
        } else {
            option = FindShortOption(arg[1]);
            if (option == nullptr) {
                PrintFormat("Unknown option: %s\n\n", arg);
                stopped = true;
                break;
            }
            if (option->IsTyped()) {
                const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
                if (next == nullptr || next[0] == '-') {
                    PrintFormat("Value required: %s\n\n", arg);
                    stopped = true;
                    break;
                }
                value = next;
                ++i;
            }
        }
        if (!StoreValue(*option, value)) {
            conversionFailed = true;
        }
    }

    parsed_ = 1;
    if (stopped || conversionFailed) {
        return false;
    }
    if (IsSet("help")) {
        PrintUsage();
        PrintOptions();
        PrintFormat("\nOption format: '--hoge=123' or '-h 123'\n\n");
        return false;
    }
    for (const OptionRecord& option : options_) {
        if (option.required != 0 && !option.value.HasValue()) {
            PrintFormat("Option required: --%s\n\n", option.name);
            return false;
        }
    }
    return true;
}

bool OptionParser::StoreValue(OptionRecord& option, const char* text) {
    OptionValue& value = option.value;
    switch (option.type) {
        case OptionType::kFlag:
            value = OptionValue::Int(1);
            return true;
        case OptionType::kBool: {
            if (EqualsNoCase(text, "true")) {
                value = OptionValue::Bool(true);
                return true;
            }
            value = OptionValue::Bool(false);
            if (EqualsNoCase(text, "false")) {
                return true;
            }
            PrintFormat("error: argument <%s> should be an bool.\n", option.name);
            return false;
        }
        case OptionType::kInt: {
            int32_t v = 0;
            const bool ok = ConvertInt(text, &v);
            value = OptionValue::Int(ok ? v : 0);
            if (!ok) PrintFormat("error: argument <%s> should be an integer.\n", option.name);
            return ok;
        }
        case OptionType::kUint: {
            uint32_t v = 0;
            const bool ok = ConvertUint(text, &v);
            value = OptionValue::Uint(ok ? v : 0);
            if (!ok) PrintFormat("error: argument <%s> should be an unsigned integer.\n", option.name);
            return ok;
        }
        case OptionType::kFloat: {
            float v = 0.0f;
            const bool ok = ConvertFloat(text, &v);
            value = OptionValue::Float(ok ? v : 0.0f);
            if (!ok) PrintFormat("error: argument <%s> should be a float.\n", option.name);
            return ok;
        }
        case OptionType::kDouble: {
            double v = 0.0;
            const bool ok = ConvertDouble(text, &v);
            value = OptionValue::Double(ok ? v : 0.0);
            if (!ok) PrintFormat("error: argument <%s> should be a float.\n", option.name);
            return ok;
        }
        case OptionType::kString:
            value = OptionValue::String(text);
            return true;
    }
    return true;
}

void OptionParser::PrintUsage() {
    char line[kMessageSize];
    qel::ut::StrLCopy(line, "usage: ", sizeof(line));
    qel::ut::StrLCat(line, programName_, sizeof(line));
    bool anyOptional = false;
    for (const OptionRecord& option : options_) {
        if (option.required == 0) {
            anyOptional = true;
            continue;
        }
        qel::ut::StrLCat(line, " --", sizeof(line));
        qel::ut::StrLCat(line, option.name, sizeof(line));
        if (option.IsTyped()) {
            qel::ut::StrLCat(line, "=<", sizeof(line));
            qel::ut::StrLCat(line, GetTypeName(option.type), sizeof(line));
            qel::ut::StrLCat(line, ">", sizeof(line));
        }
    }
    if (anyOptional) {
        qel::ut::StrLCat(line, " [options]", sizeof(line));
    }
    qel::ut::StrLCat(line, " ... ", sizeof(line));
    qel::ut::StrLCat(line, usageTail_, sizeof(line));
    PrintFormat("%s\n", line);
}

void OptionParser::PrintOptions() {
    Print("options:");
    for (const OptionRecord& option : options_) {
        char shortPart[4] = "   ";
        if (option.shortChar != 0) {
            shortPart[0] = '-';
            shortPart[1] = static_cast<char>(option.shortChar);
            shortPart[2] = ',';
        }
        char description[kMessageSize];
        if (!option.IsTyped()) {
            qel::ut::StrLCopy(description, option.description, sizeof(description));
        } else if (!option.defaultValue.HasValue()) {
            std::snprintf(description, sizeof(description), "%s (%s)", option.description,
                          GetTypeName(option.type));
        } else {
            char text[kMessageSize];
            const OptionValue& d = option.defaultValue;
            switch (static_cast<OptionType>(d.kind)) {
                case OptionType::kBool:
                    std::snprintf(text, sizeof(text), "%d", d.payload.b != 0 ? 1 : 0);
                    break;
                case OptionType::kInt:
                    std::snprintf(text, sizeof(text), "%d", d.payload.i);
                    break;
                case OptionType::kUint:
                    std::snprintf(text, sizeof(text), "%u", d.payload.u);
                    break;
                case OptionType::kFloat:
                    std::snprintf(text, sizeof(text), "%.2f", static_cast<double>(d.payload.f));
                    break;
                case OptionType::kDouble:
                    std::snprintf(text, sizeof(text), "%.2f", d.payload.d);
                    break;
                case OptionType::kString:
                    qel::ut::StrLCopy(text, d.payload.s != nullptr ? d.payload.s : "", sizeof(text));
                    break;
                default:
                    text[0] = '\0';
                    break;
            }
            qel::ut::StrLCopy(description, option.description, sizeof(description));
            qel::ut::StrLCat(description, " (", sizeof(description));
            qel::ut::StrLCat(description, GetTypeName(option.type), sizeof(description));
            qel::ut::StrLCat(description, " [=", sizeof(description));
            qel::ut::StrLCat(description, text, sizeof(description));
            qel::ut::StrLCat(description, "])", sizeof(description));
        }
        PrintFormat("  %s %s%-8s %s\n", shortPart, option.name[0] != '\0' ? "--" : "  ",
                    option.name, description);
    }
}

const char* OptionParser::GetTypeName(OptionType type) {
    switch (type) {
        case OptionType::kBool: return "bool";
        case OptionType::kInt: return "int";
        case OptionType::kUint: return "uint";
        case OptionType::kFloat: return "float";
        case OptionType::kDouble: return "double";
        case OptionType::kString: return "string";
        default: return "";
    }
}

void OptionParser::PrintFormat(const char* format, ...) {
    char text[kMessageSize];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    Print(text);
}

}  // namespace rk::fnd
