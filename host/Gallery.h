#pragma once
// `ombrel-host --gallery DIR`: a picture of every built window in both screen modes, and an index.
#include <string>

// Writes DIR/<Frame>-<W>x<H>.png for every built window and DIR/index.html; runs the library
// in-process in the game folder (the current one when gameDir is empty). Needs an X display.
// Returns the process exit code.
int RunGallery(const std::string& outDir, const std::string& gameDir);
