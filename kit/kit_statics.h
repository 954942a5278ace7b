#pragma once
// Tests only: puts the kit's process-wide state back as it was at start (the named routine slots,
// AICore's generator, the once-only warning of kit waits outside slots, the app controller's phase
// machine and flags, the broadcast display's cached instance, the safe-area helpers' shared record and
// events). Per-type statics have their own reset: Quillon::Singleton<T>::ResetForTests,
// EnumUtilities<T>::ResetForTests.

void ResetKitStaticsForTests();
