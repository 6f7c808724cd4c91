#include "src/script/gumo_script.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/resource/pack/packfile.h"
#include "engine/resource/resource/resource_manager.h"
#include "src/game/state/res_pss.h"
#include "src/script/script_commands.h"
#include "src/script/script_context.h"

namespace {

constexpr size_t kScriptStoredTextLimit = ScriptVariable::kTextCapacity - 1;

void CopyScriptText(std::array<char, ScriptVariable::kTextCapacity>& to, std::string_view from) {
    to.fill('\0');
    std::copy_n(from.data(), std::min(from.size(), kScriptStoredTextLimit), to.data());
}

}  // namespace

TGumoScript::TGumoScript(TaskBase* parent, std::shared_ptr<ScriptContext> context, std::string_view text)
    : TaskBase(kTaskGroup, parent), text_(text), context_(std::move(context)) {
    ++context_->liveThreads_;
}

TGumoScript::~TGumoScript() {
    --context_->liveThreads_;
    if (context_->current_ == this) {
        context_->current_ = nullptr;
        context_->position_ = nullptr;
    }
}

std::string_view TGumoScript::FindScriptText(const char* packagePath, const char* resourceName) {
    const rk::fnd::ResourceManager* manager = rk::fnd::ResourceManager::GetInstance();
    if (manager == nullptr || packagePath == nullptr || resourceName == nullptr) return {};
    const auto* package =
        static_cast<const rk::fnd::Packfile*>(manager->GetResource(packagePath, rk::fnd::Packfile::GetTypeInfo()));
    if (package == nullptr) return {};
    const auto* script =
        static_cast<const app::ResPss*>(package->GetResource(app::ResPss::GetTypeInfo(), resourceName));
    return script != nullptr ? script->Text() : std::string_view();
}

TGumoScript* TGumoScript::CreateByName(TaskBase* parent, std::shared_ptr<ScriptContext> context,
                                       const char* packagePath, const char* resourceName) {
    const std::string_view text = FindScriptText(packagePath, resourceName);
    if (text.empty()) return nullptr;
    return new TGumoScript(parent, std::move(context), text);
}

TGumoScript* TGumoScript::GetCurrent(const ScriptContext& context) { return context.current_; }

bool TGumoScript::AtEnd(size_t position) const {
    return position == kNoPosition || position >= text_.size() || text_[position] == '\0';
}

void TGumoScript::Exec() {
    if (IsDead()) return;
    if (waitCounter_ > 0) {
        --waitCounter_;
        if (waitCounter_ == 0 && !resumeRequest_ && suspended_) {
            suspended_ = false;
            Resume();
        }
    }
    if (resumeRequest_) {
        resumeRequest_ = false;
        if (waitCounter_ == 0 && suspended_) {
            suspended_ = false;
            Resume();
        }
    }
}

bool TGumoScript::Step() {
    ScriptContext& context = *context_;
    context.current_ = this;
    context.yieldRequest_ = false;
    context.repeatRequest_ = false;
    size_t remembered = position_;
    for (;;) {
        if (PositionAtEnd()) {
            context.current_ = nullptr;
            return false;
        }
        size_t at = position_;
        if (ScriptReadTokenAt(context, at)) {
            position_ = at;
            break;
        }
        // Only delimiters remain, or a word of quotes only stands here.
        if (AtEnd(at)) {
            position_ = at;
            continue;
        }
        position_ = at + 1;
        remembered = position_;
    }
    const std::string word(context.Token());
    Dispatch(word);
    if (context.repeatRequest_ && context.current_ != nullptr) {
        context.current_->position_ = remembered;
        context.current_->resumeRequest_ = true;
    }
    const bool result = !context.yieldRequest_;
    context.current_ = nullptr;
    return result;
}

int32_t TGumoScript::Dispatch(std::string_view word) {
    const ScriptCommandEntry* entry = FindScriptCommand(word);
    if (entry == nullptr) return kScriptNoCommand;
    context_->position_ = &position_;
    return RunScriptCommand(*context_, *entry);
}

bool TGumoScript::RunLoop() {
    bool ran = false;
    int32_t steps = 0;
    while (!PositionAtEnd() && !IsDead()) {
        if (++steps > kMaxStepsPerRun) {
            error_ = "script stopped: it ran " + std::to_string(kMaxStepsPerRun) +
                     " commands without waiting (a loop without wait or break?)";
            Stop();
            break;
        }
        const bool stepped = Step();
        ran = true;
        if (!stepped && !PositionAtEnd()) suspended_ = true;
        if (PositionAtEnd()) finished_ = true;
        if (!stepped || suspended_) break;
    }
    return ran;
}

bool TGumoScript::Resume() {
    if (suspended_) return false;
    return RunLoop();
}

