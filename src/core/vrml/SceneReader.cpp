#include "vrml/SceneReader.h"

#include "base/Numbers.h"
#include "base/TextTables.h"
#include "vrml/AxisOrder.h"
#include "vrml/TextLines.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace modulino {

namespace {

constexpr bool isNumberChar(char c) {
    return c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9');
}

// Moves through one line as the piece-line scanner does. `pos` counts from 0; past the last
// character there is none, and every loop stops there.
class LineScanner {
public:
    explicit LineScanner(QByteArrayView line)
        : line(line) {}

    // Forward to the next number character, but never beyond the line's last character.
    void seek() {
        while (pos + 1 < line.size() && !isNumberChar(line[pos]))
            ++pos;
    }
    // The run of number characters that starts here (empty when none does).
    QByteArrayView take() {
        const qsizetype start = pos;
        while (pos < line.size() && isNumberChar(line[pos]))
            ++pos;
        return line.sliced(start, pos - start);
    }
    // Over spaces only: a tab ends a field.
    void skip() {
        while (pos < line.size() && line[pos] == ' ')
            ++pos;
    }
    void takeTriple(QByteArrayView& a, QByteArrayView& b, QByteArrayView& c) {
        a = take();
        skip();
        b = take();
        skip();
        c = take();
    }
    // Passes over the character right after the position without looking at it, then up to and
    // past the next double quote. False when the line ends before one.
    bool passOpeningQuote() {
        ++pos;
        while (pos < line.size() && line[pos] != '"')
            ++pos;
        if (pos >= line.size())
            return false;
        ++pos;
        return true;
    }
    // The shape name up to the closing quote, a quote behind a backslash included; the line's last
    // character never belongs to it.
    QByteArrayView name() {
        const qsizetype start = pos;
        while (pos + 1 < line.size() && line[pos] != '"')
            pos += line[pos] == '\\' && pos + 2 < line.size() ? 2 : 1;
        return line.sliced(start, pos - start);
    }

private:
    QByteArrayView line;
    qsizetype pos = 0;
};

void orDefault(QByteArrayView& field, QByteArrayView text) {
    if (field.isEmpty())
        field = text;
}

// A VRML string's text: a backslash stands for the character after it.
QByteArray unescaped(QByteArrayView name) {
    QByteArray text;
    text.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name[i] == '\\' && i + 1 < name.size())
            ++i;
        text += name[i];
    }
    return text;
}

// The keywords of the file's `tvar` field, in the order of ShapeTexts 7..13.
constexpr const char* ShapeKeywords[] = {"krychle", "kvadr",  "valec", "kuzel",
                                         "koule",   "jehlan", "hranol"};

// Remembers the values made from recently seen keys, one slot per hash value, the newest key
// winning its slot. Equal texts that follow each other in a file thus share one value, while the
// memory stays fixed however large the file.
template <typename Key, typename Value> class RecentValues {
public:
    template <typename Make> const Value& get(Key key, Make make) {
        Slot& slot = entries[hashOf(key) % entries.size()];
        if (!slot.filled || slot.key != key) {
            slot.value = make(key);
            slot.key = key;
            slot.filled = true;
        }
        return slot.value;
    }

private:
    static std::size_t hashOf(QByteArrayView bytes) {
        std::size_t h = 14695981039346656037u; // FNV-1a: cheap for the short texts of a scene
        for (char c : bytes)
            h = (h ^ static_cast<unsigned char>(c)) * 1099511628211u;
        return h;
    }
    static std::size_t hashOf(Colour colour) { return colour * 2654435761u; }

    struct Slot {
        Key key{};
        Value value{};
        bool filled = false;
    };
    std::vector<Slot> entries = std::vector<Slot>(1024);
};

// A `povrch` field's text as a cell holds it, and the colour byte it gives (nothing when it is not
// a number).
struct Fraction {
    QString text;
    std::optional<int> channel;
    bool outside = false; // of 0 to 1: the channel holds the nearer end
};

