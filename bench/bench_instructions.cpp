// modulino-view --render (one picture) and --instructions (as PDF and as HTML) of 100 and 1,000
// generated pieces: the whole process, from start to the file written.
// Needs a display: scripts/bench runs it under xvfb-run.
#include "SceneGenerator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: modulino-bench-instructions PATH-TO-modulino-view\n");
        return 2;
    }
    const QString viewer = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir dir;
    std::printf("%-7s %-7s %-6s %-9s %-8s %s\n", "pieces", "format", "steps", "whole ms", "target",
                "file");
    // Targets: a picture within 5 s, the instructions of 1,000 pieces within 30 s.
    constexpr qint64 PictureTargetMs = 5000;
    for (const auto& [pieces, targetMs] : {std::pair{100, 20000}, std::pair{1000, 30000}}) {
        const QString scene = dir.filePath(QStringLiteral("scene%1.wrl").arg(pieces));
        QFile file(scene);
        const QByteArray bytes = modulino::bench::generateScene(pieces, 7);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(scene));
        file.close();
        for (const QString format : {"png", "pdf", "html"}) {
            const bool picture = format == QStringLiteral("png");
            const QString out = dir.filePath(QStringLiteral("instructions.") + format);
            QElapsedTimer clock;
            clock.start();
            QProcess process;
            process.start(viewer,
                          {picture ? QStringLiteral("--render") : QStringLiteral("--instructions"),
                           out, scene});
            if (!process.waitForFinished(600000) || process.exitCode() != 0)
                qFatal("%s failed: %s", qPrintable(viewer),
                       process.readAllStandardError().constData());
            const qint64 ms = clock.elapsed();
            const QByteArrayList said = process.readAllStandardOutput().trimmed().split('\n');
            const qint64 target = picture ? PictureTargetMs : targetMs;
            std::printf("%-7d %-7s %-6s %-9lld %-8s %.1f MB\n", pieces, qPrintable(format),
                        picture ? "1" : said.last().split('\t').value(2).constData(), ms,
                        ms <= target ? "met" : "MISSED", QFileInfo(out).size() / 1e6);
        }
    }
    return 0;
}
