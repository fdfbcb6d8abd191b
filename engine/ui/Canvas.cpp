#include "engine/ui/Canvas.h"

#include "engine/serial/Registry.h"

namespace hr {
namespace {

const TypeRegistration<Canvas> kCanvas("Canvas", [](auto& t) {
    t.Field("sortingOrder", &Canvas::sortingOrder);
    t.Operation("SetSortingOrder", &Canvas::SetSortingOrder);
});

}  // namespace
}  // namespace hr