// The cell texts of one read. Keys are views into the file's bytes or the default texts, both of
// which outlive the read.
class CellTexts {
public:
    explicit CellTexts(const TextTables& texts)
        : texts(texts) {}

    QString text(QByteArrayView bytes) {
        return textsSeen.get(bytes, [](QByteArrayView b) { return decode1250(b); });
    }

    Fraction fraction(QByteArrayView bytes) {
        return fractions.get(bytes, [](QByteArrayView b) {
            Fraction made{decode1250(b), std::nullopt};
            // MakeColor rounds each channel on its own, so one fraction gives one byte.
            // Outside 0 to 1 the colour is shown at the nearer end, as the view shows it.
            if (const auto value = parseNumber(made.text)) {
                made.channel = int(MakeColor(std::clamp(*value, 0.0, 1.0), 0, 0));
                made.outside = *value < 0 || *value > 1;
            }
            return made;
        });
    }

    // The keyword mapped to a display name. The comparisons run one after another on the current
    // value, so a display name that equals a later keyword is mapped again.
    QString shape(QByteArrayView keyword) {
        int k = 0;
        while (k < 7 && keyword != QByteArrayView(ShapeKeywords[k]))
            ++k;
        if (k == 7)
            return keyword.contains('\\') ? decode1250(unescaped(keyword)) : text(keyword);
        QString name = texts.ShapeTexts[std::size_t(7 + k)];
        for (++k; k < 7; ++k)
            if (name == QLatin1StringView(ShapeKeywords[k]))
                name = texts.ShapeTexts[std::size_t(7 + k)];
        return name;
    }

    QString colour(Colour value) {
        return colours.get(value, [](Colour c) { return colourText(c); });
    }

private:
    const TextTables& texts;
    RecentValues<QByteArrayView, QString> textsSeen;
    RecentValues<QByteArrayView, Fraction> fractions;
    RecentValues<Colour, QString> colours;
};

constexpr bool isControl(char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
}

// A word of a line as a report shows it: its start when it is long.
QString shown(QByteArrayView word) {
    constexpr qsizetype Shown = 40;
    return word.size() > Shown ? decode1250(word.first(Shown)) + QStringLiteral("…")
                               : decode1250(word);
}

bool isShapeKeyword(QByteArrayView word) {
    if (word.size() < 2 || !word.startsWith('"') || !word.endsWith('"'))
        return false;
    const QByteArrayView keyword = word.sliced(1, word.size() - 2);
    return std::ranges::any_of(ShapeKeywords,
                               [keyword](const char* k) { return keyword == QByteArrayView(k); });
}

// The words of a piece line as the writer makes it; an empty word is a value of the field before.
constexpr const char* PieceLineWords[] = {
    "Dilek", "{",  "velikost", "", "", "", "poloha",    "", "", "",
    "tvar",  "\"", "povrch",   "", "", "", "ovltransp", "", "}"};
// The same as views, their lengths counted once.
constexpr auto PieceLineWordViews = [] {
    std::array<QByteArrayView, std::size(PieceLineWords)> views{};
    for (std::size_t i = 0; i < views.size(); ++i)
        views[i] = QByteArrayView(PieceLineWords[i],
                                  qsizetype(std::char_traits<char>::length(PieceLineWords[i])));
    return views;
}();

// The words of a line apart by spaces, without the spaces and tabs at its ends; one more than a
// piece line has at most.
struct Words {
    std::array<QByteArrayView, std::size(PieceLineWords) + 1> at;
    qsizetype count = 0;
};

Words wordsOf(QByteArrayView line) {
    while (!line.isEmpty() && (line.front() == ' ' || line.front() == '\t'))
        line = line.sliced(1);
    while (!line.isEmpty() && (line.back() == ' ' || line.back() == '\t'))
        line.chop(1);
    Words words;
    for (qsizetype start = 0; start < line.size() && words.count < qsizetype(words.at.size());) {
        qsizetype end = line.indexOf(' ', start);
        if (end < 0)
            end = line.size();
        if (end > start)
            words.at[std::size_t(words.count++)] = line.sliced(start, end - start);
        start = end + 1;
    }
    return words;
}

