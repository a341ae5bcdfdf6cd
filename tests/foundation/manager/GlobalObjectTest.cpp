/*
 * Checks that singletons enter a shared registry when first used and are deleted through it in
 * creation order, along with the password store and threads. The registry and the log of deletions
 * are global, so the registry tests begin by destroying the registry and then clearing the log, in
 * that order, since the destruction may itself delete singletons and log them.
 */
#include "foundation/manager/Singleton.h"
#include "foundation/security/PasswordStore.h"
#include "foundation/thread/Thread.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace llib::manager {
namespace {

// A function-local static is built on first use, so destructors can log here without depending on
// the order of static initialisation.
std::vector<std::string>& deletions() {
    static std::vector<std::string> log;
    return log;
}

// Each letter makes a separate type and so a separate singleton. The friend declaration lets the
// base reach the private constructor.
template <char Name> class Named final : public Singleton<Named<Name>> {
    friend Singleton<Named<Name>>;
    Named() = default;

public:
    ~Named() override { deletions().push_back(std::string(1, Name)); }
};

TEST(GlobalObjectRegistry, DeletesSingletonsInCreationOrderAndIsDone) {
    GlobalObjectRegistry::destroyInstance(); // a fresh registry for this test
    deletions().clear();
    Named<'A'>::getInstance();
    Named<'B'>::getInstance();
    Named<'C'>::getInstance();
    // A repeated request returns the same object and does not register it again, so the count
    // below stays 3.
    EXPECT_EQ(&Named<'B'>::getInstance(), &Named<'B'>::getInstance());
    GlobalObjectRegistry& registry = GlobalObjectRegistry::getInstance();
    EXPECT_EQ(registry.registered().size(), 3u);
    registry.deleteAll();
    EXPECT_EQ(deletions(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_TRUE(registry.isDone());
    EXPECT_FALSE(Named<'A'>::exists());
}

TEST(GlobalObjectRegistry, ASingletonDeletedOnItsOwnLeavesTheRegistry) {
    GlobalObjectRegistry::destroyInstance();
    deletions().clear();
    Named<'D'>::getInstance();
    Named<'E'>::getInstance();
    // D is logged here. Had it stayed registered, the registry's destruction would try to delete
    // it a second time.
    Named<'D'>::getInstance().deleteInstance();
    GlobalObjectRegistry::destroyInstance(); // runs deleteAll: E only
    EXPECT_EQ(deletions(), (std::vector<std::string>{"D", "E"}));
}

// Lookup is case-sensitive, and an unknown extension gives 0, the same answer as a stored 0.
TEST(PasswordStore, ExtensionsAreExactAndAPutReplaces) {
    using security::PasswordStore;
    PasswordStore::put("lsf", 7);
    EXPECT_EQ(PasswordStore::get("lsf"), 7);
    PasswordStore::put("lsf", 9);
    EXPECT_EQ(PasswordStore::get("lsf"), 9);
    EXPECT_EQ(PasswordStore::get("LSF"), 0);
    EXPECT_EQ(PasswordStore::get("never"), 0);
}

struct Flag final : util::Runnable {
    bool ran = false;
    void run() override { ran = true; }
};

struct OwnRun final : util::Thread {
    bool ran = false;
    void run() override { ran = true; }
};

TEST(Thread, RunsTheTargetOrItsOwnRunOnANewThread) {
    Flag flag;
    util::Thread withTarget(&flag);
    // The join must come before the flag is read: it makes the thread's write visible and keeps
    // the target alive while it runs.
    withTarget.start().join();
    EXPECT_TRUE(flag.ran);
    OwnRun own;
    own.start().join();
    EXPECT_TRUE(own.ran);
}

} // namespace
} // namespace llib::manager
