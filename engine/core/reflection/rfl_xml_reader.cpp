#include "engine/core/reflection/rfl_xml_reader.h"

#include <tinyxml2.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/container/array.h"
#include "engine/core/container/hash_map.h"
#include "engine/core/memory/allocator.h"
#include "engine/core/reflection/rfl_class_registry.h"
#include "engine/core/reflection/rfl_member_record.h"
#include "engine/core/reflection/rfl_member_ref.h"
#include "engine/core/reflection/rfl_object_holder.h"
#include "engine/core/reflection/rfl_type_code.h"
#include "engine/core/reflection/rfl_type_info_registry.h"
#include "engine/core/reflection/rfl_type_record.h"
#include "engine/core/reflection/rfl_value_access.h"
#include "engine/core/string/dynamic_string.h"

namespace rk::fnd {
namespace {

using tinyxml2::XMLElement;

constexpr uint64_t kMaxElementCount = 0x7FFFFFFF;

// Everything one read makes besides the root object, kept so that a failed read can give
// it all back and a successful one can hand it to the holder.
struct ReadContext {
    explicit ReadContext(qel::fnd::IAllocator* a)
        : allocator(a), objectsByElement(a), objects(a), texts(a) {}

    qel::fnd::IAllocator* allocator;
    const XMLElement* root = nullptr;
    const RflClassRegistry* classes = nullptr;
    const RflTypeInfoRegistry* typeInfos = nullptr;
    // Each document object becomes at most one object per read, so pointers that form a
    // cycle end at an object already made, and a pointer's object always has the class its
    // element names.
    qel::ut::HashMap objectsByElement;
    // Objects made through pointers, numbered in the order they were made.
    qel::ut::Array<RflObjectHolder::OwnedObject> objects;
    qel::ut::Array<char*> texts;
    uint32_t pointerDepth = 0;
    RflXmlResult* result = nullptr;
    bool failed = false;

    void Fail(RflXmlStatus status, int32_t line, const char* format, ...)
        __attribute__((format(printf, 4, 5))) {
        if (failed) {
            return;
        }
        failed = true;
        if (result == nullptr) {
            return;
        }
        result->status = status;
        result->line = line;
        va_list arguments;
        va_start(arguments, format);
        std::vsnprintf(result->detail, sizeof(result->detail), format, arguments);
        va_end(arguments);
    }

    // A copy of `length` bytes of text that lives as long as the holder.
    char* OwnText(const char* text, size_t length, int32_t line) {
        auto* copy = static_cast<char*>(allocator->Alloc(length + 1, 1));
        if (copy == nullptr || !texts.PushBack(copy)) {
            if (copy != nullptr) {
                allocator->Free(copy);
            }
            Fail(RflXmlStatus::kOutOfMemory, line, "no memory for a text of %zu bytes", length);
            return nullptr;
        }
        std::memcpy(copy, text, length);
        copy[length] = '\0';
        return copy;
    }

    // Gives back everything made so far; the holder never sees it.
    void ReleaseAll() {
        for (uint64_t i = objects.Count(); i > 0; --i) {
            const RflObjectHolder::OwnedObject& o = objects[i - 1];
            if (typeInfos != nullptr) {
                typeInfos->DestroyObject(o.object, o.record->GetName());
            }
            allocator->Free(o.object);
        }
        objects.Clear();
        for (char* text : texts) {
            allocator->Free(text);
        }
        texts.Clear();
    }
};

bool IsSameOrDerived(const RflTypeRecord* record, const RflTypeRecord* base) {
    for (const RflTypeRecord* r = record; r != nullptr; r = r->GetParent()) {
        if (r == base) {
            return true;
        }
    }
    return false;
}

bool IsSeparator(char c, const char* separators) {
    return c != '\0' && std::strchr(separators, c) != nullptr;
}

const char* SkipWhiteSpace(const char* p) {
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v') {
        ++p;
    }
    return p;
}

const char* SkipWhiteSpaceAndCommas(const char* p) {
    for (;;) {
        p = SkipWhiteSpace(p);
        if (*p != ',') {
            return p;
        }
        ++p;
    }
}

// Where a value of the member is written: element `index` of a fixed array or single value,
// or element `index` of a dynamic array (which must exist).
struct Target {
    RflMemberRef member;
    bool viaArray;

