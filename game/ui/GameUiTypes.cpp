#include "game/ui/GameUiTypes.h"

#include "game/ui/GUIManage.h"
#include "game/ui/ShowInUI.h"
#include "game/ui/SleepFader.h"

void RegisterGameUiTypes() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    SleepFader::Reflect();
    ShowInUI::Reflect();
    GUIManage::Reflect();
}
