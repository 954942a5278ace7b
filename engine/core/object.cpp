/*
 * Numbers objects as they are constructed, copies included.
 */
#include "engine/core/object.h"

namespace engine {

namespace {
int g_nextInstanceId = 0;
}

Object::Object() : instanceId_(++g_nextInstanceId) {}

Object::Object(const Object& other) : Lifetime(other), name_(other.name_), instanceId_(++g_nextInstanceId) {}

// Assignment takes only the name; the target keeps its own id and destroying flag.
Object& Object::operator=(const Object& other) {
    name_ = other.name_;
    return *this;
}

Object::~Object() = default;

}  // namespace engine
