// modulino-view --render and --instructions: a picture shows the pieces where they stand, and the
// instructions hold one page a step with the step's number and counts.
#include "base/TextTables.h"
#include "scene/PieceTable.h"
#include "vrml/Libraries.h"
#include "vrml/SceneWriter.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

using namespace modulino;

namespace {

// Cubes as "x y z size r/g/b", the colour in fractions; the first of another shape if given.
QByteArray sceneOf(const QStringList& cubes, const QString& firstShape = {}) {
    PieceTable table;
    for (const QString& cube : cubes) {
        const QStringList f = cube.split(QLatin1Char(' '));
        const QStringList rgb = f[4].split(QLatin1Char('/'));
        PieceRow row;
        row[PieceTable::ShapeColumn] = QStringLiteral("krychle");
        for (int c : {PieceTable::RxColumn, PieceTable::RyColumn, PieceTable::RzColumn})
            row[c] = f[3];
        row[PieceTable::XColumn] = f[0];
        row[PieceTable::YColumn] = f[1];
        row[PieceTable::ZColumn] = f[2];
        row[PieceTable::ControlsColumn] = QStringLiteral("ANO");
        row[PieceTable::RedColumn] = rgb[0];
        row[PieceTable::GreenColumn] = rgb[1];
        row[PieceTable::BlueColumn] = rgb[2];
        row[PieceTable::ColourColumn] =
            colourText(MakeColor(rgb[0].toDouble(), rgb[1].toDouble(), rgb[2].toDouble()));
        if (!firstShape.isEmpty() && table.rowCount() == 1)
            row[PieceTable::ShapeColumn] = firstShape;
        table.appendRow(row);
    }
    const QByteArrayList library = frontCornerLibrary();
    const TextTables texts = TextTables::builtIn();
    return composeScene(SceneParts{library, DefaultBackground, table.pieceRows(), texts, 0, false});
}

// The colours of yellow, cyan and magenta pieces seen in full strength in the picture (the paler
// ones of earlier steps are not); the view's own axes are red, green and blue.
QString strongColours(const QImage& image) {
    constexpr int LeastPixels = 40;
    int counts[3] = {};
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const auto strong = [](int a, int b, int weak) {
                return a > 120 && b > 120 && 2 * weak < std::min(a, b);
            };
            counts[0] += strong(c.red(), c.green(), c.blue());
            counts[1] += strong(c.green(), c.blue(), c.red());
            counts[2] += strong(c.red(), c.blue(), c.green());
        }
    }
    QStringList seen;
    for (int i = 0; i < 3; ++i)
        if (counts[i] >= LeastPixels)
            seen << QStringList{"yellow", "cyan", "magenta"}[i];
    return seen.join(QLatin1Char(' '));
}

// The text of each page of a PDF, as pdftotext reads it.
QStringList pdfPages(const QString& pdftotext, const QString& pdf) {
    QProcess text;
    text.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    text.waitForFinished(30000);
    QStringList pages = QString::fromUtf8(text.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// The picture of a step of instructions written as HTML; a null image when it has none.
QImage stepPicture(const QString& html, int step) {
    const QRegularExpressionMatch found =
        QRegularExpression(QStringLiteral("<img alt=\"Scéna po kroku %1[^\"]*\" "
                                          "src=\"data:image/\\w+;base64,([A-Za-z0-9+/=]+)")
                               .arg(step))
            .match(html);
    return QImage::fromData(QByteArray::fromBase64(found.captured(1).toLatin1()));
}

// The pixels of the picture within `area` (all of it when empty) whose colour is `wanted`.
int pixelsOf(const QImage& image, const std::function<bool(const QColor&)>& wanted,
             QRect area = {}) {
    area = area.isEmpty() ? image.rect() : area;
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += wanted(image.pixelColor(x, y));
    return count;
}

} // namespace

class TestPictures : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void picture_data();
    void picture();
    void instructions_data();
    void instructions();
    void stepPictures();
    void hiddenCube();
    void castle();
    void turnCue();
    void holdMark_data();
    void holdMark();
    void withoutDisplay_data();
    void withoutDisplay();

private:
    // Runs the viewer to its end; its standard output (and its standard error in `errors`).
    // `environment` changes the test's own environment: "NAME=value" sets, "NAME" takes away.
    QByteArray run(const QStringList& arguments, const QStringList& environment = {},
                   QByteArray* errors = nullptr);
    QString writeScene(const QStringList& cubes, const QString& firstShape = {});
    // Runs --instructions into an HTML file of this name with these arguments; its text. With
    // `timings`, the viewer's account of where its time went.
    QString instructionsHtml(const QString& name, const QStringList& arguments,
                             QByteArray* timings = nullptr);

    QTemporaryDir dir;
};

