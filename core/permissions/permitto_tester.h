#pragma once
// `PermittoTester`: a test component that requests and checks the camera permission through the
// bridge and writes the answers into the text on its object.

#include "core/permissions/permitto.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "engine/ui/text.h"

class PermittoTester : public engine::Component {
  public:
    void Request();
    void Test();

    static void Reflect(engine::TypeBuilder<PermittoTester>& t) {
        t.Method("Request", &PermittoTester::Request).Method("Test", &PermittoTester::Test);
    }

  protected:
    void Start() override;
    // Stops listening; a later enabling does not listen again.
    void OnDisable() override;

  private:
    void OnPermissionRequestResult(bool granted);

    engine::Ref<engine::Text> m_text;
    engine::Ref<Nimbo::Tools::Permitto> m_bridge;  // the bridge listened to
};
