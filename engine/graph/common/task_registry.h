#pragma once
// `TaskRegistry<Base>`: the task types that graph and tree assets name, each under its full dotted
// name, with a factory and its parameter descriptors. The graph runtime and the behaviour trees
// each have their own (GraphTaskRegistry, BtTaskRegistry); game libraries fill them:
//
//     class LoadSave : public engine::ActionTask {
//     public:
//         engine::BBParam<ISaveInterface*> saveInterfaceParameter;
//         static void Parameters(engine::TaskParams<LoadSave>& p) {
//             p.In("saveInterfaceParameter", &LoadSave::saveInterfaceParameter);
//         }
//     };
//     engine::GraphTaskRegistry::Global().Register<LoadSave>("Zorbel.GraphTasks.Actions.LoadSave");
//
// A parameter is a BBParam member (In: constant or bound; Out: must be bound) or a plain field read
// with its JsonCodec (`Field`, a constant only). A task that derives from another registered task
// lists the base's parameters with `p.Inherit<BaseTask>()`.
//
// Stored parameters of one task: {"name": constant, "other": {"var": "variableName"}, ...}.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/graph/common/bb_param.h"
#include "engine/graph/common/blackboard.h"
#include "engine/reflect/json_codec.h"

namespace engine {

enum class ParamDirection { In = 0, Out = 1 };

// One parameter of a task type. `self` is a pointer to the exact task type.
struct ParamDescriptor {
    std::string name;
    ParamDirection direction = ParamDirection::In;
    // Set for BBParam members.
    std::function<BBParamBase*(void* self)> param;
    // Set for plain fields.
    std::function<bool(void* self, const Json& in, JsonReadContext& context)> readField;
};

// Collects the parameters that a task type's static Parameters function declares.
template <class T>
class TaskParams {
  public:
    explicit TaskParams(std::vector<ParamDescriptor>& out) : out_(out) {}

    template <class P, class C>
    requires std::is_base_of_v<C, T> TaskParams& In(std::string_view name, BBParam<P> C::*member) {
        return Add(name, ParamDirection::In, member);
    }
    template <class P, class C>
    requires std::is_base_of_v<C, T> TaskParams& Out(std::string_view name, BBParam<P> C::*member) {
        return Add(name, ParamDirection::Out, member);
    }
    template <class F, class C>
    requires std::is_base_of_v<C, T> TaskParams& Field(std::string_view name, F C::*member) {
        ParamDescriptor d;
        d.name = std::string(name);
        d.readField = [member](void* self, const Json& in, JsonReadContext& context) {
            return JsonCodec<F>::Read(in, static_cast<T*>(self)->*member, context);
        };
        out_.push_back(std::move(d));
        return *this;
    }
    // Lists the parameters of a base task type B (its own Parameters function).
    template <class B>
    requires std::is_base_of_v<B, T> TaskParams& Inherit() {
        std::vector<ParamDescriptor> inherited;
        TaskParams<B> base(inherited);
        B::Parameters(base);
        for (ParamDescriptor& d : inherited) {
            if (d.param) {
                d.param = [f = std::move(d.param)](void* self) {
                    return f(static_cast<B*>(static_cast<T*>(self)));
                };
            } else {
                d.readField = [f = std::move(d.readField)](void* self, const Json& in,
                                                           JsonReadContext& context) {
                    return f(static_cast<B*>(static_cast<T*>(self)), in, context);
                };
            }
            out_.push_back(std::move(d));
        }
        return *this;
    }

  private:
    template <class P, class C>
    TaskParams& Add(std::string_view name, ParamDirection direction, BBParam<P> C::*member) {
        ParamDescriptor d;
        d.name = std::string(name);
        d.direction = direction;
        d.param = [member](void* self) -> BBParamBase* { return &(static_cast<T*>(self)->*member); };
        out_.push_back(std::move(d));
        return *this;
    }

    std::vector<ParamDescriptor>& out_;
};

template <class T>
concept HasTaskParameters = requires(TaskParams<T>& p) {
    T::Parameters(p);
};

// One registered task type.
template <class Base>
struct TaskDescriptor {
    std::string name;
    std::function<std::unique_ptr<Base>()> create;
    std::function<void*(Base&)> self;  // the task as a pointer to its exact type
    std::vector<ParamDescriptor> params;

    const ParamDescriptor* FindParam(std::string_view paramName) const {
        for (const ParamDescriptor& p : params)
            if (p.name == paramName) return &p;
        return nullptr;
    }
};

template <class Base>
class TaskRegistry {
  public:
    TaskRegistry() = default;
    TaskRegistry(const TaskRegistry&) = delete;
    TaskRegistry& operator=(const TaskRegistry&) = delete;

    // The registry that assets are loaded against.
    static TaskRegistry& Global() {
        static TaskRegistry registry;
        return registry;
    }

    // Registers T under `name`. Registering the same type under the same name again does nothing;
    // a name taken by another type is refused with an error and the first registration stays.
    template <class T>
    const TaskDescriptor<Base>* Register(std::string_view name) {
        static_assert(std::is_base_of_v<Base, T>, "a registered task derives from the registry's task base");
        static_assert(std::is_default_constructible_v<T>, "a registered task is default-constructible");
        if (const auto it = byName_.find(std::string(name)); it != byName_.end()) {
            if (types_.at(it->second) != &typeid(T)) {
                LogError("A task type is already registered as '{}'; the second registration is ignored",
                         name);
            }
            return &descriptors_[it->second];
        }
        TaskDescriptor<Base> d;
        d.name = std::string(name);
        d.create = [] { return std::unique_ptr<Base>(std::make_unique<T>()); };
        d.self = [](Base& task) -> void* { return static_cast<T*>(&task); };
        if constexpr (HasTaskParameters<T>) {
            TaskParams<T> params(d.params);
            T::Parameters(params);
        }
        byName_.emplace(d.name, descriptors_.size());
        types_.push_back(&typeid(T));
        descriptors_.push_back(std::move(d));
        return &descriptors_.back();
    }

    const TaskDescriptor<Base>* Find(std::string_view name) const {
        const auto it = byName_.find(std::string(name));
        return it == byName_.end() ? nullptr : &descriptors_[it->second];
    }

  private:
    std::deque<TaskDescriptor<Base>> descriptors_;
    std::vector<const std::type_info*> types_;
    std::unordered_map<std::string, std::size_t> byName_;
};

// Applies stored parameters to a task: each member of `params` must name a parameter of the task
// type; a constant is read into the parameter, {"var": NAME} binds it to that blackboard variable
// (the types must fit). Outputs must end up bound. False with the failure in the context.
bool ApplyTaskParams(const std::vector<ParamDescriptor>& descriptors, void* self, const Json& params,
                     Blackboard& blackboard, JsonReadContext& context);

}  // namespace engine
