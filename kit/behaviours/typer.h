#pragma once
// `Typer` types `msg` into the text on its object one character (not byte) at a time, with a sound
// per step, and takes it back off again silently; its routines are started by name ("TypeIn",
// "TypeOff"), from designer events or from a `TyperManager`. `TyperManager::BeginMenu` alternates
// them and stops the other one first, so they never run together.

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/content/asset_ref.h"
#include "engine/reflect/type_builder.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/ui/text.h"

// The number of characters of UTF-8 text, and its first `count` characters.
std::size_t CharacterCount(std::string_view text);
std::string FirstCharacters(std::string_view text, std::size_t count);

class Typer : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<Typer>& t) {
        t.Field("msg", &Typer::msg)
            .Field("textComp", &Typer::textComp)
            .Field("startDelay", &Typer::startDelay)
            .Field("typeDelay", &Typer::typeDelay)
            .Field("typeSound", &Typer::typeSound)
            .Method("TypeIn", &Typer::TypeIn)
            .Method("TypeOff", &Typer::TypeOff);
    }

    std::string msg = "Replace";
    engine::Ref<engine::Text> textComp;
    float startDelay = 2.0f;
    float typeDelay = 0.0f;
    engine::AssetRef<engine::AudioClip> typeSound;

    // Waits `startDelay`, then shows 0, 1, ... up to every character, one step per `typeDelay`,
    // playing `typeSound` on the object's audio source at each step.
    engine::Routine TypeIn();
    // Waits `startDelay`, then shows every character down to none, without sound.
    engine::Routine TypeOff();

  protected:
    void Awake() override;
    void Start() override;

  private:
    void Show(std::size_t characters);
    void PlayTypeSound();
    bool reportedNoSource_ = false;
};

class TyperManager : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<TyperManager>& t) {
        t.Field("typer", &TyperManager::typer)
            .Field("menuOn", &TyperManager::menuOn)
            .Method("BeginMenu", &TyperManager::BeginMenu);
    }

    engine::Ref<Typer> typer;
    bool menuOn = false;

    // Types the menu text off when it is on, in otherwise.
    void BeginMenu();

  protected:
    void Awake() override;
};
