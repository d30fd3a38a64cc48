/*
 * Tests partsList, which groups the rows of the piece table into kinds, and the CSV, HTML and
 * colour-name output built on those kinds. The piece helper builds table rows from short text
 * descriptions and appends them to a fresh TestEditor's SGDilky. partsList takes that table, the
 * editor's texts and an axis order, and returns PartKind entries, each holding its rows, a shape,
 * three size strings and a colour. The listed helper turns these into comparable lines. The colour
 * tests check colourName against fixed RGB values, and check each language file loaded with
 * Translate against the kit's colours.
 */
#include "TestEditor.h"
#include "app/Translate.h"
#include "commands/PartsList.h"
#include "scene/Palette.h"

#include <QTest>

using namespace modulino;

namespace {

// A piece as "shape rx ry rz colour", the colour as three fractions "r/g/b".
PieceRow piece(const QString& description) {
    QStringList f = description.split(QLatin1Char(' '));
    // With more than five fields, the extra leading ones are joined back into the shape; for
    // "trojboký hranol 1 1 2 r/g/b" the six fields become five, and f[0] becomes "trojboký
    // hranol".
    while (f.size() > 5) // a shape's name of two words
        f[0] += QLatin1Char(' ') + f.takeAt(1);
    // The fifth field gives three fractions that fill the Red, Green and Blue cells as text, while
    // ColourColumn gets colourText of the colour MakeColor builds from the same numbers, so both
    // forms agree.
    const QStringList rgb = f[4].split(QLatin1Char('/'));
    PieceRow row;
    row[PieceTable::ShapeColumn] = f[0];
    row[PieceTable::RxColumn] = f[1];
    row[PieceTable::RyColumn] = f[2];
    row[PieceTable::RzColumn] = f[3];
    // Every piece is placed at the origin.
    for (int c : {PieceTable::XColumn, PieceTable::YColumn, PieceTable::ZColumn})
        row[c] = QStringLiteral("0");
    row[PieceTable::RedColumn] = rgb[0];
    row[PieceTable::GreenColumn] = rgb[1];
    row[PieceTable::BlueColumn] = rgb[2];
    row[PieceTable::ColourColumn] =
        colourText(MakeColor(rgb[0].toDouble(), rgb[1].toDouble(), rgb[2].toDouble()));
    return row;
}

// The list as "count shape rx ry rz #RRGGBB", one kind each.
QStringList listed(const std::vector<PartKind>& kinds) {
    QStringList out;
    // The count is the number of rows the kind covers; sizes appear exactly as partsList gives
    // them, and the colour in hex.
    for (const PartKind& k : kinds)
        out << QStringLiteral("%1 %2 %3 %4 %5 %6")
                   .arg(QString::number(k.rows.size()), k.shape, k.sizes[0], k.sizes[1], k.sizes[2],
                        colourHexText(k.colour));
    return out;
}

} // namespace

class TestParts : public QObject {
    Q_OBJECT
private slots:
    void kinds_data();
    void kinds();
    void savedLists_data();
    void savedLists();
    void colourNames_data();
    void colourNames();
    void kitColoursInEveryLanguage();
};

