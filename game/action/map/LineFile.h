#pragma once

#include "foundation/io/FileReader.h"
#include "foundation/string/LString.h"

#include <memory>

namespace suiryo::action::map {

// Opens a map file or a stage list for reading line by line: a name ending
// in "dat" is read as records, any other as code page 932 text. A file that
// is missing or not a regular file raises FileNotFoundException.
[[nodiscard]] std::unique_ptr<llib::io::FileReader> openLineFile(const llib::LString& path);

} // namespace suiryo::action::map
