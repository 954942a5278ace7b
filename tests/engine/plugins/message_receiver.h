#pragma once
// A component that receives plug-in messages and notes each one with the frame it arrived in and
// whether that frame's Update had run yet.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/component.h"
#include "engine/scene/world.h"

namespace engine_plugins_test {

struct ReceivedMessage {
    std::string method;
    std::string text;
    std::int64_t frame = 0;
    bool afterUpdate = false;  // the receiver's Update had already run in that frame
};

class MessageReceiver : public engine::Component {
  public:
    std::vector<ReceivedMessage> received;
    std::function<void(const std::string& method, const std::string& text)> onMessage;

    void OnMessage(std::string text) { Note("OnMessage", text); }
    void OnRequestResult(std::string text) { Note("OnRequestResult", text); }
    void OnFreeWheelMessage(std::string text) { Note("OnFreeWheelMessage", text); }

    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& m : received) out.push_back(m.text);
        return out;
    }

    static void Reflect(engine::TypeBuilder<MessageReceiver>& t) {
        t.Method("OnMessage", &MessageReceiver::OnMessage)
            .Method("OnRequestResult", &MessageReceiver::OnRequestResult)
            .Method("OnFreeWheelMessage", &MessageReceiver::OnFreeWheelMessage);
    }

    // Makes the methods callable by name (registering again does nothing).
    static void Register() {
        engine::TypeRegistry::Global().Register<MessageReceiver>("Tests.Plugins.MessageReceiver");
    }

    // An active object named `name` carrying a receiver.
    static MessageReceiver& Create(engine::World& world, const std::string& name) {
        Register();
        return world.CreateObject(name).AddComponent<MessageReceiver>();
    }

  protected:
    void Update() override { lastUpdateFrame_ = engine::Time::frameCount(); }

  private:
    void Note(const char* method, const std::string& text) {
        const std::int64_t frame = engine::Time::frameCount();
        received.push_back(ReceivedMessage{method, text, frame, lastUpdateFrame_ == frame});
        if (onMessage) onMessage(method, text);
    }

    std::int64_t lastUpdateFrame_ = -1;
};

}  // namespace engine_plugins_test
