// A map file in both of its forms, as a stage reads it: the first byte picks
// records ("dat") or code page 932 text ("txt"), the rest is the file. The
// working directory is the generated content, so the picture names a map
// gives resolve to real pictures; drawing goes to the software device.
#include "foundation/excp/Exception.h"
#include "foundation/security/ContentScramble.h"
#include "foundation/security/PasswordStore.h"
#include "game/action/map/Map.h"
#include "platform/graphics/SoftwareDevice.h"
#include "tests/fuzz/FuzzSupport.h"

#include <filesystem>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::installQuietBoxes();
    for (const char* ext : {"ltx", "lsf"}) {
        llib::security::PasswordStore::put(ext, llib::security::kContentScrambleValue);
    }
    std::filesystem::current_path(fuzzsupport::contentDirectory());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    static platform::gfx::SoftwareDevice device;
    const std::string path =
        fuzzsupport::writeScratch(data + 1, size - 1, (data[0] & 1) != 0 ? "txt" : "dat");
    suiryo::action::map::Map map(800, 600);
    try {
        map.load(llib::LString(path.c_str()), &device);
        // The queries a stage makes right after loading, at the corners.
        std::int32_t column = 0, row = 0;
        (void)map.getMoveEvent(0, 0, false, column, row);
        (void)map.getMoveEvent(map.pixelWidth - 1, map.pixelHeight - 1, true, column, row);
        map.findEventCell(1, column, row);
        map.setScroll(map.pixelWidth, map.pixelHeight);
    } catch (const llib::excp::Exception&) {
        // The reader's own refusals: short header, sizes, missing layers, pictures.
    }
    return 0;
}
