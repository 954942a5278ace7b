#pragma once
// `Object`: the base of scene objects, components and data assets: a name, an instance id and
// liveness that handles can test.

#include <string>
#include <string_view>

#include "engine/core/lifetime.h"

namespace engine {

class Object : public Lifetime {
  public:
    Object();
    Object(const Object& other);
    Object& operator=(const Object& other);
    ~Object() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int GetInstanceID() const { return instanceId_; }

    // True once destruction was requested (the object still exists until its destruction runs).
    bool IsDestroying() const { return destroying_; }

  protected:
    friend class World;
    void SetDestroying() { destroying_ = true; }
    void Kill() { MarkDead(); }

  private:
    std::string name_;
    int instanceId_;
    bool destroying_ = false;
};

}  // namespace engine
