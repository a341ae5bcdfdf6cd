// The footing queries: floors, slopes, walls and ceilings of the asiba layer.
// All arithmetic is C integer arithmetic (division truncates toward zero);
// every cell outside the map reads -1.

#include "foundation/excp/Exception.h"
#include "game/action/map/Map.h"

namespace suiryo::action::map {

namespace {

// Cells 1 and 2 both carry feet, but only 2 stops a box from the side or from below. The floor
// slopes are 3 to 8 and the ceiling slopes 9 to 14, so a test for more than 2 takes in both kinds.
constexpr std::int32_t kOneWay = 1;
constexpr std::int32_t kSolid = 2;

bool isFloorSlope(std::int32_t v) {
    return v >= 3 && v <= 8;
}

bool isFooting(std::int32_t v) {
    return v == kOneWay || v == kSolid;
}

} // namespace

// Returns how far below the block's top the surface lies at dx. Slope 3 climbs to the right and 4
// descends; 5 then 6 make one climb over two blocks, 7 then 8 one descent. With 32 by 32 blocks
// and dx 8, p is 8: 3 gives 24, 5 gives 28 and 6 gives 12. Ids above 8 count as flat tops; 0 and
// below throw.
std::int32_t Map::getUpValue(std::int32_t value, std::int32_t dx) const {
    const std::int32_t h = blockHeight;
    const std::int32_t p = h * dx / blockWidth;
    std::int32_t u = 0;
    switch (value) {
    case 1:
    case 2:
        u = 0;
        break;
    case 3:
        u = h - p;
        break;
    case 4:
        u = p;
        break;
    case 5:
        u = h - p / 2;
        break;
    case 6:
        u = (h - p) / 2;
        break;
    case 7:
        u = p / 2;
        break;
    case 8:
        u = (h + p) / 2;
        break;
    default:
        if (value <= 0) {
            throw llib::excp::Exception(u"Map::getUpValue()",
                                        u"予期しないブロックIDが取得されました。");
        }
        u = 0;
        break;
    }
    // A surface always lies inside its block.
    return u == h ? h - 1 : u;
}

// Returns how far the solid part of a ceiling slope hangs below the block's top at dx, or -1 for
// other cells. A depth of 0 is raised to 1, because hitCeiling() compares with less-than and would
// never meet a depth of 0.
std::int32_t Map::getCeilingValue(std::int32_t value, std::int32_t dx) const {
    const std::int32_t h = blockHeight;
    const std::int32_t p = h * dx / blockWidth;
    std::int32_t d = -1;
    switch (value) {
    case 9:
        d = p;
        break;
    case 10:
        d = h - p;
        break;
    case 11:
        d = p / 2;
        break;
    case 12:
        d = (h + p) / 2;
        break;
    case 13:
        d = h - p / 2;
        break;
    case 14:
        d = (h - p) / 2;
        break;
    default:
        return -1;
    }
    return d == 0 ? 1 : d;
}

std::int32_t Map::findFloorRow(std::int32_t x, std::int32_t yFrom, std::int32_t yTo) const {
    const std::int32_t c = x / blockWidth;
    for (std::int32_t r = yFrom / blockHeight; r <= yTo / blockHeight; ++r) {
        const std::int32_t v = asiba(c, r);
        if (v > 2) {
            return r;
        }
        // The scan has already returned any slope in the rows it passed, so the look at the row
        // above matters only when the floor lies in yFrom's own row.
        if (isFooting(v)) {
            // A slope standing on this floor is met first.
            return asiba(c, r - 1) > 2 ? r - 1 : r;
        }
    }
    return -1;
}

std::int32_t Map::findLowestFootRow(std::int32_t x, std::int32_t yFrom, std::int32_t yTo) const {
    const std::int32_t c = x / blockWidth;
    std::int32_t found = -1;
    for (std::int32_t r = yFrom / blockHeight; r <= yTo / blockHeight; ++r) {
        if (isFooting(asiba(c, r))) {
            found = r;
        }
    }
    return found;
}

std::int32_t Map::floorInBlock(std::int32_t yFrom, std::int32_t yTo, std::int32_t dx,
                               std::int32_t row, std::int32_t value, bool airborne) const {
    (void)yFrom;
    const std::int32_t u = getUpValue(value, dx);
    if (!airborne || u == 0) {
        return u;
    }
    // limit is the depth yTo reaches within this row: 0 while it is still above the row, the whole
    // block once it is past. With blocks 32 high, row 2 and a surface at 16, yTo 74 gives limit 10
    // and no floor, while yTo 80 gives 16 and lands.
    const std::int32_t toRow = yTo / blockHeight;
    std::int32_t limit = yTo % blockHeight;
    if (row > toRow) {
        limit = 0;
    } else if (row < toRow) {
        limit = blockHeight - 1;
    }
    // Not yet down to the slope's surface: no floor.
    return u <= limit ? u : -1;
}

bool Map::overlapsSolid(std::int32_t column, std::int32_t row, std::int32_t xL, std::int32_t yT,
                        std::int32_t width, std::int32_t height) const {
    return asiba(column, row) == kSolid && xL < (column + 1) * blockWidth &&
           xL + width > column * blockWidth && yT < (row + 1) * blockHeight &&
           yT + height > row * blockHeight;
}

std::int32_t Map::findFloor(std::int32_t x, std::int32_t xPrevious, std::int32_t yFrom,
                            std::int32_t yTo, bool airborne) const {
    const std::int32_t w = blockWidth;
    const std::int32_t h = blockHeight;
    const std::int32_t c = x / w;
    const std::int32_t dx = x % w;
    std::int32_t r = findFloorRow(x, yFrom, yTo);
    const std::int32_t rFrom = yFrom / h;
    if (isFloorSlope(asiba(c, rFrom - 1))) {
        r = rFrom - 1;
    }
    const std::int32_t previous = asiba(xPrevious / w, rFrom);
    std::int32_t value = r < 0 ? -1 : asiba(c, r);
    // Walking off the low end of a slope: the slope continues a row lower.
    if (!airborne && previous > 2 && value < 0) {
        // Without this look one row down, a walker would get -1 at the seam between two slope
        // blocks and lose the floor.
        const std::int32_t r2 = yTo / h + 1;
        if (asiba(c, r2) > 2) {
            r = r2;
            value = asiba(c, r2);
        }
    }
    std::int32_t result = -1;
    // value is at least 1 here whenever r names a row: floorInBlock (through
    // getUpValue) is never asked about an empty or outside cell.
    if (r >= 0 && value > 0) {
        const std::int32_t s = floorInBlock(yFrom, yTo, dx, r, value, airborne);
        if (!(airborne && s < 0)) {
            result = r * h + s;
        }
    }
    // A one-way floor is not landed on from inside it.
    if (asiba(c, rFrom) == kOneWay && yFrom % h > 0) {
        // Unless a slope took over, result is the top of the one-way row itself, and h more is the
        // top of the next. With h 32, yFrom 70 and yTo 100, a one-way cell in row 2 gives 64, and
        // a solid cell in row 3 turns that into 96.
        const std::int32_t rTo = yTo / h;
        if (asiba(c, rTo) == kSolid) {
            return result + h;
        }
        if (rFrom < rTo && asiba(c, rTo) == kOneWay) {
            return result + h;
        }
        return -1;
    }
    return result;
}

// Finds a floor under one side of a character whose centre has no solid cell below it, or returns
// -1. The half of the block that holds the centre picks the side, so the exact middle picks none.
std::int32_t Map::findEdgeFloor(std::int32_t x, std::int32_t left, std::int32_t right,
                                std::int32_t yFrom, std::int32_t yTo) const {
    const std::int32_t w = blockWidth;
    const std::int32_t h = blockHeight;
    const std::int32_t c = x / w;
    const std::int32_t dx = x % w;
    const std::int32_t rFrom = yFrom / h;
    const std::int32_t rTo = yTo / h;
    if (asiba(c, rFrom) > 2 && asiba(c, rTo) > 2) {
        return -1; // the centre stands in a slope
    }
    const std::int32_t half = w / 2;
    if (dx == half) {
        return -1;
    }
    const std::int32_t e = dx > half ? x + right : x + left;
    const std::int32_t rowE = findLowestFootRow(e, yFrom, yTo);
    const std::int32_t beside = asiba(dx > half ? c + 1 : c - 1, rowE);
    const std::int32_t rowC = findLowestFootRow(x, yFrom, yTo);
    if (asiba(c, rowC) >= 2 || !isFooting(beside)) {
        return -1;
    }
    const std::int32_t cE = e / w;
    const std::int32_t eRem = e % w;
    if (eRem < 1 || eRem > w - 1) {
        return -1;
    }
    if (yFrom % h > 0 && asiba(cE, rFrom) == kOneWay) {
        if (rFrom == rTo && asiba(cE, rTo) == kOneWay) {
            return -1;
        }
        if (rFrom < rTo && asiba(cE, rTo) == 0) {
            return -1;
        }
    }
    if (rowE < 0) {
        return -1;
    }
    // rowE names a cell of 1 or 2, for which getUpValue() gives 0, so the result is the block's
    // top.
    return rowE * h + getUpValue(asiba(cE, rowE), eRem);
}

// Returns newX, shifted back where the box passes the map's edge or enters a solid block. The box
// must already stand at newX, since the shifts are measured from its edges.
std::int32_t Map::hitWall(const MapBox& box, std::int32_t newX, std::int32_t y,
                          std::int32_t vx) const {
    const std::int32_t w = blockWidth;
    const std::int32_t h = blockHeight;
    const std::int32_t xL = box.leftEdge();
    const std::int32_t xR = box.rightEdge();
    const std::int32_t yT = box.topEdge();
    const std::int32_t width = box.width();
    const std::int32_t height = box.height();
    const std::int32_t c0 = xL / w;
    const std::int32_t remL = xL % w;
    const std::int32_t r0 = yT / h;
    const std::int32_t remT = yT % h;
    const std::int32_t r1 = box.bottomEdge() / h;
    // Rounds width / w up: with w 32, widths 20 and 32 give 1 and 33 gives 2, so cR is the
    // farthest column the right edge can enter.
    const std::int32_t kx = width / w + 1 - (width % w == 0 ? 1 : 0);
    const std::int32_t ky = height / h + 1;
    const std::int32_t event = moveEvent(newX / w, y / h);
    if (remL < 0) {
        // Past the left edge: only where a move event waits may it go on.
        return event > 0 ? newX : newX - xL;
    }
    if (xR / w >= columns) {
        // newX itself may lie outside the map, where the event reads -1; the column to its left
        // then decides.
        const bool blocked = event == 0 || (event == -1 && moveEvent(newX / w - 1, y / h) == 0);
        return blocked ? newX + (columns * w - 1 - xR) : newX;
    }
    const std::int32_t cR = c0 + kx;
    std::int32_t result = newX;
    if (vx > 0) {
        for (std::int32_t k = 0; k <= ky; ++k) {
            if (overlapsSolid(cR, r0 + k, xL, yT, width, height)) {
                result = newX + (cR * w - xR);
                break;
            }
        }
    } else if (vx < 0) {
        // A box one block tall and aligned to the rows leaves out its bottom row, or the floor
        // under it could stop it like a wall.
        const std::int32_t last = remT <= 0 && height == h ? r1 - 1 : r1;
        for (std::int32_t r = r0; r <= last; ++r) {
            if (asiba(c0, r) == kSolid && remL > 0) {
                result = newX + ((c0 + 1) * w - xL);
                break;
            }
        }
    }
    // A character standing in a slope climbs onto the solid block beside it.
    const std::int32_t c = result / w;
    const std::int32_t cNext = vx > 0 ? c + 1 : c - 1;
    if (asiba(cNext, r1) == kSolid && asiba(c, r1) > 2) {
        return newX;
    }
    return result;
}

std::int32_t Map::hitCeiling(std::int32_t x, std::int32_t y, std::int32_t vy,
                             const MapBox& box) const {
    if (vy >= 0) {
        return y;
    }
    const std::int32_t w = blockWidth;
    const std::int32_t h = blockHeight;
    const std::int32_t yT = box.topEdge();
    const std::int32_t r = yT / h;
    for (std::int32_t c = box.leftEdge() / w; c <= box.rightEdge() / w; ++c) {
        if (overlapsSolid(c, r, box.leftEdge(), yT, box.width(), box.height())) {
            // Solves for the y that puts the box's top on the block's lower edge. With h 32, r 2,
            // box.top -20 and centreY 4 more than y, the edge is 96 and y becomes 96 + 20 - 4 =
            // 112.
            const std::int32_t placed = (r + 1) * h - box.top - (box.centreY - y);
            if (placed != y) {
                return placed;
            }
            break;
        }
    }
    // Ceiling slopes are judged at the column of x alone. For cell 9 in 32 by 32 blocks, x % w of
    // 16 gives d 16; a top at 70 lies 6 into its row, so it is pushed down to 80.
    const std::int32_t d = getCeilingValue(asiba(x / w, yT / h), x % w);
    if (d >= 0 && yT % h < d) {
        const std::int32_t s = (yT / h) * h + d;
        if (s >= 0) {
            return s - box.top - (box.centreY - y);
        }
    }
    return y;
}

} // namespace suiryo::action::map
