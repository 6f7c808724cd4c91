#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "src/system/task_base.h"

class ScriptContext;

enum class ScriptVariableType : int32_t { None = 0, Int = 2, Float = 3, String = 4 };

struct ScriptVariable {
    static constexpr size_t kTextCapacity = 32;
    std::array<char, kTextCapacity> name{};
    ScriptVariableType type = ScriptVariableType::None;
    int32_t intValue = 0;
    float floatValue = 0.0f;
    std::array<char, kTextCapacity> stringValue{};

    [[nodiscard]] std::string_view Name() const { return name.data(); }
    [[nodiscard]] std::string_view String() const { return stringValue.data(); }
};

// Runs one script text as a task: commands one after another until one yields or waits,
// resumed on a later frame. The text is read in place and never owned; it ends at its last
// byte or at a NUL byte, whichever comes first, so no text is read beyond its end.
class TGumoScript : public TaskBase {
public:
    static constexpr uint16_t kTaskGroup = 2;
    static constexpr int32_t kVariableCapacity = 256;
    static constexpr int32_t kCallCapacity = 32;
    static constexpr size_t kNoPosition = SIZE_MAX;
    // Steps one run may take without waiting: a loop that never waits stops here with an
    // error instead of holding the frame for ever.
    static constexpr int32_t kMaxStepsPerRun = 200000;

    // The context is shared with the owner and the threads, and outlives whichever of them
    // goes last (a killed script is deleted after its owner may be gone).
    TGumoScript(TaskBase* parent, std::shared_ptr<ScriptContext> context, std::string_view text);
    ~TGumoScript() override;

    // The script resource of that name in the loaded package of that path, made into an
    // interpreter under the parent; null (nothing made) when either is missing or empty.
    [[nodiscard]] static TGumoScript* CreateByName(TaskBase* parent, std::shared_ptr<ScriptContext> context,
                                                   const char* packagePath, const char* resourceName);
    // The text of that script resource; empty when the package or the resource is missing.
    [[nodiscard]] static std::string_view FindScriptText(const char* packagePath, const char* resourceName);

    // The script whose command is running on that context; null between steps.
    [[nodiscard]] static TGumoScript* GetCurrent(const ScriptContext& context);

    void Update() override { Exec(); }
    // The per-frame step: counts the wait down and resumes when it runs out or was asked to.
    void Exec();

    bool RunFromLabel(std::string_view label);
    bool Execute(std::string_view label);
    bool Resume();
    void Stop();
    void Reset();
    void SetWait(int32_t frames);
    void RequestResume() { resumeRequest_ = true; }
    bool CreateThread(std::string_view label);
    bool JumpToLabel(std::string_view label);
    void ReturnFromCall();

    bool SetVariableInt(std::string_view name, int32_t value);
    bool SetVariableFloat(std::string_view name, float value);
    bool SetVariableString(std::string_view name, std::string_view text);
    [[nodiscard]] const ScriptVariable* FindVariable(std::string_view name, ScriptVariableType type) const;
    [[nodiscard]] const ScriptVariable* FindFirstVariable(std::string_view name) const;

    [[nodiscard]] std::string_view Text() const { return text_; }
    [[nodiscard]] bool AtEnd(size_t position) const;
    [[nodiscard]] size_t Position() const { return position_; }
    void SetPosition(size_t position) { position_ = position; }
    [[nodiscard]] bool IsSuspended() const { return suspended_; }
    [[nodiscard]] bool IsFinished() const { return finished_; }
    [[nodiscard]] bool IsChild() const { return child_; }
    [[nodiscard]] int32_t WaitCounter() const { return waitCounter_; }
    [[nodiscard]] bool HasResumeRequest() const { return resumeRequest_; }
    [[nodiscard]] int32_t CallDepth() const { return callDepth_; }
    [[nodiscard]] int32_t VariableCount() const { return variableCount_; }
    // Empty while the script runs well; says why a run was stopped otherwise.
    [[nodiscard]] const std::string& Error() const { return error_; }
    [[nodiscard]] ScriptContext& Context() const { return *context_; }

private:
    struct CallFrame {
        size_t returnPosition = kNoPosition;
        bool suspended = false;
        int32_t waitCounter = 0;
        bool resumeRequest = false;
    };

    bool RunLoop();
    bool Step();
    int32_t Dispatch(std::string_view word);
    void PushCall(size_t returnPosition);
    size_t PopCall(bool& hadFrame);
    bool SetVariable(std::string_view name, ScriptVariableType type, int32_t i, float f, std::string_view s);
    [[nodiscard]] bool PositionAtEnd() const { return position_ == kNoPosition || AtEnd(position_); }

    size_t position_ = kNoPosition;
    int32_t variableCount_ = 0;
    std::array<ScriptVariable, kVariableCapacity> variables_{};
    std::string_view text_;
    bool suspended_ = false;
    int32_t waitCounter_ = 0;
    bool resumeRequest_ = false;
    int32_t callDepth_ = 0;
    std::array<CallFrame, kCallCapacity> calls_{};
    bool child_ = false;
    bool finished_ = false;
    std::string error_;
    std::shared_ptr<ScriptContext> context_;

    friend class ScriptContext;
};
