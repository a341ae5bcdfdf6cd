// The two stages' lists and maps.
//
// Stage 1 (start 32, 526): map 1 holds the mud man whose scroll clears the
// stage; map 6 (50 columns, the stage scroll at block 42, 8 on a stair of
// one-way floors) lies right of it (a slide each way), and the tall map 7
// right of map 6 (a wipe each way, the camera's vertical end changes) with a
// door pair between them. Stage 2 (start 416, 526): map 20, right of map 1,
// holds no enemy, so the stage is cleared on entering it; map 2 on the left
// is a side trip. Every enemy kind waits somewhere in the two stages.

#include "tools/stages/MapBuilder.h"
#include "tools/stages/StageContent.h"

namespace stagegen {

namespace {

// The enemy kinds of the enemy layer.
enum Enemy : std::int32_t {
    kSlime = 1,
    kKillerBee = 2,
    kSnake = 3,
    kCentipede = 4,
    kRedSnake = 5,
    kMudMan = 6,
    kMudMan2 = 7,
};

// A standard screen-high map: 19 rows of 32 with solid ground in row 18, so
// a character at y 526 stands on it; edge exits cover rows 0-17.
MapBuilder plainMap(std::int32_t id, std::int32_t columns, const char* background) {
    MapBuilder m(id, columns, 19);
    m.background = background;
    m.ground(0, columns - 1, 18);
    return m;
}

void tree(MapBuilder& m, std::int32_t c, std::int32_t groundRow) {
    m.fill(m.backBack, c, groundRow - 3, c, groundRow - 1, kTrunk);
    m.fill(m.backBack, c - 1, groundRow - 5, c + 1, groundRow - 4, kLeaves);
}

MapBuilder stage1Map1() {
    MapBuilder m = plainMap(1, 25, kBackground1);
    m.fill(m.asiba, 6, 14, 9, 14, 1);
    m.enemyAt(16, 16, kMudMan);
    m.exitRight(0, 17, 6);
    tree(m, 3, 18);
    m.fill(m.backBack, 23, 15, 23, 15, kArrowRight);
    m.fill(m.frontFront, 12, 17, 12, 17, kBush);
    m.fill(m.frontFront, 20, 17, 20, 17, kBush);
    return m;
}

MapBuilder stage1Map6() {
    MapBuilder m = plainMap(6, 50, kBackground1);
    // A steep hill and a gentle one.
    m.fill(m.asiba, 10, 17, 10, 17, 3);
    m.fill(m.asiba, 11, 17, 12, 17, 2);
    m.fill(m.asiba, 13, 17, 13, 17, 4);
    m.fill(m.asiba, 20, 17, 20, 17, 5);
    m.fill(m.asiba, 21, 17, 21, 17, 6);
    m.fill(m.asiba, 22, 17, 22, 17, 2);
    m.fill(m.asiba, 23, 17, 23, 17, 7);
    m.fill(m.asiba, 24, 17, 24, 17, 8);
    // One-way stairs up to the scroll at block (42, 8).
    m.fill(m.asiba, 34, 15, 37, 15, 1);
    m.fill(m.asiba, 38, 12, 41, 12, 1);
    m.fill(m.asiba, 41, 9, 45, 9, 1);
    m.enemyAt(17, 10, kKillerBee);
    m.enemyAt(28, 16, kSlime);
    m.enemyAt(32, 16, kSnake);
    m.door(46, 16, 7);
    m.exitLeft(0, 17, 1);
    m.exitRight(0, 17, 7);
    tree(m, 6, 18);
    tree(m, 30, 18);
    m.fill(m.backBack, 1, 15, 1, 15, kArrowLeft);
    m.fill(m.backBack, 48, 15, 48, 15, kArrowRight);
    m.fill(m.frontFront, 15, 17, 16, 17, kBush);
    return m;
}

MapBuilder stage1Map7() {
    MapBuilder m(7, 30, 40);
    m.background = kBackground2;
    m.ground(0, 7, 18); // the ledge the player arrives on
    m.ground(8, 29, 38);
    // One-way stairs back up to the ledge.
    for (std::int32_t r = 21, k = 0; r <= 36; r += 3, ++k) {
        const std::int32_t c = k % 2 == 0 ? 8 : 12;
        m.fill(m.asiba, c, r, c + 2, r, 1);
    }
    // Every floor slope along the floor, every ceiling slope under a shelf.
    for (std::int32_t v = 3; v <= 8; ++v) {
        m.fill(m.asiba, 14 + v, 37, 14 + v, 37, v);
    }
    m.fill(m.asiba, 18, 28, 26, 28, 2);
    for (std::int32_t v = 9; v <= 14; ++v) {
        m.fill(m.asiba, 10 + v, 29, 10 + v, 29, v);
    }
    m.enemyAt(15, 36, kCentipede);
    m.enemyAt(24, 35, kMudMan2);
    m.door(27, 36, 6);
    m.exitLeft(0, 17, 6);
    m.fill(m.backBack, 1, 15, 1, 15, kArrowLeft);
    return m;
}

MapBuilder stage2Map1() {
    MapBuilder m = plainMap(1, 25, kBackground2);
    m.exitLeft(0, 17, 2);
    m.exitRight(0, 17, 20);
    tree(m, 8, 18);
    m.fill(m.backBack, 1, 15, 1, 15, kArrowLeft);
    m.fill(m.backBack, 23, 15, 23, 15, kArrowRight);
    return m;
}

MapBuilder stage2Map20() {
    MapBuilder m = plainMap(20, 25, kBackground2);
    m.exitLeft(0, 17, 1);
    m.fill(m.asiba, 10, 15, 14, 15, 1);
    tree(m, 18, 18);
    return m;
}

MapBuilder stage2Map2() {
    MapBuilder m = plainMap(2, 40, kBackground2);
    m.fill(m.asiba, 14, 17, 14, 17, 3);
    m.fill(m.asiba, 15, 17, 15, 17, 4);
    m.enemyAt(12, 16, kRedSnake);
    m.enemyAt(22, 16, kSlime);
    m.enemyAt(27, 10, kKillerBee);
    m.exitRight(0, 17, 1);
    tree(m, 5, 18);
    m.fill(m.backBack, 38, 15, 38, 15, kArrowRight);
    return m;
}

// Every footing value, one-way floors and edge exits in one small map.
MapBuilder footingShowcase() {
    MapBuilder m(99, 16, 10);
    m.ground(0, 15, 9);
    for (std::int32_t v = 3; v <= 8; ++v) {
        m.fill(m.asiba, v - 2, 8, v - 2, 8, v);
    }
    m.fill(m.asiba, 8, 6, 10, 6, 1);
    m.fill(m.asiba, 0, 2, 7, 2, 2);
    for (std::int32_t v = 9; v <= 14; ++v) {
        m.fill(m.asiba, v - 8, 3, v - 8, 3, v);
    }
    m.exitLeft(4, 8, 99);
    m.exitRight(4, 8, 99);
    return m;
}

struct Stage {
    const char* list;
    std::vector<std::pair<std::string, MapBuilder>> maps;
};

} // namespace

bool writeStageMaps(const std::filesystem::path& root) {
    const Stage stages[] = {
        {"data/tokoyo_stage1.dat",
         {{"data/map/tokoyo1_01.dat", stage1Map1()},
          {"data/map/tokoyo1_06.dat", stage1Map6()},
          {"data/map/tokoyo1_07.txt", stage1Map7()}}},
        {"data/tokoyo_stage2.dat",
         {{"data/map/tokoyo2_01.txt", stage2Map1()},
          {"data/map/tokoyo2_20.txt", stage2Map20()},
          {"data/map/tokoyo2_02.dat", stage2Map2()}}},
    };
    for (const Stage& stage : stages) {
        std::vector<std::string> list;
        for (const auto& [name, map] : stage.maps) {
            if (!map.write(root, name)) {
                return false;
            }
            list.push_back(name);
        }
        if (!writeLines(root / stage.list, list)) {
            return false;
        }
    }
    return footingShowcase().write(root, "data/map/footing_showcase.txt");
}

} // namespace stagegen
