// The key/value file over any bytes, in both forms (the first byte chooses:
// odd for code page 932 text, even for records). A record table that loads
// is saved and loaded again and must come back unchanged.
#include "foundation/excp/Exception.h"
#include "foundation/io/KeyValueFile.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::installQuietBoxes();
    return 0;
}

namespace {

// Whether every entry fits one record when saved ("[", key, "] = ", value).
bool fitsLines(const llib::io::KeyValueFile& table) {
    for (const auto& [key, value] : table.getEntries()) {
        if (key.size() + value.size() + 5 > llib::LString::kBufferLimit) {
            return false;
        }
    }
    return true;
}

void roundTrip(llib::io::KeyValueFile& table, const llib::LString& path) {
    try {
        table.save();
    } catch (const llib::excp::Exception&) {
        return; // the scratch folder refused the write: nothing to compare
    }
    llib::io::KeyValueFile again;
    if (!again.load(path) || again.getEntries() != table.getEntries()) {
        std::abort(); // a saved table must read back as it was
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const bool text = (data[0] & 1) != 0;
    const std::string path = fuzzsupport::writeScratch(data + 1, size - 1, text ? "txt" : "env");
    const llib::LString name(path.c_str());
    try {
        llib::io::KeyValueFile table;
        if (table.load(name) && !text && fitsLines(table)) {
            roundTrip(table, name);
        }
    } catch (const llib::excp::Exception&) {
        // A key without a value, a short record or an undefined byte.
    }
    return 0;
}
