#include "TestEditor.h"
#include "app/Translate.h"
#include "base/SceneFile.h"
#include "scene/EditorState.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/stat.h>

using namespace modulino;

namespace {

// The lines the editor's own tables take; lines past this are only for the edit menu and for the
// viewer.
constexpr int LineCount = 72;
constexpr int ShippedLineCount = 377;       // with the captions and messages after line 72
constexpr int LinesBeforeViewerTexts = 135; // the viewer's texts follow
const QString CrLf = QStringLiteral("\r\n");

// The captions of lines 30 to 72 in file order: alphabetical by control name, the window first.
QStringList captionsInFileOrder(const EditorState& s) {
    const Captions& c = s.captions;
    const QStringList& items = s.Tvar.items;
    return {c.Modulino,      c.bezvoleb,     c.CBovl,           c.CBSkryt,      c.Del,
            c.Dlekmodulino1, s.jmeno,        c.Konec1,          c.Label1,       c.Label10,
            c.Label11,       c.Label12,      c.Label13,         c.Label14,      c.Label24,
            c.Label3,        c.Label4,       c.Label5,          c.Label6,       c.Label7,
            c.Label8,        c.Label9,       c.Nahled,          c.Nast1,        c.Nov1,
            c.Npovda1,       c.Pidat1,       c.Preview1,        c.Pridej,       c.Scna1,
            c.Smazat1,       items.value(0), items.value(1),    items.value(2), items.value(3),
            items.value(4),  items.value(5), items.value(6),    c.Uloit1,       c.Uloitjako1,
            c.volby,         c.Zobrazit1,    c.Zobrazituloenou1};
}

QStringList editMenuCaptions(const EditorState& s) {
    return {s.captions.Upravy1, s.captions.Zpet1, s.captions.Znovu1, s.captions.Duplikovat1};
}

// What each of the 72 lines became in the state; line 27 has no target and reads empty. A warning
// that does not start with line 19 and CR LF shows up as a mismatch.
QStringList translatedLines(const EditorState& s) {
    const auto& t = s.texts;
    QStringList lines(t.MessageTexts.begin(), t.MessageTexts.end());
    const QString head = t.ShapeTexts[6] + CrLf;
    for (int i = 0; i < 6; ++i) {
        const QString& warning = t.ShapeTexts[i];
        // Each stored warning is the head, CR LF and its own line, so the head is cut off to
        // recover the line; a warning without that head is marked rather than dropped, so the
        // comparison fails.
        lines << (warning.startsWith(head) ? warning.mid(head.size())
                                           : QStringLiteral("<no head> ") + warning);
    }
    lines << QStringList(t.ShapeTexts.begin() + 6, t.ShapeTexts.end());
    lines << QString() << t.YesText << t.NoText << captionsInFileOrder(s);
    return lines;
}

// The size is checked first so the loop stays in range; expected.value gives an empty string past
// the end of a short list, so lines a file lacks are expected to read empty.
void compareLines(const EditorState& s, const QStringList& expected) {
    const QStringList actual = translatedLines(s);
    QCOMPARE(actual.size(), LineCount);
    for (int i = 0; i < LineCount; ++i)
        QVERIFY2(actual[i] == expected.value(i),
                 qPrintable(QStringLiteral("line %1: \"%2\", expected \"%3\"")
                                .arg(i + 1)
                                .arg(actual[i], expected.value(i))));
    QCOMPARE(s.Tvar.text, s.Tvar.items.value(0));
}

// Gives "L1" to "Lcount", so a wrong or shifted line shows which line it came from.
QStringList numberedLines(int count) {
    QStringList lines;
    for (int n = 1; n <= count; ++n)
        lines << QStringLiteral("L%1").arg(n);
    return lines;
}

// Every line, the last included, ends in lineEnd, CR LF by default.
QByteArray fileBytes(const QStringList& lines, const char* lineEnd = "\r\n") {
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + lineEnd;
    return bytes;
}

// The checks run inside a void helper, so a failure returns from here and the calling test goes on
// to report its own mismatch.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// MODULINO_SOURCE_DIR is joined to the literal at compile time, so the shipped files are read from
// the source tree.
QString shippedFile(const char* language) {
    return QStringLiteral(MODULINO_SOURCE_DIR "/lang/%1/lang.txt").arg(QLatin1String(language));
}

} // namespace

