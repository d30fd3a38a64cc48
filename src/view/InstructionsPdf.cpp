/*
 * Lays out building instructions as a PDF in memory: a cover with title, scene name, piece count,
 * picture and the inventory of kinds, then one block per step. The same PageWriter layout runs
 * twice. The first pass, with pageCount 0, writes into a throwaway buffer, draws no pictures,
 * marks or footers, counts the pages and hands every picture's bytes to the PictureQueue in
 * drawing order. The second pass knows the page count, so it prints "page n of m" footers and
 * draws the images the queue gives back. Both passes must therefore take the same page-break
 * decisions.
 */
#include "InstructionsPdf.h"
#include "PictureQueue.h"
#include "TurnCue.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>

namespace modulino::view {

namespace {

constexpr int Dpi = 300;
constexpr double MarginMm = 15;
// Dots per millimetre at 300 dpi: 300 / 25.4 ≈ 11.81.
constexpr double DotsPerMm = Dpi / 25.4;

int mm(double millimetres) {
    // Rounds to the nearest dot: 2.5 mm gives 2.5 × 11.81 + 0.5 = 30.03, so 30 dots.
    return int(millimetres * DotsPerMm + 0.5);
}

// A kind in the inventory and in a step's callout box: the picture's side, the cell's width and
// height (the picture, the count, the sizes, the colour, in the inventory a ruler).
struct CellSize {
    double picture, width, height;
};
// Inventory cells are smaller than callout cells; kindCell scales its text by the ratio of the
// widths, 29 / 34 ≈ 0.85.
constexpr CellSize InventoryCell{24, 29, 42};
constexpr CellSize CalloutCell{30, 34, 46};
// The callout box's padding and heading.
constexpr double BoxPadMm = 2, BoxHeadingMm = 8;
// Most kinds in one column of a callout box; more take two columns.
constexpr int MostCalloutRows = 4;
// The cover's picture on the first page, and a step's picture, at most.
constexpr double CoverPictureMm = 80, StepPictureMm = 106;

// A picture's size without decoding it, for the pass that only counts the pages.
QSize sizeOf(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // The reader gives the size without decoding the pixels; empty or unreadable bytes give an
    // invalid size, which callers take as no picture.
    return QImageReader(&buffer).size();
}

QColor colourOf(Colour colour) {
    return {channelByte(colour, Channel::Red), channelByte(colour, Channel::Green),
            channelByte(colour, Channel::Blue)};
}

QString sizesText(const PartKind& kind) {
    return QStringLiteral("%1 × %2 × %3").arg(kind.sizes[0], kind.sizes[1], kind.sizes[2]);
}

// Writes down the page, starting a new one when the next thing does not fit. Laid out twice: once
// to count the pages, once to draw them with their numbers.
class PageWriter {
public:
    PageWriter(QPdfWriter& writer, const InstructionsTexts& texts, const Instructions& made,
               int pageCount, PictureQueue& pictures)
        : writer(writer)
        , painter(&writer)
        , texts(texts)
        , made(made)
        , pageCount(pageCount)
        , pictures(pictures)
        , area(painter.viewport()) {
        // Room for two lines of 10-point text is taken off the bottom of the area, and footer
        // writes the page number there.
        const int footer = QFontMetrics(font(10, false), &writer).height() * 2;
        area.setBottom(area.bottom() - footer);
        top = area.top();
    }
    // The last page's footer is written when the writer goes out of scope, because no newPage
    // follows that page.
    ~PageWriter() { footer(); }

    int pages() const { return page; }

    void heading(const QString& text, int points) { line(text, font(points, true)); }
    void text(const QString& text) { line(text, font(12, false)); }

    // While a step's or the inventory's pages are written, a page it runs onto starts with this.
    void setContinued(const QString& heading) { continued = heading; }

    void newPage() {
        // The footer of the page being left is written before the PDF moves on, so each page
        // carries its own number.
        footer();
        writer.newPage();
        ++page;
        top = area.top();
    }

