/*
 * Tests the full-screen movie player against a temporary streaming-assets folder. Playing is one
 * blocking call: it looks the name up in that folder, notes a playback with its modes and length,
 * and returns whether the movie was found. World time does not advance meanwhile, and failures
 * show up in the log.
 */
#include "engine/plugins/movie_player.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/testing/test_world.h"

namespace {

using engine::MovieControlMode;
using engine::MoviePlayer;
using engine::MovieScalingMode;
using engine::testing::TestWorld;

class MoviePlayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(world.DataFolder() / "streaming");
        // The temporary stream closes at the end of the statement, so the file is on disk before a
        // test plays it. Its content is no real movie; the length comes from the movieSeconds
        // entry under the same file name.
        std::ofstream(world.DataFolder() / "streaming" / "logo.mp4") << "movie";
        player.Settings().streamingAssetsFolder = (world.DataFolder() / "streaming").string();
        player.Settings().movieSeconds["logo.mp4"] = 4.5f;
    }

    TestWorld world;
    MoviePlayer& player = MoviePlayer::Get(world);
};

TEST_F(MoviePlayerTest, AMovieInTheFolderPlaysForItsLengthAndIsRecordedWithItsModes) {
    const std::int64_t frame = world.GetClock().frameCount;
    EXPECT_TRUE(MoviePlayer::PlayFullScreen("logo.mp4", engine::Color::Black(), MovieControlMode::Hidden,
                                            MovieScalingMode::AspectFill));

    ASSERT_EQ(player.Playbacks().size(), 1u);
    const engine::MoviePlayback& played = player.Playbacks()[0];
    EXPECT_TRUE(played.played);
    EXPECT_FLOAT_EQ(played.seconds, 4.5f);
    EXPECT_EQ(played.background, engine::Color::Black());
    EXPECT_EQ(played.control, MovieControlMode::Hidden);
    EXPECT_EQ(played.scaling, MovieScalingMode::AspectFill);
    EXPECT_EQ(world.GetClock().frameCount, frame) << "no frame runs while the movie plays";
    EXPECT_EQ(world.Logs().Count(engine::LogLevel::Error), 0u);
}

TEST_F(MoviePlayerTest, AMovieThatCannotBeFoundIsLoggedAndReturnsAtOnce) {
    // The second name leads back to the existing logo.mp4 but leaves the folder on the way, and it
    // is refused like the absent, empty and absolute names.
    for (const char* name : {"intro.mp4", "../streaming/logo.mp4", "", "/etc/passwd"}) {
        EXPECT_FALSE(MoviePlayer::PlayFullScreen(name, engine::Color::Black(), MovieControlMode::Full,
                                                 MovieScalingMode::AspectFit))
            << name;
    }
    EXPECT_EQ(world.Logs().CountContaining(engine::LogLevel::Error, "is not in the streaming-assets folder"),
              4u);
    // Failed attempts are noted too, with `played` false.
    ASSERT_EQ(player.Playbacks().size(), 4u);
    EXPECT_FALSE(player.Playbacks()[0].played);
}

}  // namespace
