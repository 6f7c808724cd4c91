#include "engine/devtools/anim/animation_dev_registration.h"

#include "engine/anim/component/goc_animation_simple.h"
#include "engine/anim/component/goc_animator.h"
#include "engine/anim/component/goc_character_ik.h"
#include "engine/anim/resource/res_animation_pxd.h"
#include "engine/devtools/anim/animation_draw_contexts.h"
#include "engine/devtools/anim/animation_resource_page.h"
#include "engine/devtools/anim/animator_layer_page.h"
#include "engine/devtools/anim/animator_logging.h"
#include "engine/devtools/anim/asm_editor.h"
#include "engine/devtools/anim/asm_viewer.h"
#include "engine/devtools/anim/asm_viewer_object.h"
#include "engine/devtools/anim/character_ik_page.h"
#include "engine/devtools/anim/simple_animation_page.h"
#include "engine/devtools/tool/registration_lists.h"

namespace rk::anim {

namespace {

template <class T>
fnd::ReferencedObject* CreateCounted(qel::fnd::IAllocator* allocator) {
    return new (allocator) T(allocator);
}

fnd::ReferencedObject* CreateLogging(qel::fnd::IAllocator* allocator) {
    return new (allocator) AnimatorLogging(allocator, nullptr, {});
}

dev::ViewerBase* CreateAsmViewer(qel::fnd::IAllocator* allocator) { return new (allocator) AsmViewer(allocator); }

dev::LiveLinkEndpoint* CreateAsmEditor(qel::fnd::IAllocator* allocator) { return new (allocator) AsmEditor(allocator); }

template <class T>
panekol::Control* CreatePage() {
    return new T();
}

void AttachAnimatorPage(panekol::Control* page, game::GOComponent* component) {
    static_cast<AnimatorLayerPage*>(page)->Attach(static_cast<GOCAnimator*>(component));
}

void AttachSimplePage(panekol::Control* page, game::GOComponent* component) {
    static_cast<SimpleAnimationPage*>(page)->Attach(static_cast<GOCAnimationSimple*>(component));
}

void AttachIkPage(panekol::Control* page, game::GOComponent* component) {
    static_cast<CharacterIkPage*>(page)->Rebuild(static_cast<GOCCharacterIk*>(component));
}

}  // namespace

void RegisterAnimationDevTools(dev::RegistrationLists* lists) {
    lists->objectWorldObjects.push_back({"AnimatorLogging", &CreateLogging});
    lists->viewerContexts.push_back({"Pose", &CreateCounted<PoseViewerContext>});
    lists->viewerContexts.push_back({"BoneName", &CreateCounted<BoneNameViewerContext>});
    lists->viewerContexts.push_back({"CharacterIk", &CreateCounted<CharacterIkViewerContext>});
    lists->viewers.push_back({"AsmViewer", &CreateAsmViewer});
    lists->gameObjectClasses.push_back(AsmViewerObject::GetObjectClass());
    lists->inspectorPages.push_back({&GOCAnimator::GetStaticClass, &CreatePage<AnimatorLayerPage>, &AttachAnimatorPage});
    lists->inspectorPages.push_back(
        {&GOCAnimationSimple::GetStaticClass, &CreatePage<SimpleAnimationPage>, &AttachSimplePage});
    lists->inspectorPages.push_back({&GOCCharacterIk::GetStaticClass, &CreatePage<CharacterIkPage>, &AttachIkPage});
    lists->resourcePages.push_back({"Animation", &ResAnimationPxd::GetTypeInfo, &CreatePage<AnimationResourcePage>});
    lists->liveLinkEndpoints.push_back({"AsmEditor", AsmEditor::kChannel, &CreateAsmEditor});
    lists->viewerContexts.push_back({"AsmViewerContext", &CreateCounted<AsmViewerContext>});
}

}  // namespace rk::anim
