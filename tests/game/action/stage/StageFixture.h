#pragma once

#include "game/action/stage/StageData.h"
#include "platform/graphics/FaultInjectingDevice.h"
#include "tests/game/action/map/MapFixture.h"
#include "tests/game/action/stage/FakeStageHost.h"
#include "tests/support/Headless.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace suiryo::action::stage::test {

struct Cell {
    int column, row, value;
};

// A map of columns x rows blocks of 32 with the given move-event and enemy
// cells (everything else 0).
inline std::string stageMap(int id, int columns, int rows, const std::vector<Cell>& events,
                            const std::vector<Cell>& enemies = {}) {
    using map::test::filled;
    map::test::Grid e = filled(columns, rows);
    for (const Cell& c : events)
        e[c.row][c.column] = c.value;
    map::test::Grid n = filled(columns, rows);
    for (const Cell& c : enemies)
        n[c.row][c.column] = c.value;
    return map::test::mapText(id, filled(columns, rows), e, n);
}

// A run of event cells down one column or across one row.
inline std::vector<Cell> column(int c, int fromRow, int toRow, int value) {
    std::vector<Cell> cells;
    for (int r = fromRow; r <= toRow; ++r)
        cells.push_back({c, r, value});
    return cells;
}
inline std::vector<Cell> row(int r, int fromColumn, int toColumn, int value) {
    std::vector<Cell> cells;
    for (int c = fromColumn; c <= toColumn; ++c)
        cells.push_back({c, r, value});
    return cells;
}
inline std::vector<Cell> operator+(std::vector<Cell> a, const std::vector<Cell>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A stage over a temporary content tree, with the recording host.
template <typename Stage> class StageTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir.write("chip.png", map::test::blankChip());
        testsupport::boxes().clear();
    }
    // Writes the maps (name -> text) and a record stage list of them in order.
    void writeStage(const std::vector<std::pair<std::string, std::string>>& maps,
                    const std::vector<std::u16string>& extraLines = {}) {
        std::vector<std::u16string> lines;
        for (const auto& [name, text] : maps) {
            dir.write(name, text);
            lines.emplace_back(name.begin(), name.end());
        }
        lines.insert(lines.end(), extraLines.begin(), extraLines.end());
        dir.write("list.dat", map::test::records(lines));
    }
    Stage& load() {
        stage = std::make_unique<Stage>(800, 600);
        stage->setHost(&host);
        stage->loadStageList(u"list.dat", &device);
        stage->enterMap();
        return *stage;
    }
    map::Map& mapOf(int id) {
        for (auto& m : stage->maps) {
            if (m->id == id)
                return *m;
        }
        throw std::runtime_error("no map");
    }

    testsupport::TempDir dir;
    platform::gfx::FaultInjectingDevice device;
    FakeStageHost host;
    std::unique_ptr<Stage> stage;
};

} // namespace suiryo::action::stage::test
