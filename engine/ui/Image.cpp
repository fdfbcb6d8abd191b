/*
 * Registers Image, its fields and its fill operation under string names, which are separate from
 * the C++ member names and so do not follow when a member is renamed.
 */
#include "engine/ui/Image.h"

#include "engine/serial/Registry.h"

namespace hr {
namespace {

const TypeRegistration<Image> kImage("Image", [](auto& t) {
    t.Field("sprite", &Image::sprite);
    t.Field("color", &Image::color);
    t.Field("fillAmount", &Image::fillAmount);
    t.Field("fillMethod", &Image::fillMethod);
    t.Field("fillFromEnd", &Image::fillFromEnd);
    t.Field("preserveAspect", &Image::preserveAspect);
    t.Field("raycastTarget", &Image::raycastTarget);
    t.Operation("SetFillAmount", &Image::SetFillAmount);
});

}  // namespace
}  // namespace hr
