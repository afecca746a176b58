#pragma once

#include "engine/data/Picture.h"
#include "engine/ui/Graphic.h"

namespace engine {

// How much of a filled image shows: from the left, from the bottom, or clockwise from the top.
enum class FillMethod { None, Horizontal, Vertical, Radial360 };

// A picture tinted by the colour, or a plain rectangle of the colour when it has no picture. A filled image
// (a loading bar, a countdown) shows the fill amount's share of itself.
class Image : public Graphic {
public:
    static void Reflect();

    const Picture& GetPicture() const { return picture_; }
    void SetPicture(Picture picture);
    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method) { fillMethod_ = method; }
    float FillAmount() const { return fillAmount_; }
    // Clamped to 0..1; not a number counts as 0.
    void SetFillAmount(float amount);
    // With the flag, the image takes its picture's natural size whenever the picture changes.
    bool KeepsNativeSize() const { return nativeSize_; }
    void SetKeepsNativeSize(bool keep) { nativeSize_ = keep; }
    // Sizes the image's rectangle to its picture's natural size, as far as the widget system knows it.
    void SetNativeSize();

protected:
    void OnCreate() override;

private:
    Picture picture_;
    FillMethod fillMethod_ = FillMethod::None;
    float fillAmount_ = 1.0f;
    bool nativeSize_ = false;
};

} // namespace engine
