// The one live instance of a component type, which game code reaches through a static Instance()
// returning a weak reference (missing once the instance is destroyed; `->` on a missing one throws
// MissingReference, which the engine logs against the calling component).
//
// Each singleton states its rule in Awake, in one shape:
//   first wins       if (!instance_.FirstWins(*this)) ...  a later copy loses and retires itself
//   first persists   instance_.FirstPersists(*this);       the same, the winner kept across scenes
//   newest wins      instance_.NewestWins(*this);          the one before has its object destroyed
//   replace on wake  instance_.ReplaceOnWake(*this);       the one before lives on, no longer the instance
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace hr {

template <class T>
class Singleton {
public:
    Ref<T> Get() const { return instance_; }
    bool Is(const T& candidate) const { return instance_.Get() == &candidate; }

    // `candidate` becomes the instance unless another live one holds the place; false when it lost.
    bool FirstWins(T& candidate) {
        if (T* live = instance_.Get(); live && live != &candidate) return false;
        instance_ = &candidate;
        return true;
    }
    // FirstWins for a service kept across scene changes: the winner's object is kept on loads, a loser
    // (its scene loaded again) destroys its own object; false when `candidate` lost.
    bool FirstPersists(T& candidate) {
        Engine& engine = candidate.GetEngine();
        if (!FirstWins(candidate)) {
            engine.Destroy(&candidate.GetGameObject());
            return false;
        }
        engine.DontDestroyOnLoad(&candidate.GetGameObject());
        return true;
    }
    // `candidate` takes the place; the object of the one it replaces is destroyed.
    void NewestWins(T& candidate) {
        if (T* old = instance_.Get(); old && old != &candidate)
            old->GetEngine().Destroy(&old->GetGameObject());
        instance_ = &candidate;
    }
    // `candidate` takes the place; the one it replaces lives on, no longer the instance.
    void ReplaceOnWake(T& candidate) { instance_ = &candidate; }
    // Clears the place when `leaving` holds it (its OnDestroy), so nothing reaches a component on its
    // way out.
    void Release(const T& leaving) {
        if (Is(leaving)) instance_.Reset();
    }

private:
    Ref<T> instance_;
};

}  // namespace hr
