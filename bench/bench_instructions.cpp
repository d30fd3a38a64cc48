// modulino-view --render (one picture) and --instructions (as PDF and as HTML) of the 57-piece
// castle of the tests, of 100 and 1,000 pieces strewn at random, and of a tower of 1,000 built
// course on course: the whole process, from start to the file written; and how many times the
// castle's time the random 1,000 take, in the same run; under each set of instructions, where its
// time went (MODULINO_VIEW_TIMINGS).
// Runs with a display or without one (the viewer then starts a virtual one of its own).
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
        const char* kind; // "castle", "built" or "random"
        qint64 targetMs;
    };
    // The random 1,000 within this many times the castle's time.
    constexpr double MostTimesCastle = 5;
    qint64 castleMs = 0, randomMs = 0;
    for (const auto& [pieces, kind, targetMs] :
         {Scene{57, "castle", 20000}, Scene{100, "random", 20000}, Scene{1000, "built", 30000},
          Scene{1000, "random", 30000}}) {
        const bool built = QByteArray(kind) == "built", castle = QByteArray(kind) == "castle";
        const QString scene = dir.filePath(QStringLiteral("%1%2.wrl").arg(kind).arg(pieces));
        QFile file(scene);
        QFile castleFile(QStringLiteral(MODULINO_CASTLE));
        if (castle && !castleFile.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", MODULINO_CASTLE);
        const QByteArray bytes = castle  ? castleFile.readAll()
                                 : built ? modulino::bench::generateBuiltScene(pieces)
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
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("MODULINO_VIEW_TIMINGS"), QStringLiteral("1"));
            process.setProcessEnvironment(environment);
            process.start(viewer,
                          {picture ? QStringLiteral("--render") : QStringLiteral("--instructions"),
                           out, scene});
            constexpr int MostMs = 900000;
            if (!process.waitForFinished(MostMs)) {
                process.kill();
                process.waitForFinished();
                std::printf("%-7d %-9s %-7s not done within %d s\n", pieces, kind,
                            qPrintable(format), MostMs / 1000);
                continue;
            }
            if (process.exitCode() != 0)
                qFatal("%s failed: %s", qPrintable(viewer),
                       process.readAllStandardError().constData());
            const qint64 ms = clock.elapsed();
            const QByteArrayList said = process.readAllStandardOutput().trimmed().split('\n');
            const qint64 target = picture ? PictureTargetMs : targetMs;
            if (format == QStringLiteral("pdf") && castle)
                castleMs = ms;
            if (format == QStringLiteral("pdf") && pieces == 1000 && !built)
                randomMs = ms;
            std::printf("%-7d %-9s %-7s %-6s %-9lld %-8s %.1f MB\n", pieces, kind,
                        qPrintable(format),
                        picture ? "1" : said.last().split('\t').value(2).constData(), ms,
                        ms <= target ? "met" : "MISSED", QFileInfo(out).size() / 1e6);
            // Where the time of the instructions went, as the viewer tells it.
            for (const QByteArray& line : process.readAllStandardError().split('\n'))
                if (line.startsWith("timings: ") && !picture)
                    std::printf("        %s\n", line.mid(9).constData());
        }
    }
    if (castleMs > 0 && randomMs > 0)
        std::printf("random 1,000 / castle (PDF): %.1f times (target %.0f): %s\n",
                    double(randomMs) / double(castleMs), MostTimesCastle,
                    double(randomMs) <= MostTimesCastle * double(castleMs) ? "met" : "MISSED");
    return 0;
}
