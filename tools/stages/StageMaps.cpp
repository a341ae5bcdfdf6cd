// The two stages' lists and maps.
//
// Stage 1 (start 32, 526 in map 1): 1 → 2 → 3 → 4 → 6 → 8 → 9 → 10 → 11 → 12
// through edge exits, with the side room 7 behind a door of map 6. The
// small enemies come first; map 6 holds the stage scroll on a stair; the mud
// man waits in the arena map 11, far from its entry, with exits at both
// edges (it cannot pin Kaya against an edge) and a high platform above the
// reach of its rising slash. Map 12 beyond it is a dead end.
//
// Stage 2 (start 416, 526 in map 1): 1 → 13 → 14 →door→ 6 → 16 → 17 → 18 →
// 19 → 20. The checkpoint maps of the stage hold floors at its checkpoints;
// map 6 holds its scroll on a stair; the second mud man waits in map 19, far
// from both its entry and the checkpoint at its left end; map 20 is the
// last map and holds the stage's last enemies, so a kill clears it.
//
// Every edge run of event cells matches the run of the map it leads to, row
// for row, so Kaya keeps her height over her floor; a door's partner map
// holds no other event for the map it leads back to, so she arrives at the
// door. Spirits of the small enemies along each route fill the flower gauge
// once over before the mud man.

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

// A map with solid ground from `groundRow` down; ground enemies are placed
// two rows above it.
MapBuilder groundMap(std::int32_t id, std::int32_t columns, std::int32_t rows,
                     std::int32_t groundRow, const char* background) {
    MapBuilder m(id, columns, rows);
    m.background = background;
    m.ground(0, columns - 1, groundRow);
    return m;
}

// A standard screen-high map: 19 rows of 32 with solid ground in row 18, so
// a character at y 526 stands on it; edge exits cover rows 0-17.
MapBuilder plainMap(std::int32_t id, std::int32_t columns, const char* background) {
    return groundMap(id, columns, 19, 18, background);
}

void tree(MapBuilder& m, std::int32_t c, std::int32_t groundRow) {
    m.fill(m.backBack, c, groundRow - 3, c, groundRow - 1, kTrunk);
    m.fill(m.backBack, c - 1, groundRow - 5, c + 1, groundRow - 4, kLeaves);
}

void arrowLeft(MapBuilder& m, std::int32_t groundRow) {
    m.fill(m.backBack, 1, groundRow - 3, 1, groundRow - 3, kArrowLeft);
}

void arrowRight(MapBuilder& m, std::int32_t groundRow) {
    m.fill(m.backBack, m.columns - 2, groundRow - 3, m.columns - 2, groundRow - 3, kArrowRight);
}

// Ground enemies stand on the floor at `groundRow`.
void walker(MapBuilder& m, std::int32_t c, std::int32_t groundRow, std::int32_t kind) {
    m.enemyAt(c, groundRow - 2, kind);
}

// A one-way plank (footing 1) across columns c0-c1 of row r.
void plank(MapBuilder& m, std::int32_t c0, std::int32_t c1, std::int32_t r) {
    m.fill(m.asiba, c0, r, c1, r, 1);
}

// A gap in the ground (columns c0-c1) down out of the map: a fall ends
// the life.
void pit(MapBuilder& m, std::int32_t c0, std::int32_t c1) {
    m.fill(m.asiba, c0, 0, c1, m.rows - 1, 0);
}

// The one-way stair up to a scroll at block (42, 8) over ground row 18.
void scrollStair(MapBuilder& m) {
    plank(m, 34, 37, 15);
    plank(m, 38, 41, 12);
    plank(m, 41, 45, 9);
}

// A steep hill (columns c to c + 3) and every floor slope shape.
void hill(MapBuilder& m, std::int32_t c, std::int32_t groundRow) {
    const std::int32_t r = groundRow - 1;
    m.fill(m.asiba, c, r, c, r, 3);
    m.fill(m.asiba, c + 1, r, c + 2, r, 2);
    m.fill(m.asiba, c + 3, r, c + 3, r, 4);
}

