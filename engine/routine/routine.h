#pragma once
// Frame-stepped routines as C++20 coroutines.
//
//   engine::Routine Fade() {
//       co_await engine::WaitForSecondsRealtime(0.5f);
//       while (!done) co_await engine::NextFrame();
//       co_await operation;       // anything with IsDone(): web request, scene load, bundle load
//       co_await OtherRoutine();  // a nested routine runs to its end as part of this one
//       co_await handle;          // another started routine, until it finishes
//       co_await waitObject;      // anything with keepWaiting(), polled at the yield, then once a frame
//       co_await chooser;         // anything with ChooseWait(mark): picks its wait from the routine's mark
//       co_await engine::EndRoutine();  // ends the routine here, as if it had returned
//   }
//   RoutineHandle h = component.StartRoutine(Fade());  // runs synchronously to the first wait
//
// A started routine is a `RoutineState` with identity: nested routines run on its stack, stopping
// it keeps it where it is, and starting it again resumes it at once from there. The world's
// `RoutineScheduler` resumes waits in the routine phase (and end-of-frame waits at the end of
// the frame).

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/lifetime.h"

namespace engine {

class Clock;
class Routine;
class RoutineHandle;
class RoutineState;

// What hosts routines (a component): the scheduler asks it whether its routines may run.
class RoutineHost {
  public:
    virtual ~RoutineHost() = default;
    // The host's object is active in the hierarchy (routines end for good when it is not).
    virtual bool RoutineHostActive() const = 0;
    // Destruction of the host or its object was requested (its routines wait for it to go).
    virtual bool RoutineHostDestroying() const = 0;
    // The name of the host's object, for messages.
    virtual const std::string& RoutineHostName() const = 0;
    // Remembers a routine started on the host, so that the host can stop it.
    virtual void RoutineStarted(const std::shared_ptr<RoutineState>& state) = 0;
    // Starts a routine on the host (a routine built by a method called by name).
    virtual RoutineHandle StartHostedRoutine(Routine routine, std::string name) = 0;
};
class RoutineState;
class RoutineScheduler;

// ---- Waits ---------------------------------------------------------------------------------

struct NextFrame {};
struct WaitForEndOfFrame {};
struct WaitForSeconds {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
};
struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
};
// Waits until the predicate holds; polled at the yield and then once a frame.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    bool keepWaiting() { return !predicate(); }
    std::function<bool()> predicate;
};
// Waits while the predicate holds.
struct WaitWhile {
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
    bool keepWaiting() { return predicate(); }
    std::function<bool()> predicate;
};

// Ends the awaiting routine where it stands, as if it had returned: no error is logged, its frames
// (nested routines included) are dropped, and whoever awaits its handle sees it done.
struct EndRoutine {};

// What a wait polled at each end of frame answers.
enum class EndOfFrameAnswer { KeepWaiting, Resume, End };

// The wait an awaited object picks once it has read the awaiting routine's mark (see
// `Routine::SetMark`). An object offers
//     engine::WaitChoice ChooseWait(const void* mark);
// and is awaited by its choice:
//   Now             the routine goes on at once;
//   NextFrame       as `NextFrame`;
//   EndOfFramePoll  `poll` runs at each end of frame, the first being the end of the frame the wait
//                   began in (the next frame's, when it began during the end-of-frame phase); the
//                   routine resumes there on Resume and ends on End;
//   End             as `EndRoutine`.
// The object must outlive the wait when `poll` refers to it (a temporary in the co_await does).
struct WaitChoice {
    enum class Kind { Now, NextFrame, EndOfFramePoll, End };
    Kind kind = Kind::Now;
    std::function<EndOfFrameAnswer()> poll;
};

// Base for custom wait objects that game code derives from.
class WaitObject {
  public:
    virtual ~WaitObject() = default;
    virtual bool keepWaiting() = 0;
};

template <class T>
concept KeepWaiting = requires(T& t) {
    { t.keepWaiting() } -> std::convertible_to<bool>;
};
template <class T>
concept Operation = requires(const T& t) {
    { t.IsDone() } -> std::convertible_to<bool>;
};
template <class T>
concept ChoosesWait = requires(T& t, const void* mark) {
    { t.ChooseWait(mark) } -> std::same_as<WaitChoice>;
};
template <class T>
concept NativeAwaitable = requires(T& t) {
    { t.await_ready() } -> std::convertible_to<bool>;
};

