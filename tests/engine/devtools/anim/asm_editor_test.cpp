#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/anim/component/goc_animation_simple.h"
#include "engine/anim/resource/res_animator.h"
#include "engine/devtools/anim/animator_edit_model.h"
#include "engine/devtools/anim/animator_logging.h"
#include "engine/devtools/anim/asm_editor.h"
#include "engine/devtools/anim/asm_viewer.h"
#include "engine/devtools/anim/asm_viewer_context.h"
#include "engine/devtools/anim/asm_viewer_object.h"
#include "engine/devtools/live_link/byte_stream.h"
#include "engine/framework/dev/viewer_contexts.h"
#include "engine/resource/dev/resource_dependency_loader.h"
#include "tests/engine/devtools/anim/devtools_anim_fixtures.h"
#include "tests/engine/framework/game/game_test_support.h"

namespace {

using devtest::Heap;
using devtest::Loaded;

using rk::anim::AnimatorEditModel;
using rk::anim::AsmEditor;
using rk::anim::AsmViewer;
using rk::anim::AsmViewerContext;

// Records what the context passes on.
class AsmCommandLog final : public rk::anim::AsmViewerListener {
public:
    void OnAnimatorChanged(AnimatorEditModel* model) override { lines.push_back(model != nullptr ? "model" : "none"); }
    void PlayClip(AnimatorEditModel*, const std::string& name) override { lines.push_back("play " + name); }
    void JumpToState(AnimatorEditModel*, const std::string& name) override { lines.push_back("jump " + name); }
    void ChangeState(AnimatorEditModel*, const std::string& name) override { lines.push_back("change " + name); }
    void ResetLayer(AnimatorEditModel*, int32_t layer) override { lines.push_back("reset " + std::to_string(layer)); }
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
    std::vector<std::string> lines;
};

// A transport that hands out prepared messages.
class QueuedLink final : public rk::dev::LiveLinkTransport {
public:
    [[nodiscard]] bool IsConnected() const override { return connected; }
    bool Receive(const std::string& channel, std::vector<uint8_t>* message) override {
        if (channel != AsmEditor::kChannel || messages.empty()) return false;
        *message = messages.front();
        messages.erase(messages.begin());
        return true;
    }
    void Send(uint32_t command, const std::vector<std::string>& texts, const float* value = nullptr) {
        rk::fnd::ByteStream stream;
        stream.WriteU32(command);
        for (const std::string& text : texts) stream.WriteCString(text);
        if (value != nullptr) stream.WriteF32(*value);
        messages.push_back(stream.GetBytes());
    }
    bool connected = true;
    std::vector<std::vector<uint8_t>> messages;
};

// The viewer manager with the game and state-machine contexts, a rig's files to load by path,
// and one selected object in the game manager.
class AsmEditorWorld : public rk::game::test::GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        rk::dev::ViewerManager::SetInstance(&viewers_);
        viewers_.AddContext(&games_);
        viewers_.AddContext(&asmContext_);
        games_.AddGameManager(manager);
        selected_ = MakeObject("selected");
        manager->AddGameObject(selected_);
        games_.SelectObjects({selected_});
        files_ = {{"chara/tool.asm", rig_.machine.resource},
                  {"chara/hero.skl.pxd", rig_.skeleton.resource},
                  {"chara/turn.anm.pxd", rig_.turn.resource}};
    }
    void TearDown() override {
        games_.SelectObjects({});
        asmContext_.SetAnimator(nullptr);
        manager->KillAllGameObjects();
        EndStep();
        viewers_.RemoveContext(&asmContext_);
        viewers_.RemoveContext(&games_);
        rk::dev::ViewerManager::SetInstance(nullptr);
        GameWorldTest::TearDown();
    }
    void UseFiles(AsmEditor* editor) {
        editor->SetResourceLoader([this](const std::string& path, const rk::fnd::ResourceTypeInfo* type) {
            requested.push_back(path);
            const auto found = files_.find(path);
            if (found == files_.end() || found->second->GetTypeInfo() != type) return static_cast<rk::fnd::ManagedResource*>(nullptr);
            found->second->AddRef();
            return found->second;
        });
        editor->SetGarbageCollector([this] { ++collections; });
    }

    devtest::ToolRigResources rig_;
    rk::dev::ViewerManager viewers_;
    rk::game::GameViewerContext games_;
    AsmViewerContext asmContext_;
    rk::game::GameObject* selected_ = nullptr;
    std::map<std::string, rk::fnd::ManagedResource*> files_;
    std::vector<std::string> requested;
    int collections = 0;
};

