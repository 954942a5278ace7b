// Releasing unreferenced data assets and templates of the Content.
//
// A handle (Ref, AssetRef, TemplateRef, an event listener) shares the liveness token of its target,
// so a loaded asset whose token has no other holder is referred to by nothing that may read it in a
// later frame. Releasing one can leave others without holders (an asset referred to only by a
// released one), so passes repeat until one releases nothing.

#include <string>

#include "engine/content/content.h"
#include "engine/core/clock.h"

namespace engine {

ReleaseOperation::ReleaseOperation() : state_(std::make_shared<State>()) {
    state_->done = true;
}

bool ReleaseOperation::IsDone() const {
    return state_->done;
}

std::size_t ReleaseOperation::ReleasedCount() const {
    return state_->released;
}

ReleaseOperation Content::ReleaseUnreferencedAssets() {
    ReleaseOperation operation;
    operation.state_->done = false;
    operation.state_->frame = world_.GetClock().frameCount;
    releases_.push_back(operation.state_);
    return operation;
}

void Content::OnPhase(Phase phase) {
    if (phase != Phase::Messages || releases_.empty()) return;
    const std::int64_t frame = world_.GetClock().frameCount;
    std::vector<std::shared_ptr<ReleaseOperation::State>> due;
    std::erase_if(releases_, [&](const std::shared_ptr<ReleaseOperation::State>& state) {
        if (state->frame >= frame) return false;
        due.push_back(state);
        return true;
    });
    if (due.empty()) return;
    const std::size_t released = ReleaseUnreferencedNow();
    for (const auto& state : due) {
        state->released = released;
        state->done = true;
    }
}

std::size_t Content::ReleaseUnreferencedNow() {
    auto unreferenced = [](const Lifetime& object) { return object.Token().use_count() == 1; };
    std::size_t released = 0;
    for (bool changed = true; changed;) {
        changed = false;
        // Erased one at a time: an asset's destructor drops the handles it holds, which may leave
        // others without holders for the next pass, and must not run while the map is walked.
        for (auto it = assets_.begin(); it != assets_.end();) {
            if (it->second && unreferenced(*it->second) && HasFile("assets/" + it->first + ".asset.json")) {
                std::unique_ptr<DataAsset> going = std::move(it->second);
                it = assets_.erase(it);
                going.reset();
                ++released;
                changed = true;
            } else {
                ++it;
            }
        }
        for (auto it = templates_.begin(); it != templates_.end();) {
            if (it->second && unreferenced(*it->second) &&
                HasFile("templates/" + it->first + ".template.json")) {
                std::unique_ptr<Template> going = std::move(it->second);
                it = templates_.erase(it);
                going.reset();
                ++released;
                changed = true;
            } else {
                ++it;
            }
        }
    }
    return released;
}

}  // namespace engine