enum class WaitKind {
    None,
    NextFrame,
    Seconds,
    SecondsRealtime,
    EndOfFrame,
    Poll,
    OtherRoutine,
    EndOfFramePoll
};

// ---- The coroutine type ----------------------------------------------------------------------

class RoutineHandle;

class [[nodiscard]] Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    // Gives this routine a mark that the objects it awaits can read (`ChooseWait`); routines it
    // awaits in turn do not inherit it. Set it before the routine starts; null is no mark.
    void SetMark(const void* mark);
    Handle Release() { return std::exchange(handle_, {}); }

  private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// A started routine, shared by the scheduler, the host and any handle.
class RoutineState : public std::enable_shared_from_this<RoutineState> {
  public:
    RoutineState(Routine::Handle root, RoutineHost* host, std::string name);
    ~RoutineState();

    bool IsDone() const { return done_; }
    bool IsScheduled() const { return scheduled_; }
    const std::string& Name() const { return name_; }
    RoutineHost* Host() const { return host_.Get(); }

    // Runs the routine until its next wait (or its end).
    void Resume();

    // Internal: used by the awaiters and the scheduler.
    struct Wait {
        WaitKind kind = WaitKind::None;
        std::int64_t frame = 0;    // frame in which the wait began
        std::uint64_t serial = 0;  // order in which waits began, to skip waits set in this pass
        double until = 0.0;        // for timed waits
        std::function<bool()> keepWaiting;
        std::function<EndOfFrameAnswer()> endOfFramePoll;
        std::shared_ptr<RoutineState> other;
    };
    void BeginWait(Wait w);
    const Wait& CurrentWait() const { return wait_; }
    void PushChild(std::coroutine_handle<> child) { stack_.push_back(child); }
    std::coroutine_handle<> PopFinished();  // pops the finished top; returns the one to resume or noop
    void Fail(const std::string& what);
    // Ends the routine without an error: at once when it is suspended, else once it suspends.
    void End();

  private:
    friend class RoutineScheduler;
    friend class Component;
    std::vector<std::coroutine_handle<>> stack_;  // root first; the top one runs
    Ref<RoutineHost> host_;
    std::string name_;
    Wait wait_;
    bool done_ = false;
    bool scheduled_ = false;
    bool running_ = false;
    bool failed_ = false;
    bool endRequested_ = false;
};

struct Routine::promise_type {
    RoutineState* state = nullptr;
    const void* mark = nullptr;  // see Routine::SetMark

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept {
            RoutineState* s = h.promise().state;
            return s ? s->PopFinished() : std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    template <class A>
    decltype(auto) await_transform(A&& a);
};

inline void Routine::SetMark(const void* mark) {
    if (handle_) handle_.promise().mark = mark;
}

// Identity of a started routine; empty when the start was refused.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool Valid() const { return static_cast<bool>(state_); }
    explicit operator bool() const { return Valid(); }
    bool IsRunning() const { return state_ && state_->IsScheduled() && !state_->IsDone(); }
    bool IsDone() const { return state_ && state_->IsDone(); }
    const std::shared_ptr<RoutineState>& State() const { return state_; }
    friend bool operator==(const RoutineHandle& a, const RoutineHandle& b) { return a.state_ == b.state_; }

  private:
    std::shared_ptr<RoutineState> state_;
};

// ---- Awaiters --------------------------------------------------------------------------------

namespace detail {

std::uint64_t NextWaitSerial();
std::int64_t CurrentFrame();
double CurrentTime();
double CurrentRealtime();

struct WaitAwaiter {
    RoutineState::Wait wait;
    bool ready = false;
    bool await_ready() const noexcept { return ready; }
    void await_suspend(Routine::Handle h) { h.promise().state->BeginWait(std::move(wait)); }
    void await_resume() const noexcept {}
};

inline WaitAwaiter MakeTimed(WaitKind kind, double until = 0.0) {
    WaitAwaiter a;
    a.wait.kind = kind;
    a.wait.until = until;
    return a;
}

struct ChildAwaiter {
    Routine child;
    bool await_ready() const noexcept { return !child.Valid(); }
    std::coroutine_handle<> await_suspend(Routine::Handle parent) {
        RoutineState* s = parent.promise().state;
        Routine::Handle c = child.Release();
        c.promise().state = s;
        s->PushChild(c);
        return c;  // the child runs now, as part of this routine
    }
    void await_resume() const noexcept {}
};

struct EndAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { h.promise().state->End(); }
    void await_resume() const noexcept {}
};

