/*
 * Exercises the consent gate in front of the next scene. The popup fetches the dates of the
 * privacy and terms texts and compares them with those in the preferences; the flow then either
 * loads "Menu" or shows the agreement, where AcceptClicked stores the consent and goes on. Tests
 * prepare the preferences, the server reply and the host before MakeAgreement, then step until the
 * check has ended. Scene loads are collected in `loaded`, so a missing or doubled load shows
 * there. Three tables cover the date comparison, failed checks and late answers.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/date_text.h"
#include "engine/io/preferences.h"
#include "tests/publisher/legal/legal_fixture.h"

namespace {

using engine::LogLevel;
using engine::Preferences;
using legal_test::DatesBody;
using legal_test::LegalTest;

using AgreementGate = LegalTest;

struct Dates {
    int privacy;
    int terms;
};

struct DateCase {
    const char* name;
    // Empty means that no dates are written before the run. Missing dates read as 0, so any
    // positive remote date is newer.
    std::optional<Dates> stored;
    Dates web;
    bool prompts;
    Dates storedAfter;  // after accepting the prompt, or as kept without one
};

class DateTable : public LegalTest, public ::testing::WithParamInterface<DateCase> {};

TEST_P(DateTable, NewerRemoteDatesPromptAndAcceptingStoresThem) {
    const DateCase& c = GetParam();
    // Every row starts with consent given, so a 0 after the check can have come only from the
    // re-prompt.
    Preferences::SetInt("AgreementAccepted", 1);
    if (c.stored) {
        Preferences::SetInt("PrivacyUpdate", c.stored->privacy);
        Preferences::SetInt("TermsUpdate", c.stored->terms);
    }
    server.Serve(legal_test::kDatesPath, 200, DatesBody(c.web.privacy, c.web.terms));
    MakeAgreement();
    EXPECT_TRUE(cover->ActiveSelf()) << "the controller shows the cover while the check runs";
    StepUntilCheckEnded();

    if (c.prompts) {
        EXPECT_TRUE(Logged(LogLevel::Info, "reprompting because there is something new"));
        // The re-prompt withdraws the stored consent at once, before the player answers. A player
        // who quits at this point is therefore not taken as having accepted the new texts.
        EXPECT_EQ(Preferences::GetInt("AgreementAccepted"), 0);
        EXPECT_FALSE(cover->ActiveSelf());
        EXPECT_TRUE(loaded.empty());
        manager->AcceptClicked();
        world.StepFrames(2);
        EXPECT_EQ(Preferences::GetInt("AgreementAccepted"), 1);
    } else {
        EXPECT_TRUE(Logged(LogLevel::Info, "PP and TOU up to date on device"));
    }
    EXPECT_EQ(loaded, std::vector<std::string>{"Menu"});
    // Remote dates replace the stored ones when they are newer. With 100 and 200 stored, a reply
    // of 50 and 150 leaves both unchanged and does not prompt, while one newer date, as in 150 and
    // 200, is enough to prompt.
    EXPECT_EQ(Preferences::GetInt("PrivacyUpdate"), c.storedAfter.privacy);
    EXPECT_EQ(Preferences::GetInt("TermsUpdate"), c.storedAfter.terms);
    EXPECT_TRUE(Logged(LogLevel::Info, "web " + engine::LongDateText(c.web.privacy)));
    EXPECT_TRUE(
        Logged(LogLevel::Info, "last cached " + engine::LongDateText(c.stored ? c.stored->terms : 0)));
}

const DateCase kDateCases[] = {
    {"FirstRun", std::nullopt, {100, 200}, true, {100, 200}},
    {"NewerTerms", Dates{100, 200}, {100, 300}, true, {100, 300}},
    {"NewerPrivacy", Dates{100, 200}, {150, 200}, true, {150, 200}},
    {"OlderRemoteDates", Dates{100, 200}, {50, 150}, false, {100, 200}},
    {"EqualDates", Dates{100, 200}, {100, 200}, false, {100, 200}},
};
// The suffix function names each case after its `name` field. GoogleTest needs these names to be
// unique within a table and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(StoredAndRemote, DateTable, ::testing::ValuesIn(kDateCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(AgreementGate, UpToDateLogsTheStartOfTheStoredPages) {
    Preferences::SetInt("AgreementAccepted", 1);
    Preferences::SetString("PrivacyHTML", "<html>privacy");
    Preferences::SetString("TermsHTML", "ab");
    // No dates are stored, so they read as 0. Equal dates are not newer, and the check ends as up
    // to date.
    server.Serve(legal_test::kDatesPath, 200, DatesBody(0, 0));
    server.Hang(legal_test::kPagePath);  // the stored pages stay as they are
    MakeAgreement();
    StepUntilCheckEnded();
    EXPECT_TRUE(Logged(LogLevel::Info, "PrivacyHTML: <htm"));
    // The search is for contained text, so the line above would also match a longer excerpt. This
    // one proves that the log stops after four characters; a shorter page such as "ab" is logged
    // whole.
    EXPECT_FALSE(Logged(LogLevel::Info, "PrivacyHTML: <html"));
    EXPECT_TRUE(Logged(LogLevel::Info, "TermsHTML: ab"));
}

// A failed check keeps the stored consent: an accepted player goes on at once, anyone else sees the
// agreement (the cover that the controller showed in the creation frame, after OrvPopup, is hidden
// again).
enum class Fault { NotFound, Refused, Malformed, Hung, ForeignHost };

struct FaultCase {
    const char* name;
    Fault fault;
    int consent;
    const char* logged;
    // The default body breaks off inside the object and cannot be parsed. Two rows replace it with
    // well-formed JSON that holds an unusable value.
    const char* body = "{\"legal\": {\"privacyUpdate\": ";  // for Malformed
};

class FailedCheck : public LegalTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(FailedCheck, KeepsTheStoredConsent) {
    const FaultCase& c = GetParam();
    Preferences::SetInt("AgreementAccepted", c.consent);
    // Each fault is arranged before MakeAgreement, which starts the check.
    switch (c.fault) {
        case Fault::NotFound:
            break;  // the dates path has no reply
        case Fault::Refused:
            SetHost(server.RefusedUrl("/"));
            break;
        case Fault::Malformed:
            server.Serve(legal_test::kDatesPath, 200, c.body);
            break;
        case Fault::Hung:
            server.Hang(legal_test::kDatesPath);
            // The short limit ends the hung request after 0.2 s, so the step loop does not have to
            // wait for a long timeout.
            SetHost(server.Url("/"), 0.2f);
            break;
        case Fault::ForeignHost:
            SetHost("http://legal.example.test/");
            break;
    }
    MakeAgreement();
    EXPECT_TRUE(cover->ActiveSelf());
    StepUntilCheckEnded();
    // The faults report at different log levels, so the text is accepted from either.
    EXPECT_TRUE(Logged(LogLevel::Info, c.logged) || Logged(LogLevel::Error, c.logged));
    EXPECT_TRUE(popup->UseCached());
    // The outcome depends on the stored consent alone, whatever the fault: 1 loads the next scene
    // without asking, 0 loads nothing and uncovers the agreement.
    if (c.consent == 1) {
        EXPECT_EQ(loaded, std::vector<std::string>{"Menu"});
    } else {
        EXPECT_TRUE(loaded.empty());
        EXPECT_FALSE(cover->ActiveSelf());
    }
    if (c.fault == Fault::Malformed) {
        EXPECT_TRUE(Logged(LogLevel::Info, "getMobileTimeConfig encountered an error."));
    }
    // Plain http is accepted for a loopback address only, so this host is refused and the test
    // server sees no request.
    if (c.fault == Fault::ForeignHost) {
        EXPECT_TRUE(Logged(LogLevel::Error, "neither https nor http on a loopback address"));
        EXPECT_TRUE(server.Requests().empty());
    }
}

// Most faults appear once with consent and once without. In DateOutOfRange, 4294967296 is 2 to the
// power of 32: it does not fit a 32-bit int, and cutting it down would give 0, which looks like a
// valid old date. It has to be reported as an error instead.
const FaultCase kFaultCases[] = {
    {"NotFoundAccepted", Fault::NotFound, 1, "ERROR: HTTP 404"},
    {"NotFoundNotAccepted", Fault::NotFound, 0, "ERROR: HTTP 404"},
    {"RefusedAccepted", Fault::Refused, 1, "ERROR: "},
    {"RefusedNotAccepted", Fault::Refused, 0, "ERROR: "},
    {"MalformedAccepted", Fault::Malformed, 1, "LegalClass exception: "},
    {"MalformedNotAccepted", Fault::Malformed, 0, "LegalClass exception: "},
    {"DateOutOfRange", Fault::Malformed, 0,
     "LegalClass exception: ", R"({"legal": {"privacyUpdate": 4294967296}})"},
    {"LegalNotAnObject", Fault::Malformed, 1, "LegalClass exception: ", R"({"legal": "2024-01-01"})"},
    {"HungAccepted", Fault::Hung, 1, "ERROR: Request timeout"},
    {"HungNotAccepted", Fault::Hung, 0, "ERROR: Request timeout"},
    {"ForeignHostAccepted", Fault::ForeignHost, 1, "ERROR: "},
    {"ForeignHostNotAccepted", Fault::ForeignHost, 0, "ERROR: "},
};
INSTANTIATE_TEST_SUITE_P(Faults, FailedCheck, ::testing::ValuesIn(kFaultCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// Accepting while a slow check runs loads the next scene once; the late answer loads nothing more,
// and a late re-prompt still clears the consent for the next run.
struct LateCase {
    const char* name;
    Dates web;
    // The consent expected once the late answer has arrived, although the player accepted before
    // it.
    int consentAfter;
};

class LateCheck : public LegalTest, public ::testing::WithParamInterface<LateCase> {};

TEST_P(LateCheck, AfterAcceptLoadsNoSecondScene) {
    const LateCase& c = GetParam();
    Preferences::SetInt("AgreementAccepted", 1);
    Preferences::SetInt("PrivacyUpdate", 100);
    Preferences::SetInt("TermsUpdate", 200);
    // The delay keeps the answer outstanding while the world takes one step and the player
    // accepts.
    server.ServeAfterDelay(legal_test::kDatesPath, 0.3, 200, DatesBody(c.web.privacy, c.web.terms));
    MakeAgreement();
    world.Step();
    manager->AcceptClicked();
    StepUntilCheckEnded();
    // Extra frames give a second scene load, if one had been started by the late answer, time to
    // show up in `loaded`.
    world.StepFrames(3);
    EXPECT_EQ(loaded, std::vector<std::string>{"Menu"});
    // With newer terms the late answer overrides the acceptance just stored: the player stays in
    // "Menu" but is asked again at the next run. With equal dates the consent stays at 1.
    EXPECT_EQ(Preferences::GetInt("AgreementAccepted"), c.consentAfter);
    EXPECT_FALSE(Logged(LogLevel::Error, "You need to assign a LoadingScreen"));
}

const LateCase kLateCases[] = {
    {"AnswersUpToDate", {100, 200}, 1},
    {"AnswersNewerTerms", {100, 300}, 0},
};
INSTANTIATE_TEST_SUITE_P(SlowCheck, LateCheck, ::testing::ValuesIn(kLateCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(AgreementGate, PopupPersistsAndASecondOneDestroysItself) {
    server.Serve(legal_test::kDatesPath, 200, DatesBody(100, 200));
    MakeAgreement();
    OrvPopup* first = popup;
    EXPECT_EQ(first->GetSceneObject().SceneId(), engine::World::kPersistentScene);
    // This object is active from the start, so the second popup meets the first one while it is
    // being added and its object is already being destroyed on the next line.
    engine::SceneObject& again = world.CreateObject("Popup again");
    again.AddComponent<OrvPopup>();
    EXPECT_TRUE(again.IsDestroying());
    EXPECT_TRUE(Logged(LogLevel::Warning, "an instance already lives"));
    StepUntilCheckEnded();
    // One request shows that the second popup did not start a check of its own.
    EXPECT_EQ(server.RequestCount(legal_test::kDatesPath), 1u);
    EXPECT_EQ(world.FindObjectsOfType<OrvPopup>(true), std::vector<OrvPopup*>{first});
    EXPECT_EQ(OrvPopup::Instance(), first);
    EXPECT_FALSE(Logged(LogLevel::Error, "More than one instance"));
}

// Builds the popup by hand without assigning a cover. The error is logged, but the check still
// runs, fails with 404 and falls back on the stored consent, which loads the scene.
TEST_F(AgreementGate, MissingCoverIsReportedAndTheFlowGoesOn) {
    Preferences::SetInt("AgreementAccepted", 1);
    engine::SceneObject& o = world.CreateObject("Popup", nullptr, false);
    OrvPopup& bare = o.AddComponent<OrvPopup>();
    bare.nextSceneName = "Menu";
    o.SetActive(true);
    world.CreateObject("Manager").AddComponent<OrvPopupAgreementManager>();
    EXPECT_TRUE(Logged(LogLevel::Error, "You need to assign a LoadingScreen"));
    StepUntilCheckEnded();  // the dates path answers 404
    EXPECT_EQ(loaded, std::vector<std::string>{"Menu"});
}

TEST_F(AgreementGate, DebugDataClearsTheConsentAtEachStart) {
    Preferences::SetInt("AgreementAccepted", 1);
    engine::SceneObject& o = world.CreateObject("Manager", nullptr, false);
    // Set while the object is inactive, because the flag has to be in place when the manager
    // starts.
    o.AddComponent<OrvPopupAgreementManager>().debugData = true;
    o.SetActive(true);
    // The default of 5 tells a stored 0 from a missing key: the consent has been overwritten, not
    // deleted.
    EXPECT_EQ(Preferences::GetInt("AgreementAccepted", 5), 0);
}

}  // namespace