TEST_F(AsmEditorWorld, DecodesTheEditorsCommandsIntoTheContext) {
    AsmCommandLog log;
    asmContext_.AddListener(&log);
    auto* editor = new (&heap) AsmEditor(&heap);
    editor->AddRef();
    ASSERT_EQ(editor->GetContext(), &asmContext_);
    UseFiles(editor);
    QueuedLink link;
    editor->SetTransport(&link);

    link.Send(AsmEditor::kPlayClip, {"walk"});  // no model yet: dropped by the context
    link.Send(AsmEditor::kLoadPreview, {"chara/tool.asm", "chara/hero.skl.pxd", "chara/hero.model"});
    editor->Update();
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"none", "model"}));
    EXPECT_EQ(collections, 1);
    EXPECT_EQ(requested, (std::vector<std::string>{"chara/hero.skl.pxd", "chara/tool.asm", "chara/turn.anm.pxd",
                                                   "chara/turn.anm.pxd", "chara/turn.anm.pxd"}));
    AnimatorEditModel* model = asmContext_.GetAnimator();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetDirectory(), "chara");
    EXPECT_EQ(model->GetModel()->GetSkeleton(), rig_.skeleton.resource);
    EXPECT_EQ(model->GetModel()->model.Get(), nullptr);  // no model type here: left empty
    ASSERT_EQ(model->GetItems().size(), 3u);
    EXPECT_EQ(model->GetItems()[1]->GetName(), "walk");
    ASSERT_EQ(model->GetVariables().size(), 2u);

    const float value = 0.75f;
    link.Send(AsmEditor::kSetVariable, {"speed"}, &value);
    link.Send(AsmEditor::kPlayClip, {"walk"});
    link.Send(AsmEditor::kChangeState, {"Move"});
    link.Send(AsmEditor::kResetLayer, {"upper"});
    link.Send(AsmEditor::kResetLayer, {"nowhere"});  // no such layer
    link.Send(AsmEditor::kJumpToState, {"Idle"});
    link.Send(4, {"ignored"});
    link.messages.push_back({0, 0, 0});        // too short for a command
    link.messages.push_back({0, 0, 0, 2, 'M'});  // a name without its end
    editor->Update();
    EXPECT_FLOAT_EQ(model->GetVariables()[0]->value, 0.75f);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"play walk", "change Move", "reset 1", "jump Idle"}));

    // Paths outside the resource roots are not opened.
    requested.clear();
    link.Send(AsmEditor::kLoadPreview, {"../secret.asm", "/etc/hero.skl.pxd", "c:model"});
    editor->Update();
    EXPECT_TRUE(requested.empty());
    ASSERT_NE(asmContext_.GetAnimator(), nullptr);
    EXPECT_EQ(asmContext_.GetAnimator()->GetBinding()->GetAnimator(), nullptr);

    link.connected = false;  // the editor went away: the model goes too
    editor->Update();
    EXPECT_EQ(asmContext_.GetAnimator(), nullptr);
    asmContext_.RemoveListener(&log);
    AsmCommandLog stranger;
    asmContext_.RemoveListener(&stranger);
    EXPECT_TRUE(asmContext_.GetListeners().empty());
    editor->Release();
}