void gentleHill(MapBuilder& m, std::int32_t c, std::int32_t groundRow) {
    const std::int32_t r = groundRow - 1;
    m.fill(m.asiba, c, r, c, r, 5);
    m.fill(m.asiba, c + 1, r, c + 1, r, 6);
    m.fill(m.asiba, c + 2, r, c + 2, r, 2);
    m.fill(m.asiba, c + 3, r, c + 3, r, 7);
    m.fill(m.asiba, c + 4, r, c + 4, r, 8);
}

// ---- Stage 1 ----

MapBuilder stage1Map1() {
    // The slimes wait beyond the first screen, so they come after the start.
    MapBuilder m = plainMap(1, 40, kBackground1);
    plank(m, 8, 11, 15);
    walker(m, 31, 18, kSlime);
    walker(m, 36, 18, kSlime);
    m.exitRight(0, 17, 2);
    tree(m, 4, 18);
    arrowRight(m, 18);
    m.fill(m.frontFront, 13, 17, 13, 17, kBush);
    return m;
}

MapBuilder stage1Map2() {
    MapBuilder m = plainMap(2, 30, kBackground1);
    hill(m, 13, 18);
    walker(m, 9, 18, kSlime);
    walker(m, 20, 18, kSnake);
    m.enemyAt(25, 14, kKillerBee);
    m.exitLeft(0, 17, 1);
    m.exitRight(0, 17, 3);
    tree(m, 6, 18);
    arrowLeft(m, 18);
    arrowRight(m, 18);
    return m;
}

// The checkpoint of stage 1's map 3 stands at column 15 on flat ground; a
// pit lies on the way on.
MapBuilder stage1Map3() {
    MapBuilder m = plainMap(3, 30, kBackground1);
    plank(m, 18, 22, 15);
    walker(m, 8, 18, kSnake);
    walker(m, 23, 18, kSnake);
    walker(m, 21, 18, kSlime);
    pit(m, 26, 27);
    m.exitLeft(0, 17, 2);
    m.exitRight(0, 17, 4);
    tree(m, 11, 18);
    arrowLeft(m, 18);
    arrowRight(m, 18);
    return m;
}

MapBuilder stage1Map4() {
    MapBuilder m = plainMap(4, 30, kBackground1);
    gentleHill(m, 6, 18);
    m.enemyAt(12, 14, kKillerBee);
    walker(m, 17, 18, kSnake);
    walker(m, 21, 18, kCentipede);
    walker(m, 26, 18, kSlime);
    m.exitLeft(0, 17, 3);
    m.exitRight(0, 17, 6);
    tree(m, 15, 18);
    arrowLeft(m, 18);
    arrowRight(m, 18);
    return m;
}

// The scroll map: the checkpoint at its left end, the scroll on the stair,
// a door down to the side room 7.
MapBuilder stage1Map6() {
    MapBuilder m = plainMap(6, 50, kBackground1);
    hill(m, 10, 18);
    gentleHill(m, 20, 18);
    scrollStair(m);
    m.enemyAt(17, 14, kKillerBee);
    m.enemyAt(44, 14, kKillerBee);
    walker(m, 27, 18, kSlime);
    walker(m, 30, 18, kSnake);
    walker(m, 33, 18, kSnake);
    walker(m, 40, 18, kCentipede);
    m.door(46, 16, 7);
    m.exitLeft(0, 17, 4);
    m.exitRight(0, 17, 8);
    tree(m, 6, 18);
    tree(m, 29, 18);
    arrowLeft(m, 18);
    arrowRight(m, 18);
    m.fill(m.frontFront, 15, 17, 16, 17, kBush);
    return m;
}

