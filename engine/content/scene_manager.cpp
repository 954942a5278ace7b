/*
 * Queues scene loads and unloads and applies them in the SceneLoads phase instead of inside the
 * call. A Scene is just a world pointer and an id, and its name, path and loaded state are looked
 * up in the manager's records_ each time. An entry in records_ outlives its scene, while
 * loadOrder_ holds the ids loaded now, each with a record. A request goes from LoadSceneAsync or
 * UnloadSceneAsync through Queue and OnPhase to ApplyLoad or ApplyUnload, which complete the
 * SceneOperation the caller holds.
 */
#include "engine/content/scene_manager.h"

#include <algorithm>
#include <cassert>
#include <set>

#include "engine/content/content.h"
#include "engine/content/object_tree.h"
#include "engine/core/log.h"
#include "engine/io/json_record.h"

namespace engine {

namespace {
constexpr const char* kPersistentSceneName = "DontDestroyOnLoad";
}

// ---- Scene -----------------------------------------------------------------------------------

namespace {
// Uses GetService rather than Get, so that asking a Scene for its name does not add a manager to
// the world. On null the callers fall back to their defaults.
const SceneManager::Record* RecordOf(World* world, int id) {
    if (!world) return nullptr;
    auto* manager = world->GetService<SceneManager>();
    return manager ? manager->FindRecord(id) : nullptr;
}
}  // namespace

std::string Scene::Name() const {
    // Loads make no record for the persistent scene, so its name is fixed here and IsLoaded has
    // the same special case. Path and BuildIndex fall through to "" and -1.
    if (world_ && id_ == World::kPersistentScene) return kPersistentSceneName;
    const auto* r = RecordOf(world_, id_);
    return r ? r->name : std::string();
}

std::string Scene::Path() const {
    const auto* r = RecordOf(world_, id_);
    return r ? r->path : std::string();
}

int Scene::BuildIndex() const {
    const auto* r = RecordOf(world_, id_);
    return r ? r->buildIndex : -1;
}

bool Scene::IsLoaded() const {
    if (world_ && id_ == World::kPersistentScene) return true;
    const auto* r = RecordOf(world_, id_);
    return r && r->loaded;
}

// Scans all objects of the world, so the cost grows with the world and not with the scene;
// RootCount pays it too. Objects already being destroyed are left out.
std::vector<SceneObject*> Scene::GetRootObjects() const {
    std::vector<SceneObject*> roots;
    if (!world_) return roots;
    for (SceneObject* o : world_->Objects())
        if (o->IsAlive() && !o->IsDestroying() && o->SceneId() == id_ && !o->GetTransform().Parent())
            roots.push_back(o);
    return roots;
}

// ---- SceneOperation --------------------------------------------------------------------------

SceneOperation::SceneOperation() : state_(std::make_shared<State>()) {}

bool SceneOperation::IsDone() const {
    // Copies of an operation share one State, so completing the manager's copy also completes the
    // one the caller kept.
    return state_->done;
}
float SceneOperation::Progress() const {
    return state_->done ? 1.0f : 0.0f;
}
Scene SceneOperation::GetScene() const {
    return state_->scene;
}

void SceneOperation::OnCompleted(std::function<void()> callback) {
    if (!callback) return;
    if (state_->done) {
        callback();
        return;
    }
    state_->callbacks.push_back(std::move(callback));
}

void SceneOperation::Complete(Scene scene) const {
    if (state_->done) return;
    state_->done = true;
    state_->scene = scene;
    // `done` is set and the list moved out before any callback runs. A callback that calls
    // OnCompleted again then has the new one run at once, instead of growing the vector being
    // iterated.
    auto callbacks = std::move(state_->callbacks);
    state_->callbacks.clear();
    for (auto& callback : callbacks) callback();
}

// ---- SceneManager ----------------------------------------------------------------------------

SceneManager::SceneManager(World& world) : world_(world) {
    // The scene a world starts in holds the objects made before any load.
    Record initial;
    initial.loaded = true;
    initial.implicit = true;
    records_.emplace(world.ActiveSceneId(), initial);
    loadOrder_.push_back(world.ActiveSceneId());
    // New ids start above the initial scene's and at 1 or more: an active id of 0 gives 1, an
    // active id of 3 gives 4.
    nextId_ = std::max(1, world.ActiveSceneId() + 1);
}

SceneManager::~SceneManager() {
    // Operations still pending complete empty, so that nothing waits on them for ever.
    for (Request& r : requests_) r.operation.Complete(Scene());
}

SceneManager& SceneManager::Get(World& world) {
    return world.GetOrAddService<SceneManager>();
}

SceneManager& SceneManager::Current() {
    World* world = World::Current();
    assert(world && "SceneManager::Current needs a current world");
    return Get(*world);
}

const SceneManager::Record* SceneManager::FindRecord(int id) const {
    auto it = records_.find(id);
    return it == records_.end() ? nullptr : &it->second;
}

int SceneManager::SceneCountInBuildSettings() const {
    return static_cast<int>(Content::Get(world_).Settings().scenes.size());
}

std::string SceneManager::ScenePathByBuildIndex(int index) const {
    const auto& scenes = Content::Get(world_).Settings().scenes;
    if (index < 0 || index >= static_cast<int>(scenes.size())) return {};
    return scenes[static_cast<std::size_t>(index)];
}

void SceneManager::AddScene(std::string path, std::string json) {
    addedScenes_[std::move(path)] = std::move(json);
}

void SceneManager::RemoveScene(std::string_view path) {
    if (auto it = addedScenes_.find(path); it != addedScenes_.end()) addedScenes_.erase(it);
}

// With "scenes/Menu.scene.json" second in the build list, both that path and "Menu" give index 1.
// Added scenes get -1, and a name shared by several of them picks the first in path order, the
// order of the map.
bool SceneManager::Resolve(std::string_view nameOrPath, Resolved& out) const {
    if (nameOrPath.empty()) return false;
    const auto& build = Content::Get(world_).Settings().scenes;
    // A path first (exact), then a name (the first scene of that name, build list before added ones).
    for (std::size_t i = 0; i < build.size(); ++i) {
        if (build[i] == nameOrPath) {
            out = {build[i], static_cast<int>(i)};
            return true;
        }
    }
    if (addedScenes_.contains(nameOrPath)) {
        out = {std::string(nameOrPath), -1};
        return true;
    }
    for (std::size_t i = 0; i < build.size(); ++i) {
        if (SceneNameFromPath(build[i]) == nameOrPath) {
            out = {build[i], static_cast<int>(i)};
            return true;
        }
    }
    for (const auto& [path, text] : addedScenes_) {
        if (SceneNameFromPath(path) == nameOrPath) {
            out = {path, -1};
            return true;
        }
    }
    return false;
}

bool SceneManager::CanLoad(std::string_view nameOrPath) const {
    Resolved unused;
    return Resolve(nameOrPath, unused);
}

SceneOperation SceneManager::Queue(Request request) {
    // OnPhase compares this stamp with the current frame to hold the request back until a later
    // one.
    request.frame = world_.GetClock().frameCount;
    SceneOperation operation = request.operation;
    requests_.push_back(std::move(request));
    return operation;
}

void SceneManager::LoadScene(std::string_view nameOrPath, LoadSceneMode mode) {
    (void)LoadSceneAsync(nameOrPath, mode);
}

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    (void)LoadSceneAsync(buildIndex, mode);
}

