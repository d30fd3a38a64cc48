// modulino-view --render (one picture) and --instructions (as PDF and as HTML) of 100 and 1,000
// pieces strewn at random, and of a tower of 1,000 built course on course: the whole process, from
// start to the file written.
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
    std::printf("%-7s %-9s %-7s %-6s %-9s %-8s %s\n", "pieces", "scene", "format", "steps",
                "whole ms", "target", "file");
    // Targets: a picture within 5 s, the instructions of 1,000 pieces within 30 s.
    constexpr qint64 PictureTargetMs = 5000;
    struct Scene {
        int pieces;
        bool built;
        qint64 targetMs;
    };
    for (const auto& [pieces, built, targetMs] :
         {Scene{100, false, 20000}, Scene{1000, true, 30000}, Scene{1000, false, 30000}}) {
        const QString scene =
            dir.filePath(QStringLiteral("scene%1%2.wrl").arg(pieces).arg(built ? "b" : ""));
        QFile file(scene);
        const QByteArray bytes = built ? modulino::bench::generateBuiltScene(pieces)
                                       : modulino::bench::generateScene(pieces, 7);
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
            constexpr int MostMs = 900000;
            if (!process.waitForFinished(MostMs)) {
                process.kill();
                process.waitForFinished();
                std::printf("%-7d %-9s %-7s not done within %d s\n", pieces,
                            built ? "built" : "random", qPrintable(format), MostMs / 1000);
                continue;
            }
            if (process.exitCode() != 0)
                qFatal("%s failed: %s", qPrintable(viewer),
                       process.readAllStandardError().constData());
            const qint64 ms = clock.elapsed();
            const QByteArrayList said = process.readAllStandardOutput().trimmed().split('\n');
            const qint64 target = picture ? PictureTargetMs : targetMs;
            std::printf("%-7d %-9s %-7s %-6s %-9lld %-8s %.1f MB\n", pieces,
                        built ? "built" : "random", qPrintable(format),
                        picture ? "1" : said.last().split('\t').value(2).constData(), ms,
                        ms <= target ? "met" : "MISSED", QFileInfo(out).size() / 1e6);
        }
    }
    return 0;
}
