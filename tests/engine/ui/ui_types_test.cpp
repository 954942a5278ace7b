/*
 * Checks that registered component types can be made from a name string and filled from JSON. One
 * registry takes both the UI and the audio types, creates a component through the common base
 * class, and then reads fields into the concrete object. Further names are only looked up, not
 * created.
 */
#include "engine/ui/ui_types.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_types.h"
#include "engine/reflect/type_registry.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/controls/slider.h"

namespace {

// Content names the toolkit's and the audio model's components by these names, and their stored
// fields reach the components through the base chain.
TEST(EngineServiceTypesTest, ComponentsAreMadeByNameAndReadTheirStoredFields) {
    engine::TypeRegistry registry;
    engine::RegisterUiTypes(registry);
    engine::RegisterAudioTypes(registry);

    std::unique_ptr<engine::Component> made = registry.Create<engine::Component>("engine.Button");
    // Create returns the base type, so the cast both proves which class was made and supplies the
    // pointer that ReadFields fills. The assertion stops the test before a null pointer could be
    // used.
    auto* button = dynamic_cast<engine::Button*>(made.get());
    ASSERT_NE(button, nullptr);
    engine::JsonReadContext context;
    ASSERT_TRUE(registry.ReadFields(*registry.Find("engine.Button"),
                                    engine::Json::parse(R"({"interactable": false})"), button, context))
        << context.error;
    EXPECT_FALSE(button->interactable) << "a field of the Selectable base";

    auto source = registry.Create<engine::Component>("engine.AudioSource");
    auto* audio = dynamic_cast<engine::AudioSource*>(source.get());
    ASSERT_NE(audio, nullptr);
    // Volume 3 has to come back as 1, so the reader cannot simply store the number. Loop and pitch
    // are taken as written, and 0.5 is exact in binary, which allows a plain equality check.
    ASSERT_TRUE(registry.ReadFields(*registry.Find("engine.AudioSource"),
                                    engine::Json::parse(R"({"volume": 3, "loop": true, "pitch": 0.5})"),
                                    audio, context))
        << context.error;
    EXPECT_EQ(audio->volume(), 1.0f) << "clamped when read";
    EXPECT_TRUE(audio->loop);
    EXPECT_EQ(audio->pitch, 0.5f);

    // EXPECT rather than ASSERT lets a single run report every name that is not registered.
    for (const char* name : {"engine.RectTransform", "engine.Canvas", "engine.CanvasGroup", "engine.Image",
                             "engine.RawImage", "engine.Text", "engine.Toggle", "engine.Slider",
                             "engine.AudioClip", "engine.AudioMixer", "engine.AudioMixerGroup"})
        EXPECT_NE(registry.Find(name), nullptr) << name;
}

}  // namespace
