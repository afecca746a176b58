#include "services/bike/BikeTypes.h"

#include "services/bike/BikeController.h"
#include "services/bike/BikeDynamics.h"
#include "services/bike/HoldButton.h"
#include "services/bike/RidingControls.h"

void RegisterBikeTypes() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    // Records and referenced types first: a field takes its type's name from what is registered before it.
    BikeDynamics::Reflect();
    HoldButton::Reflect();
    RidingControls::Reflect();
    BikeController::Reflect();
}
