#include "Accessibility.h"

#include "Announcer.h"
#include "ClickFilter.h"
#include "ColourSwatch.h"
#include "OptionPictures.h"
#include "ShapeCombo.h"
#include "UpDownArrows.h"

#include <QAccessibleWidget>

namespace modulino {

namespace {

// A line of text a reader may read but nobody types into.
class ReadOnlyText : public QAccessibleTextInterface {
public:
    virtual QString shown() const = 0;

    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override { return shown().mid(start, end - start); }
    int characterCount() const override { return int(shown().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }
};

class UpDownAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit UpDownAccessible(UpDownArrows* arrows)
        : QAccessibleWidget(arrows, QAccessible::SpinBox) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value)
            return QString::number(units(held().position), 'f', 1);
        return QAccessibleWidget::text(kind);
    }

    QVariant currentValue() const override { return units(held().position); }
    void setCurrentValue(const QVariant&) override {} // only the arrows move it
    QVariant maximumValue() const override { return units(held().max); }
    QVariant minimumValue() const override { return units(held().min); }
    QVariant minimumStepSize() const override { return units(1); }

private:
    static double units(int tenths) { return tenths / 10.0; }
    const UpDown& held() const { return static_cast<UpDownArrows*>(widget())->value(); }
};

// A colour button: its name says what it colours and the colour it shows ("barva dílku červená
// #CC0000"), since a reader speaks a button's name and not its value.
class SwatchAccessible : public QAccessibleWidget {
public:
    explicit SwatchAccessible(ColourSwatch* swatch)
        : QAccessibleWidget(swatch, QAccessible::Button) {
        addControllingSignal(QStringLiteral("pressed()"));
    }

    QString text(QAccessible::Text kind) const override {
        const QString colour = static_cast<ColourSwatch*>(widget())->colourInWords();
        if (kind == QAccessible::Value)
            return colour;
        if (kind == QAccessible::Name)
            return widget()->accessibleName() + QLatin1Char(' ') + colour;
        return QAccessibleWidget::text(kind);
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        if (action == pressAction())
            emit static_cast<ColourSwatch*>(widget())->pressed();
    }
};

// Keeps its own name; Qt's combo box on Linux names itself after the text it shows, which the
// reader then hears twice and never learns what the list is for. The shape it shows is its text,
// which a reader takes as a list's value.
class ShapeComboAccessible : public QAccessibleWidget, public ReadOnlyText {
public:
    explicit ShapeComboAccessible(ShapeCombo* combo)
        : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value)
            return shown();
        return QAccessibleWidget::text(kind);
    }
    QString shown() const override { return static_cast<ShapeCombo*>(widget())->shownText(); }
    QStringList actionNames() const override { return {showMenuAction()}; }
    void doAction(const QString& action) override {
        if (action == showMenuAction())
            static_cast<ShapeCombo*>(widget())->showPopup();
    }
};

// An option picture, the "?" of the file's library and the panel over the options are buttons:
// a press clicks them.
class PictureAccessible : public QAccessibleWidget {
public:
    explicit PictureAccessible(QWidget* picture)
        : QAccessibleWidget(picture, QAccessible::Button) {}

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        if (auto* clicks = widget()->findChild<ClickFilter*>(); clicks && action == pressAction())
            emit clicks->clicked();
    }
};

// The status line speaks as a notification, its text as its name and nothing after it.
class AnnouncerAccessible : public QAccessibleWidget {
public:
    explicit AnnouncerAccessible(Announcer* announcer)
        : QAccessibleWidget(announcer, QAccessible::Notification) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name)
            return static_cast<Announcer*>(widget())->text();
        if (kind == QAccessible::Description)
            return {};
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface* controlAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String(UpDownArrows::staticMetaObject.className()))
        return new UpDownAccessible(static_cast<UpDownArrows*>(object));
    if (className == QLatin1String(ColourSwatch::staticMetaObject.className()))
        return new SwatchAccessible(static_cast<ColourSwatch*>(object));
    if (className == QLatin1String(ShapeCombo::staticMetaObject.className()))
        return new ShapeComboAccessible(static_cast<ShapeCombo*>(object));
    if (className == QLatin1String(CornerCube::staticMetaObject.className()) ||
        className == QLatin1String(AxisTripod::staticMetaObject.className()) ||
        className == QLatin1String(PanelButton::staticMetaObject.className()) ||
        className == QLatin1String(LabelButton::staticMetaObject.className()))
        return new PictureAccessible(static_cast<QWidget*>(object));
    if (className == QLatin1String(Announcer::staticMetaObject.className()))
        return new AnnouncerAccessible(static_cast<Announcer*>(object));
    return nullptr;
}

} // namespace

void installAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(controlAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace modulino
