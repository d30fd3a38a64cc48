/*
 * Drives the editor through TextCommands, the typed commands of modulino-scene, and checks what
 * each command says back. It also checks how describeScene puts a scene into words and how colours
 * are named. TextEditor builds an Editor on a temporary folder with TextDialogs and runs scripts
 * of "; "-separated commands. Data-driven slots pair each script with the expected reply or the
 * expected description of each piece. The description of the live state is also compared with the
 * one read back from the composed scene text.
 */
#include "Editor.h"
#include "TextCommands.h"
#include "base/ColourNames.h"
#include "commands/SceneComposing.h"
#include "commands/SceneDescription.h"
#include "vrml/TextLines.h"

#include <QTemporaryDir>
#include <QTest>

using namespace modulino;

namespace {

// An editor as modulino-scene starts it, with its commands typed as text.
struct TextEditor {
    // Declaration order matters: editor takes dialogs and commands takes both, so each must stay
    // declared after what it uses.
    TextEditor() { editor.FormCreate(folder.path()); }
    QTemporaryDir folder;
    TextDialogs dialogs;
    Editor editor{dialogs};
    TextCommands commands{editor, dialogs};

    // Runs the lines separated by "; " and gives what the last one said.
    QString run(const QString& lines) {
        QString said;
        for (const QString& line : lines.split(QStringLiteral("; "))) {
            const TextCommands::Result result = commands.run(line);
            // The first refused line ends the script at once and its reply gets the "refused: "
            // prefix, so in "add; on 1 2" the refusal of on is what comes back.
            if (!result.done)
                return QStringLiteral("refused: ") + result.said;
            said = result.said;
        }
        return said;
    }
};

} // namespace

