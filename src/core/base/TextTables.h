#pragma once

#include "base/BuildingTexts.h"
#include "base/FileTexts.h"
#include "base/StandingTexts.h"

#include <QString>
#include <QStringList>
#include <array>

namespace modulino {

// Why a piece line would not come back as it stands; in English, as modulino-scene check prints
// it, unless given in the interface's language.
struct LineFaultTexts {
    // %1 the character's code in hex, %2 its column.
    QString Control = QStringLiteral("control character 0x%1 at column %2");
    QString Tab = QStringLiteral("a tab between its words");
    // %1 the field.
    QString ValueMissing = QStringLiteral("a %1 value is missing");
    QString ShapeMissing = QStringLiteral("the shape is missing");
    // %1 the word.
    QString WordMissing = QStringLiteral("'%1' is missing");
    // %1 the field, %2 the value.
    QString NotDecimal = QStringLiteral("%1: '%2' is not a plain finite decimal");
    // %1 the value.
    QString NotControls = QStringLiteral("ovltransp: '%1' is neither 0 nor 1");
    // %1 the quoted shape.
    QString UnknownShape = QStringLiteral("unknown shape %1");
    // %1 the word, %2 the word that belongs there.
    QString WrongWord = QStringLiteral("'%1' where '%2' belongs");
    // %1 the word.
    QString AfterBrace = QStringLiteral("'%1' after the closing '}'");
    bool operator==(const LineFaultTexts&) const = default;
};

// Questions and messages of the later features; %1, %2… are filled in where they are shown.
struct Notices {
    // %1 the scene's file (or the untitled name), %2 the time of the copy.
    QString RecoveryOffer =
        QStringLiteral("Po nečekaném ukončení zůstala obnovovací kopie scény %1 z %2. Obnovit ji?");
    // %1 the file.
    QString ChangedOnDisk = QStringLiteral(
        "Soubor %1 mezitím změnil jiný program. Opravdu jej přepsat a jeho změny ztratit?");
    QString ReloadChanged = QStringLiteral("Soubor %1 změnil jiný program. Načíst jej znovu?");
    QString ReloadLosing = QStringLiteral(
        "Soubor %1 změnil jiný program. Načíst jej znovu? Neuložené úpravy budou ztraceny.");
    // %1 the file, %2 the user, %3 the computer, %4 the process.
    QString OpenElsewhere =
        QStringLiteral("Soubor %1 má otevřený také uživatel %2 na počítači %3 (proces %4).");
    QString NothingPasted = QStringLiteral("Ve schránce nejsou žádné dílky.");
    QString ArrayTitle = QStringLiteral("Pole dílků");
    QString ArrayCount = QStringLiteral("Počet kopií:");
    QString ArrayOffset = QStringLiteral("Posun každé další kopie:");
    QString ArrayClamped = QStringLiteral(
        "Některé kopie by vyšly mimo rozsah -20.0 až 20.0 a zastaví se na jeho okraji.");
    QString Exporting = QStringLiteral("Exportuji scénu…");
    // %1 the reason.
    QString ExportFailed = QStringLiteral("Export se nezdařil: %1");
    // %1 the file, %2 the link.
    QString ForeignLink = QStringLiteral(
        "Do souboru %1 nelze zapsat: cesta k němu vede přes symbolický odkaz %2, který vytvořil "
        "jiný uživatel ve složce, do níž mohou zapisovat i další. Nic nebylo zapsáno.");
    // %1 the file ("lang.txt" or "proto.wrl" in the working folder).
    QString SharedFileIgnored =
        QStringLiteral("Soubor %1 nebyl načten: patří jinému uživateli, nebo do něj smějí "
                       "zapisovat i další.");
    QString PartsListTitle = QStringLiteral("Seznam dílků");
    QString PartsCount = QStringLiteral("počet");
    QString PartsTotal = QStringLiteral("Celkem");
    QString PartsSaveCsv = QStringLiteral("Uložit jako CSV…");
    QString PartsSaveHtml = QStringLiteral("Uložit jako HTML…");
    // A typed size or position with more decimals than the table takes.
    QString TooManyDecimals = QStringLiteral("Nejvýše dvě desetinná místa.");
    // %1 the system's reason.
    QString RecoveryNotWritten = QStringLiteral(
        "Obnovovací kopii scény nelze zapsat: %1. Zkouším to znovu, dokud se to nepodaří.");
    QString Pasting = QStringLiteral("Vkládám dílky…");
    // %1 the number of pieces.
    QString PiecesAppended = QStringLiteral("Přidáno dílků: %1.");
    QString ArrayUnreadable =
        QStringLiteral("Pole nelze vytvořit: hodnoty některého vybraného dílku nelze přečíst.");
    QString InstructionsTitle = QStringLiteral("Návod ke stavbě");
    // %1 the number of pieces of the scene.
    QString InstructionsPieces = QStringLiteral("Počet dílků: %1");
    // %1 the step's number, %2 the number of steps.
    QString InstructionsStep = QStringLiteral("Krok %1 z %2");
    // %1 the number of pieces the step places.
    QString InstructionsStepPieces = QStringLiteral("Dílků v tomto kroku: %1");
    QString InstructionsSave = QStringLiteral("Uložit návod ke stavbě");
    QString InstructionsLayers = QStringLiteral("Po vrstvách, nejvýše dílků v kroku:");
    QString InstructionsInOrder = QStringLiteral("Podle tabulky, dílků v kroku:");
    // %1 the steps made, %2 the number of steps.
    QString InstructionsProgress = QStringLiteral("Vytvářím návod: krok %1 z %2…");
    // %1 the reason.
    QString InstructionsFailed = QStringLiteral("Návod se nepodařilo vytvořit: %1");
    // %1 the file.
    QString FileGone =
        QStringLiteral("Soubor %1 byl mezitím přesunut nebo smazán. Uložit ho znovu?");
    // %1 the file.
    QString ValuesChanged =
        QStringLiteral("Některé hodnoty v souboru %1 editor nepřečetl tak, jak v něm stojí:");
    // %1 the piece's row, %2 the file's line, %3 the field, %4 its values in the file, %5 in the
    // table.
    QString ValueChangedLine =
        QStringLiteral("dílek %1 (řádek %2): %3 %4 je v tabulce %5 a tak se i uloží");
    // The same for a colour outside 0 to 1, %5 as it is shown.
    QString ColourShownClamped = QStringLiteral(
        "dílek %1 (řádek %2): %3 %4 leží mimo 0 až 1, ukazuje se jako %5 a uloží se, jak stojí");
    // %1 how many more.
    QString ValuesChangedMore = QStringLiteral("… a dalších %1");
    // %1 the line of the pasted text, %2 why.
    QString PasteRefused =
        QStringLiteral("Dílky nelze vložit: řádek %1 textu ve schránce nejde přečíst tak, jak "
                       "stojí (%2).");
    // %1 the name's length in bytes, %2 the most a name may have.
    QString NameTooLong = QStringLiteral(
        "Název souboru je příliš dlouhý: má %1 bajtů, smí mít nejvýše %2. Zkraťte jej.");
    LineFaultTexts PasteFaults{
        QStringLiteral("řídicí znak 0x%1 ve sloupci %2"),
        QStringLiteral("mezi slovy je tabulátor"),
        QStringLiteral("chybí hodnota pole %1"),
        QStringLiteral("chybí tvar"),
        QStringLiteral("chybí „%1“"),
        QStringLiteral("%1: „%2“ není obyčejné konečné desetinné číslo"),
        QStringLiteral("ovltransp: „%1“ není 0 ani 1"),
        QStringLiteral("neznámý tvar %1"),
        QStringLiteral("„%1“ stojí tam, kde má být „%2“"),
        QStringLiteral("„%1“ za uzavírající „}“"),
    };
    bool operator==(const Notices&) const = default;
};

// Captions and messages of the placing commands.
struct PlacingTexts {
    QString Umistit = QStringLiteral("Umístit"); // the submenu of "Dílek modulino"
    QString Polozit = QStringLiteral("Položit");
    QString NahoruNaDilek = QStringLiteral("Nahoru na dílek");
    QString VedleDilku = QStringLiteral("Vedle dílku");
    QString VedlePlusX = QStringLiteral("Vedle dílku +x");
    QString VedleMinusX = QStringLiteral("Vedle dílku -x");
    QString VedlePlusZ = QStringLiteral("Vedle dílku +z");
    QString VedleMinusZ = QStringLiteral("Vedle dílku -z");
    QString Zarovnat = QStringLiteral("Zarovnat");
    // %1 the axis letter.
    QString ZarovnatMin = QStringLiteral("Začátky na %1");
    QString ZarovnatStred = QStringLiteral("Středy na %1");
    QString ZarovnatMax = QStringLiteral("Konce na %1");
    QString Rozmistit = QStringLiteral("Rozmístit rovnoměrně");
    // %1 the axis letter.
    QString RozmistitPodel = QStringLiteral("Podél %1");
    QString VybratPrekryvajici = QStringLiteral("Vybrat překrývající se"); // in "Úpravy"