// The side room behind map 6's door: a ledge with the door back, one-way
// stairs down to a floor with every slope shape, a shelf with every ceiling
// slope under it. Its only event is the door.
MapBuilder stage1Map7() {
    MapBuilder m(7, 30, 40);
    m.background = kBackground2;
    m.ground(0, 7, 18);
    m.ground(8, 29, 38);
    for (std::int32_t r = 21, k = 0; r <= 36; r += 3, ++k) {
        const std::int32_t c = k % 2 == 0 ? 8 : 12;
        plank(m, c, c + 2, r);
    }
    for (std::int32_t v = 3; v <= 8; ++v) {
        m.fill(m.asiba, 14 + v, 37, 14 + v, 37, v);
    }
    m.fill(m.asiba, 18, 28, 26, 28, 2);
    for (std::int32_t v = 9; v <= 14; ++v) {
        m.fill(m.asiba, 10 + v, 29, 10 + v, 29, v);
    }
    m.enemyAt(13, 34, kKillerBee);
    walker(m, 16, 38, kCentipede);
    walker(m, 24, 38, kRedSnake);
    walker(m, 27, 38, kCentipede);
    m.door(3, 16, 6);
    return m;
}

MapBuilder stage1Map8() {
    MapBuilder m = plainMap(8, 30, kBackground1);
    hill(m, 14, 18);
    walker(m, 10, 18, kSnake);
    m.enemyAt(17, 14, kKillerBee);
    walker(m, 21, 18, kSlime);
    walker(m, 25, 18, kCentipede);
    m.exitLeft(0, 17, 6);
    m.exitRight(0, 17, 9);
    tree(m, 5, 18);
    arrowLeft(m, 18);
    arrowRight(m, 18);
    return m;
}

// A ledge at the left (the checkpoint at 96, 526) over a lower floor, with
// one-way stairs back up to it.
MapBuilder stage1Map9() {
    MapBuilder m = groundMap(9, 40, 30, 28, kBackground2);
    m.ground(0, 10, 18);
    plank(m, 12, 14, 26);
    plank(m, 15, 17, 23);
    plank(m, 12, 14, 20);
    walker(m, 17, 28, kRedSnake);
    m.enemyAt(23, 24, kKillerBee);
    walker(m, 28, 28, kSlime);
    walker(m, 34, 28, kCentipede);
    m.exitLeft(0, 17, 8);
    m.exitRight(10, 27, 10);
    tree(m, 5, 18);
    tree(m, 30, 28);
    arrowLeft(m, 18);
    arrowRight(m, 28);
    return m;
}

// A climb to a high shelf (the checkpoint at 384, 142 stands on it) whose
// right end leads to the arena.
MapBuilder stage1Map10() {
    MapBuilder m = plainMap(10, 30, kBackground2);
    plank(m, 3, 6, 15);
    plank(m, 7, 10, 12);
    plank(m, 3, 6, 9);
    plank(m, 8, 29, 6);
    m.enemyAt(18, 14, kKillerBee);
    walker(m, 16, 18, kSnake);
    walker(m, 24, 18, kSlime);
    m.enemyAt(24, 4, kSlime);
    m.exitLeft(0, 17, 9);
    m.exitRight(0, 5, 11);
    tree(m, 20, 18);
    arrowLeft(m, 18);
    arrowRight(m, 6);
    return m;
}

// The mud man's arena: entered at its left edge 960 px from the mud man,
// exits at both edges. A long low plank, a jump up, where the mud man's fist
// does not reach but Kaya's sword reaches its head; over it a short high one
// above the reach of its rising slash.
MapBuilder stage1Map11() {
    MapBuilder m = plainMap(11, 40, kBackground2);
    plank(m, 10, 24, 15);
    plank(m, 15, 19, 12);
    m.enemyAt(30, 15, kMudMan);
    m.exitLeft(12, 17, 10);
    m.exitRight(0, 17, 12);
    tree(m, 3, 18);
    tree(m, 37, 18);
    arrowLeft(m, 18);
    arrowRight(m, 18);
    return m;
}

