/*
 * Pins down the dispatch rules of Event: listeners run in subscription order, and changes made
 * while a dispatch runs count from the next one. Recorder objects subscribe their methods, and
 * some of those methods change or invoke the event again from inside the dispatch. Each call
 * appends to a shared log, so one comparison shows both who ran and in what order. Owners derive
 * from engine::Lifetime, and further tests destroy an owner, or the event itself, and check what
 * still runs. The last groups repeat the rules for plain functions and for member functions given
 * as template arguments.
 */
#include "engine/core/event.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Event;

// Listener owner that writes "name:value" to a log it does not own. The event and extra pointers
// are set only by tests whose handlers change or invoke the event; the other handlers never read
// them.
struct Recorder : engine::Lifetime {
    std::vector<std::string>* log = nullptr;
    std::string name;
    Event<int>* event = nullptr;
    Recorder* extra = nullptr;

    Recorder(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
    void On(int v) { log->push_back(name + ":" + std::to_string(v)); }
    // A second handler with its own "-other" mark, so the log shows which of an owner's two
    // handlers ran.
    void Other(int v) { log->push_back(name + "-other:" + std::to_string(v)); }
    // Subscribes extra in the middle of a dispatch and then logs, which proves that the running
    // handler carries on after the list has changed.
    void AddExtraThenLog(int v) {
        event->AddListener(extra, &Recorder::On);
        On(v);
    }
    void RemoveExtraThenLog(int v) {
        event->RemoveListener(extra, &Recorder::On);
        On(v);
    }
    // Must name itself as the handler, because removal matches the owner and the method together.
    void RemoveSelfThenLog(int v) {
        event->RemoveListener(this, &Recorder::RemoveSelfThenLog);
        On(v);
    }
    // Starts a second dispatch from inside the first. The test on v ends the recursion: the inner
    // call passes 2, which only logs.
    void NestOnce(int v) {
        On(v);
        if (v == 1) event->Invoke(2);
    }
};

TEST(Event, RunsListenersInSubscriptionOrder) {
    std::vector<std::string> log;
    Recorder a(&log, "a"), b(&log, "b"), c(&log, "c");
    Event<int> e;
    // Subscribed as b, a, c, so that neither name order nor declaration order could give the
    // expected log.
    e.AddListener(&b, &Recorder::On);
    e.AddListener(&a, &Recorder::On);
    e.AddListener(&c, &Recorder::On);
    e.Invoke(7);
    EXPECT_EQ(log, (std::vector<std::string>{"b:7", "a:7", "c:7"}));
}

TEST(Event, AdditionDuringDispatchRunsFromTheNextDispatch) {
    std::vector<std::string> log;
    Recorder adder(&log, "adder"), extra(&log, "extra");
    Event<int> e;
    adder.event = &e;
    adder.extra = &extra;
    e.AddListener(&adder, &Recorder::AddExtraThenLog);
    e.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"adder:1"}));
    log.clear();
    // Without this the second dispatch would add extra once more and log the adder too.
    e.RemoveListener(&adder, &Recorder::AddExtraThenLog);
    e.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"extra:2"}));
}

TEST(Event, RemovalDuringDispatchCountsFromTheNextDispatch) {
    std::vector<std::string> log;
    Recorder remover(&log, "remover"), victim(&log, "victim");
    Event<int> e;
    remover.event = &e;
    remover.extra = &victim;
    e.AddListener(&remover, &Recorder::RemoveExtraThenLog);
    e.AddListener(&victim, &Recorder::On);
    e.Invoke(1);
    // The victim was removed before its turn came, yet it still runs in this dispatch.
    EXPECT_EQ(log, (std::vector<std::string>{"remover:1", "victim:1"}));
    log.clear();
    e.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"remover:2"}));
}

TEST(Event, ListenerRemovingItselfDoesNotStopLaterListeners) {
    std::vector<std::string> log;
    Recorder self(&log, "self"), later(&log, "later");
    Event<int> e;
    self.event = &e;
    e.AddListener(&self, &Recorder::RemoveSelfThenLog);
    e.AddListener(&later, &Recorder::On);
    e.Invoke(1);
    e.Invoke(2);
    // In the first dispatch self leaves the list while later is still waiting; later must be
    // neither skipped nor run twice.
    EXPECT_EQ(log, (std::vector<std::string>{"self:1", "later:1", "later:2"}));
}

