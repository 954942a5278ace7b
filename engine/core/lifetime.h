#pragma once
// Liveness tokens and the non-owning handle `Ref<T>` that everything in the engine stores.
//
// Every object that others may point at derives from `Lifetime`. It shares a small token with every
// handle made from it; when the object dies the token is marked dead, so a handle can tell that its
// target is gone without touching freed memory.

#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

struct LifeToken {
    bool alive = true;
};

// Base of every object whose liveness can be checked through handles (scene objects, components,
// assets and plain classes that listen to events).
class Lifetime {
  public:
    Lifetime() : token_(std::make_shared<LifeToken>()) {}
    // A copy is a new object with its own liveness.
    Lifetime(const Lifetime&) : token_(std::make_shared<LifeToken>()) {}
    Lifetime& operator=(const Lifetime&) { return *this; }
    virtual ~Lifetime() { token_->alive = false; }

    bool IsAlive() const { return token_->alive; }
    const std::shared_ptr<LifeToken>& Token() const { return token_; }

  protected:
    // Marks the object dead before its memory goes (deferred destruction runs callbacks first).
    void MarkDead() { token_->alive = false; }

  private:
    std::shared_ptr<LifeToken> token_;
};

// Non-owning handle to an object; reads empty once the target is destroyed.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    Ref(T& target) { Reset(&target); }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : ptr_(other.Unchecked()), token_(other.TokenPtr()) {}

    void Reset(T* target = nullptr) {
        ptr_ = target;
        token_.reset();
        if (!target) return;
        if constexpr (std::is_base_of_v<Lifetime, T>) {
            token_ = static_cast<const Lifetime*>(target)->Token();
        } else if constexpr (std::is_polymorphic_v<T>) {
            // An interface handle: find the object behind it.
            if (auto* life = dynamic_cast<const Lifetime*>(target)) token_ = life->Token();
        }
    }

    T* Get() const { return (token_ && token_->alive) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }

    // True when the handle was set to an object that has since died.
    bool IsDestroyed() const { return ptr_ != nullptr && !(token_ && token_->alive); }

    // The raw pointer, live or not: for identity comparisons only, never for access.
    T* Unchecked() const { return ptr_; }
    const std::shared_ptr<LifeToken>& TokenPtr() const { return token_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

  private:
    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> token_;
};

}  // namespace engine
