/*
 * Checks which of three sources supplies the popup's two legal texts: the built-in files, the copy
 * stored in Preferences, or the page just fetched. Each test arranges the server and the
 * preferences before building the scene, then compares the popup's fields with what is stored.
 * Fetches finish some frames later, so the tests wait for their log lines before looking.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/io/preferences.h"
#include "engine/net/http.h"
#include "tests/publisher/legal/legal_fixture.h"

namespace {

using engine::LogLevel;
using engine::Preferences;
using legal_test::LegalTest;

using LegalPageCache = LegalTest;

TEST_F(LegalPageCache, BuiltInTextsAreTheStartingPages) {
    // With no answer from the page, the texts seen below can only be the ones the popup started
    // with.
    server.Hang(legal_test::kPagePath);
    MakeAgreement();
    EXPECT_EQ(popup->privacyHTML, legal_test::kBuiltInPrivacy);
    EXPECT_EQ(popup->termsHTML, legal_test::kBuiltInTerms);
    EXPECT_FALSE(Logged(LogLevel::Info, "loaded privacy from playerprefs"));
}

TEST_F(LegalPageCache, AFetchedPageIsStoredAndWinsOverTheBuiltInTextNextTime) {
    server.Serve(legal_test::kPagePath, 200, "<p>fetched</p>");
    MakeAgreement();
    // The two fetches finish separately, so waiting for one message could leave the other text
    // still unreplaced.
    StepUntil(
        [this] {
            return Logged(LogLevel::Info, "cached new privacy ") &&
                   Logged(LogLevel::Info, "cached new terms ");
        },
        "both page fetches");
    EXPECT_EQ(popup->privacyHTML, "<p>fetched</p>");
    EXPECT_EQ(popup->termsHTML, "<p>fetched</p>");
    EXPECT_EQ(Preferences::GetString("PrivacyHTML"), "<p>fetched</p>");
    EXPECT_EQ(Preferences::GetString("TermsHTML"), "<p>fetched</p>");
    // The fragment is not sent: both fetches ask for the one document.
    EXPECT_EQ(server.RequestCount(legal_test::kPagePath), 2u);

    // The next agreement scene starts from the stored copy.
    world.DestroyImmediate(&popup->GetSceneObject());
    // The page is held back in the second round so that the fetched text can only come from
    // Preferences.
    server.Hang(legal_test::kPagePath);
    // Drops the first round's messages, so the "loaded" lines checked below belong to the new
    // popup.
    world.Logs().Clear();
    MakeAgreement();
    EXPECT_EQ(popup->privacyHTML, "<p>fetched</p>");
    EXPECT_EQ(popup->termsHTML, "<p>fetched</p>");
    EXPECT_TRUE(Logged(LogLevel::Info, "loaded privacy from playerprefs "));
    EXPECT_TRUE(Logged(LogLevel::Info, "loaded terms from playerprefs "));
}

struct FailedFetch {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    int status;  // 0: a refused connection
    const char* body;
    const char* logged;
};

class FailedPageFetch : public LegalTest, public ::testing::WithParamInterface<FailedFetch> {};

// A failed fetch or an error page keeps the old text, otherwise an error page would become the
// offline legal text.
TEST_P(FailedPageFetch, KeepsTheOldText) {
    const FailedFetch& c = GetParam();
    // Differs from the built-in text, so falling back to the file would be noticed as well as
    // storing the error page.
    Preferences::SetString("PrivacyHTML", "<p>old privacy</p>");
    Preferences::SetString("TermsHTML", "<p>old terms</p>");
    if (c.status == 0)
        SetHost(server.RefusedUrl("/"));
    else
        server.Serve(legal_test::kPagePath, c.status, c.body);
    MakeAgreement();
    // Two errors are needed, one for each fetch. In the NotFound row both must contain "answered
    // status 404".
    StepUntil([this, &c] { return world.Logs().CountContaining(LogLevel::Error, c.logged) >= 2; },
              "both page fetches to fail");
    // Gives a late write two more frames to show itself before the old texts are compared.
    world.StepFrames(2);
    EXPECT_EQ(popup->privacyHTML, "<p>old privacy</p>");
    EXPECT_EQ(popup->termsHTML, "<p>old terms</p>");
    EXPECT_EQ(Preferences::GetString("PrivacyHTML"), "<p>old privacy</p>");
    EXPECT_EQ(Preferences::GetString("TermsHTML"), "<p>old terms</p>");
    EXPECT_FALSE(Logged(LogLevel::Info, "cached new"));
}

// The EmptyBody row shows that status 200 is not enough: a page of 0 bytes must not replace the
// stored text either.
const FailedFetch kFailedFetches[] = {
    {"NotFound", 404, "<h1>Not Found</h1>", "answered status 404"},
    {"ServerError", 500, "<h1>Internal Server Error</h1>", "answered status 500"},
    {"EmptyBody", 200, "", "answered status 200 with 0 bytes"},
    {"Refused", 0, "", "Cannot connect to destination host"},
};
INSTANTIATE_TEST_SUITE_P(Faults, FailedPageFetch, ::testing::ValuesIn(kFailedFetches),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
