/*
 * Writes a small set of stage files for tests: single-colour pictures, one short sound under
 * several names, a one-note tune, and maps of one screen each. The helpers build each format as a
 * byte string in memory, and writeStageContent() puts them on disk through the given directory.
 * File names, map ids and cell numbers have to agree across the files, since the stage lists name
 * the maps and the maps name the pictures and each other.
 */
#include "tests/game/action/scene/StageContent.h"

#include "foundation/security/ContentScramble.h"
#include "platform/image/PngEncoder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <vector>
#include <zlib.h>

namespace stagetest {

namespace {

// Appends the lowest bytes of v, low byte first: 0x1234 with bytes 2 gives 34 12. bytes must not
// be more than 4, because shifting a 32-bit value by 32 is undefined.
void putInt(std::string& out, std::uint32_t v, int bytes = 4) {
    for (int s = 0; s < bytes * 8; s += 8) {
        out.push_back(static_cast<char>(v >> s));
    }
}

// One picture to write, filled with a single ARGB colour; a colour of 0 is fully transparent.
struct Picture {
    const char* path;
    int width;
    int height;
    std::uint32_t colour;
};

// Each at the smallest size that holds its cells.
constexpr Picture kPictures[] = {
    {"image/kaya_wait.ltx", 512, 512, kKaya},
    {"image/kaya_walk.ltx", 384, 128, kKaya},
    {"image/kaya_dash.ltx", 512, 128, kKaya},
    {"image/kaya_jump_up.ltx", 256, 128, kKaya},
    {"image/kaya_jump_down.ltx", 256, 128, kKaya},
    {"image/kaya_damage.ltx", 128, 128, kKaya},
    {"image/kaya_dead.ltx", 256, 128, kKaya},
    {"image/kaya_liberate.ltx", 512, 384, kKaya},
    {"image/kaya_squat1.ltx", 128, 128, kKaya},
    {"image/kaya_dash_atk.ltx", 640, 128, kKaya},
    {"image/kaya_soak.ltx", 128, 128, kKaya},
    {"image/skillname_kayaN.ltx", 512, 64, kOther},
    {"image/skillname_kayaJN.ltx", 512, 64, kOther},
    {"image/kaya_atkN1.ltx", 512, 128, kKaya},
    {"image/kaya_atkN2.ltx", 512, 128, kKaya},
    {"image/kaya_atkN3.ltx", 512, 128, kKaya},
    {"image/kaya_jump_atk1.ltx", 384, 128, kKaya},
    {"image/kaya_jump_atk2.ltx", 384, 128, kKaya},
    {"image/kaya_skill1.ltx", 512, 256, kKaya},
    {"image/kaya_skill_JN.ltx", 768, 512, kKaya},
    {"image/slash.ltx", 64, 64, 0xFF000000u},
    {"image/slash_r.ltx", 64, 64, 0xFF000000u},
    {"image/slash_dash.ltx", 128, 64, 0xFF000000u},
    {"image/slash_skill1.ltx", 64, 64, 0xFF000000u},
    {"image/rsgk.ltx", 384, 128, kOther},
    {"image/aura.ltx", 384, 256, 0xFF000000u},
    {"image/aura_central.ltx", 128, 128, 0xFF000000u},
    {"image/liberate_shougekiha.ltx", 128, 128, 0xFF000000u},
    {"image/cherry.ltx", 32, 32, kOther},
    {"image/sho_mitibiki.ltx", 32, 32, kOther},
    {"image/sho_renge.ltx", 32, 32, kOther},
    {"image/sho_tenge.ltx", 32, 32, kOther},
    {"image/evil_sprit.ltx", 128, 128, kOther},
    {"image/power_piece.ltx", 32, 32, 0xFF000000u},
    {"image/slime1.ltx", 256, 64, kEnemy},
    {"image/slime1_damage.ltx", 64, 64, kEnemy},
    {"image/slime1_atk.ltx", 128, 64, kEnemy},
    {"image/snake.ltx", 384, 64, kEnemy},
    {"image/snake_walk.ltx", 512, 64, kEnemy},
    {"image/snake_damage.ltx", 128, 64, kEnemy},
    {"image/snake_atk.ltx", 512, 256, kEnemy},
    {"image/snake_red.ltx", 384, 64, kEnemy},
    {"image/snake_red_walk.ltx", 512, 64, kEnemy},
    {"image/snake_red_damage.ltx", 128, 64, kEnemy},
    {"image/snake_red_atk.ltx", 512, 256, kEnemy},
    {"image/mukade.ltx", 512, 256, kEnemy},
    {"image/mukade_damage.ltx", 128, 128, kEnemy},
    {"image/mukade_atk.ltx", 512, 512, kEnemy},
    {"image/tackle.ltx", 64, 64, 0xFF000000u},
    {"image/slash_small.ltx", 64, 64, 0xFF000000u},
    {"image/slash_cross.ltx", 64, 64, 0xFF000000u},
    {"image/bee.ltx", 64, 32, kEnemy},
    {"image/bee_damage.ltx", 32, 32, kEnemy},
    {"image/bee_atk.ltx", 128, 96, kEnemy},
    {"image/needle.ltx", 16, 16, kEnemy},
    {"image/test_bullet.ltx", 16, 16, kEnemy},
    {"image/doro.ltx", 128, 128, kEnemy},
    {"image/doro_dmg.ltx", 128, 128, kEnemy},
    {"image/doro_atk.ltx", 256, 128, kEnemy},
    {"image/doro2.ltx", 128, 128, kEnemy},
    {"image/doro_dmg2.ltx", 128, 128, kEnemy},
    {"image/doro_atk2.ltx", 256, 128, kEnemy},
    {"image/punch.ltx", 64, 64, 0xFF000000u},
    // The head-up display keeps to the top-left corner and a strip at the
    // right, so the middle of the screen shows the stage.
    {"image/gauge_kaya.ltx", 32, 32, kOther},
    {"image/gauge_cover.ltx", 32, 32, kOther},
    {"image/flower_gauge.ltx", 640, 128, 0x00000000u},
    {"image/flower_gauge_blink.ltx", 256, 128, 0x00000000u},
    {"image/combo_num.ltx", 320, 32, kOther},
    {"image/combo_hit.ltx", 128, 32, kOther},
    {"image/ninmu_stg1.ltx", 16, 16, kOther},
    {"image/ninmu_stg2.ltx", 16, 16, kOther},
    {"image/start.ltx", 16, 16, kOther},
    {"image/clear.ltx", 64, 64, kClear},
    {"image/map_sepia.lsf", 800, 600, kOther},
    {"image/talk_area.ltx", 800, 128, kOther},
    {"image/pause.ltx", 800, 600, kPause},
    {"image/icon_pause.ltx", 64, 64, kOther},
    {"image/makimono_mitibiki.ltx", 128, 64, kOther},
    {"image/makimono_renge.ltx", 128, 64, kOther},
    {"image/makimono_tenge.ltx", 128, 64, kOther},
    {"image/explanation_mitibi.ltx", 560, 200, kOther},
    {"image/explanation_renge.ltx", 560, 200, kOther},
    {"image/explanation_tenge.ltx", 560, 200, kOther},
    {"image/bg.ltx", 800, 600, kBackground},
    {"image/chip_none.ltx", 32, 32, 0x00000000u},
};

// A mono 16-bit WAV of 441 samples, 10 milliseconds at 44100 a second. The level flips between
// -4096 and 4096 every 20 samples, so the sound is not silent.
std::string wave() {
    std::string body;
    for (int i = 0; i < 441; ++i) {
        putInt(body, (i / 20) % 2 ? 0x1000u : 0xF000u, 2);
    }
    std::string w = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 36 for the rest of the headers plus 882
    // bytes of samples gives 918.
    putInt(w, static_cast<std::uint32_t>(36 + body.size()));
    w += "WAVEfmt ";
    putInt(w, 16);
    putInt(w, 1, 2);
    putInt(w, 1, 2);
    putInt(w, 44100);
    // Bytes in a second, 44100 samples of 2 bytes; it has to change along with the rate or the
    // sample width.
    putInt(w, 88200);
    putInt(w, 2, 2);
    putInt(w, 16, 2);
    w += "data";
    putInt(w, static_cast<std::uint32_t>(body.size()));
    return w + body;
}

// One note, format 0.
std::string midi() {
    // The length is given because the data holds zero bytes; without it the string would end at
    // the first one and be empty. It must be changed together with the bytes.
    const std::string track("\x00\x90\x3C\x60\x60\x80\x3C\x00\x00\xFF\x2F\x00", 12);
    std::string m("MThd\x00\x00\x00\x06\x00\x00\x00\x01\x00\x60MTrk", 18);
    // MIDI lengths are stored high byte first, so putInt() does not fit here. Only the last byte
    // is filled in, which limits the track to 255 bytes.
    m += std::string("\x00\x00\x00", 3) + static_cast<char>(track.size());
    return m + track;
}

// The count is in UTF-16 units, not bytes, and no terminator follows: the 14 units of
// data/s1_m1.txt take 4 + 28 = 32 bytes.
std::string record(const std::u16string& text) {
    std::string r;
    putInt(r, static_cast<std::uint32_t>(text.size()));
    for (char16_t c : text) {
        putInt(r, c, 2);
    }
    return r;
}

// A line of 25 equal cells, where a `last` of 0 or more replaces the final one: row(0, 20) is 24
// zeros and then 20.
std::string row(int value, int last = -1) {
    std::string line;
    for (int c = 0; c < 25; ++c) {
        line += std::to_string(c == 24 && last >= 0 ? last : value) + (c < 24 ? "," : "\r\n");
    }
    return line;
}

// One screen: a solid floor in row 18, the given enemy at (12, 16), and
// exits to `rightId` in the last column (rows 0-17) when it is not 0.
std::string map(int id, int enemy, int rightId, int leftId) {
    std::string m = "25,19,32,32,0,0\r\nID:" + std::to_string(id) + "\r\n";
    m += "background:image/bg.ltx\r\nlayer:asiba,1,image/chip_none.ltx\r\n";
    for (int r = 0; r < 19; ++r) {
        m += row(r == 18 ? 2 : 0);
    }
    m += "layer:enemy,1,image/chip_none.ltx\r\n";
    for (int r = 0; r < 19; ++r) {
        std::string line = row(0);
        if (r == 16 && enemy != 0) {
            // Twelve zeros on each side keep the row at 25 cells and put the enemy in column 12,
            // two rows above the floor.
            line =
                "0,0,0,0,0,0,0,0,0,0,0,0," + std::to_string(enemy) + ",0,0,0,0,0,0,0,0,0,0,0,0\r\n";
        }
        m += line;
    }
    m += "layer:move_event,1,image/chip_none.ltx\r\n";
    for (int r = 0; r < 19; ++r) {
        // The first cell: the left exit's map id, else 0.
        m += std::to_string(r < 18 && leftId ? leftId : 0);
        // Appends the row from its second character on, dropping the leading 0 that the left
        // exit's id has just replaced. Map 20 with a left exit to 1 gets 1 and then 24 zeros. This
        // works because the dropped cell is a single digit.
        m.append(row(0, r < 18 && rightId ? rightId : 0), 1);
    }
    m += "layer:back-front,64,image/chip_ground.png\r\n";
    for (int r = 0; r < 19; ++r) {
        // Cell 1 is the one writeStageContent() paints in the ground sheet, so the visible floor
        // lies on the same row as the solid one.
        m += row(r == 18 ? 1 : 0);
    }
    return m;
}

} // namespace

void writePicture(const testsupport::TempDir& dir, const std::string& path, int width, int height,
                  std::uint32_t argb) {
    // Width and height must both be at least 1, since the first pixel is written without a check.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height), argb);
    pixels[0] = 0; // no colour key from the top-left pixel
    const std::vector<std::uint8_t> png = platform::image::encodePng({width, height, pixels});
    // Starts as the worst-case size for the buffer; compress2 then sets it to the length really
    // used. That is why the loop below runs to size and not to the end of packed.
    uLongf size = compressBound(static_cast<uLong>(png.size()));
    std::vector<std::uint8_t> packed(size);
    // On failure this leaves the function before anything is written. gtest allows such an
    // assertion only in a function that returns void.
    ASSERT_EQ(compress2(packed.data(), &size, png.data(), static_cast<uLong>(png.size()), 9), Z_OK);
    std::string file;
    putInt(file, 0);
    file.push_back(0);
    putInt(file, static_cast<std::uint32_t>(width));
    putInt(file, static_cast<std::uint32_t>(height));
    // The length before compression, while the bytes that follow are the compressed ones. Only
    // those are XORed with the key; the header stays plain.
    putInt(file, static_cast<std::uint32_t>(png.size()));
    const auto key = static_cast<char>(llib::security::kContentScrambleValue & 0xFF);
    for (uLongf i = 0; i < size; ++i) {
        file.push_back(static_cast<char>(packed[i] ^ key));
    }
    // This resolves against the current working directory, not against dir.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    dir.write(path, file);
}

// Stage 1 is a single map without exits, holding the given enemy or none for 0. Stage 2 has two
// maps without enemies, joined by one border.
void writeStageContent(const testsupport::TempDir& dir, std::int32_t stage1Enemy) {
    for (const Picture& p : kPictures) {
        writePicture(dir, p.path, p.width, p.height, p.colour);
    }
    // The ground sheet: 8 x 8 cells of 32 px, cell 1 the ground.
    std::vector<std::uint32_t> chips(256 * 256, 0u);
    // Cell 1 covers x 32 to 63 in the top row of cells; every other cell stays transparent.
    for (int y = 0; y < 32; ++y) {
        for (int x = 32; x < 64; ++x) {
            chips[static_cast<std::size_t>(y * 256 + x)] = kGround;
        }
    }
    {
        const std::vector<std::uint8_t> png = platform::image::encodePng({256, 256, chips});
        std::filesystem::create_directories("image");
        dir.write("image/chip_ground.png", std::string(png.begin(), png.end()));
    }
    std::filesystem::create_directories("sound");
    for (const char* name : {"zan1", "zan2", "zan3", "zan4", "zan5", "heal", "special"}) {
        dir.write(std::string("sound/") + name + ".wav", wave());
    }
    dir.write("sound/herb_stage.mid", midi());
    std::filesystem::create_directories("data");
    dir.write("data/s1_m1.txt", map(1, stage1Enemy, 0, 0));
    // Map 1 leads right to map 20, and map 20 leads left back to map 1, so the border can be
    // crossed both ways.
    dir.write("data/s2_m1.txt", map(1, 0, 20, 0));
    dir.write("data/s2_m20.txt", map(20, 0, 0, 1));
    dir.write("data/tokoyo_stage1.dat", record(u"data/s1_m1.txt"));
    // Records follow each other with nothing between them; the count at the head of each tells
    // where the next begins.
    dir.write("data/tokoyo_stage2.dat", record(u"data/s2_m1.txt") + record(u"data/s2_m20.txt"));
}

} // namespace stagetest
