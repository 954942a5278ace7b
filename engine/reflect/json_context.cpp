/*
 * Builds the location text and the failure message that JSON reads and writes report. A codec
 * pushes a path segment before descending into a value and pops it afterwards, so the segments
 * present when Fail runs name the spot that went wrong. Both contexts share one helper, which
 * renders the path at once and stores plain text, so later pops do not change a recorded message.
 */
#include "engine/reflect/json_context.h"

namespace engine {

void JsonPath::PushMember(std::string_view name) {
    segments_.push_back({Segment::Kind::Member, std::string(name)});
}

void JsonPath::PushIndex(std::size_t index) {
    segments_.push_back({Segment::Kind::Index, {}, index});
}

void JsonPath::PushKey(std::string_view key) {
    segments_.push_back({Segment::Kind::Key, std::string(key)});
}

void JsonPath::Pop() {
    if (!segments_.empty()) segments_.pop_back();
}

std::string JsonPath::ToString() const {
    std::string out;
    for (const Segment& s : segments_) {
        switch (s.kind) {
            case Segment::Kind::Member:
                // The dot only separates, so a leading member gets none: member m_map, key a,
                // member m_x gives m_map["a"].m_x.
                if (!out.empty()) out += '.';
                out += s.text;
                break;
            case Segment::Kind::Index:
                out += '[';
                out += std::to_string(s.index);
                out += ']';
                break;
            case Segment::Kind::Key:
                out += "[\"";
                out += s.text;
                out += "\"]";
                break;
        }
    }
    return out;
}

namespace {

bool RecordFailure(std::string& error, const JsonPath& path, std::string_view message) {
    // The first failure wins. An outer codec that fails again while unwinding would otherwise
    // replace the deepest path with a shorter one.
    if (!error.empty()) return false;
    std::string where = path.ToString();
    // At the root there is no path, so the message stands without a ": " prefix.
    if (where.empty()) {
        error = std::string(message);
    } else {
        error = where + ": " + std::string(message);
    }
    return false;
}

}  // namespace

bool JsonReadContext::Fail(std::string_view message) {
    return RecordFailure(error, path, message);
}

bool JsonWriteContext::Fail(std::string_view message) {
    return RecordFailure(error, path, message);
}

std::string_view JsonKindName(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_integer:
        // The parser stores 5 as unsigned and -5 as signed; messages call both an integer.
        case Json::value_t::number_unsigned:
            return "an integer";
        case Json::value_t::number_float:
            return "a number";
        case Json::value_t::binary:
            return "binary data";
        case Json::value_t::discarded:
            return "nothing";
    }
    return "an unknown value";
}

}  // namespace engine
