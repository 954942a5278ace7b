#pragma once
// `ProjectSettings`: what content/project.json fixes for the whole app: tags, the 32 layer names,
// which layers collide, the build scene list, the fixed time step and the physics settings.
//
//     {
//       "tags": ["Player", "Enemy"],
//       "layers": ["Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", "", "Enemy"],
//       "ignoredLayerCollisions": [["Enemy", "Enemy"]],
//       "scenes": ["scenes/Boot.scene.json", "scenes/Menu.scene.json"],
//       "fixedTimeStep": 0.02,
//       "physics": {"gravity": {"x": 0, "y": -9.81, "z": 0}}
//     }
//
// Layers missing from the list are unnamed; every pair of layers collides unless it is listed in
// "ignoredLayerCollisions". Scene entries are paths below the content folder; a scene's name is its
// file name without folders and without ".scene.json".

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_axes.h"
#include "engine/math/vector.h"
#include "engine/reflect/type_builder.h"

namespace engine {

struct PhysicsSettings {
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    float bounceThreshold = 2.0f;
    float sleepThreshold = 0.005f;
    float defaultContactOffset = 0.01f;
    int defaultSolverIterations = 6;
    bool queriesHitTriggers = true;

    static void Reflect(TypeBuilder<PhysicsSettings>& t) {
        t.Field("gravity", &PhysicsSettings::gravity)
            .Field("bounceThreshold", &PhysicsSettings::bounceThreshold)
            .Field("sleepThreshold", &PhysicsSettings::sleepThreshold)
            .Field("defaultContactOffset", &PhysicsSettings::defaultContactOffset)
            .Field("defaultSolverIterations", &PhysicsSettings::defaultSolverIterations)
            .Field("queriesHitTriggers", &PhysicsSettings::queriesHitTriggers);
    }
};

struct ProjectSettings {
    static constexpr int kLayerCount = 32;
    // Tags every project has.
    static constexpr const char* kBuiltInTags[] = {"Untagged",   "Respawn", "Finish",        "EditorOnly",
                                                   "MainCamera", "Player",  "GameController"};

    ProjectSettings();

    std::vector<std::string> tags;                      // built-in tags first, then the project's own
    std::array<std::string, kLayerCount> layers;        // "" for an unnamed layer
    std::array<std::uint32_t, kLayerCount> collisions;  // bit j of row i: layers i and j collide
    std::vector<std::string> scenes;                    // the build list, in order
    float fixedTimeStep = 0.02f;
    PhysicsSettings physics;
    std::vector<InputAxis> inputAxes;  // named axes and buttons beyond the built-in ones

    bool HasTag(std::string_view tag) const;
    // The layer of a name, or -1 when no layer has it.
    int NameToLayer(std::string_view name) const;
    // The name of a layer, or "" for an unnamed or out-of-range one.
    std::string_view LayerToName(int layer) const;
    bool LayersCollide(int a, int b) const;
    void SetLayersCollide(int a, int b, bool collide);
    // A mask of the layers that collide with `layer`.
    std::uint32_t CollisionMask(int layer) const;
};

// The name of a scene from its path: "scenes/Levels/Level 1.scene.json" gives "Level 1".
std::string SceneNameFromPath(std::string_view path);

// Reads project.json text; on a failure `out` is left alone and `error` names the field.
bool TryReadProjectSettings(std::string_view text, ProjectSettings& out, std::string& error);

}  // namespace engine
