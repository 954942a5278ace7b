/*
 * Keeps a bounded log of audio records as a world service and counts them by action and clip.
 */
#include "engine/audio/audio_device.h"

#include <algorithm>

namespace engine {

AudioDevice& AudioDevice::Get(World& world) {
    return world.GetOrAddService<AudioDevice>();
}

void AudioDevice::Record(AudioRecord record) {
    // Dropping the oldest entry first holds the size at kMaxRecords: record 4097 pushes out record
    // 1.
    if (records_.size() == kMaxRecords) records_.pop_front();
    records_.push_back(std::move(record));
}

std::size_t AudioDevice::Count(AudioAction action, std::string_view clip) const {
    return static_cast<std::size_t>(std::count_if(
        records_.begin(), records_.end(),
        [&](const AudioRecord& r) { return r.action == action && (clip.empty() || r.clip == clip); }));
}

}  // namespace engine
