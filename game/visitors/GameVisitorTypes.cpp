#include "game/visitors/GameVisitorTypes.h"

void RegisterGameVisitorTypes() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
}