// Each expected line reads "count shape rx ry rz #hex", and the lines are compared in the order
// partsList returns them.
void TestParts::kinds_data() {
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<int>("axisOrder");
    QTest::addColumn<QStringList>("expected");
    const QString white = QStringLiteral("1/1/1"), red = QStringLiteral("1/0/0");
    // In axis order 0, "1 2 3" and "3 2 1" differ only by swapping rx and rz around the vertical
    // ry, so they count 2 and show the first piece's sizes; "1 3 2" changes ry and stands alone.
    QTest::newRow("a quarter-turn about the vertical is the same block")
        << QStringList{"válec 1 2 3 " + white, "válec 3 2 1 " + white, "válec 1 3 2 " + white} << 0
        << QStringList{"1 válec 1 3 2 #FFFFFF", "2 válec 1 2 3 #FFFFFF"};
    // In axis order 1 the pieces match by swapping rx and ry with rz kept, so here rz stands for
    // the vertical.
    QTest::newRow("the vertical is the scene's y in every convention")
        << QStringList{"jehlan 1 2 3 " + white, "jehlan 2 1 3 " + white} << 1
        << QStringList{"2 jehlan 1 2 3 #FFFFFF"};
    // In axis order 2, "2 1 3" and "1 2 3" share rz = 3 and merge; "2 3 1" has rz = 1 and stays
    // apart.
    QTest::newRow("yzx: rz is the scene's y")
        << QStringList{"kužel 2 1 3 " + white, "kužel 2 3 1 " + white, "kužel 1 2 3 " + white} << 2
        << QStringList{"2 kužel 2 1 3 #FFFFFF", "1 kužel 2 3 1 #FFFFFF"};
    // Boxes match under any permutation, so "1 2 3" and "3 1 2" merge, and a kvádr of 2 2 2 is
    // listed with the krychle of 2 2 2.
    QTest::newRow("boxes in any orientation, cube or cuboid")
        << QStringList{"kvádr 1 2 3 " + white, "kvádr 3 1 2 " + white, "krychle 2 2 2 " + white,
                       "kvádr 2 2 2 " + white}
        << 0 << QStringList{"2 krychle 2 2 2 #FFFFFF", "2 kvádr 1 2 3 #FFFFFF"};
    QTest::newRow("colour and shape part kinds; 1 and 1.00 do not")
        << QStringList{"koule 1 1 1 " + white, "koule 1.0 1 1.00 " + white, "koule 1 1 1 " + red,
                       "válec 1 1 1 " + white}
        << 0
        << QStringList{"1 válec 1 1 1 #FFFFFF", "1 koule 1 1 1 #FF0000", "2 koule 1 1 1 #FFFFFF"};
    // Unreadable sizes compare as text: the two "x" pieces merge but "y" stays apart, and the
    // unknown shape still gets a kind of its own.
    QTest::newRow("unreadable sizes and unknown shapes stay apart")
        << QStringList{"koule x 1 1 " + white, "koule x 1 1 " + white, "koule y 1 1 " + white,
                       "disk 1 1 1 " + white}
        << 0
        << QStringList{"2 koule x 1 1 #FFFFFF", "1 koule y 1 1 #FFFFFF", "1 disk 1 1 1 #FFFFFF"};
    // 1.004 and 1 both round to 1 at the hundredth, the -2 and -2.000 are listed without the sign,
    // and 1.006 rounds to 1.01, so that piece forms its own kind and is shown rounded.
    QTest::newRow("sizes equal to the hundredth, each in one spelling")
        << QStringList{"koule 1.004 -2 1e0 " + white, "koule 1 -2.000 1 " + white,
                       "koule 1.006 -2 1 " + white}
        << 0 << QStringList{"2 koule 1 2 1 #FFFFFF", "1 koule 1.01 2 1 #FFFFFF"};
    // Signs fold in, so "1 -1 2" joins "1 1 2" and "-2 1 1" joins "2 1 1", but no turn swaps rx
    // with rz, so the two pairs stay apart.
    QTest::newRow("a prism's ridge runs along z: no turn swaps its sizes")
        << QStringList{"trojboký hranol 1 1 2 " + white, "trojboký hranol 2 1 1 " + white,
                       "trojboký hranol -2 1 1 " + white, "trojboký hranol 1 -1 2 " + white}
        << 0 << QStringList{"2 trojboký hranol 1 1 2 #FFFFFF", "2 trojboký hranol 2 1 1 #FFFFFF"};
    QTest::newRow("a prism in xzy: its ridge is ry")
        << QStringList{"trojboký hranol 1 2 1 " + white, "trojboký hranol 2 1 1 " + white} << 1
        << QStringList{"1 trojboký hranol 1 2 1 #FFFFFF", "1 trojboký hranol 2 1 1 #FFFFFF"};
    // The name follows the sizes: the red krychle 0.5 1 1 is listed as kvádr and joins the red
    // kvádr 1 1 -0.5, while the white kvádr 1 1 1 is listed as krychle.
    QTest::newRow("a box is named by its sizes, shown as its first piece has them")
        << QStringList{"kvádr 1 1 1 " + white, "krychle 1.0 1.0 1.0 " + red,
                       "kvádr 1 0.5 1 " + white, "krychle 0.5 1 1 " + red, "kvádr 1 1 -0.5 " + red}
        << 2
        << QStringList{"1 krychle 1 1 1 #FF0000", "1 krychle 1 1 1 #FFFFFF",
                       "2 kvádr 0.5 1 1 #FF0000", "1 kvádr 1 0.5 1 #FFFFFF"};
    // Koule 1 2 3 and 3 2 1 merge but 2 1 3 does not; the mirrored kužel pair merges; jehlan 2 1 1
    // joins 1 1 -2, while 1 2 1 stays apart.
    QTest::newRow("standing shapes turn only about the vertical; mirrored ones are the same")
        << QStringList{"koule 1 2 3 " + white,   "koule 3 2 1 " + white,  "koule 2 1 3 " + white,
                       "kužel 1 -2 1 " + white,  "kužel -1 2 1 " + white, "jehlan 2 1 1 " + white,
                       "jehlan 1 1 -2 " + white, "jehlan 1 2 1 " + white}
        << 0
        << QStringList{"2 kužel 1 2 1 #FFFFFF", "1 koule 2 1 3 #FFFFFF", "2 koule 1 2 3 #FFFFFF",
                       "1 jehlan 1 2 1 #FFFFFF", "2 jehlan 2 1 1 #FFFFFF"};
}