MapBuilder stage1Map12() {
    MapBuilder m = plainMap(12, 25, kBackground1);
    walker(m, 14, 18, kSlime);
    walker(m, 20, 18, kSnake);
    m.exitLeft(0, 17, 11);
    m.fill(m.asiba, 24, 12, 24, 17, 2);
    tree(m, 8, 18);
    arrowLeft(m, 18);
    return m;
}

// ---- Stage 2 ----

MapBuilder stage2Map1() {
    // Its enemies wait beyond the first screen.
    MapBuilder m = plainMap(1, 40, kBackground2);
    walker(m, 30, 18, kSlime);
    walker(m, 34, 18, kSnake);
    m.enemyAt(37, 14, kKillerBee);
    m.exitRight(0, 17, 13);
    tree(m, 8, 18);
    arrowRight(m, 18);
    return m;
}

// Tall, the floor at row 38 (the checkpoint at 96, 1164 stands on it).
MapBuilder stage2Map13() {
    MapBuilder m = groundMap(13, 40, 40, 38, kBackground2);
    plank(m, 8, 12, 35);
    plank(m, 16, 20, 32);
    walker(m, 12, 38, kSlime);
    walker(m, 17, 38, kSnake);
    walker(m, 25, 38, kCentipede);
    m.enemyAt(31, 34, kKillerBee);
    m.exitLeft(20, 37, 1);
    m.exitRight(20, 37, 14);
    tree(m, 5, 38);
    arrowLeft(m, 38);
    arrowRight(m, 38);
    return m;
}

// Long, the floor at row 28 (the checkpoint at 2336, 846 stands on it,
// just past a pit), a door at its right end to map 6.
MapBuilder stage2Map14() {
    MapBuilder m = groundMap(14, 80, 30, 28, kBackground2);
    hill(m, 35, 28);
    gentleHill(m, 45, 28);
    walker(m, 15, 28, kSlime);
    walker(m, 24, 28, kSnake);
    pit(m, 70, 71);
    m.enemyAt(31, 24, kKillerBee);
    walker(m, 41, 28, kRedSnake);
    walker(m, 53, 28, kCentipede);
    walker(m, 60, 28, kSnake);
    walker(m, 66, 28, kSlime);
    m.exitLeft(10, 27, 13);
    m.fill(m.asiba, 79, 20, 79, 27, 2);
    m.door(76, 26, 6);
    tree(m, 8, 28);
    tree(m, 70, 28);
    arrowLeft(m, 28);
    return m;
}

// Entered by its door at the right end (the checkpoint at 3104, 526 stands
// before it); the scroll on the stair; the way on at the left edge.
MapBuilder stage2Map6() {
    MapBuilder m = plainMap(6, 100, kBackground1);
    hill(m, 66, 18);
    gentleHill(m, 22, 18);
    scrollStair(m);
    walker(m, 86, 18, kCentipede);
    walker(m, 79, 18, kSnake);
    m.enemyAt(72, 14, kKillerBee);
    walker(m, 61, 18, kSlime);
    walker(m, 52, 18, kRedSnake);
    walker(m, 30, 18, kCentipede);
    walker(m, 19, 18, kSnake);
    m.enemyAt(12, 14, kKillerBee);
    m.fill(m.asiba, 99, 12, 99, 17, 2);
    m.door(97, 16, 14);
    m.exitLeft(0, 17, 16);
    tree(m, 90, 18);
    tree(m, 56, 18);
    tree(m, 8, 18);
    arrowLeft(m, 18);
    return m;
}

MapBuilder stage2Map16() {
    MapBuilder m = plainMap(16, 30, kBackground1);
    plank(m, 11, 15, 15);
    walker(m, 8, 18, kCentipede);
    walker(m, 13, 18, kSlime);
    walker(m, 20, 18, kSnake);
    m.exitLeft(0, 17, 17);
    m.exitRight(0, 17, 6);
    tree(m, 25, 18);
    arrowLeft(m, 18);
    arrowRight(m, 18);
    return m;
}

