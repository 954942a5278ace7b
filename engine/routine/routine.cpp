/*
 * Runs coroutines step by step against a frame clock. Start moves the coroutine into a shared
 * state, lists it and runs it to its first wait; a co_await that has to wait records what it waits
 * for in that state, and the two resume passes later continue the listed routines whose waits are
 * over. Nested coroutines share one state through its stack, where the top one runs and hands
 * control to the one below when it finishes. Stopping only clears a flag, so entries stay listed
 * until Compact or Clear removes them.
 */
#include "engine/routine/routine.h"

#include <algorithm>
#include <exception>
#include <iterator>

#include "engine/core/log.h"
#include "engine/core/world_context.h"

namespace engine {

namespace detail {

namespace {
// Waits and scheduler passes draw from this one counter, so comparing two numbers tells which
// began first.
std::uint64_t g_waitSerial = 0;
}

std::uint64_t NextWaitSerial() {
    return ++g_waitSerial;
}
std::int64_t CurrentFrame() {
    return WorldContext::Current() ? WorldContext::Current()->GetClock().frameCount : 0;
}
double CurrentTime() {
    return WorldContext::Current() ? WorldContext::Current()->GetClock().time : 0.0;
}
double CurrentRealtime() {
    return WorldContext::Current() ? WorldContext::Current()->GetClock().realtimeSinceStartup : 0.0;
}

ChosenAwaiter MakeChosen(WaitChoice choice) {
    ChosenAwaiter a;
    switch (choice.kind) {
        case WaitChoice::Kind::Now:
            // A ready awaiter never suspends, so the routine carries on without recording a wait.
            a.wait.ready = true;
            break;
        case WaitChoice::Kind::NextFrame:
            a.wait = MakeTimed(WaitKind::NextFrame);
            break;
        case WaitChoice::Kind::EndOfFramePoll:
            a.wait = MakeTimed(WaitKind::EndOfFramePoll);
            a.wait.wait.endOfFramePoll = std::move(choice.poll);
            break;
        case WaitChoice::Kind::End:
            a.end = true;
            break;
    }
    return a;
}

}  // namespace detail

// ---- RoutineState ----------------------------------------------------------------------------

RoutineState::RoutineState(Routine::Handle root, RoutineHost* host, std::string name)
    : host_(host), name_(std::move(name)) {
    // Must be set before the first resume: the awaiters and the final suspension find the state
    // through the promise.
    root.promise().state = this;
    stack_.push_back(root);
}

RoutineState::~RoutineState() {
    // Every frame on the stack is suspended; destroy the innermost first.
    while (!stack_.empty()) {
        stack_.back().destroy();
        stack_.pop_back();
    }
}

void RoutineState::Resume() {
    // The running check keeps a routine from being resumed from inside its own body.
    if (done_ || stack_.empty() || running_) return;
    // The body may drop the last outside reference to this state, and the members are still used
    // after it returns.
    auto keepAlive = shared_from_this();
    running_ = true;
    // Cleared before the body runs, because its next co_await stores a new wait here.
    wait_ = Wait{};
    stack_.back().resume();
    running_ = false;
    // Carries out an End that was requested while the body was running and its frames could not be
    // destroyed.
    if (endRequested_) End();
}

void RoutineState::End() {
    if (done_) return;
    if (running_) {
        endRequested_ = true;  // the frames go once the routine has suspended
        return;
    }
    endRequested_ = false;
    // Set before any frame is destroyed, so a destructor that calls End or Resume on this routine
    // returns at once.
    done_ = true;
    scheduled_ = false;
    wait_ = Wait{};
    // Destroying a frame runs the destructors of its locals: take each off the stack first.
    while (!stack_.empty()) {
        std::coroutine_handle<> top = stack_.back();
        stack_.pop_back();
        top.destroy();
    }
}

void RoutineState::BeginWait(Wait w) {
    // The frame and serial are taken at the suspension itself; Due compares the frame with the
    // clock and the serial with the number of the pass.
    w.frame = detail::CurrentFrame();
    w.serial = detail::NextWaitSerial();
    wait_ = std::move(w);
}

// Called from the final suspension of the top coroutine, which then transfers control to the
// returned handle. With a root and one child stacked, the child is destroyed and the root
// continues; when the root finishes, the no-op handle returns control to Resume.
std::coroutine_handle<> RoutineState::PopFinished() {
    std::coroutine_handle<> finished = stack_.back();
    stack_.pop_back();
    finished.destroy();  // suspended at its final point, so it may go now
    // An error in a nested routine is not rethrown in its parent: the whole stack is dropped and
    // the routine counts as done.
    if (failed_) {
        while (!stack_.empty()) {
            stack_.back().destroy();
            stack_.pop_back();
        }
    }
    if (stack_.empty()) {
        done_ = true;
        scheduled_ = false;
        return std::noop_coroutine();
    }
    return stack_.back();  // the parent continues at once
}

void RoutineState::Fail(const std::string& what) {
    failed_ = true;
    LogError("Routine '{}' ended with an error: {}", name_, what);
}

void Routine::promise_type::unhandled_exception() {
    std::string what = "unknown exception";
    try {
        // Rethrows the exception being handled, so that its type can be told apart. Fail only
        // marks the state; the final suspension that follows does the clean-up.
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    if (state) state->Fail(what);
}

// ---- RoutineScheduler ------------------------------------------------------------------------

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

RoutineHandle RoutineScheduler::Start(RoutineHost& host, Routine routine, std::string name) {
    if (!routine.Valid()) return {};
    // On refusal the parameter still owns the coroutine and destroys it on return.
    if (!host.RoutineHostActive()) {
        LogError("Routine '{}' couldn't be started because the object '{}' is inactive", name,
                 host.RoutineHostName());
        return {};
    }
    auto state = std::make_shared<RoutineState>(routine.Release(), &host, std::move(name));
    Schedule(state);
    // Listing the routine and telling the host come before the first step, so the body can already
    // be stopped while it runs that step.
    host.RoutineStarted(state);
    state->Resume();
    return RoutineHandle(state);
}

void RoutineScheduler::Restart(RoutineHost& host, const RoutineHandle& handle) {
    const auto& state = handle.State();
    // Only a stopped, unfinished routine can be restarted; otherwise the call does nothing.
    if (!state || state->IsDone() || state->IsScheduled()) return;
    if (!host.RoutineHostActive()) {
        LogError("Routine '{}' couldn't be started because the object '{}' is inactive", state->Name(),
                 host.RoutineHostName());
        return;
    }
    state->host_ = Ref<RoutineHost>(&host);
    Schedule(state);
    host.RoutineStarted(state);
    if (state->wait_.kind == WaitKind::EndOfFramePoll && state->wait_.endOfFramePoll) {
        // A wait polled at the end of frame is asked first; it goes on waiting unless it answers.
        const EndOfFrameAnswer answer = state->wait_.endOfFramePoll();
        if (answer == EndOfFrameAnswer::KeepWaiting) return;
        if (answer == EndOfFrameAnswer::End) {
            state->End();
            return;
        }
    }
    // Any other wait is abandoned: a routine stopped 2 seconds into a 5 second wait continues now,
    // without the remaining 3.
    state->Resume();
}

void RoutineScheduler::Stop(const std::shared_ptr<RoutineState>& state) {
    // The frames stay suspended as they are, which is what lets Restart continue them.
    if (state) state->scheduled_ = false;
}

void RoutineScheduler::Schedule(const std::shared_ptr<RoutineState>& s) {
    s->scheduled_ = true;
    // A routine stopped and restarted before the next Compact is still in the list, and a second
    // entry would have it visited twice in a pass.
    for (const auto& a : active_)
        if (a == s) return;
    active_.push_back(s);
}

bool RoutineScheduler::Due(const RoutineState& s, std::uint64_t passSerial) const {
    if (!s.scheduled_ || s.done_ || s.running_) return false;
    const RoutineState::Wait& w = s.wait_;
    if (w.serial > passSerial) return false;  // the wait began during this pass
    const Clock& c = *clock_;
    constexpr double kTimeSlack = 1e-6;
    switch (w.kind) {
        case WaitKind::None:
        case WaitKind::NextFrame:
            // A wait that began in frame 10 is due from frame 11 on.
            return c.frameCount > w.frame;
        case WaitKind::Seconds:
            // The slack absorbs rounding: a wait until 2.0 is over at time 1.9999995. Even a wait
            // of zero seconds takes until the next frame.
            return c.frameCount > w.frame && c.time + kTimeSlack >= w.until;
        case WaitKind::SecondsRealtime:
            return c.frameCount > w.frame && c.realtimeSinceStartup + kTimeSlack >= w.until;
        case WaitKind::EndOfFrame:
        case WaitKind::EndOfFramePoll:
            // These belong to ResumeEndOfFrame.
            return false;
        case WaitKind::Poll:
            // The frame is compared first, so the condition is not asked again in the frame where
            // the co_await already asked it.
            return c.frameCount > w.frame && !(w.keepWaiting && w.keepWaiting());
        case WaitKind::OtherRoutine:
            // No frame condition here: a routine listed after the one it awaits can continue in
            // the same pass in which that one finishes.
            return !w.other || w.other->IsDone();
    }
    return false;
}

void RoutineScheduler::ResumeWaits() {
    const std::uint64_t pass = detail::NextWaitSerial();
    // Routines started during the pass are appended beyond this count and have already taken their
    // first step. The loop also checks the current size, since a body may cause the list to be
    // cleared.
    const std::size_t count = active_.size();
    for (std::size_t i = 0; i < count && i < active_.size(); ++i) {
        // A copy, not a reference: a body that starts routines can make the list reallocate.
        std::shared_ptr<RoutineState> s = active_[i];
        if (!s->scheduled_ || s->done_) continue;
        RoutineHost* host = s->host_.Get();
        if (!host || !host->RoutineHostActive()) {
            s->scheduled_ = false;  // host gone or inactive: the routine ends for good
            continue;
        }
        if (host->RoutineHostDestroying()) continue;  // goes at the end of this frame
        if (Due(*s, pass)) s->Resume();
    }
    Compact();
}

void RoutineScheduler::ResumeEndOfFrame() {
    const std::uint64_t pass = detail::NextWaitSerial();
    const std::size_t count = active_.size();
    for (std::size_t i = 0; i < count && i < active_.size(); ++i) {
        std::shared_ptr<RoutineState> s = active_[i];
        if (!s->scheduled_ || s->done_ || s->running_) continue;
        const WaitKind kind = s->wait_.kind;
        // Frames are not compared, so a wait begun earlier in this frame ends now, while one begun
        // during this pass is left for the next.
        if ((kind != WaitKind::EndOfFrame && kind != WaitKind::EndOfFramePoll) || s->wait_.serial > pass)
            continue;
        RoutineHost* host = s->host_.Get();
        if (!host || !host->RoutineHostActive()) {
            s->scheduled_ = false;
            continue;
        }
        if (kind == WaitKind::EndOfFramePoll) {
            // Without a poll function the routine simply resumes.
            const EndOfFrameAnswer answer =
                s->wait_.endOfFramePoll ? s->wait_.endOfFramePoll() : EndOfFrameAnswer::Resume;
            if (answer == EndOfFrameAnswer::KeepWaiting) continue;
            if (answer == EndOfFrameAnswer::End) {
                s->End();
                continue;
            }
        }
        s->Resume();
    }
    Compact();
}

void RoutineScheduler::Compact() {
    // Routines that leave the list may be destroyed with it, and destroying a frame runs the
    // destructors of its locals, which may start routines: take them out first, drop them after.
    auto gone = [](const std::shared_ptr<RoutineState>& s) { return !s->scheduled_ || s->done_; };
    if (std::none_of(active_.begin(), active_.end(), gone)) return;
    std::vector<std::shared_ptr<RoutineState>> leaving;
    // The stable partition keeps the remaining routines in the order they were started.
    auto keepEnd =
        std::stable_partition(active_.begin(), active_.end(), [&](const auto& s) { return !gone(s); });
    leaving.assign(std::make_move_iterator(keepEnd), std::make_move_iterator(active_.end()));
    active_.erase(keepEnd, active_.end());
    // The list is complete again before these references go. A stopped routine that a handle still
    // holds survives this and can be restarted.
    leaving.clear();
}

void RoutineScheduler::Clear() {
    // Move the list out first: destroying frames can run destructors that start or stop routines.
    auto old = std::move(active_);
    active_.clear();
    // A handle held elsewhere keeps its state alive, so the flag must show that the routine no
    // longer runs.
    for (auto& s : old) s->scheduled_ = false;
    old.clear();
}

std::size_t RoutineScheduler::ActiveCount() const {
    std::size_t n = 0;
    // Stopped entries may still be listed, so the size of the list would count too many.
    for (const auto& s : active_)
        if (s->scheduled_ && !s->done_) ++n;
    return n;
}

}  // namespace engine
