#pragma once
// `SceneManager`: loads and unloads scenes of the build list (project.json's "scenes") and scenes
// added later by path (bundles), and keeps the persistent scene of objects kept across loads.
//
// Timing (the world's SceneLoads phase, at the start of a frame):
// - LoadScene and LoadSceneAsync requests made during a frame (or before the first one) are applied
//   at the start of the next frame, in request order. Awake and OnEnable of the new objects run
//   there, then `sceneLoaded`; Start follows in that frame's Start phase. An asynchronous load's
//   operation is done from then on, so a routine awaiting it resumes at least one frame after the
//   request.
// - A single load of the scene that the last request of the same frame already loads singly is not
//   queued again: it returns that request's operation.
// - A single load first builds the new scene (inactive), then unloads every scene but the
//   persistent one, each object's components being destroyed with DestroyReason::SceneUnload, then
//   activates the new scene and makes it the active one. An additive load leaves the loaded scenes
//   and the active scene as they are.
// - An unknown scene logs an error; its operation completes with no scene. A scene file that fails
//   to load logs the file and the field and loads nothing (a single load then unloads nothing).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/scene/world.h"

namespace engine {

enum class LoadSceneMode { Single = 0, Additive = 1 };

// A scene of one world, compared by identity. Empty (invalid) when default-constructed or when a
// look-up found nothing.
class Scene {
  public:
    Scene() = default;
    Scene(World* world, int id) : world_(world), id_(id) {}

    bool IsValid() const { return world_ != nullptr; }
    int Handle() const { return id_; }
    // "" for an invalid scene.
    std::string Name() const;
    std::string Path() const;
    int BuildIndex() const;  // -1 outside the build list
    bool IsLoaded() const;
    std::vector<SceneObject*> GetRootObjects() const;
    int RootCount() const { return static_cast<int>(GetRootObjects().size()); }

    friend bool operator==(const Scene& a, const Scene& b) { return a.world_ == b.world_ && a.id_ == b.id_; }

  private:
    World* world_ = nullptr;
    int id_ = 0;
};

// The progress of an asynchronous load or unload; awaitable in routines (`co_await operation`).
class SceneOperation {
  public:
    SceneOperation();

    bool IsDone() const;
    float Progress() const;  // 0 until done, then 1
    // The loaded scene once done (invalid for an unload, an unknown scene or a failed file).
    Scene GetScene() const;
    // Runs when the operation completes (at once when it already has).
    void OnCompleted(std::function<void()> callback);

  private:
    friend class SceneManager;
    struct State {
        bool done = false;
        Scene scene;
        std::vector<std::function<void()>> callbacks;
    };
    void Complete(Scene scene) const;
    std::shared_ptr<State> state_;
};

class SceneManager final : public WorldService {
  public:
    explicit SceneManager(World& world);
    ~SceneManager() override;

    // The world's scene manager, added on first use.
    static SceneManager& Get(World& world);
    // The current world's.
    static SceneManager& Current();

    // The build list (from the world's Content settings).
    int SceneCountInBuildSettings() const;
    std::string ScenePathByBuildIndex(int index) const;

    // Scenes added by path, outside the build list (a bundle's scenes); `json` is the scene file's
    // text. Adding a path again replaces it.
    void AddScene(std::string path, std::string json);
    void RemoveScene(std::string_view path);
    // Whether a name or path resolves to a scene of the build list or an added one.
    bool CanLoad(std::string_view nameOrPath) const;

    // Requests a load, applied at the next frame's start.
    void LoadScene(std::string_view nameOrPath, LoadSceneMode mode = LoadSceneMode::Single);
    void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    SceneOperation LoadSceneAsync(std::string_view nameOrPath, LoadSceneMode mode = LoadSceneMode::Single);
    SceneOperation LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // Requests an unload (of a loaded scene that is not the only one), applied at the next frame's start.
    SceneOperation UnloadSceneAsync(const Scene& scene);
    SceneOperation UnloadSceneAsync(std::string_view nameOrPath);

    Scene GetActiveScene() const;
    // Makes a loaded scene the one new objects go into; false (logged) for other scenes.
    bool SetActiveScene(const Scene& scene);
    // A loaded scene by name or by path; invalid when none is loaded.
    Scene GetSceneByName(std::string_view name) const;
    Scene GetSceneByPath(std::string_view path) const;
    // Loaded scenes in load order (the persistent scene is not counted).
    int SceneCount() const;
    Scene GetSceneAt(int index) const;
    // The scene of the objects kept across loads ("DontDestroyOnLoad").
    Scene PersistentScene() const { return Scene(&world_, World::kPersistentScene); }
    // Moves a root object (and its subtree) into a loaded scene.
    bool MoveObjectToScene(SceneObject& object, const Scene& scene);

    Event<Scene, LoadSceneMode> sceneLoaded;
    Event<Scene> sceneUnloaded;
    Event<Scene, Scene> activeSceneChanged;  // (previous, new)

    void OnPhase(Phase phase) override;

    // Internal: what Scene reads.
    struct Record {
        std::string name;
        std::string path;
        int buildIndex = -1;
        bool loaded = false;
        bool implicit = false;  // the scene a world starts with, which no load made
    };
    const Record* FindRecord(int id) const;

  private:
    struct Resolved {
        std::string path;
        int buildIndex = -1;
    };
    struct Request {
        enum class Kind { Load, Unload } kind = Kind::Load;
        std::string nameOrPath;
        Resolved resolved;
        bool known = false;
        LoadSceneMode mode = LoadSceneMode::Single;
        int unloadId = 0;
        std::int64_t frame = 0;
        SceneOperation operation;
    };

    bool Resolve(std::string_view nameOrPath, Resolved& out) const;
    SceneOperation Queue(Request request);
    void ApplyLoad(const Request& request);
    void ApplyUnload(const Request& request);
    void UnloadScene(int id);
    bool ReadSceneText(const Resolved& scene, std::string& text, std::string& error) const;

    World& world_;
    std::map<int, Record> records_;                                // every scene this world had, by id
    std::vector<int> loadOrder_;                                   // loaded scenes
    std::map<std::string, std::string, std::less<>> addedScenes_;  // path -> JSON text
    std::vector<Request> requests_;
    int nextId_ = 1;
};

}  // namespace engine
