/*
 * Turns project.json text into a checked ProjectSettings and answers tag, layer and collision
 * queries on it. The text becomes a Json document, the document fills a StoredProject, and its
 * values are checked and put into a fresh ProjectSettings whose constructor has supplied the
 * built-in tags, layer 0 and a full collision matrix. Layer names must be in place before the
 * ignored pairs, which refer to layers by name. The caller's settings are replaced only after the
 * last check.
 */
#include "engine/content/project_settings.h"

#include <algorithm>

#include "engine/io/json_record.h"

namespace engine {

namespace {

// The stored form, read by the record serializer so that failures name their field.
struct StoredProject {
    std::vector<std::string> tags;
    std::vector<std::string> layers;
    std::vector<std::vector<std::string>> ignoredLayerCollisions;
    std::vector<std::string> scenes;
    float fixedTimeStep = 0.02f;
    PhysicsSettings physics;
    static void Reflect(TypeBuilder<StoredProject>& t) {
        t.Field("tags", &StoredProject::tags)
            .Field("layers", &StoredProject::layers)
            .Field("ignoredLayerCollisions", &StoredProject::ignoredLayerCollisions)
            .Field("scenes", &StoredProject::scenes)
            .Field("fixedTimeStep", &StoredProject::fixedTimeStep)
            .Field("physics", &StoredProject::physics);
    }
};

constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

}  // namespace

ProjectSettings::ProjectSettings() {
    for (const char* tag : kBuiltInTags) tags.emplace_back(tag);
    layers[0] = "Default";
    collisions.fill(kAllLayers);
}

bool ProjectSettings::HasTag(std::string_view tag) const {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

int ProjectSettings::NameToLayer(std::string_view name) const {
    // Unnamed layers hold empty strings, so without this check an empty name would match the first
    // unnamed slot, layer 1 in fresh settings.
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i)
        if (layers[i] == name) return i;
    return -1;
}

std::string_view ProjectSettings::LayerToName(int layer) const {
    if (layer < 0 || layer >= kLayerCount) return {};
    return layers[layer];
}

bool ProjectSettings::LayersCollide(int a, int b) const {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
    return (collisions[a] >> b) & 1u;
}

// Both rows change together to keep the matrix symmetric, so CollisionMask and LayersCollide need
// to read just one row. Ignoring layer 8 against itself clears bit 8 of row 8, turning 0xFFFFFFFF
// into 0xFFFFFEFF.
void ProjectSettings::SetLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return;
    if (collide) {
        collisions[a] |= 1u << b;
        collisions[b] |= 1u << a;
    } else {
        collisions[a] &= ~(1u << b);
        collisions[b] &= ~(1u << a);
    }
}

std::uint32_t ProjectSettings::CollisionMask(int layer) const {
    if (layer < 0 || layer >= kLayerCount) return 0;
    return collisions[layer];
}

std::string SceneNameFromPath(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // The longer suffix comes first: "Boot.scene.json" also ends in ".json" and would otherwise
    // become "Boot.scene". The strict size test keeps stripping from leaving an empty name, so
    // ".json" stays whole.
    for (std::string_view suffix : {std::string_view(".scene.json"), std::string_view(".json")}) {
        if (name.size() > suffix.size() && name.substr(name.size() - suffix.size()) == suffix) {
            name.remove_suffix(suffix.size());
            break;
        }
    }
    return std::string(name);
}

bool TryReadProjectSettings(std::string_view text, ProjectSettings& out, std::string& error) {
    Json document;
    if (!TryParseJson(text, document, error)) return false;
    StoredProject stored;
    JsonReadContext context;
    if (!ReadJsonInPlace(document, stored, context)) {
        error = context.error;
        return false;
    }

    ProjectSettings settings;
    for (const std::string& tag : stored.tags) {
        if (tag.empty()) {
            error = "tags: a tag cannot be empty";
            return false;
        }
        // A repeated tag, or a built-in one such as "Player", is skipped rather than rejected.
        if (!settings.HasTag(tag)) settings.tags.push_back(tag);
    }
    if (stored.layers.size() > static_cast<std::size_t>(ProjectSettings::kLayerCount)) {
        error = "layers: there are only 32 layers, found " + std::to_string(stored.layers.size());
        return false;
    }
    for (std::size_t i = 0; i < stored.layers.size(); ++i) {
        // A name found at its own index is no duplicate: slot 0 already holds "Default" from the
        // constructor when a list starting with "Default" is read.
        if (!stored.layers[i].empty() && settings.NameToLayer(stored.layers[i]) >= 0 &&
            settings.NameToLayer(stored.layers[i]) != static_cast<int>(i)) {
            error = "layers[" + std::to_string(i) + "]: the name '" + stored.layers[i] + "' is used twice";
            return false;
        }
        settings.layers[i] = stored.layers[i];
    }
    for (std::size_t i = 0; i < stored.ignoredLayerCollisions.size(); ++i) {
        const auto& pair = stored.ignoredLayerCollisions[i];
        const std::string where = "ignoredLayerCollisions[" + std::to_string(i) + "]";
        if (pair.size() != 2) {
            error = where + ": expected two layer names";
            return false;
        }
        const int a = settings.NameToLayer(pair[0]);
        const int b = settings.NameToLayer(pair[1]);
        // NameToLayer gives -1 for an empty name too, so a pair cannot refer to an unnamed layer.
        if (a < 0 || b < 0) {
            error = where + ": no layer is named '" + (a < 0 ? pair[0] : pair[1]) + "'";
            return false;
        }
        settings.SetLayersCollide(a, b, false);
    }
    for (std::size_t i = 0; i < stored.scenes.size(); ++i) {
        // True for an empty path or one ending in a slash.
        if (SceneNameFromPath(stored.scenes[i]).empty()) {
            error = "scenes[" + std::to_string(i) + "]: a scene path needs a file name";
            return false;
        }
    }
    settings.scenes = std::move(stored.scenes);
    // The negated comparison also rejects NaN, for which "> 0" is false.
    if (!(stored.fixedTimeStep > 0.0f) || stored.fixedTimeStep > 1.0f) {
        error = "fixedTimeStep: must be above 0 and at most 1 second";
        return false;
    }
    settings.fixedTimeStep = stored.fixedTimeStep;
    settings.physics = stored.physics;
    // StoredProject has no field for the axes, so they are read from the document by their own
    // reader; without the key the list stays empty.
    if (auto axes = document.find("inputAxes"); axes != document.end()) {
        if (!TryReadInputAxes(*axes, settings.inputAxes, error)) {
            error = "inputAxes: " + error;
            return false;
        }
    }
    out = std::move(settings);
    return true;
}

}  // namespace engine