// The words of a line with the writer's words, whatever its values and its quoted shape.
struct WriterWords {
    std::array<QByteArrayView, 10> values; // velikost, poloha, povrch, ovltransp
    QByteArrayView shape;                  // with its quotes
};
// Nothing for any other line.
std::optional<WriterWords> writerWords(QByteArrayView line) {
    const Words words = wordsOf(line);
    if (words.count != qsizetype(std::size(PieceLineWords)))
        return std::nullopt;
    WriterWords found;
    std::size_t value = 0;
    for (std::size_t i = 0; i < std::size(PieceLineWords); ++i) {
        const QByteArrayView want = PieceLineWordViews[i];
        const QByteArrayView word = words.at[i];
        const bool fits = want.isEmpty() ? !word.contains('"')
                          : want == "\""
                              ? word.size() > 1 && word.startsWith('"') && word.endsWith('"')
                              : word == want;
        if (!fits)
            return std::nullopt;
        if (want.isEmpty())
            found.values[value++] = word;
        else if (want == "\"")
            found.shape = word;
    }
    return found;
}

PieceFields parseLine(QByteArrayView line, bool& readWhole);

// The run of number characters a word starts with.
QByteArrayView leadingRun(QByteArrayView word) {
    const auto end = std::find_if_not(word.begin(), word.end(), isNumberChar);
    return word.first(end - word.begin());
}

bool endsValues(QByteArrayView word) {
    return word.startsWith('"') || word == "}" || word == "velikost" || word == "poloha" ||
           word == "tvar" || word == "povrch" || word == "ovltransp";
}

// The values written after a field's keyword, apart by spaces or tabs, up to the next keyword,
// quoted word or "}"; nothing when the line has no such keyword.
std::optional<QByteArrayList> writtenAfter(QByteArrayView line, QByteArrayView keyword,
                                           qsizetype most) {
    std::optional<QByteArrayList> values;
    for (qsizetype start = 0; start < line.size();) {
        qsizetype end = start;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t')
            ++end;
        const QByteArrayView word = line.sliced(start, end - start);
        start = end + 1;
        if (word.isEmpty())
            continue;
        if (!values) {
            if (word == keyword)
                values.emplace();
        } else if (values->size() == most || endsValues(word)) {
            break;
        } else {
            values->append(word.toByteArray());
        }
    }
    return values;
}

// Each field of a piece line whose values the table holds otherwise than they stood.
void noteChanges(QByteArrayView line, const PieceFields& f, qsizetype lineNumber, int row,
                 std::vector<ValueChange>& changed) {
    const auto note = [&](const char* field, const QByteArrayList& held) {
        const auto values = writtenAfter(line, field, held.size());
        if (values && *values != held)
            changed.push_back({lineNumber, row, QLatin1StringView(field),
                               decode1250(values->join(' ')), decode1250(held.join(' '))});
    };
    note("velikost", {f.S1.toByteArray(), f.S2.toByteArray(), f.S3.toByteArray()});
    note("poloha", {f.P1.toByteArray(), f.P2.toByteArray(), f.P3.toByteArray()});
    note("povrch", {f.C1.toByteArray(), f.C2.toByteArray(), f.C3.toByteArray()});
    note("ovltransp", {f.O == QByteArrayView("1") ? "1" : "0"});
}

// A row's colour as it is shown: three fractions with two decimals.
QString shownColour(const PieceRow& row) {
    const Colour colour = row[PieceRow::ColourColumn].toUInt();
    return QStringList{ColorComponentText(colour, Channel::Red),
                       ColorComponentText(colour, Channel::Green),
                       ColorComponentText(colour, Channel::Blue)}
        .join(u' ');
}