// Either a wait or the end of the routine, as a `WaitChoice` asks.
struct ChosenAwaiter {
    WaitAwaiter wait;
    bool end = false;
    bool await_ready() const noexcept { return !end && wait.ready; }
    void await_suspend(Routine::Handle h) {
        if (end)
            h.promise().state->End();
        else
            wait.await_suspend(h);
    }
    void await_resume() const noexcept {}
};

ChosenAwaiter MakeChosen(WaitChoice choice);

}  // namespace detail

template <class A>
decltype(auto) Routine::promise_type::await_transform(A&& a) {
    using T = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<T, NextFrame>) {
        return detail::MakeTimed(WaitKind::NextFrame);
    } else if constexpr (std::is_same_v<T, WaitForEndOfFrame>) {
        return detail::MakeTimed(WaitKind::EndOfFrame);
    } else if constexpr (std::is_same_v<T, WaitForSeconds>) {
        return detail::MakeTimed(WaitKind::Seconds, detail::CurrentTime() + a.seconds);
    } else if constexpr (std::is_same_v<T, WaitForSecondsRealtime>) {
        return detail::MakeTimed(WaitKind::SecondsRealtime, detail::CurrentRealtime() + a.seconds);
    } else if constexpr (std::is_same_v<T, Routine>) {
        static_assert(std::is_rvalue_reference_v<A&&>, "co_await a nested routine as a temporary");
        return detail::ChildAwaiter{std::move(a)};
    } else if constexpr (std::is_same_v<T, RoutineHandle>) {
        detail::WaitAwaiter w;
        w.wait.kind = WaitKind::OtherRoutine;
        w.wait.other = a.State();
        w.ready = !a.State() || a.State()->IsDone();
        return w;
    } else if constexpr (std::is_same_v<T, EndRoutine>) {
        return detail::EndAwaiter{};
    } else if constexpr (ChoosesWait<T>) {
        return detail::MakeChosen(a.ChooseWait(mark));
    } else if constexpr (KeepWaiting<T>) {
        // The object (a temporary lives until the end of the co_await expression) is polled.
        T* obj = &a;
        detail::WaitAwaiter w;
        w.wait.kind = WaitKind::Poll;
        w.ready = !obj->keepWaiting();
        w.wait.keepWaiting = [obj] { return static_cast<bool>(obj->keepWaiting()); };
        return w;
    } else if constexpr (Operation<T>) {
        const T* op = &a;
        detail::WaitAwaiter w;
        w.wait.kind = WaitKind::Poll;
        w.ready = op->IsDone();
        w.wait.keepWaiting = [op] { return !op->IsDone(); };
        return w;
    } else if constexpr (NativeAwaitable<T>) {
        return std::forward<A>(a);
    } else {
        static_assert(sizeof(T) == 0, "this type cannot be awaited inside a routine");
    }
}

// ---- The scheduler ---------------------------------------------------------------------------

// Resumes the routines of one world, in the order they were started.
class RoutineScheduler {
  public:
    // Timed waits read `clock`, the clock of the world that owns the scheduler.
    explicit RoutineScheduler(const Clock& clock) : clock_(&clock) {}
    ~RoutineScheduler();

    // Starts a routine on a host; returns an empty handle (and logs) when the host is inactive.
    RoutineHandle Start(RoutineHost& host, Routine routine, std::string name = {});
    // Starts a stopped routine again: it resumes at once from where it stopped.
    void Restart(RoutineHost& host, const RoutineHandle& handle);
    void Stop(const std::shared_ptr<RoutineState>& state);

    void ResumeWaits();       // the routine phase
    void ResumeEndOfFrame();  // the end-of-frame phase
    void Clear();             // drops every routine (world teardown)

    std::size_t ActiveCount() const;

  private:
    void Schedule(const std::shared_ptr<RoutineState>& s);
    void Compact();
    bool Due(const RoutineState& s, std::uint64_t passSerial) const;

    const Clock* clock_;
    std::vector<std::shared_ptr<RoutineState>> active_;
};

}  // namespace engine
