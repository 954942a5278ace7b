#pragma once
// Display-ad requests: targeting extras (text pairs in the order they were added) and the
// child-directed flag, made with a builder that refuses a key already present.
//
//     engine::AdRequestBuilder builder;
//     builder.TagForChildDirectedTreatment(true);
//     builder.AddExtra("app", "true");
//     engine::AdRequest request;
//     std::string error;
//     if (!builder.TryBuild(request, error)) { ... }   // an extra was refused: send nothing

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// A built request; what the ad server receives.
struct AdRequest {
    std::vector<std::pair<std::string, std::string>> extras;
    std::optional<bool> childDirected;  // empty when the request was not tagged

    // The value of an extra, or empty.
    std::optional<std::string> Extra(std::string_view key) const;
};

class AdRequestBuilder {
  public:
    // Adds an extra; false (and the request can no longer be built) when the key is already there.
    bool AddExtra(std::string key, std::string value);
    AdRequestBuilder& TagForChildDirectedTreatment(bool childDirected);

    // The request, or false with the refused keys named in `error`.
    bool TryBuild(AdRequest& out, std::string& error) const;

  private:
    AdRequest request_;
    std::vector<std::string> refused_;
};

}  // namespace engine
