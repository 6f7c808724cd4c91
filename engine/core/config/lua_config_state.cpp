#include "engine/core/config/lua_config_state.h"

#include <lua.hpp>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <limits>

#include "engine/core/memory/allocator.h"
#include "engine/core/memory/global_allocator.h"
#include "engine/core/string/string_util.h"

namespace rk::fnd {
namespace {

int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

LuaConfigState::LuaConfigState(qel::fnd::IAllocator* allocator, const Limits& limits)
    : allocator_(allocator != nullptr ? allocator : GetGlobalAllocator()),
      memoryLimit_(limits.memoryBytes),
      instructionLimit_(limits.instructions),
      allocationLimit_(limits.allocatedBytes),
      timeLimitMs_(limits.milliseconds) {
    if (allocator_ == nullptr) {
        SetError("no allocator for the configuration state");
        return;
    }
    state_ = lua_newstate(&LuaConfigState::Allocate, this);
    if (state_ == nullptr) {
        SetError("cannot create the configuration state");
    }
}

LuaConfigState::~LuaConfigState() {
    if (state_ != nullptr) {
        lua_close(state_);
    }
}

// Every resize moves the block, so that the engine allocator needs no reallocation of its
// own. A refused request leaves the old block valid, which the language relies on. The
// limit counts the old block until the new one has replaced it, so the state never holds
// more than the limit of the engine's memory at any moment.
void* LuaConfigState::Allocate(void* self, void* block, size_t oldSize, size_t newSize) {
    auto* owner = static_cast<LuaConfigState*>(self);
    const uint64_t held = block != nullptr ? oldSize : 0;
    if (newSize == 0) {
        if (block != nullptr) {
            owner->allocator_->Free(block);
            owner->memoryInUse_ -= held;
        }
        return nullptr;
    }
    if (newSize > owner->memoryLimit_ ||
        owner->memoryInUse_ > owner->memoryLimit_ - newSize) {
        return nullptr;
    }
    // Only growth is work: a shrink must stay possible at any time.
    if (owner->running_ && newSize > held) {
        if (newSize > owner->allocationLimit_ ||
            owner->allocatedInRun_ > owner->allocationLimit_ - newSize) {
            owner->allocationLimitHit_ = true;
            return nullptr;
        }
        owner->allocatedInRun_ += newSize;
    }
    void* moved = owner->allocator_->Alloc(newSize, 16);
    if (moved == nullptr) {
        return nullptr;
    }
    if (block != nullptr) {
        std::memcpy(moved, block, oldSize < newSize ? oldSize : newSize);
        owner->allocator_->Free(block);
    }
    owner->memoryInUse_ = owner->memoryInUse_ - held + newSize;
    return moved;
}

void LuaConfigState::OnInstructionCheck(lua_State* state, lua_Debug*) {
    void* self = nullptr;
    lua_getallocf(state, &self);
    auto* owner = static_cast<LuaConfigState*>(self);
    owner->instructionsInRun_ += kCheckInterval;
    if (owner->instructionsInRun_ >= owner->instructionLimit_) {
        lua_pushstring(state, "configuration stopped: instruction limit reached");
        lua_error(state);
    }
    if (NowNs() > owner->runDeadlineNs_) {
        lua_pushstring(state, "configuration stopped: time limit reached");
        lua_error(state);
    }
}

bool LuaConfigState::Run(const void* bytes, uint64_t size) {
    error_[0] = '\0';
    if (state_ == nullptr) {
        SetError("no configuration state");
        return false;
    }
    // The loader treats a chunk whose first byte is the escape of the binary signature as
    // precompiled code, which can crash the virtual machine; only source text is accepted.
    if (size > 0 && static_cast<const char*>(bytes)[0] == LUA_SIGNATURE[0]) {
        SetError("precompiled chunk refused");
        return false;
    }
    if (size > std::numeric_limits<size_t>::max()) {
        SetError("configuration file too large");
        return false;
    }
    instructionsInRun_ = 0;
    allocatedInRun_ = 0;
    allocationLimitHit_ = false;
    runDeadlineNs_ = NowNs() + int64_t{timeLimitMs_} * 1'000'000;
    running_ = true;
    lua_sethook(state_, &LuaConfigState::OnInstructionCheck, LUA_MASKCOUNT,
                static_cast<int>(instructionLimit_ < kCheckInterval ? instructionLimit_ : kCheckInterval));
    int result = luaL_loadbuffer(state_, static_cast<const char*>(bytes),
                                 static_cast<size_t>(size), nullptr);
    if (result == 0) {
        result = lua_pcall(state_, 0, 0, 0);
    }
    lua_sethook(state_, nullptr, 0, 0);
    running_ = false;
    if (result != 0) {
        const char* message = lua_isstring(state_, -1) != 0 ? lua_tostring(state_, -1) : nullptr;
        if (allocationLimitHit_) {
            SetError("configuration stopped: allocation limit reached");
        } else {
            SetError(message != nullptr ? message : "error object is not a string");
        }
        lua_pop(state_, 1);
    }
    // The file has finished; what the store does from here allocates only a few small
    // strings, and failing those outside a protected call would end the process.
    memoryLimit_ = std::numeric_limits<uint64_t>::max();
    return result == 0;
}

bool LuaConfigState::ForEachField(const char* tableName, FieldCallback callback, void* context) {
    if (state_ == nullptr || tableName == nullptr) {
        return false;
    }
    if (!collectorStopped_) {
        // Key and value texts handed to callbacks must stay put during the walk.
        lua_gc(state_, LUA_GCSTOP, 0);
        collectorStopped_ = true;
    }
    // Raw access only: no metamethod may run outside a protected call.
    lua_pushstring(state_, tableName);
    lua_rawget(state_, walkDepth_ == 0 ? LUA_GLOBALSINDEX : -2);
    const bool walked = WalkTopTable(callback, context);
    lua_pop(state_, 1);
    return walked;
}

bool LuaConfigState::ForEachEntry(FieldCallback callback, void* context) {
    if (state_ == nullptr || lua_gettop(state_) == 0) {
        return false;
    }
    return WalkTopTable(callback, context);
}

bool LuaConfigState::WalkTopTable(FieldCallback callback, void* context) {
    if (lua_type(state_, -1) != LUA_TTABLE) {
        return false;
    }
    ++walkDepth_;
    lua_pushnil(state_);
    while (lua_next(state_, -2) != 0) {
        // Only a string key is read as text: converting a number key in place would break
        // the traversal.
        const char* key = lua_type(state_, -2) == LUA_TSTRING ? lua_tostring(state_, -2) : nullptr;
        if (callback != nullptr) {
            callback(key, *this, context);
        }
        lua_pop(state_, 1);
    }
    --walkDepth_;
    return true;
}

bool LuaConfigState::IsTableOnTop() const {
    return state_ != nullptr && lua_gettop(state_) > 0 && lua_type(state_, -1) == LUA_TTABLE;
}

bool LuaConfigState::ValueToText(const char** out) {
    if (state_ == nullptr || out == nullptr || lua_gettop(state_) == 0) {
        return false;
    }
    switch (lua_type(state_, -1)) {
        case LUA_TBOOLEAN:
            *out = lua_toboolean(state_, -1) != 0 ? "true" : "false";
            return true;
        case LUA_TNUMBER:
            std::snprintf(numberText_, sizeof(numberText_), "%g",
                          static_cast<double>(lua_tonumber(state_, -1)));
            *out = numberText_;
            return true;
        case LUA_TSTRING:
            *out = lua_tostring(state_, -1);
            return true;
        default:
            return false;
    }
}

void LuaConfigState::SetError(const char* text) {
    qel::ut::StrLCopy(error_, text, sizeof(error_));
}

}  // namespace rk::fnd
