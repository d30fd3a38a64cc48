/*
 * Checks, for the built-in texts and for the cs and en language files, that each listed control of
 * the main window shows its caption whole. Each helper measures one kind of control in its own way
 * and returns an empty string when the text fits. Otherwise it returns a message with the text and
 * the needed and available widths, which QVERIFY2 prints. The data slot crosses three languages
 * with 24 controls, giving 72 rows, and the test picks a helper by control name first, then by
 * type. A last test loads a language file of empty lines and checks that the menu bar keeps its
 * normal height.
 */
#include "Mnemonics.h"
#include "WindowFixture.h"

#include "QtDialogs.h"
#include "ShapeCombo.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStyleOptionComboBox>

using namespace modulino;

namespace {

QString tooWide(const QString& text, int width, int room) {
    return QStringLiteral("\"%1\" needs %2 px, has %3").arg(text).arg(width).arg(room);
}

// A label that sizes itself shows its whole text unless a neighbour or its parent's edge cuts it.
QString cutLabel(const QLabel* label) {
    // A label not at its size hint could clip its text, so this counts as a fault before any
    // overlap is checked.
    if (label->size() != label->sizeHint())
        return QStringLiteral("\"%1\" is not sized to its text").arg(label->text());
    const QWidget* parent = label->parentWidget();
    if (!parent->contentsRect().contains(label->geometry()))
        return QStringLiteral("\"%1\" runs out of its parent").arg(label->text());
    // children() also holds non-widgets, hence the cast. Both geometries are in the parent's
    // coordinates, so they compare directly.
    for (const QObject* other : parent->children()) {
        const auto* sibling = qobject_cast<const QWidget*>(other);
        if (sibling && sibling != label && sibling->isVisibleTo(parent) &&
            sibling->geometry().intersects(label->geometry()))
            return QStringLiteral("\"%1\" meets %2").arg(label->text(), sibling->objectName());
    }
    return {};
}

// The fixed-size warning label shows each of the six shape warnings whole.
QString cutWarnings(const QLabel* label, const TextTables& texts) {
    for (int i = 0; i < 6; ++i) {
        const QString text = displayText(texts.ShapeTexts[std::size_t(i)]);
        // Measuring with no flags handles the text line by line, so a warning with line breaks
        // needs its widest line and its total height to fit.
        const QSize needed = label->fontMetrics().size(0, text);
        if (needed.width() > label->width() || needed.height() > label->height())
            return tooWide(text, needed.width(), label->width());
    }
    return {};
}

QString cutFixedText(const QString& text, const QFontMetrics& metrics, int room) {
    const int width = metrics.horizontalAdvance(text);
    return width > room ? tooWide(text, width, room) : QString();
}

// Buttons and check boxes: the style's size for the caption, margins included, fits the control.
QString cutButton(const QAbstractButton* button) {
    const int width = button->sizeHint().width();
    return width > button->width() ? tooWide(button->text(), width, button->width()) : QString();
}

QString cutShapeList(const ShapeCombo* list) {
    // The option is built from the box but marked non-editable; the style's edit-field rectangle
    // for it gives the room. The shown text and every item must each fit that width.
    QStyleOptionComboBox option;
    option.initFrom(list);
    option.editable = false;
    const int room =
        list->style()
            ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list)
            .width();
    QStringList texts{list->shownText()};
    for (int i = 0; i < list->count(); ++i)
        texts << list->itemText(i);
    for (const QString& text : texts)
        if (QString cut = cutFixedText(text, list->fontMetrics(), room); !cut.isEmpty())
            return cut;
    return {};
}

// Every top-level caption stands in the bar itself, none in its overflow.
QString cutMenus(const QMenuBar* bar) {
    for (QAction* item : bar->actions()) {
        // A caption outside the bar's rectangle has been pushed to the overflow. A caption inside
        // must still be as wide as its text without the mnemonic marker.
        const QRect place = bar->actionGeometry(item);
        const int width = bar->fontMetrics().horizontalAdvance(withoutMnemonic(item->text()));
        if (!bar->rect().contains(place) || place.width() < width)
            return tooWide(item->text(), width, place.width());
    }
    return {};
}

} // namespace

