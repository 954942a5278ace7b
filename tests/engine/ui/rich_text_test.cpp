/*
 * Checks how rich text markup is reduced to the characters a reader sees. A table of inputs runs
 * through StripRichText, and a separate test covers Text::PlainText, whose result depends on
 * supportRichText.
 */
#include "engine/ui/rich_text.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/text.h"

namespace {

struct Markup {
    const char* text;
    const char* plain;
};

class StripRichTextCases : public ::testing::TestWithParam<Markup> {};

TEST_P(StripRichTextCases, LeavesWhatAReaderSees) {
    EXPECT_EQ(engine::StripRichText(GetParam().text), GetParam().plain);
}

// The rows after the plain comparison are near misses that must survive unchanged: an unknown tag,
// a b tag with a value, a size tag without one and a tag that is never closed. In the quad row the
// tag goes but the spaces on both sides stay, hence two in a row.
INSTANTIATE_TEST_SUITE_P(Cases, StripRichTextCases,
                         ::testing::Values(Markup{"X<size=40>3</size>", "X3"},
                                           Markup{"<b>Bold</b> and <i>slanted</i>", "Bold and slanted"},
                                           Markup{"<color=#FF8800ff>Hot</color>", "Hot"},
                                           Markup{"<color=red>Hot</color>", "Hot"},
                                           Markup{"a <quad material=1 size=20/> b", "a  b"},
                                           Markup{"2 < 3 and 5 > 4", "2 < 3 and 5 > 4"},
                                           Markup{"<unknown>kept</unknown>", "<unknown>kept</unknown>"},
                                           Markup{"<b=1>x", "<b=1>x"}, Markup{"<size>x", "<size>x"},
                                           Markup{"unclosed <b", "unclosed <b"}, Markup{"", ""}));

TEST(TextTest, PlainTextStripsMarkupOnlyWhenRichTextIsOn) {
    engine::Text label;
    label.text = "<b>X</b>1";
    EXPECT_EQ(label.PlainText(), "X1");
    label.supportRichText = false;
    EXPECT_EQ(label.PlainText(), "<b>X</b>1");
}

}  // namespace
