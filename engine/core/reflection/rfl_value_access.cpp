#include "engine/core/reflection/rfl_value_access.h"

#include <cstring>
#include <new>

#include "engine/core/container/reallocate.h"
#include "engine/core/memory/allocator.h"
#include "engine/core/reflection/rfl_type_code.h"
#include "engine/core/reflection/rfl_type_info_registry.h"
#include "engine/core/reflection/rfl_type_record.h"
#include "engine/core/string/dynamic_string.h"

namespace rk::fnd {
namespace {

// Values are copied through memcpy: records may place a member at any offset the class
// layout gives, and a byte copy is right for every one of them.
template <class T>
T Load(const void* address) {
    T value;
    std::memcpy(&value, address, sizeof(T));
    return value;
}

template <class T>
void Store(void* address, T value) {
    std::memcpy(address, &value, sizeof(T));
}

// The array element kinds that float reads and writes look through.
uint32_t FloatStorageType(uint32_t type, uint32_t subtype) {
    return type == RflType::kArray ? subtype : type;
}

uint64_t ElementSize(uint32_t type, const RflTypeRecord* classRecord) {
    if (type == RflType::kStruct) {
        return classRecord != nullptr ? classRecord->GetSize() : 0;
    }
    const int16_t size = RflTypeCodeInfo(type).size;
    return size > 0 ? static_cast<uint64_t>(size) : 0;
}

void SetIdentityMatrix(float* m) {
    for (int i = 0; i < 16; ++i) {
        m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    }
}

}  // namespace

int64_t RflReadSigned(uint32_t type, uint32_t subtype, const void* address) {
    switch (RflStorageType(type, subtype)) {
        case RflType::kBool:
        case RflType::kSint8:
            return Load<int8_t>(address);
        case RflType::kUint8:
            return Load<uint8_t>(address);
        case RflType::kSint16:
            return Load<int16_t>(address);
        case RflType::kUint16:
            return Load<uint16_t>(address);
        case RflType::kSint32:
            return Load<int32_t>(address);
        case RflType::kUint32:
        case RflType::kCSetObjectId:
        case RflType::kColor8:
            return Load<uint32_t>(address);
        case RflType::kSint64:
        case RflType::kUint64:
            return Load<int64_t>(address);
        default:
            return 0;
    }
}

uint64_t RflReadUnsigned(uint32_t type, uint32_t subtype, const void* address) {
    switch (RflStorageType(type, subtype)) {
        case RflType::kUint8:
            return Load<uint8_t>(address);
        case RflType::kUint16:
            return Load<uint16_t>(address);
        case RflType::kUint32:
        case RflType::kCSetObjectId:
        case RflType::kColor8:
            return Load<uint32_t>(address);
        case RflType::kUint64:
            return Load<uint64_t>(address);
        default:
            return 0;
    }
}

float RflReadFloat(uint32_t type, uint32_t subtype, const void* address) {
    return FloatStorageType(type, subtype) == RflType::kFloat ? Load<float>(address) : 0.0f;
}

const char* RflReadText(uint32_t type, uint32_t subtype, const void* address) {
    switch (FloatStorageType(type, subtype)) {
        case RflType::kCString:
            return Load<const char*>(address);
        case RflType::kString:
            return static_cast<const qel::ut::DynamicString*>(address)->GetCString();
        default:
            return nullptr;
    }
}

void RflWriteSigned(uint32_t type, uint32_t subtype, void* address, int64_t value) {
    switch (RflStorageType(type, subtype)) {
        case RflType::kBool:
            Store<uint8_t>(address, value != 0 ? 1 : 0);
            break;
        case RflType::kSint8:
        case RflType::kUint8:
            Store<uint8_t>(address, static_cast<uint8_t>(value));
            break;
        case RflType::kSint16:
        case RflType::kUint16:
            Store<uint16_t>(address, static_cast<uint16_t>(value));
            break;
        case RflType::kSint32:
        case RflType::kUint32:
        case RflType::kCSetObjectId:
            Store<uint32_t>(address, static_cast<uint32_t>(value));
            break;
        case RflType::kSint64:
        case RflType::kUint64:
            Store<int64_t>(address, value);
            break;
        default:
            break;
    }
}

void RflWriteUnsigned(uint32_t type, uint32_t subtype, void* address, uint64_t value) {
    switch (RflStorageType(type, subtype)) {
        case RflType::kUint8:
            Store<uint8_t>(address, static_cast<uint8_t>(value));
            break;
        case RflType::kUint16:
            Store<uint16_t>(address, static_cast<uint16_t>(value));
            break;
        case RflType::kUint32:
        case RflType::kCSetObjectId:
            Store<uint32_t>(address, static_cast<uint32_t>(value));
            break;
        case RflType::kUint64:
            Store<uint64_t>(address, value);
            break;
        default:
            break;
    }
}

void RflWriteFloat(uint32_t type, uint32_t subtype, void* address, float value) {
    if (FloatStorageType(type, subtype) == RflType::kFloat) {
        Store<float>(address, value);
    }
}

void RflWriteText(uint32_t type, uint32_t subtype, void* address, const char* text) {
    switch (FloatStorageType(type, subtype)) {
        case RflType::kCString:
            Store<const char*>(address, text);
            break;
        case RflType::kString:
            static_cast<qel::ut::DynamicString*>(address)->Assign(text);
            break;
        default:
            break;
    }
}

void RflWriteFloats(uint32_t type, uint32_t subtype, int32_t count, const float* source,
                    void* destination, int32_t n) {
    const int32_t components = RflGetFloatComponentCount(FloatStorageType(type, subtype), count);
    const int32_t copied = n < 0 ? components : n;
    if (copied > components || copied == 0) {
        return;
    }
    std::memcpy(destination, source, static_cast<size_t>(copied) * sizeof(float));
}

void RflWriteColor8(uint32_t type, uint32_t subtype, int32_t count, const uint8_t* source,
                    void* destination, int32_t n) {
    if (FloatStorageType(type, subtype) != RflType::kColor8) {
        return;
    }
    const int32_t bytes = 4 * (count >= 1 ? count : 1);
    const int32_t copied = n < 0 ? bytes : n;
    if (copied > bytes) {
        return;
    }
    std::memcpy(destination, source, static_cast<size_t>(copied));
}

int32_t RflGetFloatComponentCount(uint32_t type, int32_t count) {
    const int32_t c = count >= 1 ? count : 1;
    switch (type) {
        case RflType::kFloat:
            return c;
        case RflType::kVector2:
            return 2 * c;
        case RflType::kVector3:
        case RflType::kVector4:
        case RflType::kQuaternion:
        case RflType::kColorF:
            return 4 * c;
        case RflType::kPosition:
            return 3 * c;
        case RflType::kMatrix34:
        case RflType::kMatrix44:
            return 16 * c;
        default:
            return 0;
    }
}

void* RflGetFloatData(uint32_t type, uint32_t subtype, int32_t count, void* address) {
    return RflGetFloatComponentCount(FloatStorageType(type, subtype), count) > 0 ? address
                                                                                  : nullptr;
}

void* RflGetElementAddress(void* data, uint32_t type, const RflTypeRecord* classRecord,
                           uint64_t index) {
    return static_cast<char*>(data) + index * ElementSize(type, classRecord);
}

void RflConstructValues(uint32_t type, const RflTypeRecord* classRecord, void* address,
                        uint64_t count, uint64_t stride, qel::fnd::IAllocator* allocator) {
    RflConstructValues(RflTypeInfoRegistry::GetInstance(), type, classRecord, address, count,
                       stride, allocator);
}

void RflConstructValues(const RflTypeInfoRegistry* registry, uint32_t type,
                        const RflTypeRecord* classRecord, void* address, uint64_t count,
                        uint64_t stride, qel::fnd::IAllocator* allocator) {
    char* base = static_cast<char*>(address);
    if (type >= RflType::kBool && type <= RflType::kFloat) {
        std::memset(base, 0, count * stride);
        return;
    }
    const RflTypeInfo* info = nullptr;
    if (type == RflType::kStruct) {
        if (registry == nullptr || classRecord == nullptr) {
            return;
        }
        info = registry->Find(classRecord->GetName());
        if (info == nullptr) {
            return;
        }
    }
    for (uint64_t i = 0; i < count; ++i) {
        char* value = base + i * stride;
        float* f = reinterpret_cast<float*>(value);
        switch (type) {
            case RflType::kVector2:
                Store<float>(f, 0.0f);
                Store<float>(f + 1, 0.0f);
                break;
            case RflType::kVector3: {
                const float v[4] = {1.0f, 1.0f, 1.0f, 0.0f};
                std::memcpy(value, v, sizeof(v));
                break;
            }
            case RflType::kVector4:
            case RflType::kColorF: {
                const float v[4] = {1.0f, 1.0f, 1.0f, 1.0f};
                std::memcpy(value, v, sizeof(v));
                break;
            }
            case RflType::kQuaternion: {
                const float v[4] = {0.0f, 0.0f, 0.0f, 1.0f};
                std::memcpy(value, v, sizeof(v));
                break;
            }
            case RflType::kMatrix34:
            case RflType::kMatrix44: {
                float m[16];
                SetIdentityMatrix(m);
                std::memcpy(value, m, sizeof(m));
                break;
            }
            case RflType::kColor8:
                std::memset(value, 0xFF, 4);
                break;
            case RflType::kString:
                new (value) qel::ut::DynamicString(nullptr, allocator);
                break;
            case RflType::kStruct:
                info->Construct(value, allocator);
                break;
            default:
                break;
        }
    }
}

void RflDestroyValues(const RflTypeInfoRegistry* registry, uint32_t type,
                      const RflTypeRecord* classRecord, void* address, uint64_t count,
                      uint64_t stride) {
    char* base = static_cast<char*>(address);
    if (type == RflType::kString) {
        for (uint64_t i = 0; i < count; ++i) {
            reinterpret_cast<qel::ut::DynamicString*>(base + i * stride)->Free();
        }
        return;
    }
    if (type != RflType::kStruct || registry == nullptr || classRecord == nullptr) {
        return;
    }
    const RflTypeInfo* info = registry->Find(classRecord->GetName());
    if (info == nullptr) {
        return;
    }
    for (uint64_t i = 0; i < count; ++i) {
        info->Destroy(base + i * stride);
    }
}

bool RflResizeArray(const RflTypeInfoRegistry* registry, RflArrayHeader* array,
                    uint32_t elementType, const RflTypeRecord* classRecord, uint64_t count) {
    const uint64_t current = array->count;
    if (count == current) {
        return true;
    }
    const uint64_t elementSize = ElementSize(elementType, classRecord);
    const int16_t tableAlignment = RflTypeCodeInfo(elementType).alignment;
    const uint32_t alignment = tableAlignment < 1 ? 16u : static_cast<uint32_t>(tableAlignment);
    const uint64_t notOwned = array->capacity & RflArrayHeader::kNotOwnedBit;
    if (count < current) {
        RflDestroyValues(registry, elementType, classRecord,
                         RflGetElementAddress(array->data, elementType, classRecord, count),
                         current - count, elementSize);
        array->count = count;
        array->capacity = count | notOwned;
        return true;
    }
    if (elementSize == 0 || count > RflArrayHeader::kCapacityMask) {
        return false;
    }
    uint64_t bytes = 0;
    if (!qel::ut::CheckedMul(count, elementSize, &bytes)) {
        return false;
    }
    const uint64_t capacity = array->capacity & RflArrayHeader::kCapacityMask;
    const bool grow = count > capacity || array->data == nullptr;
    if (grow) {
        if (array->allocator == nullptr) {
            return false;
        }
        // Room for at least twice the old capacity, so that one-by-one growth stays linear.
        uint64_t room = capacity * 2 > count ? capacity * 2 : count;
        uint64_t roomBytes = 0;
        if (room > RflArrayHeader::kCapacityMask ||
            !qel::ut::CheckedMul(room, elementSize, &roomBytes)) {
            roomBytes = bytes;
        }
        void* block = array->allocator->Alloc(roomBytes, static_cast<int32_t>(alignment));
        if (block == nullptr) {
            return false;
        }
        if (current != 0) {
            std::memcpy(block, array->data, current * elementSize);
        }
        if (array->data != nullptr && notOwned == 0) {
            array->allocator->Free(array->data);
        }
        array->data = block;
    }
    void* added = RflGetElementAddress(array->data, elementType, classRecord, current);
    const uint64_t addedCount = count - current;
    // Kinds without a default value (pointers, texts, enums) start as zero bytes.
    std::memset(added, 0, addedCount * elementSize);
    RflConstructValues(registry, elementType, classRecord, added, addedCount, elementSize,
                       array->allocator);
    if (elementType == RflType::kStruct && registry != nullptr && classRecord != nullptr) {
        if (const RflTypeInfo* info = registry->Find(classRecord->GetName())) {
            for (uint64_t i = 0; i < addedCount; ++i) {
                info->Finish(static_cast<char*>(added) + i * elementSize);
            }
        }
    }
    // A new block is the array's own even when the old one was lent.
    array->count = count;
    array->capacity = count | (grow ? 0 : notOwned);
    return true;
}

void* RflCreateObject(const RflTypeRecord* classRecord, qel::fnd::IAllocator* allocator) {
    const RflTypeInfoRegistry* registry = RflTypeInfoRegistry::GetInstance();
    if (registry == nullptr || classRecord == nullptr) {
        return nullptr;
    }
    return registry->CreateObject(allocator, classRecord->GetName());
}

}  // namespace rk::fnd
