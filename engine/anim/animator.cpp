/*
 * Runs a controller's state machine for one component. Current makes sure that the behaviours and
 * parameter values match the assigned controller, and the setters write those values between
 * steps. Advance then enters the default state if none is active, moves time, fires the events
 * passed, and either takes one transition or updates the state. Events and behaviours call outside
 * code that may disable, destroy or re-target this animator, so each step remembers generation_
 * and gives up once it has changed.
 */
#include "engine/anim/animator.h"

#include <cmath>
#include <utility>

#include "engine/anim/animation_service.h"
#include "engine/core/log.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/messages.h"
#include "engine/scene/scene_object.h"

namespace engine {

namespace {

// More loops than this in one frame are not played out one by one.
constexpr long long kMaxLoopsPerFrame = 1000;

const char* TypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

bool IsBoolLike(AnimatorParameterType t) {
    return t == AnimatorParameterType::Bool || t == AnimatorParameterType::Trigger;
}

}  // namespace

Animator::Animator() = default;
Animator::~Animator() = default;

// Bumping the generation ends a step that is still on the call stack. The reset puts parameters
// back to their defaults; the default state is entered by the first Advance, not here.
void Animator::OnEnable() {
    ++generation_;
    Current();
    ResetRuntime();
    AnimationService::Get(GetWorld()).Add(*this);
}

// Leaves the state without calling OnStateExit.
void Animator::OnDisable() {
    ++generation_;
    state_ = -1;
    if (auto* service = GetWorld().GetService<AnimationService>()) service->Remove(*this);
}

// Setting the controller that is already in use also restarts it, with parameters back at their
// defaults.
void Animator::SetController(AnimatorController* newController) {
    controller.Reset(newController);
    ++generation_;
    Current();
    ResetRuntime();
}

const AnimatorController* Animator::Current() {
    AnimatorController* c = controller.Get();
    // Rebuilds when another controller was assigned, or when its resolved state no longer agrees
    // with whether one is running. A controller assigned before it is resolved is therefore picked
    // up by a later call.
    if (c != built_.Get() || (c && c->IsResolved() != (Runs() != nullptr))) Build(c);
    return Runs();
}

// Puts the behaviours of all states in one list and keeps the start index of each state. States
// with 2, 0 and 1 behaviours give the starts 0, 2, 2 and a closing 3, so the middle state has the
// empty range from 2 to 2.
void Animator::Build(const AnimatorController* c) {
    behaviours_.clear();
    firstBehaviour_.clear();
    built_.Reset(const_cast<AnimatorController*>(c));
    runs_ = (c && c->IsResolved()) ? c : nullptr;
    state_ = -1;
    if (!Runs()) {
        values_.clear();
        return;
    }
    TypeRegistry& registry = TypeRegistry::Global();
    for (const AnimatorState& s : Runs()->states) {
        firstBehaviour_.push_back(behaviours_.size());
        for (const StoredBehaviour& stored : s.behaviours) {
            std::string error;
            std::unique_ptr<StateMachineBehaviour> made =
                registry.Create<StateMachineBehaviour>(stored.type, &error);
            const RegisteredType* type = registry.Find(stored.type);
            if (made && type) {
                JsonReadContext context;
                if (!registry.ReadFields(*type, stored.fields, type->fromObject(made.get()), context))
                    error = context.error;
            }
            // A behaviour whose fields cannot be read is dropped whole instead of running half
            // configured. The start indices stay right because they count only the behaviours
            // kept.
            if (!made || !error.empty()) {
                LogError("Animator on '{}': the behaviour '{}' of state '{}' cannot be made: {}",
                         GetSceneObject().Name(), stored.type, s.name, error);
                continue;
            }
            behaviours_.push_back(std::move(made));
        }
    }
    // The closing entry lets CallBehaviours read the end of the last state's range as the start of
    // the next.
    firstBehaviour_.push_back(behaviours_.size());
    ResetRuntime();
}

// Fills values_ in the order of the controller's parameters, so one index serves both lists here,
// in Find and in Holds. State -1 makes the next Advance enter the default state.
void Animator::ResetRuntime() {
    state_ = -1;
    time_ = 0.0;
    nextEvent_ = 0;
    loop_ = 0;
    values_.clear();
    if (!Runs()) return;
    for (const AnimatorParameter& p : Runs()->parameters) {
        Value v;
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        // A trigger starts unset whatever its default says.
        v.b = p.type == AnimatorParameterType::Trigger ? false : p.defaultBool;
        values_.push_back(v);
    }
}

// ---- parameters --------------------------------------------------------------------------------

const Animator::Value* Animator::Find(std::string_view name, AnimatorParameterType type,
                                      const char* call) const {
    // Getters come straight here, so without a running controller they return false or 0 and log
    // nothing.
    if (!Runs()) {
        return nullptr;
    }
    const int index = Runs()->FindParameter(name);
    if (index < 0) {
        LogWarning("Animator on '{}': {}: the parameter '{}' does not exist", GetSceneObject().Name(), call,
                   name);
        return nullptr;
    }
    const AnimatorParameterType actual = Runs()->parameters[index].type;
    // Bools and triggers share the field b and may stand in for each other. Int and float may not:
    // GetFloat on an int parameter warns and returns 0.
    if (actual != type && !(IsBoolLike(actual) && IsBoolLike(type))) {
        LogWarning("Animator on '{}': {}: the parameter '{}' is a {}", GetSceneObject().Name(), call, name,
                   TypeName(actual));
        return nullptr;
    }
    return &values_[static_cast<std::size_t>(index)];
}

// The setters' lookup. Unlike the const one it goes through Current, so a setter can cause the
// build that it needs.
Animator::Value* Animator::Find(std::string_view name, AnimatorParameterType type, const char* call) {
    // Changes count only while the animator runs; they would be reset by the next enable anyway.
    if (!IsActiveAndEnabled()) return nullptr;
    if (!Current()) {
        // Logged once for this animator, so a setter called every frame does not flood the log.
        if (!warnedNoController_) {
            LogWarning("Animator on '{}' has no controller that can run; {} is ignored",
                       GetSceneObject().Name(), call);
            warnedNoController_ = true;
        }
        return nullptr;
    }
    return const_cast<Value*>(std::as_const(*this).Find(name, type, call));
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Value* v = Find(name, AnimatorParameterType::Bool, "SetBool")) v->b = value;
}

