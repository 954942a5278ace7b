/*
 * Returns the string without its markup, or unchanged when rich text is off.
 */
#include "engine/ui/text.h"

#include "engine/ui/rich_text.h"

namespace engine {

std::string Text::PlainText() const {
    return supportRichText ? StripRichText(text) : text;
}

}  // namespace engine
