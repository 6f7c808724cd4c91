#pragma once
#include <cstdint>

#include "engine/core/container/array.h"

namespace qel::fnd {
class IAllocator;
}

namespace rk::fnd {

enum class OptionType : uint32_t {
    kFlag = 0,
    kBool = 1,
    kInt = 2,
    kUint = 3,
    kFloat = 4,
    kDouble = 5,
    kString = 6,
};

// A typed value of an option. The kind is 0 for "no value", otherwise the number of the
// OptionType whose payload is held (1 bool to 6 string). A flag seen on the command line
// is stored as the integer 1.
struct OptionValue {
    static constexpr uint32_t kNone = 0;

    uint32_t kind = kNone;
    union Payload {
        uint8_t b;
        int32_t i;
        uint32_t u;
        float f;
        double d;
        const char* s;  // points into the argument vector, never copied
    } payload{};

    [[nodiscard]] bool HasValue() const { return kind != kNone; }

    static OptionValue Bool(bool v) {
        OptionValue value = Of(OptionType::kBool);
        value.payload.b = v ? 1 : 0;
        return value;
    }
    static OptionValue Int(int32_t v) {
        OptionValue value = Of(OptionType::kInt);
        value.payload.i = v;
        return value;
    }
    static OptionValue Uint(uint32_t v) {
        OptionValue value = Of(OptionType::kUint);
        value.payload.u = v;
        return value;
    }
    static OptionValue Float(float v) {
        OptionValue value = Of(OptionType::kFloat);
        value.payload.f = v;
        return value;
    }
    static OptionValue Double(double v) {
        OptionValue value = Of(OptionType::kDouble);
        value.payload.d = v;
        return value;
    }
    static OptionValue String(const char* v) {
        OptionValue value = Of(OptionType::kString);
        value.payload.s = v;
        return value;
    }

private:
    static OptionValue Of(OptionType type) {
        OptionValue value;
        value.kind = static_cast<uint32_t>(type);
        return value;
    }
};

// One registered option. The name and description are the caller's texts and must outlive
// the parser.
struct OptionRecord {
    const char* name = "";        // without the leading dashes
    uint8_t shortChar = 0;        // 0: no short form
    uint8_t required = 0;
    const char* description = "";
    OptionType type = OptionType::kFlag;
    OptionValue defaultValue;
    OptionValue value;

    [[nodiscard]] bool IsTyped() const { return type != OptionType::kFlag; }
};

// The command-line option table: named flags and typed values, parsed from the argument
// vector, with diagnostics, a usage line and an option list written through Print. It keeps
// pointers into the caller's texts and the argument vector and copies none of them.
class OptionParser {
public:
    static constexpr uint32_t kInlineOptions = 16;
    static constexpr uint32_t kInlineArguments = 16;
    // Every message is formatted into a buffer of this size; longer text is cut.
    static constexpr uint32_t kMessageSize = 256;

    explicit OptionParser(qel::fnd::IAllocator* allocator);
    virtual ~OptionParser() = default;

    OptionParser(const OptionParser&) = delete;
    OptionParser& operator=(const OptionParser&) = delete;

    virtual void Print(const char* text) = 0;

    // Both return false when the table cannot grow.
    bool AddFlag(const char* name, uint8_t shortChar, const char* description);
    // A default is copied into the current value too, so such an option counts as set
    // before any parse. A null default leaves both values empty.
    bool AddOption(const char* name, uint8_t shortChar, const char* description, bool required,
                   OptionType type, const OptionValue* defaultValue);

    // The first record whose name equals the text exactly, or null.
    [[nodiscard]] OptionRecord* FindOption(const char* name);
    [[nodiscard]] const OptionRecord* FindOption(const char* name) const;
    [[nodiscard]] OptionRecord* GetOption(const char* name) { return FindOption(name); }
    [[nodiscard]] const OptionRecord* GetOption(const char* name) const { return FindOption(name); }
    // True when the option holds a value; false for a name that is not registered.
    [[nodiscard]] bool IsSet(const char* name) const;

    [[nodiscard]] bool Parse(int32_t argc, const char* const* argv);

    void PrintUsage();
    void PrintOptions();

    [[nodiscard]] static const char* GetTypeName(OptionType type);

    void SetUsageTail(const char* tail) { usageTail_ = tail != nullptr ? tail : ""; }
    [[nodiscard]] const char* GetProgramName() const { return programName_; }
    [[nodiscard]] const qel::ut::Array<const char*>& GetPositionalArguments() const {
        return arguments_;
    }
    [[nodiscard]] const qel::ut::Array<OptionRecord>& GetOptions() const { return options_; }
    [[nodiscard]] bool HasParsed() const { return parsed_ != 0; }

private:
    OptionRecord* FindOption(const char* name, uint64_t length);
    OptionRecord* FindShortOption(char shortChar);
    // False when the text is not a valid value of the option's type; the option then holds
    // its type's zero and the error has been printed.
    bool StoreValue(OptionRecord& option, const char* text);
    void PrintFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));

    const char* programName_ = "";
    alignas(OptionRecord) unsigned char optionStorage_[kInlineOptions * sizeof(OptionRecord)];
    qel::ut::Array<OptionRecord> options_;
    const char* argumentStorage_[kInlineArguments];
    qel::ut::Array<const char*> arguments_;
    const char* usageTail_ = "";
    uint8_t parsed_ = 0;
};

}  // namespace rk::fnd
