#pragma once
#include <span>

#include "engine/core/reflection/rfl_type_record.h"

namespace app::rfl {

// Every reflected parameter type, by name. Asking for the list also keeps the types'
// registrations in the program.
[[nodiscard]] std::span<const rk::fnd::RflTypeRecord* const> GetParamTypeRecords();

}  // namespace app::rfl