// The name is resolved now, but the text is read in ApplyLoad, so an unknown scene is logged at
// the call and a broken file only when the load is applied. An unknown scene is still queued, so
// its operation completes and nothing waits on it for ever.
SceneOperation SceneManager::LoadSceneAsync(std::string_view nameOrPath, LoadSceneMode mode) {
    Request request;
    request.kind = Request::Kind::Load;
    request.nameOrPath = std::string(nameOrPath);
    request.mode = mode;
    request.known = Resolve(nameOrPath, request.resolved);
    if (!request.known) {
        LogError("The scene '{}' cannot be loaded: it is neither in the build list nor added by a bundle",
                 nameOrPath);
    } else if (mode == LoadSceneMode::Single && !requests_.empty()) {
        // The same single load asked for again in one frame (two callbacks of one return to the
        // app, say) is one load: loading twice would unload the first copy it just made.
        const Request& last = requests_.back();
        // Just the last request is compared, so single loads of A, B and A in one frame queue
        // three. Comparing resolved paths lets a name and its full path count as one scene.
        // Additive loads are not merged: asking twice builds two copies.
        if (last.kind == Request::Kind::Load && last.known && last.mode == LoadSceneMode::Single &&
            last.frame == world_.GetClock().frameCount && last.resolved.path == request.resolved.path)
            return last.operation;
    }
    return Queue(std::move(request));
}

SceneOperation SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    const std::string path = ScenePathByBuildIndex(buildIndex);
    if (path.empty()) {
        LogError("The scene with build index {} cannot be loaded: the build list has {} scenes", buildIndex,
                 SceneCountInBuildSettings());
        Request request;
        request.mode = mode;
        return Queue(std::move(request));
    }
    return LoadSceneAsync(path, mode);
}

