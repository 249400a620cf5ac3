#include "startupwarmup.h"

#include <gtest/gtest.h>

namespace mobrex {
namespace {

TEST(StartUpWarmUpTest, EndsWhenTheApplicationNeverGotReady)
{
    // As when the command line is refused before the application is made.
    StartUpWarmUp warmUp;
}

} // namespace
} // namespace mobrex
