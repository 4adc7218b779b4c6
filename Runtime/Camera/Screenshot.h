#pragma once
// Screenshots: a request remembered until the end of the next frame, where
// the shell's present takes the picture from the resolved framebuffer; a
// writer thread turns it into a PNG file. A size factor of 2 or more renders
// the frame factor x factor times with sub-pixel camera offsets and weaves
// the passes into one picture that many times larger.
//
// Requests and captures run on the main thread; the writer touches only its
// own job, and a new writer always waits for the one before it.

#include <string>

#include "math/Matrix4x4.h"

class ImageReference;

constexpr int kMaxScreenshotSizeFactor = 16;

// The factor clamped to 0..16.
int ClampScreenshotSizeFactor(int sizeFactor);

// A script's request: the name is joined to the Documents folder. A name
// whose path would leave that folder (".." past it) or names no file is
// refused with "Failed to store screen shot" and the pending request stays.
// A new request replaces a pending one.
void RequestScreenshot(const std::string& fileName, int sizeFactor);
// The player's own captures (its frame and screenshot options): the path is
// taken as it is.
void RequestScreenshotToPath(const std::string& path, int sizeFactor);
bool IsScreenshotRequested();
// Takes the picture for the pending request from the bound framebuffer and
// hands it to the writer; nothing without a request.
void CaptureScreenshotNow();
// Joins the writer (engine shutdown, and tests that read the file).
void WaitForScreenshotWriter();

// True when the name, joined below a folder, stays below it.
bool ScreenshotNameStaysInFolder(const std::string& fileName);

// One super-sized pass's projection: shifted by (dx, dy) in clip space.
Matrix4x4f OffsetScreenshotProjection(const Matrix4x4f& projection, bool orthographic, float dx, float dy);
// Pass pixel (u, v) goes to result pixel (u x n + column, v x n + row).
// Both are RGBA32; the result is n times the pass on each side.
void InterleaveScreenshotPass(const ImageReference& pass, ImageReference& result, int n, int row, int column);
