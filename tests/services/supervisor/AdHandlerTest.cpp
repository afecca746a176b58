/*
 * Checks that showing an ad starts the supervisor and finalizing stops it, once each, with the
 * shared counts reset first.
 */
#include "services/supervisor/AdHandler.h"

#include "services/supervisor/ANRSupervisor.h"

#include <gtest/gtest.h>

namespace {

TEST(AdHandlerTest, ShowAdStartsTheSupervisorAndFinalizingStopsIt) {
    ANRSupervisor::ResetCounts();
    AdHandler handler;
    handler.ShowAd();
    EXPECT_TRUE(ANRSupervisor::IsRunning());
    handler.FinalizeAdSequence();
    EXPECT_FALSE(ANRSupervisor::IsRunning());
    EXPECT_EQ(ANRSupervisor::Starts(), 1);
    EXPECT_EQ(ANRSupervisor::Stops(), 1);
}

} // namespace
