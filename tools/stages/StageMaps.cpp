// The two stages' lists and maps.
//
// Stage 1 (start 32, 526 in map 1): 1 → 2 → 3 → 4 → 6 → 8 → 9 → 10 → 11 → 12
// through edge exits, with the side room 7 behind a door of map 6. The
// small enemies come first; map 6 holds the stage scroll on a stair; the mud
// man waits in the arena map 11, far from its entry, with exits at both
// edges (it cannot pin Kaya against an edge) and a high platform above the
// reach of its rising slash. Map 12 beyond it is a dead end with nothing
// in it, so nothing can pin Kaya against its wall.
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
// door. The maps of stage 1's way are one screen high, so each border slides
// with Kaya walking (a wipe would uncover her standing half across it).
//
// The small enemies wait in groups of one or two, each group fourteen
// blocks or more from the next. That does not keep the groups apart in a
// fight: an enemy wakes some sixteen blocks ahead of Kaya, so the next
// group may wake while she fights one. Their spirits along each route fill
// the flower gauge with a fifth to spare before the mud man.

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

// A sign pointing left, by the left edge unless told where.
void arrowLeft(MapBuilder& m, std::int32_t groundRow, std::int32_t c = 1) {
    m.fill(m.backBack, c, groundRow - 3, c, groundRow - 3, kArrowLeft);
}

void arrowRight(MapBuilder& m, std::int32_t groundRow) {
    m.fill(m.backBack, m.columns - 2, groundRow - 3, m.columns - 2, groundRow - 3, kArrowRight);
}

// Ground enemies stand on the floor at `groundRow`.
void walker(MapBuilder& m, std::int32_t c, std::int32_t groundRow, std::int32_t kind) {
    m.enemyAt(c, groundRow - 2, kind);
}

// Two slimes four blocks apart on the floor of ground row 18, from column
// c: a group small enough that they cannot pin Kaya between them.
void slimePair(MapBuilder& m, std::int32_t c) {
    walker(m, c, 18, kSlime);
    walker(m, c + 4, 18, kSlime);
}

// A one-way plank (footing 1) across columns c0-c1 of row r.
void plank(MapBuilder& m, std::int32_t c0, std::int32_t c1, std::int32_t r) {
    m.fill(m.asiba, c0, r, c1, r, 1);
}

// A killer bee at column c, two blocks over a plank of seven that lifts
// Kaya to its height (from the floor her sword rarely reaches it).
void beeOverPlank(MapBuilder& m, std::int32_t c, std::int32_t groundRow) {
    plank(m, c - 3, c + 3, groundRow - 2);
    m.enemyAt(c, groundRow - 4, kKillerBee);
}

// A gap in the ground (columns c0-c1) down out of the map: a fall ends
// the life. One block is wide enough to fall through and leaves a jump
// over it a forgiving take-off.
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
//
// Where enemies wait: none awake when a start or restart begins or where
// Kaya comes into a map on her way (the view there, widened by the 100 px
// within which enemies wake, holds none: a slime reaching her at the edge
// she came by pins her there, its tackle hitting every frame, as no
// knock-back can carry her clear), so each wakes only as Kaya walks
// towards it; none within 384 px (480 for a
// bee, which patrols 100 either way) of an edge exit or a door; slimes and
// centipedes on open flat floors, at most one centipede a map. Stage 1 is
// the gentler: a snake between each checkpoint and the next at most (maps
// 2, 8 and 9), never in a bee's group, each bee over a plank that lifts
// Kaya to its height, slimes for the rest of the spirits in pairs at least
// fourteen blocks from the next group (a pack of slimes hitting from both
// sides while Kaya is hurt takes her whole life; enemies wake some 16
// blocks ahead of her, so the next group may still join a fight); the red
// snakes, twice as fast and twice as sharp, wait for stage 2.

