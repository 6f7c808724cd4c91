#include "engine/resource/resource/res_lua_data.h"

namespace rk::fnd {
namespace {

const ResourceTypeInfo kResLuaDataTypeInfo{"ResLuaData", "ResLuaData", sizeof(ResLuaData), 0,
                                 &CreateResourceObject<ResLuaData>};

}  // namespace

const ResourceTypeInfo* ResLuaData::GetTypeInfo() { return &kResLuaDataTypeInfo; }

void ResLuaData::OnLoad(void* data, uint64_t size, void* context) {
    (void)size;
    (void)context;
    loaded_ = data;
}

void ResLuaData::OnUnload(void* data, uint64_t size) {
    (void)data;
    (void)size;
}

}  // namespace rk::fnd
