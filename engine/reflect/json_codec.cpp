#include "engine/reflect/json_codec.h"

#include <charconv>

namespace engine {

double ShortestFloatAsDouble(float value) {
    // The shortest decimal that reads back as `value` has at most 9 significant digits, so the double
    // nearest to it prints as that same decimal.
    char text[64];
    const auto written = std::to_chars(text, text + sizeof(text), value);
    double wide = static_cast<double>(value);
    std::from_chars(text, written.ptr, wide);
    return wide;
}

bool FailExpected(JsonReadContext& context, std::string_view expected, const Json& found) {
    return context.Fail("expected " + std::string(expected) + ", found " + std::string(JsonKindName(found)));
}

}  // namespace engine
