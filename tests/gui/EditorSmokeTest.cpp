// Starts the real `vornlet` program on a virtual X display, waits until its main window is
// mapped, and closes it as a window manager does. Built only where Xlib is; skipped where
// Xvfb is missing.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <thread>

// Xlib last: its macros (None, KeyPress, Bool) would clash with the Qt headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace vornlet {
namespace {

using namespace std::chrono_literals;

// Xvfb on the first free display, which it reports on its standard output.
class VirtualDisplay {
public:
    bool Start(const QString& program) {
        server_.start(program,
                      {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                       QStringLiteral("0"), QStringLiteral("1280x1024x24"),
                       QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!server_.waitForStarted(10000))
            return false;
        QByteArray number;
        while (!number.contains('\n') && server_.waitForReadyRead(20000)) {
            number += server_.readAllStandardOutput();
        }
        if (!number.contains('\n'))
            return false;
        name_ = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
        return true;
    }
    ~VirtualDisplay() {
        server_.terminate();
        if (!server_.waitForFinished(5000))
            server_.kill();
        server_.waitForFinished(5000);
    }
    const QString& Name() const { return name_; }

private:
    QProcess server_;
    QString name_;
};

std::string WindowTitle(Display* display, Window window) {
    const Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, netWmName, 0, 1024, False, AnyPropertyType, &type,
                           &format, &count, &after, &data) == Success &&
        data != nullptr) {
        title.assign(reinterpret_cast<const char*>(data), count);
        XFree(data);
    }
    return title;
}

// The mapped window with the given title, searched through the whole window tree.
std::optional<Window> FindMappedWindow(Display* display, Window window, const std::string& title) {
    if (WindowTitle(display, window) == title) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, window, &attributes) &&
            attributes.map_state == IsViewable) {
            return window;
        }
    }
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    std::optional<Window> found;
    if (XQueryTree(display, window, &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count && !found; ++i) {
            found = FindMappedWindow(display, children[i], title);
        }
        if (children != nullptr)
            XFree(children);
    }
    return found;
}

// What a window manager sends when the user clicks the close box.
void SendCloseRequest(Display* display, Window window) {
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

TEST(EditorSmoke, MainWindowAppearsOnARealDisplayAndClosesTheProgram) {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        GTEST_SKIP() << "Xvfb is not installed";
    VirtualDisplay screen;
    ASSERT_TRUE(screen.Start(xvfb));

    QProcess editor;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), screen.Name());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // A sanitizer build checks the editor's own leaks, not those of the desktop libraries.
    environment.insert(QStringLiteral("LSAN_OPTIONS"),
                       QStringLiteral("suppressions=" VORNLET_LSAN_SUPPRESSIONS));
    editor.setProcessEnvironment(environment);
    editor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    editor.start(QStringLiteral(VORNLET_EDITOR_PATH), {});
    ASSERT_TRUE(editor.waitForStarted(10000));

    Display* display = XOpenDisplay(screen.Name().toLatin1().constData());
    ASSERT_NE(display, nullptr);
    std::optional<Window> window;
    for (int attempt = 0; attempt < 300 && !window; ++attempt) {
        window = FindMappedWindow(display, DefaultRootWindow(display), "Vornlet V" VORNLET_VERSION);
        if (!window) {
            if (editor.waitForFinished(100))
                break;
        }
    }
    ASSERT_TRUE(window.has_value()) << "no main window; editor exit code " << editor.exitCode();
    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(display, *window, &attributes));
    EXPECT_EQ(attributes.width, 836);
    EXPECT_EQ(attributes.height, 561);

    // An unchanged sheet closes at once, and closing the main window ends the program.
    SendCloseRequest(display, *window);
    const bool finished = editor.waitForFinished(20000);
    XCloseDisplay(display);
    ASSERT_TRUE(finished);
    EXPECT_EQ(editor.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(editor.exitCode(), 0);
}

}  // namespace
}  // namespace vornlet
