#include "kit/kit_statics.h"

#include "kit/ai/ai_core.h"
#include "kit/routines/routine_manager.h"
#include "kit/routines/routine_return.h"

void ResetKitStaticsForTests() {
    RoutineManager::ResetForTests();
    AICore::ResetForTests();
    RoutineReturn::ResetForTests();
}
