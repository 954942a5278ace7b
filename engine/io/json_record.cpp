#include "engine/io/json_record.h"

#include <exception>

#include "engine/io/limits.h"

namespace engine {

namespace {

// The deepest container nesting of the text, counted outside strings; stops early past the limit.
// Malformed text is left for the parser to report.
int NestingDepth(std::string_view text) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            ++depth;
            if (depth > deepest) deepest = depth;
            if (deepest > kMaxJsonDepth) return deepest;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

}  // namespace

bool TryParseJson(std::string_view text, Json& out, std::string& error) {
    if (text.size() > kMaxJsonBytes) {
        error = "JSON text of " + std::to_string(text.size()) + " bytes is over the limit of " +
                std::to_string(kMaxJsonBytes) + " bytes";
        return false;
    }
    if (NestingDepth(text) > kMaxJsonDepth) {
        error = "JSON text is nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return false;
    }
    try {
        out = Json::parse(text.begin(), text.end());
        return true;
    } catch (const Json::exception& e) {
        error = e.what();
    } catch (const std::exception& e) {
        error = std::string("JSON parse failed: ") + e.what();
    }
    return false;
}

bool TryDumpJson(const OrderedJson& value, std::string& out, std::string& error) {
    try {
        out = value.dump(-1, ' ', false, OrderedJson::error_handler_t::strict);
        return true;
    } catch (const OrderedJson::exception& e) {
        error = e.what();
    } catch (const std::exception& e) {
        error = std::string("JSON write failed: ") + e.what();
    }
    return false;
}

}  // namespace engine
