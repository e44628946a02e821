#pragma once

#include <QString>

#include <functional>

// Started from the downloaded copy ("tavonew"), the program puts that copy in place of the
// installed program ("tavol") in the current folder: after 1 s, up to five tries 2 s apart,
// silently. Returns whether the copy was made.
bool ReplaceFromDownload(const QString& executablePath, const QString& folder,
                         const std::function<void(int milliseconds)>& sleep);
