#include "game/ui/GameUiTypes.h"

void RegisterGameUiTypes() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
}
