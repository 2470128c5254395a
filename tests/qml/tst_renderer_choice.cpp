// The scene graph backend chosen at start from the probed OpenGL renderer and the user's
// environment.

#include "qml/renderer_choice.h"

#include <QtTest>

using Backend = RendererChoice::Backend;
// Lets the enum travel through QVariant, which the test table's columns and QFETCH rely on.
Q_DECLARE_METATYPE(RendererChoice::Backend)

class TestRendererChoice : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the probed renderer name, the values of QT_QUICK_BACKEND and QMLSCENE_DEVICE,
    // and the backend that must come out. Rows without a user's choice come first, then those
    // where a variable overrides the probe.
    void decision_data()
    {
        QTest::addColumn<QString>("renderer");
        QTest::addColumn<QByteArray>("quick_backend");
        QTest::addColumn<QByteArray>("scene_device");
        QTest::addColumn<Backend>("expected");

        const QString llvmpipe = QStringLiteral("llvmpipe (LLVM 15.0.6, 256 bits)");
        // Software renderers: drawing through OpenGL on these would still be done by the CPU, so
        // the expected backend is Qt Quick's own software one.
        QTest::newRow("Mesa llvmpipe") << llvmpipe << QByteArray() << QByteArray() << Backend::software;
        QTest::newRow("Mesa softpipe") << "softpipe" << QByteArray() << QByteArray() << Backend::software;
        QTest::newRow("Mesa classic rasteriser") << "Software Rasterizer" << QByteArray() << QByteArray()
                                                 << Backend::software;
        QTest::newRow("Windows WARP") << "Microsoft Basic Render Driver" << QByteArray() << QByteArray()
                                      << Backend::software;
        QTest::newRow("WARP behind ANGLE")
            << "ANGLE (Microsoft Basic Render Driver Direct3D11 vs_5_0 ps_5_0)" << QByteArray() << QByteArray()
            << Backend::software;
        // Here WARP stands as a word of its own. The "Warpspeed GPU" row below is its counterpart:
        // the same letters inside a longer word must not count.
        QTest::newRow("WARP by name") << "D3D12 (WARP)" << QByteArray() << QByteArray() << Backend::software;
        QTest::newRow("Windows OpenGL 1.1") << "GDI Generic" << QByteArray() << QByteArray() << Backend::software;
        // A null string stands for a probe that found no OpenGL, and it must lead to software as
        // well.
        QTest::newRow("no OpenGL at all") << QString() << QByteArray() << QByteArray() << Backend::software;
        QTest::newRow("Intel") << "Mesa Intel(R) UHD Graphics 620 (KBL GT2)" << QByteArray() << QByteArray()
                               << Backend::opengl;
        // This name contains "LLVM 15.0.6", just as the llvmpipe one does, and the Intel name
        // contains "Mesa". Matching on either word would push real graphics hardware to software
        // rendering.
        QTest::newRow("AMD") << "AMD Radeon RX 580 Series (radeonsi, polaris10, LLVM 15.0.6, DRM 3.49)"
                             << QByteArray() << QByteArray() << Backend::opengl;
        QTest::newRow("NVIDIA") << "NVIDIA GeForce GTX 1050/PCIe/SSE2" << QByteArray() << QByteArray()
                                << Backend::opengl;
        QTest::newRow("a word holding warp") << "Warpspeed GPU" << QByteArray() << QByteArray() << Backend::opengl;
        QTest::newRow("user chose software") << llvmpipe << QByteArray("software") << QByteArray()
                                             << Backend::user_choice;
        // An explicit choice wins even where the probe alone would give software; the NVIDIA row
        // below shows the same in the other direction.
        QTest::newRow("user chose OpenGL over llvmpipe")
            << llvmpipe << QByteArray("opengl") << QByteArray() << Backend::user_choice;
        QTest::newRow("user chose by the old variable")
            << llvmpipe << QByteArray() << QByteArray("softwarecontext") << Backend::user_choice;
        QTest::newRow("user chose on a GPU") << "NVIDIA GeForce GTX 1050/PCIe/SSE2" << QByteArray("software")
                                             << QByteArray() << Backend::user_choice;
        QTest::newRow("empty variables are no choice") << llvmpipe << QByteArray("") << QByteArray("")
                                                       << Backend::software;
    }

    void decision()
    {
        QFETCH(QString, renderer);
        QFETCH(QByteArray, quick_backend);
        QFETCH(QByteArray, scene_device);
        QFETCH(Backend, expected);
        // The environment values go in as arguments, so the test neither changes the process
        // environment nor needs an OpenGL context.
        const RendererChoice::Decision decision = RendererChoice::decide(renderer, quick_backend, scene_device);
        QCOMPARE(decision.backend, expected);
        // The log line names what decided it.
        QVERIFY(decision.reason.startsWith(QStringLiteral("RendererChoice::apply: ")));
        if (expected == Backend::user_choice) {
            // The reason must show the variable with its value, such as
            // "QT_QUICK_BACKEND=software". QMLSCENE_DEVICE is expected only when the first is
            // empty, as in the "old variable" row, which needs "QMLSCENE_DEVICE=softwarecontext".
            // No row sets both to a value.
            QVERIFY(decision.reason.contains(quick_backend.isEmpty() ? "QMLSCENE_DEVICE=" + scene_device
                                                                     : "QT_QUICK_BACKEND=" + quick_backend));
        } else if (!renderer.isNull()) {
            // With a null renderer there is no name to look for, so only the prefix is checked. On
            // failure the full reason is printed.
            QVERIFY2(decision.reason.contains(renderer), qPrintable(decision.reason));
        }
    }
};

// No window is opened, so a core application is enough and the test runs without a display.
QTEST_GUILESS_MAIN(TestRendererChoice)
#include "tst_renderer_choice.moc"
