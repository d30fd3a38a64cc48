#pragma once

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <unistd.h>

// Runs a test whose editor and view share its process: the view draws with WebGL, which needs
// the X display of xvfb-run (scripts/test sets offscreen, where WebGL cannot draw), and gets a
// private runtime folder of the test's own for its sockets.
template <typename Test> int runWithViewInProcess(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::puts("SKIP: the view draws with WebGL: run under xvfb-run");
        return 0;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    QByteArray flags = "--ignore-gpu-blocklist";
    if (geteuid() == 0)
        flags += " --no-sandbox";
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    Test test;
    return QTest::qExec(&test, argc, argv);
}
