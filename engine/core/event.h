#pragma once
// `Event<Args...>`: the one listener list of the system.
//
// Rules every event follows:
// - listeners are (owner, member function) pairs compared by both, or plain functions, or callables
//   registered with a subscription id; a member function may be given as a template argument
//   (`AddListener<&Door::Open>(door)`) or as a value (`AddListener(door, &Door::Open)`), and the two
//   spellings name the same pair;
// - a dispatch runs the list as it was when the dispatch began, in subscription order; additions
//   and removals made during a dispatch count from the next dispatch; nested dispatches run to
//   their end;
// - listeners whose owner was destroyed are skipped (inactive or disabled owners are not), and
//   pruned when no dispatch is running;
// - the same pair registered twice runs twice, and one removal removes both.
//
// The list is copy-on-write: a dispatch holds a reference to the current list, and a change made
// while some dispatch holds it copies the list first. A dispatch with no change costs a plain loop
// (the holder count is a plain integer: events belong to the main thread). Each listener costs one
// indirect call through its trampoline, which for a member function given as a template argument
// calls it directly; one given as a value is called through the member pointer, a second indirect
// call. The event keeps its first listener's entry, trampoline and owner's life flag beside the
// list, so that a dispatch reaches the first call without going through the block and its vector.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/lifetime.h"

namespace engine {

// Identifies a callable listener so that it can be removed later.
struct Subscription {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

template <class... Args>
class Event {
  public:
    Event() = default;
    // Listeners belong to one event; copying an event (for instance as part of copying a record)
    // gives an empty one.
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }
    ~Event() { Drop(); }

    // Member function of an owner that derives from Lifetime.
    template <class Owner, class... Params>
    void AddListener(Owner* owner, void (Owner::*handler)(Params...)) {
        static_assert(std::is_base_of_v<Lifetime, Owner>,
                      "event owners derive from engine::Lifetime so that dead owners can be skipped");
        if (!owner || !handler) return;
        AddMember(owner, handler, &MemberThunk<Owner, Params...>);
    }

    template <class Owner, class... Params>
    void RemoveListener(Owner* owner, void (Owner::*handler)(Params...)) {
        if (!owner || !handler) return;
        RemoveMember(owner, handler);
    }

    // Member function given as a template argument: its trampoline calls it directly.
    template <auto Handler, class Owner>
    requires std::is_member_function_pointer_v<decltype(Handler)>
    void AddListener(Owner* owner) {
        static_assert(std::is_base_of_v<Lifetime, Owner>,
                      "event owners derive from engine::Lifetime so that dead owners can be skipped");
        static_assert(Handler != nullptr, "a listener needs a member function");
        if (!owner) return;
        AddMember(owner, OwnHandler<Owner>(Handler), &BoundThunk<Owner, Handler>);
    }

    template <auto Handler, class Owner>
    requires std::is_member_function_pointer_v<decltype(Handler)>
    void RemoveListener(Owner* owner) {
        if (!owner) return;
        RemoveMember(owner, OwnHandler<Owner>(Handler));
    }

    // Plain function listener, compared by address. (A template, so that a lambda without captures
    // goes to the callable overload instead of being ambiguous.)
    template <class Fn>
    requires std::is_same_v<Fn, void (*)(Args...)>
    void AddListener(Fn fn) {
        if (!fn) return;
        Delegate d;
        d.plain = fn;
        d.call = &PlainThunk;
        Mutable().push_back(std::move(d));
        CacheFirst();
    }
    template <class Fn>
    requires std::is_same_v<Fn, void (*)(Args...)>
    void RemoveListener(Fn fn) {
        if (!fn) return;
        RemoveIf([&](const Delegate& d) { return d.call == &PlainThunk && d.plain == fn; });
    }

    // Callable listener, removed by the returned subscription. With an owner it is skipped once the
    // owner is dead, and `RemoveListeners(owner)` removes it too.
    Subscription AddListener(std::function<void(Args...)> fn, const Lifetime* owner = nullptr) {
        if (!fn) return {};
        Delegate d;
        d.callable = std::make_shared<std::function<void(Args...)>>(std::move(fn));
        d.call = &CallableThunk;
        const std::uint64_t id = ++nextId_;
        d.id = id;
        if (owner) {
            d.owner = static_cast<const void*>(owner);
            d.token = owner->Token();
        }
        Mutable().push_back(std::move(d));
        CacheFirst();
        return Subscription{id};
    }
    void RemoveListener(Subscription sub) {
        if (!sub) return;
        RemoveIf([&](const Delegate& d) { return d.id == sub.id; });
    }