    QString HeldAtEdge =
        QStringLiteral("Některé dílky by vyšly mimo rozsah -20.0 až 20.0; zůstaly na jeho okraji.");
    QString NeedsReference = QStringLiteral(
        "Vyberte ještě další dílky: umístí se k aktuálnímu dílku (naposledy klepnutému).");
    QString NeedsThree = QStringLiteral("Rovnoměrně lze rozmístit nejméně tři vybrané dílky.");
    // %1 the number of pairs.
    QString OverlapPairs = QStringLiteral("Překrývající se dvojice dílků: %1");
    QString NoOverlaps = QStringLiteral("Žádné dílky se nepřekrývají.");
    // The view's status bar while a piece is dragged: %1 the piece's number, %2 its position.
    QString DragPosition = QStringLiteral("Dílek %1 na %2");
    // %1 the numbers of the pieces it touches.
    QString DragTouches = QStringLiteral("dotýká se dílků %1");
    QString DragOnFloor = QStringLiteral("stojí na podlaze");
    // While a size handle is dragged: %1 the piece's number, %2 its size.
    QString DragSize = QStringLiteral("Dílek %1 má velikost %2");
};

// Captions and hints of the palette bar and its commands.
struct PaletteTexts {
    QString Paleta = QStringLiteral("Paleta tvarů a barev"); // the bar, shown from "Zobrazit"
    QString PridatPodlePalety = QStringLiteral("Přidat podle palety"); // in "Dílek modulino"
    // %1 the shape's name.
    QString ShapeHint = QStringLiteral("%1: klepnutím dostanou tento tvar vybrané dílky");
    // %1 the colour's red, green and blue fractions.
    QString ColourHint = QStringLiteral("Barva %1: klepnutím ji dostanou vybrané dílky");
    QString OtherColour = QStringLiteral("Jiná barva…");
    QString Klavesy = QStringLiteral("Klávesy"); // the menu item that lists the keys below
    QString KeysTitle = QStringLiteral("Klávesy pro umisťování, zarovnání a paletu:");
    bool operator==(const PaletteTexts&) const = default;
};

// Hiding pieces in the view: the commands of "Zobrazit" and the table's mark.
struct HidingTexts {
    QString Skryt = QStringLiteral("Skrýt vybrané dílky");
    QString ZobrazitVse = QStringLiteral("Zobrazit všechny dílky");
    QString Izolovat = QStringLiteral("Zobrazit jen vybrané dílky");
    bool operator==(const HidingTexts&) const = default;
};

// Drawing new pieces, in the editor's menu and status line and in the view's tool bar and status
// bar.
struct DrawingTexts {
    QString Kreslit = QStringLiteral("Kreslit dílky");
    QString DrawingOn =
        QStringLiteral("Kreslení dílků: táhněte po podlaze nebo po ploše dílku, šipky posouvají "
                       "roh obrysu, Enter dílek udělá, Esc kreslení ukončí.");
    QString DrawingOff = QStringLiteral("Kreslení dílků skončilo.");
    bool operator==(const DrawingTexts&) const = default;
};

// The texts of the viewer's window, modulino-view.
struct ViewerTexts {
    QString SavePicture = QStringLiteral("Uložit obrázek…");  // the view's menu and dialog
    QString PictureSize = QStringLiteral("Velikost obrázku"); // the dialog after the file's
    QString PictureWidth = QStringLiteral("Šířka v pixelech:");
    QString PictureHeight = QStringLiteral("Výška v pixelech:");
    QString ViewpointLabel = QStringLiteral("Pohled:"); // before the list of viewpoints
    QString ViewpointsBar = QStringLiteral("Pohledy");  // the tool bar's name
    // The view's own camera, first in the list: the whole scene from the front right, above.
    QString HomeViewpoint = QStringLiteral("Celkový pohled");
    // The viewpoints of the built-in libraries, by the description the file gives them.
    QString Pohled = QStringLiteral("Pohled");
    QString Dozadu = QStringLiteral("Dozadu");
    QString Zprava = QStringLiteral("Zprava");
    QString Shora = QStringLiteral("Shora");
    QString Zdaleka = QStringLiteral("Zdaleka");
    QString ZpravaZdaleka = QStringLiteral("Zprava zdaleka");
    QString ShoraZdaleka = QStringLiteral("Shora zdaleka");
    QString SelectedControlsOnly = QStringLiteral("Ovladače jen u vybraných dílků");
    // %1 the number of pieces in the file.
    QString Loading = QStringLiteral("Načítám scénu: dílků %1…");
    // %1 the pieces made so far, %2 all of them.
    QString LoadingProgress = QStringLiteral("Načítám scénu: dílků %1 z %2…");
    QString NotLoaded = QStringLiteral("X_ITE tuto scénu nenačetl:"); // X_ITE's reason below
    QString Unreadable = QStringLiteral("Soubor nelze přečíst:");     // the file and why below
    QString NotAFile = QStringLiteral("není to soubor");
    QString OtherUsersFile = QStringLiteral("soubor patří jinému uživateli");
    QString PageNotLoaded = QStringLiteral("Stránku s prohlížečem X_ITE se nepodařilo načíst.");
    QString SceneHung =
        QStringLiteral("Scénu nelze zobrazit: stránka s ní přestala odpovídat (skript, který "
                       "neskončí, nebo příliš velká geometrie), a byla ukončena.");
    QString SceneCrashed =
        QStringLiteral("Scénu nelze zobrazit: stránka s ní skončila (nejspíš jí došla paměť).");
    // Why a file is not shown, after its name.
    QString SpecialFile = QStringLiteral("je to roura (FIFO), zařízení nebo soket, ne soubor");
    QString TooBig = QStringLiteral("soubor je větší než %1 MiB, které smí mít"); // %1 the limit
    QString OutsideFolder = QStringLiteral("cesta vede odkazem nebo ven ze složky scény");
    // Which limit ended a scene's page; %1 the limit in MB, or in seconds.
    QString PageMemory = QStringLiteral(
        "Scénu nelze zobrazit: stránka s ní zabrala víc než %1 MB paměti, a byla ukončena.");
    QString ViewerMemory = QStringLiteral("Scénu nelze zobrazit: prohlížeči kvůli ní přibylo víc "
                                          "než %1 MB paměti (textury), a stránka byla ukončena.");
    QString NoFrames = QStringLiteral(
        "Scénu nelze zobrazit: stránka s ní %1 s nenakreslila jediný snímek, a byla ukončena.");
    QString NoNetworkWall =
        QStringLiteral("Systém nedovolil odříznout prohlížeč od sítě: scény se ukazují bez "
                       "skriptů, dílky jen jako kvádry.");
    // %1 the folders where it was looked for.
    QString XiteMissing = QStringLiteral(
        "Prohlížeč X_ITE chybí: x_ite.js není v %1. Nainstalujte jej příkazem "
        "scripts/install-deps (npm ci v kořeni zdrojů) a program znovu sestavte, nebo jej "
        "nainstalujte přes cmake --install.");

