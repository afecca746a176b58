#include "game/ui/GameUiTypes.h"

#include "game/ui/GUIManage.h"
#include "game/ui/ShowInUI.h"

void RegisterGameUiTypes() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    ShowInUI::Reflect();
    GUIManage::Reflect();
}
