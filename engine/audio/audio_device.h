#pragma once
// `AudioDevice`: the per-world stand-in for a sound device. Nothing is heard; every start and stop
// of a source is recorded, in order, so that tests and the app can see what would have sounded.
// The record keeps the most recent kMaxRecords entries.

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include "engine/core/lifetime.h"
#include "engine/scene/world.h"

namespace engine {

class AudioSource;

enum class AudioAction { Play = 0, PlayOneShot = 1, Stop = 2 };

struct AudioRecord {
    AudioAction action = AudioAction::Play;
    Ref<AudioSource> source;
    std::string object;   // the source's object name, kept after the source is gone
    std::string clip;     // empty for a stop
    float volume = 1.0f;  // the source's volume, times the scale of a one-shot
    float pitch = 1.0f;
    std::string group;  // the output group's name, empty when the source has none
    double time = 0.0;  // unscaled seconds
};

class AudioDevice : public WorldService {
  public:
    static constexpr std::size_t kMaxRecords = 4096;

    static AudioDevice& Get(World& world);

    void Record(AudioRecord record);
    const std::deque<AudioRecord>& Records() const { return records_; }
    // Records of an action, optionally only those of one clip.
    std::size_t Count(AudioAction action, std::string_view clip = {}) const;
    void Clear() { records_.clear(); }

  private:
    std::deque<AudioRecord> records_;
};

}  // namespace engine