    [[nodiscard]] bool Get(uint32_t index, RflMemberRef* ref, uint32_t* refIndex) const {
        if (!viaArray) {
            *ref = member;
            *refIndex = index;
            return true;
        }
        *ref = member.GetArrayElement(index);
        *refIndex = 0;
        return ref->GetAddress() != nullptr;
    }
    void SetSigned(uint32_t i, int64_t v) const {
        RflMemberRef r;
        uint32_t k = 0;
        if (Get(i, &r, &k)) r.SetSigned(v, k);
    }
    void SetUnsigned(uint32_t i, uint64_t v) const {
        RflMemberRef r;
        uint32_t k = 0;
        if (Get(i, &r, &k)) r.SetUnsigned(v, k);
    }
    void SetBool(uint32_t i, bool v) const {
        RflMemberRef r;
        uint32_t k = 0;
        if (Get(i, &r, &k)) r.SetBool(v, k);
    }
    void SetFloat(uint32_t i, float v) const {
        RflMemberRef r;
        uint32_t k = 0;
        if (Get(i, &r, &k)) r.SetFloat(v, k);
    }
    void SetFloats(uint32_t i, const float* v) const {
        RflMemberRef r;
        uint32_t k = 0;
        if (Get(i, &r, &k)) r.SetFloats(v, k);
    }
    void SetColor8(uint32_t i, const uint8_t* v) const {
        RflMemberRef r;
        uint32_t k = 0;
        if (Get(i, &r, &k)) r.SetColor8(v, k);
    }
    void SetText(uint32_t i, const char* v) const {
        RflMemberRef r;
        uint32_t k = 0;
        if (Get(i, &r, &k)) r.SetText(v, k);
    }
    void SetPointer(uint32_t i, void* v) const {
        RflMemberRef r;
        uint32_t k = 0;
        if (Get(i, &r, &k)) r.SetPointer(v, k);
    }
    [[nodiscard]] void* Address(uint32_t i) const {
        RflMemberRef r;
        uint32_t k = 0;
        return Get(i, &r, &k) ? r.GetElementAddress(static_cast<int32_t>(k)) : nullptr;
    }
    [[nodiscard]] RflObjectRef Object(uint32_t i) const {
        RflMemberRef r;
        uint32_t k = 0;
        return Get(i, &r, &k) ? r.GetObject(k) : RflObjectRef{};
    }
};

void ReadParams(RflObjectRef object, const XMLElement* element, ReadContext& context);

// Numbers one after another, each from where the previous one ended. A number the C parser
// cannot read is written as the 0 it returns and ends the list, as does the end of the text.
template <class Parse, class Write>
void ReadNumbers(const char* text, uint32_t n, Parse parse, Write write) {
    const char* cursor = text;
    for (uint32_t i = 0; i < n; ++i) {
        if (*SkipWhiteSpace(cursor) == '\0') {
            return;
        }
        char* end = nullptr;
        const auto value = parse(cursor, &end);
        write(i, value);
        if (end == cursor) {
            return;
        }
        cursor = end;
    }
}

// Groups "( a b c )": each starts at the next '(' after the previous group.
template <class ParseOne, class Write>
void ReadGroups(const char* text, uint32_t n, int32_t size, ParseOne parseOne, Write write) {
    const char* cursor = text;
    for (uint32_t i = 0; i < n; ++i) {
        cursor = std::strchr(cursor, '(');
        if (cursor == nullptr) {
            return;
        }
        ++cursor;
        for (int32_t c = 0; c < size; ++c) {
            cursor = SkipWhiteSpaceAndCommas(cursor);
            char* end = nullptr;
            parseOne(c, cursor, &end);
            cursor = end;
        }
        write(i);
    }
}

// Calls visit(token, length) for each token between separators (empty tokens skipped) until
// it answers false.
template <class Visit>
void ForEachToken(const char* text, const char* separators, Visit visit) {
    const char* p = text;
    for (;;) {
        while (IsSeparator(*p, separators)) {
            ++p;
        }
        if (*p == '\0') {
            return;
        }
        const char* start = p;
        while (*p != '\0' && !IsSeparator(*p, separators)) {
            ++p;
        }
        if (!visit(start, static_cast<size_t>(p - start))) {
            return;
        }
    }
}

void ReadEnum(const RflMemberRecord* member, const Target& target, uint32_t n, const char* text) {
    uint32_t matched = 0;
    if (member->enumRecord != nullptr) {
        std::string token;
        ForEachToken(text, " ,\t\n", [&](const char* start, size_t length) {
            token.assign(start, length);
            int32_t value = 0;
            if (member->enumRecord->FindValue(token.c_str(), &value)) {
                if (matched < n) {
                    target.SetSigned(matched, value);
                }
                ++matched;
            }
            return true;
        });
    }
    if (matched != 0) {
        return;
    }
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 0);
    if (end != text && *end == '\0') {
        target.SetSigned(0, value);
    }
}