    // The whole scene's picture, centred, at most `heightMm` high.
    void picture(const QByteArray& bytes, double heightMm) {
        // The picture is fitted inside the area's width and the height limit, keeping its aspect
        // ratio. For example, a 1600×1200 picture at 80 mm (945 dots) high in an area 2126 dots
        // wide becomes 1260×945.
        const QSize size = sizeOf(bytes).scaled(area.width(), mm(heightMm), Qt::KeepAspectRatio);
        if (size.isEmpty())
            return;
        room(size.height());
        draw(bytes, QRect(QPoint(area.left() + (area.width() - size.width()) / 2, top), size));
        top += size.height() + gap();
    }

    // Every kind with its picture, count, sizes, colour and a ruler one scene unit long at the
    // picture's scale, row by row.
    void inventory(const std::vector<PartKind>& kinds) {
        // There is at least one column even when the area is narrower than a cell; 180 mm of width
        // gives 2126 / 343 = 6 columns.
        const int columns = std::max(1, area.width() / mm(InventoryCell.width));
        for (std::size_t k = 0; k < kinds.size(); k += std::size_t(columns)) {
            // A row of cells that does not fit moves whole to a new page, and the continued
            // heading is repeated there.
            room(mm(InventoryCell.height));
            for (std::size_t c = 0; c < std::size_t(columns) && k + c < kinds.size(); ++c)
                kindCell(kinds[k + c], QPoint(area.left() + int(c) * mm(InventoryCell.width), top),
                         InventoryCell, true);
            top += mm(InventoryCell.height);
        }
    }

    // A step: its heading, count, turn and marks, then its callout box of parts beside its
    // picture and the close-up under the box; all on one page, on the page before when it fits.
    void step(const InstructionsPage& step, const QString& heading, const QString& count,
              const QString& turn) {
        // Up to four kinds go in one column and five or more take two; seven kinds make two
        // columns of (7 + 1) / 2 = 4 rows.
        const int columns = step.parts.size() > std::size_t(MostCalloutRows) ? 2 : 1;
        const int rows =
            std::max(1, int((step.parts.size() + std::size_t(columns) - 1) / std::size_t(columns)));
        const QSize box(columns * mm(CalloutCell.width) + 2 * mm(BoxPadMm),
                        rows * mm(CalloutCell.height) + mm(BoxHeadingMm + 2 * BoxPadMm));
        // The picture's side is what remains beside the box, capped at 106 mm and at the area's
        // height less the box's height.
        const int side = std::min(
            {area.width() - box.width() - gap(), mm(StepPictureMm), area.height() - box.height()});
        // An empty or unreadable close-up gives an invalid size, and the step is then laid out
        // without one.
        const bool closeUp = sizeOf(step.closeUp).isValid();
        // The body is the taller of the picture and the box with the close-up below it; the
        // close-up is fitted into a square as wide as the box, so box.width() is its most height.
        const int body = std::max(box.height() + (closeUp ? gap() + box.width() : 0), side) + gap();
        const QFont headingFont = font(18, true), textFont = font(12, false);
        const QFont turnFont = font(12, true);
        // All header heights are measured before anything is drawn, so the whole step can move to
        // a new page at once.
        int header = textHeight(heading, headingFont) + textHeight(count, textFont);
        if (!turn.isEmpty())
            header += textHeight(turn, turnFont);
        for (const StepMark& mark : step.marks)
            header += markHeight(mark) + gap();
        // A step that does not fit starts a new page, unless the page is still empty, where moving
        // it would only leave a blank page.
        if (top != area.top() && top + header + body > area.bottom())
            newPage();
        line(heading, headingFont);
        line(count, textFont);
        if (!turn.isEmpty())
            line(turn, turnFont);
        for (const StepMark& mark : step.marks)
            markBox(mark);
        const QRect boxRect(QPoint(area.left(), top), box);
        calloutBox(step.parts, boxRect, columns);
        const QRect picture(QPoint(boxRect.right() + gap(), top),
                            sizeOf(step.picture).scaled(side, side, Qt::KeepAspectRatio));
        draw(step.picture, picture);
        // The turn cue is drawn only in the second pass; the first pass needs only the picture
        // queued.
        if (drawing())
            drawTurnCue(painter, picture, step.turn);
        if (closeUp) {
            const QRect frame(
                QPoint(area.left(), boxRect.bottom() + gap()),
                sizeOf(step.closeUp).scaled(box.width(), box.width(), Qt::KeepAspectRatio));
            draw(step.closeUp, frame);
            painter.setPen(QPen(Qt::black, mm(0.8)));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(frame);
        }
        top += body;
    }

private:
    int gap() const { return mm(2.5); }
    bool drawing() const { return pageCount > 0; }

