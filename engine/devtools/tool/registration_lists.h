#pragma once
#include <cstdint>
#include <vector>

namespace qel::fnd {
class IAllocator;
}
namespace panekol {
class Control;
}
namespace rk::fnd {
class ReferencedObject;
struct ResourceTypeInfo;
}  // namespace rk::fnd
namespace rk::game {
class GameObjectClass;
class GOComponent;
class GOComponentClass;
}  // namespace rk::game

namespace rk::dev {

class LiveLinkEndpoint;
class ViewerBase;

// What each subsystem offers the developer tools, read when the tools start: viewers,
// viewer contexts, object-world objects, inspector pages per component class, resource
// list pages per resource type and live-link endpoints per channel.
struct ViewerRecord {
    const char* name;
    ViewerBase* (*create)(qel::fnd::IAllocator* allocator);
};
struct ViewerContextRecord {
    const char* name;
    fnd::ReferencedObject* (*create)(qel::fnd::IAllocator* allocator);
};
struct ObjectWorldObjectRecord {
    const char* name;
    fnd::ReferencedObject* (*create)(qel::fnd::IAllocator* allocator);
};
struct InspectorPageRecord {
    const game::GOComponentClass* (*componentClass)();
    panekol::Control* (*create)();
    // Shows the component on a page the record made.
    void (*attach)(panekol::Control* page, game::GOComponent* component);
};
struct ResourcePageRecord {
    const char* name;
    const fnd::ResourceTypeInfo* (*type)();
    panekol::Control* (*create)();
};
struct LiveLinkEndpointRecord {
    const char* name;
    const char* channel;
    LiveLinkEndpoint* (*create)(qel::fnd::IAllocator* allocator);
};

struct RegistrationLists {
    std::vector<ViewerRecord> viewers;
    std::vector<ViewerContextRecord> viewerContexts;
    std::vector<ObjectWorldObjectRecord> objectWorldObjects;
    std::vector<const game::GameObjectClass*> gameObjectClasses;
    std::vector<InspectorPageRecord> inspectorPages;
    std::vector<ResourcePageRecord> resourcePages;
    std::vector<LiveLinkEndpointRecord> liveLinkEndpoints;

    // The pages for a component of that class or a class derived from it, in record order.
    [[nodiscard]] std::vector<const InspectorPageRecord*> FindInspectorPages(const game::GOComponent* component) const;
};

}  // namespace rk::dev
