/*
 * Checks how texture pixels get in and out: from PNG assets loaded through Content, from PNG bytes
 * in memory, from native ad images and by direct pixel calls. One 2 by 3 picture, listed top row
 * first, feeds the three image routes, and a shared helper checks that it arrives with its rows
 * turned to run from the bottom. The failure tests expect an empty result or an untouched texture
 * together with an error in the log, so a TestWorld is alive wherever messages are checked.
 */
#include "engine/render/textures/texture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/content.h"
#include "engine/plugins/ads/display_ads.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/render_registration.h"
#include "engine/render/textures/png_decoder.h"
#include "engine/testing/test_world.h"
#include "tests/engine/render/png_test_file.h"

namespace {

using engine::Color;
using engine::Content;
using engine::LogLevel;
using engine::Texture2D;
using engine::testing::TestWorld;

// Three rows of two pixels, top row first: red, green / blue, white / black, half-grey.
const std::vector<std::uint8_t> kTopFirst = {255, 0, 0,   255, 0,   255, 0,   255,  //
                                             0,   0, 255, 255, 255, 255, 255, 255,  //
                                             0,   0, 0,   255, 128, 128, 128, 128};

// The tolerance is smaller than one 8-bit step (1 / 255 is about 0.0039), so rounding in the
// floats passes but a byte that is off by one fails.
void ExpectPixel(const Texture2D& texture, int x, int y, const Color& expected) {
    const Color c = texture.GetPixel(x, y);
    EXPECT_NEAR(c.r, expected.r, 0.003f) << x << "," << y;
    EXPECT_NEAR(c.g, expected.g, 0.003f) << x << "," << y;
    EXPECT_NEAR(c.b, expected.b, 0.003f) << x << "," << y;
    EXPECT_NEAR(c.a, expected.a, 0.003f) << x << "," << y;
}

// The PNG's top row ends up at the texture's top (y = height - 1): texture rows run from the bottom.
void ExpectTopFirstImage(const Texture2D& texture) {
    // A failed ASSERT leaves this helper but not the calling test; here it stops pixel checks that
    // would make no sense at another size.
    ASSERT_EQ(texture.width(), 2);
    ASSERT_EQ(texture.height(), 3);
    ExpectPixel(texture, 0, 2, Color::Red());
    ExpectPixel(texture, 1, 2, Color::Green());
    ExpectPixel(texture, 0, 1, Color::Blue());
    ExpectPixel(texture, 1, 1, Color::White());
    ExpectPixel(texture, 0, 0, Color::Black());
    ExpectPixel(texture, 1, 0, Color{128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 128 / 255.0f});
}

class TextureContentTest : public ::testing::Test {
  protected:
    // The asset names its type as text, so the type has to be registered before a load can create
    // it. This runs before each test of the fixture, on the same global registry.
    void SetUp() override { engine::RegisterRenderTypes(engine::TypeRegistry::Global()); }

    // Writes an asset file that points at an image: "Textures/Quad" becomes
    // assets/Textures/Quad.asset.json. The image path is pasted into the JSON unescaped, so it
    // must hold no quotes or backslashes.
    void AddTextureAsset(const std::string& asset, const std::string& png) {
        content.AddFile("assets/" + asset + ".asset.json",
                        R"({"type": "engine.Texture2D", "fields": {"png": ")" + png + R"("}})");
    }