    // Removes every listener of an owner, whatever its handler.
    void RemoveListeners(const Lifetime* owner) {
        if (!owner) return;
        const auto& token = owner->Token();
        RemoveIf([&](const Delegate& d) { return d.token == token; });
    }

    void RemoveAllListeners() {
        if (list_ && list_->refs > 1) {
            Drop();
            Adopt(new Block);
        } else if (list_) {
            list_->items.clear();
        }
        CacheFirst();
    }

    // Runs every listener of the list as it stands now.
    void Invoke(Args... args) const {
        const Delegate* const first = first_;
        if (!first) return;
        Block* const snapshot = list_;  // held while listeners change ours, or destroy this event
        const int holders = snapshot->refs;
        snapshot->refs = holders + 1;
        // The first listener from the event's own fields, read before anything runs; the rest from
        // the block, which stays as it was while this dispatch holds it.
        if (*firstAlive_)
            firstCall_(*first, args...);
        else
            snapshot->sawDead = true;
        const Delegate* const end = snapshot->items.data() + snapshot->items.size();
        for (const Delegate* d = snapshot->items.data() + 1; d < end; ++d) {
            if (d->token && !d->token->alive) {
                snapshot->sawDead = true;
                continue;
            }
            d->call(*d, args...);
        }
        // A listener may have destroyed this event (its owner went with DestroyImmediate), or
        // changed its list: either lets go of this block (Drop), which is then no longer named as
        // the event's. Otherwise only dispatches nested in this one touched the count, and each
        // gave back what it took, so the count is restored without reading it again (the next
        // dispatch's read then waits on one store, not two).
        if (snapshot->owner != this || (snapshot->sawDead && holders == 1)) [[unlikely]] {
            FinishChanged(snapshot, this, holders);
            return;
        }
        snapshot->refs = holders;
    }
    void operator()(Args... args) const { Invoke(args...); }

    // Registrations, dead owners included until they are pruned.
    std::size_t ListenerCount() const { return list_ ? list_->items.size() : 0; }
    bool HasListener(const Lifetime* owner) const {
        if (!list_ || !owner) return false;
        for (const Delegate& d : list_->items)
            if (d.token == owner->Token() && d.token->alive) return true;
        return false;
    }

  private:
    using MemberBytes = unsigned char[2 * sizeof(void*) + sizeof(void*)];

    // The fields a dispatch reads come first.
    struct Delegate {
        void (*call)(const Delegate&, Args&...) = nullptr;  // the trampoline
        const void* owner = nullptr;
        std::shared_ptr<LifeToken> token;
        MemberBytes member{};
        bool isMember = false;
        void (*plain)(Args...) = nullptr;
        std::shared_ptr<std::function<void(Args...)>> callable;
        std::uint64_t id = 0;

        bool SameMemberAs(const Delegate& o) const {
            return isMember && o.isMember && owner == o.owner &&
                   std::memcmp(member, o.member, sizeof(member)) == 0;
        }
    };
    using List = std::vector<Delegate>;

    // The list with a plain (single-threaded) count of its holders: the event and each dispatch
    // running over it. `owner` is the event while it holds the block.
    struct Block {
        List items;
        int refs = 1;
        bool sawDead = false;  // a dispatch skipped a dead owner's registration since the last prune
        const Event* owner = nullptr;
    };
    static void Release(Block* b) {
        if (b && --b->refs == 0) delete b;
    }
    // The end of a dispatch after which the block was let go, or saw dead owners. `self` may be
    // gone, so it is only compared. Registrations of dead owners are dropped when the event still
    // holds the block and no other dispatch runs over it.
    [[gnu::noinline]] static void FinishChanged(Block* snapshot, const Event* self, int holders) {
        if (snapshot->owner != self) {
            Release(snapshot);
            return;
        }
        auto& l = snapshot->items;
        l.erase(
            std::remove_if(l.begin(), l.end(), [](const Delegate& d) { return d.token && !d.token->alive; }),
            l.end());
        snapshot->sawDead = false;
        snapshot->refs = holders;
        self->CacheFirst();
    }
    void Adopt(Block* b) {
        b->owner = this;
        list_ = b;
    }
    void Drop() {
        if (!list_) return;
        list_->owner = nullptr;
        Release(list_);
        list_ = nullptr;
        CacheFirst();
    }

