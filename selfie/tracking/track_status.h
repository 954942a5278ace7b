#pragma once
// `TrackStatus`: what the face-tracking driver last saw. It starts at `OFF` and then alternates
// between `OK` and `RECOVERING`; `INIT` is never set.

namespace Zorbel::SelfieMode {

enum class TrackStatus { OFF = 0, OK = 1, RECOVERING = 2, INIT = 3 };

}  // namespace Zorbel::SelfieMode
