/*
 * Resolves a path to its full form and takes a snapshot of its attributes, which the constructors
 * and assign() fill through queryAttributes.
 */
#include "foundation/io/File.h"

#include "platform/fs/FileSystem.h"

namespace llib::io {

File::File() : exists(true), isFile(false), path(platform::fs::fullPath(u".")) {}

File::File(const LString& given) : path(platform::fs::fullPath(given)) {
    queryAttributes();
}

File& File::assign(const File& other) {
    if (this != &other) {
        path = other.path.toBuffer().value_or(LString());
        queryAttributes();
    }
    return *this;
}

void File::queryAttributes() {
    const platform::fs::Attributes a = platform::fs::attributes(path);
    exists = a.exists;
    // A missing path counts as a file too, so callers that need a real one test exists as well.
    isFile = !a.exists || !a.isDirectory;
    hidden = a.hidden;
    readOnly = a.readOnly;
    size = a.size;
}

LString File::getName() const {
    const auto slash = path.rfind(u'/');
    return slash == LString::npos ? path : path.substring(slash + 1);
}

bool File::createNewFile() {
    std::FILE* f = platform::fs::open(path, "wb");
    if (!f) {
        return false;
    }
    const bool closed = std::fclose(f) == 0;
    // The result comes from a fresh query, while the object's own fields keep their earlier
    // snapshot.
    const platform::fs::Attributes a = platform::fs::attributes(path);
    return closed && a.exists && !a.isDirectory && a.size == 0;
}

} // namespace llib::io