class TestTextFit : public QObject {
    Q_OBJECT

private slots:
    void everyTextShowsWhole_data();
    void everyTextShowsWhole();
    void emptyMenuCaptionsKeepTheBarHeight();
};

void TestTextFit::everyTextShowsWhole_data() {
    QTest::addColumn<QString>("langFile");
    QTest::addColumn<QString>("control");
    // The built-in row passes an empty path in place of a language file.
    const std::pair<const char*, QString> languages[] = {
        {"built-in", QString()},
        {"cs", QStringLiteral(MODULINO_SOURCE_DIR "/lang/cs/lang.txt")},
        {"en", QStringLiteral(MODULINO_SOURCE_DIR "/lang/en/lang.txt")},
    };
    // menus is not an object name; the test takes it to mean the menu bar.
    const char* controls[] = {
        "Label1", "jmeno",  "Label6", "Label5",   "Label4",  "varovani", "Label14", "volby",
        "Label8", "Label3", "Label7", "Label24",  "Label10", "Label9",   "Label11", "Label13",
        "Pridej", "Del",    "Nahled", "bezvoleb", "CBovl",   "CBSkryt",  "Tvar",    "menus",
    };
    for (const auto& [language, file] : languages)
        for (const char* control : controls)
            QTest::addRow("%s %s", language, control) << file << QString::fromLatin1(control);
}

void TestTextFit::everyTextShowsWhole() {
    QFETCH(QString, langFile);
    QFETCH(QString, control);
    WindowFixture f(langFile);
    QWidget* widget = control == QLatin1String("menus") ? f.window->menuBar()
                                                        : f.window->findChild<QWidget*>(control);
    QVERIFY(widget);
    QString cut;
    // Names are matched before types, and ShapeCombo before QAbstractButton. Anything left over is
    // cast to QLabel unchecked, so a new control in the list must be a label or get its own
    // branch.
    if (control == QLatin1String("menus"))
        cut = cutMenus(f.window->menuBar());
    else if (control == QLatin1String("varovani"))
        cut = cutWarnings(static_cast<QLabel*>(widget), f.state().texts);
    else if (control == QLatin1String("Label14"))
        cut = cutFixedText(static_cast<QLabel*>(widget)->text(), widget->fontMetrics(),
                           widget->width());
    else if (control == QLatin1String("volby"))
        cut = cutFixedText(widget->findChild<QLabel*>()->text(), widget->fontMetrics(),
                           static_cast<QFrame*>(widget)->contentsRect().width());
    else if (auto* list = qobject_cast<ShapeCombo*>(widget))
        cut = cutShapeList(list);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        cut = cutButton(button);
    else
        cut = cutLabel(static_cast<QLabel*>(widget));
    QVERIFY2(cut.isEmpty(), qPrintable(cut));
}

void TestTextFit::emptyMenuCaptionsKeepTheBarHeight() {
    WindowFixture normal;
    const int height = normal.window->menuBar()->height();
    // A height over 10 pixels shows the normal bar has real content to compare against.
    QVERIFY(height > 10);

    QTemporaryDir folder;
    const QString langFile = folder.filePath(QStringLiteral("lang.txt"));
    QFile file(langFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(72, '\n')); // every text empty, the menu captions too
    file.close();
    WindowFixture empty(langFile);
    // With every caption empty the bar keeps its height, and the central widget still starts right
    // under it, at y equal to that height.
    QCOMPARE(empty.window->menuBar()->height(), height);
    QCOMPARE(empty.window->centralWidget()->geometry().top(), height);
}

QTEST_MAIN(TestTextFit)
#include "tst_textfit.moc"
