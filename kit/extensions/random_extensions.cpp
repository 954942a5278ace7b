#include "kit/extensions/random_extensions.h"

namespace Extensions {

namespace {
bool IsUpper(char c) {
    return c >= 'A' && c <= 'Z';
}
bool IsLower(char c) {
    return c >= 'a' && c <= 'z';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
}  // namespace

std::string AsUpperCamelCaseName(std::string_view name) {
    std::string out;
    out.reserve(name.size() + 4);
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        bool blank = false;
        if (i > 0) {
            const char prev = name[i - 1];
            const bool nextLower = i + 1 < name.size() && IsLower(name[i + 1]);
            if (IsDigit(c))
                blank = !IsDigit(prev);  // a run of digits opens a word
            else if (IsUpper(c))
                blank = !IsUpper(prev) || nextLower;  // a capital run stays whole, but for the
                                                      // capital that opens the next word
        }
        if (blank) out += ' ';
        out += c;
    }
    return out;
}

}  // namespace Extensions
