/*
 * Simulates a face tracker that answers either from a parameterised face model or from a recorded
 * track. Starting it loads the track if one is replayed and then starts the front camera; the
 * camera's callback stores the current frame number, and from then on landmarks and scale are
 * reported. That stored number is the shared state: it tells whether the preview runs and,
 * subtracted from the world's frame count, picks the track record. The static functions look up
 * the current world's tracker and forward to its member functions, with fixed answers when there
 * is no world.
 */
#include "engine/render/devices/face_tracker.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "engine/math/matrix.h"
#include "engine/render/devices/camera_device.h"
#include "engine/render/devices/device_files.h"

namespace engine {

namespace {

// The count, 66 x and y pairs, 16 pose values and the scale: 1 + 132 + 16 + 1 = 150.
constexpr std::size_t kTrackValuesPerLine = 1 + kFaceLandmarkCount * 2 + 16 + 1;

// The next blank-separated token of `line` from `at`; empty at the end.
std::string_view NextToken(std::string_view line, std::size_t& at) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    const std::size_t start = at;
    while (at < line.size() && line[at] != ' ' && line[at] != '\t') ++at;
    return line.substr(start, at - start);
}

// from_chars stops at the first character it cannot use, so the end check is what refuses "12x",
// or "1.5" where an integer is wanted. An empty token fails as well.
template <class T>
bool ParseWhole(std::string_view token, T& value) {
    const char* end = token.data() + token.size();
    const auto [ptr, ec] = std::from_chars(token.data(), end, value);
    return ec == std::errc() && ptr == end;
}

// The count is written to `record` before the rest of the line is checked, so after a false return
// the record must be thrown away, as ParseTrack does.
bool ParseLine(std::string_view line, TrackRecord& record, std::string& why) {
    std::size_t at = 0;
    std::array<float, kTrackValuesPerLine - 1> values{};
    std::string_view token = NextToken(line, at);
    if (!ParseWhole(token, record.count) || record.count > kFaceLandmarkCount || record.count < -1) {
        why = "the count must be an integer from -1 to 66";
        return false;
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        token = NextToken(line, at);
        if (token.empty()) {
            // The count and i floats have been read by now, hence i + 1: a line holding just its
            // count is reported as having 1 value.
            why = "it has " + std::to_string(i + 1) + " values, not " + std::to_string(kTrackValuesPerLine);
            return false;
        }
        // from_chars accepts "inf" and "nan" as floats, so finiteness needs its own test.
        if (!ParseWhole(token, values[i]) || !std::isfinite(values[i])) {
            // Positions are 1-based and the count is value 1, so values[0] is reported as value 2.
            why = "value " + std::to_string(i + 2) + " is not a finite number";
            return false;
        }
    }
    if (!NextToken(line, at).empty()) {
        why = "it has more than " + std::to_string(kTrackValuesPerLine) + " values";
        return false;
    }
    // One running index splits the floats in file order: 0 to 131 are landmarks, 132 to 147 the
    // pose and 148 the scale.
    std::size_t k = 0;
    for (float& v : record.landmarks) v = values[k++];
    for (float& v : record.pose) v = values[k++];
    record.scale = values[k];
    return true;
}

// The rotation of the synthetic pose: yaw about y, then pitch about x, then roll about z.
Matrix4x4 PoseRotation(const SyntheticFace& face) {
    const float y = face.yaw * kDeg2Rad, p = face.pitch * kDeg2Rad, r = face.roll * kDeg2Rad;
    const Matrix4x4 ry = glm::rotate(Matrix4x4(1.0f), y, Vector3(0.0f, 1.0f, 0.0f));
    const Matrix4x4 rx = glm::rotate(Matrix4x4(1.0f), p, Vector3(1.0f, 0.0f, 0.0f));
    const Matrix4x4 rz = glm::rotate(Matrix4x4(1.0f), r, Vector3(0.0f, 0.0f, 1.0f));
    // Matrices act on column vectors, so a point is turned by rz first and by ry last; changing
    // the order of the factors changes the pose whenever two or more angles are set.
    return ry * rx * rz;
}

}  // namespace