TEST(Event, NestedDispatchRunsToItsEndBeforeTheOuterContinues) {
    std::vector<std::string> log;
    Recorder nester(&log, "n"), after(&log, "after");
    Event<int> e;
    nester.event = &e;
    e.AddListener(&nester, &Recorder::NestOnce);
    e.AddListener(&after, &Recorder::On);
    e.Invoke(1);
    // The inner Invoke(2) reaches both listeners before the outer dispatch gets to its second one,
    // hence after:2 comes before after:1.
    EXPECT_EQ(log, (std::vector<std::string>{"n:1", "n:2", "after:2", "after:1"}));
}

// After a nested dispatch returns, the outer one still holds the list: a change it makes copies
// the list instead of changing it under the outer walk, and dead owners the inner one met are not
// pruned until no dispatch runs over the list.
TEST(Event, NestedDispatchLeavesTheListHeldByTheOuterOne) {
    std::vector<std::string> log;
    auto doomed = std::make_unique<Recorder>(&log, "doomed");
    Recorder nester(&log, "n"), extra(&log, "extra");
    // Adds extra while the outer dispatch runs, at a point where the inner one has already
    // finished. The test on v matters: without it the inner dispatch and the later Invoke(3) would
    // add extra as well.
    struct LateAdder : engine::Lifetime {
        Recorder* log = nullptr;
        Event<int>* event = nullptr;
        Recorder* extra = nullptr;
        void On(int v) {
            if (v == 1) event->AddListener(extra, &Recorder::On);
            log->On(v);
        }
    };
    Recorder late(&log, "late");
    LateAdder adder;
    adder.log = &late;
    Event<int> e;
    adder.event = &e;
    adder.extra = &extra;
    nester.event = &e;
    e.AddListener(doomed.get(), &Recorder::On);
    e.AddListener(&nester, &Recorder::NestOnce);
    e.AddListener(&adder, &LateAdder::On);
    // The registration stays in the list with a dead owner, so both the inner and the outer
    // dispatch meet it first.
    doomed.reset();

    e.Invoke(1);
    // With 1, nester logs n:1 and invokes 2, which gives n:2 and late:2; then the outer dispatch
    // reaches adder, which adds extra and logs late:1. The new listener has no entry yet.
    EXPECT_EQ(log, (std::vector<std::string>{"n:1", "n:2", "late:2", "late:1"}));
    log.clear();
    e.Invoke(3);
    EXPECT_EQ(log, (std::vector<std::string>{"n:3", "late:3", "extra:3"}));
    EXPECT_EQ(e.ListenerCount(), 3u);  // the dead owner went once no dispatch held the list
}

TEST(Event, DuplicatesRunTwiceAndOneRemovalRemovesBoth) {
    std::vector<std::string> log;
    Recorder a(&log, "a");
    Event<int> e;
    e.AddListener(&a, &Recorder::On);
    e.AddListener(&a, &Recorder::On);
    e.Invoke(1);
    EXPECT_EQ(log.size(), 2u);
    // Removes both registrations, so the second Invoke leaves the size at 2.
    e.RemoveListener(&a, &Recorder::On);
    e.Invoke(2);
    EXPECT_EQ(log.size(), 2u);
}

TEST(Event, RemovalMatchesOwnerAndHandler) {
    std::vector<std::string> log;
    Recorder a(&log, "a"), b(&log, "b");
    Event<int> e;
    e.AddListener(&a, &Recorder::On);
    e.AddListener(&b, &Recorder::On);
    e.AddListener(&a, &Recorder::Other);
    // Two registrations differ from this one in a single respect each, b in its owner and Other in
    // its handler, and both must stay.
    e.RemoveListener(&a, &Recorder::On);
    e.Invoke(3);
    EXPECT_EQ(log, (std::vector<std::string>{"b:3", "a-other:3"}));
}

TEST(Event, DestroyedOwnerIsSkippedAndPruned) {
    std::vector<std::string> log;
    auto doomed = std::make_unique<Recorder>(&log, "doomed");
    Recorder kept(&log, "kept");
    Event<int> e;
    e.AddListener(doomed.get(), &Recorder::On);
    e.AddListener(&kept, &Recorder::On);
    doomed.reset();
    e.Invoke(4);
    EXPECT_EQ(log, (std::vector<std::string>{"kept:4"}));
    // The event was not told of the destruction; the count falls from 2 to 1 after a dispatch has
    // met the dead owner.
    EXPECT_EQ(e.ListenerCount(), 1u);
}