    QFont font(int points, bool bold) const {
        QFont f = painter.font();
        f.setPointSize(points);
        f.setBold(bold);
        return f;
    }

    // The pass that counts the pages tells the queue which pictures the next one draws.
    void draw(const QByteArray& bytes, const QRect& where) {
        // An empty picture takes no place in the queue in either pass, so the two passes stay in
        // step.
        if (bytes.isEmpty())
            return;
        // The counting pass adds each picture's bytes to the queue; the drawing pass draws the
        // image that next returns for the same bytes, in the same order.
        if (drawing())
            painter.drawImage(where, pictures.next(bytes));
        else
            pictures.add(bytes);
    }

    void footer() {
        // The counting pass has no page total to print yet.
        if (!drawing())
            return;
        painter.setFont(font(10, false));
        painter.setPen(Qt::black);
        const QRect bottom(area.left(), area.bottom(), area.width(),
                           painter.viewport().bottom() - area.bottom());
        painter.drawText(bottom, Qt::AlignHCenter | Qt::AlignBottom,
                         texts.building.PageNumber.arg(page).arg(pageCount));
    }

    // Starts a new page unless `height` fits below; whether it did.
    bool room(int height) {
        // This returns false without a new page when the height fits, or when the page is still
        // empty. Something taller than a whole page is then drawn on the empty page instead of
        // leaving a blank page before it.
        if (top + height <= area.bottom() || top == area.top())
            return false;
        newPage();
        if (!continued.isEmpty()) {
            // The heading is written at the top of the new page while continued is held empty,
            // then put back for the pages that follow.
            const QString heading = std::exchange(continued, {});
            line(heading, font(14, true));
            continued = heading;
        }
        return true;
    }

    // Measures the text wrapped at the area's width, plus the gap that line() adds after it, so
    // header sums match how far line() moves down.
    int textHeight(const QString& text, const QFont& font) {
        painter.setFont(font);
        return painter
                   .boundingRect(QRect(area.left(), 0, area.width(), area.height()),
                                 Qt::TextWordWrap, text)
                   .height() +
               gap();
    }

    int markHeight(const StepMark& mark) {
        painter.setFont(font(12, true));
        const int sign = mm(7), pad = mm(2);
        const QRect text(0, 0, area.width() - sign - 3 * pad, area.height());
        // A mark's height is the taller of its wrapped text and the 7 mm sign, plus 2 mm of
        // padding above and below. The text's width leaves room for the sign and three paddings.
        return std::max(sign, painter.boundingRect(text, Qt::TextWordWrap, mark.text).height()) +
               2 * pad;
    }

    // A mark in a box of its colour with its sign: red for a warning, blue for a piece to hold.
    void markBox(const StepMark& mark) {
        const bool warning = mark.kind == StepMark::Kind::Warning;
        const QColor colour = warning ? QColor(200, 0, 0) : QColor(0, 90, 180);
        const int sign = mm(7), pad = mm(2), height = markHeight(mark);
        // In the counting pass only the height is taken, so pages break at the same places in both
        // passes.
        if (drawing()) {
            painter.setPen(QPen(colour, mm(0.6)));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(QRect(area.left(), top, area.width(), height), pad, pad);
            painter.setBrush(colour);
            painter.setPen(Qt::NoPen);
            const QRect circle(area.left() + pad, top + (height - sign) / 2, sign, sign);
            painter.drawEllipse(circle);
            painter.setPen(Qt::white);
            painter.setFont(font(16, true));
            painter.drawText(circle, Qt::AlignCenter,
                             warning ? QStringLiteral("!") : QStringLiteral("i"));
            painter.setFont(font(12, true));
            painter.setPen(colour.darker(130));
            painter.drawText(QRect(area.left() + sign + 2 * pad, top + pad,
                                   area.width() - sign - 3 * pad, height - 2 * pad),
                             Qt::TextWordWrap | Qt::AlignVCenter, mark.text);
        }
        top += height + gap();
    }

