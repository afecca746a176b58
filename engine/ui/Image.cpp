/*
 * Holds an image's picture and fill state and, when asked, sizes its rectangle to the picture. The
 * reflected fields are bound straight to the members, so values set that way pass no setter;
 * OnCreate applies the same rules to them.
 */
#include "engine/ui/Image.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/PictureCodec.h"
#include "engine/data/TypeBuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Ui.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Image::Reflect() {
    Reflection::Instance()
        .Register<Image>("Image")
        .Base<Graphic>()
        .Field("picture", &Image::picture_)
        .Field("fillMethod", &Image::fillMethod_)
        .Field("fillAmount", &Image::fillAmount_)
        .Field("nativeSize", &Image::nativeSize_)
        .Operation("SetFillAmount", &Image::SetFillAmount)
        .Operation("SetNativeSize", &Image::SetNativeSize);
}

void Image::SetPicture(Picture picture) {
    picture_ = std::move(picture);
    // After the new picture is stored, because the size is looked up from it.
    if (nativeSize_) {
        SetNativeSize();
    }
}

void Image::SetFillAmount(float amount) {
    // Tested separately because clamp would pass a value that is not a number straight through.
    fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

void Image::SetNativeSize() {
    RectTransform* rt = GetGameObject().GetComponent<RectTransform>();
    const std::optional<Vec2> size = GetWorld().System<Ui>().PictureSize(picture_);
    if (!rt || !size) {
        Log().debug("'{}' keeps its size: {}", GetGameObject().Path(),
                    rt ? "the picture's natural size is not known" : "it has no rectangle");
        return;
    }
    rt->sizeDelta = *size;
}

void Image::OnCreate() {
    // Written as a negation so that a value that is not a number is caught too; 1.5 becomes 1.
    if (!(fillAmount_ >= 0.0f && fillAmount_ <= 1.0f)) {
        Log().warn("'{}': fill amount {} is outside 0..1; clamped", GetGameObject().Path(), fillAmount_);
        SetFillAmount(fillAmount_);
    }
    if (nativeSize_) {
        SetNativeSize();
    }
}

} // namespace engine
