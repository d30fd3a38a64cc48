#include "InstructionsPdf.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

namespace modulino::view {

namespace {

constexpr int Dpi = 300;
constexpr double MarginMm = 15;

// Writes down the page, starting a new one when the next thing does not fit.
class PageWriter {
public:
    PageWriter(QPdfWriter& writer, const PartsListTexts& parts)
        : writer(writer)
        , painter(&writer)
        , parts(parts)
        , area(painter.viewport()) {
        top = area.top();
    }

    void heading(const QString& text, int points) {
        QFont font = painter.font();
        font.setPointSize(points);
        font.setBold(true);
        line(text, font);
    }
    void text(const QString& text) {
        QFont font = painter.font();
        font.setPointSize(12);
        font.setBold(false);
        line(text, font);
    }
    // The picture as wide as the page, at most `share` of its height.
    void picture(const QByteArray& bytes, double share) {
        const QImage image = QImage::fromData(bytes);
        if (image.isNull())
            return;
        QSize size =
            image.size().scaled(area.width(), int(area.height() * share), Qt::KeepAspectRatio);
        room(size.height());
        painter.drawImage(QRect(QPoint(area.left() + (area.width() - size.width()) / 2, top), size),
                          image);
        top += size.height() + gap();
    }
    void partsTable(const std::vector<PartKind>& kinds) {
        QFont font = painter.font();
        font.setPointSize(11);
        font.setBold(true);
        painter.setFont(font);
        const int height = QFontMetrics(font, &writer).height() * 3 / 2;
        tableRow(height, {}, parts.shape, QStringLiteral("rx × ry × rz"), parts.count);
        font.setBold(false);
        painter.setFont(font);
        int total = 0;
        for (const PartKind& kind : kinds) {
            if (room(height))
                tableRow(height, {}, parts.shape, QStringLiteral("rx × ry × rz"), parts.count);
            tableRow(
                height, kind.colour, kind.shape,
                QStringLiteral("%1 × %2 × %3").arg(kind.sizes[0], kind.sizes[1], kind.sizes[2]),
                QString::number(kind.rows.size()));
            total += int(kind.rows.size());
        }
        room(height);
        tableRow(height, {}, parts.total, {}, QString::number(total));
    }
    void newPage() {
        writer.newPage();
        top = area.top();
    }

private:
    int gap() const { return Dpi / 10; }

    // Starts a new page unless `height` fits below; whether it did.
    bool room(int height) {
        if (top + height <= area.bottom() || top == area.top())
            return false;
        newPage();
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

    void tableRow(int height, std::optional<Colour> colour, const QString& shape,
                  const QString& sizes, const QString& count) {
        const int w = area.width();
        const int x = area.left();
        if (colour) {
            const QColor swatch(channelByte(*colour, Channel::Red),
                                channelByte(*colour, Channel::Green),
                                channelByte(*colour, Channel::Blue));
            painter.setPen(Qt::black);
            painter.setBrush(swatch);
            painter.drawRect(QRect(x, top + height / 6, w / 10, height * 2 / 3));
        }
        const auto cell = [&](int from, int width, const QString& text, Qt::Alignment align) {
            painter.drawText(QRect(x + from, top, width, height), int(align | Qt::AlignVCenter),
                             text);
        };
        cell(w * 12 / 100, w * 30 / 100, shape, Qt::AlignLeft);
        cell(w * 42 / 100, w * 38 / 100, sizes, Qt::AlignLeft);
        cell(w * 80 / 100, w * 20 / 100, count, Qt::AlignRight);
        top += height;
    }

    QPdfWriter& writer;
    QPainter painter;
    const PartsListTexts& parts;
    QRect area;
    int top = 0;
};

} // namespace

QByteArray instructionsPdf(const Instructions& instructions, const InstructionsTexts& texts) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(Dpi);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(MarginMm, MarginMm, MarginMm, MarginMm),
                              QPageLayout::Millimeter);
        writer.setTitle(texts.title + QStringLiteral(" — ") + instructions.sceneName);
        writer.setCreator(QStringLiteral("Modulino"));
        PageWriter page(writer, texts.parts);
        page.heading(texts.title, 24);
        page.heading(instructions.sceneName, 16);
        page.text(texts.pieceCount.arg(instructions.cover.pieces));
        page.picture(instructions.cover.picture, 0.7);
        const int count = int(instructions.steps.size());
        for (int s = 0; s < count; ++s) {
            const InstructionsPage& step = instructions.steps[std::size_t(s)];
            page.newPage();
            page.heading(texts.step.arg(s + 1).arg(count), 18);
            page.text(texts.stepPieces.arg(step.pieces));
            page.picture(step.picture, 0.55);
            page.partsTable(step.parts);
        }
        page.newPage();
        page.heading(texts.parts.title, 18);
        page.partsTable(instructions.cover.parts);
    }
    return buffer.data();
}

} // namespace modulino::view
