#pragma once

// The story scenes' sample content: the two scripts, the pictures and the
// sounds they name. Every writer takes the content root and throws
// std::runtime_error when a file cannot be written.

#include <filesystem>

namespace storygen {

void writeScripts(const std::filesystem::path& root);
void writePictures(const std::filesystem::path& root);
// The character pictures and the face, part of writePictures.
void writePortraits(const std::filesystem::path& root);
void writeSounds(const std::filesystem::path& root);

// Raw bytes to a file below the root (directories made as needed).
void writeFile(const std::filesystem::path& root, const char* name, const void* data,
               std::size_t size);

} // namespace storygen