bool TGumoScript::RunFromLabel(std::string_view label) {
    if (label.empty()) return false;
    finished_ = false;
    JumpToLabel(label);
    if (suspended_) return false;
    return RunLoop();
}

bool TGumoScript::Execute(std::string_view label) {
    if (suspended_) {
        suspended_ = false;
        waitCounter_ = 0;
        RunLoop();
    } else {
        RunFromLabel(label);
    }
    return waitCounter_ != 0;
}

void TGumoScript::Stop() {
    suspended_ = true;
    finished_ = true;
}

void TGumoScript::Reset() {
    position_ = kNoPosition;
    suspended_ = false;
    child_ = false;
    finished_ = false;
    waitCounter_ = 0;
    resumeRequest_ = false;
    callDepth_ = 0;
    calls_.fill({});
    variableCount_ = 0;
    error_.clear();
}

void TGumoScript::SetWait(int32_t frames) {
    waitCounter_ = frames;
    suspended_ = true;
}

bool TGumoScript::JumpToLabel(std::string_view label) {
    for (size_t i = 0; !AtEnd(i); ++i) {
        if (text_[i] != ':') continue;
        size_t at = i + 1;
        ScriptContext& context = *context_;
        TGumoScript* const saved = std::exchange(context.current_, this);
        const bool read = ScriptReadTokenAt(context, at);
        const bool match = read && context.Token() == label;
        context.current_ = saved;
        if (!match) continue;
        PushCall(position_);
        position_ = at;
        return true;
    }
    return false;
}

void TGumoScript::PushCall(size_t returnPosition) {
    if (returnPosition == kNoPosition || callDepth_ >= kCallCapacity) return;
    calls_[static_cast<size_t>(callDepth_++)] = {returnPosition, suspended_, waitCounter_, resumeRequest_};
    waitCounter_ = 0;
    resumeRequest_ = false;
    suspended_ = false;
}

size_t TGumoScript::PopCall(bool& hadFrame) {
    hadFrame = callDepth_ > 0;
    if (!hadFrame) return kNoPosition;
    CallFrame& frame = calls_[static_cast<size_t>(--callDepth_)];
    waitCounter_ = frame.waitCounter;
    resumeRequest_ = frame.resumeRequest;
    suspended_ = frame.suspended;
    const size_t position = frame.returnPosition;
    frame = {};
    return position;
}

void TGumoScript::ReturnFromCall() {
    bool hadFrame = false;
    position_ = PopCall(hadFrame);
    if (hadFrame || !child_) return;
    // The thread has returned from its outermost call: it runs nothing more, and the task
    // is collected after the frame, once nothing of this step still reads it.
    finished_ = true;
    TaskBase::Kill(this);
    if (context_->current_ == this) context_->current_ = nullptr;
}

bool TGumoScript::CreateThread(std::string_view label) {
    if (text_.empty() || context_->liveThreads_ >= ScriptContext::kMaxLiveThreads) return false;
    auto* thread = new TGumoScript(this, context_, text_);
    if (thread == nullptr) return false;
    thread->child_ = true;
    const ScriptContext::RunState saved = context_->SaveRunState();
    thread->RunFromLabel(label);
    context_->RestoreRunState(saved);
    return true;
}

const ScriptVariable* TGumoScript::FindVariable(std::string_view name, ScriptVariableType type) const {
    for (int32_t i = 0; i < variableCount_; ++i) {
        const ScriptVariable& v = variables_[static_cast<size_t>(i)];
        if (v.type == type && v.Name() == name) return &v;
    }
    return nullptr;
}

const ScriptVariable* TGumoScript::FindFirstVariable(std::string_view name) const {
    for (int32_t i = 0; i < variableCount_; ++i) {
        if (variables_[static_cast<size_t>(i)].Name() == name) return &variables_[static_cast<size_t>(i)];
    }
    return nullptr;
}

bool TGumoScript::SetVariable(std::string_view name, ScriptVariableType type, int32_t i, float f,
                              std::string_view s) {
    auto* found = const_cast<ScriptVariable*>(FindVariable(name, type));
    if (found == nullptr) {
        if (variableCount_ >= kVariableCapacity) return type != ScriptVariableType::Int;
        found = &variables_[static_cast<size_t>(variableCount_++)];
        *found = {};
        CopyScriptText(found->name, name);
        found->type = type;
    }
    found->intValue = i;
    found->floatValue = f;
    CopyScriptText(found->stringValue, s);
    return true;
}

bool TGumoScript::SetVariableInt(std::string_view name, int32_t value) {
    return SetVariable(name, ScriptVariableType::Int, value, 0.0f, {});
}

bool TGumoScript::SetVariableFloat(std::string_view name, float value) {
    return SetVariable(name, ScriptVariableType::Float, 0, value, {});
}

bool TGumoScript::SetVariableString(std::string_view name, std::string_view text) {
    return SetVariable(name, ScriptVariableType::String, 0, 0.0f, text);
}