TEST_F(AsmEditorWorld, TheViewerPreviewsClipsAndStatesNextToTheSelection) {
    auto* editor = new (&heap) AsmEditor(&heap);
    editor->AddRef();
    UseFiles(editor);
    QueuedLink link;
    editor->SetTransport(&link);
    auto* viewer = new (&heap) AsmViewer(&heap);
    viewer->AddRef();
    rk::game::GameObject* preview = viewer->GetPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetManager(), manager);
    EXPECT_STREQ(preview->GetClassRecord()->GetName(), "AsmViewerObject");

    link.Send(AsmEditor::kLoadPreview, {"chara/tool.asm", "chara/hero.skl.pxd", "chara/hero.model"});
    link.Send(AsmEditor::kChangeState, {"Idle"});
    editor->Update();
    preview = viewer->GetPreview();
    ASSERT_NE(preview, nullptr);
    ASSERT_NE(viewer->GetBinding(), nullptr);
    rk::anim::GOCAnimator* animator = viewer->GetAnimator();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(viewer->GetMode(), AsmViewer::kModeChange);
    ASSERT_NE(animator->GetInstance(), nullptr);
    EXPECT_EQ(animator->GetInstance()->GetCurrentState(0), rig_.machine->FindState("Idle"));
    EXPECT_EQ(animator->GetSubscribedEvents(), 1u);

    link.Send(AsmEditor::kChangeState, {"Move"});  // the same mode keeps the component
    editor->Update();
    EXPECT_EQ(viewer->GetAnimator(), animator);
    EXPECT_EQ(animator->GetInstance()->GetCurrentState(0), rig_.machine->FindState("Move"));
    const float value = 1.0f;
    link.Send(AsmEditor::kSetVariable, {"speed"}, &value);
    editor->Update();
    EXPECT_FLOAT_EQ(animator->GetInstance()->GetVariable(0), 1.0f);

    link.Send(AsmEditor::kPlayClip, {"walk"});  // clip playback replaces the animator
    editor->Update();
    EXPECT_EQ(viewer->GetAnimator(), nullptr);
    EXPECT_EQ(viewer->GetMode(), AsmViewer::kModeClip);
    auto* simple = static_cast<rk::anim::GOCAnimationSimple*>(
        preview->GetComponent(rk::anim::GOCAnimationSimple::GetStaticClass()));
    ASSERT_NE(simple, nullptr);
    EXPECT_EQ(simple->GetCurrentClip(), 0);

    link.Send(AsmEditor::kJumpToState, {"Wave"});
    editor->Update();
    ASSERT_NE(viewer->GetAnimator(), nullptr);
    EXPECT_EQ(viewer->GetMode(), AsmViewer::kModeJump);
    EXPECT_EQ(viewer->GetAnimator()->GetInstance()->GetCurrentState(1), rig_.machine->FindState("Wave"));

    // The preview object answers the query message and takes animation events.
    rk::fnd::Message query(rk::anim::AsmViewerObject::kQueryMessage);
    EXPECT_TRUE(preview->OnMessage(query));
    EXPECT_EQ(query.GetFlag(), 1);
    EXPECT_EQ(static_cast<rk::anim::AsmViewerObject*>(preview)->GetViewerFlags(), 1);

    games_.RemoveSelectedObject(selected_);  // the selection went: the preview goes
    EXPECT_EQ(viewer->GetPreview(), nullptr);
    EXPECT_EQ(viewer->GetBinding(), nullptr);
    viewer->Release();
    editor->Release();
}

TEST_F(AsmEditorWorld, LoggingHearsOfAnimatorsInEveryListedGameManager) {
    auto* logging = new (&heap) rk::anim::AnimatorLogging(
        &heap, nullptr, [](const rk::game::GameObject*, uint32_t, int32_t* value) {
            *value = 1;
            return true;
        });
    logging->AddRef();
    auto* editor = new (&heap) AsmEditor(&heap);
    editor->AddRef();
    UseFiles(editor);
    QueuedLink link;
    editor->SetTransport(&link);
    auto* viewer = new (&heap) AsmViewer(&heap);
    viewer->AddRef();
    link.Send(AsmEditor::kLoadPreview, {"chara/tool.asm", "chara/hero.skl.pxd", "chara/hero.model"});
    link.Send(AsmEditor::kChangeState, {"Idle"});  // an animator joins an object of the manager
    editor->Update();
    EXPECT_EQ(logging->GetCategoryOrder(), (std::vector<std::string>{"Idle", "Move", "Wave"}));

    games_.RemoveGameManager(manager);  // no longer listed: no longer heard
    link.Send(AsmEditor::kPlayClip, {"walk"});
    link.Send(AsmEditor::kLoadPreview, {"chara/tool.asm", "chara/hero.skl.pxd", "chara/hero.model"});
    editor->Update();
    viewer->Release();
    editor->Release();
    logging->Release();
}

