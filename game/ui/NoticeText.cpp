/*
 * Writes a message into a notice's label and then activates the notice. The overload taking a path
 * looks the notice up under the interface's object and hands it to the other one; if the interface
 * or the path is not found, it does nothing and logs nothing.
 */
#include "game/ui/NoticeText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/ui/GUIManage.h"

void ShowNoticeSaying(const engine::Ref<engine::GameObject>& notice, const std::string& text) {
    engine::GameObject* object = notice.Get();
    if (!object) {
        return;
    }
    engine::Transform* message = object->GetTransform().Find("Message");
    engine::Text* label = message ? message->GetGameObject().GetComponent<engine::Text>() : nullptr;
    if (label) {
        label->text = text;
    } else {
        // Only the wording is lost in this case: the notice is still shown below.
        engine::Log().warn("notice '{}' has no Message label to say: {}", object->Path(), text);
    }
    object->SetActive(true);
}

void ShowNoticeSaying(std::string_view pathUnderInterface, const std::string& text) {
    GUIManage* ui = GUIManage::Instance;
    engine::Transform* notice = ui ? ui->GetGameObject().GetTransform().Find(pathUnderInterface) : nullptr;
    if (notice) {
        ShowNoticeSaying(engine::Ref<engine::GameObject>(&notice->GetGameObject()), text);
    }
}