MapBuilder stage1Map1() {
    // The first map meets slimes alone, two at a time.
    MapBuilder m = plainMap(1, 106, kBackground1);
    plank(m, 4, 7, 15);
    slimePair(m, 34);
    slimePair(m, 52);
    slimePair(m, 70);
    slimePair(m, 88);
    m.exitRight(0, 17, 2);
    tree(m, 4, 18);
    tree(m, 44, 18);
    tree(m, 62, 18);
    tree(m, 80, 18);
    arrowRight(m, 18);
    m.fill(m.frontFront, 13, 17, 13, 17, kBush);
    return m;
}

// The first snake waits 22 blocks from its neighbours: an enemy wakes some
// 16 blocks ahead of Kaya (half the view and the 100 px margin), so while
// she fights it, even a few blocks past it, the bee stays asleep.
MapBuilder stage1Map2() {
    MapBuilder m = plainMap(2, 116, kBackground1);
    hill(m, 12, 18);
    slimePair(m, 32);
    walker(m, 54, 18, kSnake);
    beeOverPlank(m, 76, 18);
    slimePair(m, 96);
    m.exitLeft(0, 17, 1);
    m.exitRight(0, 17, 3);
    tree(m, 6, 18);
    tree(m, 44, 18);
    tree(m, 66, 18);
    tree(m, 88, 18);
    arrowLeft(m, 18);
    arrowRight(m, 18);
    return m;
}

// The checkpoint of stage 1's map 3 stands at column 15 on flat ground. The
// pit lies between it and the way in, ten blocks from the border, where
// Kaya coming in from map 2 sees it ahead with nothing awake around it and
// a restart leaves it behind her. Just past the checkpoint it took the
// first steps of restarts, under the mission pictures; past the bee's
// plank, a drop from the plank carried her into it.
MapBuilder stage1Map3() {
    MapBuilder m = plainMap(3, 104, kBackground1);
    plank(m, 24, 27, 15);
    pit(m, 10, 10);
    walker(m, 36, 18, kSlime);
    beeOverPlank(m, 47, 18);
    slimePair(m, 64);
    slimePair(m, 82);
    m.exitLeft(0, 17, 2);
    m.exitRight(0, 17, 4);
    tree(m, 5, 18);
    tree(m, 40, 18);
    tree(m, 70, 18);
    tree(m, 96, 18);
    arrowLeft(m, 18);
    arrowRight(m, 18);
    return m;
}

MapBuilder stage1Map4() {
    MapBuilder m = plainMap(4, 104, kBackground1);
    gentleHill(m, 6, 18);
    slimePair(m, 32);
    slimePair(m, 50);
    slimePair(m, 68);
    slimePair(m, 86);
    m.exitLeft(0, 17, 3);
    m.exitRight(0, 17, 6);
    tree(m, 24, 18);
    arrowLeft(m, 18);
    arrowRight(m, 18);
    return m;
}

// The scroll map: the checkpoint at its left end, the scroll on the stair,
// a door down to the side room 7; the enemies wait beyond the door, so the
// restart wakes none and the climb to the scroll is free.
MapBuilder stage1Map6() {
    MapBuilder m = plainMap(6, 144, kBackground1);
    hill(m, 10, 18);
    gentleHill(m, 20, 18);
    scrollStair(m);
    walker(m, 66, 18, kSlime);
    beeOverPlank(m, 80, 18);
    slimePair(m, 94);
    slimePair(m, 112);
    walker(m, 130, 18, kSlime);
    m.door(46, 16, 7);
    m.exitLeft(0, 17, 4);
    m.exitRight(0, 17, 8);
    tree(m, 6, 18);
    tree(m, 26, 18);
    tree(m, 54, 18);
    tree(m, 106, 18);
    tree(m, 124, 18);
    arrowLeft(m, 18);
    arrowRight(m, 18);
    m.fill(m.frontFront, 15, 17, 16, 17, kBush);
    return m;
}