    void line(const QString& text, const QFont& font) {
        painter.setFont(font);
        painter.setPen(Qt::black);
        const QRect bounds = painter.boundingRect(
            QRect(area.left(), 0, area.width(), area.height()), Qt::TextWordWrap, text);
        // room may start a new page first, so top is read only after it.
        room(bounds.height());
        painter.drawText(QRect(area.left(), top, area.width(), bounds.height()), Qt::TextWordWrap,
                         text);
        top += bounds.height() + gap();
    }

    void calloutBox(const std::vector<PartKind>& parts, const QRect& box, int columns) {
        const CellSize& cell = CalloutCell;
        painter.setPen(QPen(Qt::black, mm(0.5)));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box, mm(3), mm(3));
        painter.setFont(font(8, true));
        painter.drawText(box.adjusted(mm(BoxPadMm), mm(BoxPadMm), -mm(BoxPadMm), 0),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, texts.building.NewParts);
        // Cells start below the padding and the 8 mm heading. Kind k goes to column k % columns
        // and row k / columns, so with two columns kind 3 sits in column 1, row 1.
        const QPoint first = box.topLeft() + QPoint(mm(BoxPadMm), mm(BoxPadMm + BoxHeadingMm));
        for (std::size_t k = 0; k < parts.size(); ++k)
            kindCell(parts[k],
                     first + QPoint(int(k % std::size_t(columns)) * mm(cell.width),
                                    int(k / std::size_t(columns)) * mm(cell.height)),
                     cell, false);
    }

    // A kind's picture with its count under it, then its sizes and colour; the ruler when asked.
    void kindCell(const PartKind& kind, const QPoint& at, const CellSize& cell, bool ruler) {
        const int width = mm(cell.width), side = mm(cell.picture);
        const int left = at.x() + (width - side) / 2;
        // The picture is queued or drawn in both passes; the text under it only in the drawing
        // pass, since that text never moves a page break.
        draw(made.kindPicture(kind.rows.front()), QRect(left, at.y(), side, side));
        if (!drawing())
            return;
        int y = at.y() + side;
        const auto textLine = [&](const QString& text, const QFont& f, double heightMm) {
            painter.setFont(f);
            painter.setPen(Qt::black);
            painter.drawText(QRect(at.x(), y, width, mm(heightMm)), Qt::AlignHCenter | Qt::AlignTop,
                             text);
            y += mm(heightMm);
        };
        // Text sizes follow the cell's width against the callout's: in the inventory small = 29 /
        // 34 ≈ 0.853, so the count's 14 points become int(11.94 + 0.5) = 12.
        const double small = cell.width / CalloutCell.width;
        textLine(QStringLiteral("%1×").arg(kind.rows.size()), font(int(14 * small + 0.5), true),
                 6 * small);
        textLine(kind.shape + QLatin1Char(' ') + sizesText(kind), font(int(7 * small + 1), false),
                 3.6 * small);
        const QString colour = colourName(kind.colour, texts.parts.colourNames);
        painter.setBrush(colourOf(kind.colour));
        painter.setPen(QPen(Qt::black, mm(0.2)));
        const int swatch = mm(2.6 * small);
        painter.setFont(font(int(7 * small + 1), false));
        const int textWidth = painter.fontMetrics().horizontalAdvance(colour);
        // The swatch, a 1 mm gap and the colour's name are centred together as one group in the
        // cell.
        const int swatchLeft = at.x() + (width - swatch - mm(1) - textWidth) / 2;
        painter.drawRect(QRect(swatchLeft, y + mm(0.4), swatch, swatch));
        painter.drawText(QRect(swatchLeft + swatch + mm(1), y, width, mm(3.6 * small)),
                         Qt::AlignLeft | Qt::AlignTop, colour);
        y += mm(3.8 * small);
        const double unit = made.unitShare(kind.rows.front());
        if (!ruler || unit <= 0)
            return;
        // The ruler is side × unit dots long, capped at the cell width less 5 mm. In the inventory
        // side is 283 dots, so a unit of 0.5 gives min(141, 343 − 59) = 141 dots; a unit of 0 or
        // less draws no ruler.
        const int length = std::min(int(side * unit), width - mm(5));
        const int rulerLeft = at.x() + (width - length - mm(3)) / 2, mid = y + mm(1.5);
        painter.setPen(QPen(Qt::black, mm(0.3)));
        painter.drawLine(rulerLeft, mid, rulerLeft + length, mid);
        painter.drawLine(rulerLeft, mid - mm(1), rulerLeft, mid + mm(1));
        painter.drawLine(rulerLeft + length, mid - mm(1), rulerLeft + length, mid + mm(1));
        painter.drawText(QRect(rulerLeft + length + mm(1), y, mm(3), mm(3)),
                         Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("1"));
    }