void ReadOldArray(const Target& target, uint32_t n, const char* text, int32_t line,
                  ReadContext& context) {
    auto* set = static_cast<RflOldArray*>(target.Address(0));
    if (set == nullptr) {
        return;
    }
    uint32_t read = 0;
    ForEachToken(text, " \t\n", [&](const char* start, size_t length) {
        if (read >= n) {
            return false;
        }
        std::string token(start, length);
        char* end = nullptr;
        errno = 0;
        const unsigned long long parsed = std::strtoull(token.c_str(), &end, 0);
        if (end == token.c_str() || *end != '\0' || errno == ERANGE) {
            return false;
        }
        ++read;
        const auto value = static_cast<uint32_t>(parsed);
        for (uint32_t i = 0; i < set->count; ++i) {
            if (set->data[i] == value) {
                return true;
            }
        }
        if (set->count == set->capacity) {
            if (set->allocator == nullptr) {
                set->allocator = context.allocator;
            }
            const uint32_t capacity = set->capacity == 0 ? 4 : set->capacity * 2;
            if (set->capacity > 0x3FFFFFFFu) {
                context.Fail(RflXmlStatus::kOutOfMemory, line, "value set too large");
                return false;
            }
            auto* grown = static_cast<uint32_t*>(
                set->allocator->Alloc(uint64_t{capacity} * sizeof(uint32_t), 4));
            if (grown == nullptr) {
                context.Fail(RflXmlStatus::kOutOfMemory, line, "no memory for a value set");
                return false;
            }
            if (set->count != 0) {
                std::memcpy(grown, set->data, set->count * sizeof(uint32_t));
            }
            if (set->data != nullptr) {
                set->allocator->Free(set->data);
            }
            set->data = grown;
            set->capacity = capacity;
        }
        set->data[set->count++] = value;
        return true;
    });
}

// One text, or tab-separated texts when a count was given. "cstring" members point at
// copies the holder owns; "string" members copy the text themselves.
void ReadTexts(uint32_t type, const Target& target, uint32_t n, bool countGiven,
               const char* text, int32_t line, ReadContext& context) {
    const bool ownCopies = type == RflType::kCString;
    auto store = [&](uint32_t i, const char* start, size_t length) {
        if (length == 0 && countGiven) {
            target.SetText(i, nullptr);
            return true;
        }
        if (!ownCopies) {
            std::string copy(start, length);
            target.SetText(i, copy.c_str());
            const auto* stored = static_cast<const qel::ut::DynamicString*>(target.Address(i));
            if (stored != nullptr && stored->GetRawText() == nullptr) {
                context.Fail(RflXmlStatus::kOutOfMemory, line,
                             "no memory for a text of %zu bytes", length);
                return false;
            }
            return true;
        }
        char* copy = context.OwnText(start, length, line);
        if (copy == nullptr) {
            return false;
        }
        target.SetText(i, copy);
        return true;
    };
    if (text == nullptr) {
        target.SetText(0, nullptr);
        return;
    }
    if (!countGiven) {
        store(0, text, std::strlen(text));
        return;
    }
    const char* p = text;
    if (*p == '\n') {
        ++p;
    }
    for (uint32_t i = 0; i < n; ++i) {
        const char* start = p;
        while (*p != '\0' && *p != '\t' && *p != '\n') {
            ++p;
        }
        if (!store(i, start, static_cast<size_t>(p - start))) {
            return;
        }
        if (*p == '\0') {
            return;
        }
        ++p;
    }
}

