#pragma once

#include <functional>

namespace Orvanite {
class Cast;
class Layer;
class Project;
}  // namespace Orvanite

namespace rk::ui {

// Every cast of every layer of every scene of the project, in order; the casts of a layer
// shown by a reference cast come right after that cast, depth first. This is how the UI
// effects find the casts whose user data asks for them.
void ForEachEffectCast(const Orvanite::Project& project, const std::function<void(Orvanite::Cast&)>& visit);
void ForEachEffectCast(const Orvanite::Layer& layer, const std::function<void(Orvanite::Cast&)>& visit);

}  // namespace rk::ui
