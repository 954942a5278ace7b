#include "engine/io/json_record.h"

#include <exception>

#include "engine/io/limits.h"

namespace engine {

namespace {

// Thrown by the parser callback to stop at the first container past the depth limit.
struct TooDeep {};

}  // namespace

bool TryParseJson(std::string_view text, Json& out, std::string& error) {
    if (text.size() > kMaxJsonBytes) {
        error = "JSON text of " + std::to_string(text.size()) + " bytes is over the limit of " +
                std::to_string(kMaxJsonBytes) + " bytes";
        return false;
    }
    // The depth limit is counted by the parser itself as it opens containers (the callback's depth
    // is the number of containers around the one that opens), in the same pass that builds the value.
    const Json::parser_callback_t limitDepth = [](int depth, Json::parse_event_t event, Json&) {
        if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
            depth >= kMaxJsonDepth)
            throw TooDeep{};
        return true;
    };
    try {
        out = Json::parse(text.begin(), text.end(), limitDepth);
        return true;
    } catch (const TooDeep&) {
        error = "JSON text is nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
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