// One piece line's fields to one table row, or nothing when a colour value is not a number.
std::optional<PieceRow> pieceRow(PieceFields f, CellTexts& cells, const TextTables& texts,
                                 unsigned axisOrder, bool* colourOutside = nullptr) {
    SwapAxesText(f.S1, f.S2, f.S3, axisOrder, 0);
    SwapAxesText(f.P1, f.P2, f.P3, axisOrder, 0);

    PieceRow row;
    std::optional<int> channels[3];
    const QByteArrayView colourFields[3] = {f.C1, f.C2, f.C3};
    for (int i = 0; i < 3; ++i) {
        const Fraction fraction = cells.fraction(colourFields[i]);
        row[PieceRow::RedColumn + i] = fraction.text;
        channels[i] = fraction.channel;
        if (colourOutside && fraction.outside)
            *colourOutside = true;
    }
    if (!channels[0] || !channels[1] || !channels[2])
        return std::nullopt;
    row[PieceRow::ColourColumn] = cells.colour(rgb(*channels[0], *channels[1], *channels[2]));
    row[PieceRow::ShapeColumn] = cells.shape(f.T);
    row[PieceRow::RxColumn] = cells.text(f.S1);
    row[PieceRow::RyColumn] = cells.text(f.S2);
    row[PieceRow::RzColumn] = cells.text(f.S3);
    row[PieceRow::XColumn] = cells.text(f.P1);
    row[PieceRow::YColumn] = cells.text(f.P2);
    row[PieceRow::ZColumn] = cells.text(f.P3);
    row[PieceRow::ControlsColumn] = f.O == QByteArrayView("1") ? texts.NoText : texts.YesText;
    return row;
}

// The index of the first line from `from` on that contains `word`, or -1.
qsizetype firstLineContaining(const QList<QByteArrayView>& lines, QByteArrayView word,
                              qsizetype from) {
    for (qsizetype i = from; i < lines.size(); ++i)
        if (lines[i].contains(word))
            return i;
    return -1;
}

// The background colour from the text of the background block: from its first number character
// on, for as long as spaces and number characters follow. Nothing unless that is three numbers.
std::optional<Colour> backgroundColour(const QList<QByteArrayView>& lines, qsizetype background,
                                       qsizetype blockEnd) {
    const qsizetype last = blockEnd < 0 ? lines.size() - 1 : blockEnd;
    for (qsizetype i = background; i <= last; ++i) {
        const QByteArrayView line = lines[i];
        const auto first = std::find_if(line.begin(), line.end(), isNumberChar);
        if (first == line.end())
            continue;
        const auto end =
            std::find_if(first, line.end(), [](char c) { return c != ' ' && !isNumberChar(c); });
        std::vector<double> values;
        for (const QByteArray& part : QByteArray(first, end - first).split(' ')) {
            if (part.isEmpty())
                continue;
            const auto value = parseNumber(QString::fromLatin1(part));
            if (!value)
                return std::nullopt;
            values.push_back(*value);
        }
        if (values.size() != 3)
            return std::nullopt;
        for (double& value : values)
            value = std::clamp(value, 0.0, 1.0); // as the view shows it
        return MakeColor(values[0], values[1], values[2]);
    }
    return std::nullopt;
}

// Every line from `from` on with "Dilek" as a piece row; nothing when one cannot be read, or, when
// `strict`, is refused by pieceLineFault. Each value the rows hold otherwise than it stood goes to
// `changed`.
std::optional<std::vector<PieceRow>> pieceRows(const QList<QByteArrayView>& lines, qsizetype from,
                                               const TextTables& texts, int axisOrder, bool strict,
                                               std::vector<ValueChange>& changed) {
    const auto isPieceLine = [](QByteArrayView line) {
        return line.contains("Dilek");
    };
    std::vector<PieceRow> rows;
    rows.reserve(std::size_t(std::count_if(lines.begin() + from, lines.end(), isPieceLine)));
    CellTexts cells(texts);
    for (qsizetype i = from; i < lines.size(); ++i) {
        if (!isPieceLine(lines[i]))
            continue;
        if (strict && pieceLineFault(lines[i]))
            return std::nullopt;
        bool readWhole = false;
        const PieceFields fields = parseLine(lines[i], readWhole);
        bool colourOutside = false;
        auto row = pieceRow(fields, cells, texts, unsigned(axisOrder), &colourOutside);
        if (!row)
            return std::nullopt;
        rows.push_back(std::move(*row));
        if (!readWhole)
            noteChanges(lines[i], fields, i + 1, int(rows.size()), changed);
        if (colourOutside)
            changed.push_back(
                {i + 1, int(rows.size()), QStringLiteral("povrch"),
                 decode1250(QByteArrayList{fields.C1.toByteArray(), fields.C2.toByteArray(),
                                           fields.C3.toByteArray()}
                                .join(' ')),
                 shownColour(rows.back()), true});
    }
    return rows;
}

