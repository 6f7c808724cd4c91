#pragma once
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "src/script/gumo_script.h"
#include "src/script/script_manager.h"
#include "src/system/task_manager.h"

// Records every game command with its arguments and answers with the outcome set for it.
class RecordingScriptTarget : public ScriptCommandTarget {
public:
    ScriptCommandOutcome RunCommand(std::string_view name, const ScriptCommandArgs& args) override {
        std::string line(name);
        for (int32_t v : args.ints) line += " " + std::to_string(v);
        for (float v : args.floats) line += " f" + std::to_string(static_cast<int>(v * 100));
        for (const std::string& w : args.words) line += " " + w;
        log.push_back(line);
        auto it = outcomes.find(std::string(name));
        return it != outcomes.end() ? it->second : ScriptCommandOutcome{};
    }
    bool TakesArguments(std::string_view name) override { return refused.count(std::string(name)) == 0; }

    std::vector<std::string> log;
    std::map<std::string, ScriptCommandOutcome> outcomes;
    std::map<std::string, int> refused;
};

class ScriptFixture : public ::testing::Test {
protected:
    void SetUp() override { TaskManager::Init(); }
    void TearDown() override {
        manager_.reset();
        TaskManager::KillAll();
    }
    TGumoScript& Load(const std::string& text) {
        text_ = text;
        manager_ = std::make_unique<TScriptManager>(nullptr, text_);
        manager_->Context().SetCommandTarget(&target_);
        return *manager_->Script();
    }
    // Loads the text and runs it from "main".
    TGumoScript& Run(const std::string& text) {
        TGumoScript& script = Load(text);
        script.RunFromLabel("main");
        return script;
    }
    void Frame() {
        TaskManager::Execute();
        TaskManager::DeleteDeadTasks();
    }
    int32_t IntVar(std::string_view name) const {
        const ScriptVariable* v = manager_->Script()->FindVariable(name, ScriptVariableType::Int);
        return v != nullptr ? v->intValue : -999;
    }
    bool HasIntVar(std::string_view name) const {
        return manager_->Script()->FindVariable(name, ScriptVariableType::Int) != nullptr;
    }

    std::string text_;
    std::unique_ptr<TScriptManager> manager_;
    RecordingScriptTarget target_;
};