// The side room behind map 6's door: a ledge with the door back, one-way
// stairs down to a floor with every slope shape, a shelf with every ceiling
// slope under it. Its only event is the door, and no enemy waits there:
// a snake on its floor, met at the foot of the stairs among the slopes,
// cost most of Kaya's life for a detour that holds nothing else.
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
    m.door(3, 16, 6);
    return m;
}

MapBuilder stage1Map8() {
    MapBuilder m = plainMap(8, 126, kBackground1);
    hill(m, 7, 18);
    walker(m, 32, 18, kSnake);
    slimePair(m, 58);
    slimePair(m, 76);
    walker(m, 94, 18, kSlime);
    slimePair(m, 108);
    m.exitLeft(0, 17, 6);
    m.exitRight(0, 17, 9);
    tree(m, 5, 18);
    tree(m, 30, 18);
    tree(m, 52, 18);
    arrowLeft(m, 18);
    arrowRight(m, 18);
    return m;
}

// Screen-high like map 8, so the way in slides with Kaya walking (a wipe
// would uncover her standing half across the border); the checkpoint at
// 96, 526 stands on its floor by a short stair.
MapBuilder stage1Map9() {
    MapBuilder m = plainMap(9, 150, kBackground2);
    plank(m, 5, 8, 15);
    plank(m, 9, 11, 12);
    // The snake, the bee and the centipede 22 blocks apart, each out of
    // the next one's waking reach while Kaya fights it (see map 2). The
    // centipede waits past this map's checkpoint, so a try at it starts
    // close by.
    walker(m, 32, 18, kSnake);
    beeOverPlank(m, 54, 18);
    walker(m, 76, 18, kCentipede);
    slimePair(m, 92);
    slimePair(m, 110);
    slimePair(m, 128);
    m.exitLeft(0, 17, 8);
    m.exitRight(0, 17, 10);
    tree(m, 3, 18);
    tree(m, 64, 18);
    tree(m, 102, 18);
    arrowLeft(m, 18);
    arrowRight(m, 18);
    return m;
}

// A climb to a high shelf (the checkpoint at 384, 142 stands on it; from its
// right end Kaya drops to the floor); the way to the arena leaves along the
// floor, so it slides like the other borders. Every try at the mud man
// starts here, so only a bee waits on the way (maps 8 and 9 hold the
// spirits that map 10 would).
MapBuilder stage1Map10() {
    MapBuilder m = plainMap(10, 104, kBackground2);
    plank(m, 3, 6, 15);
    plank(m, 7, 10, 12);
    plank(m, 3, 6, 9);
    plank(m, 8, 24, 6);
    beeOverPlank(m, 68, 18);
    m.exitLeft(0, 17, 9);
    m.exitRight(12, 17, 11);
    tree(m, 58, 18);
    tree(m, 94, 18);
    arrowLeft(m, 18);
    arrowRight(m, 18);
    return m;
}

// The mud man's arena: entered at its left edge 960 px from the mud man,
// exits at both edges (each over 384 px from it). A long low plank, a jump
// up, where the mud man's fist does not reach but Kaya's sword reaches its
// head; over it a short high one above the reach of its rising slash.
MapBuilder stage1Map11() {
    MapBuilder m = plainMap(11, 44, kBackground2);
    plank(m, 10, 24, 15);
    plank(m, 15, 19, 12);
    m.enemyAt(30, 15, kMudMan);
    m.exitLeft(12, 17, 10);
    m.exitRight(0, 17, 12);
    tree(m, 3, 18);
    tree(m, 40, 18);
    arrowLeft(m, 18);
    arrowRight(m, 18);
    return m;
}

// The dead end past the arena lies at dusk, as maps 9 to 11 before it: by
// daylight it read as a new stretch of the way rather than its end.
MapBuilder stage1Map12() {
    MapBuilder m = plainMap(12, 48, kBackground2);
    m.exitLeft(0, 17, 11);
    m.fill(m.asiba, 47, 12, 47, 17, 2);
    tree(m, 8, 18);
    arrowLeft(m, 18);
    return m;
}