bool Animator::GetBool(std::string_view name) const {
    const Value* v = Find(name, AnimatorParameterType::Bool, "GetBool");
    return v && v->b;
}

// The trigger stays set until a transition that tests it is taken, ResetTrigger is called or the
// parameters are reset.
void Animator::SetTrigger(std::string_view name) {
    if (Value* v = Find(name, AnimatorParameterType::Trigger, "SetTrigger")) v->b = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (Value* v = Find(name, AnimatorParameterType::Trigger, "ResetTrigger")) v->b = false;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (Value* v = Find(name, AnimatorParameterType::Int, "SetInteger")) v->i = value;
}

int Animator::GetInteger(std::string_view name) const {
    const Value* v = Find(name, AnimatorParameterType::Int, "GetInteger");
    return v ? v->i : 0;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (Value* v = Find(name, AnimatorParameterType::Float, "SetFloat")) v->f = value;
}

float Animator::GetFloat(std::string_view name) const {
    const Value* v = Find(name, AnimatorParameterType::Float, "GetFloat");
    return v ? v->f : 0.0f;
}

// ---- states ------------------------------------------------------------------------------------

AnimatorStateInfo Animator::InfoOf(int state) const {
    AnimatorStateInfo info;
    if (!Runs() || state < 0) return info;
    const AnimatorState& s = Runs()->states[static_cast<std::size_t>(state)];
    info.name = s.name;
    info.length = s.length;
    info.speed = s.speed;
    info.loop = s.loop;
    // Not wrapped for loops: 5 seconds into a state of length 2 gives 2.5. The divisions by length
    // here and in Holds need a length above 0.
    info.normalizedTime = static_cast<float>(time_ / s.length);
    return info;
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
    return InfoOf(state_);
}

