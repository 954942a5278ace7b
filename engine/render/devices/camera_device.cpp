/*
 * Simulates a device's front and rear cameras from settings, with a PNG image or a generated test
 * card as the preview. Start returns at once and posts a callback, which runs CompleteStart,
 * MakePreview and Deliver in turn; a camera that already runs goes straight to Deliver. The state
 * is shared between the posted callback and the CameraStart given to the caller, who sees done set
 * at the end. Per camera, pending marks the start under way, while running and preview are set and
 * cleared together.
 */
#include "engine/render/devices/camera_device.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/plugins/plugin_messages.h"
#include "engine/render/devices/device_files.h"
#include "engine/render/textures/png_decoder.h"

namespace engine {

CameraDevices& CameraDevices::Get(World& world) {
    return world.GetOrAddService<CameraDevices>();
}

CameraPermissionRequest CameraDevices::RequestPermission() {
    CameraPermissionRequest request;
    auto state = request.state_;
    // The answer is fixed at the time of the request, so a settings change during the delay does
    // not alter it.
    const bool granted = settings_.permissionGranted;
    PluginMessages::Get(world_).PostCallback(
        [state, granted] {
            state->granted = granted;
            state->done = true;
        },
        nullptr, settings_.answerDelay);
    return request;
}

std::vector<CameraDeviceInfo> CameraDevices::Devices() const {
    std::vector<CameraDeviceInfo> out;
    if (settings_.front.present) out.push_back({settings_.front.name, CameraFacing::Front});
    if (settings_.rear.present) out.push_back({settings_.rear.name, CameraFacing::Rear});
    return out;
}

CameraStart CameraDevices::Start(CameraFacing facing, StartCallback onStarted) {
    // Counts each call, including those that join a pending start or find the camera running.
    ++startCount_;
    CameraStart start;
    Camera& camera = At(facing);
    if (camera.pending) {
        // Already starting: this start shares the pending one's result.
        start.state_ = camera.pending;
        if (onStarted) start.state_->onStarted.push_back(std::move(onStarted));
        return start;
    }
    if (camera.running) {
        // Running already: no restart; the start completes on the next frame with the running
        // preview, if the camera still runs then.
        if (onStarted) start.state_->onStarted.push_back(std::move(onStarted));
        auto state = start.state_;
        PluginMessages::Get(world_).PostCallback(
            [this, facing, state] {
                if (At(facing).running)
                    Deliver(At(facing), *state);
                else
                    state->done = true;
            },
            this);
        return start;
    }
    if (onStarted) start.state_->onStarted.push_back(std::move(onStarted));
    // Set before posting, so that later calls join this start and CompleteStart can recognise it.
    camera.pending = start.state_;
    auto state = start.state_;
    PluginMessages::Get(world_).PostCallback([this, facing, state] { CompleteStart(facing, state); }, this,
                                             settings_.startDelay);
    return start;
}

void CameraDevices::CompleteStart(CameraFacing facing, const std::shared_ptr<CameraStart::State>& state) {
    Camera& camera = At(facing);
    // The state's identity tells whether this start is still wanted. After start A, a stop and
    // start B, A's callback finds B pending, finishes A without a preview and leaves B alone.
    const bool cancelled = camera.pending != state;
    // Cleared before Deliver, so a callback that calls Start takes the running branch instead of
    // joining a state whose callbacks were already taken.
    if (!cancelled) camera.pending.reset();
    std::unique_ptr<Texture2D> preview = cancelled ? nullptr : MakePreview(facing);
    // A cancelled start and a failed preview end alike: done is set, started is not, and the
    // callbacks are dropped.
    if (!preview) {
        state->done = true;
        return;
    }
    camera.preview = std::move(preview);
    camera.running = true;
    Deliver(camera, *state);
}

void CameraDevices::Deliver(Camera& camera, CameraStart::State& state) {
    state.started = true;
    state.preview.Reset(camera.preview.get());
    state.width = camera.preview->width();
    state.height = camera.preview->height();
    // The callbacks see the camera running, in the order of the starts; a callback that stops the
    // camera ends the list. The operation reads done after them.
    const std::vector<StartCallback> callbacks = std::move(state.onStarted);
    state.onStarted.clear();
    for (const StartCallback& callback : callbacks) {
        // Read again for each callback, because the one before may have stopped the camera and
        // freed the preview.
        Texture2D* current = camera.preview.get();
        if (!current) break;
        callback(current, state.width, state.height);
    }
    state.done = true;
}

void CameraDevices::Stop(CameraFacing facing) {
    Camera& camera = At(facing);
    // Dropping the pending state is what cancels a start; its posted callback still runs and finds
    // the mismatch. The camera owns the preview, so pointers from Preview end here.
    camera.pending.reset();
    camera.running = false;
    camera.preview.reset();
}

bool CameraDevices::IsRunning(CameraFacing facing) const {
    return At(facing).running;
}

Texture2D* CameraDevices::Preview(CameraFacing facing) const {
    return At(facing).preview.get();
}

std::unique_ptr<Texture2D> CameraDevices::MakePreview(CameraFacing facing) const {
    const CameraSettings& s = SettingsOf(facing);
    const char* which = facing == CameraFacing::Front ? "front" : "rear";
    if (!s.present) {
        LogError("Camera: the device has no {} camera; the start fails", which);
        return nullptr;
    }
    auto preview = std::make_unique<Texture2D>();
    preview->SetName(std::string(which) + " camera preview");
    if (!s.image.empty()) {
        std::filesystem::path path;
        std::string bytes, error;
        // Each step needs the result of the one before, and the first failure ends the chain.
        // LoadImage reports no error text, hence the fallback wording in the log.
        if (!device_files::StreamingAssetPath(s.image, path, error) ||
            !device_files::ReadBounded(path, kMaxPngBytes, bytes, error) || !preview->LoadImage(bytes)) {
            LogError("Camera: the {} camera's image cannot be used ({}); the start fails", which,
                     error.empty() ? "not a PNG image within the limits" : error);
            return nullptr;
        }
        // With an image the preview takes its size from the file, and the width and height
        // settings are not used.
        return preview;
    }
    // Sizes of zero or less are refused first, so the loops and casts below work on positive
    // values.
    if (s.width <= 0 || s.height <= 0 || !preview->Reinitialize(s.width, s.height)) {
        LogError("Camera: the {} camera's size {} x {} cannot be used; the start fails", which, s.width,
                 s.height);
        return nullptr;
    }
    // A test card: colour ramps across and up, a bright square at the bottom left so that the
    // orientation shows.
    std::span<std::uint8_t> px = preview->RawTextureData();
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) {
            // Rows follow each other with 4 bytes per pixel. At width 64, pixel (3, 2) starts at
            // (2 * 64 + 3) * 4 = 524.
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(s.width) + x) * 4u];
            // At width 64 the marker covers x from 0 to 7. A side shorter than 8 pixels divides to
            // 0 and gets no marker.
            const bool marker = x < s.width / 8 && y < s.height / 8;
            // Dividing by the last index makes the ramp end at exactly 255: at width 64, x = 32
            // gives 129 and x = 63 gives 255. The max keeps a side of one pixel from dividing by
            // zero.
            p[0] = marker ? 255 : static_cast<std::uint8_t>(x * 255 / std::max(1, s.width - 1));
            p[1] = marker ? 255 : static_cast<std::uint8_t>(y * 255 / std::max(1, s.height - 1));
            p[2] = marker ? 255 : 96;
            p[3] = 255;
        }
    }
    return preview;
}

}  // namespace engine
