#pragma once
// `Quillon::Singleton<T>`: a scene component base whose `instance()` finds the first active T in the
// loaded scenes. It caches what it found and searches again only once the cached object has been
// destroyed (an inactive cached object stays cached). It never creates an object and never
// destroys duplicates.

#include "engine/core/lifetime.h"
#include "engine/scene/component.h"
#include "engine/scene/world.h"

namespace Quillon {

template <class T>
class Singleton : public engine::Component {
  public:
    static T* instance() {
        if (!_instance) {
            engine::World* world = engine::World::Current();
            _instance = world ? world->FindObjectOfType<T>() : nullptr;
        }
        return _instance.Get();
    }

    // Tests only: forgets the cached instance.
    static void ResetForTests() { _instance.Reset(); }

  private:
    inline static engine::Ref<T> _instance;
};

}  // namespace Quillon
