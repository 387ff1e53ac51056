// An X window with a current GL context: the demo's window and the gallery's drawing surface.
#pragma once

#include <string>
#include <vector>

#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

class CGlWindow {
public:
    CGlWindow() = default;
    CGlWindow(const CGlWindow&) = delete;
    CGlWindow& operator=(const CGlWindow&) = delete;
    ~CGlWindow();

    // eventMask: the X input the caller reads (0 for a window only drawn into). noDisplayHint is
    // printed when there is no X display, telling how to run with one.
    bool Open(int width, int height, long eventMask, const char* noDisplayHint);
    void Swap() { glXSwapBuffers(m_display, m_window); }

    // The back buffer's lower left width x height, top row first, as RGBA.
    std::vector<unsigned char> ReadBack(int width, int height) const;

    // Draws a PNG picture over the whole viewport, as the engine draws the scene behind the
    // interface; the picture is read once. False when it cannot be read.
    bool DrawBackdrop(const std::string& file);

    Display* GetDisplay() const { return m_display; }
    Window GetWindow() const { return m_window; }

private:
    Display* m_display = nullptr;
    Window m_window = 0;
    GLXContext m_context = nullptr;
    GLuint m_backdrop = 0;
    std::string m_backdropFile;
    bool m_backdropFailed = false;
};

// Writes top-down RGBA rows as a PNG file; false when the file cannot be written.
bool WritePng(const std::string& file, int width, int height, const std::vector<unsigned char>& rgba);
