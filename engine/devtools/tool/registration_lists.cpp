#include "engine/devtools/tool/registration_lists.h"

#include "engine/framework/game/go_component.h"
#include "engine/framework/game/go_component_class.h"

namespace rk::dev {

std::vector<const InspectorPageRecord*> RegistrationLists::FindInspectorPages(const game::GOComponent* component) const {
    std::vector<const InspectorPageRecord*> pages;
    if (component == nullptr) return pages;
    for (const InspectorPageRecord& record : inspectorPages) {
        if (record.componentClass()->Matches(component->GetClassRecord())) pages.push_back(&record);
    }
    return pages;
}

}  // namespace rk::dev
