#include "commands/Instructions.h"

#include "scene/PieceTable.h"

#include <QHash>
#include <QMap>
#include <algorithm>
#include <tuple>

namespace modulino {

namespace {

constexpr int MostPerStep = 100000;

std::optional<int> countOf(const QString& text) {
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok && n >= 1 && n <= MostPerStep ? std::optional(n) : std::nullopt;
}

void dealInto(std::vector<Step>& steps, const std::vector<int>& rows, int perStep) {
    for (std::size_t first = 0; first < rows.size(); first += std::size_t(perStep)) {
        const std::size_t end = std::min(rows.size(), first + std::size_t(perStep));
        steps.emplace_back(rows.begin() + std::ptrdiff_t(first),
                           rows.begin() + std::ptrdiff_t(end));
    }
}

// The colour halfway and more to white, so the pieces already built stay in the picture without
// drawing the eye.
Colour paler(Colour colour) {
    const auto pale = [colour](Channel channel) {
        return 255 - (255 - channelByte(colour, channel)) * 2 / 5;
    };
    return rgb(pale(Channel::Red), pale(Channel::Green), pale(Channel::Blue));
}

void makePaler(PieceRow& row) {
    // The shown colour: a fraction outside 0 to 1 is held at the nearer end.
    const Colour colour = paler(row[PieceTable::ColourColumn].toUInt());
    row[PieceTable::ColourColumn] = colourText(colour);
    row[PieceTable::RedColumn] = ColorComponentText(colour, Channel::Red);
    row[PieceTable::GreenColumn] = ColorComponentText(colour, Channel::Green);
    row[PieceTable::BlueColumn] = ColorComponentText(colour, Channel::Blue);
}

} // namespace

std::optional<StepRule> stepRuleOf(const QString& steps, const QString& perStep) {
    StepRule rule;
    if (!perStep.isEmpty()) {
        const auto count = countOf(perStep);
        if (!count)
            return std::nullopt;
        rule.perStep = *count;
    }
    if (steps.isEmpty() || steps == QLatin1String("layers"))
        return rule;
    const auto count = countOf(steps);
    if (!count)
        return std::nullopt;
    return StepRule{false, *count};
}

std::vector<Step> planSteps(const PieceTable& table, int axisOrder, bool backCorner,
                            StepRule rule) {
    std::vector<Step> steps;
    std::vector<int> rows;
    if (!rule.layers) {
        for (int row = 1; row < table.rowCount(); ++row)
            rows.push_back(row);
        dealInto(steps, rows, rule.perStep);
        return steps;
    }
    QMap<int, std::vector<int>> layers; // by the height of the bottom, in hundredths
    std::vector<int> unplaced;
    for (int row = 1; row < table.rowCount(); ++row) {
        if (const auto place = piecePlace(table.row(row), axisOrder, backCorner))
            layers[place->box.min[SceneY]].push_back(row);
        else
            unplaced.push_back(row);
    }
    for (const std::vector<int>& layer : std::as_const(layers))
        dealInto(steps, layer, rule.perStep);
    dealInto(steps, unplaced, rule.perStep);
    return steps;
}

int fillStepScene(PieceTable& scene, const PieceTable& table, const std::vector<Step>& steps,
                  std::size_t last) {
    std::vector<PieceRow> rows;
    int built = 0;
    for (std::size_t s = 0; s < steps.size(); ++s) {
        for (int r : steps[s]) {
            rows.push_back(table.row(r));
            if (s < last)
                makePaler(rows.back());
        }
        if (s <= last)
            built = int(rows.size());
    }
    scene.removePieces();
    scene.appendRows(std::move(rows));
    return built;
}

std::optional<Box> boxAround(const PieceTable& table, const std::vector<int>& rows, int axisOrder,
                             bool backCorner) {
    std::optional<Box> around;
    for (int r : rows) {
        const auto place = piecePlace(table.row(r), axisOrder, backCorner);
        if (!place)
            continue;
        if (!around) {
            around = place->box;
            continue;
        }
        for (std::size_t axis = 0; axis < 3; ++axis) {
            around->min[axis] = std::min(around->min[axis], place->box.min[axis]);
            around->max[axis] = std::max(around->max[axis], place->box.max[axis]);
        }
    }
    return around;
}

InstructionsTexts instructionsTexts(const TextTables& texts) {
    const Notices& n = texts.notices;
    return {n.InstructionsTitle,      n.InstructionsPieces,  n.InstructionsStep,
            n.InstructionsStepPieces, partsListTexts(texts), texts.building};
}

std::vector<EarlyPiece> earlyPieces(const std::vector<Step>& steps,
                                    const std::vector<PieceRelations>& relations) {
    QHash<int, int> stepOf;
    for (std::size_t s = 0; s < steps.size(); ++s)
        for (int row : steps[s])
            stepOf.insert(row, int(s) + 1);
    std::vector<EarlyPiece> early;
    for (const PieceRelations& r : relations) {
        const int step = stepOf.value(r.row);
        for (int below : r.standsOn)
            if (const int later = stepOf.value(below); later > step)
                early.push_back({step, r.row, below, later});
    }
    std::sort(early.begin(), early.end(), [](const EarlyPiece& a, const EarlyPiece& b) {
        return std::tie(a.step, a.row, a.restsOn) < std::tie(b.step, b.row, b.restsOn);
    });
    return early;
}

namespace {

constexpr qsizetype MostRowsNamed = 20;
constexpr std::size_t MostEarlyPiecesNamed = 10;
const QString More = QStringLiteral("…");

QString rowsText(const std::vector<int>& rows) {
    QStringList named;
    for (std::size_t i = 0; i < rows.size() && named.size() < MostRowsNamed; ++i)
        named << QString::number(rows[i]);
    if (rows.size() > std::size_t(MostRowsNamed))
        named << More;
    return named.join(QStringLiteral(", "));
}

} // namespace

QStringList buildingWarnings(const PieceTable& table, int axisOrder, bool backCorner,
                             const std::vector<Step>& steps, const BuildingTexts& texts) {
    const auto relations =
        sceneRelations(relatedPieces(table.pieceRows(), axisOrder, backCorner, 1));
    const SceneFaults faults = sceneFaults(relations);
    QStringList lines;
    const std::pair<const std::vector<int>*, const QString*> kinds[] = {
        {&faults.floating, &texts.Floating},
        {&faults.belowFloor, &texts.BelowFloor},
        {&faults.overlapping, &texts.Overlapping},
        {&faults.twins, &texts.Twins}};
    for (const auto& [rows, text] : kinds)
        if (!rows->empty())
            lines << text->arg(rowsText(*rows));
    const std::vector<EarlyPiece> early = earlyPieces(steps, relations);
    for (std::size_t i = 0; i < early.size() && i < MostEarlyPiecesNamed; ++i)
        lines << texts.RestsOnLater.arg(early[i].step)
                     .arg(early[i].row)
                     .arg(early[i].restsOn)
                     .arg(early[i].restsOnStep);
    if (early.size() > MostEarlyPiecesNamed)
        lines << More;
    if (!lines.isEmpty())
        lines.prepend(texts.FaultsTitle);
    return lines;
}

QByteArray Instructions::kindPicture(int row) const {
    for (std::size_t k = 0; k < cover.parts.size() && k < kindPictures.size(); ++k) {
        const std::vector<int>& rows = cover.parts[k].rows;
        if (std::binary_search(rows.begin(), rows.end(), row))
            return kindPictures[k];
    }
    return {};
}

namespace {

QString pictureHtml(const QByteArray& picture, const QString& alt, const QString& attributes = {}) {
    if (picture.isEmpty())
        return {};
    const QString type =
        picture.startsWith("\x89PNG") ? QStringLiteral("png") : QStringLiteral("jpeg");
    return QStringLiteral("<img alt=\"%1\"%2 src=\"data:image/%3;base64,%4\">")
        .arg(alt.toHtmlEscaped(), attributes, type, QString::fromLatin1(picture.toBase64()));
}

// The kinds as a table: each with its picture, its colour's swatch and name, shape, sizes and
// count; with the total when asked.
QString partsTable(const std::vector<PartKind>& kinds, const Instructions& made,
                   const InstructionsTexts& texts, bool total) {
    const PartsListTexts& p = texts.parts;
    QString html =
        QStringLiteral("<table><tr><th></th><th>%1</th><th>%2</th><th>rx × ry × rz</th>"
                       "<th>%3</th></tr>\n")
            .arg(p.colour.toHtmlEscaped(), p.shape.toHtmlEscaped(), p.count.toHtmlEscaped());
    int sum = 0;
    for (const PartKind& kind : kinds) {
        const QString sizes =
            QStringLiteral("%1 × %2 × %3").arg(kind.sizes[0], kind.sizes[1], kind.sizes[2]);
        const QString name = colourName(kind.colour, texts.parts.colourNames);
        const QString count = QString::number(kind.rows.size());
        const QString alt = texts.building.PartPicture.arg(count, kind.shape, sizes, name);
        html +=
            QStringLiteral("<tr><td>%1</td><td><span class=\"swatch\" style=\"background:%2\">"
                           "</span> %3</td><td>%4</td><td>%5</td><td class=\"n\">%6</td></tr>\n")
                .arg(pictureHtml(made.kindPicture(kind.rows.front()), alt,
                                 QStringLiteral(" class=\"kind\"")),
                     colourHexText(kind.colour), name.toHtmlEscaped(), kind.shape.toHtmlEscaped(),
                     sizes.toHtmlEscaped(), count);
        sum += int(kind.rows.size());
    }
    if (total)
        html += QStringLiteral("<tr><th colspan=\"4\">%1</th><td class=\"n\">%2</td></tr>\n")
                    .arg(p.total.toHtmlEscaped(), QString::number(sum));
    return html + QStringLiteral("</table>\n");
}

} // namespace

QByteArray instructionsHtml(const Instructions& instructions, const InstructionsTexts& texts) {
    const BuildingTexts& b = texts.building;
    const QString name = instructions.sceneName.toHtmlEscaped();
    QString html =
        QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1 — %2"
                       "</title>\n<style>body{font-family:sans-serif}table{border-collapse:"
                       "collapse}td,th{border:1px solid #888;padding:4px 8px;text-align:left}"
                       "td.n{text-align:right}.swatch{display:inline-block;width:2em;height:1em;"
                       "border:1px solid #000;vertical-align:middle}img{max-width:100%}"
                       "img.kind{width:5em}.closeup{max-width:32%;border:2px solid #000;"
                       "margin-left:1%}.step img:first-child{max-width:66%}section{"
                       "break-before:page;margin-top:2em}</style></head>\n<body>\n")
            .arg(texts.title.toHtmlEscaped(), name);
    if (!instructions.warnings.isEmpty()) {
        html += QStringLiteral("<section class=\"warnings\">\n<h2>%1</h2>\n<ul>\n")
                    .arg(instructions.warnings.first().toHtmlEscaped());
        for (const QString& warning : instructions.warnings.mid(1))
            html += QStringLiteral("<li>%1</li>\n").arg(warning.toHtmlEscaped());
        html += QStringLiteral("</ul>\n</section>\n");
    }
    html += QStringLiteral("<h1>%1</h1>\n<h2>%2</h2>\n<p>%3</p>\n")
                .arg(texts.title.toHtmlEscaped(), name,
                     texts.pieceCount.arg(instructions.cover.pieces).toHtmlEscaped());
    html +=
        QStringLiteral("<p>%1</p>\n").arg(pictureHtml(instructions.cover.picture, b.CoverPicture));
    const int count = int(instructions.steps.size());
    for (int s = 0; s < count; ++s) {
        const InstructionsPage& step = instructions.steps[std::size_t(s)];
        html += QStringLiteral("<section>\n<h2>%1</h2>\n<p>%2</p>\n")
                    .arg(texts.step.arg(s + 1).arg(count).toHtmlEscaped(),
                         texts.stepPieces.arg(step.pieces).toHtmlEscaped());
        html += QStringLiteral("<p class=\"step\">%1%2</p>\n<h3>%3</h3>\n")
                    .arg(pictureHtml(step.picture, b.StepPicture.arg(s + 1)),
                         pictureHtml(step.closeUp, b.CloseUp.arg(s + 1),
                                     QStringLiteral(" class=\"closeup\"")),
                         b.NewParts.toHtmlEscaped());
        html += partsTable(step.parts, instructions, texts, false) + QStringLiteral("</section>\n");
    }
    html += QStringLiteral("<section>\n<h2>%1</h2>\n").arg(texts.parts.title.toHtmlEscaped()) +
            partsTable(instructions.cover.parts, instructions, texts, true) +
            QStringLiteral("</section>\n</body></html>\n");
    return html.toUtf8();
}

} // namespace modulino