    // The name to show for a viewpoint of the file: the built-in ones in this language, any
    // other as the file gives it.
    QString viewpointName(const QString& description) const;
    bool operator==(const ViewerTexts&) const = default;
};

// What a screen reader hears: the controls' accessible names and descriptions, the results the
// window announces, the colour names, and the scene's description. %1, %2… are filled in.
struct SpokenTexts {
    QString Shape1 = QStringLiteral("barva dílku");
    QString Shape2 = QStringLiteral("barva pozadí");
    QString Tvar = QStringLiteral("tvar");
    QString SGDilky = QStringLiteral("dílky");
    QString BitBtn1 = QStringLiteral("zavřít nápovědu");
    QString Image1 = QStringLiteral("přední roh, klepnutím zadní");
    QString Image2 = QStringLiteral("zadní roh, klepnutím přední");
    QString Image3 = QStringLiteral("poloha os");
    QString poloha = QStringLiteral("polohy os");
    QString PictureHint = QStringLiteral("Klepnutím nebo mezerníkem změníte.");
    // %1 the arrows' column (rx, x…).
    QString ArrowUp = QStringLiteral("%1 nahoru");
    QString ArrowDown = QStringLiteral("%1 dolů");
    QString Announcer = QStringLiteral("oznámení");
    // A cell: %1 the column's header, %2 the cell's text.
    QString Cell = QStringLiteral("%1 %2");
    // Named colours, "name #RRGGBB" separated by ";"; a colour is called by the nearest. The kit's
    // palette first, each colour of it by its own name; a name may stand for several colours.
    QString ColourNames = QStringLiteral(
        "bílá #FFFFFF; černá #000000; červená #CC0000; žlutá #FFCC00; modrá #0066CC; "
        "zelená #009933; oranžová #FF8000; hnědá #804D1A; šedá #999999; fialová #9933CC; "
        "světle šedá #CCCCCC; tmavě šedá #555555; tmavě červená #800000; růžová #FF99CC; "
        "purpurová #CC0099; žlutá #FFEE00; světle žlutá #FFFF99; béžová #D2BE96; "
        "světle hnědá #B5835A; tmavě hnědá #4D2B12; olivová #808000; světle zelená #80D980; "
        "tmavě zelená #006633; tyrkysová #00CCCC; modrozelená #008080; modrá #1A3DFF; "
        "světle modrá #80BFFF; světle modrá #C2D1FF; tmavě modrá #002B80; "
        "světle fialová #CCA3FF");
    // %1 the colour's name, %2 its #RRGGBB.
    QString ColourWords = QStringLiteral("%1 %2");
    // The menus of the four options.
    QString BarvaDilku = QStringLiteral("Barva dílku…");
    QString BarvaPozadi = QStringLiteral("Barva pozadí…");
    QString Soustava = QStringLiteral("Soustava souřadnic");
    QString PredniRoh = QStringLiteral("Přední roh");
    QString ZadniRoh = QStringLiteral("Zadní roh");
    // %1 the convention: xyz, xzy or yzx.
    QString Osy = QStringLiteral("Osy %1");
    QString PopisSceny = QStringLiteral("Popis scény");
    // Announcements. %1 the piece's row number.
    QString Piece = QStringLiteral("Dílek %1");
    // %1 the piece, %2 shape, %3 sizes, %4 position, %5 colour.
    QString PieceAll = QStringLiteral("%1: %2, rozměry %3, poloha %4, %5");
    // %1 the position's x, %2 y, %3 z.
    QString Position = QStringLiteral("x %1 y %2 z %3");
    QString Sizes = QStringLiteral("%1 × %2 × %3");
    QString Added = QStringLiteral("Přidán %1");
    // %1 how many.
    QString AddedMany = QStringLiteral("Přidáno dílků: %1");
    QString Deleted = QStringLiteral("Smazáno dílků: %1");
    QString NowCurrent = QStringLiteral("aktuální %1");
    QString NoPieces = QStringLiteral("Scéna je prázdná");
    // %1 the piece, %2 what it stands on, %3 its position.
    QString Moved = QStringLiteral("%1 %2, %3");
    QString StandsOn = QStringLiteral("stojí na dílku %1");
    QString StandsOnFloor = QStringLiteral("stojí na podlaze");
    QString Floating = QStringLiteral("visí ve vzduchu");
    QString BelowFloor = QStringLiteral("je pod podlahou");
    // %1 the piece, %2 its sizes.
    QString Resized = QStringLiteral("%1 rozměry %2");
    QString Reshaped = QStringLiteral("%1 tvar %2");
    QString Recoloured = QStringLiteral("%1 barva %2");
    QString Controls = QStringLiteral("%1 ovladače %2");
    QString Background = QStringLiteral("Barva pozadí %1");
    QString Corner = QStringLiteral("Umisťujete %1");
    QString AxesNow = QStringLiteral("Osy %1");
    QString FrontCorner = QStringLiteral("přední roh");
    QString BackCorner = QStringLiteral("zadní roh");
    // %1 what the step did.
    QString Undone = QStringLiteral("Zpět: %1");
    QString Redone = QStringLiteral("Znovu: %1");
    QString NothingChanged = QStringLiteral("beze změny");
    // %1 the file.
    QString Saved = QStringLiteral("Uloženo do %1");
    QString Opened = QStringLiteral("Načteno %1, dílků %2");
    QString Selected = QStringLiteral("Vybráno dílků: %1");
    QString Warning = QStringLiteral("Upozornění: %1");
    // The scene's description: %1 the piece, %2 shape, %3 sizes, %4 colour, %5 position, %6 how
    // it stands and what it touches.
    QString DescribedPiece = QStringLiteral("%1: %2 %3, %4, %5, %6.");
    // %1 the side (+x…), %2 the pieces.
    QString Touches = QStringLiteral("dotýká se na straně %1 dílku %2");
    QString GoesInto = QStringLiteral("zasahuje do dílku %1");
    QString TwinOf = QStringLiteral("stojí na stejném místě jako dílek %1");
    QString Unreadable = QStringLiteral("hodnoty nelze přečíst");
    // %1 the number of pieces, %2 the background colour.
    QString DescribedScene = QStringLiteral("Dílků: %1, pozadí %2.");
    QString TvarDilku = QStringLiteral("Tvar dílku"); // the menu item that goes to the shape list
    // Each cell of a piece hidden in the view; %1 the cell as said otherwise.
    QString HiddenCell = QStringLiteral("%1, skrytý");
    // Numbers as a voice reads them: the decimal separator, and the signs as words (%1 the rest).
    QString DecimalSeparator = QStringLiteral(",");
    QString Minus = QStringLiteral("minus %1");
    QString Plus = QStringLiteral("plus %1");
    // The first cell of the current row: %1 the row, %2 the rows, %3 the cell.
    QString RowCell = QStringLiteral("řádek %1 z %2, %3");
    // A value the table does not take: %1 the text typed, %2 why.
    QString Refused = QStringLiteral("Hodnotu %1 nelze zadat: %2");
    // %1 the column (rx, x…), %2 and %3 the range's ends.
    QString OutOfRange = QStringLiteral("%1 musí být od %2 do %3");
    QString NotANumber = QStringLiteral("není to číslo, %1 musí být od %2 do %3");
    QString MoreDecimals = QStringLiteral("má víc než dvě desetinná místa");
    // A colour typed that is neither a named colour nor #RRGGBB; %1 the text.
    QString ColourRefused =
        QStringLiteral("Barvu %1 neznám: napište název barvy, třeba červená, nebo #RRGGBB");
    // What hiding did; %1 the pieces' rows.
    QString HiddenNow = QStringLiteral("Skryté dílky: %1");
    QString AllShown = QStringLiteral("Zobrazeny všechny dílky");
    QString OnlyShown = QStringLiteral("Zobrazeny jen dílky: %1");
    // The menus of the palette's colours (Ctrl+1 … Ctrl+0) and shapes (Alt+1 … Alt+7).
    QString PaletteColours = QStringLiteral("Barva z palety");
    QString PaletteShapes = QStringLiteral("Tvar z palety");
    // The "?" that gives up the file's own library for the built-in one.
    QString lbBod = QStringLiteral("vlastní knihovna souboru, klepnutím vestavěná");
    bool operator==(const SpokenTexts&) const = default;
};

// What "modulino-scene edit" says when a command cannot run; %1 the command.
struct EditTexts {
    QString UnknownCommand = QStringLiteral(
        "příkaz %1 neznám, příkazy jsou add, shape, size, move, colour, delete, drop, on, beside "
        "a align");
    // %2 the shape asked for, %3 the shapes.
    QString NoShape = QStringLiteral("%1: tvar %2 neznám, tvary jsou %3");
    QString WrongArguments =
        QStringLiteral("%1: jiné argumenty, než příkaz bere; viz modulino-scene edit --help");
    // %2 the row asked for, %3 the last piece row.
    QString NoRow = QStringLiteral("%1: dílek %2 není, dílky jsou 1 až %3");
    QString NoRows = QStringLiteral("%1: dílek %2 není, scéna je prázdná");
    QString TwoRows = QStringLiteral("%1: potřebuje dva různé dílky z 1 až %2");
    QString Side = QStringLiteral("beside: strana je +x, -x, +z nebo -z");
    QString AlignWords = QStringLiteral("align: osa je x, y nebo z, okraj min, centre nebo max");
    // %1 the command's number, %2 why it could not run.
    QString Failed = QStringLiteral("příkaz %1: %2. Nic nebylo zapsáno.");
    bool operator==(const EditTexts&) const = default;
};

// Every message and shape name the program shows; the language file replaces them.
struct TextTables {
    std::array<QString, 12> MessageTexts;
    // 0-5 shape warnings, 6 their common first line from the language file, 7-13 shape names.
    std::array<QString, 14> ShapeTexts;
    QString YesText;
    QString NoText;
    Notices notices;
    PlacingTexts placing;
    ViewerTexts viewer;
    PaletteTexts palette;
    HidingTexts hiding;
    BuildingTexts building;
    SpokenTexts spoken;
    FileTexts files;
    StandingTexts standing;
    DrawingTexts drawing;
    EditTexts edit;
    // The language of Qt's own dialogs and buttons, as a locale name: "cs" loads Qt's Czech
    // translations, a language without them (English) leaves Qt's own texts.
    QString QtLanguage = QStringLiteral("cs");

