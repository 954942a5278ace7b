#pragma once
// A fresh world with the publisher's types registered, its statics reset, and a loopback server
// standing in for the maker's web host.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/io/preferences.h"
#include "engine/reflect/type_registry.h"
#include "engine/register_engine_types.h"
#include "engine/testing/http_test_server.h"
#include "engine/testing/test_world.h"
#include "publisher/ads/dfp.h"
#include "publisher/ads/dfp_key_values.h"
#include "publisher/ads/dfp_manager.h"
#include "publisher/publisher_settings.h"
#include "publisher/register_publisher_types.h"
#include "publisher/video/free_wheel.h"
#include "publisher/video/free_wheel_controller.h"

namespace publisher_test {

inline void ResetPublisherStatics() {
    DFP::ResetForTests();
    DFPKeyValues::ResetForTests();
    DFPManager::ResetForTests();
    FreeWheel::ResetForTests();
    FreeWheelController::ResetForTests();
    PublisherSettings::ResetForTests();
}

class PublisherTest : public ::testing::Test {
  protected:
    PublisherTest() {
        ResetPublisherStatics();
        engine::RegisterEngineTypes(engine::TypeRegistry::Global());
        RegisterPublisherTypes(engine::TypeRegistry::Global());
        PublisherSettings::Current().webHost = server.Url("/");
        PublisherSettings::Current().webSiteRoot = server.Url("/");
        PublisherSettings::Current().requestTimeoutSeconds = 5.0f;
    }
    ~PublisherTest() override { ResetPublisherStatics(); }

    // Steps frames (with a short real pause each, so that web requests can finish) until `done`
    // holds; false when it still does not after ten seconds of real time.
    template <class Predicate>
    bool StepUntil(Predicate done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            world.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    engine::testing::TestWorld world;
    engine::testing::HttpTestServer server;
};

}  // namespace publisher_test
