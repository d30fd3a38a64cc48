/*
 * Checks the VRML library text that the editor puts ahead of every composed scene. It pins the
 * source data files by SHA-256 and newline count, and pins the compiled-in library lists by size
 * and by the hash of their CRLF-joined bytes. It then composes scenes through TestEditor to see
 * which list is in force after corner-picture clicks, after new scenes and after a proto.wrl is
 * found at start-up. composedLibrary is the shared probe: it composes, strips the closing
 * background line and the line endings, and returns lines that compare directly with the library
 * lists.
 */
#include "TestEditor.h"
#include "commands/SceneComposing.h"
#include "vrml/Libraries.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace modulino;

namespace {

// composedLibrary requires the composed scene to end with exactly this line plus CRLF; any other
// ending yields a one-line sentinel list that fails every comparison.
const QByteArray BackgroundLine = "Background { skyColor  0.80 0.80 1.00}";

// Lowercase hex, so the result compares with the checksum literals below.
QByteArray sha256(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// Every line, the last included, gets "\r\n", so n lines give n CRLF pairs and an empty last
// element adds a bare "\r\n".
QByteArray withCrLf(const QByteArrayList& lines) {
    QByteArray bytes;
    for (const QByteArray& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

// The composed scene's library part: everything before the background line.
QByteArrayList composedLibrary(EditorState& s) {
    // Final is split on '\n' alone, so each element keeps its '\r': "A\r\nB\r\n" gives {"A\r",
    // "B\r", ""}.
    ComposeScene(s);
    QByteArrayList lines = s.Final.split('\n');
    // The size check guarantees both takeLast calls have an element. The first removes the empty
    // tail left by the final newline, and the second removes the background line, leaving only
    // library lines.
    if (lines.size() < 2 || !lines.takeLast().isEmpty() ||
        lines.takeLast() != BackgroundLine + '\r')
        return {"<no background line at the end>"};
    // Drops the '\r' that each remaining line still carries from the CRLF split.
    for (QByteArray& line : lines)
        line.chop(1);
    return lines;
}

} // namespace

class TestLibraries : public QObject {
    Q_OBJECT

private slots:
    void dataFilesUnchanged_data();
    void dataFilesUnchanged();
    void composedLibraryBytes();
    void librariesInForce();
    void neverTheWordBackground();
    void protoFileAtStartUp();
};

// The newline counts, 263 and 312, match the sizes of the compiled-in front and back lists that
// composedLibraryBytes checks.
void TestLibraries::dataFilesUnchanged_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("checksum");
    QTest::addColumn<int>("lines");

    QTest::newRow("front corner")
        << QStringLiteral("front-corner.wrl")
        << QByteArray("16a544a30645385007d2ae2ab8b3b6c7140cbf9a228ab6aead29f1865e0aa1b6") << 263;
    QTest::newRow("back corner")
        << QStringLiteral("back-corner.wrl")
        << QByteArray("8077d8426829b108432790cb565191f5c132887de75faf753307542b60d184fe") << 312;
}

void TestLibraries::dataFilesUnchanged() {
    QFETCH(QString, file);
    QFETCH(QByteArray, checksum);
    QFETCH(int, lines);
    // MODULINO_SOURCE_DIR joins the path by literal concatenation, so the files are read from the
    // source tree.
    QFile source(QStringLiteral(MODULINO_SOURCE_DIR "/src/core/vrml/libraries/") + file);
    QVERIFY(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();
    QCOMPARE(sha256(bytes), checksum);
    QCOMPARE(bytes.count('\n'), lines);
}

// What the program carries and writes, whatever the data files became on the way in.
void TestLibraries::composedLibraryBytes() {
    // The spare front copy has one line more than the front list; librariesInForce shows that this
    // extra line is an empty last one.
    QCOMPARE(frontCornerLibrary().size(), 263);
    QCOMPARE(spareFrontCornerLibrary().size(), 264);
    QCOMPARE(backCornerLibrary().size(), 312);
    // Hashing the CRLF join pins the exact bytes that get written, whatever line endings the data
    // files had.
    QCOMPARE(sha256(withCrLf(frontCornerLibrary())),
             QByteArray("c4aab7a11127ce6981f6e2c9f7b19f12dd6b3a051a9cb1e40d6af59c7639a8d9"));
    QCOMPARE(sha256(withCrLf(spareFrontCornerLibrary())),
             QByteArray("89b2550aec4d223da72794e14570bf8441f6277f7ecd8442f175249751259172"));
    QCOMPARE(sha256(withCrLf(backCornerLibrary())),
             QByteArray("614942adc36b17f3ba1891a9c9e71173df0e913fd247a63b585cbef9648a810d"));
}

// The corner pictures switch between the variants; the spare front copy ends in an empty line.
void TestLibraries::librariesInForce() {
    TestEditor t;
    QCOMPARE(composedLibrary(t.s), frontCornerLibrary());
    // Image1Click brings in the back library; Image2Click then brings in the spare front copy, not
    // the start-up list, which the trailing empty line tells apart.
    t.editor.panels.Image1Click();
    QCOMPARE(composedLibrary(t.s), backCornerLibrary());
    t.editor.panels.Image2Click();
    QCOMPARE(composedLibrary(t.s), spareFrontCornerLibrary());
    QCOMPARE(composedLibrary(t.s).last(), QByteArray());
}

void TestLibraries::neverTheWordBackground() {
    for (const QByteArrayList& library : {frontCornerLibrary(), backCornerLibrary()}) {
        // Every byte must be a tab or printable ASCII (0x20 to 0x7E), so no CR, LF or non-ASCII
        // byte can sit inside a line. QVERIFY2 prints the offending line.
        QCOMPARE(library.first(), QByteArray("#VRML V2.0 utf8"));
        for (const QByteArray& line : library) {
            QVERIFY2(!line.contains("Background"), line.constData());
            for (char c : line)
                QVERIFY2(c == '\t' || (c >= ' ' && c <= '~'), line.constData());
        }
    }
}

// "proto.wrl" in the working directory replaces the front-corner library, line by line as read.
void TestLibraries::protoFileAtStartUp() {
    QTemporaryDir folder;
    QFile proto(folder.filePath(QStringLiteral("proto.wrl")));
    QVERIFY(proto.open(QIODevice::WriteOnly));
    const QByteArray longLine = "#" + QByteArray(5000, 'x');
    // Three different line breaks (CRLF, LF, a lone CR) and a last line with no break; the
    // expected read list shows that each counts as one break.
    proto.write("#VRML V2.0 utf8\r\n\tPROTO Dilek [ ] { }\n" + longLine + "\rlast");
    proto.close();

    TestEditor t(folder.path());
    const QByteArrayList read = {"#VRML V2.0 utf8", "\tPROTO Dilek [ ] { }", longLine, "last"};
    // Both prototyp and zaloha keep the long line whole, while zalohan still holds the built-in
    // back library.
    QCOMPARE(t.s.prototyp, read);
    QCOMPARE(t.s.zaloha, read);
    QCOMPARE(t.s.zalohan, backCornerLibrary());

    QByteArrayList composed = read;
    // Only composing cuts a line, to LibraryLineLimit characters; here that touches just the
    // 5001-character line.
    composed[2].truncate(LibraryLineLimit);
    QCOMPARE(composedLibrary(t.s), composed);

    t.editor.panels.Image1Click();
    QCOMPARE(composedLibrary(t.s), backCornerLibrary());
    t.dialogs.confirmAnswers << true;
    t.editor.lifecycle.Nov1Click();
    QCOMPARE(composedLibrary(t.s), backCornerLibrary());
    // Returning from the back corner brings back the proto.wrl lines, not the built-in spare front
    // copy.
    t.editor.panels.Image2Click();
    QCOMPARE(composedLibrary(t.s), composed);
    t.s.prototyp = {"head of an opened file"};
    t.dialogs.confirmAnswers << true;
    // Even with prototyp overwritten, a confirmed new scene composes the proto.wrl lines again.
    t.editor.lifecycle.Nov1Click();
    QCOMPARE(composedLibrary(t.s), composed);
    QVERIFY(t.dialogs.allAnswered());
}

// Runs the slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestLibraries)
#include "tst_libraries.moc"
