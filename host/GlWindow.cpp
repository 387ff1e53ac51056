/*
 * Wraps one X window and its double-buffered GLX context for the host's drawing, with helpers to
 * read back a rendered frame, draw a PNG backdrop and save pixels as a PNG. Open connects to the
 * display, creates the window and the context, and makes the context current. ReadBack,
 * DrawBackdrop and Swap all need that context to be current. WritePng takes the top-down RGBA rows
 * that ReadBack returns.
 */
#include "GlWindow.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>

// Without a display nothing was created; after a failed Open, whatever Open did create is released
// here in reverse order.
CGlWindow::~CGlWindow() {
    if (!m_display)
        return;
    if (m_context) {
        glXMakeCurrent(m_display, None, nullptr);
        glXDestroyContext(m_display, m_context);
    }
    if (m_window)
        XDestroyWindow(m_display, m_window);
    XCloseDisplay(m_display);
}

// Asks for 8 bits per channel, a 24-bit depth buffer and double buffering; it stops at the first
// failing stage and leaves cleanup to the destructor.
bool CGlWindow::Open(int width, int height, long eventMask, const char* noDisplayHint) {
    m_display = XOpenDisplay(nullptr);
    if (!m_display) {
        std::fprintf(stderr, "ombrel-host: no X display (%s)\n", noDisplayHint);
        return false;
    }
    int attributes[] = {GLX_RGBA, GLX_DOUBLEBUFFER, GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8,
                        GLX_ALPHA_SIZE, 8, GLX_DEPTH_SIZE, 24, None};
    XVisualInfo* visual = glXChooseVisual(m_display, DefaultScreen(m_display), attributes);
    if (!visual) {
        std::fprintf(stderr, "ombrel-host: no GL visual\n");
        return false;
    }
    XSetWindowAttributes swa{};
    swa.colormap = XCreateColormap(m_display, RootWindow(m_display, visual->screen), visual->visual, AllocNone);
    swa.event_mask = eventMask;
    // CWEventMask is passed only when the caller wants input, so a mask of 0 makes a window that
    // is only drawn into.
    m_window = XCreateWindow(m_display, RootWindow(m_display, visual->screen), 0, 0, static_cast<unsigned>(width),
                             static_cast<unsigned>(height), 0, visual->depth, InputOutput, visual->visual,
                             CWColormap | (eventMask ? CWEventMask : 0), &swa);
    XStoreName(m_display, m_window, "ombrel-host");
    XMapWindow(m_display, m_window);
    // True asks for direct rendering.
    m_context = glXCreateContext(m_display, visual, nullptr, True);
    // The visual info is freed only after both the window and the context have been made from it.
    XFree(visual);
    if (!m_context || !glXMakeCurrent(m_display, m_window, m_context)) {
        std::fprintf(stderr, "ombrel-host: cannot make a GL context current\n");
        return false;
    }
    return true;
}

// Both bind functions are looked up at run time, and a missing one is skipped.
std::vector<unsigned char> CGlWindow::ReadBack(int width, int height) const {
    // The toolkit may leave one of its render-to-texture targets or a pack buffer bound.
    using PFN_Bind = void (*)(GLenum, GLuint);
    if (auto bind = reinterpret_cast<PFN_Bind>(
            glXGetProcAddress(reinterpret_cast<const GLubyte*>("glBindFramebufferEXT"))))
        bind(0x8D40 /* GL_FRAMEBUFFER */, 0);
    if (auto bind = reinterpret_cast<PFN_Bind>(glXGetProcAddress(reinterpret_cast<const GLubyte*>("glBindBuffer"))))
        bind(0x88EB /* GL_PIXEL_PACK_BUFFER */, 0);
    // Resets pack state so rows come back tightly packed: width * 4 bytes per row is already a
    // multiple of the alignment of 4.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glReadBuffer(GL_BACK);
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<unsigned char> bottomUp(row * static_cast<size_t>(height));
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<unsigned char> topDown(bottomUp.size());
    // glReadPixels returns the bottom row first, so the rows are reversed; with height 768, output
    // row 0 is read row 767.
    for (int y = 0; y < height; ++y)
        std::copy_n(&bottomUp[static_cast<size_t>(height - 1 - y) * row], row, &topDown[static_cast<size_t>(y) * row]);
    return topDown;
}

// Loads the file only when the name changes; a failed load is remembered, so the same name is not
// retried every frame, while a new name clears the failure.
bool CGlWindow::DrawBackdrop(const std::string& file) {
    if (file != m_backdropFile) {
        m_backdropFile = file;
        m_backdropFailed = false;
        if (m_backdrop)
            glDeleteTextures(1, &m_backdrop);
        m_backdrop = 0;
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        std::vector<unsigned char> pixels;
        if (png_image_begin_read_from_file(&image, file.c_str())) {
            image.format = PNG_FORMAT_RGBA;
            pixels.resize(PNG_IMAGE_SIZE(image));
            // Clearing the pixels sends a failed decode down the same failure path as a file that
            // cannot be opened.
            if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
                pixels.clear();
        }
        // Frees the reader state on every path, whether or not the read succeeded.
        png_image_free(&image);
        if (pixels.empty()) {
            m_backdropFailed = true;
            return false;
        }
        glGenTextures(1, &m_backdrop);
        glBindTexture(GL_TEXTURE_2D, m_backdrop);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(image.width), static_cast<GLsizei>(image.height), 0,
                     GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
    if (m_backdropFailed || !m_backdrop)
        return false;
    // Maps the unit square onto the viewport with y pointing down, so the PNG's top row, uploaded
    // first, lands at the top; both matrices are replaced and not restored.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 1, 1, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Blending is off, so the picture fully replaces what is underneath.
    glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, m_backdrop);
    glColor4f(1.f, 1.f, 1.f, 1.f);
    glBegin(GL_QUADS);
    glTexCoord2f(0.f, 0.f);
    glVertex2f(0.f, 0.f);
    glTexCoord2f(1.f, 0.f);
    glVertex2f(1.f, 0.f);
    glTexCoord2f(1.f, 1.f);
    glVertex2f(1.f, 1.f);
    glTexCoord2f(0.f, 1.f);
    glVertex2f(0.f, 1.f);
    glEnd();
    // Unbinds the texture and turns texturing off, so later drawing is not textured by the
    // backdrop.
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    return true;
}

// libpng errors jump back to the setjmp, which frees the structures and closes the file; rgba must
// hold width * height * 4 bytes, and a failing fclose makes the result false.
bool WritePng(const std::string& file, int width, int height, const std::vector<unsigned char>& rgba) {
    FILE* out = std::fopen(file.c_str(), "wb");
    if (!out)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(out);
        return false;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(&rgba[static_cast<size_t>(y) * static_cast<size_t>(width) * 4]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(out) == 0;
}