// ---- Stage 2 ----
//
// The same rules as stage 1 for where enemies wait, and stage 2 is the
// harder: more snakes, three red snakes (maps 14, 6 and 20, twice as fast
// and twice as sharp) and the centipede (map 13), but a group is at most
// two enemies, never two snakes, at least fourteen blocks from the next,
// and each bee waits alone over a plank, 22 blocks from any snake and from
// the centipede (out of each other's waking reach, as in stage 1's map 2);
// the centipede as far from the snakes. The snakes wait mostly in maps 1
// and 13, each of which a restart begins; the long way from map 6's
// checkpoint to map 19's meets mostly slimes and bees. A snake waits alone
// (a slime beside it catches Kaya as she turns to it). The second mud man's
// five spirits (210) count towards the stage's liberation: the way to it
// holds 1,090.

MapBuilder stage2Map1() {
    // Its enemies wait beyond the first screen.
    MapBuilder m = plainMap(1, 144, kBackground2);
    walker(m, 36, 18, kSnake);
    slimePair(m, 50);
    slimePair(m, 68);
    walker(m, 86, 18, kSnake);
    slimePair(m, 104);
    slimePair(m, 122);
    m.exitRight(0, 17, 13);
    tree(m, 8, 18);
    tree(m, 44, 18);
    tree(m, 60, 18);
    tree(m, 76, 18);
    tree(m, 112, 18);
    arrowRight(m, 18);
    return m;
}

// Tall, the floor at row 38 (the checkpoint at 96, 1164 stands on it).
MapBuilder stage2Map13() {
    MapBuilder m = groundMap(13, 176, 40, 38, kBackground2);
    plank(m, 6, 10, 35);
    plank(m, 12, 16, 32);
    walker(m, 33, 38, kSnake);
    beeOverPlank(m, 55, 38);
    walker(m, 71, 38, kSlime);
    walker(m, 75, 38, kSlime);
    walker(m, 93, 38, kCentipede);
    walker(m, 115, 38, kSnake);
    walker(m, 137, 38, kSnake);
    walker(m, 155, 38, kSlime);
    walker(m, 159, 38, kSlime);
    m.exitLeft(20, 37, 1);
    m.exitRight(20, 37, 14);
    tree(m, 4, 38);
    tree(m, 64, 38);
    tree(m, 104, 38);
    tree(m, 126, 38);
    arrowLeft(m, 38);
    arrowRight(m, 38);
    return m;
}

// Long, the floor at row 28 (the checkpoint at 2336, 846 stands on it,
// just past a pit), a door at its right end to map 6. Its red snake waits
// left of the checkpoint's view, so a restart there wakes none, and alone:
// the stretch between the view at the way in and the checkpoint's is too
// short to hold a bee out of its waking reach.
MapBuilder stage2Map14() {
    MapBuilder m = groundMap(14, 80, 30, 28, kBackground2);
    hill(m, 24, 28);
    gentleHill(m, 36, 28);
    walker(m, 32, 28, kRedSnake);
    pit(m, 70, 71);
    m.exitLeft(10, 27, 13);
    m.fill(m.asiba, 79, 20, 79, 27, 2);
    m.door(76, 26, 6);
    tree(m, 8, 28);
    tree(m, 58, 28);
    // Clear of the pit: a trunk standing over it read as ground there.
    tree(m, 65, 28);
    arrowLeft(m, 28);
    return m;
}

