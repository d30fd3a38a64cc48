/*
 * Replaces the editor's built-in interface texts with the lines of a language file, one text per
 * line in a fixed order. The bytes are cut at Ctrl+Z, decoded as UTF-8 or else Windows-1250, and
 * split into lines. lineTargets lays out, for the given state, a table of pointers in file order,
 * and TranslateText writes each line through its pointer. The first LineCount lines always
 * overwrite their texts, and later ones do so only when present and not empty. Translate reads
 * from disk, while ReadTextTables and ReadViewerTexts translate a throwaway state and return only
 * its texts.
 */
#include "app/Translate.h"

#include "base/PrivateFile.h"
#include "scene/EditorState.h"
#include "vrml/TextLines.h"

#include <QFileInfo>
#include <QStringDecoder>
#include <array>

namespace modulino {

namespace {

// These are the required lines: each of the first 72 targets gets whatever the file has on that
// line, so a file of 40 lines leaves targets 41 to 72 empty rather than built-in, because
// lines.value gives an empty string past the end of the list.
constexpr int LineCount = 72;
// Lines after those: a file without them, or with them empty, keeps their built-in texts.
constexpr int OptionalLineCount = 305;
// Only the bytes before the first such byte are read; anything after it, even whole lines, is
// ignored as if the file ended there.
constexpr char EndOfFile = 26; // Ctrl+Z

// A file that is valid UTF-8 is read as UTF-8 (a byte-order mark at its start dropped); anything
// else is taken as Windows-1250, the code page of the built-in texts.
QString decodeLanguageText(QByteArrayView bytes) {
    // Stateless makes each decode call independent, and hasError reports whether this call met any
    // invalid UTF-8 sequence; a single bad byte anywhere sends the whole file to decode1250, so
    // one file never mixes the two encodings.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? decode1250(bytes) : text;
}

// The file's lines: LF or CR LF ends a line, a lone CR is dropped, Ctrl+Z ends the file.
QStringList languageLines(QByteArrayView bytes) {
    // The cut is made on raw bytes before decoding, which works for both encodings, since byte 26
    // is only that control character in either of them.
    if (const qsizetype end = bytes.indexOf(EndOfFile); end >= 0)
        bytes.truncate(end);
    // Splitting on LF alone and then removing every CR gives the rule above: "a\r\nb" becomes "a"
    // and "b", and "a\rb" becomes "ab". A file ending with a line break yields one last empty
    // line, which sets the same empty value a missing line would or, past the required lines,
    // changes nothing.
    QStringList lines = decodeLanguageText(bytes).split(QLatin1Char('\n'));
    for (QString& line : lines)
        line.remove(QLatin1Char('\r'));
    return lines;
}

// What each line of the file replaces, in file order; line 27 replaces nothing. Lines 13 to 18
// are the warnings' second lines, completed once the whole file is read.
std::array<QString*, LineCount + OptionalLineCount> lineTargets(EditorState& s) {
    // The table is rebuilt from the given state on every call, so its pointers refer to that
    // state's own members, and index i holds the target of file line i + 1. The layout is fixed by
    // position alone, so inserting or removing an entry moves every later file line onto a
    // different text. An entry too many does not compile, while one too few leaves the last lines
    // with null targets that TranslateText skips.
    auto& m = s.texts.MessageTexts;
    auto& st = s.texts.ShapeTexts;
    Notices& n = s.texts.notices;
    Captions& c = s.captions;
    PlacingTexts& p = s.texts.placing;
    ViewerTexts& v = s.texts.viewer;
    PaletteTexts& pa = s.texts.palette;
    HidingTexts& h = s.texts.hiding;
    DrawingTexts& d = s.texts.drawing;
    BuildingTexts& b = s.texts.building;
    SpokenTexts& sp = s.texts.spoken;
    FileTexts& f = s.texts.files;
    StandingTexts& st2 = s.texts.standing;
    EditTexts& e = s.texts.edit;
    s.Tvar.items.resize(7);
    // The non-const operator[] used below detaches a shared list first, so the pointers land in
    // this state's own copy and not in storage shared with another list.
    QStringList& items = s.Tvar.items;
    // clang-format off
    return {
        &m[0], &m[1], &m[2], &m[3], &m[4], &m[5],                   // lines 1-6
        &m[6], &m[7], &m[8], &m[9], &m[10], &m[11],                 // lines 7-12
        &st[0], &st[1], &st[2], &st[3], &st[4], &st[5],             // lines 13-18
        &st[6],                                                     // line 19
        &st[7], &st[8], &st[9], &st[10], &st[11], &st[12], &st[13], // lines 20-26
        nullptr,                                                    // line 27
        &s.texts.YesText,                                           // line 28
        &s.texts.NoText,                                            // line 29
        &c.Modulino,                                                // line 30
        &c.bezvoleb,                                                // line 31
        &c.CBovl,                                                   // line 32
        &c.CBSkryt,                                                 // line 33
        &c.Del,                                                     // line 34
        &c.Dlekmodulino1,                                           // line 35
        &s.jmeno,                                                   // line 36
        &c.Konec1,                                                  // line 37
        &c.Label1,                                                  // line 38
        &c.Label10,                                                 // line 39
        &c.Label11,                                                 // line 40
        &c.Label12,                                                 // line 41
        &c.Label13,                                                 // line 42
        &c.Label14,                                                 // line 43
        &c.Label24,                                                 // line 44
        &c.Label3,                                                  // line 45
        &c.Label4,                                                  // line 46
        &c.Label5,                                                  // line 47
        &c.Label6,                                                  // line 48
        &c.Label7,                                                  // line 49
        &c.Label8,                                                  // line 50
        &c.Label9,                                                  // line 51
        &c.Nahled,                                                  // line 52
        &c.Nast1,                                                   // line 53
        &c.Nov1,                                                    // line 54
        &c.Npovda1,                                                 // line 55
        &c.Pidat1,                                                  // line 56
        &c.Preview1,                                                // line 57
        &c.Pridej,                                                  // line 58
        &c.Scna1,                                                   // line 59
        &c.Smazat1,                                                 // line 60
        &items[0],                                                  // line 61, also the shown text
        &items[1], &items[2], &items[3], &items[4], &items[5], &items[6], // lines 62-67
        &c.Uloit1,                                                  // line 68
        &c.Uloitjako1,                                              // line 69
        &c.volby,                                                   // line 70
        &c.Zobrazit1,                                               // line 71
        &c.Zobrazituloenou1,                                        // line 72
        &c.Upravy1,                                                 // line 73
        &c.Zpet1,                                                   // line 74
        &c.Znovu1,                                                  // line 75
        &c.Duplikovat1,                                             // line 76
        &n.RecoveryOffer, &n.ChangedOnDisk, &n.ReloadChanged,       // lines 77-79
        &n.ReloadLosing, &n.OpenElsewhere,                          // lines 80-81
        &c.NahledSleduje1, &c.UkazatDilek1,                         // lines 82-83
        &c.Vyjmout1, &c.Kopirovat1, &c.Vlozit1, &c.VybratVse1,      // lines 84-87
        &c.VybratTvar1, &c.VybratBarvu1, &c.Pole1, &c.Pripojit1,    // lines 88-91
        &n.NothingPasted, &n.ArrayTitle, &n.ArrayCount,             // lines 92-94
        &n.ArrayOffset, &n.ArrayClamped,                            // lines 95-96
        &c.Exportovat1, &n.Exporting, &n.ExportFailed,              // lines 97-99
        &n.ForeignLink,                                             // line 100
        &n.TooManyDecimals,                                         // line 101
        &s.texts.QtLanguage,                                        // line 102
        &n.RecoveryNotWritten, &n.Pasting, &n.PiecesAppended,       // lines 103-105
        &n.ArrayUnreadable,                                         // line 106
        &p.Umistit, &p.Polozit, &p.NahoruNaDilek, &p.VedleDilku,    // lines 107-110
        &p.VedlePlusX, &p.VedleMinusX, &p.VedlePlusZ,               // lines 111-113
        &p.VedleMinusZ, &p.Zarovnat, &p.ZarovnatMin,                // lines 114-116
        &p.ZarovnatStred, &p.ZarovnatMax, &p.Rozmistit,             // lines 117-119
        &p.RozmistitPodel, &p.VybratPrekryvajici, &p.HeldAtEdge,    // lines 120-122
        &p.NeedsReference, &p.NeedsThree, &p.OverlapPairs,          // lines 123-125
        &p.NoOverlaps, &c.SeznamDilku1, &n.PartsListTitle,          // lines 126-128
        &n.PartsCount, &n.PartsTotal, &n.PartsSaveCsv,              // lines 129-131
        &n.PartsSaveHtml,                                           // line 132
        &p.DragPosition, &p.DragTouches, &p.DragOnFloor,            // lines 133-135
        &v.ViewpointLabel, &v.ViewpointsBar, &v.HomeViewpoint,      // lines 136-138
        &v.Pohled, &v.Dozadu, &v.Zprava, &v.Shora,                  // lines 139-142
        &v.Zdaleka, &v.ZpravaZdaleka, &v.ShoraZdaleka,              // lines 143-145
        &v.SelectedControlsOnly,                                    // line 146
        &v.Loading, &v.LoadingProgress, &v.NotLoaded,               // lines 147-149
        &v.Unreadable, &v.NotAFile, &v.OtherUsersFile,              // lines 150-152
        &v.PageNotLoaded, &v.SceneHung, &v.SceneCrashed,            // lines 153-155
        &v.XiteMissing,                                             // line 156
        &c.NavodKeStavbe1, &n.InstructionsTitle,                    // lines 157-158
        &n.InstructionsPieces, &n.InstructionsStep,                 // lines 159-160
        &n.InstructionsStepPieces, &n.InstructionsSave,             // lines 161-162
        &n.InstructionsLayers, &n.InstructionsInOrder,              // lines 163-164
        &n.InstructionsProgress, &n.InstructionsFailed,             // lines 165-166
        &v.SavePicture,                                             // line 167
        &v.PictureSize, &v.PictureWidth, &v.PictureHeight,          // lines 168-170
        &pa.Paleta, &pa.PridatPodlePalety, &pa.ShapeHint,           // lines 171-173
        &pa.ColourHint, &pa.OtherColour, &pa.Klavesy, &pa.KeysTitle, // lines 174-177
        &b.FaultsTitle, &b.Floating, &b.BelowFloor,                 // lines 178-180
        &b.Overlapping, &b.Twins, &b.RestsOnLater,                  // lines 181-183
        &b.GoOn, &b.EmptyScene, &b.TargetUnwritable,                // lines 184-186
        &b.PageNumber, &b.StepContinued, &b.NewParts,               // lines 187-189
        &b.CoverPicture, &b.StepPicture, &b.CloseUp,                // lines 190-192
        &b.PartPicture,                                             // line 193
        &sp.Shape1,                                                 // line 194
        &sp.Shape2,                                                 // line 195
        &sp.Tvar,                                                   // line 196
        &sp.SGDilky,                                                // line 197
        &sp.BitBtn1,                                                // line 198
        &sp.Image1,                                                 // line 199
        &sp.Image2,                                                 // line 200
        &sp.Image3,                                                 // line 201
        &sp.poloha,                                                 // line 202
        &sp.PictureHint,                                            // line 203
        &sp.ArrowUp,                                                // line 204
        &sp.ArrowDown,                                              // line 205
        &sp.Announcer,                                              // line 206
        &sp.Cell,                                                   // line 207
        &sp.ColourNames,                                            // line 208
        &sp.ColourWords,                                            // line 209
        &sp.BarvaDilku,                                             // line 210
        &sp.BarvaPozadi,                                            // line 211
        &sp.Soustava,                                               // line 212
        &sp.PredniRoh,                                              // line 213
        &sp.ZadniRoh,                                               // line 214
        &sp.Osy,                                                    // line 215
        &sp.PopisSceny,                                             // line 216
        &sp.Piece,                                                  // line 217
        &sp.PieceAll,                                               // line 218
        &sp.Position,                                               // line 219
        &sp.Sizes,                                                  // line 220
        &sp.Added,                                                  // line 221
        &sp.AddedMany,                                              // line 222
        &sp.Deleted,                                                // line 223
        &sp.NowCurrent,                                             // line 224
        &sp.NoPieces,                                               // line 225
        &sp.Moved,                                                  // line 226
        &sp.StandsOn,                                               // line 227
        &sp.StandsOnFloor,                                          // line 228
        &sp.Floating,                                               // line 229
        &sp.BelowFloor,                                             // line 230
        &sp.Resized,                                                // line 231
        &sp.Reshaped,                                               // line 232
        &sp.Recoloured,                                             // line 233
        &sp.Controls,                                               // line 234
        &sp.Background,                                             // line 235
        &sp.Corner,                                                 // line 236
        &sp.AxesNow,                                                // line 237
        &sp.FrontCorner,                                            // line 238
        &sp.BackCorner,                                             // line 239
        &sp.Undone,                                                 // line 240
        &sp.Redone,                                                 // line 241
        &sp.NothingChanged,                                         // line 242
        &sp.Saved,                                                  // line 243
        &sp.Opened,                                                 // line 244
        &sp.Selected,                                               // line 245
        &sp.Warning,                                                // line 246
        &sp.DescribedPiece,                                         // line 247
        &sp.Touches,                                                // line 248
        &sp.GoesInto,                                               // line 249
        &sp.TwinOf,                                                 // line 250
        &sp.Unreadable,                                             // line 251
        &sp.DescribedScene,                                         // line 252
        &sp.TvarDilku,                                              // line 253
        &n.FileGone,                                                // line 254
        &f.CannotOpen, &f.CannotRead, &f.CannotWrite, &f.CannotCreate, // lines 255-258
        &f.IsFolder, &f.IsFifo, &f.IsDevice, &f.IsSocket,           // lines 259-262
        &f.NotRegular, &f.TooLarge, &f.NobodyReads,                 // lines 263-265
        &f.ForeignLink, &f.NoRoomOrFolder,                          // lines 266-267
        &f.NoSpace, &f.QuotaExceeded, &f.ReadOnly,                  // lines 268-270
        &f.AccessDenied, &f.NotPermitted, &f.NoSuchFile,            // lines 271-273
        &f.Exists, &f.NoSuchDevice, &f.IsADirectory,                // lines 274-276
        &f.NotADirectory, &f.TooManyLinks, &f.InputOutput,          // lines 277-279
        &f.FileTooBig, &f.TextBusy, &f.NameTooLong, &f.Busy,        // lines 280-283
        &f.TooManyOpen, &f.OutOfMemory, &f.TimedOut,                // lines 284-286
        &v.SpecialFile, &v.TooBig, &v.OutsideFolder,                // lines 287-289
        &v.PageMemory, &v.ViewerMemory, &v.NoFrames,                // lines 290-292
        &v.NoNetworkWall, &n.SharedFileIgnored,                     // lines 293-294
        &h.Skryt, &h.ZobrazitVse, &h.Izolovat, &sp.HiddenCell,      // lines 295-298
        &p.DragSize,                                                // line 299
        &b.MarkFloating, &b.MarkBelowFloor, &b.MarkOverlapping,     // lines 300-302
        &b.MarkTwin, &b.MarkEarly,                                  // lines 303-304
        &b.TurnRight, &b.TurnHalf, &b.TurnLeft, &b.RulerNote,       // lines 305-308
        &b.FloatingOne, &b.BelowFloorOne, &b.OverlappingOne,        // lines 309-311
        &b.TwinsOne,                                                // line 312
        &n.ValuesChanged, &n.ValueChangedLine, &n.ColourShownClamped, // lines 313-315
        &n.ValuesChangedMore, &n.PasteRefused, &n.NameTooLong,      // lines 316-318
        &n.PasteFaults.Control, &n.PasteFaults.Tab,                 // lines 319-320
        &n.PasteFaults.ValueMissing, &n.PasteFaults.ShapeMissing,   // lines 321-322
        &n.PasteFaults.WordMissing, &n.PasteFaults.NotDecimal,      // lines 323-324
        &n.PasteFaults.NotControls, &n.PasteFaults.UnknownShape,    // lines 325-326
        &n.PasteFaults.WrongWord, &n.PasteFaults.AfterBrace,        // lines 327-328
        &st2.StojiTo, &st2.Hlidat, &st2.AllStand,                   // lines 329-331
        &st2.NothingUnder, &st2.OnPoint, &st2.OnPointFloor,         // lines 332-334
        &st2.OnEdge, &st2.OnEdgeFloor, &st2.Carried,                // lines 335-337
        &st2.TipsOver, &st2.TipsOverFloor, &st2.Slides,             // lines 338-340
        &st2.SlipsDown, &st2.Towards, &st2.OneFalls,                // lines 341-343
        &st2.ManyFall, &st2.And, &st2.StandsFirm,                   // lines 344-346
        &st2.FallingCell,                                           // line 347
        &sp.DecimalSeparator, &sp.Minus, &sp.Plus, &sp.RowCell,     // lines 348-351
        &sp.Refused, &sp.OutOfRange, &sp.NotANumber,                // lines 352-354
        &sp.MoreDecimals, &sp.ColourRefused, &sp.HiddenNow,         // lines 355-357
        &sp.AllShown, &sp.OnlyShown, &sp.PaletteColours,            // lines 358-360
        &sp.PaletteShapes, &sp.lbBod,                               // lines 361-362
        &e.UnknownCommand, &e.NoShape, &e.WrongArguments,           // lines 363-365
        &e.NoRow, &e.NoRows, &e.TwoRows, &e.Side, &e.AlignWords,    // lines 366-370
        &e.Failed,                                                  // line 371
        &st2.HoldUntil, &st2.GlueOne, &st2.GlueList,                // lines 372-374
        &d.Kreslit, &d.DrawingOn, &d.DrawingOff,                    // lines 375-377
    };
    // clang-format on
}

} // namespace

// The file is read with the size limit and with the shared-file notice in the texts current before
// translation. Any failure returns the reader's error text and leaves every text of the state as
// it was, since TranslateText is not reached; an empty result means the texts were replaced.
QString Translate(EditorState& s, const QString& fileName) {
    const FileRead read =
        readPrivateFile(fileName, TextFileSizeLimit, s.texts.notices.SharedFileIgnored);
    if (!read.ok())
        return read.error;
    TranslateText(s, read.bytes);
    return QString();
}

void TranslateText(EditorState& s, QByteArrayView bytes) {
    const QStringList lines = languageLines(bytes);
    // Lines and targets are both indexed from 0, so lines[i] always lands on targets[i]; writing
    // through a target changes the texts of s in place.
    const auto targets = lineTargets(s);
    for (int i = 0; i < LineCount; ++i)
        if (targets[i])
            *targets[i] = lines.value(i);
    // lines[i] is only reached after value(i) has shown the index exists and the line is not
    // empty.
    for (int i = LineCount; i < LineCount + OptionalLineCount; ++i)
        if (targets[i] && !lines.value(i).isEmpty())
            *targets[i] = lines[i];

    auto& shapeTexts = s.texts.ShapeTexts;
    for (int i = 0; i < 6; ++i)
        shapeTexts[i] = shapeTexts[6] + QStringLiteral("\r\n") + shapeTexts[i];
    s.Tvar.text = s.Tvar.items[0];
    // This runs for every successful translation, including the throwaway ones of ReadTextTables
    // and ReadViewerTexts, so those calls too change the file texts of the whole process.
    useFileTexts(s.texts.files); // every file failure of the process speaks this language
}

// Builds the texts for a caller that holds no editor state: a fresh EditorState is translated and
// only its texts are returned. The result of Translate is discarded, so the caller cannot tell a
// failed read from a folder without a language file.
TextTables ReadTextTables(const QString& folder) {
    const QString langFile = folder + QStringLiteral("/lang.txt");
    EditorState s;
    if (QFileInfo::exists(langFile))
        Translate(s, langFile); // a file that cannot be read leaves the built-in texts
    return s.texts;
}

// Works like ReadTextTables but returns only the viewer texts. Without a language file it returns
// a default-constructed ViewerTexts and builds no EditorState at all; with one, it translates a
// whole fresh state and keeps only its viewer part.
ViewerTexts ReadViewerTexts(const QString& folder) {
    const QString langFile = folder + QStringLiteral("/lang.txt");
    if (!QFileInfo::exists(langFile))
        return {};
    EditorState s;
    Translate(s, langFile); // a file that cannot be read leaves the built-in texts
    return s.texts.viewer;
}

} // namespace modulino
