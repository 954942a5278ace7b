#include "selfie/filters/take_picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/device/device.h"
#include "engine/io/files.h"
#include "engine/render/effects/effect_pack.h"
#include "engine/render/material.h"
#include "engine/render/textures/png_decoder.h"
#include "engine/ui/controls/button.h"
#include "selfie/filters/filter_manager.h"
#include "selfie/filters/register_with_filter_manager.h"
#include "tests/selfie/tracking/tracking_fixture.h"

namespace {

using Zorbel::SelfieMode::FilterManager;
using Zorbel::SelfieMode::RegisterWithFilterManager;
using Zorbel::UI::SelfieMode::TakePicture;

struct Rgba {
    int r, g, b, a;
    bool operator==(const Rgba&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Rgba& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

constexpr int kBackLayer = 8;
constexpr int kHeadLayer = 9;

// The selfie scene of the tracking tests on an 8 x 6 screen, with the face track replayed, the photo
// button taking the main camera (drawn first) and the head camera, and a gallery saver.
class TakePictureTest : public selfie_testing::TrackingTest {
  protected:
    void SetUp() override {
        TrackingTest::SetUp();
        SetScreen(8, 6);
        engine::TrackRecord frame;
        frame.count = 66;
        frame.pose = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 500, 1};
        frame.scale = 1.0f;
        Device().Settings().backEnd = "replay";
        Device().SetTrack({frame, frame, frame});
        BuildDriver();

        // The background: blue, with a red patch at the top left; then the head camera keeps the
        // colour and adds its own patch.
        mainCamera->clearFlags = engine::CameraClearFlags::SolidColor;
        mainCamera->backgroundColor = engine::Color::Blue();
        mainCamera->cullingMask = 1u << kBackLayer;
        arCamera->clearFlags = engine::CameraClearFlags::Depth;
        arCamera->backgroundColor = engine::Color(1.0f, 1.0f, 0.0f, 1.0f);
        arCamera->cullingMask = 1u << kHeadLayer;
        arCamera->GetSceneObject().AddComponent<RegisterWithFilterManager>();
        engine::SceneObject& managerObject = world.CreateObject("Filter Manager");
        managerObject.SetTag("FilterManager");
        filters = &managerObject.AddComponent<FilterManager>();

        saver = &world.CreateObject("Gallery Saver").AddComponent<engine::GallerySaver>();
        engine::SceneObject& buttonObject = world.CreateObject("Photo Button", nullptr, false);
        button = &buttonObject.AddComponent<engine::Button>();
        picture = &buttonObject.AddComponent<TakePicture>();
        picture->m_targetCameras = {engine::Ref<engine::Camera>(mainCamera),
                                    engine::Ref<engine::Camera>(arCamera)};
        picture->m_gallerySaver.Reset(saver);
        buttonObject.SetActive(true);
    }

    void SetScreen(int width, int height) {
        engine::Device::Get(world).screen.width = width;
        engine::Device::Get(world).screen.height = height;
    }

    // A flat quad of one colour on a layer, centred at `at` with the given half size.
    void Patch(int layer, const engine::Vector3& at, float halfWidth, float halfHeight,
               const engine::Color& color) {
        auto& material = materials.emplace_back(std::make_unique<engine::Material>());
        material->SetColor(color);
        engine::SceneObject& object = world.CreateObject("Patch");
        object.SetLayer(layer);
        object.GetTransform().SetPosition(at);
        auto& renderer = object.AddComponent<engine::MeshRenderer>();
        renderer.localBounds =
            engine::Bounds{engine::Vector3(0.0f), engine::Vector3(halfWidth, halfHeight, 0.0f)};
        renderer.sharedMaterial.Reset(material.get());
    }

    // Patches placed by the originals' framing after the preview set-up: a red one in the top-left
    // corner of the main camera's view and a green one in the bottom-right corner of the head
    // camera's view. A copy rendered with the projections from before the set-up misses both.
    void PlacePatches() {
        const float aspect = 8.0f / 6.0f;
        const float mainHalfHeight = mainCamera->orthographicSize;
        Patch(kBackLayer, engine::Vector3(-0.75f * mainHalfHeight * aspect, 0.65f * mainHalfHeight, 10.0f),
              0.25f * mainHalfHeight * aspect, 0.35f * mainHalfHeight, engine::Color::Red());
        const float z = 50.0f;
        const float headHalfHeight = z * std::tan(arCamera->fieldOfView * 3.14159265f / 360.0f);
        Patch(kHeadLayer, engine::Vector3(0.75f * headHalfHeight * aspect, -0.65f * headHalfHeight, z),
              0.25f * headHalfHeight * aspect, 0.35f * headHalfHeight, engine::Color::Green());
    }

    // The gallery's photos, decoded.
    std::vector<engine::DecodedImage> SavedPhotos() {
        std::vector<engine::DecodedImage> photos;
        for (const std::string& name : engine::Gallery::Get(world).SavedFiles()) {
            std::string bytes, error;
            EXPECT_EQ(engine::Files::ReadAllText(world.DataFolder() / "Gallery" / name, bytes, error),
                      engine::ReadResult::Ok)
                << error;
            engine::DecodedImage image;
            EXPECT_TRUE(engine::DecodePng(bytes, image, error)) << error;
            photos.push_back(std::move(image));
        }
        return photos;
    }
    // The decoder turns the file's rows (top first) into texture rows (bottom first).
    static Rgba At(const engine::DecodedImage& image, int x, int rowFromTop) {
        const int y = image.height - 1 - rowFromTop;
        const auto* p = &image.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                                     static_cast<std::size_t>(x)) *
                                    4u];
        return Rgba{p[0], p[1], p[2], p[3]};
    }
    // What the effect of `kind` makes of one opaque pixel of `color`.
    static Rgba Filtered(engine::ImageEffectKind kind, const engine::Color& color) {
        std::vector<std::uint8_t> rgba = {engine::texture_detail::ToByte(color.r),
                                          engine::texture_detail::ToByte(color.g),
                                          engine::texture_detail::ToByte(color.b), 255};
        std::vector<float> depth = {1.0f};
        engine::ImageBuffers image{1, 1, rgba, depth};
        std::vector<std::uint8_t> scratch;
        engine::RunImageEffectFilter(kind, image, 0.0f, 1u, scratch);
        return Rgba{rgba[0], rgba[1], rgba[2], rgba[3]};
    }

