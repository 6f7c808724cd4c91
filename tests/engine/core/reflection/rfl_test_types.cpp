#include <cstddef>
#include <new>

#include "engine/core/reflection/rfl_attributes.h"
#include "engine/core/reflection/rfl_registry_filler.h"
#include "engine/core/reflection/rfl_type_info.h"
#include "tests/engine/core/reflection/rfl_test_support.h"

namespace rk::fnd::test {
namespace {

constexpr RflEnumValue kKindValues[] = {
    {kKindNone, "KIND_NONE", "none", 0},
    {kKindFast, "KIND_FAST", "fast", 0},
    {kKindSlow, "KIND_SLOW", "slow", RflEnumValue::kHiddenFromEditor},
};
constexpr RflEnumRecord kBaseEnums[] = {{"TestKind", kKindValues, 3}};

const CaptionAttribute kRatioCaption{"Ratio of the thing"};
const RflAttribute kRatioAttributeEntries[] = {
    {"Caption", {&kRatioCaption, &CaptionAttribute::GetRflClass()}},
};
const RflAttributeList kRatioAttributes{kRatioAttributeEntries, 1};

extern const RflTypeRecord kNodeRecord;

const RflMemberRecord kPointMembers[] = {
    {"x", nullptr, nullptr, RflType::kFloat, 0, 0, 0, offsetof(TestPoint, x), nullptr},
    {"y", nullptr, nullptr, RflType::kFloat, 0, 0, 0, offsetof(TestPoint, y), nullptr},
    {"label", nullptr, nullptr, RflType::kString, 0, 0, 0, offsetof(TestPoint, label), nullptr},
};
const RflTypeRecord kPointRecord{"TestPoint", nullptr, sizeof(TestPoint), nullptr, 0,
                                     kPointMembers, 3, nullptr, nullptr};

const RflMemberRecord kBaseMembers[] = {
    {"id", nullptr, nullptr, RflType::kSint32, 0, 0, 0, offsetof(TestBase, id), nullptr},
    {"kind", nullptr, &kBaseEnums[0], RflType::kEnum, RflType::kUint8, 0, 0,
     offsetof(TestBase, kind), nullptr},
};
const RflTypeRecord kBaseRecord{"TestBase", nullptr, sizeof(TestBase), kBaseEnums, 1,
                                    kBaseMembers, 2, nullptr, nullptr};

#define M(name, type, sub, length, field) \
    {name, nullptr, nullptr, type, sub, length, 0, offsetof(TestItem, field), nullptr}
const RflMemberRecord kItemMembers[] = {
    M("small", RflType::kSint8, 0, 0, small),
    M("word", RflType::kUint16, 0, 0, word),
    M("big", RflType::kUint32, 0, 0, big),
    M("counts", RflType::kSint32, 0, 3, counts),
    {"ratio", nullptr, nullptr, RflType::kFloat, 0, 0, 0x800, offsetof(TestItem, ratio),
     &kRatioAttributes},
    M("enabled", RflType::kBool, 0, 0, enabled),
    M("offset", RflType::kVector3, 0, 0, offset),
    M("position", RflType::kPosition, 0, 0, position),
    M("tint", RflType::kColor8, 0, 0, tint),
    M("label", RflType::kCString, 0, 0, label),
    M("labels", RflType::kCString, 0, 2, labels),
    M("title", RflType::kString, 0, 0, title),
    {"corner", &kPointRecord, nullptr, RflType::kStruct, 0, 0, 0, offsetof(TestItem, corner),
     nullptr},
    {"corners", &kPointRecord, nullptr, RflType::kStruct, 0, 2, 0,
     offsetof(TestItem, corners), nullptr},
    {"points", &kPointRecord, nullptr, RflType::kArray, RflType::kStruct, 0, 0,
     offsetof(TestItem, points), nullptr},
    M("numbers", RflType::kArray, RflType::kUint32, 0, numbers),
    M("names", RflType::kArray, RflType::kCString, 0, names),
    M("ids", RflType::kOldArray, RflType::kUint32, 0, ids),
    M("wide", RflType::kSint64, 0, 0, wide),
    M("uwide", RflType::kUint64, 0, 0, uwide),
    {"modes", nullptr, &kBaseEnums[0], RflType::kEnum, RflType::kUint8, 2, 0,
     offsetof(TestItem, modes), nullptr},
    M("objectId", RflType::kCSetObjectId, 0, 0, objectId),
    M("color", RflType::kColorF, 0, 0, color),
};
#undef M
constexpr uint32_t kItemMemberCount = sizeof(kItemMembers) / sizeof(kItemMembers[0]);
const RflTypeRecord kItemRecord{"TestItem", &kBaseRecord, sizeof(TestItem), nullptr, 0,
                                    kItemMembers, kItemMemberCount, nullptr, nullptr};

const RflMemberRecord kNodeMembers[] = {
    {"name", nullptr, nullptr, RflType::kCString, 0, 0, 0, offsetof(TestNode, name), nullptr},
    {"next", &kNodeRecord, nullptr, RflType::kPointer, 0, 0, 0, offsetof(TestNode, next),
     nullptr},
    {"value", nullptr, nullptr, RflType::kSint32, 0, 0, 0, offsetof(TestNode, value), nullptr},
    {"other", &kBaseRecord, nullptr, RflType::kPointer, 0, 0, 0, offsetof(TestNode, other),
     nullptr},
};
const RflTypeRecord kNodeRecord{"TestNode", nullptr, sizeof(TestNode), nullptr, 0,
                                    kNodeMembers, 4, nullptr, nullptr};

void ConstructPoint(void* object, qel::fnd::IAllocator* allocator) {
    new (object) TestPoint{1.5f, -2.0f, qel::ut::DynamicString(nullptr, allocator)};
    ++Counters().pointsConstructed;
}
void FinishPoint(void*) { ++Counters().pointsFinished; }
void DestroyPoint(void* object) {
    static_cast<TestPoint*>(object)->~TestPoint();
    ++Counters().pointsDestroyed;
}

void ConstructBase(void* object, qel::fnd::IAllocator*) {
    new (object) TestBase{7, kKindFast};
}

void ConstructItem(void* object, qel::fnd::IAllocator* allocator) {
    auto* item = new (object) TestItem{};
    item->base = {7, kKindFast};
    item->counts[0] = 10;
    item->counts[1] = 11;
    item->counts[2] = 12;
    item->ratio = 0.5f;
    item->label = "default";
    item->title = qel::ut::DynamicString("untitled", allocator);
    ConstructPoint(&item->corner, allocator);
    ConstructPoint(&item->corners[0], allocator);
    ConstructPoint(&item->corners[1], allocator);
    new (&item->points) qel::ut::Array<TestPoint>(allocator);
    new (&item->numbers) qel::ut::Array<uint32_t>(allocator);
    new (&item->names) qel::ut::Array<const char*>(allocator);
    item->ids = {nullptr, 0, 0, allocator};
    item->modes[0] = kKindSlow;
    item->modes[1] = kKindSlow;
}
void DestroyItem(void* object) {
    auto* item = static_cast<TestItem*>(object);
    if (item->ids.data != nullptr) {
        item->ids.allocator->Free(item->ids.data);
    }
    item->~TestItem();
    ++Counters().itemsDestroyed;
}

void ConstructNode(void* object, qel::fnd::IAllocator*) {
    new (object) TestNode{"unnamed", nullptr, -1, nullptr};
}
void DestroyNode(void*) { ++Counters().nodesDestroyed; }

constexpr RflTypeInfo kPointInfo{"TestPoint", "TestPoint", &ConstructPoint, &FinishPoint,
                                 &DestroyPoint, sizeof(TestPoint)};
constexpr RflTypeInfo kBaseInfo{"TestBase", "TestBase", &ConstructBase, nullptr, nullptr,
                                sizeof(TestBase)};
constexpr RflTypeInfo kItemInfo{"TestItem", "TestItem", &ConstructItem, nullptr, &DestroyItem,
                                sizeof(TestItem)};
constexpr RflTypeInfo kNodeInfo{"TestNode", "TestNode", &ConstructNode, nullptr, &DestroyNode,
                                sizeof(TestNode)};

const RflClassRegistration gPoint(kPointRecord, kPointInfo);
const RflClassRegistration gBase(kBaseRecord, kBaseInfo);
const RflClassRegistration gItem(kItemRecord, kItemInfo);
const RflClassRegistration gNode(kNodeRecord, kNodeInfo);

}  // namespace

TestCounters& Counters() {
    static TestCounters counters;
    return counters;
}

const RflTypeRecord& TestPointRecord() { return kPointRecord; }
const RflTypeRecord& TestBaseRecord() { return kBaseRecord; }
const RflTypeRecord& TestItemRecord() { return kItemRecord; }
const RflTypeRecord& TestNodeRecord() { return kNodeRecord; }

}  // namespace rk::fnd::test
