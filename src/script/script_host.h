#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The arguments of a game command, read from the text in order: integers and bytes (bytes
// widened) in ints, floats in floats, raw words in words, each list in text order.
struct ScriptCommandArgs {
    std::vector<int32_t> ints;
    std::vector<float> floats;
    std::vector<std::string> words;
};

// How a game command leaves the script: go on with the next command, go on at the next frame,
// or run the same command again at the next frame (its arguments read again).
enum class ScriptFlow : uint8_t { Continue, NextFrame, Retry };

struct ScriptCommandOutcome {
    ScriptFlow flow = ScriptFlow::Continue;
    // The value pushed by a command that hands back a result; ignored for the others.
    int32_t value = 0;
};

// What the scripts reach of the game: the dialogue scene, the lesson match and the story
// session answer the commands of their families. The interpreter reads every argument
// itself, so a target only sees values; without a target the commands read their arguments
// and change nothing (a result command gives 0).
class ScriptCommandTarget {
public:
    virtual ~ScriptCommandTarget() = default;
    // Asked before the arguments are read: false leaves them unread (they then run as the
    // next command words), for a command whose record has no room left.
    [[nodiscard]] virtual bool TakesArguments(std::string_view name) {
        (void)name;
        return true;
    }
    virtual ScriptCommandOutcome RunCommand(std::string_view name, const ScriptCommandArgs& args) = 0;
};

// The sound front end and the input and language queries of the system commands. The
// defaults are those of a program without sound or input.
class ScriptSystemHost {
public:
    virtual ~ScriptSystemHost() = default;
    virtual void SetBgm(int32_t slot, int32_t cue) {
        (void)slot;
        (void)cue;
    }
    virtual void PlayBgm(int32_t slot, int32_t fadeFrames) {
        (void)slot;
        (void)fadeFrames;
    }
    virtual void StopBgm(int32_t slot, int32_t fadeFrames) {
        (void)slot;
        (void)fadeFrames;
    }
    virtual void SetBgmVolume(int32_t slot, float level) {
        (void)slot;
        (void)level;
    }
    // Answers the handle of the started sound, -1 when none started.
    virtual int32_t PlaySeByName(std::string_view cue) {
        (void)cue;
        return -1;
    }
    virtual void StopSe(int32_t handle, int32_t fadeFrames) {
        (void)handle;
        (void)fadeFrames;
    }
    virtual void StopVoice(int32_t slot) { (void)slot; }
    // The current input player's repeat word.
    [[nodiscard]] virtual uint32_t RepeatWord() { return 0; }
    // The data language index, 9 for none.
    [[nodiscard]] virtual int32_t Language() { return 9; }
};