SceneOperation SceneManager::UnloadSceneAsync(const Scene& scene) {
    Request request;
    request.kind = Request::Kind::Unload;
    request.unloadId = scene.Handle();
    // IsLoaded is true for the persistent scene, so it has to be excluded by id. ApplyUnload
    // checks again, as an earlier request may have unloaded the scene by then.
    request.known = scene.IsValid() && scene.IsLoaded() && scene.Handle() != World::kPersistentScene;
    if (!request.known) LogError("UnloadSceneAsync: the scene '{}' is not loaded", scene.Name());
    return Queue(std::move(request));
}

SceneOperation SceneManager::UnloadSceneAsync(std::string_view nameOrPath) {
    Scene scene = GetSceneByPath(nameOrPath);
    if (!scene.IsValid()) scene = GetSceneByName(nameOrPath);
    if (!scene.IsValid()) {
        LogError("UnloadSceneAsync: no loaded scene is called '{}'", nameOrPath);
        Request request;
        request.kind = Request::Kind::Unload;
        return Queue(std::move(request));
    }
    return UnloadSceneAsync(scene);
}

Scene SceneManager::GetActiveScene() const {
    return Scene(&world_, world_.ActiveSceneId());
}

bool SceneManager::SetActiveScene(const Scene& scene) {
    if (!scene.IsValid() || !scene.IsLoaded() || scene.Handle() == World::kPersistentScene) {
        LogError("SetActiveScene: the scene '{}' is not a loaded scene", scene.Name());
        return false;
    }
    const Scene previous = GetActiveScene();
    if (previous == scene) return true;
    world_.SetActiveSceneId(scene.Handle());
    activeSceneChanged.Invoke(previous, scene);
    return true;
}

Scene SceneManager::GetSceneByName(std::string_view name) const {
    for (int id : loadOrder_) {
        const Record& r = records_.at(id);
        // The initial scene has an empty name and path; without the implicit test, a search for ""
        // would return it.
        if (!r.implicit && r.name == name) return Scene(&world_, id);
    }
    return {};
}

Scene SceneManager::GetSceneByPath(std::string_view path) const {
    for (int id : loadOrder_) {
        const Record& r = records_.at(id);
        if (!r.implicit && r.path == path) return Scene(&world_, id);
    }
    return {};
}

int SceneManager::SceneCount() const {
    return static_cast<int>(loadOrder_.size());
}

Scene SceneManager::GetSceneAt(int index) const {
    if (index < 0 || index >= SceneCount()) return {};
    return Scene(&world_, loadOrder_[static_cast<std::size_t>(index)]);
}

bool SceneManager::MoveObjectToScene(SceneObject& object, const Scene& scene) {
    if (object.GetTransform().Parent()) {
        LogError("MoveObjectToScene: only root objects can move; '{}' has a parent", object.Name());
        return false;
    }
    // The persistent scene counts as loaded, so objects may be moved there, although
    // SetActiveScene refuses it.
    if (!scene.IsValid() || !scene.IsLoaded()) {
        LogError("MoveObjectToScene: the scene '{}' is not loaded", scene.Name());
        return false;
    }
    world_.SetObjectScene(object, scene.Handle());
    return true;
}

void SceneManager::OnPhase(Phase phase) {
    if (phase != Phase::SceneLoads || requests_.empty()) return;
    // Requests of earlier frames only; those made while these apply wait for the next frame.
    const std::int64_t frame = world_.GetClock().frameCount;
    // Due requests move to a local vector first, since event handlers may queue new ones and so
    // reallocate requests_ during the loop. A request made in frame 10 is due in frame 11; one
    // made while frame 11 applies its loads has stamp 11 and stays. The stable partition keeps
    // request order.
    std::vector<Request> due;
    auto split = std::stable_partition(requests_.begin(), requests_.end(),
                                       [&](const Request& r) { return r.frame < frame; });
    due.assign(std::make_move_iterator(requests_.begin()), std::make_move_iterator(split));
    requests_.erase(requests_.begin(), split);
    for (const Request& r : due) {
        if (r.kind == Request::Kind::Load) {
            ApplyLoad(r);
        } else {
            ApplyUnload(r);
        }
    }
}

bool SceneManager::ReadSceneText(const Resolved& scene, std::string& text, std::string& error) const {
    // Added text wins over a file: adding a scene under a path of the build list replaces its
    // content, while Resolve still reports the build index.
    if (auto it = addedScenes_.find(scene.path); it != addedScenes_.end()) {
        text = it->second;
        return true;
    }
    return Content::Get(world_).ReadFile(scene.path, text, error);
}

