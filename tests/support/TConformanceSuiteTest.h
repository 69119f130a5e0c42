#pragma once

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

// The public JSON conformance suite lives outside the repository, in the folder that the CMake
// cache variable DEMO_SHARED_DIR names (by default "shared" beside the project).
inline std::filesystem::path ConformanceSuiteFolder() {
    return std::filesystem::path(DEMO_SHARED_DIR) / "jsontestsuite" / "test_parsing";
}

// The fixture of every test that reads the suite. A plain clone has no suite beside it: its
// tests are skipped with a word on where to get it. Continuous integration must run them, so
// there its absence is a failure.
class TConformanceSuiteTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::filesystem::is_directory(ConformanceSuiteFolder()))
            return;
        const std::string message =
            "JSON conformance suite not found at " + ConformanceSuiteFolder().string() +
            "; configure with -DDEMO_SHARED_DIR=<folder holding jsontestsuite/test_parsing> to "
            "run this test";
        if (UnderContinuousIntegration())
            FAIL() << message << " (required when CI=true)";
        GTEST_SKIP() << message;
    }

private:
    static bool UnderContinuousIntegration() {
        const char* ci = std::getenv("CI");
        return ci && std::string(ci) == "true";
    }
};
