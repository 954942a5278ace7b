#pragma once
// Delayed and repeating calls by method name (the frame's Invokes phase, on scaled time):
//
//     engine::Invoke(*this, "Explode", 2.0f);
//     engine::InvokeRepeating(*this, "Spin", 0.0f, 0.1f);
//     engine::CancelInvoke(*this, "Spin");
//
// A call is due once the scaled time reaches its time, so nothing fires while the time scale is 0;
// a delay of 0 made before the Invokes phase fires in the same frame. Calls keep running while their
// component is disabled or its object inactive, and are cancelled when the component is destroyed.
// The method must be registered with no parameter; an unknown method is refused with an error, and
// so is a repeat rate of 0 or less.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/lifetime.h"
#include "engine/scene/world.h"

namespace engine {

class Component;

// The pending calls of a world.
class InvokeScheduler final : public WorldService {
  public:
    explicit InvokeScheduler(World& world) : world_(world) {}

    static InvokeScheduler& Get(World& world);

    bool Schedule(Component& target, std::string_view method, float delay, float rate);
    void Cancel(const Component& target);
    void Cancel(const Component& target, std::string_view method);
    bool IsInvoking(const Component& target) const;
    bool IsInvoking(const Component& target, std::string_view method) const;

    void OnPhase(Phase phase) override;

  private:
    struct Pending {
        Ref<Component> target;
        std::string method;
        double at = 0.0;    // scaled time at which it is due
        float rate = 0.0f;  // repeat interval; 0 for a single call
        std::uint64_t order = 0;
        bool cancelled = false;
    };

    void RunDue();

    World& world_;
    std::vector<Pending> pending_;
    std::uint64_t nextOrder_ = 0;
};

// Calls `method` on the component after `delay` scaled seconds.
bool Invoke(Component& target, std::string_view method, float delay);
// Calls `method` after `delay`, then every `rate` scaled seconds.
bool InvokeRepeating(Component& target, std::string_view method, float delay, float rate);
// Cancels every pending call of the component, or those of one method.
void CancelInvoke(Component& target);
void CancelInvoke(Component& target, std::string_view method);
bool IsInvoking(const Component& target);
bool IsInvoking(const Component& target, std::string_view method);

}  // namespace engine