class TestTextCommands : public QObject {
    Q_OBJECT

private slots:
    // Each command as the window would do it, and what it says.
    void commandsSayWhatTheyDid_data() {
        // Replies are compared by prefix, so a row pins only as much of a long reply as it lists;
        // numbers are written with a decimal comma and "minus", as they would be read aloud.
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("said");
        const auto row = [](const char* name, const char* lines, const char* said) {
            QTest::newRow(name) << QString::fromUtf8(lines) << QString::fromUtf8(said);
        };
        row("add", "add",
            "Přidán Dílek 1: krychle, rozměry 1 × 1 × 1, poloha x 0 y 0 z 0, bílá #FFFFFF");
        row("add in a shape", "add trojboký hranol", "Přidán Dílek 1: trojboký hranol, rozměry");
        // size 1 4 0.2 4 makes piece 1 a 4 × 0.2 × 4 slab, so on 2 1 lifts piece 2 to y 0.2, the
        // slab's top; the x and z are pinned as the command places them.
        row("on top", "add; size 1 4 0.2 4; add; on 2 1",
            "Dílek 2 stojí na dílku 1, x 1,5 y 0,2 z minus 1,5");
        // Placing piece 2 on the minus z side moves it by one unit, its own depth, and leaves it
        // on the floor.
        row("beside", "add; add; beside 2 1 -z", "Dílek 2 stojí na podlaze, x 0 y 0 z minus 1");
        row("align", "add; add; move 2 3 0 0; size 1 2 1 1; align 1 2 x max",
            "Dílek 1 stojí na podlaze, x 2 y 0 z 0");
        // After a move, x and z are shown with one decimal as "0,0", while a fresh piece shows
        // "0"; drop brings y from 3 back to 0.
        row("drop", "add; move 1 0 3 0; drop 1", "Dílek 1 stojí na podlaze, x 0,0 y 0 z 0,0");
        row("floating", "add; move 1 0 3 0", "Dílek 1 visí ve vzduchu, x 0,0 y 3,0 z 0,0");
        // size takes the piece number, then rx, ry and rz; a sphere stretched to 2 × 1 × 1 is
        // reported as an ellipsoid in a warning appended to the reply.
        row("shape check", "add; shape 1 koule; size 1 2 1 1",
            "Dílek 1 rozměry 2,0 × 1,0 × 1,0. Upozornění: Vlivem změny rozměrů je tvar dílku "
            "elipsoid.");
        row("colour", "add; colour 1 #ff0000", "Dílek 1 barva červená #FF0000");
        row("colour without #", "add; colour 1 00ff00", "Dílek 1 barva světle zelená #00FF00");
        // A name typed without accents still matches "červená", whose listed value #CC0000 is
        // used, while the exact #FF0000 above is only called by that name as the nearest match.
        row("colour by name", "add; colour 1 Cervena", "Dílek 1 barva červená #CC0000");
        row("delete", "add; add; delete 1", "Smazáno dílků: 1. aktuální Dílek 1");
        // A "#" line is a comment and says nothing; an empty expectation is checked exactly,
        // because every reply starts with the empty string.
        row("comment", "add; # nothing", "");
        row("unknown", "fly 1", "refused: příkaz fly neznám, příkazy jsou add, shape");
        row("no second row", "add; on 1 2", "refused: on: potřebuje dva různé dílky z 1 až 1");
        row("no such row", "add; add; delete 3",
            "refused: delete: dílek 3 není, dílky jsou 1 až 2");
        row("no row at all", "drop 1", "refused: drop: dílek 1 není, scéna je prázdná");
        row("no such shape", "add kruh",
            "refused: add: tvar kruh neznám, tvary jsou krychle, kvádr, válec, kužel");
        row("wrong arguments", "add; size 1 2",
            "refused: size: jiné argumenty, než příkaz bere; viz modulino-scene edit --help");
        row("unknown colour", "add; colour 1 duhová",
            "refused: Barvu duhová neznám: napište název barvy, třeba červená, nebo #RRGGBB");
        // Refusals name the allowed range: x from -20 to 20, each size from 0.1 to 10, and at most
        // two decimal places.
        row("position out of range", "add; move 1 -99 0 0",
            "refused: Hodnotu minus 99 nelze zadat: x musí být od minus 20,0 do 20,0");
        row("size out of range", "add; size 1 0 1 1",
            "refused: Hodnotu 0 nelze zadat: rx musí být od 0,1 do 10,0");
        row("not a number", "add; size 1 1 1 široký",
            "refused: Hodnotu široký nelze zadat: není to číslo, rz musí být od 0,1 do 10,0");
        row("too many decimals", "add; move 1 0 0.125 0",
            "refused: Hodnotu 0,125 nelze zadat: má víc než dvě desetinná místa");
    }
    void commandsSayWhatTheyDid() {
        QFETCH(QString, lines);
        QFETCH(QString, said);
        TextEditor e;
        const QString heard = e.run(lines);
        // QVERIFY2 prints the actual reply when a row fails.
        QVERIFY2(said.isEmpty() ? heard.isEmpty() : heard.startsWith(said), qPrintable(heard));
    }

