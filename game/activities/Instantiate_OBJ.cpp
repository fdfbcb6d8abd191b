/*
 * Copies a template once at start and keeps the copy in NewObj, the link through which the
 * DestroyThis operation later finds what Start made. Without a template Start reports it and
 * NewObj keeps its old value.
 */
#include "game/activities/Instantiate_OBJ.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/serial/Content.h"
#include "engine/serial/Registry.h"

namespace game {
namespace {

const hr::TypeRegistration<Instantiate_OBJ> kInstantiate_OBJ("Instantiate_OBJ",
                                                             [](hr::TypeBuilder<Instantiate_OBJ>& t) {
                                                                 t.Field("Obj", &Instantiate_OBJ::Obj);
                                                                 t.Field("NewObj", &Instantiate_OBJ::NewObj);
                                                                 t.Field("Scale", &Instantiate_OBJ::Scale);
                                                                 t.Operation("DestroyThis",
                                                                             &Instantiate_OBJ::DestroyThis);
                                                             });

}  // namespace

void Instantiate_OBJ::Start() {
    const hr::GameObject* original = Obj.Get();
    if (!original) {
        hr::Log::Errorf("{}: Instantiate_OBJ has no template to copy", GetGameObject().Path());
        return;
    }
    // The copy stands under the placeholder, so it goes with the round's chair set.
    hr::GameObject* copy = hr::Instantiate(*original, &GetGameObject());
    // The pose is written after the copy is made, so the chair stands where the placeholder
    // stands, whatever pose the template has.
    copy->GetTransform().SetPosition(GetTransform().Position());
    copy->GetTransform().SetRotation(GetTransform().Rotation());
    // The template may be kept inactive, so the copy is switched on explicitly.
    copy->SetActive(true);
    NewObj = copy;
}

void Instantiate_OBJ::DestroyThis() {
    // Does nothing when NewObj refers to no object, for instance because Start found no template.
    if (hr::GameObject* copy = NewObj.Get()) GetEngine().Destroy(copy);
}

}  // namespace game
