/*
 * Feeds key masks to a SelectGroup one update at a time and checks the index, the answer and which
 * component is selected. The group remembers what was held in the previous update, so a key acts
 * when it goes down and has to be released before it acts again. The result of a step therefore
 * depends on the steps before it.
 */
#include "framework/component/SelectGroup.h"

#include "framework/component/SelectComponent.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace llib::dxt::cmp {
namespace {

// Separate bits, so one mask can carry several keys held at once.
constexpr std::int32_t kUp = 1, kDown = 2, kLeft = 4, kRight = 8, kDecide = 16, kOther = 32;

std::unique_ptr<SelectGroup> makeGroup(bool vertical, std::size_t size) {
    auto group = std::make_unique<SelectGroup>(vertical);
    for (std::size_t i = 0; i < size; ++i) {
        group->add(new SelectComponent());
    }
    // Done after the components are added, so that the first one starts out selected.
    group->setIndex(0);
    return group;
}

std::vector<bool> selection(const SelectGroup& group) {
    std::vector<bool> out;
    for (const SelectComponent* c : group.components) {
        out.push_back(c->selected);
    }
    return out;
}

// Each step is one update: the mask, then the index and answer expected.
struct Step {
    std::int32_t mask;
    std::int32_t index;
    bool decided;
};

TEST(SelectGroup, MovesOncePerPressWrappingAndDecidesOncePerPress) {
    struct Case {
        const char* what;
        bool vertical;
        std::vector<Step> steps;
    } cases[] = {
        {"held down moves once",
         true,
         {{kDown, 1, false},
          {kDown, 1, false},
          {kDown, 1, false},
          {0, 1, false},
          {kUp, 0, false},
          {0, 0, false},
          {kUp, 2, false},
          {0, 2, false},
          {kDown, 0, false}}},
        {"left and right do nothing in a vertical group",
         true,
         {{kLeft, 0, false}, {kRight, 0, false}}},
        {"horizontal uses left and right",
         false,
         {{kDown, 0, false},
          {kRight, 1, false},
          {0, 1, false},
          {kLeft, 0, false},
          {kLeft, 0, false}}},
        {"both directions in one update: back first, then on", true, {{kUp | kDown, 0, false}}},
        {"decide held answers only the first update",
         true,
         {{kDecide, 0, true},
          {kDecide, 0, false},
          {kDecide | kDown, 1, false},
          {kOther, 1, false},
          {kDecide, 1, true}}},
    };
    // With three components, up from 0 wraps to 2 and down from 2 wraps to 0. Up and down together
    // go 0 to 2 and back to 0, so the index looks unmoved. In the last case decide stays held
    // while down is pressed, which moves without deciding; kOther lacks the decide bit and so
    // counts as its release.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh group per case keeps held keys from leaking into the next one.
        auto group = makeGroup(c.vertical, 3);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(group->update(c.steps[i].mask), c.steps[i].decided);
            EXPECT_EQ(group->index, c.steps[i].index);
            // Compares the whole row, so a component left selected after a move is caught as well
            // as a missing selection.
            std::vector<bool> expected(3, false);
            expected[static_cast<std::size_t>(c.steps[i].index)] = true;
            EXPECT_EQ(selection(*group), expected);
        }
    }
}

TEST(SelectGroup, DecideMaskAndReset) {
    auto group = makeGroup(true, 2);
    group->decideMask = kOther;
    EXPECT_FALSE(group->update(kDecide));
    EXPECT_TRUE(group->update(kOther));
    // Takes the new orientation and index, and also puts the decide mask back to 16, undoing the
    // change to kOther.
    group->reset(false, 1);
    EXPECT_EQ(group->decideMask, 16);
    EXPECT_FALSE(group->vertical);
    EXPECT_EQ(selection(*group), (std::vector<bool>{false, true}));
    // The update before the reset held the decide key of that time; a surviving flag would make
    // this press look like a repeat and answer false.
    EXPECT_TRUE(group->update(kDecide)); // the held flags were cleared
}

TEST(SelectGroup, EmptyGroupMovesWithoutSelecting) {
    SelectGroup group(true);
    group.update(kDown);
    // With no components, moving on wraps straight back to 0.
    EXPECT_EQ(group.index, 0);
    group.update(0);
    group.update(kUp);
    // Moving back wraps to size - 1, which is -1 for an empty group, so index must not be used as
    // a subscript without checking for components.
    EXPECT_EQ(group.index, -1);
}

} // namespace
} // namespace llib::dxt::cmp
