#pragma once
// `Text`: a graphic that shows a string. With `supportRichText` the string may carry markup
// (see rich_text.h); `PlainText` is what a reader sees.

#include <string>

#include "engine/ui/graphic.h"

namespace engine {

class Text : public Graphic {
  public:
    std::string text;
    int fontSize = 14;
    bool supportRichText = true;

    void SetText(std::string value) { text = std::move(value); }
    std::string PlainText() const;

    static void Reflect(TypeBuilder<Text>& t) {
        t.Field("text", &Text::text)
            .Field("fontSize", &Text::fontSize)
            .Field("supportRichText", &Text::supportRichText)
            .Method("SetText", &Text::SetText);
    }
};

}  // namespace engine
