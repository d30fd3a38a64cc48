/*
 * A tool bar mirrors a palette: its shape buttons are built once, and its colour swatches are
 * rebuilt whenever the palette's colour list changes. follow marks the current shape and colour,
 * and clicks only emit signals. A swatch's text comes from the hint given by setTexts, filled with
 * the colour's words once setColourWords supplies spoken texts, and with its channel numbers
 * before that. shown holds the colours the swatches were made from and is indexed alongside
 * swatches.
 */
#include "PaletteBar.h"

#include "ShapePictures.h"
#include "base/ColourNames.h"
#include "scene/Palette.h"

#include <QActionGroup>

namespace modulino {

PaletteBar::PaletteBar(QWidget* parent)
    : QToolBar(parent) {
    setObjectName(QStringLiteral("Paleta"));
    setMovable(false);
    setFloatable(false);
    setIconSize({16, 16}); // the shapes, "…", ten kit colours and eight more fit the window
    setContextMenuPolicy(Qt::PreventContextMenu); // the main window's menu would hide the bar
    // The group makes the shape buttons exclusive, so checking one, by a click or by follow,
    // unchecks the others.
    shapeGroup = new QActionGroup(this);
    for (int k = 0; k < Palette::ShapeCount; ++k) {
        QAction* shape = addAction(shapePicture(k), QString());
        shape->setObjectName(QStringLiteral("PaletaTvar%1").arg(k));
        shape->setCheckable(true);
        shapeGroup->addAction(shape);
        // k is captured by value, so each button emits its own index, from 0 to ShapeCount - 1.
        connect(shape, &QAction::triggered, this, [this, k] { emit shapeClicked(k); });
        shapes.push_back(shape);
    }
    addSeparator();
    // "…" before the swatches, so that a bar narrower than them all still offers it.
    other = new QAction(QStringLiteral("…"), this);
    other->setObjectName(QStringLiteral("PaletaJinaBarva"));
    connect(other, &QAction::triggered, this, &PaletteBar::otherColourClicked);
    addAction(other);
    addSeparator();
}

void PaletteBar::setTexts(const QStringList& shapeNames, const PaletteTexts& texts) {
    setWindowTitle(texts.Paleta);
    setAccessibleName(texts.Paleta);
    // The button that shows what does not fit the bar.
    if (auto* more = findChild<QWidget*>(QStringLiteral("qt_toolbar_ext_button")))
        more->setAccessibleName(texts.Paleta + QStringLiteral(" …"));
    for (std::size_t k = 0; k < shapes.size(); ++k) {
        const QString name = shapeNames.value(qsizetype(k));
        shapes[k]->setText(name);
        shapes[k]->setToolTip(texts.ShapeHint.arg(name));
    }
    colourHintText = texts.ColourHint;
    // Swatches that already exist get the new hint here; swatches made later read colourHintText
    // in makeSwatches.
    for (std::size_t i = 0; i < swatches.size(); ++i)
        swatches[i]->setToolTip(colourHint(shown[i]));
    other->setToolTip(texts.OtherColour);
}

void PaletteBar::setColourWords(const SpokenTexts* texts) {
    spoken = texts;
    // Only the swatches' texts change here; their tooltips keep the old wording until setTexts
    // runs again.
    for (std::size_t i = 0; i < swatches.size(); ++i)
        swatches[i]->setText(colourHint(shown[i]));
}

QString PaletteBar::colourHint(Colour colour) const {
    if (spoken)
        return colourHintText.arg(colourInWords(colour, *spoken));
    return colourHintText.arg(ColorComponentText(colour, Channel::Red) + QLatin1Char(' ') +
                              ColorComponentText(colour, Channel::Green) + QLatin1Char(' ') +
                              ColorComponentText(colour, Channel::Blue));
}

void PaletteBar::makeSwatches(const std::vector<Colour>& colours) {
    // Deleting an action also removes it from the bar. The new swatches are then appended after
    // "…".
    for (QAction* swatch : swatches)
        delete swatch;
    swatches.clear();
    shown = colours;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const Colour colour = colours[i];
        auto* swatch = new QAction(colourPicture(colour), colourHint(colour), this);
        swatch->setObjectName(QStringLiteral("PaletaBarva%1").arg(i));
        swatch->setCheckable(true);
        connect(swatch, &QAction::triggered, this, [this, colour] { emit colourClicked(colour); });
        addAction(swatch);
        swatches.push_back(swatch);
    }
}

void PaletteBar::follow(const Palette& palette) {
    follow(palette.shape(), palette.colour(), palette.swatches());
}

void PaletteBar::follow(int shape, Colour colour, const std::vector<Colour>& colours) {
    // An out-of-range index, such as -1, leaves the shape buttons as they are.
    if (shape >= 0 && std::size_t(shape) < shapes.size())
        shapes[std::size_t(shape)]->setChecked(true);
    // Swatches are rebuilt only when the list differs, so a follow with the same colours keeps the
    // existing buttons.
    if (colours != shown)
        makeSwatches(colours);
    // If a colour repeats in the list, every swatch of it is checked; if the colour is not in the
    // list, none is.
    for (std::size_t i = 0; i < swatches.size(); ++i)
        swatches[i]->setChecked(shown[i] == colour);
}

} // namespace modulino
