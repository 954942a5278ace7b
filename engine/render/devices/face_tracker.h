#pragma once
// `FaceTrackerDevice`: the simulated face tracker on the front camera, a world service with a
// static face that works on the current world (as the tracker plug-in is called).
//
//     if (auto* tracker = engine::FaceTrackerDevice::Current())
//         tracker->OnPreviewStarted().AddListener(this, &Driver::OnPreviewStarted);
//     engine::FaceTrackerDevice::Initialize();        // PreviewStarted comes on a later frame
//     float points[132];
//     if (engine::FaceTrackerDevice::GetLandmarks(points) > 0) { ... }
//
// `Initialize` starts the front camera (camera_device.h); when the start completes, in the message
// phase of a later frame, `OnPreviewStarted()` is raised with the camera's preview (its size is the
// image size) and the `rotation` setting. `Shutdown` stops the camera; the tracker
// can be initialised again. Before the preview runs and after shutdown no face is tracked.
//
// Image coordinates are pixels with x to the right and y down. The camera frame of the pose has x
// right, y down and z forward; the pose is rigid and column-major (element i is row i % 4, column
// i / 4), and its translation projects through the intrinsics onto the face's image point.
//
// Back-ends:
// - "synthetic": a face model (face_model.h) placed at an image point with a scale, turned by yaw,
//   pitch and roll, and moved by expression parameters; landmarks = centre + s Rot(roll) model, so
//   landmark distances over `GetScale()` are the model's exactly.
// - "replay": a track file, one frame a line; the frame shown is the one for the number of frames
//   since the preview started (looping, or no face after the end without `loop`). The file is
//   outside input: bounded in size and lines, each line read strictly (the count, an integer from
//   -1 to 66, then 132 landmark floats, 16 pose floats and the scale, all finite, blank-separated);
//   a bad line refuses the whole file, logged with its line number, and the tracker then tracks no
//   face.
// Landmarks and frames never go to the log.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/lifetime.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/devices/face_model.h"
#include "engine/render/textures/texture.h"
#include "engine/scene/world.h"

namespace engine {

inline constexpr std::size_t kMaxTrackBytes = 32u * 1024u * 1024u;
inline constexpr std::size_t kMaxTrackLines = 20000;

// One frame of a replay track.
struct TrackRecord {
    int count = 0;
    std::array<float, kFaceLandmarkCount * 2> landmarks{};
    std::array<float, 16> pose{};
    float scale = 0.0f;
};

// Reads a whole track; false with `error` naming the line (1-based) and `out` untouched.
bool ParseTrack(std::string_view text, std::vector<TrackRecord>& out, std::string& error);

struct FaceTrackerSettings {
    std::string backEnd = "synthetic";  // or "replay"
    std::string track;                  // the replay's file, below the streaming-assets folder
    bool loop = true;
    int rotation = 90;  // raised with the preview
    SyntheticFace face;

    static void Reflect(TypeBuilder<FaceTrackerSettings>& t) {
        t.Field("backEnd", &FaceTrackerSettings::backEnd)
            .Field("track", &FaceTrackerSettings::track)
            .Field("loop", &FaceTrackerSettings::loop)
            .Field("rotation", &FaceTrackerSettings::rotation)
            .Field("face", &FaceTrackerSettings::face);
    }
};

class FaceTrackerDevice final : public WorldService, public Lifetime {
  public:
    explicit FaceTrackerDevice(World& world) : world_(world) {}
    static FaceTrackerDevice& Get(World& world);

    // The static face: each works on the current world's tracker; without a world they do nothing
    // (logged once) and report no face.
    static FaceTrackerDevice* Current();
    static void Initialize();
    static void Calibrate(const float intrinsics[9], float width, float height, float fovx[1], float fovy[1]);
    static int GetLandmarks(float out[kFaceLandmarkCount * 2]);
    static void GetPose(float out[16], const float intrinsics[9], const float* distortion,
                        int distortionCount = 0);
    static float GetScale();
    static void Shutdown();

    FaceTrackerSettings& Settings() { return settings_; }
    // The synthetic face, to move in tests and tools.
    SyntheticFace& Face() { return settings_.face; }
    // A replay track given directly (as if loaded from a file); replaces the back-end's track.
    void SetTrack(std::vector<TrackRecord> track);

    bool Initialized() const { return initialized_; }
    bool PreviewRunning() const { return previewFrame_ >= 0; }
    Event<Texture2D*, int>& OnPreviewStarted() { return previewStarted_; }

    void StartTracking();
    void StopTracking();
    int Landmarks(float out[kFaceLandmarkCount * 2]) const;
    void Pose(float out[16], const float intrinsics[9]) const;
    float Scale() const;

  private:
    bool Replaying() const { return settings_.backEnd == "replay"; }
    const TrackRecord* CurrentRecord() const;
    bool LoadTrack();

    World& world_;
    FaceTrackerSettings settings_;
    Event<Texture2D*, int> previewStarted_;
    bool initialized_ = false;
    std::int64_t previewFrame_ = -1;  // the frame the preview started in; -1 before
    std::vector<TrackRecord> track_;
    bool trackGiven_ = false;
};

}  // namespace engine