// Besides the listed lines, this checks that the row numbers gathered from all the kinds cover the
// appended pieces.
void TestParts::kinds() {
    QFETCH(QStringList, pieces);
    QFETCH(int, axisOrder);
    QFETCH(QStringList, expected);
    TestEditor t;
    for (const QString& description : pieces)
        t.s.SGDilky.appendRow(piece(description));
    const std::vector<PartKind> kinds = partsList(t.s.SGDilky, t.s.texts, axisOrder);
    QCOMPARE(listed(kinds), expected);
    std::vector<int> rows;
    for (const PartKind& k : kinds)
        rows.insert(rows.end(), k.rows.begin(), k.rows.end());
    std::sort(rows.begin(), rows.end());
    QCOMPARE(int(rows.size()), int(pieces.size())); // every piece in exactly one kind
    // The largest row number equals the piece count, so in a fresh table the kinds refer to table
    // rows counted from 1.
    QCOMPARE(rows.back(), int(pieces.size()));
}

// The two koule rows, one written with 1.0, make one line with a count of 2; kvádr 6.0 0.20 5 is
// written as 6, 0.2 and 5, with 0,2 in Czech. The odd shape is quoted, and its inner quotes are
// doubled, because it holds a comma and quotes.
void TestParts::savedLists_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("csv"); // after the byte order mark
    QTest::newRow("English: commas and decimal points")
        << "en_GB"
        << "tvar,rx,ry,rz,barva,#RRGGBB,počet\r\n"
           "kvádr,6,0.2,5,zelená,#009933,1\r\n"
           "koule,1,1,1,fialová,#8040FF,2\r\n"
           "\"a,\"\"b\"\"<i>%1\",1,1,1,černá,#000000,1\r\n";
    QTest::newRow("Czech: semicolons and decimal commas")
        << "cs_CZ"
        << "tvar;rx;ry;rz;barva;#RRGGBB;počet\r\n"
           "kvádr;6;0,2;5;zelená;#009933;1\r\n"
           "koule;1;1;1;fialová;#8040FF;2\r\n"
           "\"a,\"\"b\"\"<i>%1\";1;1;1;černá;#000000;1\r\n";
}

// The CSV opens as numbers in the locale's spreadsheet, sizes as the first piece has them.
void TestParts::savedLists() {
    QFETCH(QString, locale);
    QFETCH(QString, csv);
    TestEditor t;
    t.s.SGDilky.appendRow(piece(QStringLiteral("kvádr 6.0 0.20 5 0/0.6/0.2")));
    t.s.SGDilky.appendRow(piece(QStringLiteral("koule 1 1 1 0.5/0.25/1")));
    t.s.SGDilky.appendRow(piece(QStringLiteral("koule 1.0 1 1 0.5/0.25/1")));
    t.s.SGDilky.appendRow(piece(QStringLiteral("a,\"b\"<i>%1 1 1 1 0/0/0")));
    const auto kinds = partsList(t.s.SGDilky, t.s.texts, 0);
    const PartsListTexts texts = partsListTexts(t.s.texts);
    const QByteArray bytes = partsListCsv(kinds, texts, csvStyleOf(QLocale(locale)));
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF")); // a spreadsheet then reads UTF-8
    QCOMPARE(QString::fromUtf8(bytes.sliced(3)), csv);
    // The HTML escapes the quotes and angle brackets in both the shape and the file name given as
    // the title, never contains a raw <i>, and has a total row spanning five columns that counts
    // all 4 pieces.
    const QString html = QString::fromUtf8(partsListHtml(kinds, texts, QStringLiteral("<x>.wrl")));
    QVERIFY(html.contains(QStringLiteral("a,&quot;b&quot;&lt;i&gt;%1</td>")));
    QVERIFY(html.contains(QStringLiteral("Seznam dílků — &lt;x&gt;.wrl")));
    QVERIFY(html.contains(QStringLiteral("<th colspan=\"5\">Celkem</th><td class=\"n\">4</td>")));
    QVERIFY(!html.contains(QStringLiteral("<i>")));
    QVERIFY(html.contains(QStringLiteral("</span> fialová (#8040FF)</td>")));
}

