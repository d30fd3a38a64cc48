/*
 * Turns a finished Instructions into one self-contained HTML page. The page holds a cover with the
 * scene's picture and piece count, an inventory of kinds with scale bars, then one section per
 * step with its turn, marks, new parts in a callout, and its picture. Every picture is embedded as
 * a base64 data URI. kindFigure finds each kind's picture and scale through the kind's first row.
 * User texts are escaped before they enter the markup.
 */
#include "commands/Instructions.h"

namespace modulino {

namespace {

// The printed sizes: a kind's picture in the inventory, and in a step's callout box.
constexpr double InventoryPictureMm = 24, CalloutPictureMm = 30;

// An empty picture yields no img element. Data starting with the PNG signature is labelled png,
// and any other data jpeg. `attributes` goes in unescaped, with its own leading space.
QString pictureHtml(const QByteArray& picture, const QString& alt, const QString& attributes = {}) {
    if (picture.isEmpty())
        return {};
    const QString type =
        picture.startsWith("\x89PNG") ? QStringLiteral("png") : QStringLiteral("jpeg");
    return QStringLiteral("<img alt=\"%1\"%2 src=\"data:image/%3;base64,%4\">")
        .arg(alt.toHtmlEscaped(), attributes, type, QString::fromLatin1(picture.toBase64()));
}

// A kind as a figure: its picture with the count under it, then its sizes and colour in words; in
// the inventory a bar one scene unit long at the picture's scale.
QString kindFigure(const PartKind& kind, const Instructions& made, const InstructionsTexts& texts,
                   double pictureMm, bool ruler) {
    // The kind needs at least one row, since the picture and scale are looked up by rows.front().
    // partsList and stepParts only make kinds that have rows.
    const int count = int(kind.rows.size());
    const QString alt = kindInWords(kind, count, texts);
    const QString sizes =
        QStringLiteral("%1 × %2 × %3").arg(kind.sizes[0], kind.sizes[1], kind.sizes[2]);
    QString html = QStringLiteral("<figure>%1<figcaption><b class=\"count\">%2×</b><br>%3 %4<br>"
                                  "<span class=\"swatch\" style=\"background:%5\"></span> %6")
                       .arg(pictureHtml(made.kindPicture(kind.rows.front()), alt,
                                        QStringLiteral(" style=\"width:%1mm\"").arg(pictureMm)),
                            QString::number(count), kind.shape.toHtmlEscaped(),
                            sizes.toHtmlEscaped(), colourHexText(kind.colour),
                            colourName(kind.colour, texts.parts.colourNames).toHtmlEscaped());
    // The bar is the picture's width times the share of one unit, so 24 mm at a share of 0.25
    // gives a 6.0 mm bar. The bar is left out in callouts and when the share is 0.
    if (const double unit = made.unitShare(kind.rows.front()); ruler && unit > 0)
        html += QStringLiteral("<br><span class=\"ruler\" style=\"width:%1mm\"></span> 1")
                    .arg(pictureMm * unit, 0, 'f', 1);
    return html + QStringLiteral("</figcaption></figure>\n");
}

// Turn 1 is right, 2 is half and 3 is left, indexing both arrays. Any other value returns early,
// before the null first entry could be used.
QString turnHtml(int turn, const BuildingTexts& b) {
    // Seen from above, a quarter-turn bringing the right side to the front is clockwise.
    static const QString arrows[] = {
        {}, QStringLiteral("⟳"), QStringLiteral("⟳⟳"), QStringLiteral("⟲")};
    const QString* text[] = {nullptr, &b.TurnRight, &b.TurnHalf, &b.TurnLeft};
    if (turn <= 0 || turn > 3)
        return {};
    return QStringLiteral("<p class=\"turn\"><span>%1</span> %2</p>\n")
        .arg(arrows[turn], text[turn]->toHtmlEscaped());
}

// The turn's cue over the picture's top right corner: a round arrow the way the model turns seen
// from above (clockwise brings its right side to the front), with "¼" or "½".
QString turnCueHtml(int turn) {
    // Turn 3 mirrors the arrow group left to right about the box's middle, so one path serves both
    // directions. A half turn is labelled ½ and the others ¼.
    if (turn <= 0 || turn > 3)
        return {};
    return QStringLiteral(
               "<svg class=\"cue\" viewBox=\"0 0 100 100\" aria-hidden=\"true\"><rect x=\"3\" "
               "y=\"3\" width=\"94\" height=\"94\" rx=\"12\" fill=\"#fff\" stroke=\"#282828\" "
               "stroke-width=\"4\"/><g%1 fill=\"#c80000\"><path d=\"M35 24 A30 30 0 1 1 24 65\" "
               "fill=\"none\" stroke=\"#c80000\" stroke-width=\"8\"/><polygon points=\"18,55 "
               "30,62 18,68\"/></g><text x=\"50\" y=\"60\" text-anchor=\"middle\" font-size=\"28\" "
               "font-weight=\"bold\">%2</text></svg>")
        .arg(turn == 3 ? QStringLiteral(" transform=\"matrix(-1 0 0 1 100 0)\"") : QString(),
             turn == 2 ? QStringLiteral("½") : QStringLiteral("¼"));
}

// The class picks the red warning styling or the blue hold styling from Style.
QString marksHtml(const std::vector<StepMark>& marks) {
    QString html;
    for (const StepMark& mark : marks)
        html += QStringLiteral("<p class=\"mark %1\"><span>!</span> %2</p>\n")
                    .arg(mark.kind == StepMark::Kind::Warning ? QStringLiteral("warning")
                                                              : QStringLiteral("hold"),
                         mark.text.toHtmlEscaped());
    return html;
}

// Each step section starts a new printed page and is kept whole. .shot is positioned so that the
// absolutely placed .cue sits over the picture's top right corner.
const QString Style = QStringLiteral(
    "body{font-family:sans-serif}figure{display:inline-block;margin:2mm;text-align:center;"
    "vertical-align:top}figcaption{font-size:small}.count{font-size:large}.swatch{display:"
    "inline-block;width:1.5em;height:0.8em;border:1px solid #000}.ruler{display:inline-block;"
    "height:0.4em;border:1px solid #000;border-top:0;vertical-align:middle}img{max-width:100%}"
    ".row{display:flex;gap:4mm;align-items:flex-start}.callout{border:2px solid #000;"
    "border-radius:3mm;padding:2mm;flex:none;max-width:80mm}.callout h3{margin:0;"
    "font-size:small}.picture{flex:1}.closeup{max-width:40%;border:2px solid #000;"
    "margin-top:2mm}.mark{border:2px solid #c00;color:#900;padding:2mm;font-weight:bold}"
    ".mark span{display:inline-block;background:#c00;color:#fff;border-radius:50%;"
    "width:1.4em;text-align:center}.mark.hold{border-color:#06c;color:#036}.mark.hold span{"
    "background:#06c}.turn{font-weight:bold}.turn span{font-size:x-large}.shot{position:"
    "relative}.cue{position:absolute;top:2%;right:2%;width:16%}section{"
    "break-before:page;break-inside:avoid;margin-top:2em}");

} // namespace

// The page runs in order: head, title and cover picture, the inventory with one figure per cover
// kind, then the step sections numbered from 1 out of the step count. The turn cue overlays the
// step picture, and an empty close-up adds nothing. The page is encoded as UTF-8 to match its meta
// charset.
QByteArray instructionsHtml(const Instructions& made, const InstructionsTexts& texts) {
    const BuildingTexts& b = texts.building;
    const QString name = made.sceneName.toHtmlEscaped();
    QString html = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1 "
                                  "— %2</title>\n<style>%3</style></head>\n<body>\n")
                       .arg(texts.title.toHtmlEscaped(), name, Style);
    html += QStringLiteral("<h1>%1</h1>\n<h2>%2</h2>\n<p>%3</p>\n<p>%4</p>\n")
                .arg(texts.title.toHtmlEscaped(), name,
                     texts.pieceCount.arg(made.cover.pieces).toHtmlEscaped(),
                     pictureHtml(made.cover.picture, b.CoverPicture,
                                 QStringLiteral(" style=\"max-height:90mm\"")));
    html += QStringLiteral("<div class=\"inventory\">\n<h2>%1</h2>\n<p>%2</p>\n")
                .arg(texts.parts.title.toHtmlEscaped(), b.RulerNote.toHtmlEscaped());
    for (const PartKind& kind : made.cover.parts)
        html += kindFigure(kind, made, texts, InventoryPictureMm, true);
    html += QStringLiteral("</div>\n");
    const int count = int(made.steps.size());
    for (int s = 0; s < count; ++s) {
        const InstructionsPage& step = made.steps[std::size_t(s)];
        html += QStringLiteral("<section>\n<h2>%1</h2>\n<p>%2</p>\n")
                    .arg(texts.step.arg(s + 1).arg(count).toHtmlEscaped(),
                         texts.stepPieces.arg(step.pieces).toHtmlEscaped());
        html += turnHtml(step.turn, b) + marksHtml(step.marks);
        html += QStringLiteral("<div class=\"row\"><div class=\"callout\"><h3>%1</h3>\n")
                    .arg(b.NewParts.toHtmlEscaped());
        for (const PartKind& kind : step.parts)
            html += kindFigure(kind, made, texts, CalloutPictureMm, false);
        html +=
            QStringLiteral("</div><div class=\"picture\"><div class=\"shot\">%1%2</div>%3"
                           "</div></div>\n</section>\n")
                .arg(pictureHtml(step.picture, b.StepPicture.arg(s + 1)), turnCueHtml(step.turn),
                     pictureHtml(step.closeUp, b.CloseUp.arg(s + 1),
                                 QStringLiteral(" class=\"closeup\"")));
    }
    return (html + QStringLiteral("</body></html>\n")).toUtf8();
}

} // namespace modulino
