#pragma once
// Where graph and tree assets come from: the hook, one per world, through which the asset database
// hands the JSON text of an asset by its path. Until a source is set, no asset can be found by path
// (code and tests give the text or a loaded asset directly). With no world both calls do nothing
// (an error is logged once).
//
//     engine::SetScriptSource([&db](std::string_view path, std::string& text, std::string& error) {
//         return db.TryReadText(path, text, error);
//     });

#include <functional>
#include <string>
#include <string_view>

namespace engine {

using ScriptSource = std::function<bool(std::string_view path, std::string& text, std::string& error)>;

// Replaces the source (an empty function removes it).
void SetScriptSource(ScriptSource source);

// The text of the asset at `path`; false with the reason when there is no source or it failed.
bool TryReadScriptText(std::string_view path, std::string& text, std::string& error);

}  // namespace engine
