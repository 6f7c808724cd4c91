#include "engine/resource/dev/resource_list_view.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "engine/core/string/string_util.h"
#include "engine/resource/pack/packfile.h"
#include "engine/resource/pack/virtual_archive.h"
#include "engine/resource/resource/managed_resource.h"
#include "engine/resource/resource/resource_type_info.h"

namespace rk::dbg {

namespace {

// Titles as the developer GUI shows them.
constexpr ResourceListView::ColumnInfo kColumns[ResourceListView::kColumnCount] = {
    {"名前", 180, -1},
    {"RC", 24, 1},
    {"サイズ", 82, 1},
    {"種類", 84, -1},
};

constexpr uint64_t kCellTextSize = 256;

const char* TypeName(const fnd::ManagedResource* resource) {
    const fnd::ResourceTypeInfo* type = resource->GetTypeInfo();
    return type != nullptr && type->typeName != nullptr ? type->typeName : "";
}

int32_t Sign(int64_t value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

// Packs in packs hold packs: bounded so that a malformed archive that holds itself cannot
// recurse without end.
constexpr uint32_t kMaxNesting = 64;

uint64_t SizeAt(const fnd::ManagedResource* resource, uint32_t depth) {
    if (resource == nullptr || depth > kMaxNesting) {
        return 0;
    }
    const fnd::ResourceTypeInfo* type = resource->GetTypeInfo();
    uint64_t total = 0;
    if (type == fnd::Packfile::GetTypeInfo()) {
        const auto* pack = static_cast<const fnd::Packfile*>(resource);
        for (uint32_t i = 0; i < pack->GetContainedResourceCount(); ++i) {
            total += SizeAt(pack->GetContainedResource(i), depth + 1);
        }
        return total;
    }
    if (type == fnd::VirtualArchive::GetTypeInfo()) {
        const auto* archive = static_cast<const fnd::VirtualArchive*>(resource);
        for (uint32_t i = 0; i < archive->GetTotalResourceCount(); ++i) {
            total += SizeAt(archive->GetResourceAt(i), depth + 1);
        }
        return total;
    }
    return resource->GetSize();
}

}  // namespace

uint64_t GetResourceSize(const fnd::ManagedResource* resource) { return SizeAt(resource, 0); }

const ResourceListView::ColumnInfo& ResourceListView::GetColumn(uint32_t column) {
    return kColumns[column < kColumnCount ? column : kName];
}

int32_t ResourceListView::CompareItems(const fnd::ManagedResource* a, const fnd::ManagedResource* b,
                                       uint32_t column) {
    switch (column) {
        case kReferenceCount:
            return Sign(static_cast<int64_t>(a->GetReferenceCount()) - static_cast<int64_t>(b->GetReferenceCount()));
        case kSize: {
            const uint64_t sizeA = GetResourceSize(a);
            const uint64_t sizeB = GetResourceSize(b);
            return sizeA < sizeB ? -1 : (sizeA > sizeB ? 1 : 0);
        }
        case kType:
            return Sign(std::strcmp(TypeName(a), TypeName(b)));
        default:
            return 0;
    }
}

void ResourceListView::GetItemText(const fnd::ManagedResource* resource, uint32_t column, std::string* cell) {
    if (column == kSize) {
        char text[kCellTextSize];
        if (qel::ut::FormatGroupedNumber(text, sizeof(text), "%" PRIu64, GetResourceSize(resource)) >= 0) {
            *cell = text;
        }
    } else if (column == kType) {
        *cell = TypeName(resource);
    }
}

void ResourceListView::DrawCell(ResourceCellEvent* event) {
    if (event->column != kReferenceCount || event->painter == nullptr || event->resource == nullptr) {
        event->useDefaultDrawing = 1;
        return;
    }
    char text[32];
    std::snprintf(text, sizeof(text), "%d", static_cast<int32_t>(event->resource->GetReferenceCount()));
    event->painter->DrawText(event->x, event->y, kCountColorIndex, text);
}

}  // namespace rk::dbg
