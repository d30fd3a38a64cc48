// Writes a generated scene file: modulino-scenegen [--built|--wall] PIECES FILE (pieces strewn at
// random, with --built a tower built course on course, with --wall a wall in running bond)
#include "SceneGenerator.h"

#include "base/SceneFile.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    const bool built = args.removeAll(QStringLiteral("--built")) > 0;
    const bool wall = args.removeAll(QStringLiteral("--wall")) > 0;
    bool ok = false;
    const int pieces = args.value(1).toInt(&ok);
    if (args.size() != 3 || !ok || pieces < 0) {
        std::fprintf(stderr, "usage: modulino-scenegen [--built|--wall] PIECES FILE\n");
        return 2;
    }
    const QByteArray scene = wall    ? modulino::bench::generateWall(pieces)
                             : built ? modulino::bench::generateBuiltScene(pieces)
                                     : modulino::bench::generateScene(pieces);
    const QString error = modulino::writeWholeFile(args[2], scene);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
