/*
 * Passes the ad's two moments on to ANRSupervisor, keeping no state itself.
 */
#include "services/supervisor/AdHandler.h"

#include "services/supervisor/ANRSupervisor.h"

void AdHandler::ShowAd() {
    ANRSupervisor::start();
}

void AdHandler::FinalizeAdSequence() {
    ANRSupervisor::stop();
}
