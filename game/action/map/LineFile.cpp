/*
 * Checks that the path names an existing regular file, then picks the reader by the end of the
 * name, so callers work with a FileReader whatever the format.
 */
#include "game/action/map/LineFile.h"

#include "foundation/excp/Exception.h"
#include "foundation/io/ByteFileReader.h"
#include "foundation/io/File.h"
#include "foundation/io/TextFileReader.h"

namespace suiryo::action::map {

std::unique_ptr<llib::io::FileReader> openLineFile(const llib::LString& path) {
    const llib::io::File file(path);
    if (!file.exists || !file.isFile) {
        throw llib::excp::FileNotFoundException::forPath(path);
    }
    // The dot is not tested: "stagedat" counts too.
    if (path.endsWith("dat")) {
        return std::make_unique<llib::io::ByteFileReader>(file);
    }
    return std::make_unique<llib::io::TextFileReader>(file);
}

} // namespace suiryo::action::map