// The object a pointer parameter names: made from its document object the first time,
// the same object every later time.
void* ReadPointer(const char* name, const RflTypeRecord* expected, int32_t line,
                  ReadContext& context) {
    if (name == nullptr) {
        return nullptr;
    }
    const XMLElement* found = nullptr;
    const RflTypeRecord* record = nullptr;
    for (const XMLElement* e = context.root->FirstChildElement("object"); e != nullptr;
         e = e->NextSiblingElement()) {
        const char* objectName = e->Attribute("name");
        if (objectName != nullptr && std::strcmp(objectName, name) == 0) {
            record = context.classes->Find(e->Attribute("class"));
            if (record != nullptr) {
                found = e;
                break;
            }
        }
    }
    if (found == nullptr) {
        return nullptr;
    }
    // A pointer member declared for one class never refers to an object of another: a
    // reader of the member would take the object for the declared class.
    if (expected != nullptr && !IsSameOrDerived(record, expected)) {
        return nullptr;
    }
    const uint64_t key = reinterpret_cast<uintptr_t>(found);
    const uint64_t existing = context.objectsByElement.GetValueOr(key, 0);
    if (existing != 0) {
        return reinterpret_cast<void*>(static_cast<uintptr_t>(existing));
    }
    if (context.pointerDepth >= kRflXmlMaxPointerDepth) {
        context.Fail(RflXmlStatus::kTooDeep, line,
                     "pointer \"%.40s\" nested more than %u objects deep", name,
                     kRflXmlMaxPointerDepth);
        return nullptr;
    }
    if (context.typeInfos->Find(record->GetName()) == nullptr) {
        return nullptr;
    }
    void* object = context.typeInfos->CreateObject(context.allocator, record->GetName());
    if (object == nullptr) {
        context.Fail(RflXmlStatus::kOutOfMemory, found->GetLineNum(),
                     "no memory for object \"%.40s\" of class \"%.40s\"", name,
                     record->GetName());
        return nullptr;
    }
    if (!context.objects.PushBack({object, record}) ||
        !context.objectsByElement.Insert(key, reinterpret_cast<uintptr_t>(object))) {
        if (context.objects.Count() != 0 && context.objects.Back().object == object) {
            context.objects.PopBack();
        }
        context.typeInfos->DestroyObject(object, record->GetName());
        context.allocator->Free(object);
        context.Fail(RflXmlStatus::kOutOfMemory, found->GetLineNum(),
                     "no memory to record object \"%.40s\"", name);
        return nullptr;
    }
    ++context.pointerDepth;
    ReadParams({object, record}, found, context);
    --context.pointerDepth;
    return object;
}

