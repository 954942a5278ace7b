/*
 * Deactivates its own object at Start unless `shown` is set.
 */
#include "publisher/startup/orv_start_up_screen.h"

#include "engine/scene/scene_object.h"

void OrvStartUpScreen::Start() {
    if (!shown) GetSceneObject().SetActive(false);
}