void TestPictures::initTestCase() {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("modulino-view draws with WebGL: run under xvfb-run");
    QVERIFY(dir.isValid());
}

QByteArray TestPictures::run(const QStringList& arguments, const QStringList& environment,
                             QByteArray* errors) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
    for (const QString& change : environment) {
        const qsizetype equals = change.indexOf(QLatin1Char('='));
        if (equals < 0)
            env.remove(change);
        else
            env.insert(change.left(equals), change.mid(equals + 1));
    }
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(MODULINO_VIEW_PROGRAM), arguments);
    const bool done = process.waitForFinished(120000) &&
                      process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    const QByteArray said = process.readAllStandardError();
    if (!done)
        qWarning("%s", said.constData());
    if (errors)
        *errors = said;
    return process.exitCode() == 0 ? process.readAllStandardOutput() : QByteArray();
}

QString TestPictures::writeScene(const QStringList& cubes, const QString& firstShape) {
    const QString path = dir.filePath(QStringLiteral("scene.wrl"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(sceneOf(cubes, firstShape)) < 0)
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

QString TestPictures::instructionsHtml(const QString& name, const QStringList& arguments,
                                       QByteArray* timings) {
    const QString out = dir.filePath(name);
    QFile::remove(out);
    run(QStringList{QStringLiteral("--instructions"), out} + arguments,
        timings ? QStringList{QStringLiteral("MODULINO_VIEW_TIMINGS=1")} : QStringList{}, timings);
    QFile file(out);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void TestPictures::picture_data() {
    QTest::addColumn<QStringList>("cubes");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QColor>("colour"); // the strongest channel of the piece in the middle
    QTest::newRow("one red cube") << QStringList{"-1 0 1 2 1/0/0"} << QStringLiteral("320x240")
                                  << QColor(Qt::red);
    QTest::newRow("a blue cube in the middle of a row of green ones")
        << QStringList{"-5 0 1 2 0/1/0", "-1 0 1 2 0/0/1", "3 0 1 2 0/1/0"}
        << QStringLiteral("200x300") << QColor(Qt::blue);
}

// The picture has the size asked for, and the piece in the middle of the scene is in the middle of
// the picture, in its colour.
void TestPictures::picture() {
    QFETCH(QStringList, cubes);
    QFETCH(QString, size);
    QFETCH(QColor, colour);
    const QString out = dir.filePath(QStringLiteral("picture.png"));
    QFile::remove(out);
    run({QStringLiteral("--render"), out, QStringLiteral("--size"), size, writeScene(cubes)});
    const QImage image(out);
    QCOMPARE(QStringLiteral("%1x%2").arg(image.width()).arg(image.height()), size);
    const QColor middle = image.pixelColor(image.width() / 2, image.height() / 2);
    const int channels[3] = {middle.red(), middle.green(), middle.blue()};
    const int strongest = int(std::max_element(channels, channels + 3) - channels);
    const int wanted[3] = {colour.red(), colour.green(), colour.blue()};
    QVERIFY2(wanted[strongest] == 255 && channels[strongest] > 2 * channels[(strongest + 1) % 3] &&
                 channels[strongest] > 2 * channels[(strongest + 2) % 3],
             qPrintable(middle.name()));
}

void TestPictures::instructions_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("firstShape"); // empty for a cube
    QTest::addColumn<QList<int>>("stepPieces");
    QTest::addColumn<int>("floatingStep"); // the step that places the cube in the air
    QTest::newRow("by layers") << QStringList{} << QString() << QList<int>{3, 2, 1} << 3;
    QTest::newRow("layers split") << QStringList{"--per-step", "2"} << QString()
                                  << QList<int>{2, 1, 2, 1} << 4;
    QTest::newRow("table order") << QStringList{"--steps", "4"} << QString() << QList<int>{4, 2}
                                 << 1;
    // The page takes no line of it for a piece line: each step's scene goes to it whole.
    QTest::newRow("a shape of a name no library has")
        << QStringList{} << QStringLiteral("kr\"ychle") << QList<int>{3, 2, 1} << 3;
}

// Three layers of cubes, the rows out of order: a cover, a page a step with its number and the
// pieces it places, and the parts list.
void TestPictures::instructions() {
    QFETCH(QStringList, options);
    QFETCH(QString, firstShape);
    QFETCH(QList<int>, stepPieces);
    QFETCH(int, floatingStep);
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        QSKIP("pdftotext (poppler-utils) is missing");
    const QString scene = writeScene({"0 1 0 1 1/0/0", "0 0 0 1 0/1/0", "1 0 0 1 0/1/0",
                                      "2 2 0 1 0/0/1", "1 1 0 1 1/0/0", "2 0 0 1 0/1/0"},
                                     firstShape);
    const QString out = dir.filePath(QStringLiteral("instructions.pdf"));
    QFile::remove(out);
    const QByteArray said =
        run(QStringList{QStringLiteral("--instructions"), out} << options << scene);
    const int steps = int(stepPieces.size());
    QVERIFY(said.endsWith(QStringLiteral("step\t%1\t%1\n").arg(steps).toUtf8()));

    // The inventory first; each step on one page with its parts; the cube in the air told in
    // words on its step's page, never by its row; every page carries its number.
    const QStringList pages = pdfPages(pdftotext, out);
    QVERIFY(pages.first().contains(QStringLiteral("Počet dílků: 6")));
    QVERIFY(pages.first().contains(QStringLiteral("Seznam dílků")));
    QVERIFY(pages.first().contains(QStringLiteral("3×")));
    for (int p = 0; p < pages.size(); ++p) {
        QVERIFY2(pages[p].contains(QStringLiteral("Strana %1 z %2").arg(p + 1).arg(pages.size())),
                 qPrintable(pages[p]));
        QVERIFY(!pages[p].contains(QStringLiteral("řádk")));
    }
    const QString floating =
        QStringLiteral("Pozor – 1 × krychle 1 × 1 × 1, modrá: visí ve vzduchu");
    for (int s = 0; s < steps; ++s) {
        const QString heading = QStringLiteral("Krok %1 z %2").arg(s + 1).arg(steps);
        const auto page = std::find_if(pages.begin(), pages.end(),
                                       [&](const QString& text) { return text.contains(heading); });
        QVERIFY2(page != pages.end(), qPrintable(heading));
        const QString step =
            page->mid(page->indexOf(heading)).section(QStringLiteral("Krok "), 1, 1);
        QVERIFY2(step.contains(QStringLiteral("Dílků v tomto kroku: %1").arg(stepPieces[s])),
                 qPrintable(step));
        QVERIFY2(step.contains(QStringLiteral("Nové dílky")), qPrintable(step));
        QCOMPARE(step.simplified().contains(floating), s + 1 == floatingStep);
    }
}

// Each step's picture shows the pieces built so far from the same place, the step's own in full
// colour, the earlier ones paler and the later ones not at all.
void TestPictures::stepPictures() {
    const QString scene = writeScene(
        {"0 1 0 1 0/1/1", "0 0 0 1 1/1/0", "1 0 0 1 1/1/0", "0 2 0 1 1/0/1", "1 1 0 1 0/1/1"});
    const QString out = dir.filePath(QStringLiteral("instructions.html"));
    QFile::remove(out);
    run({QStringLiteral("--instructions"), out, scene});
    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray html = file.readAll();
    const QRegularExpression picture(QStringLiteral("data:image/\\w+;base64,([A-Za-z0-9+/=]+)"));
    QStringList seen;
    for (const QRegularExpressionMatch& match : picture.globalMatch(QString::fromLatin1(html)))
        seen << strongColours(
            QImage::fromData(QByteArray::fromBase64(match.captured(1).toLatin1())));
    // The cover and the inventory's kinds; each step with the picture of its one kind alone in
    // its callout box, then its own picture.
    QCOMPARE(seen, (QStringList{"yellow cyan magenta", "yellow", "magenta", "cyan", "yellow",
                                "yellow", "cyan", "cyan", "magenta", "magenta"}));
}

// A red cube walled in and roofed over by the step before shows in its step's picture, the walls
// that hide it drawn see-through.
void TestPictures::hiddenCube() {
    QStringList cubes;
    for (int y = 0; y < 3; ++y)
        for (int x = -1; x <= 1; ++x)
            for (int z = -1; z <= 1; ++z)
                if (y == 2 || x || z)
                    cubes << QStringLiteral("%1 %2 %3 1 0.6/0.6/0.6").arg(x).arg(y).arg(z);
    cubes << QStringLiteral("0 0 0 1 1/0/0");
    const QImage picture =
        stepPicture(instructionsHtml(QStringLiteral("hidden.html"),
                                     {QStringLiteral("--steps"), QString::number(cubes.size() - 1),
                                      writeScene(cubes)}),
                    2);
    const QRect middle(picture.width() / 4, picture.height() / 4, picture.width() / 2,
                       picture.height() / 2);
    const int red = pixelsOf(
        picture,
        [](const QColor& c) {
            return c.red() > 150 && c.green() < c.red() / 2 && c.blue() < c.red() / 2;
        },
        middle);
    QVERIFY2(red > 2000, qPrintable(QString::number(red)));
}

// The castle: the treasure that its walls close in shows in its own step's picture, and its
// faults are told in words on the pages of their steps. Each picture is drawn once: a few more
// frames bind the viewpoint and size the canvas, never one more a picture.
void TestPictures::castle() {
    QByteArray errors;
    const QString html =
        instructionsHtml(QStringLiteral("castle.html"),
                         {QStringLiteral(MODULINO_TEST_DATA "/input/castle.wrl")}, &errors);
    const QRegularExpressionMatch counts =
        QRegularExpression(QStringLiteral("(\\d+) pictures in (\\d+) frames"))
            .match(QString::fromUtf8(errors));
    QVERIFY2(counts.hasMatch(), errors.constData());
    QVERIFY2(2 * counts.captured(2).toInt() < 3 * counts.captured(1).toInt(),
             qPrintable(counts.captured()));
    const QStringList steps = html.split(QStringLiteral("<section>"));
    QVERIFY(steps.size() > 10);
    // The treasure's #FFCC00, as the light shows it.
    const int yellow = pixelsOf(stepPicture(html, 2), [](const QColor& c) {
        return c.red() > 150 && c.green() > 100 && c.blue() < c.green() / 2;
    });
    QVERIFY2(yellow > 500, qPrintable(QString::number(yellow)));
    QVERIFY(!html.contains(QStringLiteral("řádk")));
    QVERIFY(steps.last().contains(QStringLiteral("Pozor – 1 × koule 0.6 × 0.4 × 0.6, ")));
    QVERIFY(steps.last().contains(QStringLiteral(": visí ve vzduchu")));
}

// A cube behind a wall is pictured from behind: its step says to turn the model and its picture
// carries the cue; the wall's step, from the home corner, does not.
void TestPictures::turnCue() {
    QStringList cubes;
    for (int y = 0; y < 4; ++y)
        for (int x = -1; x <= 1; ++x)
            cubes << QStringLiteral("%1 %2 0 1 0.6/0.6/0.6").arg(x).arg(y);
    cubes << QStringLiteral("0 0 -2 1 1/0/0");
    const QStringList steps =
        instructionsHtml(QStringLiteral("turn.html"),
                         {QStringLiteral("--steps"), QStringLiteral("12"), writeScene(cubes)})
            .split(QStringLiteral("<section>"));
    QCOMPARE(steps.size(), 3);
    QVERIFY(!steps[1].contains(QStringLiteral("class=\"cue\"")));
    QVERIFY(steps[2].contains(QStringLiteral("class=\"cue\"")));
    QVERIFY(steps[2].contains(QStringLiteral("Otočte model o ")));
}

void TestPictures::holdMark_data() {
    QTest::addColumn<QStringList>("cubes");
    QTest::addColumn<QList<bool>>("marked"); // each step's picture
    // A cube 0.6 past the edge of the one under it tips over (its middle 0.1 past the edge) until
    // a cube on its inner end brings the pair's middle 0.075 back over the edge: step 2 only.
    QTest::newRow("an overhang held until its counterweight is on")
        << QStringList{"0 0 0 1 0.6/0.6/0.6", "0.6 1 0 1 1/1/0", "0.25 2 0 1 0.6/0.6/0.6"}
        << QList<bool>{false, true, false};
    QTest::newRow("a stack that stands")
        << QStringList{"0 0 0 1 0.6/0.6/0.6", "0.3 1 0 1 1/1/0", "0 2 0 1 0.6/0.6/0.6"}
        << QList<bool>{false, false, false};
}

// The piece to hold is marked in its step's picture: outlined, with its arrow, in the blue of the
// page's mark to hold; a piece that stands is not.
void TestPictures::holdMark() {
    QFETCH(QStringList, cubes);
    QFETCH(QList<bool>, marked);
    const QString html = instructionsHtml(QStringLiteral("held.html"), {writeScene(cubes)});
    QList<bool> seen;
    for (int step = 1; step <= int(marked.size()); ++step) {
        // #005AB4, not the sky's lilac nor the z axis's lighter blue
        const int blue = pixelsOf(stepPicture(html, step), [](const QColor& c) {
            return c.red() < 25 && c.green() > 70 && c.green() < 120 && c.blue() > 140 &&
                   c.blue() < 200;
        });
        QVERIFY2(blue > 300 || blue < 30,
                 qPrintable(QStringLiteral("step %1: %2 blue pixels").arg(step).arg(blue)));
        seen << (blue > 300);
    }
    QCOMPARE(seen, marked);
    QCOMPARE(html.count(QStringLiteral("Přidržte dílek 2 až do kroku 3")), marked.count(true));
}

void TestPictures::withoutDisplay_data() {
    QTest::addColumn<QStringList>("environment");
    QTest::newRow("no display") << QStringList{"DISPLAY", "WAYLAND_DISPLAY"};
    QTest::newRow("the offscreen platform, no display")
        << QStringList{"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM=offscreen"};
    QTest::newRow("the offscreen platform beside a display")
        << QStringList{"QT_QPA_PLATFORM=offscreen"};
}

// The instructions are made as a script or a server makes them, and a white piece's picture in
// the parts list is white on every face it shows.
void TestPictures::withoutDisplay() {
    QFETCH(QStringList, environment);
    const QString out = dir.filePath(QStringLiteral("white.html"));
    QFile::remove(out);
    const QByteArray said =
        run({QStringLiteral("--instructions"), out, writeScene({"0 0 0 1 1/1/1", "2 0 0 1 0/0/1"})},
            environment);
    QVERIFY(said.endsWith("step\t1\t1\n"));
    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QRegularExpressionMatch white =
        QRegularExpression(QStringLiteral("<img alt=\"1 × krychle 1 × 1 × 1, bílá\"[^>]*base64,"
                                          "([A-Za-z0-9+/=]+)"))
            .match(QString::fromUtf8(file.readAll()));
    QVERIFY(white.hasMatch());
    const QImage image = QImage::fromData(QByteArray::fromBase64(white.captured(1).toLatin1()));
    QList<int> grey; // the piece's pixels: the sky behind it is blue
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - c.green()) < 8 && std::abs(c.green() - c.blue()) < 8)
                grey << c.green();
        }
    QVERIFY2(grey.size() > image.width() * image.height() / 10,
             qPrintable(QString::number(grey.size())));
    std::sort(grey.begin(), grey.end());
    QVERIFY2(grey[grey.size() / 20] >= 180, qPrintable(QString::number(grey[grey.size() / 20])));
}

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
