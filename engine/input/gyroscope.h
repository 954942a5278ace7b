#pragma once
// `Gyroscope`: the device's rotation sensor as game code sees it. It reports only while it is
// enabled on a device that has one; otherwise the attitude is the identity and the rates are zero.
// Readings come from the input layer (tests and the app inject them).

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {

class Gyroscope {
  public:
    bool enabled() const { return enabled_; }
    // Refused (stays off) on a device without a gyroscope.
    void SetEnabled(bool enabled);

    Quaternion attitude() const;
    Vector3 rotationRate() const;  // radians per second about each axis
    Vector3 gravity() const;
    Vector3 userAcceleration() const;

    // The sensor's readings, whether or not it is enabled (set by the input layer).
    void SetReadings(const Quaternion& attitude, const Vector3& rotationRate, const Vector3& gravity,
                     const Vector3& userAcceleration);

  private:
    bool Reporting() const;

    bool enabled_ = false;
    Quaternion attitude_{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 rotationRate_{0.0f, 0.0f, 0.0f};
    Vector3 gravity_{0.0f, -1.0f, 0.0f};
    Vector3 userAcceleration_{0.0f, 0.0f, 0.0f};
};

}  // namespace engine
