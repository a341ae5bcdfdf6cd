#pragma once

#include <filesystem>

namespace hud {

// The gauge panel, flower, combo, message, and sepia pictures.
bool writeHudPictures(const std::filesystem::path& root);
// The pause panel, its icon, the scroll pictures and their explanations.
bool writePausePictures(const std::filesystem::path& root);

} // namespace hud