// Pieces are read only below the end of the background block.
qsizetype firstPieceLine(const QList<QByteArrayView>& lines, qsizetype background) {
    const qsizetype blockEnd = firstLineContaining(lines, "}", background);
    return blockEnd < 0 ? lines.size() : blockEnd + 1;
}

std::optional<ReadScene> readWhole(QByteArrayView bytes, const TextTables& texts, int axisOrder,
                                   bool strict) {
    const QList<QByteArrayView> lines = splitLines(bytes);
    const qsizetype background = firstLineContaining(lines, "Background", 0);
    if (background < 0)
        return std::nullopt;
    const qsizetype firstPiece = firstPieceLine(lines, background);
    ReadScene read;
    auto rows = pieceRows(lines, firstPiece, texts, axisOrder, strict, read.changed);
    if (!rows)
        return std::nullopt;
    read.rows = std::move(*rows);
    read.library.reserve(background);
    for (qsizetype i = 0; i < background; ++i)
        read.library.append(lines[i].toByteArray());
    read.background = backgroundColour(lines, background, firstPiece - 1);
    return read;
}

// Walks the lines of a text without listing them; CR LF, CR and LF each end a line.
class LineCursor {
public:
    explicit LineCursor(QByteArrayView text)
        : text(text) {}

    bool next(QByteArrayView& line) {
        if (pos >= text.size())
            return false;
        const QByteArrayView rest = text.sliced(pos);
        const qsizetype lf = rest.indexOf('\n');
        const qsizetype cr = rest.first(lf < 0 ? rest.size() : lf).indexOf('\r');
        const qsizetype end = cr >= 0 ? cr : lf >= 0 ? lf : rest.size();
        line = rest.first(end);
        pos += end + (cr >= 0 && cr + 1 == lf ? 2 : end < rest.size() ? 1 : 0);
        return true;
    }
    // Where the next line starts.
    qsizetype position() const { return pos; }

private:
    QByteArrayView text;
    qsizetype pos = 0;
};

// Where the line holding the character at `at` starts.
qsizetype lineStart(QByteArrayView text, qsizetype at) {
    while (at > 0 && text[at - 1] != '\n' && text[at - 1] != '\r')
        --at;
    return at;
}

// Where the line after the one holding the character at `at` starts.
qsizetype nextLineStart(QByteArrayView text, qsizetype at) {
    const qsizetype start = lineStart(text, at);
    LineCursor cursor(text.sliced(start));
    QByteArrayView line;
    cursor.next(line);
    return start + cursor.position();
}

// The number, from 1, of the line holding the character at `at`.
qsizetype lineNumberAt(QByteArrayView text, qsizetype at) {
    LineCursor cursor(text);
    qsizetype number = 0;
    for (QByteArrayView line; cursor.next(line);)
        if (++number, cursor.position() > at)
            break;
    return number;
}

// Where the pieces of pasted text start: below the background block when the text holds a
// background line, one with "Background" but no "Dilek" (a piece line whose shape name holds
// "Background" does not make the text a scene file); at the start otherwise.
qsizetype pastedPiecesFrom(QByteArrayView text) {
    for (qsizetype at = text.indexOf("Background"); at >= 0;) {
        const qsizetype start = lineStart(text, at);
        const qsizetype next = nextLineStart(text, at);
        if (!text.sliced(start, next - start).contains("Dilek")) {
            const qsizetype brace = text.indexOf('}', start);
            return brace < 0 ? text.size() : nextLineStart(text, brace);
        }
        at = text.indexOf("Background", next);
    }
    return 0;
}

} // namespace