// A model that names the files it needs: a skeleton, an animation twice, one outside the
// folder and one of a type without an extension.
class DependentModel final : public rk::fnd::ManagedResource, public rk::fnd::ResourceDependencySource {
public:
    static const rk::fnd::ResourceTypeInfo* GetTypeInfo() {
        static const rk::fnd::ResourceTypeInfo info = {"ResModel", "ResModel", sizeof(DependentModel), 0,
                                                       &rk::fnd::CreateResourceObject<DependentModel>};
        return &info;
    }
    explicit DependentModel(qel::fnd::IAllocator* allocator) : ManagedResource(allocator) {}
    void OnLoad(void*, uint64_t, void*) override {}
    void OnUnload(void*, uint64_t) override {}
    void LoadDependencies(rk::fnd::ResourceDependencyLoader* loader) override {
        loader->LoadDependency(nullptr, "hero", rk::anim::ResSkeletonPxd::GetTypeInfo());
        loader->LoadDependency(nullptr, "turn", rk::anim::ResAnimationPxd::GetTypeInfo());
        loader->LoadDependency(nullptr, "turn", rk::anim::ResAnimationPxd::GetTypeInfo());
        loader->LoadDependency(nullptr, "../turn", rk::anim::ResAnimationPxd::GetTypeInfo());
        loader->LoadDependency(nullptr, "hero", GetTypeInfo());
    }
};

TEST_F(AsmEditorWorld, TheModelBringsWhatItDependsOnFromTheStateMachinesFolder) {
    auto* hero = static_cast<DependentModel*>(
        rk::fnd::ManagedResource::CreateSimple(DependentModel::GetTypeInfo(), "hero", &heap));
    ASSERT_NE(hero, nullptr);
    hero->AddRef();
    files_["chara/hero.model"] = hero;
    auto* editor = new (&heap) AsmEditor(&heap);
    editor->AddRef();
    UseFiles(editor);
    editor->SetModelType(DependentModel::GetTypeInfo());
    QueuedLink link;
    editor->SetTransport(&link);
    link.Send(AsmEditor::kLoadPreview, {"chara/tool.asm", "chara/hero.skl.pxd", "chara/hero.model"});
    editor->Update();
    EXPECT_EQ(std::vector<std::string>(requested.begin(), requested.begin() + 3),
              (std::vector<std::string>{"chara/hero.model", "chara/hero.skl.pxd", "chara/turn.anm.pxd"}));
    EXPECT_EQ(requested.size(), 8u);  // then the skeleton, the state machine and its three clips
    ASSERT_NE(asmContext_.GetAnimator(), nullptr);
    const rk::anim::AnimatorModelItem* model = asmContext_.GetAnimator()->GetModel();
    EXPECT_EQ(model->model.Get(), hero);
    ASSERT_EQ(model->dependencies.size(), 2u);
    EXPECT_EQ(model->dependencies[1]->Get(), rig_.turn.resource);
    editor->Release();
    hero->Release();
}

TEST_F(AsmEditorWorld, ACutShortMessageDoesNothing) {
    AsmCommandLog log;
    asmContext_.AddListener(&log);
    auto* editor = new (&heap) AsmEditor(&heap);
    editor->AddRef();
    UseFiles(editor);
    QueuedLink link;
    link.Send(AsmEditor::kLoadPreview, {"chara/tool.asm", "chara/hero.skl.pxd", "chara/hero.model"});
    const std::vector<uint8_t> load = link.messages.back();
    const float value = 2.0f;
    link.Send(AsmEditor::kSetVariable, {"speed"}, &value);
    const std::vector<uint8_t> variable = link.messages.back();
    link.messages.pop_back();
    editor->SetTransport(&link);
    editor->Update();  // the whole load message
    AnimatorEditModel* loaded = asmContext_.GetAnimator();
    ASSERT_NE(loaded, nullptr);
    log.Take();
    requested.clear();
    // Every cut of a whole message: the command is never carried out.
    for (const std::vector<uint8_t>* whole : {&load, &variable}) {
        for (size_t size = 0; size < whole->size(); ++size) {
            rk::fnd::ByteStream cut(std::vector<uint8_t>(whole->begin(), whole->begin() + static_cast<std::ptrdiff_t>(size)));
            editor->HandleMessage(&cut);
        }
    }
    EXPECT_EQ(asmContext_.GetAnimator(), loaded);  // nothing was dropped or replaced
    EXPECT_TRUE(requested.empty());
    EXPECT_TRUE(log.Take().empty());
    EXPECT_FLOAT_EQ(loaded->GetVariables()[0]->value, 0.0f);
    asmContext_.RemoveListener(&log);
    editor->Release();
}

}  // namespace
