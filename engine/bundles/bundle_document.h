#pragma once
// The stored form of content bundles and manifest bundles, and its reader.
//
// A content bundle is one JSON document that holds scenes, templates and data assets in the forms
// of the content folder:
//
//     {
//       "name": "leveltwo",
//       "scenes": [                                   // in the bundle's order
//         {"path": "scenes/Levels/Forest.scene.json", "scene": {"objects": [...]}},
//         ...
//       ],
//       "templates": {"Enemies/Clown": {"objects": [...]}},                    // by template name
//       "assets": {"Levels/Forest": {"type": "...", "guid": "...", "fields": {...}}}  // by asset path
//     }
//
// "name" is required; the other members are optional. A manifest bundle lists content bundles
// with the SHA-256 of each bundle's document, and holds nothing else:
//
//     {"name": "Android", "bundles": [{"name": "leveltwo", "sha256": "64 hex digits"}, ...]}
//
// Its "name" is optional. Bundle names are 1 to 128 letters, digits, '.', '_' or '-'; scene paths,
// template names and asset paths are safe relative paths (Files::IsSafeRelativePath), unique in
// their bundle, and name templates and assets without their file suffix. Unknown members are
// ignored. Scenes, templates and assets are checked when they load, as files of the content folder
// are.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One file of a content bundle: where it goes and its JSON text.
struct BundleFile {
    std::string name;  // the scene path, template name or asset path
    std::string file;  // the scene path, or the content file ("assets/Levels/Forest.asset.json")
    std::string text;
};

struct ManifestEntry {
    std::string name;
    std::string sha256;  // lowercase
};

// A bundle document, read and checked.
struct BundleDocument {
    std::string name;
    bool isManifest = false;
    std::vector<BundleFile> scenes;      // scene paths in the bundle's order
    std::vector<BundleFile> templates;   // "templates/NAME.template.json", by name
    std::vector<BundleFile> assets;      // "assets/PATH.asset.json", by path
    std::vector<ManifestEntry> bundles;  // a manifest's entries, in listed order

    // Whether the document holds anything that runs or loads (scenes, templates, assets).
    bool HoldsContent() const { return !scenes.empty() || !templates.empty() || !assets.empty(); }
};

// The content file of a bundle's template or asset.
std::string BundleTemplateFile(std::string_view name);
std::string BundleAssetFile(std::string_view path);

// True for a bundle name as described at the top of this file.
bool IsValidBundleName(std::string_view name);

// Reads a bundle document within the JSON size and depth limits. On a failure `out` is left alone
// and `error` names the member.
bool TryReadBundle(std::string_view text, BundleDocument& out, std::string& error);

}  // namespace engine
