/*
 * Runs the kit's separate test resets back to back, so a test needs one call and not a list of the
 * classes that hold static state.
 */
#include "kit/kit_statics.h"

#include "kit/ai/ai_core.h"
#include "kit/app/game_controller.h"
#include "kit/behaviours/sound_behaviours.h"
#include "kit/canvas/display_broadcast_manager.h"
#include "kit/canvas/pp_to_u_canvas_helper.h"
#include "kit/routines/routine_manager.h"
#include "kit/routines/routine_return.h"

void ResetKitStaticsForTests() {
    RoutineManager::ResetForTests();
    AICore::ResetForTests();
    RoutineReturn::ResetForTests();
    GameController::ResetForTests();
    // Singleton keeps one cached reference per T, so each type needs its own call.
    Quillon::Singleton<DisplayBroadcastManager>::ResetForTests();
    PPToUCanvasHelper::ResetForTests();
    Quillon::Singleton<AudioManager>::ResetForTests();
}
