/*
 * Displays permission results in a text: a check writes its result at once, while a request's
 * result is written when the bridge raises its event, which is heard from Start until the
 * component is disabled.
 */
#include "core/permissions/permitto_tester.h"

using Nimbo::Tools::Permitto;

void PermittoTester::Start() {
    m_text = engine::Ref<engine::Text>(GetComponent<engine::Text>());
    Permitto* bridge = Permitto::Instance();
    if (!bridge) return;
    bridge->OnPermissionRequestResult.AddListener(this, &PermittoTester::OnPermissionRequestResult);
    // Remembered so that OnDisable can detach from this same bridge without asking for an instance
    // again.
    m_bridge = engine::Ref<Permitto>(bridge);
}

void PermittoTester::OnDisable() {
    if (Permitto* bridge = m_bridge.Get())
        bridge->OnPermissionRequestResult.RemoveListener(this, &PermittoTester::OnPermissionRequestResult);
}

void PermittoTester::Request() {
    if (Permitto* bridge = Permitto::Instance()) bridge->RequestPermission(Permitto::CameraPermission);
}

void PermittoTester::Test() {
    Permitto* bridge = Permitto::Instance();
    // Having no bridge counts as not granted.
    const bool granted = bridge && bridge->HasPermission(Permitto::CameraPermission);
    if (engine::Text* text = m_text.Get())
        text->SetText(granted ? "Camera permission: yes" : "Camera permission: no");
}

// The event is shared, so answers to requests made by other code are shown too.
void PermittoTester::OnPermissionRequestResult(bool granted) {
    if (engine::Text* text = m_text.Get())
        text->SetText(granted ? "Permission granted: yes" : "Permission granted: no");
}
