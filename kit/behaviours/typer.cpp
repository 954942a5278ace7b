/*
 * Reveals or removes a message one UTF-8 character at a time. The routines count characters, and
 * each step rebuilds the visible text from the start of `msg` through `Show`, so no partial text
 * is stored. `TyperManager` finds a `Typer` and switches between its two routines by name, with
 * `menuOn` recording which comes next.
 */
#include "kit/behaviours/typer.h"

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/scene/messages.h"

namespace {
// UTF-8 continuation bytes have the top bits 10. In "é" (C3 A9), C3 masks to C0 and counts as a
// character, while A9 masks to 80 and is skipped.
bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u;
}
}  // namespace

std::size_t CharacterCount(std::string_view text) {
    std::size_t count = 0;
    for (char c : text)
        if (!IsContinuationByte(c)) ++count;
    return count;
}

// Cuts just before the lead byte of character `count`, so a multi-byte character is never split:
// for "aé!" and 2 the cut is at byte 3, giving "aé". A `count` of 0 gives an empty string, and one
// beyond the end gives the whole text.
std::string FirstCharacters(std::string_view text, std::size_t count) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsContinuationByte(text[i])) continue;
        if (seen == count) return std::string(text.substr(0, i));
        ++seen;
    }
    return std::string(text);
}

void Typer::Awake() {
    textComp = GetComponent<engine::Text>();
}

// Started by name, as `StopRoutinesNamed` finds routines by name.
void Typer::Start() {
    engine::StartRoutineByName(*this, "TypeIn");
}

void Typer::Show(std::size_t characters) {
    if (textComp) textComp->SetText(FirstCharacters(msg, characters));
}

void Typer::PlayTypeSound() {
    auto* source = GetComponent<engine::AudioSource>();
    if (!source) {
        if (!reportedNoSource_) {
            engine::LogError("Typer on '{}': no audio source for the typing sound", GetSceneObject().Name());
        }
        reportedNoSource_ = true;
        return;
    }
    if (engine::AudioClip* clip = typeSound.Get()) source->PlayOneShot(clip);
}

engine::Routine Typer::TypeIn() {
    co_await engine::WaitForSeconds(startDelay);
    const std::size_t length = CharacterCount(msg);
    // The bound is inclusive: the 7 characters of "Replace" take 8 steps, from empty to complete,
    // and the empty step sounds too.
    for (std::size_t i = 0; i <= length; ++i) {
        Show(i);
        PlayTypeSound();
        co_await engine::WaitForSeconds(typeDelay);
    }
}

engine::Routine Typer::TypeOff() {
    co_await engine::WaitForSeconds(startDelay);
    // Counts down safely with an unsigned index: for 7 characters `i` starts at 8 and the body
    // sees 7 down to 0. A test of `i >= 0` would always be true.
    for (std::size_t i = CharacterCount(msg) + 1; i-- > 0;) {
        Show(i);
        co_await engine::WaitForSeconds(typeDelay);
    }
}

void TyperManager::Awake() {
    typer = GetComponentInChildren<Typer>();
}

void TyperManager::BeginMenu() {
    // Returns before `menuOn` flips, so a failed call does not change which direction comes next.
    if (!typer) {
        engine::LogError("TyperManager on '{}': no typer on the object or below it", GetSceneObject().Name());
        return;
    }
    // With `menuOn` false, "TypeOff" is stopped and "TypeIn" started. The strings must match the
    // names `Typer` reflects.
    const char* stop = menuOn ? "TypeIn" : "TypeOff";
    const char* start = menuOn ? "TypeOff" : "TypeIn";
    typer->StopRoutinesNamed(stop);
    engine::StartRoutineByName(*typer, start);
    menuOn = !menuOn;
}