    TestWorld world;
    // Belongs to the world above, which must be declared first because this initialiser uses it.
    Content& content = Content::Get(world);
};

TEST_F(TextureContentTest, PngAssetLoadsWithRowsFromTheBottom) {
    content.AddFile("textures/quad.png", render_test::EncodePng(2, 3, kTopFirst));
    AddTextureAsset("Textures/Quad", "textures/quad.png");
    Texture2D* texture = content.LoadAsset<Texture2D>("Textures/Quad");
    ASSERT_NE(texture, nullptr);
    ExpectTopFirstImage(*texture);
    EXPECT_EQ(texture->SourceFile(), "textures/quad.png");
    EXPECT_EQ(world.Logs().Count(LogLevel::Error), 0u);
}

TEST_F(TextureContentTest, BadOrOversizePngLoadsNothingAndNamesTheFiles) {
    const std::string good = render_test::EncodePng(2, 3, kTopFirst);
    std::string oversize = good;
    // A valid file padded with zeros to one byte over the limit, so its size is the one thing
    // wrong with it.
    oversize.resize(engine::kMaxPngBytes + 1, '\0');
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // The bad files fail at different stages. Truncated and garbled keep the first 8 bytes, the
    // PNG signature, so they get past the signature check and count as damaged. The too_wide and
    // too_many_pixels files hold a single pixel but claim a huge size, which has to be refused by
    // the claim and not by the data.
    const std::vector<Case> cases = {
        {"text", "this is not an image", "not a PNG image"},
        {"empty", "", "not a PNG image"},
        {"truncated", good.substr(0, good.size() / 2), "damaged"},
        {"garbled", good.substr(0, 8) + std::string(200, '\x7f'), "damaged"},
        {"too_wide", render_test::EncodePng(1, 1, {1, 2, 3, 4}, engine::kMaxTextureSide + 1, 1),
         "over the limit"},
        {"too_many_pixels", render_test::EncodePng(1, 1, {1, 2, 3, 4}, 4097, 4097), "over the limit"},
        {"too_many_bytes", oversize, "over the limit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a message left by an earlier case could satisfy the checks below.
        world.Logs().Clear();
        const std::string png = std::string("textures/") + c.name + ".png";
        content.AddFile(png, c.bytes);
        AddTextureAsset(std::string("Bad/") + c.name, png);
        EXPECT_EQ(content.LoadAsset(std::string("Bad/") + c.name), nullptr);
        EXPECT_TRUE(world.Logs().Contains(LogLevel::Error, png)) << "the image file is named";
        EXPECT_TRUE(
            world.Logs().Contains(LogLevel::Error, std::string("assets/Bad/") + c.name + ".asset.json"))
            << "the asset file is named";
        EXPECT_TRUE(world.Logs().Contains(LogLevel::Error, c.reason));
    }
    // Paths that are not files below the content folder.
    for (const char* png : {"textures/missing.png", "../outside.png", "/etc/passwd"}) {
        SCOPED_TRACE(png);
        world.Logs().Clear();
        // The same asset name is rewritten on each pass. The error must name the new path, so a
        // failed load from the pass before may not be reused.
        AddTextureAsset("Bad/Path", png);
        EXPECT_EQ(content.LoadAsset("Bad/Path"), nullptr);
        EXPECT_TRUE(world.Logs().Contains(LogLevel::Error, png));
    }
}

// Damage anywhere in a file, in the header, the chunk lengths or the compressed data, is refused or
// decoded within the limits, never a crash or a read outside the bytes.
TEST(PngDecoderTest, EveryCorruptedByteIsRefusedOrDecodedWithinTheLimits) {
    const std::string good = render_test::EncodePng(2, 3, kTopFirst);
    for (std::size_t i = 0; i < good.size(); ++i) {
        // The masks flip all bits, the top bit and the lowest bit. XOR with a non-zero mask always
        // changes the byte, so no pass decodes the good file.
        for (unsigned char mask : {0xFFu, 0x80u, 0x01u}) {
            std::string bad = good;
            bad[i] = static_cast<char>(static_cast<unsigned char>(bad[i]) ^ mask);
            engine::DecodedImage image;
            std::string error;
            // Either outcome is accepted, as a changed byte may still leave a decodable file; what
            // matters is that a success has a permitted size and exactly four bytes a pixel, and a
            // refusal says why.
            if (engine::DecodePng(bad, image, error)) {
                EXPECT_TRUE(engine::TextureSizeAllowed(image.width, image.height)) << i;
                EXPECT_EQ(image.rgba.size(), static_cast<std::size_t>(image.width) * image.height * 4u) << i;
            } else {
                EXPECT_FALSE(error.empty()) << i;
            }
        }
    }
}

TEST(Texture2DTest, LoadImageReplacesThePixelsOrRefusesAndKeepsThem) {
    TestWorld world;
    Texture2D texture(1, 1);
    texture.SetPixel(0, 0, Color::Yellow());
    EXPECT_FALSE(texture.LoadImage("GIF89a not a png"));
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Error, "not a PNG image"));
    // The refused bytes must leave both the size and the pixel as they were.
    ASSERT_EQ(texture.width(), 1);
    ExpectPixel(texture, 0, 0, Color::Yellow());

    ASSERT_TRUE(texture.LoadImage(render_test::EncodePng(2, 3, kTopFirst)));
    ExpectTopFirstImage(texture);
}

TEST(Texture2DTest, NativeAdImageRowsFromTheTopEndUpTheRightWayUp) {
    TestWorld world;
    engine::NativeAdImage image;
    image.width = 2;
    image.height = 3;
    image.rgba = kTopFirst;
    auto texture = Texture2D::FromNativeAdImage(image);
    ExpectTopFirstImage(*texture);

    // Leaves 23 bytes where 2 * 3 * 4 = 24 are needed. The call still returns a texture object,
    // but one of size 0 by 0.
    image.rgba.pop_back();
    auto broken = Texture2D::FromNativeAdImage(image);
    EXPECT_EQ(broken->width(), 0);
    EXPECT_EQ(broken->height(), 0);
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Error, "native ad image"));
}

TEST(Texture2DTest, PixelsClampRoundAndStayInside) {
    TestWorld world;
    Texture2D texture(3, 2);
    EXPECT_EQ(texture.GetPixels().size(), 6u);
    ExpectPixel(texture, 1, 1, Color::Clear());

    // 2 is cut to 1 and -1 to 0, while 0.5 * 255 = 127.5 is rounded up to byte 128.
    texture.SetPixel(2, 1, Color{2.0f, -1.0f, 0.5f, 1.0f});
    ExpectPixel(texture, 2, 1, Color{1.0f, 0.0f, 128 / 255.0f, 1.0f});
    // Reads outside clamp to the edge; writes outside are ignored.
    ExpectPixel(texture, 9, 9, Color{1.0f, 0.0f, 128 / 255.0f, 1.0f});
    // Taken as a bare index, (3, 0) would be pixel 3 of the buffer, which is (0, 1) in the next
    // row; the loop below would find such a stray write.
    texture.SetPixel(3, 0, Color::Red());
    texture.SetPixel(-1, 0, Color::Red());
    for (const Color& c : texture.GetPixels()) EXPECT_NE(c, Color::Red());

    std::vector<Color> colors(6, Color::Blue());
    colors[0] = Color::Green();  // pixel (0, 0), the bottom left
    ASSERT_TRUE(texture.SetPixels(colors));
    ExpectPixel(texture, 0, 0, Color::Green());
    ExpectPixel(texture, 2, 1, Color::Blue());
    // Five colours for six pixels are refused as a whole: pixel (0, 0) stays green instead of
    // turning red.
    EXPECT_FALSE(texture.SetPixels(std::vector<Color>(5, Color::Red())));
    ExpectPixel(texture, 0, 0, Color::Green());

    Texture2D refused(engine::kMaxTextureSide + 1, 1);
    EXPECT_EQ(refused.width(), 0);
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Error, "outside the limits"));
}

}  // namespace