    FilterManager* filters = nullptr;
    engine::GallerySaver* saver = nullptr;
    engine::Button* button = nullptr;
    TakePicture* picture = nullptr;
    std::vector<std::unique_ptr<engine::Material>> materials;
};

TEST_F(TakePictureTest, APhotoIsTheFilteredCompositeOfTheCamerasAtScreenSizeTopRowFirst) {
    ASSERT_TRUE(StartPreview());
    EXPECT_TRUE(picture->HasPreviewStarted());
    EXPECT_TRUE(button->interactable);
    PlacePatches();
    filters->EnableFilterEleven();  // the first gradient map, on the head camera and its copy

    button->onClick.Invoke();
    // The copies were framed like their originals before they rendered.
    const engine::Camera* mainCopy = picture->CopiedCameras()[0].Get();
    const engine::Camera* headCopy = picture->CopiedCameras()[1].Get();
    ASSERT_NE(mainCopy, nullptr);
    ASSERT_NE(headCopy, nullptr);
    EXPECT_FLOAT_EQ(mainCopy->orthographicSize, mainCamera->orthographicSize);
    EXPECT_FLOAT_EQ(headCopy->fieldOfView, arCamera->fieldOfView);
    EXPECT_NE(mainCamera->orthographicSize, 5.0f) << "the preview set-up changed the main camera's framing";
    EXPECT_EQ(mainCopy->targetTexture.Get(), nullptr) << "the copy's own target is restored";

    world.StepFrames(3);
    std::vector<engine::DecodedImage> photos = SavedPhotos();
    ASSERT_EQ(photos.size(), 1u);
    const engine::DecodedImage& photo = photos[0];
    ASSERT_EQ(photo.width, 8);
    ASSERT_EQ(photo.height, 6);

    const auto map = engine::ImageEffectKind::GradientMap1;
    const Rgba red = Filtered(map, engine::Color::Red());
    const Rgba green = Filtered(map, engine::Color::Green());
    const Rgba blue = Filtered(map, engine::Color::Blue());
    EXPECT_NE(red, (Rgba{255, 0, 0, 255})) << "the filter changes what it is shown";
    EXPECT_EQ(At(photo, 0, 0), red);    // the main camera's patch, top left
    EXPECT_EQ(At(photo, 7, 5), green);  // the head camera's patch, bottom right
    EXPECT_EQ(At(photo, 7, 0), blue);   // the main camera's background, kept by the depth clear
    EXPECT_EQ(At(photo, 0, 5), blue);
}

