#pragma once
// A loopback content server for the bundle manager: serves a manifest bundle listing level bundles
// with their digests, and the level bundles themselves, under "/0/Android/...".

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/bundles/bundle_manager.h"
#include "engine/bundles/sha256.h"
#include "engine/net/http.h"
#include "engine/testing/http_test_server.h"
#include "engine/testing/test_world.h"

namespace bundle_test {

// A level bundle holding one empty scene per path, in the given order.
inline std::string LevelBundle(const std::string& name, const std::vector<std::string>& scenePaths) {
    std::string scenes;
    for (const std::string& path : scenePaths) {
        if (!scenes.empty()) scenes += ",";
        scenes += R"({"path": ")" + path + R"(", "scene": {"objects": [{"id": 1, "name": "Root"}]}})";
    }
    return R"({"name": ")" + name + R"(", "scenes": [)" + scenes + "]}";
}

// A manifest bundle listing (name, document) pairs with the digest of each document.
inline std::string Manifest(const std::vector<std::pair<std::string, std::string>>& bundles) {
    std::string entries;
    for (const auto& [name, text] : bundles) {
        if (!entries.empty()) entries += ",";
        entries += R"({"name": ")" + name + R"(", "sha256": ")" + engine::Sha256Hex(text) + R"("})";
    }
    return R"({"name": "Android", "bundles": [)" + entries + "]}";
}

// Steps frames, sleeping a little between them, until `done` holds or `limit` seconds passed.
inline bool StepUntil(engine::testing::TestWorld& world, const std::function<bool()>& done,
                      double limit = 10.0) {
    const auto start = std::chrono::steady_clock::now();
    while (!done()) {
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > limit)
            return false;
        world.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Steps until the request completes.
inline bool Await(engine::testing::TestWorld& world,
                  Zorbel::AssetBundles::BundleManager::LoadRequest request) {
    return StepUntil(world, [&] { return !request.keepWaiting(); });
}

// Lets the network workers of a test finish before the next test's world.
inline void WaitForNetworkWorkers() {
    const auto start = std::chrono::steady_clock::now();
    while (engine::HttpService::RunningWorkers() > 0 &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(2))
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

}  // namespace bundle_test