namespace {

// What the writer puts before each field of a piece line, and after the last.
constexpr const char* Between[] = {
    "Dilek { velikost ", " ",          " ", " poloha ", " ",           " ",
    " tvar \"",          "\" povrch ", " ", " ",        " ovltransp ", " }"};
constexpr auto BetweenViews = [] {
    std::array<QByteArrayView, std::size(Between)> views{};
    for (std::size_t i = 0; i < views.size(); ++i)
        views[i] =
            QByteArrayView(Between[i], qsizetype(std::char_traits<char>::length(Between[i])));
    return views;
}();

// Whether the line is exactly what the writer makes of these fields, each read from its place in
// the line, with a controls value the table holds: then every value was read as it stood.
bool writtenAsRead(QByteArrayView line, const PieceFields& f) {
    if (f.O != "0" && f.O != "1")
        return false;
    const QByteArrayView fields[] = {f.S1, f.S2, f.S3, f.P1, f.P2, f.P3,
                                     f.T,  f.C1, f.C2, f.C3, f.O};
    const char* at = line.data();
    const char* const end = at + line.size();
    const auto literal = [&](QByteArrayView part) {
        if (end - at < part.size() || !std::equal(part.begin(), part.end(), at))
            return false;
        at += part.size();
        return true;
    };
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        if (!literal(BetweenViews[i]) || fields[i].isEmpty() || fields[i].data() != at)
            return false;
        at += fields[i].size();
    }
    return literal(BetweenViews.back()) && at == end;
}

// ParsePieceLine, telling whether every value was read as it stood.
PieceFields parseLine(QByteArrayView line, bool& readWhole) {
    LineScanner scan(line);
    PieceFields f;
    scan.seek();
    scan.takeTriple(f.S1, f.S2, f.S3);
    scan.seek();
    scan.takeTriple(f.P1, f.P2, f.P3);
    if (scan.passOpeningQuote()) {
        f.T = scan.name();
        scan.seek();
        scan.takeTriple(f.C1, f.C2, f.C3);
        scan.seek();
        f.O = scan.take();
    }
    readWhole = writtenAsRead(line, f);
    if (const auto words = readWhole ? std::nullopt : writerWords(line)) {
        QByteArrayView* fields[] = {&f.S1, &f.S2, &f.S3, &f.P1, &f.P2,
                                    &f.P3, &f.C1, &f.C2, &f.C3, &f.O};
        for (std::size_t i = 0; i < std::size(fields); ++i)
            *fields[i] = leadingRun(words->values[i]);
        // Values the scanner cannot read may have moved it past the shape's opening quote.
        f.T = LineScanner(words->shape.sliced(1)).name();
        readWhole = (f.O == "0" || f.O == "1") &&
                    std::ranges::all_of(words->values, [](QByteArrayView word) {
                        return leadingRun(word).size() == word.size();
                    });
    }
    for (QByteArrayView* size : {&f.S1, &f.S2, &f.S3})
        orDefault(*size, "1");
    for (QByteArrayView* position : {&f.P1, &f.P2, &f.P3})
        orDefault(*position, "0");
    for (QByteArrayView* colour : {&f.C1, &f.C2, &f.C3})
        orDefault(*colour, "1");
    orDefault(f.T, "krychle");
    orDefault(f.O, "0");
    return f;
}

} // namespace

PieceFields ParsePieceLine(QByteArrayView line) {
    bool readWhole = false;
    return parseLine(line, readWhole);
}

