// The program's child processes (each one shows a message box) end on the
// signals that end the program and with the thread that forked them.
#include "platform/window/TerminationSignals.h"

#include <csignal>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Forks on a thread that blocks the program's signals, as the threads SDL
// starts do; the child runs `child` and must not return from it. The thread
// waits for the child, as a box's thread does (the child is killed when its
// thread ends), and answers its wait status, or -1 when no child was made.
template <typename Child> int runOnBlockingThread(Child child) {
    int status = -1;
    std::thread([&] {
        sigset_t blocked;
        sigemptyset(&blocked);
        for (const int number : {SIGINT, SIGTERM, SIGHUP}) {
            sigaddset(&blocked, number);
        }
        pthread_sigmask(SIG_BLOCK, &blocked, nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            child();
        }
        if (pid > 0 && ::waitpid(pid, &status, 0) != pid) {
            status = -1;
        }
    }).join();
    return status;
}

TEST(ChildProcessTest, EndsOnSigtermAndSighupAndLeavesSigintToTheProgram) {
    // The program's own handlers only note a signal; a child of it that kept
    // them would take no notice of any.
    platform::installTerminationSignals();
    for (const int number : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(number);
        const int status = runOnBlockingThread([number] {
            std::raise(SIGINT); // what a terminal's Ctrl+C sends the whole group
            std::raise(number);
            ::_exit(3); // still alive: the signal was not taken
        });
        ASSERT_NE(status, -1) << "no child was made or waited for";
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), number);
    }
    platform::restoreTerminationSignals();
}

TEST(ChildProcessTest, DiesWithTheThreadThatForkedIt) {
    platform::guardChildProcesses();
    // A keeper adopts the orphans of its descendants, so that it can see
    // how the box child of a program that ends (the middle process) ends.
    const pid_t keeper = ::fork();
    ASSERT_GE(keeper, 0);
    if (keeper == 0) {
        ::prctl(PR_SET_CHILD_SUBREAPER, 1);
        const pid_t program = ::fork();
        if (program == 0) {
            // The program ends once its box runs (a box whose program ended
            // before the box's guard was in place ends at once instead).
            int running[2];
            if (::pipe(running) != 0) {
                ::_exit(2);
            }
            if (::fork() == 0) {
                ::alarm(5); // a box that outlives the program ends here at the latest
                const char up = 1;
                [[maybe_unused]] const auto sent = ::write(running[1], &up, 1);
                for (;;) {
                    ::pause();
                }
            }
            char up = 0;
            [[maybe_unused]] const auto got = ::read(running[0], &up, 1);
            ::_exit(0);
        }
        ::waitpid(program, nullptr, 0);
        int status = 0;
        const pid_t box = ::waitpid(-1, &status, 0);
        ::_exit(box > 0 && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(keeper, &status, 0), keeper);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the box outlived the program";
}

} // namespace