class TstTranslate : public QObject {
    Q_OBJECT

    QTemporaryDir folder;
    // One file in the fixture's folder, overwritten by every call to translate.
    QString langFile() const { return folder.filePath(QStringLiteral("lang.txt")); }

    // Translates the state from the given bytes; the state is given unsaved changes and one
    // piece first, so that a change to them shows.
    void translate(EditorState& s, const QByteArray& bytes) {
        // An empty string from Translate means success; any error text fails the test.
        writeFile(langFile(), bytes);
        s.SceneSaved = false;
        s.SGDilky.appendRow(PieceRow{});
        QCOMPARE(Translate(s, langFile()), QString());
    }

    // The data row's file gives its texts as the first entries of MessageTexts.
    void firstTextsAreRead() {
        // Only the leading entries are compared, so a row checks how the bytes split into lines
        // and decode, whatever follows.
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, first);
        EditorState s;
        translate(s, bytes);
        for (int i = 0; i < first.size(); ++i)
            QCOMPARE(s.texts.MessageTexts[i], first[i]);
    }

private slots:
    // 0 and 19 stop inside the message and warning lines, 29 ends just after yes and no, 72 is the
    // full set and 80 adds lines to spare.
    void lineCounts_data() {
        QTest::addColumn<int>("count");
        // The last: more lines than any text takes, which are left alone.
        for (int count : {0, 19, 29, 72, 80, ShippedLineCount + 5})
            QTest::addRow("%d lines", count) << count;
    }

    void lineCounts() {
        QFETCH(int, count);
        EditorState s;
        translate(s, fileBytes(numberedLines(count)));

        // Trace: with 19 lines, L1 to L19 are expected and, through value(), every later line
        // reads empty, captions included, because a readable file overwrites all 72 entries.
        QStringList expected = numberedLines(qMin(count, LineCount));
        if (count >= 27)
            expected[26].clear(); // line 27 replaces nothing
        compareLines(s, expected);
        // Translation must keep the unsaved flag and the added piece: the table's starting row
        // plus the one appended by translate gives 2.
        QCOMPARE(s.SceneSaved, false);
        QCOMPARE(s.SGDilky.rowCount(), 2);
    }

    void emptyFileLeavesBareWarnings() {
        EditorState s;
        translate(s, QByteArray());
        for (int i = 0; i < 6; ++i)
            QCOMPARE(s.texts.ShapeTexts[i], CrLf);
        QCOMPARE(s.captions.Modulino, QString());
        QCOMPARE(s.Tvar.items.size(), 7);
    }

    // Each row pairs raw bytes with the texts expected as the first entries of MessageTexts.
    void lineEnds_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("first");

        const QStringList abc = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
        QTest::newRow("LF") << QByteArray("a\nb\nc\n") << abc;
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\nc\r\n") << abc;
        QTest::newRow("no end on the last line") << QByteArray("a\r\nb\nc") << abc;
        // A CR not followed by LF is removed, joining its neighbours: "a\rx" becomes "ax", and the
        // final "c\r" becomes "c".
        QTest::newRow("lone CR dropped")
            << QByteArray("a\rx\r\n\rb\nc\r") << QStringList{"ax", "b", "c"};
        // The 0x1A byte ends reading: "b" before it is kept, and everything after reads as empty
        // lines.
        QTest::newRow("Ctrl+Z ends the file")
            << QByteArray("a\r\nb\x1a\r\nc\r\n") << QStringList{"a", "b", "", ""};
        QTest::newRow("blanks kept")
            << QByteArray("  a \r\n\tb\r\n \r\n") << QStringList{"  a ", "\tb", " "};
        // Leading and trailing blanks are kept, and empty lines still count as lines, so later
        // lines do not shift.
        QTest::newRow("empty lines") << QByteArray("\n\r\nc\n") << QStringList{"", "", "c"};
    }

    void lineEnds() { firstTextsAreRead(); }

    void lineTwentySevenIgnored() {
        QStringList lines = numberedLines(LineCount);
        lines[26] = QStringLiteral("ANO");
        EditorState s;
        translate(s, fileBytes(lines));
        QCOMPARE(s.texts.YesText, QStringLiteral("L28"));
        QVERIFY(!translatedLines(s).contains(QStringLiteral("ANO")));
    }

    // Valid UTF-8, with or without a BOM, is read as UTF-8; bytes that fail as UTF-8 are read in
    // the Windows-1250 fallback and must give the same text.
    void encodings_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("first");

        const QString text = QStringLiteral("Přidat dílek – žluťoučký kůň");
        QTest::newRow("UTF-8") << (text.toUtf8() + "\r\nx") << QStringList{text, "x"};
        QTest::newRow("UTF-8 with BOM")
            << ("\xEF\xBB\xBF" + text.toUtf8() + "\r\n") << QStringList{text};
        QTest::newRow("Windows-1250")
            << QByteArray("P\xF8idat d\xEDlek \x96 \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2\r\n")
            << QStringList{text};
        // A file that fails as UTF-8 anywhere is read wholly in the fallback, even a line that
        // alone would pass, so the encoding is chosen per file, not per line.
        QTest::newRow("Windows-1250 after a line that is valid UTF-8")
            << QByteArray("\xC5\xBE\r\nk\xF9\xF2\r\n") << QStringList{"Ĺľ", "kůň"};
        // A lead byte cut off at the end of the file must count as invalid UTF-8 and push the file
        // to the fallback, not be dropped.
        QTest::newRow("Windows-1250 ending in a UTF-8 lead byte")
            << QByteArray("Nov\xE1") << QStringList{"Nová"};
        QTest::newRow("ASCII") << QByteArray("Add a piece") << QStringList{"Add a piece"};
    }

    void encodings() { firstTextsAreRead(); }

    // A folder named lang.txt exists but cannot be read as a file.
    void unreadableFileKeepsTexts() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("lang.txt"));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("lang.txt")));
        EditorState s;
        const QString error = Translate(s, path);
        // Unlike an empty file, which blanks the texts, a failed read names the path in its error
        // and leaves every text at its built-in value.
        QVERIFY(error.contains(path));
        QCOMPARE(s.texts.MessageTexts, TextTables::builtIn().MessageTexts);
        QCOMPARE(s.texts.ShapeTexts, TextTables::builtIn().ShapeTexts);
        QCOMPARE(s.captions.Modulino, QStringLiteral("Modulino"));
        QCOMPARE(s.jmeno, QStringLiteral("Beze jména"));
        QCOMPARE(s.Tvar.items, builtInShapeItems());
    }

    // The start-up editor reads lang.txt from its folder and shows the texts in the piece table's
    // header.
    void startUpShowsTheFilesTexts() {
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("lang.txt")), fileBytes(numberedLines(LineCount)));
        TestEditor t(dir.path());
        QVERIFY(t.dialogs.errors.isEmpty());
        QCOMPARE(t.cell(0, 0), QStringLiteral("L1"));
        QCOMPARE(t.cell(1, 0), QStringLiteral("L2"));
        QCOMPARE(t.cell(2, 0), QStringLiteral("rx"));
        QCOMPARE(t.cell(8, 0), QStringLiteral("L28 / L29"));
        QCOMPARE(t.s.captions.Modulino, QStringLiteral("L30"));
        QCOMPARE(t.s.jmeno, QStringLiteral("L36"));
        QCOMPARE(t.s.Tvar.text, QStringLiteral("L61"));
    }

    // lang.txt and proto.wrl of a folder others share are read as ssh reads its configuration:
    // only the user's (or root's) own, which nobody else may write.
    void startUpLeavesFilesOthersMayChange_data() {
        // owner 65534 stands for another user, and making such a file needs root.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("mode");
        QTest::addColumn<uint>("owner"); // 0: the user's own
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<bool>("linked"); // the name is a link to the user's private file
        QTest::addColumn<bool>("read");
        // A row is read only when the file is the user's own, neither group nor others may write
        // it, and its folder is closed to group and others' writes unless it carries the sticky
        // bit.
        for (const char* name : {"lang.txt", "proto.wrl"}) {
            QTest::addRow("%s private", name) << name << 0600 << 0u << 0700 << false << true;
            QTest::addRow("%s read by all", name) << name << 0644 << 0u << 0755 << false << true;
            QTest::addRow("%s written by the group", name)
                << name << 0660 << 0u << 0700 << false << false;
            QTest::addRow("%s written by all", name)
                << name << 0666 << 0u << 0700 << false << false;
            QTest::addRow("%s of another user", name)
                << name << 0644 << 65534u << 0700 << false << false;
            QTest::addRow("%s a link to a private file", name)
                << name << 0600 << 0u << 0777 << true << false;
            QTest::addRow("%s in a folder all may write", name)
                << name << 0600 << 0u << 0777 << false << false;
            QTest::addRow("%s in a folder the group may write", name)
                << name << 0600 << 0u << 0770 << false << false;
            QTest::addRow("%s in a sticky folder of the user's", name)
                << name << 0600 << 0u << 01777 << false << true;
        }
    }

    void startUpLeavesFilesOthersMayChange() {
        QFETCH(QString, name);
        QFETCH(int, mode);
        QFETCH(uint, owner);
        QFETCH(int, folderMode);
        QFETCH(bool, linked);
        QFETCH(bool, read);
        // Without root, chown to another user cannot succeed, so those rows are skipped.
        if (owner != 0 && ::geteuid() != 0)
            QSKIP("a file of another user needs root to make");
        QTemporaryDir dir, elsewhere;
        const QString path = dir.filePath(name);
        // For a linked row the content goes to a private file in another folder, and path becomes
        // a link to it.
        const QString written = linked ? elsewhere.filePath(name) : path;
        writeFile(written, name == QStringLiteral("lang.txt")
                               ? fileBytes(numberedLines(LineCount))
                               : QByteArray("#VRML V2.0 utf8\r\n# their library\r\n"));
        // The file mode is set on the written file, which is the link's target for linked rows;
        // the folder mode comes second.
        QCOMPARE(::chmod(QFile::encodeName(written).constData(), mode_t(mode)), 0);
        QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), mode_t(folderMode)), 0);
        if (linked)
            QVERIFY(QFile::link(written, path));
        if (owner != 0)
            QCOMPARE(::chown(QFile::encodeName(path).constData(), owner, owner), 0);
        TestEditor t(dir.path());
        const bool translated = t.s.jmeno == QStringLiteral("L36");
        const bool library = t.s.prototyp.value(1) == "# their library";
        QCOMPARE(translated || library, read);
        // A refusal gives exactly one error, the shared-file notice for the path, worded in the
        // built-in texts because no language file is accepted in these rows.
        QCOMPARE(t.dialogs.errors.size(), read ? 0 : 1);
        if (!read)
            QCOMPARE(t.dialogs.errors.value(0),
                     TextTables::builtIn().notices.SharedFileIgnored.arg(path));
    }

    // Start-up reports the folder-instead-of-file as one error and carries on with the built-in
    // header texts.
    void startUpReportsAnUnreadableFile() {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("lang.txt")));
        TestEditor t(dir.path());
        QCOMPARE(t.dialogs.errors.size(), 1);
        QCOMPARE(t.cell(0, 0), QStringLiteral("barva"));
        QCOMPARE(t.cell(8, 0), QStringLiteral("ANO / NE"));
    }

    void shippedFiles_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("cs") << shippedFile("cs");
        QTest::newRow("en") << shippedFile("en");
    }

    void shippedFiles() {
        QFETCH(QString, path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // Equal counts of CR LF and of LF mean no line ends in a bare LF; the file ending in CR LF
        // means its last line is ended too.
        QCOMPARE(bytes.count("\r\n"), ShippedLineCount);
        QCOMPARE(bytes.count('\n'), ShippedLineCount);
        QVERIFY(bytes.endsWith("\r\n"));
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        (void)utf8.decode(bytes);
        QVERIFY(!utf8.hasError());

        // A shipped file must load without error, fill every caption and the first 26 lines, and
        // repeat the untitled name and the shape names in both places where they occur.
        EditorState s;
        QCOMPARE(Translate(s, path), QString());
        QCOMPARE(s.jmeno, s.texts.MessageTexts[3]);
        QCOMPARE(QStringList(s.texts.ShapeTexts.begin() + 7, s.texts.ShapeTexts.end()),
                 s.Tvar.items);
        for (const QString& caption : captionsInFileOrder(s) + editMenuCaptions(s))
            QVERIFY(!caption.trimmed().isEmpty());
        for (const QString& text : translatedLines(s).mid(0, 26))
            QVERIFY(!text.trimmed().isEmpty());
        QVERIFY(!s.texts.YesText.isEmpty() && !s.texts.NoText.isEmpty());
    }

    void czechFileRestoresTheBuiltInTexts() {
        EditorState s;
        QCOMPARE(Translate(s, shippedFile("cs")), QString());
        TextTables expected = TextTables::builtIn();
        // A line cannot hold a line break: the three messages of several lines come in one.
        expected.MessageTexts[2] = QStringLiteral(
            "Akce nahradí aktuální scénu a smaže neuložené změny ve scéně. Pokračovat?");
        expected.MessageTexts[5] =
            QStringLiteral("Soubor nemá požadovaný tvar. Zvolili jste nejspíše scénu jiného typu.");
        expected.MessageTexts[10] = QStringLiteral("Scéna není uložena. Uložit ?");
        expected.ShapeTexts[3] = QStringLiteral("Vlivem změny rozměrů ") + CrLf +
                                 QStringLiteral("je tvar dílku nepravidelný jehlan.");
        expected.ShapeTexts[6] = QStringLiteral("Vlivem změny rozměrů ");

        // Every other group must equal its default-constructed value, so the Czech file and the
        // defaults give the same texts.
        QVERIFY(s.captions == Captions());
        QVERIFY(s.texts.notices == Notices());
        QVERIFY(s.texts.viewer == ViewerTexts());
        QVERIFY(s.texts.palette == PaletteTexts());
        QVERIFY(s.texts.building == BuildingTexts());
        QVERIFY(s.texts.spoken == SpokenTexts());
        QVERIFY(s.texts.files == FileTexts());
        QVERIFY(s.texts.edit == EditTexts());
        QCOMPARE(s.texts.QtLanguage, expected.QtLanguage);
        QCOMPARE(s.texts.MessageTexts, expected.MessageTexts);
        QCOMPARE(s.texts.ShapeTexts, expected.ShapeTexts);
        QCOMPARE(s.texts.YesText, expected.YesText);
        QCOMPARE(s.texts.NoText, expected.NoText);
        QCOMPARE(captionsInFileOrder(s), captionsInFileOrder(EditorState()));
        QCOMPARE(editMenuCaptions(s), editMenuCaptions(EditorState()));
    }

    // The viewer reads the same file for its own texts: the lines after the editor's, each one
    // it lacks keeping its Czech text; the viewpoints of the built-in libraries are named in the
    // file's language, other viewpoints as their file names them.
    void viewerTexts_data() {
        // The file column takes a shipped file, "numbered", "folder" or nothing.
        QTest::addColumn<QString>("file"); // copied to lang.txt; empty for none
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QStringList>("viewpoints");
        const QStringList described = {"Dozadu", "Shora zdaleka", "Dozadu » Zprava", "Můj pohled"};
        QTest::newRow("no language file") << QString() << "Pohled:"
                                          << "Ovladače jen u vybraných dílků" << described;
        QTest::newRow("Czech") << shippedFile("cs") << "Pohled:"
                               << "Ovladače jen u vybraných dílků" << described;
        QTest::newRow("English") << shippedFile("en") << "View:"
                                 << "Controls only on the selected pieces"
                                 << QStringList{"Front", "Top, from afar", "Dozadu » Zprava",
                                                "Můj pohled"};
        QTest::newRow("a file without the viewer's lines")
            << QStringLiteral("numbered") << "Pohled:"
            << "Ovladače jen u vybraných dílků" << described;
        QTest::newRow("a folder where the file should be")
            << QStringLiteral("folder") << "Pohled:"
            << "Ovladače jen u vybraných dílků" << described;
    }

    void viewerTexts() {
        QFETCH(QString, file);
        QFETCH(QString, label);
        QFETCH(QString, option);
        QFETCH(QStringList, viewpoints);
        QTemporaryDir dir;
        const QString langFile = dir.filePath(QStringLiteral("lang.txt"));
        // "numbered" writes 135 lines, ending just before the viewer's lines, so every viewer text
        // falls back to Czech.
        if (file == QStringLiteral("numbered"))
            writeFile(langFile, fileBytes(numberedLines(LinesBeforeViewerTexts)));
        else if (file == QStringLiteral("folder"))
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("lang.txt")));
        else if (!file.isEmpty())
            QVERIFY(QFile::copy(file, langFile));

        // ReadViewerTexts takes the folder, not the file, and finds lang.txt there itself.
        const ViewerTexts texts = ReadViewerTexts(dir.path());
        QCOMPARE(texts.ViewpointLabel, label);
        QCOMPARE(texts.SelectedControlsOnly, option);
        QStringList names;
        for (const QString& description :
             QStringList{"Dozadu", "Shora zdaleka", "Dozadu » Zprava", "Můj pohled"})
            names << texts.viewpointName(description);
        QCOMPARE(names, viewpoints);
    }

    // Every file failure reads in the language file's language, the wrapper and the reason alike.
    void fileFailuresSpeakOneLanguage_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("kind"); // of failure
        for (const char* language : {"cs", "en"})
            for (const char* kind : {"missing", "FIFO"})
                QTest::addRow("%s, %s", language, kind) << language << kind;
    }

    // Each language is paired with a missing file and with a FIFO that nobody reads.
    void fileFailuresSpeakOneLanguage() {
        QFETCH(QString, language);
        QFETCH(QString, kind);
        EditorState s;
        QCOMPARE(Translate(s, shippedFile(qPrintable(language))), QString());
        const FileTexts& f = s.texts.files;
        // Translate also installs the file texts that fileTexts() returns for the whole process,
        // so the reset at the end keeps later tests on the built-in wording.
        QVERIFY(f == fileTexts());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("x.wrl"));
        if (kind == QStringLiteral("missing")) {
            QCOMPARE(readWholeFile(path).error, f.CannotOpen.arg(path, f.NoSuchFile));
        } else {
            // Opening a FIFO for writing with no reader must fail instead of waiting, and it gives
            // the NobodyReads reason.
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
            QCOMPARE(writeWholeFile(path, "x"), f.CannotOpen.arg(path, f.NobodyReads));
        }
        useFileTexts(FileTexts());
    }

    // Lines 73 to 75 name the menu "Úpravy" and its items, line 76 "Duplikovat"; without them the
    // built-in texts stay.
    void editMenuLines_data() {
        // The extra column holds lines appended after the 72 numbered ones.
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<QStringList>("captions");
        const QStringList builtIn = {"Úpravy", "Zpět", "Znovu", "Duplikovat"};
        QTest::newRow("72 lines") << QStringList() << builtIn;
        QTest::newRow("76 lines") << QStringList{"Edit", "Undo", "Redo", "Duplicate"}
                                  << QStringList{"Edit", "Undo", "Redo", "Duplicate"};
        QTest::newRow("75 lines") << QStringList{"Edit", "Undo", "Redo"}
                                  << QStringList{"Edit", "Undo", "Redo", "Duplikovat"};
        QTest::newRow("74 lines") << QStringList{"Edit", "Undo"}
                                  << QStringList{"Edit", "Undo", "Znovu", "Duplikovat"};
        QTest::newRow("empty line 73") << QStringList{"", "Undo", "Redo"}
                                       << QStringList{"Úpravy", "Undo", "Redo", "Duplikovat"};
    }

    void editMenuLines() {
        QFETCH(QStringList, extra);
        QFETCH(QStringList, captions);
        EditorState s;
        translate(s, fileBytes(numberedLines(LineCount) + extra));
        QCOMPARE(editMenuCaptions(s), captions);
        QCOMPARE(s.captions.Zobrazituloenou1, QStringLiteral("L72"));
    }
};

QTEST_GUILESS_MAIN(TstTranslate)
#include "tst_translate.moc"