// Entered by its door a few blocks right of the stair, so the scroll on it
// shows from the arrival; the way on is the left edge. The checkpoint at
// 3104, 526 stands at the far right end; nothing waits between it and the
// door, where an enemy would wake either at the arrival or at the restart.
// From it to the next checkpoint, in map 19, is the stage's longest way:
// its groups are mostly slimes and bees, the snakes wait before it. At dusk,
// as every map of stage 2.
MapBuilder stage2Map6() {
    MapBuilder m = plainMap(6, 100, kBackground2);
    slimePair(m, 14);
    gentleHill(m, 25, 18);
    walker(m, 32, 18, kRedSnake);
    scrollStair(m);
    hill(m, 66, 18);
    m.fill(m.asiba, 99, 12, 99, 17, 2);
    m.door(52, 16, 14);
    m.exitLeft(0, 17, 16);
    tree(m, 90, 18);
    tree(m, 56, 18);
    tree(m, 4, 18);
    arrowLeft(m, 18);
    // The way on is behind Kaya both where she comes in by the door and at
    // the checkpoint by the right wall: players who found the wall and no
    // way through took the door back instead.
    arrowLeft(m, 18, 60);
    arrowLeft(m, 18, 94);
    return m;
}

// Maps 16, 17 and 18 are entered at their right edges and left at their
// left ones. Their signs at both edges point left, the way on: with the
// usual sign for the way back at the edge she came in by, players took the
// way on for the way back. They lie at dusk, as every map of stage 2 does:
// by daylight, west of map 6, a player took them for stage 1's maps 4 to 2
// and turned back.
void wayOnLeft(MapBuilder& m) {
    arrowLeft(m, 18);
    arrowLeft(m, 18, m.columns - 2);
}

MapBuilder stage2Map16() {
    MapBuilder m = plainMap(16, 104, kBackground2);
    plank(m, 4, 8, 15);
    slimePair(m, 15);
    walker(m, 33, 18, kSnake);
    slimePair(m, 48);
    beeOverPlank(m, 67, 18);
    m.exitLeft(0, 17, 17);
    m.exitRight(0, 17, 6);
    tree(m, 25, 18);
    tree(m, 60, 18);
    tree(m, 96, 18);
    wayOnLeft(m);
    return m;
}

MapBuilder stage2Map17() {
    MapBuilder m = plainMap(17, 112, kBackground2);
    hill(m, 86, 18);
    slimePair(m, 14);
    walker(m, 33, 18, kSnake);
    beeOverPlank(m, 55, 18);
    slimePair(m, 71);
    m.exitLeft(0, 17, 18);
    m.exitRight(0, 17, 16);
    tree(m, 28, 18);
    tree(m, 98, 18);
    wayOnLeft(m);
    return m;
}

MapBuilder stage2Map18() {
    MapBuilder m = plainMap(18, 112, kBackground2);
    gentleHill(m, 7, 18);
    walker(m, 16, 18, kSnake);
    slimePair(m, 31);
    beeOverPlank(m, 50, 18);
    walker(m, 72, 18, kSnake);
    m.exitLeft(0, 17, 19);
    m.exitRight(0, 17, 17);
    tree(m, 4, 18);
    tree(m, 46, 18);
    tree(m, 90, 18);
    wayOnLeft(m);
    return m;
}

// The second mud man's arena: a floor at row 38 entered at the right edge,
// a ledge at the left end (the checkpoint at 96, 1038 stands on it) with
// the way on, and the low and high planks of the first arena. The mud man
// waits beyond its sight (576 px) of both the way in and the checkpoint,
// as the first one does, so Kaya sees it before it sees her.
MapBuilder stage2Map19() {
    MapBuilder m = groundMap(19, 60, 40, 38, kBackground2);
    m.ground(0, 6, 34);
    m.ground(7, 8, 36);
    plank(m, 22, 36, 35);
    plank(m, 27, 31, 32);
    m.enemyAt(38, 35, kMudMan2);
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
    MapBuilder m = plainMap(20, 50, kBackground2);
    plank(m, 2, 5, 15);
    walker(m, 12, 18, kRedSnake);
    walker(m, 16, 18, kSlime);
    m.exitRight(0, 17, 19);
    tree(m, 26, 18);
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