bool ParseTrack(std::string_view text, std::vector<TrackRecord>& out, std::string& error) {
    if (text.size() > kMaxTrackBytes) {
        error = "the track has " + std::to_string(text.size()) + " bytes, over the limit of " +
                std::to_string(kMaxTrackBytes);
        return false;
    }
    // The line bound is checked before any line is read.
    const std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) +
                              (!text.empty() && text.back() != '\n' ? 1u : 0u);
    // A last line without a newline counts too: "a\nb" and "a\nb\n" both have 2 lines.
    if (lines > kMaxTrackLines) {
        error = "the track has " + std::to_string(lines) + " lines, over the limit of " +
                std::to_string(kMaxTrackLines);
        return false;
    }
    std::vector<TrackRecord> records;
    std::size_t start = 0;
    std::size_t lineNumber = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // Tracks with CRLF line ends are accepted; otherwise the '\r' would stick to the last
        // token and fail its parse.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // A final newline puts `start` at the end of the text and ends the loop without an extra
        // line. A blank line elsewhere is parsed like the others and refuses the track, for it has
        // no count.
        start = end + 1;
        ++lineNumber;
        TrackRecord record;
        std::string why;
        if (!ParseLine(line, record, why)) {
            error = "line " + std::to_string(lineNumber) + ": " + why;
            return false;
        }
        records.push_back(record);
    }
    if (records.empty()) {
        error = "the track has no frames";
        return false;
    }
    out = std::move(records);
    return true;
}

FaceTrackerDevice& FaceTrackerDevice::Get(World& world) {
    return world.GetOrAddService<FaceTrackerDevice>();
}

namespace {
// Each static function passes its own name for the log and handles a null result itself.
FaceTrackerDevice* CurrentTracker(const char* what) {
    World* world = static_cast<World*>(WorldContext::CurrentOrLog(what));
    return world ? &FaceTrackerDevice::Get(*world) : nullptr;
}
}  // namespace

FaceTrackerDevice* FaceTrackerDevice::Current() {
    return CurrentTracker("FaceTrackerDevice::Current");
}

void FaceTrackerDevice::Initialize() {
    if (FaceTrackerDevice* tracker = CurrentTracker("FaceTrackerDevice::Initialize"))
        tracker->StartTracking();
}

// Needs no world or tracker. The intrinsics are row by row, with the focal lengths in k[0] and
// k[4]. For a width of 640 and k[0] = 320, atan2(640, 640) is 45 degrees, doubled to a field of
// view of 90.
void FaceTrackerDevice::Calibrate(const float k[9], float width, float height, float fovx[1], float fovy[1]) {
    // Pinhole fields of view, in degrees; a zero focal length gives the full half turn.
    fovx[0] = 2.0f * std::atan2(width, 2.0f * k[0]) * kRad2Deg;
    fovy[0] = 2.0f * std::atan2(height, 2.0f * k[4]) * kRad2Deg;
}

int FaceTrackerDevice::GetLandmarks(float out[kFaceLandmarkCount * 2]) {
    FaceTrackerDevice* tracker = CurrentTracker("FaceTrackerDevice::GetLandmarks");
    return tracker ? tracker->Landmarks(out) : 0;
}