// Tells whether a step may go on after outside code ran. The reference is tested first because a
// destroyed component has no members to read. The generation catches a disable followed by an
// enable within one callback, which the last test alone would miss.
bool Animator::StillRunning(const Ref<Component>& self, unsigned generation) const {
    return self.IsAlive() && generation_ == generation && IsActiveAndEnabled();
}

// Calls one state's behaviours in order. False means that a callback ended this run, and the
// caller must return without touching members.
bool Animator::CallBehaviours(int state, Phase phase) {
    const Ref<Component> self(this);
    const unsigned generation = generation_;
    const std::size_t begin = firstBehaviour_[static_cast<std::size_t>(state)];
    const std::size_t end = firstBehaviour_[static_cast<std::size_t>(state) + 1];
    for (std::size_t i = begin; i < end; ++i) {
        const AnimatorStateInfo info = InfoOf(state);
        StateMachineBehaviour& b = *behaviours_[i];
        switch (phase) {
            case Phase::Enter:
                b.OnStateEnter(*this, info, 0);
                break;
            case Phase::Update:
                b.OnStateUpdate(*this, info, 0);
                break;
            case Phase::Exit:
                b.OnStateExit(*this, info, 0);
                break;
        }
        if (!StillRunning(self, generation)) return false;
    }
    return true;
}

// Fires the events that time has passed, in list order. nextEvent_ marks the first one not yet
// fired, and each loop stops at the first later event, so the list has to be sorted by time. A
// step that does not move time fires nothing.
bool Animator::FireEvents(const AnimatorState& s, double before, double after) {
    if (s.events.empty() || after <= before) return true;
    const Ref<Component> self(this);
    const unsigned generation = generation_;
    auto fire = [&](const AnimationEvent& e) {
        if (!SendMessage(GetSceneObject(), e.function, e.arg.value))
            LogWarning("Animator on '{}': no component has the method '{}' of an event in state '{}'",
                       GetSceneObject().Name(), e.function, s.name);
        return StillRunning(self, generation);
    };
    if (!s.loop) {
        // An event placed exactly at the end still fires; one beyond it does not. The cursor is
        // not rewound, so each event fires once per visit to the state.
        const double end = std::min(after, static_cast<double>(s.length));
        while (nextEvent_ < s.events.size() && s.events[nextEvent_].time <= end)
            if (!fire(s.events[nextEvent_++])) return false;
        return true;
    }
    // Plays out each loop that the step touches. With length 1, an event at 0.25 and a step from
    // 0.9 to 2.3, loop 0 has nothing left, and loops 1 and 2 fire at 1.25 and 2.25.
    for (long long loops = 0; loops < kMaxLoopsPerFrame; ++loops) {
        const double loopStart = static_cast<double>(loop_) * s.length;
        const double loopEnd = loopStart + s.length;
        const double end = std::min(after, loopEnd);
        while (nextEvent_ < s.events.size() && loopStart + s.events[nextEvent_].time <= end)
            if (!fire(s.events[nextEvent_++])) return false;
        if (after < loopEnd) return true;
        ++loop_;
        nextEvent_ = 0;
    }
    // A huge step: skip the loops that were not played out.
    loop_ = static_cast<long long>(std::floor(after / s.length));
    // Events already passed in the loop where time now stands fire on the next step that moves
    // time.
    nextEvent_ = 0;
    return true;
}