    // Called after every change of the list, and of which block the event holds.
    void CacheFirst() const {
        static constexpr bool kNoOwner = true;
        if (!list_ || list_->items.empty()) {
            first_ = nullptr;
            firstCall_ = nullptr;
            firstAlive_ = &kNoOwner;
            return;
        }
        const Delegate& d = list_->items.front();
        first_ = &d;
        firstCall_ = d.call;
        firstAlive_ = d.token ? &d.token->alive : &kNoOwner;
    }

    template <class Fn>
    static void StoreMember(Delegate& d, Fn fn) {
        static_assert(sizeof(Fn) <= sizeof(MemberBytes), "member function pointer too large");
        std::memcpy(d.member, &fn, sizeof(Fn));
        d.isMember = true;
    }

    // A handler of Owner or of one of its bases, as a member function of Owner, so that both
    // spellings of a pair store the same bytes.
    template <class Owner, class Class, class... Params>
    static constexpr auto OwnHandler(void (Class::*handler)(Params...)) {
        static_assert(std::is_base_of_v<Class, Owner>, "the handler is not a member function of the owner");
        return static_cast<void (Owner::*)(Params...)>(handler);
    }

    template <class Owner, class Fn>
    void AddMember(Owner* owner, Fn handler, void (*call)(const Delegate&, Args&...)) {
        Delegate d;
        d.owner = static_cast<const void*>(owner);
        d.token = static_cast<const Lifetime*>(owner)->Token();
        StoreMember(d, handler);
        d.call = call;
        Mutable().push_back(std::move(d));
        CacheFirst();
    }

    template <class Owner, class Fn>
    void RemoveMember(Owner* owner, Fn handler) {
        Delegate probe;
        probe.owner = static_cast<const void*>(owner);
        StoreMember(probe, handler);
        RemoveIf([&](const Delegate& d) { return d.SameMemberAs(probe); });
    }

    template <class Owner, class... Params>
    static void MemberThunk(const Delegate& d, Args&... args) {
        using Fn = void (Owner::*)(Params...);
        Fn fn;
        std::memcpy(&fn, d.member, sizeof(Fn));
        Owner* o = const_cast<Owner*>(static_cast<const Owner*>(d.owner));
        (o->*fn)(args...);
    }
    template <class Owner, auto Handler>
    static void BoundThunk(const Delegate& d, Args&... args) {
        (const_cast<Owner*>(static_cast<const Owner*>(d.owner))->*Handler)(args...);
    }
    static void PlainThunk(const Delegate& d, Args&... args) { d.plain(args...); }
    static void CallableThunk(const Delegate& d, Args&... args) { (*d.callable)(args...); }

    // The list to change: copied first when a dispatch is running over it.
    List& Mutable() {
        if (!list_) {
            Adopt(new Block);
        } else if (list_->refs > 1) {
            Block* copy = new Block{list_->items};
            Drop();
            Adopt(copy);
        }
        return list_->items;
    }

    template <class Pred>
    void RemoveIf(Pred pred) {
        if (!list_) return;
        if (std::none_of(list_->items.begin(), list_->items.end(), pred)) return;
        List& l = Mutable();
        l.erase(std::remove_if(l.begin(), l.end(), pred), l.end());
        CacheFirst();
    }

    Block* list_ = nullptr;
    // The first entry of list_'s items (null when there is none), its trampoline, and its owner's
    // life flag (a constant true without an owner). The block's vector holds the shared token, so
    // the flag lives as long as the entry.
    mutable const Delegate* first_ = nullptr;
    mutable void (*firstCall_)(const Delegate&, Args&...) = nullptr;
    mutable const bool* firstAlive_ = nullptr;
    std::uint64_t nextId_ = 0;
};

}  // namespace engine