// The distortion arguments are ignored. Without a world the result is the identity, whose ones sit
// at elements 0, 5, 10 and 15.
void FaceTrackerDevice::GetPose(float out[16], const float intrinsics[9], const float*, int) {
    if (FaceTrackerDevice* tracker = CurrentTracker("FaceTrackerDevice::GetPose"))
        tracker->Pose(out, intrinsics);
    else
        for (int i = 0; i < 16; ++i) out[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

float FaceTrackerDevice::GetScale() {
    FaceTrackerDevice* tracker = CurrentTracker("FaceTrackerDevice::GetScale");
    return tracker ? tracker->Scale() : 0.0f;
}

void FaceTrackerDevice::Shutdown() {
    if (FaceTrackerDevice* tracker = CurrentTracker("FaceTrackerDevice::Shutdown")) tracker->StopTracking();
}

// The flag stays set, so later starts keep this track and read no file. The track is shown only
// while the back-end setting is "replay".
void FaceTrackerDevice::SetTrack(std::vector<TrackRecord> track) {
    track_ = std::move(track);
    trackGiven_ = true;
}

bool FaceTrackerDevice::LoadTrack() {
    if (trackGiven_) return true;
    std::filesystem::path path;
    std::string text, error;
    if (!device_files::StreamingAssetPath(settings_.track, path, error) ||
        !device_files::ReadBounded(path, kMaxTrackBytes, text, error) || !ParseTrack(text, track_, error)) {
        // ParseTrack leaves its output alone on failure, so records from an earlier start would
        // still be there and would be replayed without this.
        track_.clear();
        LogError("FaceTracker: the replay track '{}' is refused: {}", settings_.track, error);
        return false;
    }
    return true;
}

void FaceTrackerDevice::StartTracking() {
    if (initialized_) {
        LogWarning("FaceTracker: Initialize while running is ignored");
        return;
    }
    initialized_ = true;
    // A refused track does not stop the start: the camera still runs and the preview is announced,
    // but with no records no face is reported.
    if (Replaying()) LoadTrack();
    CameraDevices::Get(world_).Start(CameraFacing::Front, [this](Texture2D* preview, int, int) {
        // Set before the event is raised, so a listener that asks for landmarks at once already
        // finds the preview running, at record 0 of a replay.
        previewFrame_ = world_.GetClock().frameCount;
        previewStarted_.Invoke(preview, settings_.rotation);
    });
}

void FaceTrackerDevice::StopTracking() {
    if (!initialized_) return;
    initialized_ = false;
    // Landmarks and Scale report no face from here on. Stopping the camera also cancels a start
    // still pending, so its callback cannot set the frame again.
    previewFrame_ = -1;
    CameraDevices::Get(world_).Stop(CameraFacing::Front);
}

// Picks the record by frames since the preview started. With 3 records and a preview begun in
// frame 10, frame 14 gives index 4: record 4 % 3 = 1 when looping, else null. The empty check also
// keeps the modulo from dividing by zero.
const TrackRecord* FaceTrackerDevice::CurrentRecord() const {
    if (track_.empty() || previewFrame_ < 0) return nullptr;
    const std::int64_t index = world_.GetClock().frameCount - previewFrame_;
    const auto size = static_cast<std::int64_t>(track_.size());
    if (index < 0) return nullptr;
    if (index >= size && !settings_.loop) return nullptr;
    return &track_[static_cast<std::size_t>(index % size)];
}

// Returns the landmark count, and leaves `out` unwritten when there is no preview, record or face.
// In a replay the record's own count is returned, which may be 0 or -1 although its landmarks were
// copied.
int FaceTrackerDevice::Landmarks(float out[kFaceLandmarkCount * 2]) const {
    if (!PreviewRunning()) return 0;
    if (Replaying()) {
        const TrackRecord* record = CurrentRecord();
        if (!record) return 0;
        for (std::size_t i = 0; i < record->landmarks.size(); ++i) out[i] = record->landmarks[i];
        return record->count;
    }
    if (!settings_.face.present) return 0;
    const std::array<Vector2, kFaceLandmarkCount> points = FaceImagePoints(settings_.face);
    for (std::size_t i = 0; i < points.size(); ++i) {
        out[2 * i] = points[i].x;
        out[2 * i + 1] = points[i].y;
    }
    return kFaceLandmarkCount;
}

void FaceTrackerDevice::Pose(float out[16], const float k[9]) const {
    Matrix4x4 pose(1.0f);
    if (Replaying()) {
        if (const TrackRecord* record = CurrentRecord())
            for (int i = 0; i < 16; ++i) out[i] = record->pose[static_cast<std::size_t>(i)];
        else
            for (int i = 0; i < 16; ++i) out[i] = (i % 5 == 0) ? 1.0f : 0.0f;
        return;
    }
    const SyntheticFace& f = settings_.face;
    pose = PoseRotation(f);
    // The translation lies on the ray through the face's image point, at the face's depth.
    const float z = f.distance;
    // Inverts the pinhole projection. With f.x = 320, k[2] = 300, k[0] = 500 and z = 50, tx is 20
    // * 50 / 500 = 2, and projecting back gives 2 * 500 / 50 + 300 = 320. A zero focal length
    // gives 0 instead of a division by zero.
    const float tx = k[0] != 0.0f ? (f.x - k[2]) * z / k[0] : 0.0f;
    const float ty = k[4] != 0.0f ? (f.y - k[5]) * z / k[4] : 0.0f;
    pose[3] = glm::vec4(tx, ty, z, 1.0f);
    // GLM keeps columns: pose[c][r], which is column-major element c * 4 + r.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) out[c * 4 + r] = pose[c][r];
}

// The result is 0 without a preview or record, so check for a face before dividing landmark
// distances by it.
float FaceTrackerDevice::Scale() const {
    if (!PreviewRunning()) return 0.0f;
    if (Replaying()) {
        const TrackRecord* record = CurrentRecord();
        return record ? record->scale : 0.0f;
    }
    return settings_.face.scale;
}

}  // namespace engine
