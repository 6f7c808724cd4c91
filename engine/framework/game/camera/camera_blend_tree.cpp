#include "engine/framework/game/camera/camera_blend_tree.h"

#include <new>

#include "engine/core/memory/allocator.h"
#include "engine/framework/game/camera/camera_controller.h"

namespace app_cmn::camera {
namespace {

bool ShowsAnywhere(const CameraBlendNode* node, const CameraController* controller) {
    if (node == nullptr) {
        return false;
    }
    if (node->showing != 0 && node->controller == controller) {
        return true;
    }
    return ShowsAnywhere(node->newer, controller) || ShowsAnywhere(node->older, controller);
}

void DropShowing(CameraBlendNode* node, const CameraController* controller, bool forget) {
    if (node == nullptr) {
        return;
    }
    if (node->showing != 0 && node->controller == controller) {
        node->showing = 0;
        if (forget) {
            node->controller->Release();
            node->controller = nullptr;
        }
    }
    DropShowing(node->newer, controller, forget);
    DropShowing(node->older, controller, forget);
}

}  // namespace

CameraBlendNode* CameraBlendTree::MakeNode() {
    if (allocator_ == nullptr) {
        return nullptr;
    }
    void* storage = allocator_->Alloc(sizeof(CameraBlendNode), alignof(CameraBlendNode));
    return storage != nullptr ? new (storage) CameraBlendNode() : nullptr;
}

void CameraBlendTree::DestroyNode(CameraBlendNode* node) {
    if (node->controller != nullptr) {
        if (node->showing != 0 && node->controller->IsActivated()) {
            node->controller->Deactivate();
        }
        node->controller->Release();
    }
    if (node->blend != nullptr) {
        node->blend->Release();
    }
    node->~CameraBlendNode();
    allocator_->Free(node);
}

void CameraBlendTree::DestroySubtree(CameraBlendNode* node) {
    if (node == nullptr) {
        return;
    }
    DestroySubtree(node->newer);
    DestroySubtree(node->older);
    DestroyNode(node);
}

bool CameraBlendTree::IsShowing(const CameraController* controller) const {
    return ShowsAnywhere(root_, controller);
}

void CameraBlendTree::Show(CameraController* controller, CameraInterpolator* blend,
                           const CameraParameter& current) {
    if (controller == nullptr) {
        return;
    }
    const bool alreadyShown = IsShowing(controller);
    CameraBlendNode* node = MakeNode();
    if (node == nullptr) {
        return;
    }
    if (!alreadyShown) {
        controller->Activate();
    }
    DropShowing(root_, controller, false);
    controller->AddRef();
    node->controller = controller;
    node->showing = 1;
    node->parameter = controller->GetParameter();
    if (blend == nullptr) {
        DestroySubtree(root_);
        root_ = node;
        return;
    }
    CameraBlendNode* older = root_;
    if (older == nullptr) {
        older = MakeNode();
        if (older != nullptr) {
            older->parameter = current;
        }
    }
    CameraBlendNode* mix = MakeNode();
    if (mix == nullptr || older == nullptr) {
        // No room for the blend: show the controller at once.
        if (mix != nullptr) {
            allocator_->Free(mix);
        }
        DestroySubtree(older);
        root_ = node;
        return;
    }
    blend->AddRef();
    mix->blend = blend;
    mix->newer = node;
    mix->older = older;
    mix->parameter = older->parameter;
    root_ = mix;
}

void CameraBlendTree::Forget(CameraController* controller) { DropShowing(root_, controller, true); }

void CameraBlendTree::FinishBlend() {
    if (root_ == nullptr || root_->blend == nullptr) {
        return;
    }
    CameraBlendNode* newer = root_->newer;
    DestroySubtree(root_->older);
    root_->newer = nullptr;
    root_->older = nullptr;
    DestroyNode(root_);
    root_ = newer;
}

CameraBlendNode* CameraBlendTree::EvaluateNode(CameraBlendNode* node, float deltaTime) {
    if (node == nullptr) {
        return nullptr;
    }
    node->newer = EvaluateNode(node->newer, deltaTime);
    node->older = EvaluateNode(node->older, deltaTime);
    if (node->showing != 0 && node->controller != nullptr) {
        node->controller->Update(deltaTime);
    }
    if (node->blend == nullptr) {
        if (node->controller != nullptr) {
            node->parameter = node->controller->GetParameter();
        }
        return node;
    }
    node->blend->Update(deltaTime);
    const CameraParameter from = node->older != nullptr ? node->older->parameter : node->parameter;
    const CameraParameter to = node->newer != nullptr ? node->newer->parameter : node->parameter;
    if (!node->blend->Interpolate(&node->parameter, from, to)) {
        return node;
    }
    CameraBlendNode* newer = node->newer;
    DestroySubtree(node->older);
    node->newer = nullptr;
    node->older = nullptr;
    DestroyNode(node);
    return newer;
}

void CameraBlendTree::Evaluate(float deltaTime) { root_ = EvaluateNode(root_, deltaTime); }

void CameraBlendTree::Clear() {
    DestroySubtree(root_);
    root_ = nullptr;
}

}  // namespace app_cmn::camera
