/*
 * Collects the extras and child-directed flag of an ad request. A repeated key keeps its first
 * value and is remembered as refused, which makes TryBuild fail.
 */
#include "engine/plugins/ads/ad_request.h"

namespace engine {

std::optional<std::string> AdRequest::Extra(std::string_view key) const {
    for (const auto& [k, v] : extras)
        if (k == key) return v;
    return std::nullopt;
}

bool AdRequestBuilder::AddExtra(std::string key, std::string value) {
    if (request_.Extra(key)) {
        refused_.push_back(std::move(key));
        return false;
    }
    request_.extras.emplace_back(std::move(key), std::move(value));
    return true;
}

AdRequestBuilder& AdRequestBuilder::TagForChildDirectedTreatment(bool childDirected) {
    request_.childDirected = childDirected;
    return *this;
}

bool AdRequestBuilder::TryBuild(AdRequest& out, std::string& error) const {
    // After key a is added twice, error ends in 'a' and out keeps its previous content; a third
    // attempt would list the key twice.
    if (!refused_.empty()) {
        error = "the request has duplicate extra keys:";
        for (const std::string& key : refused_) error += " '" + key + "'";
        return false;
    }
    out = request_;
    return true;
}

}  // namespace engine