    static TextTables builtIn();

    // The display names of the seven shapes, ShapeTexts 7 to 13.
    QStringView shapeName(int k) const { return ShapeTexts[7 + k]; }
};

// Captions of the main window's controls and menu items, by control name. The language file
// replaces each of them; the shape list's items live with the shape list.
struct Captions {
    QString Modulino = QStringLiteral("Modulino");
    QString bezvoleb = QStringLiteral("Skrýt pokročilé volby");
    QString CBovl = QStringLiteral("Ovladače");
    QString CBSkryt = QStringLiteral("Skrýt ovladače");
    QString Del = QStringLiteral("Odstranit vybraný dílek ");
    QString Dlekmodulino1 = QStringLiteral("Dílek modulino");
    QString Konec1 = QStringLiteral("Konec");
    QString Label1 = QStringLiteral("Upravujete soubor:");
    QString Label10 = QStringLiteral(
        "Umisťujete levý přední/zadní (podle volby) dolní roh dílku (šedá kulička).");
    QString Label11 =
        QStringLiteral("Pomocí šipek můžete připravenými dílky posouvat v příslušných směrech.");
    QString Label12 =
        QStringLiteral("Pohybem myši nad dílkem (se stisknutým levým tlačítkem) dílek otočíte.");
    QString Label13 =
        QStringLiteral("Kliknutím na šedou kuličku otočíte dílek zpět do základní polohy.");
    QString Label14 = QStringLiteral(" poloha os ");
    QString Label24 = QStringLiteral("Soustavu souřadnic můžete kliknutím na obrázek změnit.");
    QString Label3 = QStringLiteral("Soustava souřadnic:");
    QString Label4 = QStringLiteral("BARVA POZADÍ");
    QString Label5 = QStringLiteral("POLOHA");
    QString Label6 = QStringLiteral("ROZMĚRY");
    QString Label7 = QStringLiteral("Směry os zobrazíte tlačítkem Volby soustavy souřadnic.");
    QString Label8 = QStringLiteral("Nápověda");
    QString Label9 = QStringLiteral("Ovládání modelu v zobrazené scéně:");
    QString Nahled = QStringLiteral("Náhled scény");
    QString Nast1 = QStringLiteral("Načíst");
    QString Nov1 = QStringLiteral("Nová");
    QString Npovda1 = QStringLiteral("Nápověda");
    QString Pidat1 = QStringLiteral("Přidat");
    QString Preview1 = QStringLiteral("Náhled");
    QString Pridej = QStringLiteral("Přidat dílek modulino");
    QString Scna1 = QStringLiteral("Scéna");
    QString Smazat1 = QStringLiteral("Smazat");
    QString Uloit1 = QStringLiteral("Uložit");
    QString Uloitjako1 = QStringLiteral("Uložit jako...");
    QString volby = QStringLiteral("Volby soustavy souřadnic");
    QString Zobrazit1 = QStringLiteral("Zobrazit");
    QString Zobrazituloenou1 = QStringLiteral("Zobrazit uloženou");
    QString Upravy1 = QStringLiteral("Úpravy");
    QString Zpet1 = QStringLiteral("Zpět");
    QString Znovu1 = QStringLiteral("Znovu");
    QString Duplikovat1 = QStringLiteral("Duplikovat");
    QString NahledSleduje1 = QStringLiteral("Náhled sleduje úpravy");
    QString UkazatDilek1 = QStringLiteral("Ukázat dílek");
    QString Vyjmout1 = QStringLiteral("Vyjmout");
    QString Kopirovat1 = QStringLiteral("Kopírovat");
    QString Vlozit1 = QStringLiteral("Vložit");
    QString VybratVse1 = QStringLiteral("Vybrat vše");
    QString VybratTvar1 = QStringLiteral("Vybrat stejný tvar");
    QString VybratBarvu1 = QStringLiteral("Vybrat stejnou barvu");
    QString Pole1 = QStringLiteral("Pole…");
    QString Pripojit1 = QStringLiteral("Připojit…");
    QString SeznamDilku1 = QStringLiteral("Seznam dílků…");
    QString NavodKeStavbe1 = QStringLiteral("Návod ke stavbě…");
    QString Exportovat1 = QStringLiteral("Exportovat…");
    bool operator==(const Captions&) const = default;
};

// The seven items of the shape list in their built-in form.
QStringList builtInShapeItems();

} // namespace modulino
