#pragma once
// `CheckURLExists`: asks Android whether an app is installed (its package has a launch intent).

#include <string>

class CheckURLExists {
  public:
    // True when the package manager returns a launch intent for `bundleID`; a Java failure is
    // logged ("exception" and its message) and counts as not installed.
    static bool AndroidAppInstalled(const std::string& bundleID);
    // Always false; kept for callers of the old link probe.
    static bool CheckURL(const std::string& url);
};
