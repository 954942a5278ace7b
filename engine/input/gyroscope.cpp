/*
 * Stores the latest sensor readings and lets them through only while the sensor is switched on and
 * supported.
 */
#include "engine/input/gyroscope.h"

#include "engine/device/application.h"

namespace engine {

void Gyroscope::SetEnabled(bool enabled) {
    enabled_ = enabled && SystemInfo::supportsGyroscope();
}

bool Gyroscope::Reporting() const {
    // Support is asked again on each read, so a setting made earlier is not enough by itself.
    return enabled_ && SystemInfo::supportsGyroscope();
}

Quaternion Gyroscope::attitude() const {
    return Reporting() ? attitude_ : Identity();
}
Vector3 Gyroscope::rotationRate() const {
    return Reporting() ? rotationRate_ : Vector3{0.0f, 0.0f, 0.0f};
}
Vector3 Gyroscope::gravity() const {
    return Reporting() ? gravity_ : Vector3{0.0f, 0.0f, 0.0f};
}
Vector3 Gyroscope::userAcceleration() const {
    return Reporting() ? userAcceleration_ : Vector3{0.0f, 0.0f, 0.0f};
}

void Gyroscope::SetReadings(const Quaternion& attitude, const Vector3& rotationRate, const Vector3& gravity,
                            const Vector3& userAcceleration) {
    // Stored even while disabled, so enabling shows the last readings at once.
    attitude_ = attitude;
    rotationRate_ = rotationRate;
    gravity_ = gravity;
    userAcceleration_ = userAcceleration;
}

}  // namespace engine
