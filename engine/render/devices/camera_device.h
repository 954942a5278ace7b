#pragma once
// `CameraDevices`: the simulated front and rear cameras of one world. They live in engine/render
// rather than engine/plugins because a running camera hands out its preview as a Texture2D.
//
//     engine::CameraPermissionRequest permission = engine::CameraDevices::Get(world).RequestPermission();
//     co_await permission;
//     if (!permission.Granted()) co_return;
//     engine::CameraStart start = devices.Start(engine::CameraFacing::Rear,
//         [](engine::Texture2D* preview, int width, int height) { ... });
//     co_await start;
//
// Timing: a permission request and a start complete in the message phase of a later frame, never
// inside the call (after `answerDelay` and `startDelay`, plug-in delays, plugin_settings.h). A
// start's callback runs at that moment, before the operation reads done. A `Stop` before a pending
// start completes cancels it: the start still completes, on the same frame it would have, as not
// started, without calling its callback, and the camera stays stopped, so no awaiter hangs and no
// camera runs unasked. Starting a camera that runs already does not restart it: that start
// completes on the next frame with the running preview. A start while one is pending shares its
// result (its callback runs after the pending one's).
//
// Frames: the preview shows the PNG file named by the camera's `image` setting (relative to the
// streaming-assets folder; read bounded, like every image), else a generated test card of
// `width` x `height`. The preview texture belongs to the service and lives until the camera stops.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/lifetime.h"
#include "engine/plugins/plugin_settings.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/textures/texture.h"
#include "engine/scene/world.h"

namespace engine {

enum class CameraFacing { Front = 0, Rear = 1 };

struct CameraSettings {
    bool present = true;
    std::string name;
    int width = 640;
    int height = 480;
    std::string image;  // a PNG file below the streaming-assets folder; empty: a generated card

    static void Reflect(TypeBuilder<CameraSettings>& t) {
        t.Field("present", &CameraSettings::present)
            .Field("name", &CameraSettings::name)
            .Field("width", &CameraSettings::width)
            .Field("height", &CameraSettings::height)
            .Field("image", &CameraSettings::image);
    }
};

struct CameraDeviceSettings {
    bool permissionGranted = true;
    PluginDelay answerDelay;
    PluginDelay startDelay;
    CameraSettings front{true, "Front Camera", 640, 480, {}};
    CameraSettings rear{true, "Rear Camera", 1280, 720, {}};

    static void Reflect(TypeBuilder<CameraDeviceSettings>& t) {
        t.Field("permissionGranted", &CameraDeviceSettings::permissionGranted)
            .Field("answerDelay", &CameraDeviceSettings::answerDelay)
            .Field("startDelay", &CameraDeviceSettings::startDelay)
            .Field("front", &CameraDeviceSettings::front)
            .Field("rear", &CameraDeviceSettings::rear);
    }
};

// One camera that the device query reports.
struct CameraDeviceInfo {
    std::string name;
    CameraFacing facing = CameraFacing::Front;
};

// An awaitable permission request (engine::Operation: co_await it in a routine).
class CameraPermissionRequest {
  public:
    bool IsDone() const { return state_->done; }
    bool Granted() const { return state_->granted; }

  private:
    friend class CameraDevices;
    struct State {
        bool done = false;
        bool granted = false;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

// An awaitable camera start. When done, `Started()` tells whether the camera runs; the preview and
// its size are those the callback received.
class CameraStart {
  public:
    bool IsDone() const { return state_->done; }
    bool Started() const { return state_->started; }
    Texture2D* Preview() const { return state_->started ? state_->preview.Get() : nullptr; }
    int Width() const { return state_->width; }
    int Height() const { return state_->height; }

  private:
    friend class CameraDevices;
    struct State {
        bool done = false;
        bool started = false;
        Ref<Texture2D> preview;
        int width = 0;
        int height = 0;
        std::vector<std::function<void(Texture2D*, int, int)>> onStarted;  // in the order of the starts
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

class CameraDevices final : public WorldService, public Lifetime {
  public:
    using StartCallback = std::function<void(Texture2D* preview, int width, int height)>;

    explicit CameraDevices(World& world) : world_(world) {}
    static CameraDevices& Get(World& world);

    CameraDeviceSettings& Settings() { return settings_; }

    CameraPermissionRequest RequestPermission();
    // The cameras the device has (present in the settings), front first.
    std::vector<CameraDeviceInfo> Devices() const;
    CameraStart Start(CameraFacing facing, StartCallback onStarted = {});
    // Stops the camera (or cancels its pending start) and releases its preview.
    void Stop(CameraFacing facing);
    bool IsRunning(CameraFacing facing) const;
    // The running camera's preview, or null.
    Texture2D* Preview(CameraFacing facing) const;

    // How many starts were asked for, for tests.
    int StartCount() const { return startCount_; }

  private:
    struct Camera {
        bool running = false;
        std::shared_ptr<CameraStart::State> pending;
        std::unique_ptr<Texture2D> preview;
    };
    Camera& At(CameraFacing facing) { return facing == CameraFacing::Front ? front_ : rear_; }
    const Camera& At(CameraFacing facing) const { return facing == CameraFacing::Front ? front_ : rear_; }
    const CameraSettings& SettingsOf(CameraFacing facing) const {
        return facing == CameraFacing::Front ? settings_.front : settings_.rear;
    }
    void CompleteStart(CameraFacing facing, const std::shared_ptr<CameraStart::State>& state);
    void Deliver(Camera& camera, CameraStart::State& state);
    std::unique_ptr<Texture2D> MakePreview(CameraFacing facing) const;

    World& world_;
    CameraDeviceSettings settings_;
    Camera front_;
    Camera rear_;
    int startCount_ = 0;
};

}  // namespace engine
