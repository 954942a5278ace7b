/*
 * Turns the JSON text of a bundle into a BundleDocument, or gives one reason why it cannot.
 * TryReadBundle parses the text, reads the name and then takes one of two branches: a document
 * with a bundles member is a manifest of names and digests, and one without it holds scenes,
 * templates and assets. In the second branch each entry is written back to compact JSON and paired
 * with the path under which BundleCache registers it. Reading stops at the first fault, and the
 * caller's document is filled only when everything has been read.
 */
#include "engine/bundles/bundle_document.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "engine/bundles/sha256.h"
#include "engine/io/files.h"
#include "engine/io/json_record.h"

namespace engine {

namespace {

constexpr std::size_t kMostBundleNameChars = 128;
constexpr std::string_view kTemplateSuffix = ".template.json";
constexpr std::string_view kAssetSuffix = ".asset.json";

std::string found(const Json& value) {
    return "found " + std::string(JsonKindName(value));
}

std::string inQuotes(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// The strict handler makes dump throw on strings that are not valid UTF-8, which becomes an error
// here. The output has no line breaks or indentation and keeps non-ASCII characters as they are.
bool dump(const Json& value, std::string& out, std::string& error) {
    try {
        out = value.dump(-1, ' ', false, Json::error_handler_t::strict);
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

// Reads the optional member `key` of the document as an object of named JSON objects.
bool readNamedObjects(const Json& document, const std::string& key, std::string_view suffix,
                      std::string (*fileOf)(std::string_view), std::vector<BundleFile>& out,
                      std::string& error) {
    auto member = document.find(key);
    // A missing member means no files of that kind and is not an error.
    if (member == document.end()) return true;
    if (!member->is_object()) {
        error = key + ": expected an object, " + found(*member);
        return false;
    }
    for (const auto& [name, value] : member->items()) {
        const std::string where = key + "." + name;
        if (!Files::IsSafeRelativePath(name)) {
            error = where + ": " + inQuotes(name) + " is not a safe relative path";
            return false;
        }
        // fileOf appends the suffix itself, so "menu.template.json" would become
        // "templates/menu.template.json.template.json".
        if (name.ends_with(suffix)) {
            error = where + ": name it without " + inQuotes(suffix);
            return false;
        }
        if (!value.is_object()) {
            error = where + ": expected an object, " + found(value);
            return false;
        }
        BundleFile file{name, fileOf(name), {}};
        std::string why;
        if (!dump(value, file.text, why)) {
            error = where + ": " + why;
            return false;
        }
        out.push_back(std::move(file));
    }
    return true;
}

bool readScenes(const Json& document, std::vector<BundleFile>& out, std::string& error) {
    auto member = document.find("scenes");
    if (member == document.end()) return true;
    if (!member->is_array()) {
        error = "scenes: expected an array, " + found(*member);
        return false;
    }
    // Array entries can repeat a path, so repeats are looked for here. BundleCache::Register would
    // not notice them, as it compares only with scenes registered before the document.
    std::set<std::string, std::less<>> seen;
    for (std::size_t i = 0; i < member->size(); ++i) {
        const Json& entry = (*member)[i];
        const std::string where = "scenes[" + std::to_string(i) + "]";
        if (!entry.is_object()) {
            error = where + ": expected an object, " + found(entry);
            return false;
        }
        auto path = entry.find("path");
        if (path == entry.end() || !path->is_string()) {
            error = where + ".path: expected a scene path";
            return false;
        }
        const std::string& text = path->get_ref<const std::string&>();
        if (!Files::IsSafeRelativePath(text)) {
            error = where + ".path: " + inQuotes(text) + " is not a safe relative path";
            return false;
        }
        if (!seen.insert(text).second) {
            error = where + ".path: " + inQuotes(text) + " is listed twice";
            return false;
        }
        auto scene = entry.find("scene");
        if (scene == entry.end() || !scene->is_object()) {
            error = where + ".scene: expected a scene object";
            return false;
        }
        // A scene's path is used unchanged as its file, while templates and assets get a folder
        // and a suffix.
        BundleFile file{text, text, {}};
        std::string why;
        if (!dump(*scene, file.text, why)) {
            error = where + ".scene: " + why;
            return false;
        }
        out.push_back(std::move(file));
    }
    return true;
}

bool readManifestEntries(const Json& bundles, std::vector<ManifestEntry>& out, std::string& error) {
    if (!bundles.is_array()) {
        error = "bundles: expected an array, " + found(bundles);
        return false;
    }
    std::set<std::string, std::less<>> seen;
    for (std::size_t i = 0; i < bundles.size(); ++i) {
        const Json& entry = bundles[i];
        const std::string where = "bundles[" + std::to_string(i) + "]";
        if (!entry.is_object()) {
            error = where + ": expected an object, " + found(entry);
            return false;
        }
        auto name = entry.find("name");
        if (name == entry.end() || !name->is_string() ||
            !IsValidBundleName(name->get_ref<const std::string&>())) {
            error = where + ".name: expected a bundle name";
            return false;
        }
        auto sha = entry.find("sha256");
        if (sha == entry.end() || !sha->is_string() || !IsSha256Hex(sha->get_ref<const std::string&>())) {
            error = where + ".sha256: expected 64 hexadecimal digits";
            return false;
        }
        ManifestEntry made{name->get<std::string>(), sha->get<std::string>()};
        // Names are compared exactly, so two that differ only in case count as different bundles.
        if (!seen.insert(made.name).second) {
            error = where + ".name: " + inQuotes(made.name) + " is listed twice";
            return false;
        }
        // Either case is accepted above and lower case is stored, the form that Download also
        // gives its expected digest.
        std::transform(made.sha256.begin(), made.sha256.end(), made.sha256.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        out.push_back(std::move(made));
    }
    return true;
}

}  // namespace

// Folder and suffix differ from those of assets, so a template and an asset of one name do not
// collide: "ui/menu" gives "templates/ui/menu.template.json" here and "assets/ui/menu.asset.json"
// below.
std::string BundleTemplateFile(std::string_view name) {
    return "templates/" + std::string(name) + std::string(kTemplateSuffix);
}

std::string BundleAssetFile(std::string_view path) {
    return "assets/" + std::string(path) + std::string(kAssetSuffix);
}

// Accepts 1 to 128 characters, with no path separators or spaces. The lambda takes unsigned char
// because isalnum is undefined for the negative values a plain char can hold.
bool IsValidBundleName(std::string_view name) {
    if (name.empty() || name.size() > kMostBundleNameChars) return false;
    return std::all_of(name.begin(), name.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '.' || c == '_' || c == '-'; });
}

bool TryReadBundle(std::string_view text, BundleDocument& out, std::string& error) {
    Json document;
    if (!TryParseJson(text, document, error)) return false;
    if (!document.is_object()) {
        error = "expected an object, " + found(document);
        return false;
    }
    // Everything is read into this local document, so a failure part-way leaves out as the caller
    // passed it.
    BundleDocument read;
    auto name = document.find("name");
    if (name != document.end()) {
        if (!name->is_string() || !IsValidBundleName(name->get_ref<const std::string&>())) {
            error = "name: expected a bundle name (letters, digits, '.', '_', '-')";
            return false;
        }
        read.name = name->get<std::string>();
    }

    // The member's presence decides, not its contents: {"bundles":[]} is a manifest with no
    // entries, and it needs no name.
    if (auto bundles = document.find("bundles"); bundles != document.end()) {
        for (const char* member : {"scenes", "templates", "assets"}) {
            if (document.contains(member)) {
                error = std::string(member) + ": a manifest lists bundles and holds no content";
                return false;
            }
        }
        read.isManifest = true;
        if (!readManifestEntries(*bundles, read.bundles, error)) return false;
        out = std::move(read);
        return true;
    }

    // Only a manifest may go unnamed: {"scenes":[]} stops here, while {"name":"a"} passes and
    // reads as a bundle with no files.
    if (read.name.empty()) {
        error = "name: expected a bundle name";
        return false;
    }
    if (!readScenes(document, read.scenes, error) ||
        !readNamedObjects(document, "templates", kTemplateSuffix, &BundleTemplateFile, read.templates,
                          error) ||
        !readNamedObjects(document, "assets", kAssetSuffix, &BundleAssetFile, read.assets, error)) {
        return false;
    }
    out = std::move(read);
    return true;
}

}  // namespace engine
