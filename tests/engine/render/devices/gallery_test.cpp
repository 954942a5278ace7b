/*
 * Saves a small texture through a GallerySaver component and checks both its events and the files
 * on disk. SaveImage reports nothing while it runs: success or failure arrives on a later frame,
 * so the tests step the world before reading what Reports collected. The world's Gallery holds the
 * folder setting and the list of saved names.
 */
#include "engine/render/devices/gallery.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/io/files.h"
#include "engine/render/textures/png_decoder.h"
#include "engine/render/textures/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/testing/test_world.h"

namespace {

using engine::Gallery;
using engine::GallerySaver;
using engine::testing::TestWorld;

// Keeps both outcomes in order of arrival, so a test can also show that the other event stayed
// silent.
class Reports : public engine::Lifetime {
  public:
    std::vector<std::string> saved;
    std::vector<std::string> failed;
    void OnSaved(const std::string& name) { saved.push_back(name); }
    void OnFailed(const std::string& reason) { failed.push_back(reason); }
};

class GalleryTest : public ::testing::Test {
  protected:
    GalleryTest() : photo(4, 3) {
        saver = &world.CreateObject("Saver").AddComponent<GallerySaver>();
        saver->OnSaved().AddListener(&reports, &Reports::OnSaved);
        saver->OnSaveFailed().AddListener(&reports, &Reports::OnFailed);
        // Rows count from the bottom, so (3, 2) is the top-right corner of the 4 by 3 photo. One
        // odd pixel there reveals a flipped image.
        photo.SetPixel(3, 2, engine::Color::Blue());
    }

    TestWorld world;
    engine::Texture2D photo;
    GallerySaver* saver = nullptr;
    Reports reports;
};

TEST_F(GalleryTest, ASavedPhotoIsReportedOnALaterFrameUnderAGeneratedName) {
    saver->SaveImage(photo);
    // Two saves within one frame must still get different names.
    saver->SaveImage(photo);
    EXPECT_TRUE(reports.saved.empty());
    world.Step();
    ASSERT_EQ(reports.saved.size(), 2u);
    EXPECT_TRUE(reports.failed.empty());
    EXPECT_NE(reports.saved[0], reports.saved[1]);
    EXPECT_EQ(Gallery::Get(world).SavedFiles(), reports.saved);
    EXPECT_EQ(reports.saved[0].rfind("Photo_", 0), 0u);

    std::string bytes, error;
    ASSERT_EQ(engine::Files::ReadAllText(world.DataFolder() / "Gallery" / reports.saved[0], bytes, error),
              engine::ReadResult::Ok)
        << error;
    engine::DecodedImage image;
    ASSERT_TRUE(engine::DecodePng(bytes, image, error)) << error;
    EXPECT_EQ(image.width, 4);
    EXPECT_EQ(image.height, 3);
    // Pixel 2 * 4 + 3 = 11 starts at byte 44, and its blue channel is byte 46.
    EXPECT_EQ(image.rgba[(2 * 4 + 3) * 4 + 2], 255);  // the blue top-right pixel
}

TEST_F(GalleryTest, AnUnwritableFolderIsReportedAsAFailureOnALaterFrame) {
    // A file where the folder should be: the folder cannot be made.
    std::ofstream(world.DataFolder() / "Gallery") << "in the way";
    saver->SaveImage(photo);
    EXPECT_TRUE(reports.failed.empty());
    world.Step();
    ASSERT_EQ(reports.failed.size(), 1u);
    EXPECT_TRUE(reports.saved.empty());
    EXPECT_TRUE(Gallery::Get(world).SavedFiles().empty());
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Error, "the photo was not saved"));
}

TEST_F(GalleryTest, AFolderSettingOutsideTheDataFolderIsRefused) {
    Gallery::Get(world).Settings().folder = "../Elsewhere";
    saver->SaveImage(photo);
    world.Step();
    ASSERT_EQ(reports.failed.size(), 1u);
    // Checks beside the data folder, where "../Elsewhere" would have led.
    EXPECT_FALSE(std::filesystem::exists(world.DataFolder().parent_path() / "Elsewhere"));
}

TEST_F(GalleryTest, NoReportReachesADestroyedSaver) {
    saver->SaveImage(photo);
    world.DestroyImmediate(saver);
    world.Step();
    EXPECT_TRUE(reports.saved.empty());
    // The photo is still saved; only the report is dropped with its saver.
    EXPECT_EQ(Gallery::Get(world).SavedFiles().size(), 1u);
}

}  // namespace
