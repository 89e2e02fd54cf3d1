#pragma once
// How long a test waits for what must come (a signal, a state, a dialog): a
// bound only against a hang, far beyond what a loaded machine or a sanitizer
// build needs, and well inside ctest's limit so the failing wait is named.
inline constexpr int kHangGuardMs = 120000;