MapBuilder stage2Map17() {
    MapBuilder m = plainMap(17, 30, kBackground2);
    hill(m, 15, 18);
    walker(m, 7, 18, kCentipede);
    walker(m, 12, 18, kRedSnake);
    m.enemyAt(20, 14, kKillerBee);
    m.exitLeft(0, 17, 18);
    m.exitRight(0, 17, 16);
    arrowLeft(m, 18);
    arrowRight(m, 18);
    return m;
}

MapBuilder stage2Map18() {
    MapBuilder m = plainMap(18, 30, kBackground1);
    gentleHill(m, 14, 18);
    walker(m, 8, 18, kSnake);
    m.enemyAt(11, 14, kKillerBee);
    walker(m, 20, 18, kSlime);
    walker(m, 24, 18, kCentipede);
    m.exitLeft(0, 17, 19);
    m.exitRight(0, 17, 17);
    tree(m, 4, 18);
    arrowLeft(m, 18);
    arrowRight(m, 18);
    return m;
}

// The second mud man's arena: a floor at row 38 entered at the right edge,
// a ledge at the left end (the checkpoint at 96, 1038 stands on it) with
// the way on, and the low and high planks of the first arena.
MapBuilder stage2Map19() {
    MapBuilder m = groundMap(19, 60, 40, 38, kBackground2);
    m.ground(0, 6, 34);
    m.ground(7, 8, 36);
    plank(m, 22, 36, 35);
    plank(m, 27, 31, 32);
    m.enemyAt(46, 35, kMudMan2);
    m.exitLeft(16, 33, 20);
    m.exitRight(20, 37, 18);
    tree(m, 3, 34);
    tree(m, 52, 38);
    arrowLeft(m, 34);
    arrowRight(m, 38);
    return m;
}

// The last map: its enemies are the stage's last.
MapBuilder stage2Map20() {
    MapBuilder m = plainMap(20, 30, kBackground2);
    plank(m, 10, 14, 15);
    walker(m, 6, 18, kRedSnake);
    walker(m, 12, 18, kSlime);
    m.exitRight(0, 17, 19);
    tree(m, 18, 18);
    arrowRight(m, 18);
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
    // Both record and text files, as the game reads either.
    const Stage stages[] = {
        {"data/tokoyo_stage1.dat",
         {{"data/map/tokoyo1_01.dat", stage1Map1()},
          {"data/map/tokoyo1_02.txt", stage1Map2()},
          {"data/map/tokoyo1_03.dat", stage1Map3()},
          {"data/map/tokoyo1_04.txt", stage1Map4()},
          {"data/map/tokoyo1_06.dat", stage1Map6()},
          {"data/map/tokoyo1_07.txt", stage1Map7()},
          {"data/map/tokoyo1_08.dat", stage1Map8()},
          {"data/map/tokoyo1_09.txt", stage1Map9()},
          {"data/map/tokoyo1_10.dat", stage1Map10()},
          {"data/map/tokoyo1_11.txt", stage1Map11()},
          {"data/map/tokoyo1_12.dat", stage1Map12()}}},
        {"data/tokoyo_stage2.dat",
         {{"data/map/tokoyo2_01.txt", stage2Map1()},
          {"data/map/tokoyo2_13.dat", stage2Map13()},
          {"data/map/tokoyo2_14.txt", stage2Map14()},
          {"data/map/tokoyo2_06.dat", stage2Map6()},
          {"data/map/tokoyo2_16.txt", stage2Map16()},
          {"data/map/tokoyo2_17.dat", stage2Map17()},
          {"data/map/tokoyo2_18.txt", stage2Map18()},
          {"data/map/tokoyo2_19.dat", stage2Map19()},
          {"data/map/tokoyo2_20.txt", stage2Map20()}}},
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