// All conditions must hold, and then the exit time if there is one. A transition with neither
// holds at once.
bool Animator::Holds(const AnimatorTransition& t, double before, double after) const {
    for (const AnimatorCondition& c : t.conditions) {
        const Value& v = values_[static_cast<std::size_t>(c.parameterIndex)];
        const bool isFloat = Runs()->parameters[static_cast<std::size_t>(c.parameterIndex)].type ==
                             AnimatorParameterType::Float;
        const double number = isFloat ? v.f : v.i;
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                ok = v.b;
                break;
            case AnimatorConditionMode::IfNot:
                ok = !v.b;
                break;
            case AnimatorConditionMode::Greater:
                ok = number > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = number < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                // The threshold is rounded to the nearest whole number, so 2.6 compares as 3.
                ok = v.i == static_cast<int>(std::lround(c.threshold));
                break;
            case AnimatorConditionMode::NotEqual:
                ok = v.i != static_cast<int>(std::lround(c.threshold));
                break;
        }
        if (!ok) return false;
    }
    if (!t.hasExitTime) return true;
    const AnimatorState& s = Runs()->states[static_cast<std::size_t>(state_)];
    const double from = before / s.length;
    const double to = after / s.length;
    // Subtracting the exit time makes floor step up at each pass. With 0.75, going from 0.7 to 0.8
    // takes floor from -1 to 0 and holds, while 0.8 to 0.9 stays at 0 and does not. A condition
    // that turns true after the pass waits for the next loop. An exit time of 0 also needs the
    // extra test, as the start of the state is no step up.
    if (s.loop && t.exitTime < 1.0f) {
        // Once per loop, when the loop's time passes the exit time.
        return std::floor(to - t.exitTime) > std::floor(from - t.exitTime) ||
               (from == 0.0 && t.exitTime == 0.0f);
    }
    // Otherwise it holds from the exit time onward, so a condition may turn true later. Time runs
    // on past the end of a state that does not loop, which lets values of 1 and above be reached.
    return to >= t.exitTime;
}

void Animator::Advance(float dt) {
    if (!IsActiveAndEnabled() || !Current()) return;
    const Ref<Component> self(this);
    const unsigned generation = generation_;
    if (state_ < 0) {
        state_ = Runs()->DefaultStateIndex();
        time_ = 0.0;
        nextEvent_ = 0;
        loop_ = 0;
        if (!CallBehaviours(state_, Phase::Enter) || !Runs()) return;
    }
    const AnimatorState& s = Runs()->states[static_cast<std::size_t>(state_)];
    const double before = time_;
    // A negative dt counts as 0.
    time_ += static_cast<double>(std::max(0.0f, dt)) * s.speed;
    // Events come before the transition tests, so a trigger set by an event's handler can count in
    // this same step.
    if (!FireEvents(s, before, time_)) return;
    if (!StillRunning(self, generation) || !Runs()) return;

    const AnimatorTransition* taken = nullptr;
    // These are tested before the state's own transitions and win over them; within a list the
    // first that holds is taken.
    for (const AnimatorTransition& t : Runs()->anyStateTransitions) {
        // Without this, a bool that stays true would re-enter the same state on every step.
        if (!t.canTransitionToSelf && t.destinationIndex == state_) continue;
        if (Holds(t, before, time_)) {
            taken = &t;
            break;
        }
    }
    if (!taken) {
        for (const AnimatorTransition& t : s.transitions)
            if (Holds(t, before, time_)) {
                taken = &t;
                break;
            }
    }
    if (!taken) {
        // Update is called only on steps that take no transition.
        CallBehaviours(state_, Phase::Update);
        return;
    }
    // Triggers are used up before the callbacks run, so one that OnStateExit or OnStateEnter sets
    // is kept for a later step. Triggers that this transition does not test stay set.
    for (const AnimatorCondition& c : taken->conditions)
        if (Runs()->parameters[static_cast<std::size_t>(c.parameterIndex)].type ==
            AnimatorParameterType::Trigger)
            values_[static_cast<std::size_t>(c.parameterIndex)].b = false;
    const int next = taken->destinationIndex;
    if (!CallBehaviours(state_, Phase::Exit)) return;
    state_ = next;
    // The new state starts at 0, and time beyond the exit point is not carried over. At most one
    // transition is taken per step.
    time_ = 0.0;
    nextEvent_ = 0;
    loop_ = 0;
    CallBehaviours(state_, Phase::Enter);
}

}  // namespace engine