void SceneManager::ApplyLoad(const Request& request) {
    if (!request.known) {
        request.operation.Complete(Scene());
        return;
    }
    const Resolved& scene = request.resolved;
    std::string text, error;
    Json tree;
    if (!ReadSceneText(scene, text, error) || !TryParseJson(text, tree, error)) {
        LogError("Failed to load scene file '{}': {}", scene.path, error);
        request.operation.Complete(Scene());
        return;
    }

    // Ids are not reused, even after a failed build, so a Scene kept from an unloaded scene cannot
    // come to name a later one.
    const int id = nextId_++;
    TreeBuildOptions options;
    options.source = scene.path;
    options.sceneId = id;
    options.content = &Content::Get(world_);
    BuiltTree built;
    if (!BuildObjectTree(world_, tree, options, built, error)) {
        LogError("Failed to load scene file '{}': {}", scene.path, error);
        request.operation.Complete(Scene());
        return;
    }

    Record record;
    record.name = SceneNameFromPath(scene.path);
    record.path = scene.path;
    record.buildIndex = scene.buildIndex;
    record.loaded = true;
    records_[id] = record;

    if (request.mode == LoadSceneMode::Single) {
        // Every other scene goes, also objects of scenes this manager did not load; persistent
        // objects stay.
        std::set<int> others(loadOrder_.begin(), loadOrder_.end());
        for (SceneObject* o : world_.Objects())
            if (o->IsAlive() && !o->GetTransform().Parent()) others.insert(o->SceneId());
        others.erase(id);
        others.erase(World::kPersistentScene);
        const std::vector<int> order = loadOrder_;  // UnloadScene takes each one out of loadOrder_
        for (int other : order)
            if (others.contains(other)) UnloadScene(other);
        for (int other : others)
            if (std::find(loadOrder_.begin(), loadOrder_.end(), other) == loadOrder_.end())
                world_.DestroySceneObjects(other, DestroyReason::SceneUnload);
        loadOrder_.clear();
    }
    loadOrder_.push_back(id);
    const Scene loaded(&world_, id);
    if (request.mode == LoadSceneMode::Single) {
        // The previous scene may be unloaded by now, but its record remains, so handlers can still
        // read its name. The switch comes before activation so that Awake already finds the new
        // scene active.
        const Scene previous = GetActiveScene();
        world_.SetActiveSceneId(id);
        if (!(previous == loaded)) activeSceneChanged.Invoke(previous, loaded);
    }
    ActivateObjectTree(built);
    sceneLoaded.Invoke(loaded, request.mode);
    request.operation.Complete(loaded);
}

// Drops the id and clears `loaded` before the event, so a sceneUnloaded handler sees the scene as
// gone while its record still gives the name. The scene the world began in raises no event.
void SceneManager::UnloadScene(int id) {
    auto it = records_.find(id);
    world_.DestroySceneObjects(id, DestroyReason::SceneUnload);
    std::erase(loadOrder_, id);
    if (it == records_.end()) return;
    it->second.loaded = false;
    if (!it->second.implicit) sceneUnloaded.Invoke(Scene(&world_, id));
}

void SceneManager::ApplyUnload(const Request& request) {
    const Record* record = FindRecord(request.unloadId);
    // Also catches a second unload of the same scene queued in one frame: the first clears
    // `loaded`, and the second completes empty.
    if (!request.known || !record || !record->loaded) {
        request.operation.Complete(Scene());
        return;
    }
    // One scene has to remain to be the active one. With two loaded and both unloads queued, the
    // first is applied and the second refused here.
    if (loadOrder_.size() <= 1) {
        LogError("UnloadSceneAsync: '{}' is the only loaded scene and stays", record->name);
        request.operation.Complete(Scene());
        return;
    }
    const bool wasActive = world_.ActiveSceneId() == request.unloadId;
    UnloadScene(request.unloadId);
    // The role passes to the scene loaded longest: with loadOrder_ {1, 2, 3} and 1 active,
    // unloading 1 makes 2 active. UnloadScene raised sceneUnloaded before this switch, so handlers
    // of that event run ahead of those of activeSceneChanged.
    if (wasActive && !loadOrder_.empty()) {
        const Scene previous(&world_, request.unloadId);
        world_.SetActiveSceneId(loadOrder_.front());
        activeSceneChanged.Invoke(previous, Scene(&world_, loadOrder_.front()));
    }
    request.operation.Complete(Scene());
}

}  // namespace engine