    QPdfWriter& writer;
    QPainter painter;
    const InstructionsTexts& texts;
    const Instructions& made;
    int pageCount = 0;
    PictureQueue& pictures;
    QRect area;
    int top = 0;
    int page = 1;
    QString continued;
};

QString turnText(int turn, const BuildingTexts& b) {
    // A turn of 1 is right, 2 half and 3 left; any other value gives no text, and step() then
    // prints no turn line.
    switch (turn) {
    case 1:
        return b.TurnRight;
    case 2:
        return b.TurnHalf;
    case 3:
        return b.TurnLeft;
    default:
        return {};
    }
}

int writePages(QIODevice& out, const Instructions& made, const InstructionsTexts& texts,
               QPageSize::PageSizeId paper, int pageCount, PictureQueue& pictures) {
    QPdfWriter writer(&out);
    writer.setResolution(Dpi);
    writer.setPageSize(QPageSize(paper));
    writer.setPageMargins(QMarginsF(MarginMm, MarginMm, MarginMm, MarginMm),
                          QPageLayout::Millimeter);
    writer.setTitle(texts.title + QStringLiteral(" — ") + made.sceneName);
    writer.setCreator(QStringLiteral("Modulino"));
    PageWriter page(writer, texts, made, pageCount, pictures);
    page.heading(texts.title, 24);
    page.heading(made.sceneName, 16);
    page.text(texts.pieceCount.arg(made.cover.pieces));
    page.picture(made.cover.picture, CoverPictureMm);
    page.heading(texts.parts.title, 18);
    // Inventory rows that spill onto another page repeat the parts title there; the title is
    // cleared before the steps.
    page.setContinued(texts.parts.title);
    page.text(texts.building.RulerNote);
    page.inventory(made.cover.parts);
    page.setContinued({});
    const int count = int(made.steps.size());
    // The steps always begin on a fresh page after the inventory.
    page.newPage();
    for (int s = 0; s < count; ++s) {
        const InstructionsPage& step = made.steps[std::size_t(s)];
        // Steps are numbered from 1 against their total, as in step 3 of 12.
        page.step(step, texts.step.arg(s + 1).arg(count), texts.stepPieces.arg(step.pieces),
                  turnText(step.turn, texts.building));
    }
    // page starts at 1 and grows with each new page, so its last value is the page count.
    return page.pages();
}

} // namespace

QByteArray instructionsPdf(const Instructions& instructions, const InstructionsTexts& texts,
                           QPageSize::PageSizeId paper) {
    // The first pass writes to a buffer that is thrown away, only to count the pages and fill the
    // queue that the second pass reads.
    QBuffer counting;
    counting.open(QIODevice::WriteOnly);
    PictureQueue pictures;
    const int pages = writePages(counting, instructions, texts, paper, 0, pictures);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    writePages(buffer, instructions, texts, paper, pages, pictures);
    return buffer.data();
}

QPageSize::PageSizeId localPaper() {
    // The US customary measurement system gets Letter paper; every other locale gets A4.
    return QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                              : QPageSize::A4;
}

} // namespace modulino::view
