/*
 * Loads a scene by name, or opens a link whose host is rewritten when a staging switch is on.
 * ChangeScene writes TargetScene into a text among its children and later loads that same name.
 * OpenURL uses StagingLink only when its staging reference is set and the flag there is true.
 */
#include "kit/behaviours/link_behaviours.h"

#include "engine/content/scene_manager.h"
#include "engine/core/log.h"
#include "engine/device/application.h"
#include "engine/ui/text.h"

void ChangeScene::Start() {
    if (auto* label = GetComponentInChildren<engine::Text>()) label->SetText(TargetScene);
}

void ChangeScene::SwitchScene() {
    engine::SceneManager::Get(GetWorld()).LoadScene(TargetScene);
}

std::string StagingLink(std::string_view url) {
    // The authority runs from after "scheme://" (or the start) to the first '/', '?' or '#'; the host
    // is the part after any "user@" and before any ":port".
    const std::size_t schemeEnd = url.find("://");
    const std::size_t authorityBegin = schemeEnd == std::string_view::npos ? 0 : schemeEnd + 3;
    std::size_t authorityEnd = url.find_first_of("/?#", authorityBegin);
    if (authorityEnd == std::string_view::npos) authorityEnd = url.size();
    const std::string_view authority = url.substr(authorityBegin, authorityEnd - authorityBegin);
    const std::size_t at = authority.rfind('@');
    const std::size_t hostBegin = authorityBegin + (at == std::string_view::npos ? 0 : at + 1);
    std::size_t hostEnd = url.find(':', hostBegin);
    // A colon beyond the authority belongs to the path or query, not to a port.
    if (hostEnd == std::string_view::npos || hostEnd > authorityEnd) hostEnd = authorityEnd;

    std::string host(url.substr(hostBegin, hostEnd - hostBegin));
    for (std::size_t pos = host.find("www"); pos != std::string::npos; pos = host.find("www", pos + 7))
        host.replace(pos, 3, "staging");
    return std::string(url.substr(0, hostBegin)) + host + std::string(url.substr(hostEnd));
}

void OpenURL::openURL(std::string url) {
    const bool onStaging = staging && staging->staging;
    const std::string link = onStaging ? StagingLink(url) : url;
    engine::LogInfo("OpenURL: {}", link);
    engine::Application::OpenURL(link);
}
