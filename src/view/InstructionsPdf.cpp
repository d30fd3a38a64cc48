#include "InstructionsPdf.h"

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
constexpr int DotsPerMm = Dpi * 10 / 254;
constexpr int KindPictureMm = 20;
// A step's picture takes at least this share of the page, whatever its parts list needs.
constexpr double LeastPictureShare = 0.45;

// A picture's size without decoding it, for the pass that only counts the pages.
QSize sizeOf(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).size();
}

QColor colourOf(Colour colour) {
    return {channelByte(colour, Channel::Red), channelByte(colour, Channel::Green),
            channelByte(colour, Channel::Blue)};
}

// Writes down the page, starting a new one when the next thing does not fit. Laid out twice: once
// to count the pages, once to draw them with their numbers.
class PageWriter {
public:
    PageWriter(QPdfWriter& writer, const InstructionsTexts& texts, const Instructions& made,
               int pageCount)
        : writer(writer)
        , painter(&writer)
        , texts(texts)
        , made(made)
        , pageCount(pageCount)
        , area(painter.viewport()) {
        const int footer = QFontMetrics(font(10, false), &writer).height() * 2;
        area.setBottom(area.bottom() - footer);
        top = area.top();
    }
    ~PageWriter() { footer(); }

    int pages() const { return page; }

    void heading(const QString& text, int points) { line(text, font(points, true)); }
    void text(const QString& text) { line(text, font(12, false)); }

    // While a step's pages are written, a page it runs onto starts with this heading.
    void setContinued(const QString& heading) { continued = heading; }

    // The pictures as wide as the page together (the second beside the first, a third as wide),
    // at most `height` high.
    void pictures(const QByteArray& main, const QByteArray& beside, int height) {
        const QSize firstSize = sizeOf(main), secondSize = sizeOf(beside);
        if (!firstSize.isValid())
            return;
        const bool two = secondSize.isValid();
        const int gapWidth = two ? gap() : 0;
        const int secondWidth = two ? (area.width() - gapWidth) / 3 : 0;
        const QSize size =
            firstSize.scaled(area.width() - secondWidth - gapWidth, height, Qt::KeepAspectRatio);
        room(size.height());
        const int left = area.left() + (area.width() - size.width() - secondWidth - gapWidth) / 2;
        if (drawing())
            painter.drawImage(QRect(QPoint(left, top), size), QImage::fromData(main));
        if (two) {
            const QSize small = secondSize.scaled(secondWidth, size.height(), Qt::KeepAspectRatio);
            const QRect frame(QPoint(left + size.width() + gapWidth, top), small);
            if (drawing())
                painter.drawImage(frame, QImage::fromData(beside));
            painter.setPen(QPen(Qt::black, 3));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(frame);
        }
        top += size.height() + gap();
    }

    // The room left on the page below what is written.
    int roomLeft() const { return area.bottom() - top; }
    int pageHeight() const { return area.height(); }
    int rowHeight() const { return KindPictureMm * DotsPerMm + gap(); }

    // A table of kinds: each with its picture, its colour's swatch and name, shape, sizes, count.
    void partsTable(const std::vector<PartKind>& kinds, bool total) {
        const PartsListTexts& parts = texts.parts;
        const int height = rowHeight();
        const int headerHeight = QFontMetrics(font(11, true), &writer).height() * 3 / 2;
        const auto header = [&] {
            painter.setFont(font(11, true));
            tableRow(headerHeight, nullptr, {}, parts.colour, parts.shape,
                     QStringLiteral("rx × ry × rz"), parts.count);
        };
        room(headerHeight + height);
        header();
        painter.setFont(font(11, false));
        int sum = 0;
        for (const PartKind& kind : kinds) {
            if (room(height)) {
                header();
                painter.setFont(font(11, false));
            }
            const QImage picture =
                drawing() ? QImage::fromData(made.kindPicture(kind.rows.front())) : QImage();
            tableRow(
                height, &picture, kind.colour, colourName(kind.colour, texts.parts.colourNames), kind.shape,
                QStringLiteral("%1 × %2 × %3").arg(kind.sizes[0], kind.sizes[1], kind.sizes[2]),
                QString::number(kind.rows.size()));
            sum += int(kind.rows.size());
        }
        if (!total)
            return;
        painter.setFont(font(11, true));
        room(headerHeight);
        tableRow(headerHeight, nullptr, {}, {}, parts.total, {}, QString::number(sum));
    }

    void newPage() {
        footer();
        writer.newPage();
        ++page;
        top = area.top();
    }

private:
    int gap() const { return Dpi / 10; }
    bool drawing() const { return pageCount > 0; }

    QFont font(int points, bool bold) const {
        QFont f = painter.font();
        f.setPointSize(points);
        f.setBold(bold);
        return f;
    }

    void footer() {
        if (!drawing())
            return;
        painter.setFont(font(10, false));
        const QRect bottom(area.left(), area.bottom(), area.width(),
                           painter.viewport().bottom() - area.bottom());
        painter.drawText(bottom, Qt::AlignHCenter | Qt::AlignBottom,
                         texts.building.PageNumber.arg(page).arg(pageCount));
    }