void TestParts::colourNames_data() {
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    QTest::addColumn<QString>("name");
    // The thirteen RGB triples pair with the names by index; each row tag adds the index so that
    // repeated names still give distinct tags.
    const int rows[][3] = {{0, 0, 0},      {255, 255, 255}, {128, 128, 128}, {230, 20, 20},
                           {255, 140, 0},  {255, 230, 0},   {30, 160, 40},   {0, 200, 200},
                           {20, 40, 230},  {120, 30, 200},  {255, 150, 180}, {120, 70, 20},
                           {204, 204, 255}};
    const char* const names[] = {"černá",  "bílá",   "šedá",        "červená", "oranžová",
                                 "žlutá",  "zelená", "tyrkysová",   "modrá",   "fialová",
                                 "růžová", "hnědá",  "světle modrá"};
    for (std::size_t i = 0; i < std::size(rows); ++i)
        QTest::addRow("%s %zu", names[i], i)
            << rows[i][0] << rows[i][1] << rows[i][2] << QString::fromUtf8(names[i]);
    // The kit's palette by its own names; the colours of a house and a castle as a child names
    // them, light or dark only where they are.
    const std::pair<Colour, const char*> named[] = {
        {Palette::KitColours[0], "bílá"},     {Palette::KitColours[1], "černá"},
        {Palette::KitColours[2], "červená"},  {Palette::KitColours[3], "žlutá"},
        {Palette::KitColours[4], "modrá"},    {Palette::KitColours[5], "zelená"},
        {Palette::KitColours[6], "oranžová"}, {Palette::KitColours[7], "hnědá"},
        {Palette::KitColours[8], "šedá"},     {Palette::KitColours[9], "fialová"},
        {rgb(0, 171, 0), "zelená"},           {rgb(0, 84, 0), "tmavě zelená"},
        {rgb(204, 191, 153), "béžová"},       {rgb(255, 255, 128), "světle žlutá"},
        {rgb(255, 255, 0), "žlutá"},          {rgb(0, 0, 255), "modrá"},
        {rgb(0, 0, 128), "tmavě modrá"},      {rgb(192, 192, 192), "světle šedá"}};
    // channelByte splits each colour back into its red, green and blue values so that these rows
    // fill the same int columns; the hex in the tag keeps repeated names apart.
    for (const auto& [colour, name] : named)
        QTest::addRow("%s %s", name, qPrintable(colourHexText(colour)))
            << channelByte(colour, Channel::Red) << channelByte(colour, Channel::Green)
            << channelByte(colour, Channel::Blue) << QString::fromUtf8(name);
}

void TestParts::colourNames() {
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    QFETCH(QString, name);
    // The names come from a default-constructed SpokenTexts, with no language file loaded.
    QCOMPARE(colourName(rgb(red, green, blue), SpokenTexts().ColourNames), name);
}

// Each language's list names every colour of the kit by an entry of exactly that colour.
void TestParts::kitColoursInEveryLanguage() {
    // Each language gets a fresh TestEditor, and Translate must return an empty result for its
    // file.
    for (const char* language : {"cs", "en"}) {
        TestEditor t;
        QVERIFY(Translate(t.s, QStringLiteral(MODULINO_SOURCE_DIR "/lang/%1/lang.txt")
                                   .arg(QLatin1String(language)))
                    .isEmpty());
        const std::vector<NamedColour> named = namedColours(t.s.texts.spoken.ColourNames);
        for (Colour kit : Palette::KitColours) {
            const auto own = std::find_if(named.begin(), named.end(),
                                          [kit](const NamedColour& n) { return n.colour == kit; });
            QVERIFY2(own != named.end(), qPrintable(colourHexText(kit)));
            // For each kit colour, nearestColourName must pick the name of the first entry of
            // exactly that colour.
            QCOMPARE(nearestColourName(kit, named), own->name);
        }
    }
}

QTEST_GUILESS_MAIN(TestParts)
#include "tst_parts.moc"