    // The description says, piece by piece, what stands where and what is wrong.
    void sceneInWords_data() {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QStringList>("pieces");
        const auto row = [](const char* name, const char* lines, QStringList pieces) {
            QTest::newRow(name) << QString::fromUtf8(lines) << pieces;
        };
        // Trace: the slab is piece 1, the cube on it sits at x 1.5, and the cylinder placed beside
        // it on plus x lands one unit further, at x 2.5. Each piece lists what touches it and on
        // which side.
        row("floor, cube on it, cylinder beside",
            "add; size 1 4 0.2 4; add; on 2 1; add válec; beside 3 2 +x",
            {"Dílek 1: kvádr 4,0 × 0,2 × 4,0, bílá #FFFFFF, x 0 y 0 z 0, stojí na podlaze; "
             "dotýká se na straně plus y dílku 2, 3; stojí pevně.",
             "Dílek 2: krychle 1 × 1 × 1, bílá #FFFFFF, x 1,5 y 0,2 z minus 1,5, stojí na dílku "
             "1; dotýká se na straně plus x dílku 3; stojí pevně.",
             "Dílek 3: válec 1 × 1 × 1, bílá #FFFFFF, x 2,5 y 0,2 z minus 1,5, stojí na dílku "
             "1; dotýká se na straně minus x dílku 2; stojí pevně."});
        // Pieces 1 and 2 at the same spot are reported as standing in the same place rather than
        // as overlapping; piece 3, shifted by 0.5, overlaps both.
        row("twins and overlaps", "add; add; add; move 3 0.5 0 0",
            {"Dílek 1: krychle 1 × 1 × 1, bílá #FFFFFF, x 0 y 0 z 0, stojí na podlaze; "
             "zasahuje do dílku 3; stojí na stejném místě jako dílek 2; stojí pevně.",
             "Dílek 2: krychle 1 × 1 × 1, bílá #FFFFFF, x 0 y 0 z 0, stojí na podlaze; "
             "zasahuje do dílku 3; stojí na stejném místě jako dílek 1; stojí pevně.",
             "Dílek 3: krychle 1 × 1 × 1, bílá #FFFFFF, x 0,5 y 0,0 z 0,0, stojí na podlaze; "
             "zasahuje do dílku 1, 2; stojí pevně."});
        // A beam 3 long on a cube tips over its edge; the cube stands.
        row("a beam tipping", "add; add; size 2 3 0.2 1; move 2 0 1 0",
            {"Dílek 1: krychle 1 × 1 × 1, bílá #FFFFFF, x 0 y 0 z 0, stojí na podlaze; "
             "dotýká se na straně plus y dílku 2; stojí pevně.",
             "Dílek 2: kvádr 3,0 × 0,2 × 1,0, bílá #FFFFFF, x 0,0 y 1,0 z 0,0, stojí na dílku 1; "
             "se překlopí přes hranu dílku 1 směrem +x."});
        // A piece lifted to y 2 with nothing under it floats, while a piece sunk to y -0.5 is
        // reported as below the floor but still standing firm.
        row("floating and below the floor", "add; move 1 0 2 0; add; move 2 0 -0.5 0",
            {"Dílek 1: krychle 1 × 1 × 1, bílá #FFFFFF, x 0,0 y 2,0 z 0,0, visí ve vzduchu.",
             "Dílek 2: krychle 1 × 1 × 1, bílá #FFFFFF, x 0,0 y minus 0,5 z 0,0, je pod "
             "podlahou; stojí pevně."});
    }
    void sceneInWords() {
        QFETCH(QString, lines);
        QFETCH(QStringList, pieces);
        TextEditor e;
        // Guards against a refused line leaving a partial scene that would make the descriptions
        // below misleading.
        QVERIFY(!e.run(lines).startsWith(QLatin1String("refused")));
        QStringList described = describeScene(e.editor.state).split(QLatin1Char('\n'));
        // The first line is a header with the piece count and the default background, light blue
        // #CCCCFF.
        QCOMPARE(described.takeFirst(),
                 QStringLiteral("Dílků: %1, pozadí světle modrá #CCCCFF.").arg(pieces.size()));
        QCOMPARE(described, pieces);

        // The view says the same of the file Save writes.
        ComposeScene(e.editor.state);
        // ComposeScene fills Final with the text Save writes; decode1250 reads it back, and
        // describing that text must equal describing the state, so the composer and the text
        // describer cannot drift apart.
        QCOMPARE(describeSceneText(decode1250(e.editor.state.Final), e.editor.state.texts),
                 describeScene(e.editor.state));
    }

    // Colours are called by the nearest name of the language file's list, with their value.
    void coloursInWords_data() {
        QTest::addColumn<Colour>("colour");
        QTest::addColumn<QString>("words");
        QTest::newRow("exact") << rgb(255, 0, 0) << QStringLiteral("červená #FF0000");
        QTest::newRow("near white") << rgb(250, 250, 245) << QStringLiteral("bílá #FAFAF5");
        QTest::newRow("dark blue") << rgb(10, 10, 120) << QStringLiteral("tmavě modrá #0A0A78");
        QTest::newRow("orange") << rgb(240, 130, 20) << QStringLiteral("oranžová #F08214");
    }
    void coloursInWords() {
        QFETCH(Colour, colour);
        QFETCH(QString, words);
        // Default SpokenTexts carries the built-in colour list used for the nearest-name match.
        QCOMPARE(colourInWords(colour, SpokenTexts()), words);
        SpokenTexts unnamed;
        // With a list that gives no usable name, only the hex value remains, which is the last
        // space-separated part of the expected words.
        unnamed.ColourNames = QStringLiteral("nonsense; #12");
        QCOMPARE(colourInWords(colour, unnamed), words.section(QLatin1Char(' '), -1));
    }
};

QTEST_MAIN(TestTextCommands)
#include "tst_textcommands.moc"
