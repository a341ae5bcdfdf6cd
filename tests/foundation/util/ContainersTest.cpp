/*
 * Exercises the container helpers with attention to ownership: what a bounded queue discards, who
 * deletes a value that a map refuses, and which pointers a bulk delete frees. Destruction is
 * observed through a log that the test objects write to, so the checks cover its order as well as
 * its extent.
 */
#include "foundation/util/Queue.h"
#include "foundation/util/StringMap.h"
#include "foundation/util/VectorUtil.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace llib::util {
namespace {

TEST(Queue, BoundDropsTheOldestAndPopOfEmptyRaises) {
    Queue<LString> bounded(2);
    Queue<LString> unbounded;
    // With a bound of 2, pushing c into the full queue drops a, so b comes out first; the queue
    // built without a bound keeps the three.
    for (const char16_t* s : {u"a", u"b", u"c"}) {
        bounded.push(s);
        unbounded.push(s);
    }
    EXPECT_EQ(bounded.size(), 2u);
    EXPECT_EQ(bounded.pop(), u"b");
    EXPECT_EQ(bounded.pop(), u"c");
    EXPECT_EQ(unbounded.size(), 3u);
    unbounded.clear();
    try {
        unbounded.pop();
        FAIL();
    } catch (const excp::EmptyException& e) {
        EXPECT_EQ(e.getMessage(), u"EmptyException::空のデータ構造にアクセスされました。");
    }
}

// Appends its name to the log when destroyed. The log is held by reference, so it must outlive the
// objects, which is why the tests declare it first.
struct Counted {
    explicit Counted(std::vector<std::string>& log, std::string name)
        : log(log), name(std::move(name)) {}
    virtual ~Counted() { log.push_back(name); }
    std::vector<std::string>& log;
    std::string name;
};

TEST(StringMap, GetInsertsNullLookupDoesNotPutKeepsTheFirst) {
    std::vector<std::string> log;
    StringMap<Counted> map;
    EXPECT_EQ(map.lookup(u"x"), nullptr);
    EXPECT_FALSE(map.containsKey(u"x"));
    // This get leaves a null entry under x, which deleteValues later has to pass over without a
    // log entry.
    EXPECT_EQ(map.get(u"x"), nullptr);
    EXPECT_TRUE(map.containsKey(u"x"));
    auto* first = new Counted(log, "b");
    auto* second = new Counted(log, "b2");
    EXPECT_TRUE(map.put(u"b", first));
    EXPECT_FALSE(map.put(u"b", second)); // the caller still owns it
    EXPECT_EQ(map.get(u"b"), first);
    delete second;
    // Put after b on purpose: the log then shows a before b, which tells name order from insertion
    // order. The leading b2 comes from the explicit delete above.
    map.put(u"a", new Counted(log, "a"));
    map.deleteValues();
    EXPECT_EQ(log, (std::vector<std::string>{"b2", "a", "b"})); // name order, null skipped
    EXPECT_TRUE(map.empty());
}

TEST(VectorUtil, InsertAtRemoveAtDeleteAll) {
    int a = 1, b = 2, x = 9;
    struct Case {
        std::vector<int*> before;
        int position;
        std::vector<int*> after;
    } cases[] = {
        {{&a, &b}, 0, {&x, &a, &b}},
        {{&a, &b}, 1, {&a, &x, &b}},
        {{&a, &b}, 2, {&a, &b, &x}},
        {{&a, &b}, 7, {&a, &b, &x}},
        {{}, 3, {&x}},
    };
    // Rows are taken by non-const reference because insertAt changes the vector in place. A
    // position beyond the end appends: 7 in a vector of two and 3 in an empty one both put x last.
    for (Case& c : cases) {
        insertAt(c.before, c.position, &x);
        EXPECT_EQ(c.before, c.after) << c.position;
    }
    std::vector<int*> v{&a, &b, &x};
    EXPECT_EQ(removeAt(v, 1), &b);
    EXPECT_EQ(v, (std::vector<int*>{&a, &x}));
    try {
        removeAt(v, 3);
        FAIL();
    } catch (const excp::ArrayIndexOutOfBoundsException& e) {
        // The message ends with the rejected index. The vector is down to two elements here, so 3
        // is out of range.
        EXPECT_EQ(e.getMessage().back(), u'3');
    }
    EXPECT_THROW(removeAt(v, -1), excp::ArrayIndexOutOfBoundsException);

    std::vector<std::string> log;
    std::vector<Counted*> owned{new Counted(log, "a"), new Counted(log, "b"),
                                new Counted(log, "c")};
    deleteAll(owned);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(owned.empty());
}

} // namespace
} // namespace llib::util