TEST_F(TakePictureTest, APressBeforeThePreviewStartedSavesNothing) {
    world.Step();
    EXPECT_FALSE(picture->HasPreviewStarted());
    EXPECT_FALSE(button->interactable);
    button->onClick.Invoke();
    picture->OnClick();  // also when called directly, there is nothing to render into yet
    world.StepFrames(3);
    EXPECT_TRUE(engine::Gallery::Get(world).SavedFiles().empty());
}

TEST_F(TakePictureTest, ARepeatedPreviewStartRemakesTheTargetsAndOnePressSavesOnePhoto) {
    ASSERT_TRUE(StartPreview());
    SetScreen(4, 2);
    Device().OnPreviewStarted().Invoke(nullptr, 90);
    ASSERT_NE(picture->PhotoTarget(), nullptr);
    EXPECT_EQ(picture->PhotoTarget()->width(), 4);
    EXPECT_EQ(picture->PhotoTexture()->height(), 2);

    button->onClick.Invoke();
    world.StepFrames(3);
    std::vector<engine::DecodedImage> photos = SavedPhotos();
    ASSERT_EQ(photos.size(), 1u);
    EXPECT_EQ(photos[0].width, 4);
    EXPECT_EQ(photos[0].height, 2);
    EXPECT_EQ(world.Logs().CountContaining(engine::LogLevel::Info, "Photo_"), 1u) << "one success report";
}

TEST_F(TakePictureTest, TheScreenSizeIsTakenAtPreviewStartNotAtThePress) {
    ASSERT_TRUE(StartPreview());
    SetScreen(4, 2);
    button->onClick.Invoke();
    world.StepFrames(3);
    std::vector<engine::DecodedImage> photos = SavedPhotos();
    ASSERT_EQ(photos.size(), 1u);
    EXPECT_EQ(photos[0].width, 8);
    EXPECT_EQ(photos[0].height, 6);
}

TEST_F(TakePictureTest, DestroyedCamerasAreSkippedInAPhoto) {
    ASSERT_TRUE(StartPreview());
    engine::DestroyImmediate(&picture->CopiedCameras()[0]->GetSceneObject());
    engine::DestroyImmediate(&arCamera->GetSceneObject());
    button->onClick.Invoke();
    world.StepFrames(3);
    EXPECT_EQ(engine::Gallery::Get(world).SavedFiles().size(), 1u);
}

TEST_F(TakePictureTest, ADestroyedButtonReleasesItsTargetAndListensNoLonger) {
    ASSERT_TRUE(StartPreview());
    engine::DestroyImmediate(picture);
    button->onClick.Invoke();
    Device().OnPreviewStarted().Invoke(nullptr, 90);
    world.StepFrames(3);
    EXPECT_TRUE(engine::Gallery::Get(world).SavedFiles().empty());
}

}  // namespace