// The first registration is the one a dispatch reaches without going through the list: after it is
// pruned, removed or cleared, the next dispatch must run whatever is first now.
TEST(Event, DispatchFollowsTheListAfterItsFirstListenerGoes) {
    std::vector<std::string> log;
    auto doomed = std::make_unique<Recorder>(&log, "doomed");
    Recorder kept(&log, "kept"), late(&log, "late");
    Event<int> e;
    e.AddListener(doomed.get(), &Recorder::On);
    e.AddListener(&kept, &Recorder::On);
    doomed.reset();
    e.Invoke(1);  // skips and prunes the dead first listener
    e.Invoke(2);
    e.RemoveListener(&kept, &Recorder::On);
    e.Invoke(3);  // nothing left
    e.AddListener(&late, &Recorder::On);
    e.Invoke(4);
    e.RemoveAllListeners();
    e.Invoke(5);
    e.AddListener<&Recorder::Other>(&kept);
    e.Invoke(6);
    // The values 3 and 5 are absent because the list was empty at those two calls.
    EXPECT_EQ(log, (std::vector<std::string>{"kept:1", "kept:2", "late:4", "kept-other:6"}));
}

TEST(Event, CallableListenersAreRemovedBySubscriptionOrOwner) {
    std::vector<int> seen;
    // Serves purely as an owner key; its log is null, so its own handlers must not be called here.
    Recorder owner(nullptr, "o");
    Event<int> e;
    auto sub = e.AddListener([&](int v) { seen.push_back(v); });
    // A callable tied to an owner needs no subscription handle: RemoveListeners(&owner) finds it.
    e.AddListener([&](int v) { seen.push_back(v * 10); }, &owner);
    e.Invoke(1);
    e.RemoveListener(sub);
    e.Invoke(2);
    e.RemoveListeners(&owner);
    e.Invoke(3);
    // Value 1 reaches both callables (1 and 10), value 2 just the owned one (20), and value 3
    // none.
    EXPECT_EQ(seen, (std::vector<int>{1, 10, 20}));
}

TEST(Event, CopyOfAnEventHasNoListeners) {
    std::vector<std::string> log;
    Recorder a(&log, "a");
    Event<int> e;
    e.AddListener(&a, &Recorder::On);
    Event<int> copy = e;
    copy.Invoke(1);
    EXPECT_TRUE(log.empty());
}

}  // namespace

namespace {

// Global because a plain function and a captureless lambda have no owner or capture to count in.
// The test resets it first, so a repeated run starts from zero.
int g_plainHits = 0;
void PlainListener(int v) {
    g_plainHits += v;
}

TEST(Event, PlainFunctionsAndCapturelessLambdasAreBothListeners) {
    g_plainHits = 0;
    engine::Event<int> e;
    e.AddListener(&PlainListener);
    // The factor 10 separates the two listeners in the sum: 1 from the function plus 10 from the
    // lambda gives 11, and the second dispatch must add nothing.
    auto sub = e.AddListener([](int v) { g_plainHits += 10 * v; });
    e.Invoke(1);
    e.RemoveListener(&PlainListener);
    e.RemoveListener(sub);
    e.Invoke(1);
    EXPECT_EQ(g_plainHits, 11);
}

}  // namespace

namespace {

struct SelfDestroying : engine::Lifetime {
    std::unique_ptr<engine::Event<int>>* holder = nullptr;
    // Destroys the event whose dispatch is calling this method, since holder points to the
    // unique_ptr that owns it.
    void On(int) { holder->reset(); }
};

TEST(Event, ListenerThatDestroysTheEventMidDispatchIsSafe) {
    auto event = std::make_unique<engine::Event<int>>();
    SelfDestroying killer;
    killer.holder = &event;
    // Its holder stays null, so running its handler would dereference a null pointer; the dispatch
    // has to skip it.
    auto dead = std::make_unique<SelfDestroying>();
    event->AddListener(dead.get(), &SelfDestroying::On);
    dead.reset();  // a dead owner makes the dispatch want to prune afterwards
    event->AddListener(&killer, &SelfDestroying::On);
    int after = 0;
    event->AddListener([&](int) { ++after; });
    event->Invoke(1);
    EXPECT_EQ(event, nullptr);
    EXPECT_EQ(after, 1);  // the dispatch finished over its snapshot
}

}  // namespace

