/*
 * Keeps the running flag and both counts as state shared by the whole process, so they add up
 * until ResetCounts.
 */
#include "services/supervisor/ANRSupervisor.h"

#include "engine/core/Log.h"

void ANRSupervisor::start() {
    running_ = true;
    ++starts_;
    engine::Log().debug("ANRSupervisor: start");
}

void ANRSupervisor::stop() {
    running_ = false;
    ++stops_;
    engine::Log().debug("ANRSupervisor: stop");
}

void ANRSupervisor::ResetCounts() {
    running_ = false;
    starts_ = 0;
    stops_ = 0;
}
