#pragma once
// How long a test waits for what must come (a signal, a state, a dialog): a
// bound only against a hang, far beyond what a loaded machine or a sanitizer
// build needs. A QTRY_ wait that fails reports after three bounds (Qt waits
// twice as long again to say how long it would have needed): 360 s, inside the
// 600 s per function tests/app/CMakeLists.txt gives ctest's runs, so the failing
// wait is named. Run by hand, set QTEST_FUNCTION_TIMEOUT=600000 as ctest does,
// or Qt Test's 300 s watchdog ends the function first without naming the wait.
inline constexpr int kHangGuardMs = 120000;
