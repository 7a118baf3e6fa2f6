// Runs a test that needs a desktop under a virtual X server: without a display the test runs itself
// again under xvfb-run (the same executable, only this test) and passes when that run passes. A
// missing xvfb-run fails the test.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

// True when the test body should run here; false when it ran under xvfb-run, whose result is
// already recorded.
inline bool Bajo_Xvfb() {
    const char* d = std::getenv("DISPLAY");
    if (d && *d) return true;
    const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) {
        ADD_FAILURE() << "xvfb-run is missing (package xvfb): the desktop window cannot be tested";
        return false;
    }
    char exe[4096];
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) {
        ADD_FAILURE() << "the test executable cannot be found";
        return false;
    }
    exe[n] = 0;
    // What the X server's, SDL's and Mesa's libraries keep for the process is no leak of ours.
    const std::string orden = std::string("ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 640x480x24 -noreset' '") + exe +
                              "' --gtest_filter=" + t->test_suite_name() + "." + t->name() + " > /dev/null 2>&1";
    EXPECT_EQ(std::system(orden.c_str()), 0) << "under xvfb-run: " << orden;
    return false;
}