namespace {

// Member functions given as template arguments follow the same rules as those given as values,
// and the two spellings name the same listener.
struct BoundRecorder : engine::Lifetime {
    std::vector<std::string>* log = nullptr;
    std::string name;
    Event<int>* event = nullptr;
    BoundRecorder* extra = nullptr;

    BoundRecorder(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
    void On(int v) { log->push_back(name + ":" + std::to_string(v)); }
    // Makes both kinds of change, an addition and a removal of the running handler, in one call.
    // Neither may alter the dispatch in progress.
    void AddExtraRemoveSelfThenLog(int v) {
        event->AddListener<&BoundRecorder::On>(extra);
        event->RemoveListener<&BoundRecorder::AddExtraRemoveSelfThenLog>(this);
        On(v);
    }
};

// Inherits its handlers and constructor, so that &BoundRecorder::On can be bound to an owner of a
// derived type.
struct DerivedRecorder : BoundRecorder {
    using BoundRecorder::BoundRecorder;
};

TEST(Event, BoundMemberListenersFollowTheDispatchRules) {
    std::vector<std::string> log;
    BoundRecorder a(&log, "a"), b(&log, "b");
    auto doomed = std::make_unique<BoundRecorder>(&log, "doomed");
    Event<int> e;
    a.event = &e;
    a.extra = &b;
    e.AddListener<&BoundRecorder::AddExtraRemoveSelfThenLog>(&a);
    e.AddListener<&BoundRecorder::On>(doomed.get());
    e.AddListener(&a, &BoundRecorder::On);
    doomed.reset();
    e.Invoke(1);  // b added and a's first listener removed during the dispatch: next dispatch
    e.Invoke(2);
    // In dispatch 1 a runs twice, through its first handler and through On, and doomed is skipped.
    // Dispatch 2 runs what is left, a's On and then b, which was added at the end.
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "a:1", "a:2", "b:2"}));
    EXPECT_EQ(e.ListenerCount(), 2u);  // the dead owner was pruned
}

TEST(Event, BoundAndValueSpellingsNameTheSameListener) {
    std::vector<std::string> log;
    BoundRecorder a(&log, "a");
    Event<int> e;
    e.AddListener<&BoundRecorder::On>(&a);
    e.AddListener(&a, &BoundRecorder::On);
    e.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "a:1"}));
    e.RemoveListener(&a, &BoundRecorder::On);  // one removal removes both
    EXPECT_EQ(e.ListenerCount(), 0u);

    // From here on one registration of a stays in the list, so each later count of 1 shows that
    // removals for d leave it alone.
    e.AddListener(&a, &BoundRecorder::On);
    e.AddListener(&a, &BoundRecorder::AddExtraRemoveSelfThenLog);
    e.RemoveListener<&BoundRecorder::On>(&a);
    EXPECT_EQ(e.ListenerCount(), 1u);  // the other handler stays

    // A handler of a base class bound on a derived owner.
    DerivedRecorder d(&log, "d");
    e.AddListener<&BoundRecorder::On>(&d);
    e.RemoveListener<&BoundRecorder::On>(&d);
    EXPECT_EQ(e.ListenerCount(), 1u);
    e.AddListener<&BoundRecorder::On>(&d);
    // Removal by owner alone also finds a listener bound through the base class method.
    e.RemoveListeners(&d);
    EXPECT_EQ(e.ListenerCount(), 1u);
}

TEST(Event, BoundListenerThatDestroysTheEventMidDispatchIsSafe) {
    auto event = std::make_unique<engine::Event<int>>();
    SelfDestroying killer;
    killer.holder = &event;
    event->AddListener<&SelfDestroying::On>(&killer);
    int after = 0;
    // Subscribed after the killer, so it is still waiting when the event is destroyed, and the
    // count of 1 shows that it was reached.
    event->AddListener([&](int) { ++after; });
    event->Invoke(1);
    EXPECT_EQ(event, nullptr);
    EXPECT_EQ(after, 1);
}

}  // namespace
