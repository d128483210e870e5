#pragma once
// Standing the game up headless for a script: the screen, input, the scene (the game or the
// sandbox the script names) and the developer switch; then frames until the home screen is up.

#include <nlohmann/json.hpp>
#include <string>

#include "engine/render/Screen.h"

namespace zr {

// False with `error` set when the scene does not load.
bool StartGameFor(const nlohmann::json& script, bool dev, std::string& error,
                  int width = Screen::kDefaultWidth, int height = Screen::kDefaultHeight);

}  // namespace zr
