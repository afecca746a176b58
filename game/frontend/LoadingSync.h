#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <memory>
#include <string>

namespace engine {
class Image;
struct SceneLoad;
} // namespace engine

// The loading panel's background loader: the first time it is enabled it loads sceneName in the background,
// replacing the current scene, and fillerAsync shows how far the load has come. A scene the build lacks, or
// one that cannot be read, takes the panel (this object) away and shows notLoadedNotice; the menu behind it
// stays usable, and enabling the loader again tries once more.
class LoadingSync : public engine::Component {
public:
    static void Reflect();

    std::string sceneName;
    engine::Ref<engine::Image> fillerAsync;
    engine::Ref<engine::GameObject> notLoadedNotice;

protected:
    void OnActivate() override;
    void OnFirstFrame() override;

private:
    engine::Sequence Load();
    void Refuse();

    bool retryOnActivate_ = false;
};