    // Starts a new page unless `height` fits below; whether it did.
    bool room(int height) {
        if (top + height <= area.bottom() || top == area.top())
            return false;
        newPage();
        if (!continued.isEmpty()) {
            const QString heading = std::exchange(continued, {});
            line(heading, font(14, true));
            continued = heading;
        }
        return true;
    }

    void line(const QString& text, const QFont& font) {
        painter.setFont(font);
        const QRect bounds = painter.boundingRect(
            QRect(area.left(), 0, area.width(), area.height()), Qt::TextWordWrap, text);
        room(bounds.height());
        painter.drawText(QRect(area.left(), top, area.width(), bounds.height()), Qt::TextWordWrap,
                         text);
        top += bounds.height() + gap();
    }

    void tableRow(int height, const QImage* picture, std::optional<Colour> colour,
                  const QString& colourText, const QString& shape, const QString& sizes,
                  const QString& count) {
        const int w = area.width();
        const int x = area.left();
        const int side = KindPictureMm * DotsPerMm;
        if (picture && !picture->isNull())
            painter.drawImage(QRect(x, top + (height - side) / 2, side, side), *picture);
        const int swatchLeft = x + side + gap();
        if (colour) {
            painter.setPen(Qt::black);
            painter.setBrush(colourOf(*colour));
            painter.drawRect(QRect(swatchLeft, top + height / 3, w / 20, height / 3));
        }
        const auto cell = [&](int from, int width, const QString& text, Qt::Alignment align) {
            painter.drawText(QRect(from, top, width, height), int(align | Qt::AlignVCenter), text);
        };
        cell(swatchLeft + (colour ? w / 20 + gap() : 0), w * 18 / 100, colourText, Qt::AlignLeft);
        cell(x + w * 46 / 100, w * 24 / 100, shape, Qt::AlignLeft);
        cell(x + w * 70 / 100, w * 20 / 100, sizes, Qt::AlignLeft);
        cell(x + w * 90 / 100, w * 10 / 100, count, Qt::AlignRight);
        top += height;
    }

    QPdfWriter& writer;
    QPainter painter;
    const InstructionsTexts& texts;
    const Instructions& made;
    int pageCount = 0;
    QRect area;
    int top = 0;
    int page = 1;
    QString continued;
};

int writePages(QIODevice& out, const Instructions& made, const InstructionsTexts& texts,
               QPageSize::PageSizeId paper, int pageCount) {
    QPdfWriter writer(&out);
    writer.setResolution(Dpi);
    writer.setPageSize(QPageSize(paper));
    writer.setPageMargins(QMarginsF(MarginMm, MarginMm, MarginMm, MarginMm),
                          QPageLayout::Millimeter);
    writer.setTitle(texts.title + QStringLiteral(" — ") + made.sceneName);
    writer.setCreator(QStringLiteral("Modulino"));
    PageWriter page(writer, texts, made, pageCount);
    if (!made.warnings.isEmpty()) {
        page.heading(made.warnings.first(), 16);
        for (const QString& warning : made.warnings.mid(1))
            page.text(QStringLiteral("• ") + warning);
        page.newPage();
    }
    page.heading(texts.title, 24);
    page.heading(made.sceneName, 16);
    page.text(texts.pieceCount.arg(made.cover.pieces));
    page.pictures(made.cover.picture, {}, page.roomLeft());
    const int count = int(made.steps.size());
    for (int s = 0; s < count; ++s) {
        const InstructionsPage& step = made.steps[std::size_t(s)];
        page.newPage();
        page.heading(texts.step.arg(s + 1).arg(count), 18);
        page.setContinued(texts.building.StepContinued.arg(s + 1).arg(count));
        page.text(texts.stepPieces.arg(step.pieces));
        // The picture fills what the step's parts leave of the page.
        const int parts = page.rowHeight() * (int(step.parts.size()) + 1); // and the headings
        page.pictures(
            step.picture, step.closeUp,
            std::max(page.roomLeft() - parts, int(page.pageHeight() * LeastPictureShare)));
        page.text(texts.building.NewParts);
        page.partsTable(step.parts, false);
        page.setContinued({});
    }
    page.newPage();
    page.heading(texts.parts.title, 18);
    page.setContinued(texts.parts.title);
    page.partsTable(made.cover.parts, true);
    return page.pages();
}

} // namespace

QByteArray instructionsPdf(const Instructions& instructions, const InstructionsTexts& texts,
                           QPageSize::PageSizeId paper) {
    QBuffer counting;
    counting.open(QIODevice::WriteOnly);
    const int pages = writePages(counting, instructions, texts, paper, 0);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    writePages(buffer, instructions, texts, paper, pages);
    return buffer.data();
}

QPageSize::PageSizeId localPaper() {
    return QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                              : QPageSize::A4;
}

} // namespace modulino::view