void ReadValue(const RflMemberRecord* member, uint32_t type, uint32_t n, bool countGiven,
               RflMemberRef ref, const XMLElement* param, bool viaArray, ReadContext& context) {
    if (type < RflType::kBool || type >= RflType::kCount) {
        return;
    }
    const Target target{ref, viaArray};
    const char* text = param->GetText();
    const int32_t line = param->GetLineNum();
    switch (type) {
        case RflType::kArray: {
            if (viaArray) {
                return;  // arrays of arrays have no text form
            }
            if (!ref.ResizeArray(n)) {
                context.Fail(RflXmlStatus::kOutOfMemory, line,
                             "cannot make array \"%.40s\" hold %u elements", member->name, n);
                return;
            }
            ReadValue(member, member->subtype, n, countGiven, ref, param, true, context);
            return;
        }
        case RflType::kStruct: {
            uint32_t i = 0;
            for (const XMLElement* child = param->FirstChildElement("object"); child != nullptr;
                 child = child->NextSiblingElement(), ++i) {
                // Children past the end of a dynamic array have no element to fill.
                if (viaArray && i >= ref.GetArrayCount()) {
                    return;
                }
                const RflObjectRef object = target.Object(i);
                if (object.IsNull()) {
                    return;
                }
                ReadParams(object, child, context);
                if (context.failed) {
                    return;
                }
            }
            return;
        }
        case RflType::kCString:
        case RflType::kString:
            ReadTexts(type, target, n, countGiven, text, line, context);
            return;
        case RflType::kPointer:
            target.SetPointer(0, ReadPointer(text, member->classRecord, line, context));
            return;
        default:
            break;
    }
    if (text == nullptr) {
        return;
    }
    switch (type) {
        case RflType::kBool: {
            uint32_t i = 0;
            ForEachToken(text, " ,\t\n", [&](const char* start, size_t length) {
                if (i >= n) {
                    return false;
                }
                target.SetBool(i++, length == 4 && std::strncmp(start, "true", 4) == 0);
                return true;
            });
            return;
        }
        case RflType::kSint8:
        case RflType::kSint16:
        case RflType::kSint32:
        case RflType::kSint64:
        case RflType::kFlags:
            ReadNumbers(
                text, n, [](const char* s, char** e) { return std::strtoll(s, e, 0); },
                [&](uint32_t i, long long v) { target.SetSigned(i, v); });
            return;
        case RflType::kUint8:
        case RflType::kUint16:
        case RflType::kUint32:
        case RflType::kUint64:
            ReadNumbers(
                text, n, [](const char* s, char** e) { return std::strtoull(s, e, 0); },
                [&](uint32_t i, unsigned long long v) { target.SetUnsigned(i, v); });
            return;
        case RflType::kFloat:
            ReadNumbers(
                text, n, [](const char* s, char** e) { return std::strtof(s, e); },
                [&](uint32_t i, float v) { target.SetFloat(i, v); });
            return;
        case RflType::kVector2:
        case RflType::kVector3:
        case RflType::kVector4:
        case RflType::kQuaternion:
        case RflType::kPosition:
        case RflType::kColorF: {
            const int32_t size = type == RflType::kVector2                                ? 2
                                 : (type == RflType::kVector3 || type == RflType::kPosition) ? 3
                                                                                             : 4;
            // A vector3 is stored in four floats; the fourth, not in the text, is 0.
            float values[4] = {};
            ReadGroups(
                text, n, size,
                [&](int32_t c, const char* s, char** e) { values[c] = std::strtof(s, e); },
                [&](uint32_t i) {
                    target.SetFloats(i, values);
                    std::memset(values, 0, sizeof(values));
                });
            return;
        }
        case RflType::kColor8: {
            long long numbers[4] = {};
            ReadGroups(
                text, n, 4,
                [&](int32_t c, const char* s, char** e) { numbers[c] = std::strtoll(s, e, 0); },
                [&](uint32_t i) {
                    const uint8_t bytes[4] = {
                        static_cast<uint8_t>(numbers[3]), static_cast<uint8_t>(numbers[2]),
                        static_cast<uint8_t>(numbers[1]), static_cast<uint8_t>(numbers[0])};
                    target.SetColor8(i, bytes);
                    std::memset(numbers, 0, sizeof(numbers));
                });
            return;
        }
        case RflType::kEnum:
            ReadEnum(member, target, n, text);
            return;
        case RflType::kCSetObjectId: {
            char* end = nullptr;
            const unsigned long long value = std::strtoull(text, &end, 0);
            RflMemberRef element;
            uint32_t k = 0;
            if (target.Get(0, &element, &k)) {
                element.SetUnsigned32(static_cast<uint32_t>(value), k);
            }
            return;
        }
        case RflType::kOldArray:
            ReadOldArray(target, n, text, line, context);
            return;
        default:
            return;
    }
}

// The element count of a parameter: its "numelements" when present and not empty (the
// count is then given explicitly), else 1. False for a count that is not a whole number
// an engine array can hold.
bool ReadCount(const XMLElement* param, uint32_t* count, bool* given) {
    const char* text = param->Attribute("numelements");
    *count = 1;
    *given = false;
    if (text == nullptr || *text == '\0') {
        return true;
    }
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(text, &end, 0);
    if (end == text || *SkipWhiteSpace(end) != '\0' || errno == ERANGE || value < 0 ||
        static_cast<unsigned long long>(value) > kMaxElementCount) {
        return false;
    }
    *count = static_cast<uint32_t>(value);
    *given = true;
    return true;
}

void ReadParams(RflObjectRef object, const XMLElement* element, ReadContext& context) {
    for (const XMLElement* param = element->FirstChildElement("param"); param != nullptr;
         param = param->NextSiblingElement()) {
        if (context.failed) {
            return;
        }
        const char* name = param->Attribute("name");
        if (name == nullptr) {
            continue;
        }
        uint32_t count = 1;
        bool given = false;
        if (!ReadCount(param, &count, &given)) {
            context.Fail(RflXmlStatus::kBadCount, param->GetLineNum(),
                         "param \"%.40s\" has numelements \"%.40s\"", name,
                         param->Attribute("numelements"));
            return;
        }
        const RflMemberRef member = object.FindMember(name);
        if (member.IsNull()) {
            continue;
        }
        ReadValue(member.GetRecord(), member.GetRecord()->type, count, given, member, param,
                  false, context);
    }
}

}  // namespace