std::optional<QString> pieceLineFault(QByteArrayView line, const LineFaultTexts& says) {
    const auto control =
        std::ranges::find_if(line, [](char c) { return isControl(c) && c != '\t'; });
    if (control != line.end())
        return says.Control.arg(static_cast<unsigned char>(*control), 2, 16, QLatin1Char('0'))
            .arg(control - line.begin() + 1);
    // Tabs at the ends are whitespace; one between the words would end a value early.
    const Words words = wordsOf(line);
    if (std::any_of(words.at.begin(), words.at.begin() + words.count,
                    [](QByteArrayView word) { return word.contains('\t'); }))
        return says.Tab;
    const char* field = "";
    qsizetype i = 0;
    for (const char* expected : PieceLineWords) {
        const QByteArrayView want(expected);
        if (i == words.count)
            return want.isEmpty() ? says.ValueMissing.arg(QLatin1StringView(field))
                   : want == "\"" ? says.ShapeMissing
                                  : says.WordMissing.arg(QLatin1StringView(expected));
        const QByteArrayView word = words.at[std::size_t(i++)];
        if (want.isEmpty()) {
            if (!isPlainDecimal(word))
                return says.NotDecimal.arg(QLatin1StringView(field), shown(word));
            // The table holds the controls shown or hidden, nothing between.
            if (QByteArrayView(field) == "ovltransp" && word != "0" && word != "1")
                return says.NotControls.arg(shown(word));
        } else if (want == "\"") {
            if (!isShapeKeyword(word))
                return says.UnknownShape.arg(shown(word));
        } else if (word != want) {
            return says.WrongWord.arg(shown(word), QString::fromLatin1(want));
        } else {
            field = expected;
        }
    }
    if (i < words.count)
        return says.AfterBrace.arg(shown(words.at[std::size_t(i)]));
    return std::nullopt;
}

std::vector<LineFault> pieceLineFaults(QByteArrayView bytes) {
    const QList<QByteArrayView> lines = splitLines(bytes);
    const qsizetype background = firstLineContaining(lines, "Background", 0);
    if (background < 0)
        return {};
    std::vector<LineFault> faults;
    for (qsizetype i = firstPieceLine(lines, background); i < lines.size(); ++i)
        if (lines[i].contains("Dilek"))
            if (auto reason = pieceLineFault(lines[i]))
                faults.push_back({i + 1, std::move(*reason)});
    return faults;
}

std::optional<ReadScene> parseScene(QByteArrayView bytes, const TextTables& texts, int axisOrder) {
    return readWhole(bytes, texts, axisOrder, false);
}

std::optional<std::vector<PieceRow>> readScenePieces(QByteArrayView bytes, const TextTables& texts,
                                                     int axisOrder) {
    std::optional<ReadScene> read = readWhole(bytes, texts, axisOrder, true);
    if (!read)
        return std::nullopt;
    return std::move(read->rows);
}

bool readPieceLines(QByteArrayView bytes, const TextTables& texts, int axisOrder,
                    const std::function<void(std::size_t, const std::function<PieceRow()>&)>& take,
                    const std::function<void(qint64, qint64)>& progress, LineFault* refused) {
    const qsizetype from = pastedPiecesFrom(bytes);
    const QByteArrayView text = bytes.sliced(from);
    const qsizetype total = 2 * text.size();  // checked, then read
    constexpr std::size_t ReportEvery = 4096; // lines
    std::size_t lines = 0;
    const auto report = [&](qint64 done) {
        if (progress && ++lines % ReportEvery == 0)
            progress(done, total);
    };
    std::size_t count = 0;
    LineCursor check(text);
    for (QByteArrayView line; check.next(line); report(check.position())) {
        if (!line.contains("Dilek"))
            continue;
        if (auto reason = pieceLineFault(line, texts.notices.PasteFaults)) {
            if (refused)
                *refused = {lineNumberAt(bytes, from + check.position() - 1), std::move(*reason)};
            return false;
        }
        ++count;
    }
    if (count == 0)
        return false;
    CellTexts cells(texts);
    LineCursor read(text);
    take(count, [&] {
        QByteArrayView line;
        while (read.next(line) && !line.contains("Dilek"))
            report(text.size() + read.position());
        report(text.size() + read.position());
        // A line that passed the check has colour values that are numbers.
        return *pieceRow(ParsePieceLine(line), cells, texts, unsigned(axisOrder));
    });
    return true;
}

} // namespace modulino