const char* RflXmlStatusText(RflXmlStatus status) {
    switch (status) {
        case RflXmlStatus::kOk:
            return "read";
        case RflXmlStatus::kEmpty:
            return "the document is empty";
        case RflXmlStatus::kMalformed:
            return "the document is not well-formed XML";
        case RflXmlStatus::kNoRoot:
            return "the document's root element is not \"rkdata\"";
        case RflXmlStatus::kNoKnownClass:
            return "no object of a known class";
        case RflXmlStatus::kNoRegistry:
            return "the reflection registries do not exist";
        case RflXmlStatus::kBadCount:
            return "a numelements attribute is not a valid count";
        case RflXmlStatus::kTooDeep:
            return "pointer parameters nest too deeply";
        case RflXmlStatus::kOutOfMemory:
            return "out of memory";
    }
    return "unknown";
}

bool RflLoadXmlDocument(tinyxml2::XMLDocument* document, const char* text, uint64_t size) {
    if (text == nullptr || size == 0) {
        return false;
    }
    return document->Parse(text, static_cast<size_t>(size)) == tinyxml2::XML_SUCCESS;
}

RflObjectHolder* RflReadObjectFromXml(const char* text, uint64_t size,
                                      qel::fnd::IAllocator* allocator, RflXmlResult* result) {
    RflXmlResult scratch;
    RflXmlResult& out = result != nullptr ? *result : scratch;
    out = RflXmlResult{};
    ReadContext context(allocator);
    context.result = &out;

    if (allocator == nullptr) {
        context.Fail(RflXmlStatus::kOutOfMemory, 0, "no allocator to read into");
        return nullptr;
    }
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (!RflLoadXmlDocument(&document, text, size)) {
        if (text == nullptr || size == 0) {
            context.Fail(RflXmlStatus::kEmpty, 0, "no bytes to read");
        } else {
            context.Fail(RflXmlStatus::kMalformed, document.ErrorLineNum(), "%.150s",
                         document.ErrorStr());
        }
        return nullptr;
    }
    context.classes = RflClassRegistry::GetInstance();
    context.typeInfos = RflTypeInfoRegistry::GetInstance();
    if (context.classes == nullptr || context.typeInfos == nullptr) {
        context.Fail(RflXmlStatus::kNoRegistry, 0, "no class or type-info registry");
        return nullptr;
    }
    context.root = document.FirstChildElement();
    if (context.root == nullptr || std::strcmp(context.root->Name(), "rkdata") != 0) {
        context.Fail(RflXmlStatus::kNoRoot, context.root != nullptr ? context.root->GetLineNum() : 0,
                     "root element is \"%.40s\"",
                     context.root != nullptr ? context.root->Name() : "");
        return nullptr;
    }
    const XMLElement* element = context.root->FirstChildElement("object");
    const RflTypeRecord* record = nullptr;
    for (; element != nullptr; element = element->NextSiblingElement()) {
        record = context.classes->Find(element->Attribute("class"));
        if (record != nullptr) {
            break;
        }
    }
    if (record == nullptr) {
        context.Fail(RflXmlStatus::kNoKnownClass, 0, "no object names a registered class");
        return nullptr;
    }
    if (context.typeInfos->Find(record->GetName()) == nullptr) {
        context.Fail(RflXmlStatus::kNoKnownClass, element->GetLineNum(),
                     "class \"%.40s\" has no type info", record->GetName());
        return nullptr;
    }
    void* object = context.typeInfos->CreateObject(allocator, record->GetName());
    if (object == nullptr) {
        context.Fail(RflXmlStatus::kOutOfMemory, element->GetLineNum(),
                     "no memory for an object of class \"%.40s\"", record->GetName());
        return nullptr;
    }
    ReadParams({object, record}, element, context);

    RflObjectHolder* holder = nullptr;
    if (!context.failed) {
        holder = new (allocator)
            RflObjectHolder(allocator, object, record, context.classes, context.typeInfos);
        if (holder == nullptr) {
            context.Fail(RflXmlStatus::kOutOfMemory, 0, "no memory for the object holder");
        }
    }
    if (holder == nullptr) {
        context.typeInfos->DestroyObject(object, record->GetName());
        allocator->Free(object);
        context.ReleaseAll();
        return nullptr;
    }
    holder->AdoptReadResults(std::move(context.objects), std::move(context.texts));
    return holder;
}

}  // namespace rk::fnd
